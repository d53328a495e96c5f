// Files that are not the program's to read, met through the main window:
// model references that lead out of their library folder, special files in
// place of model files, and designs nested far deeper than drawn by hand.
#include <QtTest>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "designdocument.h"
#include "nesteddesign.h"
#include "shell/mainwindowfixture.h"
#include "specialfile.h"
#include "toolbox.h"
#include "tools.h"
#include "vyport.h"
#include "workbench/designbuilder.h"

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A library model with the given ports (inputs but the last).
bool writeModel(const QString &path, const QString &name, const QStringList &ports)
{
    Vymodule model(name, 160, 160);
    model.setPropertyValueAt(Vymodule::NameRow, name);
    model.setPropertyValue("Type", "model");
    for (const QString &port : ports)
        makePort(&model, port, port == ports.last() ? "output" : "input");
    model.arrangePorts();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return DesignDocument(&model).save(path);
}

} // namespace

class TestOutsideFiles : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void references_data();
    void references();
    void specialFiles_data();
    void specialFiles();
    void deepDesigns_data();
    void deepDesigns();

private:
    QString project;
    QString outside;

    QStringList portsOf(const Vymodule *block) const;
    // The file names a library page lists.
    QStringList listed(const QString &library) const;
    // Opens the design top (File Current/top.model) whose one child block
    // u1, ports a and y, refers to file, and makes the window active.
    void openDesignReferring(const QString &file);
    // F5 and F4 on the window, and placing the reference with a click: the
    // console text that each of them added.
    QString press(Qt::Key key);
    QString place(const QString &reference);
};

void TestOutsideFiles::initTestCase()
{
    startProgram();
}

void TestOutsideFiles::init()
{
    QVERIFY(enterFolder("project"));
    project = dir->filePath("project");
    outside = dir->filePath("outside");
    // Read, a model of this name would give the placed block a third port.
    QVERIFY(writeModel(outside + "/evil.model", "evil", {"a", "evil", "y"}));
    QVERIFY(writeModel(project + "/good.model", "good", {"a", "good", "y"}));
}

QStringList TestOutsideFiles::listed(const QString &library) const
{
    QStringList files;
    for (Tools *page : window->toolBox->findChildren<Tools *>()) {
        for (int i = 0; page->libraryName == library && i < page->count(); ++i)
            files << page->item(i)->whatsThis();
    }
    files.sort();
    return files;
}

void TestOutsideFiles::cleanup()
{
    leaveFolder();
}

QStringList TestOutsideFiles::portsOf(const Vymodule *block) const
{
    QStringList names;
    for (const Vyport *port : block->realPorts())
        names << port->name();
    names.sort();
    return names;
}

void TestOutsideFiles::openDesignReferring(const QString &file)
{
    {
        Vymodule *design = makeBlock("top");
        design->setPropertyValue("File", "Current/top.model");
        Vymodule *u1 = makeModel("u1", design, "evil", file);
        makePort(u1, "a", "input");
        makePort(u1, "y", "output");
        u1->setPos(100, 100);
        DesignDocument document(design);
        const bool saved = document.save(project + "/top.model");
        delete design;
        QVERIFY2(saved, qPrintable(document.errorString()));
    }
    window->openCommandLineFile(project + "/top.model");
    QCOMPARE(tab()->count(), 1);
    QCOMPARE(top()->name(), QString("top"));
    QCOMPARE(libraryMap.value("Current"), project);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

QString TestOutsideFiles::press(Qt::Key key)
{
    const int before = console().size();
    QTest::keyClick(window.get(), key);
    return console().mid(before);
}

QString TestOutsideFiles::place(const QString &reference)
{
    const int before = console().size();
    // As a click on a library entry hands it over.
    Q_EMIT window->toolBox->send(reference);
    const QRectF r = top()->rect;
    const QPointF free(r.right() - 150, r.bottom() - 100);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view()->mapFromScene(top()->mapToScene(free)));
    return console().mid(before);
}

