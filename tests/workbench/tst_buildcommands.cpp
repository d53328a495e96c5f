/*
 * Tests the design area's Compile, Run, wave viewer, Codeview and snapshot commands, using the
 * real iverilog and vvp. Each test works in a fresh temporary project folder whose path holds a
 * blank, and TestTab answers the file dialogs from fields. A test draws the and2 model with
 * drawAnd2, often adds its test bench with benchOfAnd2, then calls a command while a QSignalSpy
 * records send_msg. commandLines and errors filter those messages into the command lines handed to
 * the console and the error reports. Many tests check how Compile cleans the verilog folder: it
 * removes only files named in its record of hashes that still match, and it refuses links, folders
 * or edited files in its way.
 */
#include <QtTest>

#include <QCryptographicHash>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextBlock>

#include "codeeditor.h"
#include "design.h"
#include "designdocument.h"
#include "designbuilder.h"
#include "fpgasettings.h"
#include "globals.h"
#include "graph.h"
#include "output.h"
#include "platform.h"
#include "scene.h"
#include "snapshot.h"
#include "tab.h"
#include "tabfixture.h"
#include "textedit.h"
#include "treeitem.h"
#include "treewidget.h"
#include "verilog.h"
#include "waveviewer.h"
#include "element.h"

namespace {

// Messages beginning with "<" are the command lines sent to the console; a test that expects none
// proves nothing was started.
QStringList commandLines(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QString &text : texts(spy)) {
        if (text.startsWith('<'))
            lines << text;
    }
    return lines;
}

// Only messages starting with "Error" or "Fatal" count, so warnings and progress lines never fail
// a test.
QStringList errors(const QSignalSpy &spy)
{
    QStringList found;
    for (const QString &text : texts(spy)) {
        if (text.startsWith("Error") || text.startsWith("Fatal"))
            found << text;
    }
    return found;
}

QString consoleText(Output &output)
{
    return consoleLines(output).join('\n');
}

// A missing file reads as "<missing>", which matches no expected text, not even an empty one.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

// A ".v" file as the generator writes it, for a module named name.
QByteArray generatedText(const QString &name)
{
    // The bytes the generator writes for a lone block with no ports, marker lines included, so a
    // test can plant files that look generated.
    Vymodule block(name, 100, 100);
    block.setPropertyValueAt(Vymodule::NameRow, name);
    return (Verilog().moduleText(&block) + "\n").toUtf8();
}

// The record a Compile leaves beside the files it wrote, as if it had
// written these files of the folder.
bool recordAsWritten(const QString &folder, const QStringList &names)
{
    // One line per file: the hex SHA-1 of its bytes, a space, the name, then a newline, which is
    // the form recordedFilesOnly finds after a real Compile. A name is read relative to the
    // folder, so "stale.v" means folder + "/stale.v".
    QByteArray text;
    for (const QString &name : names)
        text += QCryptographicHash::hash(readBytes(folder + "/" + name), QCryptographicHash::Sha1).toHex() + ' '
                + name.toUtf8() + '\n';
    return writeBytes(folder + "/.vyrex-written", text);
}

// init and cleanup remove the settings file, so a test without this call runs with no FPGA tool
// chosen.
void setTool(const QString &vendor, const QString &software)
{
    QString error;
    QVERIFY2(FpgaSettings::write({{"Vendor:", vendor}, {"Software:", software}}, &error), qPrintable(error));
}

// The area's design made a constrain design: its pin P12 wired to the port
// clk of the FPGA design fpga.
Vymodule *drawBoard(TestTab &tab)
{
    // Turns the current design into a constrain design holding a block fpga with input clk; the
    // top's output pin P12 is wired to that clk, which yields the single pin line the data rows
    // expect.
    Vymodule *top = topOf(tab);
    top->setPropertyValue("Type", "constrain");
    Vyport *clk = makePort(makeBlock("fpga", top), "clk", "input");
    makeWire(makePort(top, "P12", "output"), clk);
    return top;
}

// a and b start at 0, a becomes 1 at time 10 and b at 20, and at 30 y is printed. road reads y as
// 0 at time 15 (1 & 0) and as 1 at 25.
const char *const benchCode = "initial begin\n"
                              "  a = 0; b = 0;\n"
                              "  #10 a = 1;\n"
                              "  #10 b = 1;\n"
                              "  #10 $display(\"and2 gives %b\", y);\n"
                              "  $finish;\n"
                              "end";

} // namespace

class TestBuildCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void road();
    void refusals_data();
    void refusals();
    void sourceLists_data();
    void sourceLists();
    void brokenCodeLeavesNoSimulation();
    void cleaningKeepsOwnFiles();
    void folderOfAnEarlierVersion();
    void editedFileIsTheUsers();
    void recordedFilesOnly_data();
    void recordedFilesOnly();
    void recordInTheWay_data();
    void recordInTheWay();
    void verilogFolderNotOwn_data();
    void verilogFolderNotOwn();
    void designFromAnotherFolder();
    void designThroughALink();
    void constrain_data();
    void constrain();
    void constrainRefusesCommandsInValues_data();
    void constrainRefusesCommandsInValues();
    void constraintFileNotThroughALink_data();
    void constraintFileNotThroughALink();
    void runOfModule();
    void viewerCommands();
    void codeViewOfModule();
    void commandsWithoutTab();
    void snapshotShows();

private:
    // and2 (a, b in; y out) saved as and2.model in the project folder.
    void drawAnd2(TestTab &tab);
    // Its test bench: the model placed and wired, the code given, saved as
    // and2_test.test.
    void benchOfAnd2(TestTab &tab, const QString &code);

    // A new folder per test; cleanup deletes it, which removes the folder and everything written
    // into it.
    QTemporaryDir *dir = nullptr;
    QString project;
};

void TestBuildCommands::initTestCase()
{
    qRegisterMetaType<QStandardItemModel *>();
    // Both tools are looked up on PATH before any test, since road and
    // brokenCodeLeavesNoSimulation run them for real.
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty(), "iverilog is needed on the PATH");
    QVERIFY2(!QStandardPaths::findExecutable("vvp").isEmpty(), "vvp is needed on the PATH");
}

void TestBuildCommands::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    // A blank in the path: the command lines must keep each path whole.
    project = dir->path() + "/my proj";
    QVERIFY(QDir().mkpath(project));
    // The globals projectDir, libraryMap and dataDir are reset for each test; "Current" maps to
    // the project, so references like "Current/and2.model" resolve there.
    projectDir = QDir(project);
    libraryMap.clear();
    libraryMap.insert("Current", project);
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    // With no settings file there is no chosen FPGA tool until setTool writes one.
    QFile::remove(FpgaSettings::filePath());
    // Cleared so that a half-made click connection left by an earlier test does not carry into
    // this one.
    Scene::clickConnectPort = nullptr;
}

