/*
 * Sends each menu word to the document area's dispatcher, recieve_button, in three states (graph
 * page, code page, no design) and checks the one effect each word should have through Workbench
 * probes; further tests cover Copy, Cut and Paste routing, Refresh of placed library models, the
 * FPGA dialog, the About box text and Help's address handling. Every test gets a new Workbench,
 * which sets the globals projectDir and libraryMap, saves a design and then changes its library
 * model in temporary folders, and opens the design in a TestTab inside a main window. MenuStandIn
 * echoes "Select" back into the dispatcher, and ModalWatcher closes any modal dialog on a timer so
 * that words opening one cannot block. init first clears the FPGA settings file and the web
 * addresses so that every row starts from the same defaults.
 */
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "fpgasettings.h"
#include "globals.h"
#include "graph.h"
#include "platform.h"
#include "scene.h"
#include "snapshot.h"
#include "tab.h"
#include "tabfixture.h"
#include "waveviewer.h"

namespace {

// Stands in for the menu: it checks the word it is sent and sends "Select"
// straight back, so the document area runs its slot a second time, nested.
class MenuStandIn : public QObject
{
    Q_OBJECT
public:
    // Every word the tab sent on send_button, in order.
    QStringList heard;

Q_SIGNALS:
    void send(QString button);

public Q_SLOTS:
    // Only Select is echoed back; the dispatcher sends nothing for the word Select itself, per the
    // data rows, so the round trip ends after one nested call.
    void recieve(QString button)
    {
        heard << button;
        if (button == QLatin1String("Select"))
            Q_EMIT send(button);
    }
};

// Watches for modal dialogs while a word runs: notes each one's class (and
// a message box's text) and answers it, by default with Cancel.
class ModalWatcher : public QObject
{
public:
    // Class names of the dialogs handled, in order; a dialog that stays open after answer is
    // counted again on the next tick.
    QStringList seen;
    QString boxText;
    QString title;
    QWidget *parent = nullptr;
    // When set, it must close the dialog itself; when empty the dialog is rejected, which acts as
    // Cancel.
    std::function<void(QDialog *)> answer;

    // Polling every 5 ms works because a modal run has its own event loop, which still delivers
    // this object's timer events.
    ModalWatcher() { timer = startTimer(5); }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != timer)
            return;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Either no modal widget, one that is not a dialog, or one not yet shown; the next tick
        // tries again.
        if (!dialog || !dialog->isVisible())
            return;
        seen << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            boxText = box->text();
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        if (answer)
            answer(dialog);
        else
            dialog->reject();
    }

private:
    int timer = 0;
};

// Records the pages the desktop was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // setUrlHandler calls this by name, so it must be a slot; URLs are recorded and not opened.
    void openUrl(const QUrl &url) { urls << url; }
};

// Saves a block of Type "model" named adder: the port y becomes an output and every other port an
// input.
void writeModel(const QString &path, const QStringList &ports)
{
    Vymodule model("adder", 160, 160);
    model.setPropertyValueAt(Vymodule::NameRow, "adder");
    model.setPropertyValue("Type", "model");
    for (const QString &p : ports)
        makePort(&model, p, p == "y" ? "output" : "input");
    model.arrangePorts();
    DesignDocument document(&model);
    QVERIFY2(document.save(path), qPrintable(document.errorString()));
}

// Reads the inputs only: z is the child's to drive.
const QString codeText = QStringLiteral("wire v = t & u;");

// A main window as the application builds it, reduced to what the words
// reach: four named, hidden docks around the document area. The design
// "top" has two input ports wired to the placed library model adder1 (ports
// a, b, y), which is selected; the library file has since traded b for c.
struct Workbench {
    // Both folders and their files are removed when the Workbench is destroyed.
    QTemporaryDir project;
    QTemporaryDir library;
    QMainWindow window;
    // Owned by window once set as its central widget.
    TestTab *tab = nullptr;
    MenuStandIn menu;
    // QPointer fields become null when their object is deleted, which probe reports as "-".
    QPointer<Design> design;
    QPointer<Vymodule> adder;
    // Kept visible so that Quit's effect can be seen: it should close this window too.
    QWidget otherWindow;
    QStringList console;
    QString designFile;
    // Text of an unplaced block, put on the clipboard so Paste has something and probes can tell
    // whether the clipboard changed.
    QString seed;

