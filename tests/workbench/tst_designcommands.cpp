/*
 * Drives the document area's design commands (New through its dialog, Save, Save As, Create Test
 * and closing tabs) on a TestTab and checks tab counts, titles, top block names, ports, console
 * lines and the files written. Before each test, init makes a new temporary folder and points
 * projectDir and the "Current" library entry at it; cleanup deletes that folder, so no test sees
 * another's files. Modal dialogs are answered from a zero-delay timer that is queued before the
 * call that opens them, because that call does not return until the dialog closes. filesBelow
 * takes snapshots of the folder, so a failing command can be shown to have written nothing.
 */
#include <QtTest>

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "icarus.h"
#include "newdialog.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"
#include "verilog.h"

namespace {

// Every file below a folder, relative to it, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keys are paths relative to folder, so two snapshots compare equal only when the same files
    // hold the same bytes. A file that cannot be opened maps to "?" instead of being dropped, so
    // it still counts.
    QMap<QString, QByteArray> files;
    // QDir::Files lists no directories, so an empty folder adds no entry, but a regular file that
    // blocks a folder does.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

// Answers the New dialog that the next modal run shows.
void answerNewDialog(const QString &name, int type, const QStringList &counts, bool ok)
{
    // The timer fires only once an event loop runs, which here is the modal run started by the
    // next newDesign call.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<NewDialog *>(QApplication::activeModalWidget());
        // QVERIFY inside the lambda returns only from the lambda; the failure is still recorded
        // against the test.
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>("nameEdit"), name);
        auto *types = dialog->findChild<QComboBox *>("typeCombo");
        // Each Down press moves one entry from the first, so per the data rows 0 keeps module, 1
        // picks testbench and 2 picks constrain.
        for (int i = 0; i < type; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        const char *edits[] = {"inputEdit", "outputEdit", "inoutEdit"};
        // Counts are read as inputs, outputs and inouts; a short list is padded with "0", so {"1"}
        // gives one input and nothing else.
        for (int i = 0; i < 3; ++i) {
            auto *edit = dialog->findChild<QLineEdit *>(edits[i]);
            // Selecting all first makes the typed count replace the edit's existing text instead
            // of being appended to it.
            edit->selectAll();
            QTest::keyClicks(edit, counts.value(i, "0"));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? "okButton" : "cancelButton"), Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs initTestCase once, init and cleanup around each test, and each _data slot supplies
// rows to the test of the same name.
class TestDesignCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newThroughDialog_data();
    void newThroughDialog();
    void wiredBeforeFirstSave();
    void saving_data();
    void saving();
    void saveAsOntoFileOfAnotherTab();
    void createTest_data();
    void createTest();
    void commandsWithoutTab();

private:
    // init makes a new one for each test and cleanup deletes it, which removes its folder.
    QTemporaryDir *dir = nullptr;
    QString root;
};

void TestDesignCommands::initTestCase()
{
    // Registered so that QSignalSpy can record the QStandardItemModel* argument of selectedModel
    // in newThroughDialog.
    qRegisterMetaType<QStandardItemModel *>();
}

void TestDesignCommands::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    root = dir->path();
    // projectDir and libraryMap are globals read by the code under test; mapping "Current" to the
    // folder is why saves there hold File values such as "Current/top.model".
    projectDir = QDir(root);
    libraryMap.clear();
    libraryMap.insert("Current", root);
    // The static is reset so that one test's state does not reach the next.
    Scene::clickConnectPort = nullptr;
}

void TestDesignCommands::cleanup()
{
    // Cleared before deleting the folder it points at.
    libraryMap.clear();
    delete dir;
    dir = nullptr;
}

