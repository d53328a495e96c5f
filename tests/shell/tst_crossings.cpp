// Where the parts of the design window meet, as a user meets them through
// the main window: a drawn block made a model of its own by double-click,
// renames through the dock and what they do to the wires and to the close,
// and Compile beside the files of the user's own in the verilog folder,
// with real files in a temporary folder and the real iverilog.
#include <QtTest>
#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTemporaryDir>
#include <memory>

#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "output.h"
#include "platform.h"
#include "property.h"
#include "scene.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/useranswers.h"
#include "tab.h"
#include "textedit.h"
#include "vyicons.h"
#include "vymain.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"
#include "workbench/designbuilder.h"
#include "filestamp.h"

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList wireNames(const Vymodule *top)
{
    QStringList names;
    for (const Vywire *wire : top->wires)
        names << wire->name();
    return names;
}

// top.model: input a[3:0] into the drawn block "sub" (Parameters N=4, ports
// i and o of N-1:0, o = ~i), whose o drives the output y[3:0].
bool writeDrawnDesign(const QString &file)
{
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vyport *a = makePort(top, "a", "input", "3:0");
    Vyport *y = makePort(top, "y", "output", "3:0");
    Vymodule *sub = makeBlock("sub", top);
    sub->setPos(250, 150);
    sub->setPropertyValue("Parameters", "N=4");
    sub->setPropertyValue("Code", "assign o = ~i;");
    Vyport *i = makePort(sub, "i", "input", "N-1:0");
    Vyport *o = makePort(sub, "o", "output", "N-1:0");
    sub->arrangePorts();
    top->arrangePorts();
    makeWire(a, i);
    makeWire(o, y);
    DesignDocument document(top);
    const bool written = document.save(file) && backDate(file);
    delete top;
    return written;
}

// top.model placing the model helper.model as u1, a wired through it to y.
bool writePlacingDesign(const QString &folder)
{
    Vymodule model("helper", 160, 160);
    model.setPropertyValueAt(Vymodule::NameRow, "helper");
    model.setPropertyValue("Code", "assign y = a;");
    makePort(&model, "a", "input");
    makePort(&model, "y", "output");
    model.arrangePorts();
    if (!DesignDocument(&model).save(folder + "/helper.model"))
        return false;
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vyport *a = makePort(top, "a", "input");
    Vyport *y = makePort(top, "y", "output");
    Vymodule *u1 = makeModel("u1", top, "helper", "Current/helper.model");
    u1->setPos(250, 150);
    Vyport *in = makePort(u1, "a", "input");
    Vyport *out = makePort(u1, "y", "output");
    u1->arrangePorts();
    top->arrangePorts();
    makeWire(a, in);
    makeWire(out, y);
    const bool written = DesignDocument(top).save(folder + "/top.model");
    delete top;
    return written;
}

} // namespace

class TestCrossings : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickedBlockCompiles();
    void renamedAndBack_data();
    void renamedAndBack();
    void compileWritesNoFileItDidNot_data();
    void compileWritesNoFileItDidNot();
    void typedCellIsKept_data();
    void typedCellIsKept();

private:
    Design *current() const { return tab()->currentDesign(); }
    Vymodule *topOf(const Design *design) const { return design->graph->scene->topModule; }
    QTableView *table() const { return window->property->findChild<QTableView *>(); }
    QPoint onCanvas(const Design *design, const QGraphicsItem *item) const;
    void click(Design *design, const Vybject *item);
    void typeName(const QString &name);
    void waitForProcess(const QString &file);
};

void TestCrossings::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestCrossings::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestCrossings::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

QPoint TestCrossings::onCanvas(const Design *design, const QGraphicsItem *item) const
{
    return design->graph->mapFromScene(item->mapToScene(item->boundingRect().center()));
}


void TestCrossings::click(Design *design, const Vybject *item)
{
    QTest::mouseClick(design->graph->viewport(), Qt::LeftButton, Qt::NoModifier, onCanvas(design, item));
    QVERIFY(item->isSelected());
    QCOMPARE(table()->model(), static_cast<QAbstractItemModel *>(item->propertyModel()));
}

// Typed into the Name cell of the table the dock shows, then committed.
void TestCrossings::typeName(const QString &name)
{
    QAbstractItemModel *model = table()->model();
    QVERIFY(model);
    const QModelIndex cell = model->index(0, 1);
    table()->setCurrentIndex(cell);
    auto *editor = table()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, name);
    table()->setCurrentIndex(QModelIndex());
    // The editor goes once its edit is committed; the next one is new.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(cell.data().toString(), name);
}

void TestCrossings::waitForProcess(const QString &file)
{
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(file) && process->state() == QProcess::NotRunning,
                              qPrintable(console()), 20000);
}

