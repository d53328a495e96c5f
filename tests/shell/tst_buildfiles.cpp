// What Compile does with the files of the verilog folder and the design
// files, and what Run and Wave say of the program they use, through the main
// window with real files in a temporary folder and the real iverilog and
// vvp: a copy of a generated file is kept and not compiled, a generated file
// edited by hand or made read-only is not written over, nothing is written
// through a link below the verilog folder, a model in a subfolder builds,
// two design files of one generated file are refused, an unchanged design is
// not written, and a program or dump built from other text than the design
// files hold is used with a warning.
#include <QtTest>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>

#include "designdocument.h"
#include "filestamp.h"
#include "output.h"
#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/widthdesigns.h"
#include "toolbox.h"
#include "verilog.h"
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// top.model (File Current/top.model): inputs a, output y, and for each
// reference a block u1, u2 ... of Class m placing it, wired in a chain.
bool writeTop(const QString &path, const QString &model, const QStringList &references)
{
    Vymodule *design = makeBlock("top");
    design->setPropertyValue("File", "Current/top.model");
    Vyport *from = makePort(design, "a", "input", "4");
    for (int i = 0; i < references.size(); ++i) {
        Vymodule *u = makeModel(QString("u%1").arg(i + 1), design, model, references.at(i));
        u->setPos(150 + 120 * i, 150);
        makeWire(from, makePort(u, "a", "input", "4"));
        from = makePort(u, "y", "output", "4");
        u->arrangePorts();
    }
    makeWire(from, makePort(design, "y", "output", "4"));
    design->arrangePorts();
    return save(design, path);
}

// What a Compile that writes nothing leaves: every file below the folder,
// links not followed, with its bytes, time and mode.
QMap<QString, QPair<Stamp, int>> filesBelow(const QString &folder)
{
    QMap<QString, QPair<Stamp, int>> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(file, {stampOf(file), modeOf(file)});
    }
    return files;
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
    void generatedFileEditedByHand_data();
    void generatedFileEditedByHand();
    void targetRefused_data();
    void targetRefused();
    void modelInAPageSubfolder();
    void oneFileReachedTwice();
    void unchangedDesignNotWritten();
    void runOfAnOlderProgram();
    void waveOfAnEarlierRun_data();
    void waveOfAnEarlierRun();