void TestDesignCommands::newThroughDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    // One entry per port: Name, Inout and side.
    QTest::addColumn<QStringList>("ports");

    // With an empty name the title comes from a design count: the tab holds its first design plus
    // "second", so the new one is the third, module3.
    QTest::newRow("empty name counts the designs")
        << "" << 0 << QStringList() << true << "module3" << "module" << QStringList();
    // Ports are numbered p0, p1, ... across kinds in the order inputs, outputs, inouts: 2,1,0
    // gives p0 and p1 as inputs on the left, then p2 as an output on the right.
    QTest::newRow("testbench 2 1 0") << "bench" << 1 << QStringList{"2", "1", "0"} << true << "bench"
                                     << "testbench"
                                     << QStringList{"p0 input left", "p1 input left", "p2 output right"};
    // "x" is no number and adds no inputs, so numbering starts at the inouts, which sit on the
    // right.
    QTest::newRow("inout and a word for a count")
        << "pads" << 2 << QStringList{"x", "0", "2"} << true << "pads" << "constrain"
        << QStringList{"p0 inout right", "p1 inout right"};
    // A count of -2 adds no inputs, so the single output becomes p0.
    QTest::newRow("negative count adds none")
        << "neg" << 0 << QStringList{"-2", "1", "0"} << true << "neg" << "module" << QStringList{"p0 output right"};
    // Cancel adds no tab, so the title, kind and port columns stay empty.
    QTest::newRow("cancel") << "gone" << 1 << QStringList{"2", "1", "0"} << false << "" << "" << QStringList();
}

void TestDesignCommands::newThroughDialog()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QStringList, counts);
    QFETCH(bool, ok);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QStringList, ports);

    // The TestTab starts with one design; "second" makes two, with current index 1, which Cancel
    // must leave as it is.
    TestTab tab;
    tab.newDesign("second");
    QCOMPARE(tab.count(), 2);
    // The spy is made after "second" was added, so it counts only what the dialog-driven New
    // sends.
    QSignalSpy tools(&tab, SIGNAL(send_tool(QString)));

    answerNewDialog(name, type, counts, ok);
    // An empty name makes newDesign ask through the dialog that was answered above.
    tab.newDesign(QString());
    if (!ok) {
        QCOMPARE(tab.count(), 2);
        QCOMPARE(tab.designs.size(), 2);
        QCOMPARE(tab.currentIndex(), 1);
        QVERIFY(tools.isEmpty());
        return;
    }
    QCOMPARE(tab.count(), 3);
    QCOMPARE(tab.designs.size(), 3);
    QCOMPARE(tab.currentIndex(), 2);
    QCOMPARE(tab.tabText(2), title);
    Vymodule *top = topOf(tab.currentDesign());
    // While unsaved, the top block's name carries "[*]", while the tab text shows the plain title.
    QCOMPARE(top->name(), title + "[*]");
    QCOMPARE(top->propertyValue("Type"), kind);
    // The new tab tells the library dock it has no file yet.
    QCOMPARE(texts(tools), QStringList{QString()});

    QStringList shown;
    for (Vyport *port : top->ports)
        shown << port->name() + " " + port->propertyValue("Inout") + " " + port->side;
    QCOMPARE(shown, ports);
    const QStringList colours = QColor::colorNames();
    for (int i = 0; i < top->ports.size(); ++i) {
        Vyport *port = top->ports.at(i);
        // Port i takes colour i+1 of QColor::colorNames(), so the list's first colour goes to no
        // port; p0 gets entry 1.
        QCOMPARE(port->propertyValue("Color"), colours.at(i + 1));
        // Seated on their sides, inputs at the left edge.
        QCOMPARE(port->x() < top->rect.width() / 2, port->side == "left");
    }

    // The scene is wired to the document area.
    QSignalSpy models(&tab, SIGNAL(selectedModel(QStandardItemModel*)));
    // Selecting the top block triggers the emission; only that some model arrives is checked, not
    // its content.
    top->setSelected(true);
    QVERIFY(!models.isEmpty());
}

