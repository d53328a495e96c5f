// What Compile does with the files of the verilog folder and the design
// files, through the main window with real files in a temporary folder and
// the real iverilog and vvp: a copy of a generated file is kept and not
// compiled, a generated file edited by hand is not written over, and an
// unchanged design is not written.
#include <QtTest>
#include <QProcess>
#include <QStandardPaths>

#include "designdocument.h"
#include "filestamp.h"
#include "output.h"
#include "shell/mainwindowfixture.h"
#include "workbench/designbuilder.h"

namespace {

bool save(Vymodule *top, const QString &path)
{
    const bool written = DesignDocument(top).save(path) && backDate(path);
    delete top;
    return written;
}

// and2.model: y = a & b, with the File value given.
bool writeAnd2(const QString &path, const QString &file)
{
    Vymodule *and2 = makeBlock("and2");
    and2->setPropertyValue("File", file);
    makePort(and2, "a", "input");
    makePort(and2, "b", "input");
    makePort(and2, "y", "output");
    and2->setPropertyValue("Code", "assign y = a & b;");
    and2->arrangePorts();
    return save(and2, path);
}

const char *const benchCode = "initial begin\n\ta = 1;\n\tb = 1;\n\t#1 $display(\"y=%b\", y);\n\t$finish;\nend";

// and2_test.test: the bench of Current/and2.model, showing y for a = b = 1.
bool writeAnd2Bench(const QString &path)
{
    Vymodule *tb = makeBlock("and2_test", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/and2_test.test");
    Vymodule *dut = makeModel("dut", tb, "and2", "Current/and2.model");
    dut->setPos(250, 150);
    makeWire(makePort(tb, "a", "input", "1", "reg"), makePort(dut, "a", "input"));
    makeWire(makePort(tb, "b", "input", "1", "reg"), makePort(dut, "b", "input"));
    makeWire(makePort(dut, "y", "output"), makePort(tb, "y", "output"));
    dut->arrangePorts();
    tb->arrangePorts();
    tb->setPropertyValue("Code", benchCode);
    return save(tb, path);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestBuildFiles : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void copyOfGeneratedFileKept();
    void generatedFileEditedByHand();
    void unchangedDesignNotWritten();

private:
    // The bench and its model written, the window shown with the bench open.
    void openBench();
    // The key pressed; the file it makes waited for, with the child process
    // that makes it. Where the console stood before the key.
    int pressAndWait(Qt::Key key, const QString &file);
    QString verilog(const QString &name) const { return path("verilog/" + name); }
};

void TestBuildFiles::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty() || QStandardPaths::findExecutable("vvp").isEmpty())
        QFAIL("iverilog and vvp are needed");
}

void TestBuildFiles::init()
{
    QVERIFY(enterFolder());
}

void TestBuildFiles::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

void TestBuildFiles::openBench()
{
    QVERIFY(writeAnd2(path("and2.model"), "Current/and2.model"));
    QVERIFY(writeAnd2Bench(path("and2_test.test")));
    showWindow(Until::Active);
    window->openCommandLineFile(path("and2_test.test"));
    QCOMPARE(top()->name(), QString("and2_test"));
}

int TestBuildFiles::pressAndWait(Qt::Key key, const QString &file)
{
    // Made anew, so that the wait is for this command's file.
    QFile::remove(file);
    const int said = console().size();
    QTest::keyClick(window.get(), key);
    QProcess *process = window->output->childProcess();
    [&] {
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(file) && process->state() == QProcess::NotRunning,
                                  qPrintable(console().mid(said)), 20000);
    }();
    return said;
}

// A copy of a generated file kept in the verilog folder under a name of its
// own holds the same module: it stays, and the build goes on without it.
void TestBuildFiles::copyOfGeneratedFileKept()
{
    openBench();
    pressAndWait(Qt::Key_F4, path("and2_test.vvp"));
    const QByteArray copy = bytesOf(verilog("and2.v"));
    QVERIFY(copy.contains("module and2("));
    QVERIFY(writeBytes(verilog("and2_backup.v"), copy));

    int said = pressAndWait(Qt::Key_F4, path("and2_test.vvp"));
    QString shown = console().mid(said);
    QVERIFY2(!shown.contains("rror") && !shown.contains("already been declared"), qPrintable(shown));
    said = pressAndWait(Qt::Key_F6, path("and2_test.vcd"));
    shown = console().mid(said);
    QVERIFY2(shown.contains("y=1") && !shown.contains("rror"), qPrintable(shown));
    QCOMPARE(bytesOf(verilog("and2_backup.v")), copy);
    QVERIFY2(!bytesOf(verilog("filelist.v")).contains("and2_backup"), bytesOf(verilog("filelist.v")).constData());
    QVERIFY2(!bytesOf(verilog("fpgafiles.vf")).contains("and2_backup"), bytesOf(verilog("fpgafiles.vf")).constData());
}

// A generated file edited by hand is the user's: Compile names it in an
// error and writes nothing, the edit stays, and nothing is compiled.
void TestBuildFiles::generatedFileEditedByHand()
{
    openBench();
    pressAndWait(Qt::Key_F4, path("and2_test.vvp"));
    QByteArray edited = bytesOf(verilog("and2.v"));
    QVERIFY(edited.contains("assign y = a & b;"));
    edited.replace("assign y = a & b;", "assign y = a | b; // mine");
    QVERIFY(writeBytes(verilog("and2.v"), edited));
    const Stamp simulation = stampOf(path("and2_test.vvp"));

    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F4);
    const QString shown = console().mid(said);
    QVERIFY2(shown.contains("Error: " + verilog("and2.v")
                            + " is not a file the generator wrote (a file of your own or a link), it is not written "
                              "over; please move or rename it, then compile again."),
             qPrintable(shown));
    QVERIFY2(!shown.contains("Generating " + verilog("and2.v")) && !shown.contains("iverilog"), qPrintable(shown));
    QCOMPARE(window->output->childProcess()->state(), QProcess::NotRunning);
    QCOMPARE(bytesOf(verilog("and2.v")), edited);
    QVERIFY(stampOf(path("and2_test.vvp")) == simulation);
}

// A design from elsewhere has no File value; two program runs in a row open
// it and compile it unchanged: its file keeps its bytes and its time.
void TestBuildFiles::unchangedDesignNotWritten()
{
    QVERIFY(writeAnd2(path("and2.model"), QString()));
    const Stamp before = stampOf(path("and2.model"));
    for (int run = 0; run < 2; ++run) {
        makeWindow();
        showWindow(Until::Active);
        window->openCommandLineFile(path("and2.model"));
        QCOMPARE(top()->name(), QString("and2"));
        QVERIFY(top()->propertyValue("File").isEmpty());
        const int said = pressAndWait(Qt::Key_F4, path("and2.vvp"));
        const QString shown = console().mid(said);
        QVERIFY2(!shown.contains("Saved") && !shown.contains("rror"), qPrintable(shown));
        QVERIFY2(stampOf(path("and2.model")) == before, qPrintable(QString("written in run %1").arg(run + 1)));
        window.reset();
    }
}

QTEST_MAIN(TestBuildFiles)
#include "tst_buildfiles.moc"