void TestBuildCommands::cleanup()
{
    QFile::remove(FpgaSettings::filePath());
    libraryMap.clear();
    delete dir;
    dir = nullptr;
}

void TestBuildCommands::drawAnd2(TestTab &tab)
{
    Vymodule *top = topOf(tab);
    QVERIFY(top);
    makePort(top, "a", "input");
    makePort(top, "b", "input");
    makePort(top, "y", "output");
    // Places the three new ports on the block before saving.
    top->arrangePorts();
    top->setPropertyValue("Code", "assign y = a & b;");
    // The save dialog answers with this path, and the saved design takes its name and File from
    // it, as the next two checks show.
    tab.saveAnswer = project + "/and2.model";
    QVERIFY(tab.save());
    QCOMPARE(top->name(), QString("and2"));
    // File is stored relative to the library name, not as an absolute path.
    QCOMPARE(top->propertyValue("File"), QString("Current/and2.model"));
}

void TestBuildCommands::benchOfAnd2(TestTab &tab, const QString &code)
{
    // createTest makes a new current design of Type testbench; its ports a, b and y are looked up
    // below.
    tab.createTest();
    Vymodule *bench = topOf(tab);
    QVERIFY(bench);
    QCOMPARE(bench->propertyValue("Type"), QString("testbench"));
    Scene *scene = tab.currentDesign()->graph->scene;
    // The model is placed by its library reference, which resolves through libraryMap to the saved
    // and2.model.
    scene->addObject("Current/and2.model", bench, 300, 200);
    QCOMPARE(bench->modules.size(), 1);
    Vymodule *model = bench->modules.first();
    // The bench drives the model's inputs and reads its output, giving exactly three wires.
    for (const char *name : {"a", "b"})
        scene->connectPorts(bench->findPort(name), model->findPort(name));
    scene->connectPorts(model->findPort("y"), bench->findPort("y"));
    QCOMPARE(bench->wires.size(), 3);
    bench->setPropertyValue("Code", code);
    tab.saveAnswer = project + "/and2_test.test";
    QVERIFY(tab.save());
    QCOMPARE(bench->name(), QString("and2_test"));
}

// Draw, save, test bench, compile, run and look at the wave, all through
// the real compiler and simulator.
void TestBuildCommands::road()
{
    Output output;
    TestTab tab;
    QVERIFY(connect(&tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))));
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    benchOfAnd2(tab, benchCode);
    const QString verilogDir = project + "/verilog";
    QVERIFY(QDir().mkpath(verilogDir));
    // stale.v is recorded as written by Compile, so the next Compile must remove it; keep/inside.v
    // sits in a subfolder, which cleaning does not enter.
    QVERIFY(writeBytes(verilogDir + "/stale.v", generatedText("stale")));
    QVERIFY(recordAsWritten(verilogDir, {"stale.v"}));
    QVERIFY(QDir().mkpath(verilogDir + "/keep"));
    QVERIFY(writeBytes(verilogDir + "/keep/inside.v", "kept"));

    sent.clear();
    tab.compile();
    QVERIFY(waitForChild(output));
    // Errors are printed on failure so a broken toolchain shows its cause.
    QVERIFY2(errors(sent).isEmpty(), qPrintable(errors(sent).join('\n')));
    // The first two messages are the heading and the verilog folder being generated into.
    QCOMPARE(texts(sent).mid(0, 2), (QStringList{"Generating code:", verilogDir}));
    const QStringList lines = commandLines(sent);
    QCOMPARE(lines.size(), 1);
    // Splitting the text after "<" the way a shell would must keep each path with a blank as one
    // argument; the compiler gets the source list through -f.
    QCOMPARE(QProcess::splitCommand(lines.first().mid(1)),
             (QStringList{"bin/iverilog", "-o", project + "/and2_test.vvp", "-f" + verilogDir + "/filelist.v"}));
    // stale.v is gone and only the generated files and the two lists remain; the hidden record
    // file is left out because Hidden is not asked for.
    QCOMPARE(QDir(verilogDir).entryList(QDir::Files, QDir::Name),
             (QStringList{"and2.v", "and2_test.v", "filelist.v", "fpgafiles.vf"}));
    QCOMPARE(readText(verilogDir + "/keep/inside.v"), QString("kept"));
    // Each source path on its own line, then an empty line closing the list.
    QCOMPARE(readText(verilogDir + "/filelist.v"),
             verilogDir + "/and2.v\n" + verilogDir + "/and2_test.v\n\n");
    QCOMPARE(readText(verilogDir + "/fpgafiles.vf"),
             "`include \"" + verilogDir + "/and2.v\"\n`include \"" + verilogDir + "/and2_test.v\"\n\n");
    // On failure the console and the generated bench are shown, which is usually where a compile
    // error lies.
    QVERIFY2(QFileInfo(project + "/and2_test.vvp").isFile(),
             qPrintable(consoleText(output) + "\n" + readText(verilogDir + "/and2_test.v")));

    sent.clear();
    tab.run();
    QVERIFY(waitForChild(output));
    // The simulation path is quoted because the project folder holds a blank.
    QCOMPARE(commandLines(sent), QStringList{"<bin/vvp \"" + project + "/and2_test.vvp\""});
    QCOMPARE(QProcess::splitCommand(commandLines(sent).first().mid(1)),
             (QStringList{"bin/vvp", project + "/and2_test.vvp"}));
    // The bench's $display line proves the simulation ran with y = 1 at time 30.
    QVERIFY2(consoleText(output).contains("and2 gives 1"), qPrintable(consoleText(output)));
    const QString vcd = project + "/and2_test.vcd";
    QVERIFY(QFileInfo(vcd).isFile());

    // showWave opens the dump named after the bench, beside its simulation file.
    tab.showWave();
    WaveViewer *viewer = tab.waveViewer;
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->fileName, vcd);
    // Finds the bench's scope anywhere in the signal tree; exactly one must exist.
    const QList<QTreeWidgetItem *> scopes =
        viewer->tree->findItems("and2_test", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(scopes.size(), 1);
    QStringList names;
    Element *y = nullptr;
    for (int i = 0; i < scopes.first()->childCount(); ++i) {
        QTreeWidgetItem *item = scopes.first()->child(i);
        names << item->text(0);
        if (item->text(0) == "y")
            y = TreeItem::elementOf(item);
    }
    for (const char *name : {"a", "b", "y"})
        QVERIFY2(names.contains(name), qPrintable(names.join(',')));
    QVERIFY(y);
    // The values follow benchCode: 0 at time 15 after a alone rises, 1 at 25 after b rises too.
    QCOMPARE(y->valueAt(15), QString("0"));
    QCOMPARE(y->valueAt(25), QString("1"));

    // Only the two command lines ever began with "<".
    for (const QString &text : texts(sent))
        QVERIFY2(!text.startsWith('<') || text.startsWith("<bin/"), qPrintable(text));
}