// Builds a design with two child blocks before it has a file, checks its wire names, saves it and
// compiles the generated Verilog with iverilog to show that it still builds after the rename.
void TestDesignCommands::wiredBeforeFirstSave()
{
    const QString iverilog = QStandardPaths::findExecutable("iverilog");
    // The test fails, not skips, when iverilog is not on the path.
    QVERIFY2(!iverilog.isEmpty(), "iverilog must be installed");

    TestTab tab;
    tab.newDesign("draft");
    Scene *scene = tab.currentDesign()->graph->scene;
    Vymodule *top = scene->topModule;
    QCOMPARE(top->name(), QString("draft[*]"));
    Vyport *a = makePort(top, "a", "input");
    Vyport *y = makePort(top, "y", "output");
    Vyport *z = makePort(top, "z", "output");
    Vymodule *inv = makeBlock("inv", top);
    inv->setPropertyValue("Code", "assign o = ~i;");
    Vyport *i = makePort(inv, "i", "input");
    Vyport *o = makePort(inv, "o", "output");
    Vymodule *buf = makeBlock("buf1", top);
    buf->setPropertyValue("Code", "assign o = i;");
    Vyport *bi = makePort(buf, "i", "input");
    Vyport *bo = makePort(buf, "o", "output");
    // a feeds both blocks through inv's input: the net takes the name of
    // the wire at its driver, a.
    scene->connectPorts(a, i);
    scene->connectPorts(i, bi);
    scene->connectPorts(y, o);
    scene->connectPorts(z, bo);
    // Four connections give four wires; wire 0 (a to i) is named as the top block's name, "[*]"
    // included, plus "_" plus the driving port a.
    QCOMPARE(top->wires.size(), 4);
    QCOMPARE(top->wires.at(0)->name(), QString("draft[*]_a"));

    // A Save As that cannot write leaves the wires named as they were.
    tab.saveAnswer = root + "/no such folder/adder";
    // The folder does not exist, so the write fails and saveAs returns false.
    QVERIFY(!tab.saveAs(QString()));
    QCOMPARE(top->wires.at(0)->name(), QString("draft[*]_a"));
    // Wire 1 (i to bi) already shares a's net name.
    QCOMPARE(top->wires.at(1)->name(), QString("draft[*]_a"));

    tab.saveAnswer = root + "/adder";
    // The answer has no suffix; the file lands as adder.model in root, which the library key
    // Current names.
    QVERIFY(tab.saveAs(QString()));
    Verilog verilog;
    QStringList said;
    // Collects Verilog's messages so that a failed generateFile shows them in the failure text.
    QVERIFY(connect(&verilog, &Verilog::send, [&said](const QString &line) { said << line; }));
    QVERIFY2(verilog.generateFile("Current/adder.model"), qPrintable(said.join('\n')));
    int code = 0;
    // code receives the compiler's exit status; on failure the log and a listing of the generated
    // Verilog are printed.
    const QString log = compileFolder(root + "/verilog", root + "/adder.vvp", &code);
    QVERIFY2(code == 0, qPrintable(log + verilogListing(root + "/verilog")));

    QCOMPARE(top->name(), QString("adder"));
    // After saving, "[*]" goes and the name is the file's base name; wire names built from it
    // follow, so draft[*]_a becomes adder_a.
    QCOMPARE(top->wires.at(0)->name(), QString("adder_a"));
    // The wire drawn onto a's net took its name and follows it; wires
    // named after a child block keep their names.
    QCOMPARE(top->wires.at(1)->name(), QString("adder_a"));
    QCOMPARE(top->wires.at(2)->name(), QString("inv_o"));
}