    Workbench()
    {
        projectDir = QDir(project.path());
        libraryMap.clear();
        // "Lib" maps to the library folder, so the placed model's File "Lib/adder.model" names the
        // file written next.
        libraryMap["Current"] = project.path();
        libraryMap["Lib"] = library.path();
        // First saved with a, b and y so that the design saved below matches it.
        writeModel(library.filePath("adder.model"), {"a", "b", "y"});

        Vymodule *top = makeBlock("top");
        top->setPropertyValue("File", "Current/top.model");
        top->setPropertyValue("Code", codeText);
        Vyport *t = makePort(top, "t", "input");
        Vyport *u = makePort(top, "u", "input");
        Vyport *z = makePort(top, "z", "output");
        Vymodule *block = makeModel("adder1", top, "adder", "Lib/adder.model");
        makeWire(t, makePort(block, "a", "input"));
        makeWire(u, makePort(block, "b", "input"));
        makeWire(makePort(block, "y", "output"), z);
        top->arrangePorts();
        block->arrangePorts();
        designFile = project.filePath("top.model");
        DesignDocument document(top);
        const bool written = document.save(designFile);
        // The tab works from the saved file, so the built block is no longer needed.
        delete top;
        // Q_ASSERT does nothing in release builds; Q_UNUSED keeps written from raising an unused
        // warning there.
        Q_ASSERT(written);
        Q_UNUSED(written);
        // Rewritten with c in place of b: Refresh must drop b and add c, giving "a y c".
        writeModel(library.filePath("adder.model"), {"a", "c", "y"});

        // Four docks start hidden, so any dock visible after a word is the one the word showed.
        for (const char *name : {"Output", "Property", "ToolBox", "Search"}) {
            auto *dock = new QDockWidget(QString::fromLatin1(name), &window);
            dock->setObjectName(QString::fromLatin1(name));
            window.addDockWidget(Qt::BottomDockWidgetArea, dock);
            dock->hide();
        }
        tab = new TestTab;
        window.setCentralWidget(tab);
        // Collects every console line the tab sends.
        QObject::connect(tab, &Tab::send_msg, [this](const QString &line) { console << line; });
        // The first, empty design goes; the one under test comes from its file.
        tab->close_tab(0);
        tab->openFile(designFile);
        design = tab->currentDesign();
        // value(0) yields null when no block is placed, leaving adder empty.
        adder = design->graph->scene->topModule->modules.value(0);
        // Selected so that words on the graph page act on adder1.
        adder->setSelected(true);

        const bool toMenu = QObject::connect(tab, SIGNAL(send_button(QString)), &menu, SLOT(recieve(QString)));
        const bool back = QObject::connect(&menu, SIGNAL(send(QString)), tab, SLOT(recieve_button(QString)));
        Q_ASSERT(toMenu && back);
        Q_UNUSED(toMenu);
        Q_UNUSED(back);

        // A spare block's text, so that Paste has something to place.
        Vymodule spare("spare", 100, 100);
        spare.setPropertyValueAt(Vymodule::NameRow, "spare");
        // The spare block is never placed, so seed matches only text that came from the clipboard.
        seed = DesignDocument().toText(&spare);
        QApplication::clipboard()->setText(seed);
        otherWindow.show();
    }

    void setState(const QString &state)
    {
        // Every row starts at zoom 2 and font 20: Zoomin gives 2.4 (times 1.2), Zoomout 1.667
        // (divided by 1.2), Zoomfull 1; on the code page the font moves by 4 to 24 or 16.
        design->graph->zoom(2.0);
        QFont font = design->editor->font();
        font.setPointSize(20);
        design->editor->setFont(font);
        // A rule error for Check to find: a block name that is no identifier.
        if (state.endsWith("+flaw"))
            adder->setName("1adder");
        // Code states show page 1, the editor, with all text selected so Copy and Cut have a
        // selection.
        if (state.startsWith("code")) {
            design->setCurrentIndex(1);
            design->editor->selectAll();
        } else if (state == "none") {
            // Closes the only design, which leaves design and adder null.
            tab->close_tab(0);
            QVERIFY(!tab->currentDesign());
        }
        // Only what the word writes counts.
        QFile::remove(designFile);
        // Cleared so that only the lines and menu words of the word under test count.
        console.clear();
        menu.heard.clear();
    }