void TestBuildCommands::refusals_data()
{
    // fault picks what goes wrong, run picks Run over Compile, and where tells at which stage the
    // refusal must come.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("run");
    // "before": before generation begins; "target": at a file the generator
    // would write; "generation": while it writes.
    QTest::addColumn<QString>("where");
    QTest::newRow("save cancelled") << "cancel" << false << "before";
    QTest::newRow("save failing") << "unwritable design file" << false << "before";
    // Names that would break paths, Verilog keywords or the two list files are all refused before
    // generation.
    QTest::newRow("name with a blank") << "name:my design" << false << "before";
    QTest::newRow("name leaving the folder") << "name:../x" << false << "before";
    QTest::newRow("keyword as name") << "name:module" << false << "before";
    QTest::newRow("name of the source list") << "name:filelist" << false << "before";
    QTest::newRow("name of the include list") << "name:fpgafiles" << false << "before";
    QTest::newRow("quote in the project folder") << "quote" << false << "before";
    QTest::newRow("failing check") << "check" << false << "before";
    QTest::newRow("include with a line break") << "include" << false << "before";
    // A missing model is found only while generating, after cleaning has begun.
    QTest::newRow("missing model") << "missing" << false << "generation";
    QTest::newRow("folder in place of a file") << "folder" << false << "target";
    QTest::newRow("model named as the source list") << "model:filelist" << false << "target";
    QTest::newRow("run: save cancelled") << "cancel" << true << "before";
    // A name holding a blank and an option would add an argument to the simulator's command line.
    QTest::newRow("run: name adding an argument") << "name:t.vvp -m/x/evil" << true << "before";
    QTest::newRow("run: quote in the project folder") << "quote" << true << "before";
    QTest::newRow("run: failing check") << "check" << true << "before";
}

// Every refusal reports an error and sends no command line; one found
// before the verilog folder is touched leaves the last build there.
void TestBuildCommands::refusals()
{
    QFETCH(QString, fault);
    QFETCH(bool, run);
    QFETCH(QString, where);

    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    if (run)
        benchOfAnd2(tab, benchCode);
    Vymodule *top = topOf(tab);
    Design *design = tab.currentDesign();

    if (fault == "cancel") {
        // A fresh, never-saved design with an empty save answer makes the save dialog cancel.
        tab.newDesign("fresh");
        tab.saveAnswer.clear();
        // Set to testbench so that Run goes on to the cancelled save, not to the warning
        // runOfModule shows for a module.
        if (run)
            topOf(tab)->setPropertyValue("Type", "testbench");
    } else if (fault == "unwritable design file") {
        // The design file is replaced by a folder of the same name, so saving it fails.
        QVERIFY(QFile::remove(design->filePath));
        QVERIFY(QDir().mkdir(design->filePath));
    } else if (fault.startsWith("name:")) {
        // As a design file from elsewhere may hold it: typed, a Name with
        // "." is refused at once.
        top->setNameAsRead(fault.mid(5));
    } else if (fault == "quote") {
        // A project folder whose path holds a double quote; the design is saved there, and
        // projectDir follows it.
        const QString quoted = dir->path() + "/q\"uote";
        QVERIFY(QDir().mkpath(quoted + "/verilog"));
        QVERIFY(writeBytes(quoted + "/verilog/marker.v", generatedText("marker")));
        tab.saveAnswer = quoted + (run ? "/and2_test.test" : "/and2.model");
        QVERIFY(tab.saveAs(QString()));
        QCOMPARE(projectDir.absolutePath(), quoted);
    } else if (fault == "check") {
        // For Run the bench code assigns one of its own signals; for Compile a second port named
        // a, an output, is added. Either makes the design check fail.
        if (run)
            top->setPropertyValue("Code", "initial a = 0;");
        else
            makePort(top, "a", "output");
    } else if (fault == "include") {
        // The Include value holds a line break, which would split a list entry.
        top->setPropertyValue("Include", "inc.v, mo\nre.v");
    } else if (fault == "missing") {
        // A placed model whose file does not exist.
        makeModel("gone1", top, "gone", "Current/gone.model");
    } else if (fault == "folder") {
        // A folder stands where the generator would write and2.v.
        QVERIFY(QDir().mkpath(project + "/verilog/and2.v"));
    } else if (fault.startsWith("model:")) {
        // A model named filelist would generate filelist.v, the name of the source list, so the
        // clash is found at the target file.
        Vymodule *model = makeBlock(fault.mid(6));
        QVERIFY(DesignDocument(model).save(project + "/" + fault.mid(6) + ".model"));
        delete model;
        makeModel("u1", top, fault.mid(6), "Current/" + fault.mid(6) + ".model");
    }
    // The marker file is recorded as written by Compile, and and2.vvp holds "old"; a refusal
    // before generation must leave both as they are.
    const QString verilogDir = projectDir.absolutePath() + "/verilog";
    QVERIFY(QDir().mkpath(verilogDir));
    QVERIFY(writeBytes(verilogDir + "/marker.v", generatedText("marker")));
    QVERIFY(recordAsWritten(verilogDir, {"marker.v"}));
    const QString simulation = projectDir.absolutePath() + "/and2.vvp";
    QVERIFY(writeBytes(simulation, "old"));

    sent.clear();
    if (run)
        tab.run();
    else
        tab.compile();
    // A cancelled save reports "File is not chosen!" rather than an error, so either counts as a
    // refusal.
    QVERIFY2(!errors(sent).isEmpty() || texts(sent).contains("File is not chosen!"),
             qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent), QStringList());
    if (where != "generation") {
        QCOMPARE(readText(verilogDir + "/marker.v").toUtf8(), generatedText("marker"));
        // "Generating code:" is sent only once generation starts, that is, only for refusals found
        // at a target file.
        QCOMPARE(texts(sent).contains("Generating code:"), where == "target");
        QCOMPARE(readText(simulation), QString("old"));
    } else {
        // A refusal during generation comes after cleaning: the recorded marker, the old
        // simulation and the list are already gone.
        QVERIFY(!QFile::exists(verilogDir + "/marker.v"));
        QVERIFY(!QFile::exists(simulation));
        QVERIFY(!QFile::exists(verilogDir + "/filelist.v"));
    }
}

void TestBuildCommands::sourceLists_data()
{
    QTest::addColumn<QString>("include");
    QTest::addColumn<QStringList>("entries");
    // Include is split on commas and semicolons, entries are trimmed and empty ones dropped:
    // "a.v,,b.v;" gives a.v and b.v.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blank after the comma") << "inc.v, more.v" << QStringList{"inc.v", "more.v"};
    QTest::newRow("two commas and a semicolon") << "a.v,,b.v;" << QStringList{"a.v", "b.v"};
    QTest::newRow("only separators") << " , ; " << QStringList();
    QTest::newRow("sub-folder with a blank") << "lib dir/x.v" << QStringList{"lib dir/x.v"};
}