// A drawn block with parameters, double-clicked: the model written for it
// opens in a tab of its own that closes without a question, the parent is
// changed (its block now places the model, its wire follows the new Name),
// the parent compiles with the model's parameter, and closing the window
// writes the parent alone, asking nothing.
void TestCrossings::doubleClickedBlockCompiles()
{
    const QString file = path("top.model");
    QVERIFY(writeDrawnDesign(file));
    showWindow(Until::Active);
    window->openCommandLineFile(file);
    Design *parent = current();
    Vymodule *sub = topOf(parent)->findModule("sub");
    QVERIFY(sub);
    QCOMPARE(wireNames(topOf(parent)), (QStringList{"top_a", "sub_o"}));
    QTest::mouseDClick(parent->graph->viewport(), Qt::LeftButton, Qt::NoModifier, onCanvas(parent, sub));

    Design *made = current();
    QVERIFY(made != parent);
    QCOMPARE(made->filePath, path("sub.model"));
    QCOMPARE(topOf(made)->propertyValue("Parameters"), QString("N=4"));
    QVERIFY(!made->isChanged());
    QVERIFY(parent->isChanged());
    QCOMPARE(sub->name(), QString("sub_1"));
    QCOMPARE(sub->propertyValue("File"), QString("Current/sub.model"));
    QCOMPARE(wireNames(topOf(parent)), (QStringList{"top_a", "sub_1_o"}));

    const Stamp model = stampOf(made->filePath);
    {
        UserAnswers answers;
        answers.messageBox("Cancel");
        QVERIFY(tab()->close_tab(tab()->currentIndex()));
        QCOMPARE(answers.boxes, QStringList());
    }
    QVERIFY(stampOf(path("sub.model")) == model);
    QCOMPARE(current(), parent);

    menuAction(window.get(), "Compile")->trigger();
    waitForProcess(path("top.vvp"));
    QVERIFY2(!console().contains("rror"), qPrintable(console()));
    const QString generated = QString::fromUtf8(bytesOf(path("verilog/top.v")));
    // The block's N is the model's own default: the model works it out.
    QVERIFY2(generated.contains("\tsub sub_1("), qPrintable(generated));
    QVERIFY(bytesOf(path("verilog/sub.v")).contains("parameter N=4;"));
    // Compile saved the parent; it stays as written.
    QVERIFY(!parent->isChanged());
    const Stamp saved = stampOf(file);

    UserAnswers answers;
    answers.messageBox("Cancel");
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(answers.boxes, QStringList());
    QVERIFY(stampOf(file) == saved);
    QVERIFY(bytesOf(file).contains("Name=\"sub_1\""));
    QVERIFY(stampOf(path("sub.model")) == model);
}

void TestCrossings::renamedAndBack_data()
{
    // The item as "block", "block>port" or ">port" for a port of the design.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("wires");
    QTest::newRow("a drawn block") << "sub" << "inverter" << QStringList{"top_a", "inverter_o"};
    QTest::newRow("a port of a drawn block") << "sub>o" << "q" << QStringList{"top_a", "sub_q"};
    QTest::newRow("a port of the design") << ">a" << "b" << QStringList{"top_b", "sub_o"};
}

// A rename through the dock renames the wire named after it and changes the
// design; typed back, the wire follows back and the design is as it was:
// closing writes nothing.
void TestCrossings::renamedAndBack()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QStringList, wires);

    const QString file = path("top.model");
    QVERIFY(writeDrawnDesign(file));
    const Stamp before = stampOf(file);
    showWindow(Until::Active);
    window->openCommandLineFile(file);
    Design *design = current();
    Vymodule *block = item.startsWith('>') ? topOf(design) : topOf(design)->findModule(item.section('>', 0, 0));
    QVERIFY(block);
    Vybject *renamed = block;
    if (item.contains('>'))
        renamed = block->findPort(item.section('>', 1));
    QVERIFY(renamed);
    const QString old = renamed->name();

    click(design, renamed);
    typeName(name);
    QCOMPARE(wireNames(topOf(design)), wires);
    QVERIFY(design->isChanged());
    typeName(old);
    QCOMPARE(wireNames(topOf(design)), (QStringList{"top_a", "sub_o"}));
    QVERIFY(!design->isChanged());

    UserAnswers answers;
    answers.messageBox("Cancel");
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(answers.boxes, QStringList());
    QVERIFY2(stampOf(file) == before, "an unchanged design was written");
}

void TestCrossings::compileWritesNoFileItDidNot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::newRow("a file of the user's own, named like the model") << "own" << "verilog/helper.v";
    QTest::newRow("a link to a file outside, named like the design") << "link" << "verilog/top.v";
    QTest::newRow("a link to nothing, named like the design") << "dangling" << "verilog/top.v";
}