void TestOutsideFiles::references_data()
{
    QTest::addColumn<QString>("reference"); // OUT stands for the outside folder
    QTest::addColumn<QString>("link");      // what in the project folder links to OUT, if anything
    QTest::addColumn<QString>("problem");   // why it is refused; empty: it is read
    const QString leaves = " lies outside its library folder";
    QTest::newRow("parent folder") << "Current/../outside/evil.model" << "" << "Current/../outside/evil.model" + leaves;
    QTest::newRow("backslashes") << "Current\\..\\outside\\evil.model" << ""
                                 << "Current\\..\\outside\\evil.model" + leaves;
    QTest::newRow("deeper, then up") << "Current/sub/../../outside/evil.model" << ""
                                     << "Current/sub/../../outside/evil.model" + leaves;
    QTest::newRow("drive") << "Current/C:/outside/evil.model" << "" << "Current/C:/outside/evil.model" + leaves;
    QTest::newRow("rooted") << "OUT/evil.model" << "" << "OUT/evil.model names no library";
    QTest::newRow("link to a file outside") << "Current/evil.model" << "evil.model"
                                            << "Current/evil.model" + leaves;
    QTest::newRow("link to a folder outside") << "Current/lib/evil.model" << "lib"
                                              << "Current/lib/evil.model" + leaves;
    QTest::newRow("inside the folder") << "Current/good.model" << "" << "";
}

// Refresh and Compile refuse a reference that leads out of its library
// folder as placing does, and read nothing there.
void TestOutsideFiles::references()
{
    QFETCH(QString, reference);
    QFETCH(QString, link);
    QFETCH(QString, problem);
    reference.replace("OUT", outside);
    problem.replace("OUT", outside);
    if (link == "lib")
        QVERIFY(QFile::link(outside, project + "/lib"));
    else if (!link.isEmpty())
        QVERIFY(QFile::link(outside + "/" + link, project + "/" + link));
    showWindow();
    openDesignReferring(reference);
    // Nor does the library page of the folder list what a link leads to.
    QCOMPARE(listed("Current"), (QStringList{"good.model", "top.model"}));
    Vymodule *u1 = top()->findModule("u1");
    QVERIFY(u1);
    QSignalSpy sent(tab(), SIGNAL(send_msg(QString)));

    const QString refreshed = press(Qt::Key_F5);
    if (problem.isEmpty()) {
        QCOMPARE(portsOf(u1), (QStringList{"a", "good", "y"}));
        QVERIFY2(!refreshed.contains("Refresh skipped"), qPrintable(refreshed));
    } else {
        QCOMPARE(portsOf(u1), (QStringList{"a", "y"}));
        QVERIFY2(refreshed.contains("Refresh skipped: " + problem), qPrintable(refreshed));
    }

    sent.clear();
    const QString compiled = press(Qt::Key_F4);
    QStringList commands;
    for (const QList<QVariant> &call : sent) {
        if (call.value(0).toString().startsWith('<'))
            commands << call.value(0).toString();
    }
    const QStringList generated = QDir(project + "/verilog").entryList({"*.v"}, QDir::Files, QDir::Name);
    if (problem.isEmpty()) {
        QCOMPARE(commands.size(), 1);
        QCOMPARE(generated, (QStringList{"filelist.v", "good.v", "top.v"}));
        QTRY_COMPARE_WITH_TIMEOUT(window->output->childProcess()->state(), QProcess::NotRunning, 20000);
    } else {
        QCOMPARE(commands, QStringList());
        QCOMPARE(generated, QStringList{"top.v"});
        QVERIFY2(compiled.contains("Error: " + problem + ", it is not generated.")
                     || compiled.contains("Error: file " + reference + " is not exist!"),
                 qPrintable(compiled));
        QVERIFY2(compiled.contains("nothing was compiled"), qPrintable(compiled));
    }
    QDirIterator anyV(dir->path(), {"evil.v"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!anyV.hasNext(), qPrintable(anyV.hasNext() ? anyV.next() : QString()));

    // Placing refuses the same references.
    const int blocks = top()->modules.size();
    const QString placed = place(reference);
    QCOMPARE(top()->modules.size(), blocks + (problem.isEmpty() ? 1 : 0));
    if (!problem.isEmpty())
        QVERIFY2(placed.contains("Model: " + reference + " are not exist!")
                     || placed.contains("Add model fail: " + problem),
                 qPrintable(placed));
}

void TestOutsideFiles::specialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("outside"); // the reference is refused before the file is looked at
    QTest::newRow("pipe") << "fifo" << "it is not a regular file." << false;
    QTest::newRow("link to /dev/zero") << "zero" << "it is not a regular file." << true;
    QTest::newRow("over the limit") << "huge" << "it is larger than 64 MB, more than a design file holds." << false;
}