// The Include entries come first, trimmed, then the generated files; the
// FPGA list holds the same paths as include directives.
void TestBuildCommands::sourceLists()
{
    QFETCH(QString, include);
    QFETCH(QStringList, entries);
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    topOf(tab)->setPropertyValue("Include", include);
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(errors(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);

    QStringList paths;
    // Entries are read relative to the project folder and are placed before the generated file.
    for (const QString &entry : entries)
        paths << project + "/" + entry;
    paths << project + "/verilog/and2.v";
    QString list;
    QString includes;
    for (const QString &path : paths) {
        list += path + "\n";
        includes += "`include \"" + path + "\"\n";
    }
    // Both lists end with an empty line, as in road.
    QCOMPARE(readText(project + "/verilog/filelist.v"), list + "\n");
    QCOMPARE(readText(project + "/verilog/fpgafiles.vf"), includes + "\n");
}

// A compile that fails leaves no simulation behind: Run then shows the
// simulator's own complaint instead of simulating the old design.
void TestBuildCommands::brokenCodeLeavesNoSimulation()
{
    Output output;
    TestTab tab;
    QVERIFY(connect(&tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))));
    drawAnd2(tab);
    benchOfAnd2(tab, benchCode);
    const QString simulation = project + "/and2_test.vvp";
    // A first, good compile leaves a simulation file for the failing compile below to remove.
    tab.compile();
    QVERIFY(waitForChild(output));
    QVERIFY2(QFileInfo(simulation).isFile(), qPrintable(consoleText(output)));

    // "a = ;" is a syntax error, so the compiler fails.
    topOf(tab)->setPropertyValue("Code", QString(benchCode).replace("a = 0;", "a = ;"));
    tab.compile();
    QVERIFY(waitForChild(output));
    // The failed compile removed the old simulation file, so Run cannot simulate the earlier
    // design.
    QVERIFY(!QFile::exists(simulation));

    const int before = consoleText(output).size();
    tab.run();
    QVERIFY(waitForChild(output));
    const QString shown = consoleText(output).mid(before);
    // Only the console text added after this point is read; it must name the missing simulation
    // file and hold no output of the bench.
    QVERIFY2(shown.contains(simulation) && !shown.contains("and2 gives"), qPrintable(shown));
}

// Compile cleans out only what it wrote before: the files of the generator
// and the two source lists. The user's files stay, even a copy of a
// generated file edited by hand; links are not followed.
void TestBuildCommands::cleaningKeepsOwnFiles()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    tab.compile();
    const QString verilogDir = project + "/verilog";
    // The first compile wrote the generated file and both lists; the record file is hidden and not
    // listed.
    QCOMPARE(QDir(verilogDir).entryList(QDir::Files, QDir::Name),
             (QStringList{"and2.v", "filelist.v", "fpgafiles.vf"}));

    // The natural start of a module of one's own: a generated file copied
    // under a new name and edited; it keeps the generator's marker lines.
    const QByteArray fast = readText(verilogDir + "/and2.v").replace("and2", "and2_fast").toUtf8();
    // The copy carries the same marker lines, so marker lines alone cannot tell generated files
    // from the user's; the record decides.
    QVERIFY(Verilog::isGeneratedFile(verilogDir + "/and2.v"));
    QVERIFY(writeBytes(verilogDir + "/and2_fast.v", fast));
    QVERIFY(Verilog::isGeneratedFile(verilogDir + "/and2_fast.v"));
    const QByteArray own = "// kept by hand\nmodule helper(input a, output y);\n  assign y = a;\nendmodule\n";
    const QString outside = dir->path() + "/elsewhere";
    QVERIFY(writeBytes(verilogDir + "/notes.txt", "my notes"));
    QVERIFY(writeBytes(verilogDir + "/.gitignore", "*.vvp\n"));
    QVERIFY(writeBytes(verilogDir + "/helper.v", own));
    QVERIFY(writeBytes(outside + "/shared.v", generatedText("shared")));
    // shared.v is a link to a generated file outside the folder; neither the link nor its target
    // may be removed.
    QVERIFY(QFile::link(outside + "/shared.v", verilogDir + "/shared.v"));
    // A generated-looking file in a subfolder; cleaning stays at the top level of the folder.
    QVERIFY(writeBytes(verilogDir + "/keep/old.v", generatedText("old")));

    // Renamed: and2.v is now a stale file of the generator.
    tab.saveAnswer = project + "/or2.model";
    // Saving as or2 renames the design, so the recorded and2.v is now stale and goes on the next
    // compile.
    QVERIFY(tab.saveAs(QString()));
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    // Hidden and system entries are listed too: only and2.v is gone, while the user's files, the
    // link and the record remain.
    QCOMPARE(QDir(verilogDir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{".gitignore", ".vyrex-written", "and2_fast.v", "filelist.v", "fpgafiles.vf", "helper.v",
                          "notes.txt", "or2.v", "shared.v"}));
    QCOMPARE(readText(verilogDir + "/and2_fast.v").toUtf8(), fast);
    QCOMPARE(readText(verilogDir + "/notes.txt"), QString("my notes"));
    QCOMPARE(readText(verilogDir + "/.gitignore"), QString("*.vvp\n"));
    QCOMPARE(readText(verilogDir + "/helper.v").toUtf8(), own);
    QVERIFY(QFileInfo(verilogDir + "/shared.v").isSymLink());
    QCOMPARE(readText(outside + "/shared.v").toUtf8(), generatedText("shared"));
    QCOMPARE(readText(verilogDir + "/keep/old.v").toUtf8(), generatedText("old"));
    // What stays is not compiled: the lists name what this Compile wrote.
    QCOMPARE(readText(verilogDir + "/filelist.v"), verilogDir + "/or2.v\n\n");
    QCOMPARE(readText(verilogDir + "/fpgafiles.vf"), "`include \"" + verilogDir + "/or2.v\"\n\n");
}

