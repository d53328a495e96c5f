// Names that a design file cannot carry, as a user meets them through the
// main window: the file finds the ends of its wires by item paths, which
// ".", "#", "~", "@" and ">" cut. Typed into the dock, pasted, brought by
// Refresh, a placed model or a double-click, such a Name is refused and said
// so; a file from elsewhere that holds one opens, and the console names
// every wire it cannot attach. Real files in a temporary folder.
#include <QtTest>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <memory>

#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "platform.h"
#include "property.h"
#include "scene.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/useranswers.h"
#include "tab.h"
#include "vymain.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"
#include "filestamp.h"
#include "workbench/designbuilder.h"

namespace {

// top.model: top (ports a in, y out) with the drawn block sub (ports i,
// o), wires top_a from a to i and sub_o from o to y; the Names as given,
// as a design file from elsewhere may hold them.
bool writeDesign(const QString &file, const QString &a = "a", const QString &sub = "sub", const QString &o = "o")
{
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vyport *in = makePort(top, "a", "input");
    Vyport *out = makePort(top, "y", "output");
    Vymodule *block = makeBlock("sub", top);
    block->setPos(300, 200);
    Vyport *i = makePort(block, "i", "input");
    Vyport *o2 = makePort(block, "o", "output");
    block->arrangePorts();
    top->arrangePorts();
    makeWire(in, i, "top_a");
    makeWire(o2, out, "sub_o");
    in->setNameAsRead(a);
    block->setNameAsRead(sub);
    o2->setNameAsRead(o);
    const bool written = DesignDocument(top).save(file);
    delete top;
    return written;
}

// The model helper (ports a and the given second one) as a library file.
bool writeHelper(const QString &file, const QString &second)
{
    Vymodule model("helper", 160, 160);
    model.setPropertyValue("Code", "assign y = a;");
    makePort(&model, "a", "input");
    makePort(&model, "y", "output")->setNameAsRead(second);
    model.arrangePorts();
    return DesignDocument(&model).save(file);
}

QStringList wireNames(const Vymodule *top)
{
    QStringList names;
    for (const Vywire *wire : top->wires)
        names << wire->name();
    return names;
}

QStringList portNames(const Vymodule *block)
{
    QStringList names;
    for (const Vyport *port : block->ports)
        names << port->name();
    return names;
}

const QString cut = "and a design file finds the ends of its wires by paths that \"#\", \"~\", \"@\", \">\" and \".\" cut";

} // namespace

class TestPathCharacters : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void typedNameIsRefused_data();
    void typedNameIsRefused();
    void fileFromElsewhereOpens_data();
    void fileFromElsewhereOpens();
    void otherWaysRefuse_data();
    void otherWaysRefuse();

private:
    QTableView *table() const { return window->property->findChild<QTableView *>(); }
    QPoint onCanvas(const QGraphicsItem *item) const;
    // Opens the file in the window's tab of its own; what the console shows
    // from then on is said().
    void open(const QString &file);
    QString said() const { return console().mid(mark); }

    int mark = 0;
};

// One window for every case, as a user opens one design after another; each
// case has a folder of its own and closes its designs.
void TestPathCharacters::initTestCase()
{
    startProgram();
    Platform::setLibraryPages({});
    showWindow(Until::Active);
}

void TestPathCharacters::init()
{
    QVERIFY(enterFolder());
}