void TestDesignCommands::saving_data()
{
    QTest::addColumn<QString>("opened");  // a design file opened first, or a new design "draft"
    QTest::addColumn<QString>("type");    // Type of the top block before the command
    QTest::addColumn<QString>("blocker"); // a regular file put there before the command
    QTest::addColumn<bool>("useSave");
    QTest::addColumn<QString>("answer"); // the save dialog's answer; "-" for no dialog
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("written"); // the file written, and the File it holds
    QTest::addColumn<QString>("heldFile");
    QTest::addColumn<QString>("name"); // after the command
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder"); // projectDir afterwards
    QTest::addColumn<QString>("said");   // the console lines

    // The second line of every name-rule error, joined after "\n\t".
    const QString refused = "Please resave the module with other name.";
    // A bare answer gets ".model" for a module; heldFile is "Current/top.model" because root is
    // the Current library.
    QTest::newRow("save as without a dot gets the suffix")
        << "" << "module" << "" << false << "top" << true << "top.model" << "Current/top.model" << "top"
        << "Current/top.model" << "" << "";
    QTest::newRow("save as with the suffix typed")
        << "" << "module" << "" << false << "top.model" << true << "top.model" << "Current/top.model" << "top"
        << "Current/top.model" << "" << "";
    // The dot belongs to a folder, not a suffix: the file still gets ".model", and projectDir
    // moves to my.proj.
    QTest::newRow("save as into a dotted folder")
        << "" << "module" << "" << false << "my.proj/top" << true << "my.proj/top.model" << "Current/top.model"
        << "top" << "Current/top.model" << "my.proj" << "";
    // A testbench is saved with ".test" in place of ".model".
    QTest::newRow("save as a test bench")
        << "" << "testbench" << "" << false << "bench" << true << "bench.test" << "Current/bench.test" << "bench"
        << "Current/bench.test" << "" << "";
    // Rejected names write nothing; said holds the exact console line.
    QTest::newRow("save as with a foreign suffix")
        << "" << "module" << "" << false << "top.v" << false << "" << "" << "" << "" << "" << "Error 1:\"top.v\" is not a Verilog identifier, you can not name the file with it.\n\t" + refused;
    // Capitals do not help: "AND" is still refused as a reserved word.
    QTest::newRow("save as a reserved word in capitals")
        << "" << "module" << "" << false << "AND" << false << "" << "" << "" << "" << ""
        << "Error 1:\"AND\" is reserved key word, you can not name the file using keywords.\n\t" + refused;
    QTest::newRow("save as a Verilog keyword")
        << "" << "module" << "" << false << "module" << false << "" << "" << "" << "" << ""
        << "Error 1:\"module\" is reserved key word, you can not name the file using keywords.\n\t" + refused;
    QTest::newRow("save as a name with a blank")
        << "" << "module" << "" << false << "my design" << false << "" << "" << "" << "" << ""
        << "Error 1:\"my design\" is not a Verilog identifier, you can not name the file with it.\n\t" + refused;
    // "plain" is a regular file where a folder is needed; "*" accepts any single line that starts
    // with "Error: ".
    QTest::newRow("save as below a regular file")
        << "" << "module" << "plain" << false << "plain/top" << false << "" << "" << "" << "" << "" << "*";
    // An empty answer stands for a cancelled dialog.
    QTest::newRow("save as cancelled")
        << "" << "module" << "" << false << "" << false << "" << "" << "" << "" << "" << "File is not chosen!";
    // "-" means no dialog is expected: a netlist Type has no file kind, so only the console line
    // appears.
    QTest::newRow("save as a type without file kind")
        << "" << "netlist" << "" << false << "-" << false << "" << "" << "" << "" << "" << "File is not chosen!";
    QTest::newRow("save without a file asks for one")
        << "" << "module" << "" << true << "top" << true << "top.model" << "Current/top.model" << "top"
        << "Current/top.model" << "" << "";
    // Save of a design that already has a file writes to the same path without a dialog; the file
    // keeps "Other/top.model" while the block's File reads "Current/top.model" afterwards and
    // projectDir moves to other.
    QTest::newRow("save of a design from another folder")
        << "other/top.model" << "module" << "" << true << "-" << true << "other/top.model" << "Other/top.model"
        << "top" << "Current/top.model" << "other" << "";
    // The opened file's folder is replaced by a regular file, so the save fails with an "Error: "
    // line.
    QTest::newRow("save into a folder that became a file")
        << "other/top.model" << "module" << "other" << true << "-" << false << "" << "" << "" << "" << "other"
        << "*";
}