// A verilog folder that an earlier version filled holds no record of what
// it wrote: Compile removes none of its files and compiles none of them,
// writes its own over the generated ones in its way, and from then on
// removes only those.
void TestBuildCommands::folderOfAnEarlierVersion()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    const QString verilogDir = project + "/verilog";
    // No record file exists, as in a folder filled before records were kept.
    QVERIFY(writeBytes(verilogDir + "/old.v", generatedText("old")));
    QVERIFY(writeBytes(verilogDir + "/and2.v", generatedText("and2")));
    // An old list naming old.v; the new lists must not carry it.
    QVERIFY(writeBytes(verilogDir + "/filelist.v", verilogDir.toUtf8() + "/old.v\n"));

    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    // Without a record, old.v is neither removed nor compiled.
    QCOMPARE(readText(verilogDir + "/old.v").toUtf8(), generatedText("old"));
    // and2.v, which this compile generates, is written over with the current code.
    QVERIFY(readText(verilogDir + "/and2.v").contains("assign y = a & b;"));
    QCOMPARE(readText(verilogDir + "/filelist.v"), verilogDir + "/and2.v\n\n");

    tab.saveAnswer = project + "/or2.model";
    QVERIFY(tab.saveAs(QString()));
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    // and2.v is now recorded, so the rename removes it; old.v, never recorded, still stays.
    QCOMPARE(QDir(verilogDir).entryList(QDir::Files, QDir::Name),
             (QStringList{"filelist.v", "fpgafiles.vf", "old.v", "or2.v"}));
}

// A generated file edited since Compile wrote it is the user's: Compile
// names it and stops before it deletes or writes anything, and it stays
// the user's through a build that does not need it, until it is moved.
void TestBuildCommands::editedFileIsTheUsers()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    tab.compile();
    const QString verilogDir = project + "/verilog";
    const QString and2 = verilogDir + "/and2.v";
    QByteArray edited = readBytes(and2);
    QVERIFY(edited.contains("assign y = a & b;"));
    // The edit keeps the marker lines, so the file still looks generated but no longer matches its
    // recorded hash.
    edited.replace("assign y = a & b;", "assign y = ~(a & b);");
    QVERIFY(writeBytes(and2, edited));
    QVERIFY(Verilog::isGeneratedFile(and2));
    const QByteArray list = readBytes(verilogDir + "/filelist.v");
    const QString simulation = project + "/and2.vvp";
    QVERIFY(writeBytes(simulation, "old"));

    // The exact two errors: the edited file named with a request to move it, then the summary that
    // nothing was compiled.
    const QStringList refused{"Error: " + and2
                                  + " was changed since Compile wrote it, it is not written over; please move or "
                                    "rename it (your text in it is kept), then compile again.",
                              "Error: the Verilog files of and2 were not all generated, nothing was compiled."};
    sent.clear();
    tab.compile();
    QCOMPARE(commandLines(sent), QStringList());
    QCOMPARE(errors(sent), refused);
    // The refusal comes before any file is generated.
    QVERIFY2(!texts(sent).join('\n').contains("Generating " + and2), qPrintable(texts(sent).join('\n')));
    QCOMPARE(readBytes(and2), edited);
    // Neither the list nor the old simulation changes, so nothing was deleted or written.
    QCOMPARE(readBytes(verilogDir + "/filelist.v"), list);
    QCOMPARE(readText(simulation), QString("old"));

    tab.saveAnswer = project + "/or2.model";
    QVERIFY(tab.saveAs(QString()));
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    // A build of or2 does not need and2.v, so it passes and leaves the edited file as it is.
    QCOMPARE(readBytes(and2), edited);
    QCOMPARE(readText(verilogDir + "/filelist.v"), verilogDir + "/or2.v\n\n");

    // Back under the name and2 the same file is in the way again and the same two errors return.
    tab.saveAnswer = project + "/and2.model";
    QVERIFY(tab.saveAs(QString()));
    sent.clear();
    tab.compile();
    QCOMPARE(commandLines(sent), QStringList());
    QCOMPARE(errors(sent), refused);
    QCOMPARE(readBytes(and2), edited);

    // Moved out of the way, its place is the generator's again.
    QVERIFY(QFile::rename(and2, verilogDir + "/and2_mine.v"));
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    QVERIFY(readText(and2).contains("assign y = a & b;"));
    QCOMPARE(readBytes(verilogDir + "/and2_mine.v"), edited);
    QCOMPARE(readText(verilogDir + "/filelist.v"), and2 + "\n\n");
}

void TestBuildCommands::recordedFilesOnly_data()
{
    // What the user did after the first Compile, and the file that must stay.
    QTest::addColumn<QString>("change");
    // Path, relative to the project folder, of the file that must still hold its bytes after the
    // second compile.
    QTest::addColumn<QString>("kept");
    QTest::newRow("wrote a file of their own over a recorded one") << "rewritten" << "verilog/and2.v";
    QTest::newRow("a record naming a file outside the folder") << "outside" << "outside.v";
    QTest::newRow("a record naming a file by its full path") << "absolute" << "outside.v";
    QTest::newRow("a record naming a link that leads out") << "link" << "outside.v";
}

// The record is read as a list of the folder's own files: a file it names
// goes only while it is still as Compile wrote it, and only in the folder.
void TestBuildCommands::recordedFilesOnly()
{
    QFETCH(QString, change);
    QFETCH(QString, kept);
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    tab.compile();
    const QString verilogDir = project + "/verilog";
    const QString record = verilogDir + "/.vyrex-written";
    QVERIFY(QFileInfo(record).isFile());
    const QByteArray generated = readBytes(verilogDir + "/and2.v");
    const QByteArray digest = QCryptographicHash::hash(generated, QCryptographicHash::Sha1).toHex();
    // The record line for and2.v is its SHA-1 in hex, a space and its name.
    QVERIFY2(readBytes(record).contains(digest + " and2.v\n"), readBytes(record).constData());

    const QByteArray mine = "module and2(input a, b, output y);\n  assign y = a ~& b;\nendmodule\n";
    QByteArray expected = generated;
    // Rewritten with other bytes, and2.v no longer matches its recorded hash, so the rename must
    // not remove it.
    if (change == "rewritten") {
        QVERIFY(writeBytes(verilogDir + "/and2.v", mine));
        expected = mine;
    } else {
        // A file with the very bytes Compile wrote, named by a record line.
        QVERIFY(writeBytes(project + "/outside.v", generated));
        // The other rows add a record line whose hash matches outside.v's bytes exactly, so only
        // where the name points can keep the file from being removed.
        QByteArray line = digest + ' ';
        if (change == "outside") {
            // Three ways out of the folder: a relative path going up, a full path, and a link
            // inside the folder that points out.
            line += "../outside.v";
        } else if (change == "absolute") {
            line += project.toUtf8() + "/outside.v";
        } else {
            QVERIFY(QFile::link(project + "/outside.v", verilogDir + "/linked.v"));
            line += "linked.v";
        }
        QFile file(record);
        QVERIFY(file.open(QIODevice::Append));
        file.write(line + '\n');
    }

    tab.saveAnswer = project + "/or2.model";
    QVERIFY(tab.saveAs(QString()));
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    // The kept file still holds the expected bytes; for a link, the link itself also stays.
    QCOMPARE(readBytes(project + "/" + kept), expected);
    if (change == "link")
        QVERIFY(QFileInfo(verilogDir + "/linked.v").isSymLink());
    QVERIFY(QFileInfo(verilogDir + "/or2.v").isFile());
}

