// What Compile does with the files of the verilog folder and the design
// files, and what Wave says of the run it shows, through the main window
// with real files in a temporary folder and the real iverilog and vvp: a
// copy of a generated file is kept and not compiled, a generated file edited
// by hand is not written over, an unchanged design is not written, and a
// dump older than what it was built from is shown with a warning.
#include <QtTest>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>

#include "designdocument.h"
#include "filestamp.h"
#include "output.h"
#include "shell/mainwindowfixture.h"
#include "waveviewer.h"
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

// The property of a block set as the dock's cell editor commits it.
bool setCell(Vymodule *block, const QString &property, const QString &value)
{
    QStandardItemModel *model = block->propertyModel();
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        if (model->index(row, 0).data().toString() == property)
            return model->setData(model->index(row, 1), value);
    }
    return false;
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
    void waveOfAnEarlierRun_data();
    void waveOfAnEarlierRun();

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

void TestBuildFiles::waveOfAnEarlierRun_data()
{
    QTest::addColumn<QString>("after");  // what happens after a good Compile and Run
    QTest::addColumn<QString>("reason"); // what the warning says; empty: no warning
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("iverilog refused the changed Code") << "bad code"
                                                       << "the simulation program VVP it came from is missing.";
    QTest::newRow("the check refused the changed design") << "check"
                                                          << "it is older than the design file BENCH.";
    QTest::newRow("the model changed on disk") << "model" << "it is older than the design file MODEL.";
    QTest::newRow("compiled again, not run") << "compile" << "it is older than the simulation program VVP.";
}

// Wave opens the dump of the last run whatever came after it; when the
// dump is older than the simulation program or than a design file the
// bench's build reads, or the program is gone, the console says so.
void TestBuildFiles::waveOfAnEarlierRun()
{
    QFETCH(QString, after);
    QFETCH(QString, reason);
    const QString vvp = path("and2_test.vvp");
    const QString vcd = path("and2_test.vcd");
    reason.replace("VVP", vvp).replace("BENCH", path("and2_test.test")).replace("MODEL", path("and2.model"));
    openBench();
    pressAndWait(Qt::Key_F4, vvp);
    const int ran = pressAndWait(Qt::Key_F6, vcd);
    QVERIFY2(console().mid(ran).contains("y=1"), qPrintable(console().mid(ran)));
    const Stamp dump = stampOf(vcd);

    if (after == "bad code") {
        QVERIFY(setCell(top(), "Code", QString(benchCode).replace("a = 1;", "a = ;")));
        const int said = console().size();
        QTest::keyClick(window.get(), Qt::Key_F4);
        QTRY_COMPARE_WITH_TIMEOUT(window->output->childProcess()->state(), QProcess::NotRunning, 20000);
        QVERIFY2(!QFileInfo::exists(vvp), qPrintable(console().mid(said)));
        // Run cannot start the simulator either.
        QTest::keyClick(window.get(), Qt::Key_F6);
        QTRY_COMPARE_WITH_TIMEOUT(window->output->childProcess()->state(), QProcess::NotRunning, 20000);
    } else if (after == "check") {
        QVERIFY(setCell(top(), "Code", "initial a = 0;"));
        const int said = console().size();
        QTest::keyClick(window.get(), Qt::Key_F4);
        QVERIFY2(console().mid(said).contains("Saved " + path("and2_test.test")), qPrintable(console().mid(said)));
        QVERIFY2(console().mid(said).contains("Error 1"), qPrintable(console().mid(said)));
        QVERIFY(QFileInfo::exists(vvp));
    } else if (after == "model") {
        QTest::qWait(20);
        QFile model(path("and2.model"));
        QVERIFY(model.open(QIODevice::ReadWrite));
        QVERIFY(model.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    } else if (after == "compile") {
        pressAndWait(Qt::Key_F4, vvp);
    }
    QCOMPARE(stampOf(vcd), dump);

    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F7);
    const QString shown = console().mid(said);
    QVERIFY(tab()->waveViewer->isVisible());
    QCOMPARE(tab()->waveViewer->fileName, vcd);
    if (reason.isEmpty()) {
        QVERIFY2(!shown.contains("Warning"), qPrintable(shown));
    } else {
        QVERIFY2(shown.contains("Warning: the waveform " + vcd + " shows an earlier run: " + reason),
                 qPrintable(shown));
    }
}

QTEST_MAIN(TestBuildFiles)
#include "tst_buildfiles.moc"