// A pipe or a device in place of a model file would block the window or
// read without end; every reader refuses it with the file's name, and the
// library page of its folder lists it not.
void TestOutsideFiles::specialFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(bool, outside);
    const QString path = project + "/special.model";
    const SpecialFile special(kind, path, "<!DOCTYPE Vyrex>\n<Module Name=\"special\" Type=\"model\"/>\n");
    if (!special.missing.isEmpty())
        QSKIP(qPrintable(special.missing));
    QVERIFY(special.made);
    const QString refused = "Failed to open file " + path + ": " + reason;
    const QString leaves = "Current/special.model lies outside its library folder";

    QElapsedTimer timer;
    timer.start();
    // The window's "Current" page loads the folder that holds the file.
    showWindow();
    openDesignReferring("Current/special.model");
    QCOMPARE(listed("Current"), (QStringList{"good.model", "top.model"}));

    Vymodule *u1 = top()->findModule("u1");
    QVERIFY(u1);
    const QString refreshed = press(Qt::Key_F5);
    QVERIFY2(refreshed.contains("Refresh skipped: " + (outside ? leaves : refused)), qPrintable(refreshed));
    QCOMPARE(portsOf(u1), (QStringList{"a", "y"}));

    const QString compiled = press(Qt::Key_F4);
    QVERIFY2(compiled.contains(outside ? "Error: " + leaves + ", it is not generated."
                                       : "Error: block u1 in top names the model file " + path
                                                 + ", which can not be read: " + refused.chopped(1)
                                                 + "; nothing is generated for it."),
             qPrintable(compiled));
    QVERIFY2(compiled.contains("nothing was compiled"), qPrintable(compiled));
    QVERIFY(!QFileInfo::exists(project + "/verilog/special.v"));

    const QString placed = place("Current/special.model");
    QVERIFY2(placed.contains(outside ? "Model: Current/special.model are not exist!" : refused), qPrintable(placed));
    QCOMPARE(top()->modules.size(), 1);

    // Opened as a design, as from the command line or a drop.
    const int before = console().size();
    window->openCommandLineFile(path);
    QVERIFY2(console().mid(before).contains("Error: " + refused), qPrintable(console().mid(before)));
    QCOMPARE(tab()->count(), 1);
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestOutsideFiles::deepDesigns_data()
{
    QTest::addColumn<int>("levels");
    QTest::newRow("50 levels") << 50;
    QTest::newRow("200 levels") << 200;
    QTest::newRow("1000 levels, the reader's limit") << int(DesignDocument::MaximumDepth);
}

// Each level of drawn blocks once cost the first paint the work of every
// level inside it: a 200-level design took minutes to show.
void TestOutsideFiles::deepDesigns()
{
    QFETCH(int, levels);
    const QString path = project + "/deep.model";
    QVERIFY(writeBytes(path, nestedDesign(levels)));
    showWindow();

    QElapsedTimer timer;
    timer.start();
    window->openCommandLineFile(path);
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QString("b0"));
    const QImage shown = view()->viewport()->grab().toImage();
    const qint64 took = timer.elapsed();
    qInfo("%d levels opened and painted in %lld ms", levels, took);
    QVERIFY2(took < 30000, qPrintable(QString::number(took)));

    int depth = 0;
    for (Vymodule *block = top(); block; block = block->modules.value(0))
        ++depth;
    QCOMPARE(depth, levels);
    // The outer block is drawn in its colour where the view shows its middle.
    const QColor background = view()->scene->backgroundBrush().color();
    const QPoint middle = view()->mapFromScene(top()->mapToScene(top()->rect.center()));
    QVERIFY(shown.rect().contains(middle));
    QVERIFY(shown.pixelColor(middle) != background);
}

QTEST_MAIN(TestOutsideFiles)
#include "tst_outsidefiles.moc"