void TestDesignCommands::saving()
{
    QFETCH(QString, opened);
    QFETCH(QString, type);
    QFETCH(QString, blocker);
    QFETCH(bool, useSave);
    QFETCH(QString, answer);
    QFETCH(bool, ok);
    QFETCH(QString, written);
    QFETCH(QString, heldFile);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(QString, said);

    // Needed only by the dotted-folder row; being a folder it adds nothing to filesBelow.
    QDir().mkpath(root + "/my.proj");
    TestTab tab;
    if (opened.isEmpty()) {
        tab.newDesign("draft");
    } else {
        // The file is written and then opened, so the design starts with a filePath and Save asks
        // no question.
        writeDesign(root + "/" + opened, "top", "Other/top.model");
        QVERIFY(tab.openFile(root + "/" + opened));
    }
    Design *design = tab.currentDesign();
    Vymodule *top = topOf(design);
    // Set after opening, so the saved suffix and the Type read back come from this value.
    top->setPropertyValue("Type", type);
    if (!blocker.isEmpty()) {
        // The folder must go before a regular file of the same name can be made; the file is left
        // empty and closes when plain leaves scope.
        QDir(root + "/" + blocker).removeRecursively();
        QFile plain(root + "/" + blocker);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    if (answer != "-")
        tab.saveAnswer = answer.isEmpty() ? answer : root + "/" + answer;

    // Taken before the command, so a failure can be shown to change none of these.
    const QString nameBefore = top->name();
    const QString fileBefore = top->propertyValue("File");
    const QString pathBefore = design->filePath;
    const QString titleBefore = tab.tabText(tab.currentIndex());
    const QString folderBefore = projectDir.absolutePath();
    const QMap<QString, QByteArray> filesBefore = filesBelow(root);
    QSignalSpy tools(&tab, SIGNAL(send_tool(QString)));
    QSignalSpy lines(&tab, SIGNAL(send_msg(QString)));

    const bool done = useSave ? tab.save() : tab.saveAs(QString());
    QCOMPARE(done, ok);
    // saved counts save dialogs: one when an answer was given, none for "-".
    QCOMPARE(tab.saved, answer == "-" ? 0 : 1);
    if (said == "*")
        QVERIFY2(lines.size() == 1 && texts(lines).first().startsWith("Error: "), qPrintable(texts(lines).join('|')));
    else
        QCOMPARE(texts(lines), said.isEmpty() ? QStringList() : QStringList{said});

    // On failure each value taken before must be unchanged and no file may appear or change.
    if (!ok) {
        // Nothing written, renamed, rebound or announced.
        QCOMPARE(filesBelow(root), filesBefore);
        QCOMPARE(top->name(), nameBefore);
        QCOMPARE(top->propertyValue("File"), fileBefore);
        QCOMPARE(design->filePath, pathBefore);
        QCOMPARE(tab.tabText(tab.currentIndex()), titleBefore);
        QVERIFY(tools.isEmpty());
        QCOMPARE(projectDir.absolutePath(), folderBefore);
        return;
    }
    const QString path = root + "/" + written;
    QCOMPARE(design->filePath, path);
    QCOMPARE(texts(tools), QStringList{path});
    QCOMPARE(top->name(), name);
    QCOMPARE(top->propertyValue("File"), file);
    // The tab shows completeBaseName, so "my.proj/top.model" gives "top".
    QCOMPARE(tab.tabText(tab.currentIndex()), QFileInfo(written).completeBaseName());
    // cleanPath makes an empty folder column resolve to root itself.
    QCOMPARE(projectDir.absolutePath(), QDir::cleanPath(root + "/" + folder));

    // A fresh reader checks what reached the disk, not the block held in memory.
    DesignDocument reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    reader.readModule(nullptr, reader.element);
    // The unique_ptr owns the read root so that it is freed when the test ends.
    std::unique_ptr<Vymodule> back(qgraphicsitem_cast<Vymodule *>(reader.root));
    QVERIFY(back);
    QCOMPARE(back->name(), name);
    QCOMPARE(back->propertyValue("File"), heldFile);
    QCOMPARE(back->propertyValue("Type"), type);
}

void TestDesignCommands::saveAsOntoFileOfAnotherTab()
{
    const QString path = root + "/top.model";
    writeDesign(path, "top", "Current/top.model");
    const QByteArray bytes = filesBelow(root).value("top.model");
    TestTab tab;
    QVERIFY(tab.openFile(path));
    tab.newDesign("draft");
    Design *draft = tab.currentDesign();
    // Spelt another way, it is still the file of the other tab.
    tab.saveAnswer = root + "/sub/../top";
    // The path resolves to the file held by the opened tab, so the draft may not take it: its
    // bytes, name and missing path stay.
    QVERIFY(!tab.saveAs(QString()));
    QCOMPARE(filesBelow(root).value("top.model"), bytes);
    QCOMPARE(topOf(draft)->name(), QString("draft[*]"));
    QVERIFY(draft->filePath.isEmpty());

    // The tab that holds the file may save onto it again.
    tab.setCurrentIndex(1);
    tab.saveAnswer = path;
    QVERIFY(tab.saveAs(QString()));
    QCOMPARE(tab.currentDesign()->filePath, path);
}

// Only an exact "module" makes a bench; "Module" in capitals does not.
void TestDesignCommands::createTest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("made");
    QTest::newRow("module") << "module" << true;
    QTest::newRow("model") << "model" << false;
    QTest::newRow("testbench") << "testbench" << false;
    QTest::newRow("type in capitals") << "Module" << false;
}

