// The values the generator copies into the Verilog as they stand, as a user
// meets them through the main window: a Datatype, Datasize, Parameters or
// Time_Scale the generator cannot write, typed into the dock or brought by
// a design file, is refused by Compile, Run and Create Test with a numbered
// Error naming the item and the value, and no compiler starts; the file
// opens and shows the value. The same designs with sound values, every
// Datatype the dock offers on every direction that takes it, compile under
// iverilog -Wall and run. Real files in a temporary folder, real iverilog.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

#include <memory>

#include "designdocument.h"
#include "platform.h"
#include "propertyowner.h"
#include "property.h"
#include "shell/mainwindowfixture.h"
#include "shell/widthdesigns.h"
#include "vyport.h"
#include "vywire.h"

namespace {

// An item of a design by its path ("top", "top>a", "top#sub>i", "top~top_a").
QGraphicsItem *itemAt(Vymodule *top, const QString &path)
{
    // A path equal to the top's own name gives the top itself; any other path, such as "top#sub>i"
    // or "top~top_a", is looked up under the top by DesignDocument::resolvePath.
    return path == top->name() ? top : DesignDocument::resolvePath(path, top);
}

// Tries the three item kinds in turn and sets the value on the first that matches; an item of any
// other kind is left as it was.
void setValue(QGraphicsItem *item, const QString &property, const QString &value)
{
    if (auto *block = qgraphicsitem_cast<Vymodule *>(item))
        block->setPropertyValue(property, value);
    else if (auto *port = qgraphicsitem_cast<Vyport *>(item))
        port->setPropertyValue(property, value);
    else if (auto *wire = qgraphicsitem_cast<Vywire *>(item))
        wire->setPropertyValue(property, value);
}

// Values set on items by path: path, property and value, again and again.
using Edits = QStringList;

// Reads the list three entries at a time. A trailing group of one or two strings is skipped: with
// 7 entries, i takes 0 and 3, then 8 < 7 fails, so the seventh entry is never read.
void apply(Vymodule *top, const Edits &edits)
{
    for (int i = 0; i + 2 < edits.size(); i += 3)
        setValue(itemAt(top, edits.at(i)), edits.at(i + 1), edits.at(i + 2));
}

// top.model: the inputs a and the inout io, the wire output y and the reg
// output q of the design, and the drawn block sub with the same kinds of
// ports (i, o, b) between them; the Code drives the reg outputs.
bool writeTop(const QString &folder, const Edits &edits = Edits())
{
    // The design is built in memory only to be saved. The caller opens the file afterwards through
    // the window, so nothing built here is shown.
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    // W=4 sets the width of a and y and the range W-1:0 of q. With the bench's r = 5, a is 5, the
    // path a→i→o→y gives w=5, and q = a + 1 gives v=6, the line the passing runs look for.
    top->setPropertyValue("Parameters", "W=4");
    top->setPropertyValue("Code", "always @(*) q = a + 1;");
    Vyport *a = makePort(top, "a", "input", "W");
    Vyport *y = makePort(top, "y", "output", "W");
    makePort(top, "q", "output", "W-1:0", "reg");
    Vyport *io = makePort(top, "io", "inout");
    Vymodule *sub = makeBlock("sub", top);
    sub->setPos(250, 150);
    // The block declares its own N. It does not see the top's W, which the refused row for
    // "top#sub>i" with width W depends on.
    sub->setPropertyValue("Parameters", "N=4");
    sub->setPropertyValue("Code", "always @(*) o = i;");
    Vyport *i = makePort(sub, "i", "input", "N");
    Vyport *o = makePort(sub, "o", "output", "N-1:0", "reg");
    Vyport *b = makePort(sub, "b", "inout");
    sub->arrangePorts();
    top->arrangePorts();
    // The wire names end the "~" paths, so "top~top_a" reaches the wire from a to the block's
    // input.
    makeWire(a, i, "top_a");
    makeWire(o, y, "sub_o");
    makeWire(io, b, "top_io");
    // The edits go in after the ports are arranged and the wires drawn, so they land on the
    // finished design. The saved file then carries them, which is how the rows "from a file" bring
    // a value the dock never typed.
    apply(top, edits);
    // The test's success depends on the save's result; the design is deleted after saving whether
    // or not the save worked.
    const bool written = DesignDocument(top).save(folder + "/top.model");
    delete top;
    return written;
}

// tb.test: a bench of top, with a reg for each input, a wire on each
// output and on the inout.
bool writeBench(const QString &folder, const Edits &edits = Edits())
{
    // The third argument makes this block a bench, so its file is tb.test rather than a .model.
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/tb.test");
    tb->setPropertyValue("Time_Scale", "1ns/1ps");
    // The stimulus r = 4'd5 fits the 4-bit reg; after #1 the combinational outputs have settled,
    // and $finish ends the run so Run's process stops.
    tb->setPropertyValue("Code", "initial begin\n\tr = 4'd5;\n\t#1 $display(\"w=%0d v=%0d\", w, v);\n\t$finish;\nend");
    // dut places the saved top.model. Its ports below repeat top's names and widths so that each
    // wire joins a bench port to a port of the design.
    Vymodule *dut = makeModel("dut", tb, "top", "Current/top.model");
    dut->setPos(250, 150);
    makeWire(makePort(tb, "r", "input", "4", "reg"), makePort(dut, "a", "input", "W"));
    makeWire(makePort(dut, "y", "output", "W"), makePort(tb, "w", "output", "4"));
    makeWire(makePort(dut, "q", "output", "W-1:0"), makePort(tb, "v", "output", "4"));
    // The inout io is joined to the bench port p, which has no Datatype set here. The refused row
    // that makes p reg relies on this join.
    makeWire(makePort(tb, "p", "output", "1"), makePort(dut, "io", "inout"));
    dut->arrangePorts();
    tb->arrangePorts();
    // Edits are resolved from tb, so "tb#dut" reaches the instance's override Parameters and "tb"
    // reaches the bench itself.
    apply(tb, edits);
    const bool written = DesignDocument(tb).save(folder + "/tb.test");
    delete tb;
    return written;
}

// Every message builder gives the exact text expected after "Error 1:". The "\n\t" separates the
// complaint from the suggestion that follows it.
QString datasizeError(const QString &path, const QString &value)
{
    return "Datasize \"" + value + "\" of \"" + path + "\" is not a width or a range of constant expressions.\n\t"
           "Please give a number of bits, a parameter name, or a range such as 7:0 or WIDTH-1:0.";
}

// direction is given with its article ("an input", "an inout") because the message sets it in the
// middle of a sentence.
QString fromOutside(const QString &path, const QString &direction)
{
    return "Port \"" + path + "\" is " + direction
           + " declared reg, but its value comes from outside its module: only the Code can drive a "
             "variable.\n\tPlease make its Datatype wire.";
}

QString entryError(const QString &path, const QString &entry)
{
    return "Parameters entry \"" + entry + "\" of \"" + path
           + "\" is not a name, \"=\" and a constant expression.\n\tPlease write each parameter as NAME=value, the "
             "entries separated by \";\".";
}

QString scaleError(const QString &value)
{
    // The item is always "tb" because only the bench in these rows carries a Time_Scale.
    return "Time_Scale \"" + value + "\" of \"tb\" is not a Verilog time scale.\n\tPlease write it as "
           "unit/precision, such as 1ns/1ps: each 1, 10 or 100 and one of s, ms, us, ns, ps and fs, the precision "
           "not coarser than the unit.";
}

} // namespace