void TestBuildCommands::recordInTheWay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file of the user's") << "link";
    QTest::newRow("a folder") << "folder";
}

// The record's place holding what Compile would write through or over
// stops it before anything goes, naming the place.
void TestBuildCommands::recordInTheWay()
{
    QFETCH(QString, kind);
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    tab.compile();
    const QString verilogDir = project + "/verilog";
    const QString record = verilogDir + "/.vyrex-written";
    const QByteArray generated = readBytes(verilogDir + "/and2.v");
    // The record is removed and its place taken by a link to the user's file or by a folder, so
    // Compile would write through or over something not its own.
    QVERIFY(QFile::remove(record));
    const QString theirs = dir->path() + "/theirs.txt";
    QVERIFY(writeBytes(theirs, "their own"));
    if (kind == "link")
        QVERIFY(QFile::link(theirs, record));
    else
        QVERIFY(QDir().mkpath(record + "/inside"));

    sent.clear();
    tab.compile();
    QCOMPARE(commandLines(sent), QStringList());
    const QStringList said = errors(sent);
    // Exactly one error, naming the record's place; no command is sent.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(record + " is a link or a folder"), qPrintable(said.first()));
    // The linked file, the generated and2.v and the earlier list are all untouched, so nothing was
    // cleaned or written.
    QCOMPARE(readBytes(theirs), QByteArray("their own"));
    QCOMPARE(readBytes(verilogDir + "/and2.v"), generated);
    QVERIFY(QFileInfo(verilogDir + "/filelist.v").isFile());
}

void TestBuildCommands::verilogFolderNotOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a folder") << "link" << " is a link, Compile does not clean or write through it";
    QTest::newRow("link to nothing") << "dangling" << " is a link, Compile does not clean or write through it";
    QTest::newRow("a file") << "file" << " is not a folder";
}

// A verilog folder that is not the project's own stops Compile before
// anything is deleted or written, with the reason.
void TestBuildCommands::verilogFolderNotOwn()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    const QString verilogDir = project + "/verilog";
    const QString other = dir->path() + "/other";
    // The files another folder holds, a hidden one and names Compile would clean among them; none
    // may change.
    const QStringList theirs{".profile", "and2.v", "filelist.v", "notes.txt"};
    for (const QString &name : theirs)
        QVERIFY(writeBytes(other + "/" + name, name == "and2.v" ? generatedText("and2") : name.toUtf8()));
    // The verilog folder becomes a link to that folder, a link to nothing, or a plain file.
    if (kind == "link")
        QVERIFY(QFile::link(other, verilogDir));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir->path() + "/gone", verilogDir));
    else
        QVERIFY(writeBytes(verilogDir, "not a folder"));
    const QString simulation = project + "/and2.vvp";
    QVERIFY(writeBytes(simulation, "old"));

    tab.compile();
    QCOMPARE(commandLines(sent), QStringList());
    const QStringList said = errors(sent);
    QCOMPARE(said.size(), 1);
    // The error starts with "Error: the " and names the verilog path followed by the row's reason.
    QVERIFY2(said.first().startsWith("Error: the ") && said.first().contains(verilogDir + reason),
             qPrintable(said.first()));
    QCOMPARE(QDir(other).entryList(QDir::Files | QDir::Hidden, QDir::Name), theirs);
    for (const QString &name : theirs)
        QCOMPARE(readText(other + "/" + name).toUtf8(), name == "and2.v" ? generatedText("and2") : name.toUtf8());
    // Following a dangling link would create its target; the target must still not exist.
    QVERIFY(!QFileInfo::exists(dir->path() + "/gone"));
    QCOMPARE(readText(simulation), QString("old"));
    if (kind == "file")
        QCOMPARE(readText(verilogDir), QString("not a folder"));
}

// A design opened from another folder is generated from its own file, not
// from a namesake in the folder "Current" names.
void TestBuildCommands::designFromAnotherFolder()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    const QString other = dir->path() + "/other";
    QVERIFY(QDir().mkpath(other));
    tab.saveAnswer = other + "/and2.model";
    topOf(tab)->setPropertyValue("Code", "assign y = a | b;");
    // Saving elsewhere moves the project folder to the new file's folder and writes the design
    // there with the or-gate code.
    QVERIFY(tab.saveAs(QString()));
    // The project folder follows the file; "Current" still names the old one,
    // which holds the and-gate.
    QCOMPARE(projectDir.absolutePath(), other);
    // "Current" still maps to the first folder, which holds the and-gate under the same name.
    QCOMPARE(libraryMap.value("Current"), project);
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    const QString text = readText(other + "/verilog/and2.v");
    // The generated text comes from the design's own file: the or-gate, not the and-gate.
    QVERIFY2(text.contains("a | b") && !text.contains("a & b"), qPrintable(text));
    // Compile added no library name for the new folder.
    QCOMPARE(libraryMap.keys(), QStringList{"Current"});
}

// A design opened through a link is the user's own file: it compiles from
// where the link leads, while library references may not leave their folder.
void TestBuildCommands::designThroughALink()
{
    const QString shared = dir->path() + "/shared";
    {
        TestTab first;
        drawAnd2(first);
    }
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::rename(project + "/and2.model", shared + "/and2.model"));
    // The project now reaches the design through a link to the shared folder.
    QVERIFY(QFile::link(shared + "/and2.model", project + "/and2.model"));

    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    QVERIFY(tab.openFile(project + "/and2.model"));
    QCOMPARE(topOf(tab)->name(), QString("and2"));
    topOf(tab)->setPropertyValue("Code", "assign y = a ^ b;");
    sent.clear();
    tab.compile();
    QVERIFY2(errors(sent).isEmpty(), qPrintable(texts(sent).join('\n')));
    QCOMPARE(commandLines(sent).size(), 1);
    // Compile saved through the link: the link stays a link and the shared file holds the new
    // code.
    QVERIFY(QFileInfo(project + "/and2.model").isSymLink());
    QVERIFY(readText(shared + "/and2.model").contains("a ^ b"));
    QVERIFY(readText(project + "/verilog/and2.v").contains("a ^ b"));
}