void TestDesignCommands::createTest()
{
    QFETCH(QString, type);
    QFETCH(bool, made);

    TestTab tab;
    Vymodule *source = topOf(tab.currentDesign());
    // The tab's first design is renamed adder, which the bench title builds on.
    source->setName("adder");
    source->setPropertyValue("Type", type);
    makePort(source, "a", "input", "8");
    makePort(source, "b", "input", "8");
    // A non-default size on y shows that the bench port copies it.
    makePort(source, "y", "output", "8")->setSize(24, 18);
    // The Port tool's hover preview is no port of the design.
    source->previewPort = makePort(source, "preview", "input");

    tab.createTest();
    if (!made) {
        QCOMPARE(tab.count(), 1);
        return;
    }
    QCOMPARE(tab.count(), 2);
    QCOMPARE(tab.currentIndex(), 1);
    // The bench title is the source name plus "_test".
    QCOMPARE(tab.tabText(1), QString("adder_test"));
    Vymodule *bench = topOf(tab.currentDesign());
    QCOMPARE(bench->name(), QString("adder_test[*]"));
    QCOMPARE(bench->propertyValue("Type"), QString("testbench"));
    QStringList ports;
    for (Vyport *port : bench->ports)
        ports << port->name() + " " + port->propertyValue("Inout") + " " + port->propertyValue("Datatype") + " "
                     + port->propertyValue("Datasize") + " " + port->side;
    // Inputs become reg and outputs wire, with size 8 kept; the preview port is left out, so three
    // ports instead of four.
    QCOMPARE(ports, QStringList({"a input reg 8 left", "b input reg 8 left", "y output wire 8 right"}));
    QCOMPARE(bench->ports.at(2)->rect.size(), QSizeF(24, 18));
    // The module itself stays out of its bench, and keeps its own ports.
    QVERIFY(bench->modules.isEmpty());
    // Four counts the preview port, which stays on the source.
    QCOMPARE(source->ports.size(), 4);

    // Nothing is drawn in the bench yet: it closes without a question, the
    // module drawn in closes with one.
    QVERIFY(tab.close_tab(1));
    QVERIFY(tab.closeQuestions.isEmpty());
    QVERIFY(tab.close_tab(0));
    QCOMPARE(tab.closeQuestions.size(), 1);
}

// After the last tab closes, each command must fail or do nothing, print nothing and write
// nothing; saveAnswer is set so that any save dialog would be answered and counted in saved.
void TestDesignCommands::commandsWithoutTab()
{
    TestTab tab;
    tab.saveAnswer = root + "/top";
    QVERIFY(tab.close_tab(0));
    QCOMPARE(tab.count(), 0);
    QSignalSpy lines(&tab, SIGNAL(send_msg(QString)));
    QVERIFY(!tab.save());
    QVERIFY(!tab.saveAs(QString()));
    QVERIFY(!tab.saveAs(root + "/named"));
    tab.createTest();
    QCOMPARE(tab.count(), 0);
    QCOMPARE(tab.saved, 0);
    QVERIFY(lines.isEmpty());
    QVERIFY(filesBelow(root).isEmpty());

    // New still works after the last tab went.
    answerNewDialog("fresh", 0, {"1"}, true);
    // {"1"} means one input and no other ports, so the new design has one port.
    tab.newDesign(QString());
    QCOMPARE(tab.count(), 1);
    QCOMPARE(topOf(tab.currentDesign())->ports.size(), 1);
}

QTEST_MAIN(TestDesignCommands)
#include "tst_designcommands.moc"