// The fixture is inherited privately. Its window, view, console, tab and temporary-folder helpers
// are used here as members and are not reachable from outside the test.
class TestDeclaredValues : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refused_data();
    void refused();
    void soundValuesCompile();
    void everydayValuesRun_data();
    void everydayValuesRun();

private:
    // Takes the first QTableView found under the dock as its property table; each later lookup of
    // cells goes through this.
    QTableView *table() const { return window->property->findChild<QTableView *>(); }
    // Selects the item as a click on the canvas does; the dock shows it.
    void select(QGraphicsItem *item);
    // Finds a property by its name in column 0 and returns the value cell in column 1 of the same
    // row.
    QModelIndex cell(const QString &property) const;
    // Types the value into the property's cell of the dock, as a user does.
    void type(const QString &property, const QString &value);
};

void TestDeclaredValues::initTestCase()
{
    // The program is started once for all rows. Each row opens its own files in that same window.
    startProgram();
    // Every test compiles or runs under the real compiler, or checks that it never starts, so
    // without iverilog the whole case fails instead of passing without meaning.
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
    // Combo boxes then open and close without animation, so the key presses on list editors act at
    // once.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestDeclaredValues::init()
{
    // An empty set of library pages keeps earlier libraries out of each row's designs.
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestDeclaredValues::cleanup()
{
    // libraryMap is emptied as each row ends, so the next row does not find entries left by this
    // one.
    leaveFolder();
    libraryMap.clear();
}

void TestDeclaredValues::select(QGraphicsItem *item)
{
    QVERIFY(item);
    view()->scene->clearSelection();
    // Wires and the top are selected directly rather than clicked. A wire's bounding-rect centre
    // need not lie on its line, and the top's centre may fall on an item drawn inside it.
    if (qgraphicsitem_cast<Vywire *>(item) || item == top()) {
        item->setSelected(true);
    } else {
        // The click goes to the viewport at the item's centre, mapped from item to scene to view
        // coordinates, as a mouse press would arrive.
        const QPoint at = view()->mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QVERIFY(item->isSelected());
    // The table must now show the model of this very item. Without this check, a later type()
    // could edit the cells of whatever item was shown before.
    QCOMPARE(table()->model(), static_cast<QAbstractItemModel *>(PropertyOwner::modelOf(item)));
}

QModelIndex TestDeclaredValues::cell(const QString &property) const
{
    QAbstractItemModel *model = table()->model();
    // The scan stops at once if the table has no model; a missing property gives an invalid index,
    // which type() then fails on.
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == property)
            return model->index(row, 1);
    }
    return QModelIndex();
}

void TestDeclaredValues::type(const QString &property, const QString &value)
{
    const QModelIndex index = cell(property);
    QVERIFY(index.isValid());
    // The cell is scrolled into view and made current before its editor is fetched. The dock keeps
    // an editor widget in each value cell, and a cell without one fails at once.
    table()->scrollTo(index);
    table()->setCurrentIndex(index);
    QWidget *editor = table()->indexWidget(index);
    QVERIFY2(editor, qPrintable(property));
    // The editor's kind decides how to type: a list is driven by key, multi-line text and
    // single-line text are replaced whole.
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // The list offers its words; a key picks the one it begins with.
        QVERIFY(list->findText(value) >= 0);
        // One key selects the entry that starts with that letter, so the compare below fails if
        // the first letter lands on another entry, such as a different entry that shares its first
        // letter with the value.
        QTest::keyClicks(list, value.left(1));
        QCOMPARE(list->currentText(), value);
    } else if (auto *text = qobject_cast<QTextEdit *>(editor)) {
        // Selecting all first makes the keys replace the old value instead of adding to it.
        text->selectAll();
        QTest::keyClicks(text, value);
    } else {
        auto *line = qobject_cast<QLineEdit *>(editor);
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, value);
    }
    // The test leaves the cell and delivers deferred deletions before reading back. The final
    // compare then reads the value the model holds, not the text still sitting in an editor.
    table()->setCurrentIndex(QModelIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(cell(property).data().toString(), value);
}