private:
    // The bench and its model written, the window shown with the bench open.
    void openBench();
    // The key pressed; the file it makes waited for, with the child process
    // that makes it. Where the console stood before the key.
    int pressAndWait(Qt::Key key, const QString &file);
    // F4 on the window: the console text it added; the command lines it
    // sent in *commands.
    QString compileRefused(QStringList *commands);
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
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestBuildFiles::cleanup()
{
    leaveFolder();
    libraryMap.clear();
    Platform::setLibraryPages({});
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

QString TestBuildFiles::compileRefused(QStringList *commands)
{
    QSignalSpy sent(tab(), SIGNAL(send_msg(QString)));
    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F4);
    for (const QList<QVariant> &call : qAsConst(sent)) {
        if (call.value(0).toString().startsWith('<'))
            *commands << call.value(0).toString();
    }
    return console().mid(said);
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

void TestBuildFiles::generatedFileEditedByHand_data()
{
    QTest::addColumn<bool>("recorded"); // the record of the first Compile kept
    QTest::addColumn<QString>("error"); // after "Error: " and the file's path
    QTest::newRow("edited since Compile wrote it")
        << true
        << " was changed since Compile wrote it, it is not written over; please move or rename it (your text in it "
           "is kept), then compile again.";
    QTest::newRow("edited, made read-only, no record")
        << false
        << " is kept as it is: the file grants no write permission (mode 0444), it is not written over; please move "
           "or rename it, then compile again.";
}

// A generated file edited by hand is the user's: each Compile names it in
// an error with the reason and writes nothing, the edit stays, nothing is
// compiled, and the record never takes the edit for Compile's own text.
void TestBuildFiles::generatedFileEditedByHand()
{
    QFETCH(bool, recorded);
    QFETCH(QString, error);
    openBench();
    pressAndWait(Qt::Key_F4, path("and2_test.vvp"));
    const QString record = verilog(".vyrex-written");
    QByteArray edited = bytesOf(verilog("and2.v"));
    QVERIFY(edited.contains("assign y = a & b;"));
    edited.replace("assign y = a & b;", "assign y = a | b; // mine");
    QVERIFY(writeBytes(verilog("and2.v"), edited));
    if (!recorded) {
        // As an earlier version leaves the folder; the mode says "keep it".
        QVERIFY(QFile::remove(record));
        QVERIFY(QFile::setPermissions(verilog("and2.v"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QByteArray listed = bytesOf(record);
    const Stamp simulation = stampOf(path("and2_test.vvp"));

    for (int compile = 1; compile <= 2; ++compile) {
        QStringList commands;
        const QString shown = compileRefused(&commands);
        const QString which = QString("Compile %1:\n").arg(compile) + shown;
        QVERIFY2(shown.contains("Error: " + verilog("and2.v") + error), qPrintable(which));
        QVERIFY2(shown.contains("Error: the Verilog files of and2_test were not all generated, nothing was compiled."),
                 qPrintable(which));
        QVERIFY2(!shown.contains("Generating " + verilog("and2.v")) && commands.isEmpty(), qPrintable(which));
        QCOMPARE(window->output->childProcess()->state(), QProcess::NotRunning);
        QCOMPARE(bytesOf(verilog("and2.v")), edited);
        QCOMPARE(modeOf(verilog("and2.v")), recorded ? 0644 : 0444);
        QVERIFY(stampOf(path("and2_test.vvp")) == simulation);
        QCOMPARE(bytesOf(record), listed);
    }
    if (recorded) {
        // The file was not written again: the record keeps the digest of
        // what Compile wrote, so the file stays the user's.
        QVERIFY2(bytesOf(record).contains(" and2.v\n"), bytesOf(record).constData());
        QVERIFY(!bytesOf(record).contains(QCryptographicHash::hash(edited, QCryptographicHash::Sha1).toHex()));
    } else {
        QVERIFY(!QFileInfo::exists(record));
    }
}

void TestBuildFiles::targetRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // {P} stands for the project folder, {O} for the folder outside it
    QTest::newRow("verilog/sub a link to a folder outside")
        << "link"
        << "Error: {P}/verilog/sub/tick.v lies outside the verilog folder: {P}/verilog/sub is a link, Compile does not "
           "write through it; please make {P}/verilog/sub a folder of its own, then compile again.";
    QTest::newRow("a generated file made read-only")
        << "read-only"
        << "Error: {P}/verilog/and2.v is kept as it is: the file grants no write permission (mode 0444), it is not "
           "written over; please move or rename it, then compile again.";
    QTest::newRow("a bench and a model of one name")
        << "bench"
        << "Error: the design files {P}/and2.test and {P}/and2.model would both be generated as {P}/verilog/and2.v, one "
           "over the other; please rename one of them, then compile again.";
    QTest::newRow("two library pages with one model file name")
        << "pages"
        << "Error: the design files {O}/lib1/adder.model and {O}/lib2/adder.model would both be generated as "
           "{P}/verilog/adder.v, one over the other; please rename one of them, then compile again.";
}

// A target Compile may not write stops it before anything is written or
// deleted, in the project or outside it, with an Error naming the file and
// why, and no compiler starts.
void TestBuildFiles::targetRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const QString outside = path("outside");
    QString design = path("top.model");
    QString bench = "top";
    if (kind == "link") {
        // A project from elsewhere: its verilog/sub leads to another
        // project's generated files.
        QVERIFY(QDir().mkpath(path("sub")));
        QVERIFY(writeModule(path("sub/tick.model"), "tick", "", "4"));
        QVERIFY(writeTop(design, "tick", {"Current/sub/tick.model"}));
        QVERIFY(writeBytes(outside + "/tick.v", "module tick(\n\ta,\n\ty);\n\t//----Code starts here: integrated "
                                                "by Vyrex-----\n\tassign y = ~a;\nendmodule    //tick\n"));
        QVERIFY(QDir().mkpath(path("verilog")));
        QVERIFY(QFile::link(outside, verilog("sub")));
    } else if (kind == "read-only") {
        QVERIFY(writeAnd2(path("and2.model"), "Current/and2.model"));
        QVERIFY(writeAnd2Bench(path("and2_test.test")));
        design = path("and2_test.test");
        bench = "and2_test";
    } else if (kind == "bench") {
        QVERIFY(writeAnd2(path("and2.model"), "Current/and2.model"));
        QVERIFY(writeAnd2Bench(path("and2.test")));
        // The bench keeps its Name; its file gives its generated file's name.
        design = path("and2.test");
        bench = "and2_test";
    } else {
        QVERIFY(QDir().mkpath(outside + "/lib1") && QDir().mkpath(outside + "/lib2"));
        QVERIFY(writeModule(outside + "/lib1/adder.model", "adder", "", "4"));
        QVERIFY(writeModule(outside + "/lib2/adder.model", "adder", "", "4"));
        QVERIFY(writeTop(design, "adder", {"lib1/adder.model", "lib2/adder.model"}));
    }
    showWindow(Until::Active);
    if (kind == "pages") {
        window->toolBox->addLibrary("lib1", outside + "/lib1");
        window->toolBox->addLibrary("lib2", outside + "/lib2");
    }
    window->openCommandLineFile(design);
    QCOMPARE(top()->name(), bench);
    if (kind == "read-only") {
        pressAndWait(Qt::Key_F4, path("and2_test.vvp"));
        QVERIFY(QFile::setPermissions(verilog("and2.v"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const auto before = filesBelow(dir->path());

    QStringList commands;
    const QString shown = compileRefused(&commands);
    // Tokens no temporary folder's name can hold: a folder named "...O"
    // would end in "O/" itself.
    error.replace("{P}", dir->path()).replace("{O}", outside);
    QVERIFY2(shown.contains(error), qPrintable(shown));
    QVERIFY2(shown.contains("Error: the Verilog files of " + bench + " were not all generated, nothing was compiled."),
             qPrintable(shown));
    QVERIFY2(!shown.contains("Generating " + dir->path()), qPrintable(shown));
    QCOMPARE(commands, QStringList());
    QCOMPARE(window->output->childProcess()->state(), QProcess::NotRunning);
    const auto after = filesBelow(dir->path());
    QCOMPARE(after.keys(), before.keys());
    for (const QString &file : after.keys())
        QVERIFY2(after.value(file) == before.value(file), qPrintable(file));
    if (kind == "link")
        QVERIFY(QFileInfo(verilog("sub")).isSymLink());
}

// A model whose File names a subfolder of its page is generated into the
// same subfolder below verilog/, which Compile makes as a folder of its own;
// it builds, and builds again.
void TestBuildFiles::modelInAPageSubfolder()
{
    QVERIFY(QDir().mkpath(path("sub")));
    QVERIFY(writeModule(path("sub/tick.model"), "tick", "", "4"));
    QVERIFY(writeTop(path("top.model"), "tick", {"Current/sub/tick.model"}));
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    for (int compile = 1; compile <= 2; ++compile) {
        const int said = pressAndWait(Qt::Key_F4, path("top.vvp"));
        const QString shown = QString("Compile %1:\n").arg(compile) + console().mid(said);
        QVERIFY2(!shown.contains("rror"), qPrintable(shown));
        QVERIFY2(shown.contains("Generating " + verilog("sub/tick.v")), qPrintable(shown));
        const QFileInfo folder(verilog("sub"));
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QVERIFY(Verilog::isGeneratedFile(verilog("sub/tick.v")));
        QVERIFY2(bytesOf(verilog("filelist.v")).contains(verilog("sub/tick.v").toUtf8() + "\n"),
                 bytesOf(verilog("filelist.v")).constData());
        QVERIFY2(bytesOf(verilog(".vyrex-written")).contains(" sub/tick.v\n"),
                 bytesOf(verilog(".vyrex-written")).constData());
    }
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

// One model file placed through two library pages on one folder is one
// source of its generated file, not two: the design builds.
void TestBuildFiles::oneFileReachedTwice()
{
    QVERIFY(writeModule(path("tick.model"), "tick", "", "4"));
    QVERIFY(writeTop(path("top.model"), "tick", {"Current/tick.model", "again/tick.model"}));
    showWindow(Until::Active);
    window->toolBox->addLibrary("again", dir->path());
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    const int said = pressAndWait(Qt::Key_F4, path("top.vvp"));
    const QString shown = console().mid(said);
    QVERIFY2(!shown.contains("rror") && shown.contains("Generating " + verilog("tick.v")), qPrintable(shown));
    QCOMPARE(bytesOf(verilog("filelist.v")), verilog("tick.v").toUtf8() + "\n" + verilog("top.v").toUtf8() + "\n\n");
}

// Run runs the program it finds; when the bench was edited since that
// program was built, the console says so before the old program's values.
void TestBuildFiles::runOfAnOlderProgram()
{
    const QString vvp = path("and2_test.vvp");
    const QString vcd = path("and2_test.vcd");
    const QString older = "Warning: the simulation program " + vvp + " was built from other text than the design file "
                          + path("and2_test.test")
                          + " holds now: it is older than the design.\n\tPlease compile the design first to run it "
                            "as it is now.";
    openBench();
    pressAndWait(Qt::Key_F4, vvp);
    int said = pressAndWait(Qt::Key_F6, vcd);
    QString shown = console().mid(said);
    QVERIFY2(shown.contains("y=1") && !shown.contains("Warning"), qPrintable(shown));

    QVERIFY(setCell(top(), "Code", QString(benchCode).replace("b = 1;", "b = 0;")));
    said = pressAndWait(Qt::Key_F6, vcd);
    shown = console().mid(said);
    QVERIFY2(shown.contains("Saved " + path("and2_test.test")), qPrintable(shown));
    QVERIFY2(shown.contains(older), qPrintable(shown));
    QVERIFY2(shown.indexOf(older) < shown.indexOf("y=1") && !shown.contains("y=0"), qPrintable(shown));

    pressAndWait(Qt::Key_F4, vvp);
    said = pressAndWait(Qt::Key_F6, vcd);
    shown = console().mid(said);
    QVERIFY2(shown.contains("y=0") && !shown.contains("Warning"), qPrintable(shown));
}

void TestBuildFiles::waveOfAnEarlierRun_data()
{
    QTest::addColumn<QString>("after");  // what happens after a good Compile and Run
    QTest::addColumn<QString>("reason"); // what the warning says; empty: no warning
    const QString otherText = "its simulation program was built from other text than the design file ";
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("iverilog refused the changed Code") << "bad code"
                                                       << "the simulation program VVP it came from is missing.";
    QTest::newRow("the check refused the changed design") << "check" << otherText + "BENCH holds now.";
    QTest::newRow("the bench saved unchanged") << "save" << "";
    QTest::newRow("the bench edited and saved") << "edit and save" << otherText + "BENCH holds now.";
    QTest::newRow("the model changed on disk") << "model" << otherText + "MODEL holds now.";
    QTest::newRow("the model's time alone changed") << "model time" << "";
    QTest::newRow("a record of an earlier version, the model's time changed")
        << "earlier record" << "it is older than the design file MODEL.";
    QTest::newRow("compiled again, not run") << "compile" << "it is older than the simulation program VVP.";
}

// Wave opens the dump of the last run whatever came after it; when the
// dump is older than the simulation program, the program was built from
// other text than a design file the bench's build reads holds now, or the
// program is gone, the console says so. A save that changes no byte changes
// nothing; only for a program the record says nothing of do times decide.
void TestBuildFiles::waveOfAnEarlierRun()
{
    QFETCH(QString, after);
    QFETCH(QString, reason);
    const QString vvp = path("and2_test.vvp");
    const QString vcd = path("and2_test.vcd");
    reason.replace("VVP", vvp).replace("BENCH", path("and2_test.test")).replace("MODEL", path("and2.model"));
    openBench();
    // As the window writes it, so that a save of the design as it is
    // writes the same bytes.
    menuAction(window.get(), "Save")->trigger();
    const QByteArray saved = bytesOf(path("and2_test.test"));
    pressAndWait(Qt::Key_F4, vvp);
    const int ran = pressAndWait(Qt::Key_F6, vcd);
    QVERIFY2(console().mid(ran).contains("y=1"), qPrintable(console().mid(ran)));
    const Stamp dump = stampOf(vcd);
    auto touch = [](const QString &file) {
        QFile opened(file);
        return opened.open(QIODevice::ReadWrite)
            && opened.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime);
    };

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
    } else if (after == "save" || after == "edit and save") {
        if (after == "edit and save")
            QVERIFY(setCell(top(), "Code", QString(benchCode).replace("b = 1;", "b = 0;")));
        QTest::qWait(20);
        menuAction(window.get(), "Save")->trigger();
        // Written again: its time is past the dump's.
        QVERIFY(QFileInfo(path("and2_test.test")).lastModified() > dump.modified);
        QCOMPARE(bytesOf(path("and2_test.test")) == saved, after == "save");
    } else if (after == "model") {
        QVERIFY(writeBytes(path("and2.model"), bytesOf(path("and2.model")).replace("a &amp; b", "a | b")));
        QVERIFY(bytesOf(path("and2.model")).contains("a | b"));
    } else if (after == "model time") {
        QVERIFY(touch(path("and2.model")));
    } else if (after == "earlier record") {
        // The record as the version before it kept one: the files it wrote,
        // nothing of what the program was built from.
        QByteArray record;
        for (const QByteArray &line : bytesOf(verilog(".vyrex-written")).split('\n')) {
            if (!line.isEmpty() && !line.startsWith("program ") && !line.startsWith("source "))
                record += line + '\n';
        }
        QVERIFY(record.contains(" and2.v\n"));
        QVERIFY(writeBytes(verilog(".vyrex-written"), record));
        QVERIFY(touch(path("and2.model")));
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