    // Each probe returns one line to compare with a data row's expected text.
    QString probe(const QString &what) const
    {
        if (what == "zoom")
            return design ? QString("graph %1 font %2")
                                .arg(double(design->graph->zoomFactor), 0, 'g', 4)
                                .arg(design->editor->font().pointSize())
                          : "-";
        if (what == "edit") {
            if (!design)
                return "-";
            const QString clip = QApplication::clipboard()->text();
            const QString code = design->editor->toPlainText();
            // The clipboard shows as "seed", as "adder1" when it holds that block, or as its raw
            // text; the code as "seed" or its raw text.
            return QString("blocks %1 clip %2 code %3")
                .arg(design->graph->scene->topModule->modules.size())
                .arg(clip == seed ? "seed" : clip.contains("adder1") ? "adder1" : clip)
                .arg(code == seed ? "seed" : code);
        }
        // Counts of open and save dialogs kept by TestTab.
        if (what == "asked")
            return QString("open %1 save %2").arg(tab->opened).arg(tab->saved);
        // Sorted relative paths joined by spaces; setState removed the design file, so only what
        // the word writes is listed.
        if (what == "files") {
            QStringList files;
            QDirIterator it(project.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << QDir(project.path()).relativeFilePath(it.next());
            files.sort();
            return files.join(' ');
        }
        if (what == "ports") {
            if (!adder)
                return "-";
            QStringList names;
            for (Vyport *port : adder->ports)
                names << port->name();
            return names.join(' ');
        }
        // Each visibility flag prints as 1 or 0.
        if (what == "windows")
            return QString("code %1 snapshot %2 wave %3")
                .arg(tab->codeWindow->isVisible())
                .arg(tab->snapshotWindow->isVisible())
                .arg(tab->waveViewer->isVisible());
        if (what == "docks") {
            QStringList shown;
            // Direct children only, which are the four docks made in the constructor.
            for (QDockWidget *dock : window.findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (!dock->isHidden())
                    shown << dock->objectName();
            return shown.join(' ');
        }
        if (what == "closed")
            return otherWindow.isVisible() ? "open" : "closed";
        // An unknown probe name returns text that can match no row.
        return "no such probe " + what;
    }
};

} // namespace

class TestDispatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void editRouting();
    void refresh();
    void fpga_data();
    void fpga();
    void about_data();
    void about();
    void help_data();
    void help();

private:
    // Reset in init and cleanup, so each test gets a new window, tab and folders.
    std::unique_ptr<Workbench> bench;
};

void TestDispatcher::init()
{
    // The data directory is created before any settings are read or written.
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    // No FPGA choice from an earlier run may carry over; the vendor and software globals return to
    // the pair that the rows without a settings file expect.
    QFile::remove(FpgaSettings::filePath());
    for (const char *key : {"help", "compiler", "toolkit"})
        Platform::setWebAddress(key, QString());
    fpgaVendor = "Xilinx";
    fpgaSoftware = "Vivado";
    // Built last, because its constructor sets projectDir and libraryMap again and opens the
    // design.
    bench.reset(new Workbench);
}

void TestDispatcher::cleanup()
{
    // The bench goes first, then the settings file that FPGA rows may have written.
    bench.reset();
    QFile::remove(FpgaSettings::filePath());
}