void TestBuildCommands::constrain_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pinLine");
    // Expected second line of the constraint file; an empty file name means no file may be
    // written.
    QTest::addColumn<QString>("header"); // the file's second line
    QTest::newRow("ISE") << "Xilinx" << "ISE" << "board" << "board.ucf" << "NET \"clk\" LOC = \"P12\" ;"
                         << "#Pin Assignment for Xilinx FPGA with Software ISE.";
    QTest::newRow("Vivado") << "Xilinx" << "Vivado" << "board" << "board.xdc"
                            << "set_property PACKAGE_PIN P12 [get_ports clk]"
                            << "#Pin Assignment for Xilinx FPGA with Software Vivado.";
    QTest::newRow("Quartus") << "Altera" << "Quartus" << "board" << "board.qsf"
                             << "set_location_assignment PIN_P12 -to clk"
                             << "#Pin Assignment for Altera FPGA with Software Quartus.";
    // A vendor and software pair that does not belong together selects no tool, so no file is
    // written and an error is sent.
    QTest::newRow("Xilinx with Quartus: no tool") << "Xilinx" << "Quartus" << "board" << "" << "" << "";
    // The name reaches outside the project folder; Codeview still shows the pin line, but Compile
    // writes nothing.
    QTest::newRow("name leaving the folder") << "Xilinx" << "Vivado" << "../pins" << ""
                                             << "set_property PACKAGE_PIN P12 [get_ports clk]" << "";
    // Settings written by hand: a name the dialog does not offer is no
    // setting, so its second line never reaches the file.
    QTest::newRow("line break in the software name")
        << "Altera" << "Quartus\nset_location_assignment PIN_X9 -to clk" << "board" << "board.xdc"
        << "set_property PACKAGE_PIN P12 [get_ports clk]" << "#Pin Assignment for Xilinx FPGA with Software Vivado.";
}

// A constrain design writes its pin file and says "complete!" only then;
// Codeview shows the pin lines before any compile.
void TestBuildCommands::constrain()
{
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, pinLine);
    QFETCH(QString, header);
    setTool(vendor, software);

    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    Vymodule *top = drawBoard(tab);
    top->setPropertyValue("Code", "# own lines");

    // Codeview works before any save or compile and shows the pin lines in a read-only window.
    tab.codeView();
    const QString shown = tab.codeWindow->toPlainText();
    if (!pinLine.isEmpty())
        QVERIFY2(shown.contains(pinLine + "\n"), qPrintable(shown));
    // The Code follows the generated text directly.
    Verilog verilog;
    // The Code value follows the generated constraint text with nothing between them.
    QCOMPARE(shown, verilog.constraintText(top) + "# own lines");
    QVERIFY(tab.codeWindow->isReadOnly());
    QCOMPARE(tab.codeWindow->minimumSize(), QSize(800, 600));
    tab.codeWindow->hide();

    tab.saveAnswer = project + "/board.const";
    QVERIFY(tab.save());
    // The name is set after saving, so the save itself is not refused and only Compile meets it.
    top->setNameAsRead(name); // a file from elsewhere may hold "../pins"
    QVERIFY(QDir().mkpath(project + "/verilog"));
    // A marker in the verilog folder; a constrain compile must not touch that folder.
    QVERIFY(writeBytes(project + "/verilog/marker.v", "marker"));
    sent.clear();
    tab.compile();
    QCOMPARE(commandLines(sent), QStringList());
    // The constrain folder exists even in the rows that write no file.
    QVERIFY(QFileInfo(project + "/constrain").isDir());
    QCOMPARE(readText(project + "/verilog/marker.v"), QString("marker"));
    const QStringList written = QDir(project + "/constrain").entryList(QDir::Files);
    if (file.isEmpty()) {
        QCOMPARE(written, QStringList());
        QVERIFY(!texts(sent).contains("Generate constrain file complete!"));
        QVERIFY(!errors(sent).isEmpty());
        // "../pins" must not have produced a file beside the project folder.
        QVERIFY(!QFile::exists(dir->path() + "/pins.xdc"));
    } else {
        QCOMPARE(written, QStringList{file});
        QCOMPARE(texts(sent).last(), QString("Generate constrain file complete!"));
        QVERIFY(errors(sent).isEmpty());
        const QStringList lines = readText(project + "/constrain/" + file).split('\n');
        // The first three lines are the generator line, the tool's header and the single pin line
        // from drawBoard.
        QCOMPARE(lines.mid(0, 3), (QStringList{"#This file is generated by Vyrex!", header, pinLine}));
        // No line from the hand-written software value reaches the file.
        QCOMPARE(lines.filter("X9"), QStringList());
    }
}

void TestBuildCommands::constrainRefusesCommandsInValues_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("item"); // "pin", "port" or "standard"
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    // Suffix shared by the name errors; each full error adds the number, the item kind and its
    // path in the design.
    const QString rule = " should be named with only letters, digits and \"_\", as the FPGA tool reads the name.";
    QTest::newRow("a line break in a pin Name")
        << "Xilinx" << "Vivado" << "pin" << "P12\nsource evil"
        << "Error 1:Pin: board>P12\nsource evil" + rule;
    QTest::newRow("a semicolon in a design port Name")
        << "Altera" << "Quartus" << "port" << "clk; exec touch pwned"
        << "Error 1:Port: board#fpga>clk; exec touch pwned" + rule;
    QTest::newRow("a bracket in a design port Name")
        << "Xilinx" << "ISE" << "port" << "clk]" << "Error 1:Port: board#fpga>clk]" + rule;
    QTest::newRow("a bracket and semicolons in the I/O standard")
        << "Xilinx" << "Vivado" << "standard" << "LVCMOS33]; exec touch pwned; #"
        << "Error 1:Pin: board>P12 should have an I/O standard (Datatype) of only letters, digits and \"_\", as "
           "the FPGA tool reads it.";
}

// A pin Name, design port Name or I/O standard that the FPGA tool would read
// as more than a name stops Compile with the check's error: no constraint
// file is written.
void TestBuildCommands::constrainRefusesCommandsInValues()
{
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, error);
    setTool(vendor, software);

    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    Vymodule *top = drawBoard(tab);
    Vyport *pin = top->findPort("P12");
    Vyport *clk = top->findModule("fpga")->findPort("clk");
    tab.saveAnswer = project + "/board.const";
    QVERIFY(tab.save());
    // Values are changed after saving, so only Compile's check meets them.
    if (item == "pin")
        pin->setPropertyValueAt(Vyport::NameRow, value);
    else if (item == "port")
        clk->setPropertyValueAt(Vyport::NameRow, value);
    else
        pin->setPropertyValue("Datatype", value);
    sent.clear();
    tab.compile();
    // Exactly the check's one error, so the value is refused before any file is written.
    QCOMPARE(errors(sent), QStringList{error});
    QVERIFY(!texts(sent).contains("Generate constrain file complete!"));
    QCOMPARE(QDir(project + "/constrain").entryList(QDir::Files), QStringList());
    QCOMPARE(commandLines(sent), QStringList());
}

void TestBuildCommands::constraintFileNotThroughALink_data()
{
    QTest::addColumn<QString>("link");   // below the project folder
    QTest::addColumn<QString>("target"); // where it leads, below the temporary folder
    QTest::newRow("the file, a link to a file") << "constrain/board.xdc" << "pins.xdc";
    QTest::newRow("the file, a link to nothing") << "constrain/board.xdc" << "gone.xdc";
    QTest::newRow("the folder, a link to a folder") << "constrain" << "pins";
}