void TestDeclaredValues::refused_data()
{
    QTest::addColumn<QString>("file");     // top.model or tb.test
    QTest::addColumn<QString>("item");     // its path
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("typed");       // in the dock, or brought by the file
    QTest::addColumn<QString>("command");  // Compile, Run or Create Test
    QTest::addColumn<QString>("error");    // Error 1, with its suggestion

    // The text would close a range, add a declaration and an initial block, and open a new range
    // if it were copied unchanged into a port's brackets, so its refusal shows that a Datasize is
    // checked and never passed through.
    const QString injection = "7:0] x; initial $display(\"inj\"); wire [0";
    // Reg on an input or inout is refused wherever the port sits. The four rows cover the design's
    // own ports and those of its drawn block, each under the block's own path.
    QTest::newRow("an input typed reg") << "top.model" << "top>a" << "Datatype" << "reg" << true << "Compile"
                                        << fromOutside("top>a", "an input");
    QTest::newRow("an inout typed reg") << "top.model" << "top>io" << "Datatype" << "reg" << true << "Compile"
                                        << fromOutside("top>io", "an inout");
    QTest::newRow("an input of the drawn block typed reg") << "top.model" << "top#sub>i" << "Datatype" << "reg"
                                                           << true << "Compile" << fromOutside("top#sub>i", "an input");
    QTest::newRow("an inout of the drawn block typed reg") << "top.model" << "top#sub>b" << "Datatype" << "reg"
                                                           << true << "Compile" << fromOutside("top#sub>b", "an inout");
    QTest::newRow("statements typed as a Datasize")
        << "top.model" << "top>a" << "Datasize" << injection << true << "Compile" << datasizeError("top>a", injection);
    QTest::newRow("statements in a file's Datasize")
        << "top.model" << "top#sub>o" << "Datasize" << injection << false << "Compile"
        << datasizeError("top#sub>o", injection);
    // N*1 is an expression that would only amount to N, yet the row expects the Datasize error for
    // it.
    QTest::newRow("an expression typed as a width") << "top.model" << "top#sub>i" << "Datasize" << "N*1" << true
                                                    << "Compile" << datasizeError("top#sub>i", "N*1");
    // The trailing line break comes only from a file, so the row checks the value a file brings
    // rather than one typed into the dock.
    QTest::newRow("a line break in a file's Datasize") << "top.model" << "top>y" << "Datasize" << "W-1:0\n" << false
                                                       << "Compile" << datasizeError("top>y", "W-1:0\n");
    QTest::newRow("a Datatype from a file")
        << "top.model" << "top>y" << "Datatype" << "foo" << false << "Compile"
        << "Datatype \"foo\" of \"top>y\" is not a data type the Verilog generator knows.\n\tPlease choose wire or "
           "reg.";
    QTest::newRow("an integer port from a file")
        << "top.model" << "top>q" << "Datatype" << "integer" << false << "Compile"
        << "Port \"top>q\" is declared integer, which its direction line can not match: an integer has 32 bits of "
           "its own.\n\tPlease make its Datatype reg, with the Datasize it needs.";
    // An entry with no "=" names the whole entry. In "N=4;M;" the error names M alone: the empty
    // piece after the last ";" is not reported.
    QTest::newRow("a parameter without a value typed") << "top.model" << "top" << "Parameters" << "W" << true
                                                       << "Compile" << entryError("top", "W");
    QTest::newRow("a drawn block's parameter without a value from a file")
        << "top.model" << "top#sub" << "Parameters" << "N=4;M;" << false << "Compile" << entryError("top#sub", "M");
    QTest::newRow("a parameter declared twice")
        << "top.model" << "top#sub" << "Parameters" << "N=4;N=5" << true << "Compile"
        << "Parameters of \"top#sub\" declare \"N\" twice.\n\tPlease remove one of them.";
    // The whole entry, comment included, is named, since everything after // would be lost on the
    // one line the generator writes.
    QTest::newRow("a comment in the Parameters typed")
        << "top.model" << "top" << "Parameters" << "W=4 // bits" << true << "Compile"
        << "Parameters entry \"W=4 // bits\" of \"top\" holds a comment, which the line the generator writes it "
           "into can not carry.\n\tPlease keep comments in the Code.";
    // Names iverilog can not bind: each where it would have to be declared.
    const auto unbound = [](const QString &what, const QString &name, const QString &scope) {
        return what + " names \"" + name + "\", which \"" + scope
               + "\" does not declare as a parameter.\n\tPlease declare " + name + " in the Parameters of \""
               + scope + "\", or with parameter or localparam in its Code.";
    };
    QTest::newRow("a width naming no parameter, typed")
        << "top.model" << "top>a" << "Datasize" << "X-1:0" << true << "Compile"
        << unbound("Datasize \"X-1:0\" of \"top>a\"", "X", "top");
    QTest::newRow("a width naming a port, from a file")
        << "top.model" << "top>q" << "Datasize" << "a:0" << false << "Compile"
        << "Datasize \"a:0\" of \"top>q\" names \"a\", a port of \"top\", where only a parameter can stand.\n\t"
           "Please declare a in the Parameters of \"top\", or with parameter or localparam in its Code.";
    // W belongs to top, so the block's port cannot use it; the scope named is top#sub, where it
    // would have to be declared.
    QTest::newRow("a drawn block's width naming its parent's parameter, typed")
        << "top.model" << "top#sub>i" << "Datasize" << "W" << true << "Compile"
        << unbound("Datasize \"W\" of \"top#sub>i\"", "W", "top#sub");
    QTest::newRow("a value naming no parameter, typed")
        << "top.model" << "top" << "Parameters" << "W=4;D=X*2" << true << "Compile"
        << unbound("Parameters entry \"D=X*2\" of \"top\"", "X", "top");
    QTest::newRow("a reserved parameter name, from a file")
        << "top.model" << "top#sub" << "Parameters" << "N=4;logic=1" << false << "Compile"
        << "Parameters entry \"logic=1\" of \"top#sub\" names the parameter \"logic\", a word iverilog reserves.\n\t"
           "Please give the parameter another name.";
    // The override is checked only at Run, since it belongs to the bench. DEPTH would have to be
    // visible in tb, where the instance stands.
    QTest::newRow("an override the bench can not bind, at Run")
        << "tb.test" << "tb#dut" << "Parameters" << "W=DEPTH" << true << "Run"
        << "Parameters entry \"W=DEPTH\" of \"tb#dut\" names \"DEPTH\", which its instance in \"tb\" can not see: the "
           "values of a placed block stand in the scope of the design that places it.\n\tPlease give the value in "
           "numbers, or declare DEPTH in the Parameters of \"tb\", or with parameter or localparam in its Code.";
    // Two Time_Scale rows are refused at Run and one at Compile, so both commands are shown to
    // check the bench's scale.
    QTest::newRow("a time scale without precision, at Run") << "tb.test" << "tb" << "Time_Scale" << "1ns" << true
                                                            << "Run" << scaleError("1ns");
    QTest::newRow("a time scale finer than its precision") << "tb.test" << "tb" << "Time_Scale" << "1ps/1ns"
                                                           << true << "Compile" << scaleError("1ps/1ns");
    // A directive smuggled after a sound scale must also be refused. The text is kept whole in the
    // error, line break included.
    QTest::newRow("a directive after the time scale, from a file")
        << "tb.test" << "tb" << "Time_Scale" << "1ns/1ps\n`define X" << false << "Run"
        << scaleError("1ns/1ps\n`define X");
    // The message names both ends of the join, the bench's p and the design's io, reached through
    // the instance dut.
    QTest::newRow("a bench reg on the inout")
        << "tb.test" << "tb>p" << "Datatype" << "reg" << true << "Compile"
        << "Port \"tb>p\" is declared reg, but the inout port \"tb#dut>io\" is joined to it: an inout can only be "
           "joined to a net.\n\tPlease make its Datatype wire; an assign in the Code can drive it.";
    QTest::newRow("Create Test of statements typed as a Datasize")
        << "top.model" << "top>y" << "Datasize" << injection << true << "Create Test"
        << datasizeError("top>y", injection);
    // The trailing ";" makes "wire;" not a Datatype the generator knows, even though it starts
    // with one.
    QTest::newRow("Create Test of a Datatype from a file")
        << "top.model" << "top>io" << "Datatype" << "wire;" << false << "Create Test"
        << "Datatype \"wire;\" of \"top>io\" is not a data type the Verilog generator knows.\n\tPlease choose wire "
           "or reg.";
}