void TestDispatcher::dispatch_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("state");
    // What the word should change (a Workbench probe, "dialogs" for the
    // modal dialogs it shows, "console" for a line it sends) and to what.
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("select");

    const QString noDesign = "There is no design open";
    const QStringList states = {"graph", "code", "none"};
    // Rows are named "word state", such as "Zoomin graph"; select defaults to true, meaning the
    // word ends with toolWord Select and one Select sent to the menu.
    auto row = [](const QString &word, const QString &state, const QString &probe, const QString &expected,
                  bool select = true) {
        QTest::newRow(qPrintable(word + " " + state)) << word << state << probe << expected << select;
    };
    // Words whose action does not depend on the page or on an open design.
    auto everywhere = [&](const QString &word, const QString &probe, const QString &expected, bool select = true) {
        for (const QString &state : states)
            row(word, state, probe, expected, select);
    };

    // FPGA opens its dialog even when no design is open.
    everywhere("FPGA", "dialogs", "FPGADialog");
    // Zoom words act on the page shown: the graph's zoom on the graph page, the editor's font size
    // on the code page.
    row("Zoomin", "graph", "zoom", "graph 2.4 font 20");
    row("Zoomin", "code", "zoom", "graph 2 font 24");
    row("Zoomin", "none", "console", noDesign);
    row("Zoomout", "graph", "zoom", "graph 1.667 font 20");
    row("Zoomout", "code", "zoom", "graph 2 font 16");
    row("Zoomout", "none", "console", noDesign);
    row("Zoomfull", "graph", "zoom", "graph 1 font 20");
    row("Zoomfull", "code", "zoom", "graph 2 font 20");
    row("Zoomfull", "none", "console", noDesign);
    everywhere("New", "dialogs", "NewDialog");
    // Open asks once for a file and saves nothing.
    everywhere("Open", "asked", "open 1 save 0");
    // The editor loads the Code when its page is first shown.
    row("Copy", "graph", "edit", "blocks 1 clip adder1 code ");
    row("Copy", "code", "edit", "blocks 1 clip " + codeText + " code " + codeText);
    row("Copy", "none", "console", noDesign);
    // Paste into a selected model is refused; the routing test pastes into the top.
    row("Paste", "graph", "edit", "blocks 1 clip seed code ");
    row("Paste", "code", "edit", "blocks 1 clip seed code seed");
    row("Paste", "none", "console", noDesign);
    // Cut on the graph removes adder1 and puts it on the clipboard; on the code page it cuts the
    // selected Code text and empties the editor.
    row("Cut", "graph", "edit", "blocks 0 clip adder1 code ");
    row("Cut", "code", "edit", "blocks 1 clip " + codeText + " code ");
    row("Cut", "none", "console", noDesign);
    // Save writes top.model again, which setState removed; with no design nothing is written.
    row("Save", "graph", "files", "top.model");
    row("Save", "code", "files", "top.model");
    row("Save", "none", "files", "");
    // Only the graph page shows a print dialog.
    row("Print", "graph", "dialogs", "QPrintDialog");
    row("Print", "code", "dialogs", "");
    row("Print", "none", "console", noDesign);
    row("Saveas", "graph", "asked", "open 0 save 1");
    row("Saveas", "code", "asked", "open 0 save 1");
    row("Saveas", "none", "asked", "open 0 save 0");
    // The flawed name 1adder is reported joined to the top block's name with "#".
    const QString ruleError = "Error 1:Name of \"top#1adder\" is not a Verilog identifier.";
    row("Check", "graph+flaw", "console", ruleError);
    row("Check", "code+flaw", "console", ruleError);
    row("Check", "none", "console", noDesign);
    // Kept ports stay in order and the new port c follows them.
    row("Refresh", "graph", "ports", "a y c");
    row("Refresh", "code", "ports", "a y c");
    row("Refresh", "none", "console", noDesign);
    row("Compile", "graph", "console", "<bin/iverilog");
    // On the code page Compile writes the Verilog of both top and adder, a file list and a vf
    // file.
    row("Compile", "code", "files", "top.model verilog/adder.v verilog/filelist.v verilog/fpgafiles.vf verilog/top.v");
    row("Compile", "graph+flaw", "console", ruleError);
    row("Compile", "none", "files", "");
    // Run refuses a design that is not a testbench, with the console text as spelt here.
    row("Run", "graph", "console", "is not testbech");
    row("Run", "code", "console", "is not testbech");
    row("Run", "none", "console", noDesign);
    row("Wave", "graph", "console", "Please run the project first");
    row("Wave", "code", "console", "Please run the project first");
    row("Wave", "none", "console", "which project");
    everywhere("Waveview", "windows", "code 0 snapshot 0 wave 1");
    row("Codeview", "graph", "windows", "code 1 snapshot 0 wave 0");
    row("Codeview", "code", "windows", "code 1 snapshot 0 wave 0");
    row("Codeview", "none", "windows", "code 0 snapshot 0 wave 0");
    everywhere("Output", "docks", "Output");
    everywhere("Property", "docks", "Property");
    everywhere("Toolbox", "docks", "ToolBox");
    everywhere("Search", "docks", "Search");
    everywhere("Snapshot", "windows", "code 0 snapshot 1 wave 0");
    everywhere("Help", "console", "No help page address is set");
    everywhere("About", "dialogs", "QMessageBox");
    // Quit closes otherWindow and sends no Select.
    everywhere("Quit", "closed", "closed", false);
    // Tool words and words of no row: stored, nothing run, no "Select".
    for (const char *word : {"Select", "Module", "Port", "Connect", "Delete", "zoomin", "Frobnicate", ""})
        everywhere(word, "dialogs", "", false);
}