// A constraint file is written into the project's own constrain folder, or
// not at all: a link in the way stops Compile with its name.
void TestBuildCommands::constraintFileNotThroughALink()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    Vymodule *top = drawBoard(tab);
    tab.saveAnswer = project + "/board.const";
    QVERIFY(tab.save());
    QCOMPARE(top->name(), QString("board"));

    const QString far = dir->path() + "/" + target;
    // The link's target is a file of the user's, a folder, or, for "gone.xdc", nothing at all.
    if (target == "pins.xdc")
        QVERIFY(writeBytes(far, "their pins"));
    else if (target == "pins")
        QVERIFY(QDir().mkpath(far));
    QVERIFY(QDir().mkpath(project + "/constrain"));
    // For the folder row the real constrain folder is removed so the link can take its place.
    if (link == "constrain")
        QVERIFY(QDir(project + "/constrain").removeRecursively());
    QVERIFY(QFile::link(far, project + "/" + link));

    sent.clear();
    tab.compile();
    QVERIFY(!texts(sent).contains("Generate constrain file complete!"));
    const QString said = texts(sent).join('\n');
    // The error names the link by its place in the project folder.
    QVERIFY2(said.contains("Error: " + project + "/" + link + " is a link"), qPrintable(said));
    QVERIFY(QFileInfo(project + "/" + link).isSymLink());
    // The target is untouched: the file keeps its text, the folder stays empty, and a missing
    // target is not created.
    if (target == "pins.xdc")
        QCOMPARE(readBytes(far), QByteArray("their pins"));
    else if (target == "pins")
        QCOMPARE(QDir(far).entryList(QDir::Files), QStringList());
    else
        QVERIFY(!QFileInfo::exists(far));
}

void TestBuildCommands::runOfModule()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    drawAnd2(tab);
    sent.clear();
    tab.run();
    // Run on a design of Type module sends only this warning and starts nothing.
    QCOMPARE(texts(sent),
             QStringList{"Warning:and2 is not testbech, so there is no waveform generated. If you want to see the "
                         "waveform, make sure you have the \"Type\" changed to \"testbench\""});
}

// Each viewer command builds a new viewer; a missing dump is reported and
// the new viewer stays hidden.
void TestBuildCommands::viewerCommands()
{
    TestTab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    auto viewers = [&tab] {
        // Viewers replaced through deleteLater are deleted first, so only live viewers are
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tab.findChildren<WaveViewer *>(QString(), Qt::FindDirectChildrenOnly).size();
    };

    drawAnd2(tab);
    sent.clear();
    tab.showWave();
    // Before any run there is no dump: a message is sent and the viewer stays hidden.
    QCOMPARE(texts(sent), QStringList{"Please run the project first to get the waveform."});
    QVERIFY(!tab.waveViewer->isVisible());

    sent.clear();
    tab.openWave(project + "/none.vcd");
    // A missing dump gives the no-waveform warning and a hint that depends on the Type: for a
    // module, the not-a-testbench warning.
    QCOMPARE(texts(sent),
             (QStringList{"Warning: there is no waveform. ",
                          "Warning:and2 is not testbech, so there will be no waveform generated. If you want to see "
                          "the waveform, make sure you have the \"Type\" changed to \"testbench\""}));
    topOf(tab)->setPropertyValue("Type", "testbench");
    sent.clear();
    tab.openWave(project + "/none.vcd");
    QCOMPARE(texts(sent), (QStringList{"Warning: there is no waveform. ",
                                       "Please make sure that you have pressed the \"Run\" button first."}));

    // A dump of its own: openWave shows it whatever the design.
    const QString vcd = project + "/given.vcd";
    // A minimal dump: one 1-bit wire clk in scope tb, 0 at time 0 and 1 at time 5.
    QVERIFY(writeBytes(vcd, "$timescale 1ns $end\n$scope module tb $end\n$var wire 1 ! clk $end\n$upscope $end\n"
                           "$enddefinitions $end\n#0\n0!\n#5\n1!\n"));
    tab.openWave(vcd);
    WaveViewer *shown = tab.waveViewer;
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->fileName, vcd);
    QCOMPARE(viewers(), 1);

    // A new, empty viewer replaces the shown one; the count staying at 1 means the old one was
    // deleted.
    tab.showWaveViewer();
    QVERIFY(tab.waveViewer != shown);
    QVERIFY(tab.waveViewer->isVisible());
    QVERIFY(tab.waveViewer->fileName.isEmpty());
    QCOMPARE(viewers(), 1);
    tab.waveViewer->hide();

    // With every design closed, showWave asks which project is meant and openWave only warns that
    // no waveform exists.
    while (tab.count() > 0)
        QVERIFY(tab.close_tab(0));
    sent.clear();
    tab.showWave();
    QCOMPARE(texts(sent), QStringList{"which project do you want to see the waveform?"});
    sent.clear();
    tab.openWave(project + "/none.vcd");
    QCOMPARE(texts(sent), QStringList{"Warning: there is no waveform. "});
    // Neither command left an extra viewer behind.
    QCOMPARE(viewers(), 1);
}

void TestBuildCommands::codeViewOfModule()
{
    TestTab tab;
    drawAnd2(tab);
    topOf(tab)->setPropertyValue("Code", "assign y = a ^ b;");
    tab.codeView();
    Verilog verilog;
    // Codeview shows exactly the generated module text, with the code changed after saving.
    QCOMPARE(tab.codeWindow->toPlainText(), verilog.moduleText(topOf(tab)));
    QVERIFY(tab.codeWindow->toPlainText().contains("assign y = a ^ b;"));
    QVERIFY(tab.codeWindow->isVisible());
    QVERIFY(tab.codeWindow->isReadOnly());
    tab.codeWindow->hide();
    // Codeview does not save.
    QVERIFY(!readText(project + "/and2.model").contains("a ^ b"));
}

void TestBuildCommands::commandsWithoutTab()
{
    TestTab tab;
    while (tab.count() > 0)
        QVERIFY(tab.close_tab(0));
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    tab.compile();
    tab.run();
    tab.codeView();
    QCOMPARE(commandLines(sent), QStringList());
    // Compile and Run each report one error with no design open, Codeview reports none, and
    // nothing is generated.
    QCOMPARE(errors(sent).size(), 2);
    QVERIFY(!tab.codeWindow->isVisible());
    QVERIFY(!QFile::exists(project + "/verilog"));
}

void TestBuildCommands::snapshotShows()
{
    TestTab tab;
    // The snapshot window exists from the start but is hidden until the command shows it.
    QVERIFY(!tab.snapshotWindow->isVisible());
    tab.snapshot();
    QVERIFY(tab.snapshotWindow->isVisible());
    tab.snapshotWindow->hide();
}

QTEST_MAIN(TestBuildCommands)
#include "tst_buildcommands.moc"