// The value stays as typed or read: the dock shows it, Save keeps it; the
// command says why it stops, and no compiler, simulator or bench comes.
void TestDeclaredValues::refused()
{
    QFETCH(QString, file);
    QFETCH(QString, item);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(bool, typed);
    QFETCH(QString, command);
    QFETCH(QString, error);

    const bool bench = file == "tb.test";
    // A typed row writes the files unchanged and types the value later; a file row puts the value
    // into the file before it is opened.
    const Edits edits = typed ? Edits() : Edits{item, property, value};
    // top.model is always written because the bench's dut refers to Current/top.model. Bench rows
    // leave it unchanged and put their edits on tb.test.
    QVERIFY(writeTop(path(""), bench ? Edits() : edits));
    if (bench)
        QVERIFY(writeBench(path(""), edits));
    showWindow(Until::Active);
    window->openCommandLineFile(path(file));
    // The check confirms that the right file opened, tb for bench rows and top otherwise, before
    // any path is resolved against it.
    QCOMPARE(top()->name(), QString(bench ? "tb" : "top"));
    QGraphicsItem *target = itemAt(top(), item);
    select(target);
    if (typed)
        type(property, value);
    else
        QCOMPARE(cell(property).data().toString(), value);

    // The console length and tab count are taken before the command, so only what the command adds
    // is checked, and any new tab would show.
    const int said = console().size();
    const int tabs = tab()->count();
    // The spy watches the output pane's child process. Zero starts afterwards proves that neither
    // the compiler nor the simulator was launched.
    QSignalSpy started(window->output->childProcess(), &QProcess::started);
    if (command == "Create Test")
        view()->scene->createTestAction->trigger();
    else
        menuAction(window.get(), command)->trigger();
    const QString shown = console().mid(said);
    // The error must be numbered 1 and no Error 2 may follow, so the single bad value yields one
    // message only.
    QVERIFY2(shown.contains("Error 1:" + error), qPrintable(shown));
    QVERIFY2(!shown.contains("Error 2:"), qPrintable(shown));
    QCOMPARE(started.count(), 0);
    QCOMPARE(tab()->count(), tabs);
    // No verilog folder appears, so the refusal comes before any Verilog text is written.
    QVERIFY(!QFileInfo::exists(path("verilog")));
    QCOMPARE(cell(property).data().toString(), value);
    // Compile and Run wrote the design as it stands.
    if (command != "Create Test" && typed) {
        DesignDocument reader;
        QVERIFY(reader.open(path(file)));
        // Reading from the root element with no parent gives a new top, held by the unique_ptr so
        // it is freed when the test returns, failures included.
        reader.readModule(nullptr, reader.element);
        std::unique_ptr<Vymodule> back(qgraphicsitem_cast<Vymodule *>(reader.root));
        QVERIFY(back);
        QGraphicsItem *saved = itemAt(back.get(), item);
        QVERIFY(saved);
        // The saved value equals the refused one, so the check stops the build but leaves the
        // user's text untouched on disk.
        QCOMPARE(PropertyOwner::ofItem(saved)->propertyValue(property), value);
    }
}