void TestDispatcher::dispatch()
{
    QFETCH(QString, word);
    QFETCH(QString, state);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QFETCH(bool, select);
    bench->setState(state);
    TestTab *tab = bench->tab;

    // Made before the word so that its timer runs inside any modal dialog the word opens.
    ModalWatcher watcher;
    tab->recieve_button(word);

    if (probe == "console") {
        const QString console = bench->console.join('\n');
        QVERIFY2(console.contains(expected), qPrintable(console));
    } else if (probe == "dialogs") {
        // An empty expected value means no dialog was shown.
        QCOMPARE(watcher.seen.join(' '), expected);
    } else {
        QCOMPARE(bench->probe(probe), expected);
    }
    // A word that runs ends with the tool word Select; any other word is stored as the tool word
    // itself.
    QCOMPARE(tab->toolWord, select ? QString("Select") : word);
    QCOMPARE(bench->menu.heard, select ? QStringList{"Select"} : QStringList());
}

namespace {
// Parses design text into a new block that the caller owns; null if the text does not give a
// Vymodule.
Vymodule *readText(const QString &text)
{
    return qgraphicsitem_cast<Vymodule *>(DesignDocument().fromText(text));
}
} // namespace

void TestDispatcher::editRouting()
{
    Tab *tab = bench->tab;
    Design *design = bench->design;
    Vymodule *top = design->graph->scene->topModule;

    // Graph page: the selected block travels as design text.
    tab->recieve_button("Copy");
    // Copy leaves adder1 in place; the clipboard holds it with its three ports.
    std::unique_ptr<Vymodule> copied(readText(QApplication::clipboard()->text()));
    QVERIFY(copied);
    QCOMPARE(copied->name(), QString("adder1"));
    QCOMPARE(copied->ports.size(), 3);
    QCOMPARE(top->modules.size(), 1);

    tab->recieve_button("Cut");
    // Cut removes the block along with its three wires.
    QCOMPARE(top->modules.size(), 0);
    QCOMPARE(top->wires.size(), 0);
    std::unique_ptr<Vymodule> cut(readText(QApplication::clipboard()->text()));
    QVERIFY(cut);
    QCOMPARE(cut->name(), QString("adder1"));

    // With nothing selected the clipboard block goes into the top block.
    tab->recieve_button("Paste");
    // Pasting the cut text brings back a block named adder1.
    QCOMPARE(top->modules.size(), 1);
    QCOMPARE(top->modules.at(0)->name(), QString("adder1"));

    // Code page: the editor's selection, and the drawing stays as it is.
    design->setCurrentIndex(1);
    CodeEditor *editor = design->editor;
    editor->setPlainText("assign z = t;\nassign w = u;");
    QTextCursor cursor(editor->document());
    // Anchored at the start, the cursor selects the whole first line, "assign z = t;".
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    tab->recieve_button("Copy");
    QCOMPARE(QApplication::clipboard()->text(), QString("assign z = t;"));
    tab->recieve_button("Cut");
    // The newline after the cut line stays.
    QCOMPARE(editor->toPlainText(), QString("\nassign w = u;"));
    cursor = editor->textCursor();
    // The cursor moves to the end so Paste appends there.
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    tab->recieve_button("Paste");
    QCOMPARE(editor->toPlainText(), QString("\nassign w = u;assign z = t;"));
    // Work on the code page leaves the drawing's single block alone.
    QCOMPARE(top->modules.size(), 1);
    // Six words ran, and each was answered by exactly one Select.
    QCOMPARE(bench->menu.heard, QStringList({"Select", "Select", "Select", "Select", "Select", "Select"}));
}