// Compile leaves the user's own files and links in the verilog folder; the
// generator does not write over them either, nor through a link out of the
// project. It says which file is in the way, and compiles nothing until
// the file is out of the way.
void TestCrossings::compileWritesNoFileItDidNot()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);

    const QString project = path("project");
    QVERIFY(QDir().mkpath(project));
    QVERIFY(writePlacingDesign(project));
    const QString inWay = project + "/" + target;
    const QString outside = path("outside/mine.v");
    const QByteArray own = "// by hand\nmodule helper(input a, output y);\n  assign y = ~a;\nendmodule\n";
    if (kind == "own") {
        QVERIFY(writeBytes(inWay, own));
    } else {
        QVERIFY(QDir().mkpath(project + "/verilog"));
        QVERIFY(QDir().mkpath(QFileInfo(outside).absolutePath()));
        if (kind == "link")
            QVERIFY(writeBytes(outside, own));
        QVERIFY(QFile::link(outside, inWay));
    }

    showWindow(Until::Active);
    window->openCommandLineFile(project + "/top.model");
    QCOMPARE(topOf(current())->name(), QString("top"));
    const int said = console().size();
    menuAction(window.get(), "Compile")->trigger();
    QTest::qWait(200);
    const QString shown = console().mid(said);
    if (kind == "own") {
        QCOMPARE(bytesOf(inWay), own);
    } else {
        QVERIFY(QFileInfo(inWay).isSymLink());
        QCOMPARE(QFileInfo::exists(outside), kind == "link");
        if (kind == "link")
            QCOMPARE(bytesOf(outside), own);
    }
    QVERIFY(!QFileInfo::exists(project + "/top.vvp"));
    QVERIFY2(shown.contains("Error: " + inWay + " is not a file the generator wrote"), qPrintable(shown));
    QVERIFY2(shown.contains("Error: the Verilog files of top were not all generated, nothing was compiled."),
             qPrintable(shown));
    QVERIFY(!shown.contains("Generating " + inWay));

    // Out of the way, the design compiles.
    QVERIFY(QFile::remove(inWay));
    menuAction(window.get(), "Compile")->trigger();
    waitForProcess(project + "/top.vvp");
    QVERIFY2(console().mid(said).count("Error") == 2, qPrintable(console()));
    QVERIFY(Verilog::isGeneratedFile(inWay));
    if (kind == "link")
        QCOMPARE(bytesOf(outside), own);
}

void TestCrossings::typedCellIsKept_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the window closed") << "window";
    QTest::newRow("Quit") << "Quit";
    QTest::newRow("the tab closed") << "tab";
    QTest::newRow("Save") << "Save";
}

// Text typed into a cell of the dock and not yet committed (the cell still
// has the focus: the window's close button, a menu, a tool button or a
// shortcut takes none) is part of the design for the close and the
// commands: it is written, not dropped unasked.
void TestCrossings::typedCellIsKept()
{
    QFETCH(QString, way);

    const QString file = path("top.model");
    QVERIFY(writeDrawnDesign(file));
    showWindow(Until::Active);
    window->openCommandLineFile(file);
    Design *design = current();
    Vymodule *top = topOf(design);
    const QRectF r = top->rect;
    QTest::mouseClick(design->graph->viewport(), Qt::LeftButton, Qt::NoModifier,
                      design->graph->mapFromScene(top->mapToScene(r.bottomLeft() + QPointF(20, -20))));
    QVERIFY(top->isSelected());
    QAbstractItemModel *model = table()->model();
    QCOMPARE(model, static_cast<QAbstractItemModel *>(top->propertyModel()));
    table()->setCurrentIndex(model->index(Vymodule::CommentRow, 1));
    auto *cell = table()->findChild<QTextEdit *>();
    QVERIFY(cell);
    QTest::keyClicks(cell, "typed, not left");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cell));
    QCOMPARE(top->propertyValue("Comment"), QString());

    UserAnswers answers;
    answers.messageBox("Cancel");
    if (way == "window") {
        window->close();
    } else if (way == "Quit") {
        menuAction(window.get(), "Quit")->trigger();
    } else if (way == "tab") {
        auto *bar = tab()->findChild<QTabBar *>();
        QWidget *button = bar->tabButton(tab()->currentIndex(), QTabBar::RightSide);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        menuAction(window.get(), "Save")->trigger();
    }
    QCoreApplication::processEvents();
    QCOMPARE(answers.boxes, QStringList());
    QVERIFY2(bytesOf(file).contains("Comment=\"typed, not left\""), bytesOf(file).constData());
    if (way == "tab")
        QCOMPARE(tab()->designs.size(), 0);
    else if (way == "Save")
        QVERIFY(!design->isChanged());
    else
        QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestCrossings)
#include "tst_crossings.moc"