// The design with every Datatype the dock offers on every direction that
// takes it (wire inputs and inouts, wire and reg outputs), on the design and
// its drawn block, and its bench (reg stimulus, wire observation): Compile
// compiles each clean under iverilog -Wall, Run runs the bench, and Create
// Test makes a bench of the module.
void TestDeclaredValues::soundValuesCompile()
{
    QVERIFY(writeTop(path("")));
    QVERIFY(writeBench(path("")));
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    compileInWindow(window.get());
    // "rror" matches both "Error" and "error", so any error line fails the row; top.vvp must also
    // exist.
    QVERIFY2(QFileInfo::exists(path("top.vvp")) && !console().contains("rror"), qPrintable(console()));
    QString warnings = wallWarnings(path(""));
    // On failure the warnings are printed together with the generated Verilog, so the line that
    // caused them can be read.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));

    const int tabs = tab()->count();
    // Create Test is run on the open module and must add one tab with a new bench, named after the
    // module.
    view()->scene->createTestAction->trigger();
    QCOMPARE(tab()->count(), tabs + 1);
    QCOMPARE(top()->name(), QString("top_test[*]"));

    window->openCommandLineFile(path("tb.test"));
    QCOMPARE(top()->name(), QString("tb"));
    compileInWindow(window.get());
    QVERIFY2(QFileInfo::exists(path("tb.vvp")) && !console().contains("rror"), qPrintable(console()));
    warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
    // Run follows a clean compile of the bench. The process gets up to 30 seconds to end before
    // its output is checked.
    menuAction(window.get(), "Run")->trigger();
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 30000);
    // r = 5 gives w=5 through the drawn block and v=6 through the Code's a + 1.
    QTRY_VERIFY2(console().contains("w=5 v=6"), qPrintable(console()));
}