void TestPathCharacters::cleanup()
{
    while (!tab()->designs.isEmpty()) {
        tab()->designs.last()->markUnchanged();
        QVERIFY(tab()->close_tab(tab()->designs.size() - 1));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(startFolder);
    dir.reset();
}

void TestPathCharacters::cleanupTestCase()
{
    leaveFolder();
    libraryMap.clear();
}

QPoint TestPathCharacters::onCanvas(const QGraphicsItem *item) const
{
    return view()->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

void TestPathCharacters::open(const QString &file)
{
    mark = console().size();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(tab()->openFile(file));
    QCOMPARE(top()->name(), QString("top"));
}

void TestPathCharacters::typedNameIsRefused_data()
{
    QTest::addColumn<QChar>("character");
    for (const char *c : {".", "#", "~", "@", ">"})
        QTest::newRow(c) << QChar::fromLatin1(*c);
}

// Typed into the Name cell of the dock, for a port of the design, a block and
// a port of a block, in the middle or last: the Name stays, the console says
// why, the design is unchanged, and Save writes it with every wire.
void TestPathCharacters::typedNameIsRefused()
{
    QFETCH(QChar, character);
    const QString file = path("top.model");
    QVERIFY(writeDesign(file));
    open(file);
    Vymodule *sub = top()->findModule("sub");
    QVERIFY(sub);
    const QList<QPair<Vybject *, QString>> typings{{top()->findPort("a"), QString("en%1b").arg(character)},
                                                   {sub, QString("u%11").arg(character)},
                                                   {sub->findPort("o"), QString("o") + character}};
    for (const auto &typing : typings) {
        Vybject *renamed = typing.first;
        const QString &typed = typing.second;
        QVERIFY(renamed);
        const QString old = renamed->name();
        const QString where = DesignDocument::itemPath(renamed);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onCanvas(renamed));
        QVERIFY(renamed->isSelected());
        QCOMPARE(table()->model(), static_cast<QAbstractItemModel *>(renamed->propertyModel()));
        const QModelIndex cell = table()->model()->index(0, 1);
        table()->setCurrentIndex(cell);
        auto *editor = table()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        table()->setCurrentIndex(QModelIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(renamed->name(), old);
        QCOMPARE(cell.data().toString(), old);
        const QString refused = "Error: the Name \"" + typed + "\" of " + where + " is refused: it holds \""
                                + character + "\", " + cut + "; it keeps its Name \"" + old + "\".";
        QVERIFY2(said().contains(refused), qPrintable(said()));
    }
    QVERIFY(!tab()->currentDesign()->isChanged());
    QCOMPARE(wireNames(top()), (QStringList{"top_a", "sub_o"}));

    menuAction(window.get(), "Save")->trigger();
    DesignDocument reader;
    QVERIFY(reader.open(file));
    reader.readModule(nullptr, reader.element);
    std::unique_ptr<Vymodule> back(qgraphicsitem_cast<Vymodule *>(reader.root));
    QVERIFY(back);
    QCOMPARE(wireNames(back.get()), (QStringList{"top_a", "sub_o"}));
    QCOMPARE(portNames(back.get()), (QStringList{"a", "y"}));
    QVERIFY(back->findModule("sub"));
    QCOMPARE(portNames(back->findModule("sub")), (QStringList{"i", "o"}));
    QCOMPARE(reader.unattachedWires(), QStringList());
}

void TestPathCharacters::fileFromElsewhereOpens_data()
{
    QTest::addColumn<QString>("a"); // the Names in the file
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("o");
    QTest::addColumn<QStringList>("lost"); // the console's lines
    QTest::addColumn<QStringList>("kept");
    const QString line = "Warning: the wire \"%1\" from %2 to %3 is not attached: its end %4 names no port.";
    const QString top_a = line.arg("top_a", "top>%1", "top#%2>i", "%3");
    const QString sub_o = line.arg("sub_o", "top#%1>%2", "top>y", "top#%1>%2");
    QTest::newRow("\".\" in a port of the design")
        << "en.b" << "sub" << "o" << QStringList{top_a.arg("en.b", "sub", "top>en.b")} << QStringList{"sub_o"};
    QTest::newRow("\"#\" in a block: both its wires")
        << "a" << "u#1" << "o" << QStringList{top_a.arg("a", "u#1", "top#u#1>i"), sub_o.arg("u#1", "o")}
        << QStringList();
    QTest::newRow("\"~\" in a port of a block")
        << "a" << "sub" << "o~x" << QStringList{sub_o.arg("sub", "o~x")} << QStringList{"top_a"};
    QTest::newRow("\"@\" in a port of the design")
        << "en@b" << "sub" << "o" << QStringList{top_a.arg("en@b", "sub", "top>en@b")} << QStringList{"sub_o"};
    QTest::newRow("\">\" in a block: both its wires")
        << "a" << "u>1" << "o" << QStringList{top_a.arg("a", "u>1", "top#u>1>i"), sub_o.arg("u>1", "o")}
        << QStringList();
}

// A design file written elsewhere with such Names opens with its Names as
// they are; every wire whose end cannot be found is named in a warning.
void TestPathCharacters::fileFromElsewhereOpens()
{
    QFETCH(QString, a);
    QFETCH(QString, sub);
    QFETCH(QString, o);
    QFETCH(QStringList, lost);
    QFETCH(QStringList, kept);
    const QString file = path("top.model");
    QVERIFY(writeDesign(file, a, sub, o));
    open(file);
    QCOMPARE(portNames(top()), (QStringList{a, "y"}));
    QVERIFY(top()->findModule(sub));
    QCOMPARE(portNames(top()->findModule(sub)), (QStringList{"i", o}));
    QCOMPARE(wireNames(top()), kept);
    QStringList warned;
    for (const QString &shown : said().split('\n')) {
        if (shown.contains("Warning: the wire"))
            warned << shown.mid(shown.indexOf("Warning: "));
    }
    QVERIFY2(warned == lost, qPrintable(said()));
}

void TestPathCharacters::otherWaysRefuse_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("line");
    QTest::newRow("paste") << "paste"
                           << "Error: nothing is pasted: the Name \"u.1\" of u.1 is refused: it holds \".\", " + cut + ".";
    QTest::newRow("Refresh") << "Refresh"
                             << "Refresh left out a port: the Name \"y.n\" of helper>y.n is refused: it holds \".\", "
                                    + cut + ".";
    QTest::newRow("a placed model") << "place"
                                    << "Error 1:Add model fail: the Name \"y.n\" of top#helper>y.n is refused: it "
                                       "holds \".\", " + cut + ".";
    QTest::newRow("double-click") << "double-click"
                                  << "Create model fail: the Name \"o~x\" of top#sub>o~x is refused: it holds \"~\", "
                                         + cut + "!";
}

// The other ways a Name comes in refuse such Names too, and say which: the
// design keeps no item that would lose its wires.
void TestPathCharacters::otherWaysRefuse()
{
    QFETCH(QString, way);
    QFETCH(QString, line);
    const QString file = path("top.model");
    QVERIFY(writeDesign(file, "a", "sub", way == "double-click" ? "o~x" : "o"));
    QVERIFY(writeHelper(path("helper.model"), way == "Refresh" ? "y" : "y.n"));
    open(file);
    Vymodule *sub = top()->findModule("sub");
    QVERIFY(sub);
    if (way == "paste") {
        QApplication::clipboard()->setText("<!DOCTYPE Vyrex>\n<Text><Module Name=\"u.1\" Type=\"module\" "
                                           "Width=\"100\" Height=\"100\"><Port Name=\"p\" Side=\"left\" X=\"-0.1\" "
                                           "Y=\"0.5\"/></Module></Text>\n");
        menuAction(window.get(), "Paste")->trigger();
        QCOMPARE(top()->modules.size(), 1);
    } else if (way == "Refresh") {
        // sub places helper, whose file then gains the port y.n.
        sub->setPropertyValue("Type", "model");
        sub->setPropertyValue("File", "Current/helper.model");
        sub->setPropertyValue("Class", "helper");
        menuAction(window.get(), "Refresh")->trigger();
        QCOMPARE(portNames(sub), (QStringList{"a", "y"}));
        QVERIFY(writeHelper(path("helper.model"), "y.n"));
        menuAction(window.get(), "Refresh")->trigger();
        QCOMPARE(portNames(sub), QStringList{"a"});
    } else if (way == "place") {
        tab()->recieve_tool("Current/helper.model");
        menuAction(window.get(), "Select")->trigger();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view()->mapFromScene(top()->mapToScene(QPointF(500, 330))));
        QCOMPARE(top()->modules.size(), 1);
    } else {
        const int tabs = tab()->count();
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onCanvas(sub));
        QCOMPARE(tab()->count(), tabs);
        QVERIFY(!QFileInfo::exists(path("sub.model")));
        QCOMPARE(sub->propertyValue("File"), QString());
    }
    QVERIFY2(said().contains(line), qPrintable(said()));
}

QTEST_MAIN(TestPathCharacters)
#include "tst_pathcharacters.moc"