void TestDispatcher::refresh()
{
    Vymodule *top = bench->design->graph->scene->topModule;
    // A second placement of the same model, unwired.
    Vymodule *second = makeModel("adder2", top, "adder", "Lib/adder.model");
    for (const char *name : {"a", "b"})
        makePort(second, name, "input");
    makePort(second, "y", "output");
    QCOMPARE(top->wires.size(), 3);

    bench->tab->recieve_button("Refresh");

    for (Vymodule *block : {bench->adder.data(), second}) {
        QStringList names;
        for (Vyport *port : block->ports)
            names << port->name();
        // Both placements are brought into line with the rewritten file.
        QCOMPARE(names, QStringList({"a", "y", "c"}));
    }
    // The wire of the lost port b went with it; the others stay.
    QStringList wires;
    for (Vywire *wire : top->wires)
        wires << wire->fromPort->name() + ">" + wire->toPort->name();
    wires.sort();
    // The u>b wire is gone.
    QCOMPARE(wires, QStringList({"t>a", "y>z"}));
    QCOMPARE(bench->tab->toolWord, QString("Select"));
}

void TestDispatcher::fpga_data()
{
    // fileTool is the vendor and software written before the run, empty for none; choice is the
    // vendorCombo index picked; tool is the pair expected afterwards; pinLine is the constraint
    // expected in the code view.
    QTest::addColumn<QString>("fileTool");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("pinLine");
    const QString vivado = "set_property PACKAGE_PIN P12 [get_ports clk]";
    const QString quartus = "set_location_assignment PIN_P12 -to clk";
    // Index 1 picks the second vendor entry.
    QTest::newRow("OK Altera") << "" << 1 << true << "Altera/Quartus" << quartus;
    // After a run that read Altera, the tool must not stay Quartus.
    QTest::newRow("OK Xilinx after Altera") << "Altera/Quartus" << 0 << true << "Xilinx/Vivado" << vivado;
    // Cancel keeps the pair read from the file.
    QTest::newRow("Cancel") << "Altera/Quartus" << 0 << false << "Altera/Quartus" << quartus;
    // Cancel with no settings file keeps init's defaults.
    QTest::newRow("Cancel, no file") << "" << 1 << false << "Xilinx/Vivado" << vivado;
}

void TestDispatcher::fpga()
{
    QFETCH(QString, fileTool);
    QFETCH(int, choice);
    QFETCH(bool, ok);
    QFETCH(QString, tool);
    QFETCH(QString, pinLine);
    // Written to both the settings file and the globals, as an earlier run would leave them.
    if (!fileTool.isEmpty()) {
        QVERIFY(FpgaSettings::write({{"Vendor:", fileTool.section('/', 0, 0)},
                                     {"Software:", fileTool.section('/', 1)}}));
        fpgaVendor = fileTool.section('/', 0, 0);
        fpgaSoftware = fileTool.section('/', 1);
    }
    // A board design: pin P12 wired to the clk input of the chip's design.
    Vymodule *board = makeBlock("board", nullptr, "constrain");
    Vymodule *chip = makeBlock("fpga", board);
    makeWire(makePort(board, "P12", "output"), makePort(chip, "clk", "input"));
    const QString boardFile = bench->project.filePath("board.const");
    DesignDocument document(board);
    QVERIFY(document.save(boardFile));
    delete board;
    // Opened so that FPGA and Codeview act on this design; heard is cleared next so that only the
    // FPGA word's Select counts.
    QVERIFY(bench->tab->openFile(boardFile));
    bench->menu.heard.clear();

    ModalWatcher watcher;
    // Picks the vendor entry and clicks OK or Cancel, which closes the dialog.
    watcher.answer = [&](QDialog *dialog) {
        dialog->findChild<QComboBox *>("vendorCombo")->setCurrentIndex(choice);
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? "okButton" : "cancelButton"), Qt::LeftButton);
    };
    bench->tab->recieve_button("FPGA");
    QCOMPARE(watcher.seen, QStringList{"FPGADialog"});
    QCOMPARE(fpgaVendor + "/" + fpgaSoftware, tool);
    QCOMPARE(bench->menu.heard, QStringList{"Select"});
    QCOMPARE(bench->tab->toolWord, QString("Select"));

    // The code view shows the constraint text generated for the chosen tool.
    bench->tab->recieve_button("Codeview");
    const QString text = bench->tab->codeWindow->toPlainText();
    QVERIFY2(text.contains(pinLine), qPrintable(text));
    QVERIFY2(text.contains("for " + tool.section('/', 0, 0) + " FPGA with Software " + tool.section('/', 1)),
             qPrintable(text));
}