void TestDeclaredValues::everydayValuesRun_data()
{
    // The three edit lists are read three entries at a time, as apply() does: path, property,
    // value.
    QTest::addColumn<Edits>("design"); // top.model
    QTest::addColumn<Edits>("bench");  // tb.test
    QTest::addColumn<Edits>("typed");  // typed into the dock on top.model, which Compile saves
    QTest::addColumn<QStringList>("printed");

    // The design shows its values, its drawn block sub its own, and the
    // bench's instance dut overrides some of the design's.
    const QString topCode = "always @(*) q = a + 1;\n";
    const QString subCode = "always @(*) o = i;\n";
    // Each Code ends with a display one unit after start, so the printed values are those after
    // elaboration and overrides.
    auto shows = [](const QString &format, const QString &values) {
        return "initial #1 $display(\"" + format + "\", " + values + ");";
    };
    // Separators inside strings must stay: "top; one" keeps its ";", and "dut, two" keeps its ",".
    // The override replaces NAME, so "%s, %s" prints "dut, two, mem.hex".
    QTest::newRow("strings")
        << Edits{"top", "Parameters", "W=4; INIT_FILE = \"mem.hex\"; NAME = \"top; one\"",
                 "top", "Code", topCode + shows("%s, %s", "NAME, INIT_FILE"),
                 "top#sub", "Parameters", "N=4, NAME = \"sub\"",
                 "top#sub", "Code", subCode + shows("%s", "NAME")}
        << Edits{"tb#dut", "Parameters", "NAME = \"dut, two\""} << Edits() << QStringList{"dut, two, mem.hex", "sub"};
    // Entries hold "<=" and "!=", which contain "=". With DEPTH overridden to 2, LOG = 1 and NE =
    // 2 != 16 = 1; in sub, D = 64 gives $clog2(64) = 6.
    QTest::newRow("conditions and comparisons")
        << Edits{"top", "Parameters", "W=4;DEPTH = 16;LOG = (DEPTH <= 2) ? 1 : $clog2(DEPTH);NE = DEPTH != 16",
                 "top", "Code", topCode + shows("log=%0d ne=%0d", "LOG, NE"),
                 "top#sub", "Parameters", "N=4;D = 64;L = (D <= 2) ? 1 : $clog2(D)",
                 "top#sub", "Code", subCode + shows("l=%0d", "L")}
        << Edits{"tb#dut", "Parameters", "DEPTH = 2"} << Edits() << QStringList{"log=1 ne=1", "l=6"};
    // The override changes RUN to 2'b10 (2), S to -3 and R to 2.5, while IDLE stays 0 and COUNT 4:
    // "0 2 4 -3 2.5".
    QTest::newRow("types and ranges before the name")
        << Edits{"top", "Parameters", "W=4;[1:0] IDLE = 2'b00, RUN = 2'b01;integer COUNT = 4;signed S = -4;real R = 1.5",
                 "top", "Code", topCode + shows("%0d %0d %0d %0d %.1f", "IDLE, RUN, COUNT, S, R"),
                 "top#sub", "Parameters", "N=4;[2:0] STATE = 3'd5;real HALF = 0.5",
                 "top#sub", "Code", subCode + shows("%0d %.1f", "STATE, HALF")}
        << Edits{"tb#dut", "Parameters", "RUN = 2'b10; S = -3; R = 2.5"} << Edits()
        << QStringList{"0 2 4 -3 2.5", "5 0.5"};
    // PAIR becomes {2'b11, 2'b00}, which prints 1100; ONES uses the block's own N=4 and prints
    // 1111.
    QTest::newRow("concatenations and replications")
        << Edits{"top", "Parameters", "W=4;ZERO = {8{1'b0}}, PAIR = {2'b01, 2'b10}",
                 "top", "Code", topCode + shows("%b %b", "ZERO, PAIR"),
                 "top#sub", "Parameters", "N=4;ONES = {N{1'b1}}",
                 "top#sub", "Code", subCode + shows("%b", "ONES")}
        << Edits{"tb#dut", "Parameters", "PAIR = {2'b11, 2'b00}"} << Edits() << QStringList{"00000000 1100", "1111"};
    // The parameter calls a function declared in the Code: ~4'b0011 is 4'b1100, printed as 12.
    QTest::newRow("a constant function of the Code")
        << Edits{"top", "Parameters", "W=4;C1 = f1(4'b0011)",
                 "top", "Code", topCode + "function [3:0] f1(input [3:0] x);\n\tf1 = ~x;\nendfunction\n"
                                    + shows("c1=%0d", "C1")}
        << Edits() << Edits() << QStringList{"c1=12"};
    // With W=4, $clog2(4) is 2, and {2{2'b10}} is 1010. These values are typed, not written to the
    // file, so they reach the bench only because Compile saves top.model.
    QTest::newRow("values typed in the dock")
        << Edits{"top", "Code", topCode + shows("%s %0d %b", "NAME, LOG, Z")} << Edits()
        << Edits{"top", "Parameters", "W=4; NAME = \"typed\"; LOG = (W <= 2) ? 1 : $clog2(W); [3:0] Z = {2{2'b10}}"}
        << QStringList{"typed 2 1010"};
    // A signed shift through signed ports of the drawn block.
    QTest::newRow("signed ports")
        << Edits{"top#sub>i", "Datatype", "wire signed", "top#sub>o", "Datatype", "reg signed",
                 "top#sub", "Code", "always @(*) o = i >>> 1;"}
        << Edits{"tb", "Code", "initial begin\n\tr = 4'b1010;\n\t#1 $display(\"w=%b\", w);\n\t$finish;\nend"}
        << Edits() << QStringList{"w=1101"};
    // With W=4 the three widths are 4, 4 and 3:0, the same as before, so the run still prints w=5
    // v=6.
    QTest::newRow("widths with blanks, a sign and a condition")
        << Edits{"top>a", "Datasize", " W", "top>y", "Datasize", "+4", "top>q", "Datasize", "W > 1 ? W - 1 : 0 : 0"}
        << Edits() << Edits() << QStringList{"w=5 v=6"};
    QTest::newRow("a time scale with a comment")
        << Edits() << Edits{"tb", "Time_Scale", "1ns/1ps // as the bench runs"} << Edits() << QStringList{"w=5 v=6"};
    // The text declares no net by the wire from the design's input: its
    // Datatype is written nowhere.
    QTest::newRow("a wire typed reg that the text does not declare")
        << Edits() << Edits() << Edits{"top~top_a", "Datatype", "reg"} << QStringList{"w=5 v=6"};
}