void TestDispatcher::about_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("toolkit");
    QTest::addColumn<QString>("compilerLink");
    QTest::addColumn<QString>("toolkitLink");
    // An http or https address wraps the name in a link; any other scheme, or none, leaves the
    // plain name.
    QTest::newRow("no addresses") << "" << "" << "Icarus Verilog" << "QT";
    QTest::newRow("web pages") << "https://iverilog.example/" << "http://qt.example/kit"
                               << "<a href=\"https://iverilog.example/\">Icarus Verilog</a>"
                               << "<a href=\"http://qt.example/kit\">QT</a>";
    QTest::newRow("no web pages") << "file:///bin/sh" << "javascript:alert(1)" << "Icarus Verilog" << "QT";
    // No markup gets into the box through an address.
    QTest::newRow("markup in address") << "https://iverilog.example/\"><b>x" << "" << "Icarus Verilog" << "QT";
}

// Sets both addresses, then checks that the box is shown once, titled, parented to the tab and
// holding exactly the expected text.
void TestDispatcher::about()
{
    QFETCH(QString, compiler);
    QFETCH(QString, toolkit);
    QFETCH(QString, compilerLink);
    QFETCH(QString, toolkitLink);
    Platform::setWebAddress("compiler", compiler);
    Platform::setWebAddress("toolkit", toolkit);

    ModalWatcher watcher;
    bench->tab->recieve_button("About");
    QCOMPARE(watcher.seen, QStringList{"QMessageBox"});
    QCOMPARE(watcher.title, QString("About Vyrex"));
    QCOMPARE(watcher.parent, static_cast<QWidget *>(bench->tab));
    QCOMPARE(watcher.boxText, "Version :3.5.5<br>Compiler: " + compilerLink + "<br>This software is based on "
                                  + toolkitLink + ".");
    QCOMPARE(bench->menu.heard, QStringList{"Select"});
}

void TestDispatcher::help_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("line");
    // The console line is the whole expected output; the "web page" row expects no line at all.
    QTest::newRow("none set") << "" << "" << "No help page address is set, so no help page was opened.";
    QTest::newRow("web page") << "https://help.example/vyrex" << "https://help.example/vyrex" << "";
    QTest::newRow("program") << "file:///bin/sh" << ""
                             << "The help page address file:///bin/sh is not a web page, it was not opened.";
}

void TestDispatcher::help()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    QFETCH(QString, line);
    Platform::setWebAddress("help", address);
    UrlRecorder desktop;
    // Redirects these schemes to the recorder so nothing is launched; they are unset afterwards so
    // later tests are unaffected.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &desktop, "openUrl");
    bench->tab->recieve_button("Help");
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);

    QStringList urls;
    for (const QUrl &url : desktop.urls)
        urls << url.toString();
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Exactly the listed line, so Help prints nothing else.
    QCOMPARE(bench->console, line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(bench->menu.heard, QStringList{"Select"});
}

// Provides the main function; the .moc include builds the meta-objects for the Q_OBJECT classes
// defined in this file.
QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