// Values of everyday Verilog, on the design, on its drawn block and as the
// bench's override: the check passes them, Compile writes them so that
// iverilog -Wall takes them clean, and Run prints what they imply.
void TestDeclaredValues::everydayValuesRun()
{
    QFETCH(Edits, design);
    QFETCH(Edits, bench);
    QFETCH(Edits, typed);
    QFETCH(QStringList, printed);

    QVERIFY(writeTop(path(""), design));
    QVERIFY(writeBench(path(""), bench));
    showWindow(Until::Active);
    // Typed values exist only in the dock until Compile saves top.model. That must happen before
    // the bench is opened, since the bench reads the file.
    if (!typed.isEmpty()) {
        window->openCommandLineFile(path("top.model"));
        QCOMPARE(top()->name(), QString("top"));
        // The same three-at-a-time stepping as apply() is used here; a trailing incomplete group
        // is never typed.
        for (int i = 0; i + 2 < typed.size(); i += 3) {
            select(itemAt(top(), typed.at(i)));
            type(typed.at(i + 1), typed.at(i + 2));
        }
        compileInWindow(window.get());
        QVERIFY2(QFileInfo::exists(path("top.vvp")) && !console().contains("rror"), qPrintable(console()));
    }
    window->openCommandLineFile(path("tb.test"));
    QCOMPARE(top()->name(), QString("tb"));
    compileInWindow(window.get());
    QVERIFY2(QFileInfo::exists(path("tb.vvp")) && !console().contains("rror"), qPrintable(console()));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
    // The console length is taken after the compile, so the printed lines must come from this run
    // alone.
    const int said = console().size();
    menuAction(window.get(), "Run")->trigger();
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 30000);
    for (const QString &line : printed)
        QTRY_VERIFY2(console().mid(said).contains(line), qPrintable(console().mid(said) + "\n" + verilogListing(path("verilog"))));
}

// QTEST_MAIN builds the application the window needs and runs each private slot, once per data row
// for the two data-driven tests.
QTEST_MAIN(TestDeclaredValues)
#include "tst_declaredvalues.moc"
