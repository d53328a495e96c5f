// What Compile and Run build is what the windows show, through the main
// window as a user works in it, with real files in a temporary folder and
// the real iverilog and vvp: blocks drawn with Code of their own, a changed
// design open in another tab, designs that did not change left as they are
// on disk, Refresh saying what it changed, and a change made in the
// property dock on the canvas at once.
#include <QtTest>
#include <QAction>
#include <QGraphicsScene>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "designdocument.h"
#include "filestamp.h"
#include "globals.h"
#include "graph.h"
#include "mousemove.h"
#include "output.h"
#include "platform.h"
#include "property.h"
#include "scene.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/useranswers.h"
#include "shell/widthdesigns.h"
#include "tab.h"
#include "toolbox.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"
#include "workbench/designbuilder.h"

namespace {

bool save(Vymodule *top, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool written = DesignDocument(top).save(path) && backDate(path);
    delete top;
    return written;
}

// lib/inc.model: y = a + 1 on four bits.
bool writeIncrement(const QString &path)
{
    Vymodule *inc = makeBlock("inc");
    inc->setPropertyValue("File", "lib/inc.model");
    makePort(inc, "a", "input", "4");
    makePort(inc, "y", "output", "4");
    inc->setPropertyValue("Code", "assign y = a + 1;");
    inc->arrangePorts();
    return save(inc, path);
}

// inc_test.test: the bench of lib/inc.model, showing y for a = 5.
bool writeIncrementBench(const QString &path)
{
    Vymodule *tb = makeBlock("inc_test", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/inc_test.test");
    Vymodule *dut = makeModel("dut", tb, "inc", "lib/inc.model");
    dut->setPos(250, 150);
    makeWire(makePort(tb, "a", "input", "4", "reg"), makePort(dut, "a", "input", "4"));
    makeWire(makePort(dut, "y", "output", "4"), makePort(tb, "y", "output", "4"));
    dut->arrangePorts();
    tb->arrangePorts();
    tb->setPropertyValue("Code", "initial begin\n\ta = 5;\n\t#1 $display(\"y=%0d\", y);\n\t$finish;\nend");
    return save(tb, path);
}

// lib/adder.model with the given input ports and the output y.
bool writeAdder(const QString &path, const QStringList &inputs)
{
    Vymodule *adder = makeBlock("adder");
    for (const QString &input : inputs)
        makePort(adder, input, "input", "4");
    makePort(adder, "y", "output", "4");
    adder->arrangePorts();
    return save(adder, path);
}

// lib/adder.model with the given ports: name, Inout and Datasize each.
bool writeAdderPorts(const QString &path, const QList<QStringList> &ports)
{
    Vymodule *adder = makeBlock("adder");
    for (const QStringList &port : ports)
        makePort(adder, QString(), port.at(1), port.at(2))->setNameAsRead(port.at(0));
    adder->arrangePorts();
    return save(adder, path);
}

// top.model placing lib/adder.model as u1, its a, b and y wired to the top.
bool writeAdderUser(const QString &path)
{
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vymodule *u1 = makeModel("u1", top, "adder", "lib/adder.model");
    u1->setPos(250, 150);
    for (const char *name : {"a", "b"})
        makeWire(makePort(top, name, "input", "4"), makePort(u1, name, "input", "4"));
    makeWire(makePort(u1, "y", "output", "4"), makePort(top, "y", "output", "4"));
    u1->arrangePorts();
    top->arrangePorts();
    return save(top, path);
}

// top.model: the drawn block sub (shadowed, as every child block is) with
// the ports i and o, wired to the top's a and y.
bool writeDrawnBlock(const QString &path)
{
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vymodule *sub = makeBlock("sub", top);
    sub->setPos(250, 150);
    makeWire(makePort(top, "a", "input"), makePort(sub, "i", "input"));
    makeWire(makePort(sub, "o", "output"), makePort(top, "y", "output"));
    sub->arrangePorts();
    top->arrangePorts();
    return save(top, path);
}

// bench.test: a test bench with the ports a (reg) and o (wire) of the width.
bool writeWidthBench(const QString &path, int bits)
{
    Vymodule *tb = makeBlock("bench", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/bench.test");
    makePort(tb, "a", "input", QString::number(bits), "reg");
    makePort(tb, "o", "output", QString::number(bits));
    tb->arrangePorts();
    return save(tb, path);
}

// Adds to a design file the wire "lost" from its port a to a port its
// block gone does not have, as a file written elsewhere may hold.
bool addLostWire(const QString &path, const QString &top)
{
    QByteArray text = bytesOf(path);
    const int end = text.lastIndexOf("</Module>");
    if (end < 0)
        return false;
    text.insert(end, "<Wire Name=\"lost\" From=\"" + top.toUtf8() + ">a\" To=\"" + top.toUtf8() + "#gone>x\"/>");
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The console's lines from a place on, without the mark each line begins with.
QStringList linesAfter(const QString &text, int from)
{
    QStringList lines = text.mid(from).split('\n', Qt::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.startsWith("|>"))
            line.remove(0, 2);
    }
    return lines;
}

} // namespace

class TestBuildShown : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void drawnBlocksRunTheirCode();
    void parametersNamingEachOther_data();
    void parametersNamingEachOther();
    void childWireNotAttached();
    void otherOpenDesigns_data();
    void otherOpenDesigns();
    void refreshSaysWhatItChanged();
    void refreshNamesEveryChange_data();
    void refreshNamesEveryChange();
    void dockChangeShownAtOnce_data();
    void dockChangeShownAtOnce();

private:
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        return view()->mapFromScene(item->mapToScene(local));
    }
    void click(QPoint pos) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, pos); }
    void tool(const QString &word);
    Vymodule *drawBlock(QPointF where);
    Vyport *drawPort(Vymodule *block, QPointF where, const QString &name, const QString &datasize);
    void wire(Vyport *from, Vyport *to);
    // Sets a cell of the table the dock shows, as its editor commits it.
    void setCell(Vybject *item, const QString &property, const QString &value);
    // The menu command that asks for a file, the file dialog answered.
    void withFile(const QString &word, const QString &file);
    void waitForProcess(const QString &file);
    // Compile and Run by their keys, both waited for: where the console
    // stood before them.
    int compileAndRun(const QString &bench);
    QImage canvas() const { return view()->viewport()->grab().toImage(); }
};

void TestBuildShown::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty() || QStandardPaths::findExecutable("vvp").isEmpty())
        QFAIL("iverilog and vvp are needed");
}

void TestBuildShown::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestBuildShown::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

void TestBuildShown::tool(const QString &word)
{
    QAction *action = menuAction(window.get(), word);
    QVERIFY2(action, qPrintable(word));
    action->trigger();
    QCOMPARE(tab()->toolWord, word);
}

Vymodule *TestBuildShown::drawBlock(QPointF where)
{
    const int before = top()->modules.size();
    tool("Module");
    click(at(top(), where));
    return top()->modules.size() > before ? top()->modules.last() : nullptr;
}

// The Port tool on the edge of the block nearest to where; the port named
// and sized in its cells.
Vyport *TestBuildShown::drawPort(Vymodule *block, QPointF where, const QString &name, const QString &datasize)
{
    const int before = block->realPorts().size();
    tool("Port");
    const QPoint pos = at(block, where);
    // The preview port comes when the pointer enters the block.
    mouseMoveHeld(view()->viewport(), at(top(), QPointF(-40, -40)), Qt::NoButton);
    mouseMoveHeld(view()->viewport(), pos, Qt::NoButton);
    mouseMoveHeld(view()->viewport(), pos + QPoint(1, 0), Qt::NoButton);
    click(pos + QPoint(1, 0));
    if (block->realPorts().size() == before)
        return nullptr;
    Vyport *made = block->realPorts().last();
    setCell(made, "Name", name);
    setCell(made, "Datasize", datasize);
    return made;
}

void TestBuildShown::wire(Vyport *from, Vyport *to)
{
    QVERIFY(from && to);
    const int before = top()->wires.size();
    tool("Connect");
    const QPoint a = at(from, from->rect.center());
    const QPoint b = at(to, to->rect.center());
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, a);
    mouseMoveHeld(view()->viewport(), (a + b) / 2);
    mouseMoveHeld(view()->viewport(), b);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY2(top()->wires.size() == before + 1, qPrintable(console()));
}

void TestBuildShown::setCell(Vybject *item, const QString &property, const QString &value)
{
    QStandardItemModel *model = item->propertyModel();
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        if (model->index(row, 0).data().toString() == property) {
            QVERIFY(model->flags(model->index(row, 1)) & Qt::ItemIsEditable);
            QVERIFY(model->setData(model->index(row, 1), value));
            return;
        }
    }
    QFAIL(qPrintable("no property " + property));
}

void TestBuildShown::withFile(const QString &word, const QString &file)
{
    UserAnswers answers;
    answers.file(file);
    menuAction(window.get(), word)->trigger();
    QVERIFY(answers.done());
    QVERIFY(QFileInfo(file).isFile());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestBuildShown::waitForProcess(const QString &file)
{
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(file) && process->state() == QProcess::NotRunning,
                              qPrintable(console()), 20000);
}

int TestBuildShown::compileAndRun(const QString &bench)
{
    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F4);
    waitForProcess(path(bench + ".vvp"));
    QTest::keyClick(window.get(), Qt::Key_F6);
    waitForProcess(path(bench + ".vcd"));
    return said;
}

// Two blocks drawn with Code of their own, one with a parameter in its
// widths, wired, saved, given a test bench: the simulation shows what their
// Code computes, and nothing warns.
void TestBuildShown::drawnBlocksRunTheirCode()
{
    showWindow(Until::Active);
    Vyport *a = drawPort(top(), {30, 150}, "a", "4");
    Vyport *b = drawPort(top(), {30, 450}, "b", "4");
    Vyport *n = drawPort(top(), {870, 150}, "n", "4");
    Vyport *s = drawPort(top(), {870, 450}, "s", "4");
    QVERIFY(a && b && n && s);
    QCOMPARE(n->propertyValue("Inout"), QString("output"));

    Vymodule *inv = drawBlock({400, 150});
    QVERIFY(inv);
    setCell(inv, "Name", "inv");
    setCell(inv, "Parameters", "W=4;");
    setCell(inv, "Code", "assign y = ~a;");
    Vyport *invA = drawPort(inv, {5, 50}, "a", "W-1:0");
    Vyport *invY = drawPort(inv, {95, 50}, "y", "W-1:0");
    Vymodule *add = drawBlock({400, 450});
    QVERIFY(add);
    setCell(add, "Name", "add");
    setCell(add, "Code", "assign s = a + b;");
    Vyport *addA = drawPort(add, {5, 25}, "a", "4");
    Vyport *addB = drawPort(add, {5, 75}, "b", "4");
    Vyport *addS = drawPort(add, {95, 50}, "s", "4");
    QVERIFY(invA && invY && addA && addB && addS);
    QCOMPARE(invY->propertyValue("Inout"), QString("output"));
    wire(a, invA);
    wire(a, addA);
    wire(b, addB);
    wire(invY, n);
    wire(addS, s);
    withFile("Saveas", path("calc.model"));
    QCOMPARE(top()->name(), QString("calc"));

    view()->scene->createTestAction->trigger();
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QString("calc_test"));
    const int placed = top()->modules.size();
    tab()->recieve_tool("Current/calc.model");
    click(at(top(), {450, 300}));
    QCOMPARE(top()->modules.size(), placed + 1);
    Vymodule *dut = top()->modules.last();
    for (Vyport *port : top()->realPorts()) {
        Vyport *other = dut->findPort(port->name());
        if (port->propertyValue("Inout") == "output")
            wire(other, port);
        else
            wire(port, other);
    }
    tool("Select");
    setCell(top(), "Code",
            "initial begin\n\ta = 4'd10;\n\tb = 4'd3;\n\t#1 $display(\"n=%0d s=%0d\", n, s);\n\t$finish;\nend");
    withFile("Save", path("calc_test.test"));

    const int said = compileAndRun("calc_test");
    const QString shown = console().mid(said);
    QVERIFY2(shown.contains("n=5 s=13") && !shown.contains("Warning") && !shown.contains("rror"),
             qPrintable(shown + "\n" + QString::fromUtf8(bytesOf(path("verilog/calc.v")))));
}

void TestBuildShown::parametersNamingEachOther_data()
{
    QTest::addColumn<QString>("block");      // "model": placed from m.model; "drawn": drawn on the canvas
    QTest::addColumn<QString>("parameters"); // typed into both blocks; empty: the model's as placed
    QTest::addColumn<int>("bits");           // P1: the width of the blocks' ports and the net between
    QTest::addColumn<QString>("instance");   // how the bench places the first block
    QTest::newRow("a placed model with its defaults") << "model" << "" << 2 << "\tm u0(";
    QTest::newRow("a placed model, P0 changed") << "model" << "P0=3; P1=P0*2;" << 6 << "\tm #(.P0(3)) u0(";
    QTest::newRow("a placed model, P1 given in numbers") << "model" << "P0=1; P1=5;" << 5 << "\tm #(.P1(5)) u0(";
    QTest::newRow("a drawn block") << "drawn" << "P0=1; P1=P0*2;" << 2 << "\tu0 u0(";
    QTest::newRow("a drawn block, P0 changed") << "drawn" << "P0=3; P1=P0*2;" << 6 << "\tu0 u0(";
}

// Two blocks whose Parameters P0=1; P1=P0*2; size their ports P1-1:0,
// chained between the ports of a test bench: Compile and Run build it clean,
// and the simulation shows the net between them, the instance's P1 and the
// bits through both as wide as the Parameters say.
void TestBuildShown::parametersNamingEachOther()
{
    QFETCH(QString, block);
    QFETCH(QString, parameters);
    QFETCH(int, bits);
    QFETCH(QString, instance);
    QVERIFY(writeModule(path("m.model"), "m", "P0=1; P1=P0*2;", "P1-1:0"));
    QVERIFY(writeWidthBench(path("bench.test"), bits));
    showWindow(Until::Active);
    window->openCommandLineFile(path("bench.test"));
    QCOMPARE(top()->name(), QString("bench"));

    Vymodule *u[2];
    for (int n = 0; n < 2; ++n) {
        const QPointF where(190 + 220 * n, 200);
        if (block == "model") {
            const int placed = top()->modules.size();
            tab()->recieve_tool("Current/m.model");
            click(at(top(), where));
            QCOMPARE(top()->modules.size(), placed + 1);
            u[n] = top()->modules.last();
            QCOMPARE(u[n]->propertyValue("Parameters"), QString("P0=1; P1=P0*2;"));
        } else {
            u[n] = drawBlock(where);
            QVERIFY(u[n]);
            setCell(u[n], "Code", "assign y = a;");
            QVERIFY(drawPort(u[n], {5, 50}, "a", "P1-1:0"));
            QVERIFY(drawPort(u[n], {95, 50}, "y", "P1-1:0"));
        }
        tool("Select");
        setCell(u[n], "Name", QString("u%1").arg(n));
        if (!parameters.isEmpty())
            setCell(u[n], "Parameters", parameters);
    }
    wire(top()->findPort("a"), u[0]->findPort("a"));
    wire(u[0]->findPort("y"), u[1]->findPort("a"));
    wire(u[1]->findPort("y"), top()->findPort("o"));
    const QString net = top()->wires.at(1)->name();
    tool("Select");
    setCell(top(), "Code",
            "initial begin\n\ta = -1;\n\t#1 $display(\"bits=%0d P1=%0d net=%0d o=%0d\", $bits(" + net + "), u0.P1, "
                + net + ", o);\n\t$finish;\nend");

    const int said = compileAndRun("bench");
    const QString shown = console().mid(said);
    const QString generated = QString::fromUtf8(bytesOf(path("verilog/bench.v")));
    const QString all = QString::number((1 << bits) - 1);
    QVERIFY2(linesAfter(console(), said).contains(QString("bits=%1 P1=%1 net=%2 o=%2").arg(bits).arg(all))
                 && !shown.contains("Warning") && !shown.contains("rror"),
             qPrintable(shown + "\n" + generated));
    QVERIFY2(generated.contains(instance), qPrintable(generated));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
}

// A placed model whose file holds a wire that names no port: Compile
// builds the model without it, and the console names the wire as opening
// the file would.
void TestBuildShown::childWireNotAttached()
{
    const QString lib = path("lib");
    QVERIFY(writeIncrement(lib + "/inc.model"));
    QVERIFY(addLostWire(lib + "/inc.model", "inc"));
    QVERIFY(writeIncrementBench(path("inc_test.test")));
    showWindow(Until::Active);
    window->toolBox->addLibrary("lib", lib);
    window->openCommandLineFile(path("inc_test.test"));
    QCOMPARE(top()->name(), QString("inc_test"));

    const int said = compileAndRun("inc_test");
    const QStringList lines = linesAfter(console(), said);
    const QString warning = "Warning: the wire \"lost\" from inc>a to inc#gone>x is not attached: its end inc#gone>x "
                            "names no port.";
    int generating = -1;
    for (int n = 0; n < lines.size() && generating < 0; ++n) {
        if (lines.at(n).startsWith("Generating ") && lines.at(n).endsWith("/verilog/inc.v..."))
            generating = n;
    }
    // Said with the file it stands in.
    QVERIFY2(generating >= 0 && lines.value(generating + 1) == warning && lines.count(warning) == 1
                 && lines.contains("y=6"),
             qPrintable(lines.join('\n')));
    QVERIFY2(!lines.join('\n').contains("rror"), qPrintable(lines.join('\n')));
}

void TestBuildShown::otherOpenDesigns_data()
{
    QTest::addColumn<QString>("child"); // what happens to the open child design
    QTest::addColumn<QString>("shown"); // what the simulation shows; empty: no build
    QTest::newRow("changed in its tab") << "changed" << "y=7";
    QTest::newRow("unchanged") << "unchanged" << "y=6";
    QTest::newRow("its folder gone, so it cannot be saved") << "gone" << "";
}

// The bench compiles the child from its file: a changed child open in
// another tab is saved first and the console names it; unchanged designs
// are not written at all; a child that cannot be saved stops the build.
void TestBuildShown::otherOpenDesigns()
{
    QFETCH(QString, child);
    QFETCH(QString, shown);
    const QString lib = path("lib");
    const QString childFile = lib + "/inc.model";
    const QString benchFile = path("inc_test.test");
    QVERIFY(writeIncrement(childFile));
    QVERIFY(writeIncrementBench(benchFile));
    const Stamp childBefore = stampOf(childFile);
    const Stamp benchBefore = stampOf(benchFile);

    showWindow(Until::Active);
    window->toolBox->addLibrary("lib", lib);
    window->openCommandLineFile(childFile);
    Design *inc = tab()->currentDesign();
    withFile("Open", benchFile);
    Design *bench = tab()->currentDesign();
    QCOMPARE(tab()->count(), 2);
    QVERIFY(inc != bench);

    if (child == "changed") {
        tab()->setCurrentWidget(inc);
        // Typed on the Code page, which stays open.
        inc->setCurrentIndex(1);
        inc->editor->setFocus();
        inc->editor->selectAll();
        QTest::keyClicks(inc->editor, "assign y = a + 2;");
        tab()->setCurrentWidget(bench);
        QVERIFY(inc->isChanged());
    } else if (child == "gone") {
        QVERIFY(QDir(lib).removeRecursively());
    }

    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F4);
    QCOMPARE(tab()->currentDesign(), bench);
    QVERIFY2(stampOf(benchFile) == benchBefore, "the unchanged bench was written");
    if (shown.isEmpty()) {
        const QString lines = console().mid(said);
        QVERIFY2(lines.contains("Error: Can not save " + childFile + ": "), qPrintable(lines));
        QVERIFY2(lines.contains("Error: the design inc could not be saved, nothing was built."), qPrintable(lines));
        QVERIFY(!lines.contains("Generating"));
        QVERIFY(!QFileInfo::exists(path("verilog")));
        return;
    }
    waitForProcess(path("inc_test.vvp"));
    if (child == "changed") {
        QVERIFY2(console().mid(said).contains("Saved " + childFile + "."), qPrintable(console()));
        QVERIFY(bytesOf(childFile).contains("assign y = a + 2;"));
        QVERIFY(!inc->isChanged());
    } else {
        QVERIFY2(!console().mid(said).contains("Saved"), qPrintable(console()));
        QVERIFY2(stampOf(childFile) == childBefore, "the unchanged child was written");
    }
    QTest::keyClick(window.get(), Qt::Key_F6);
    waitForProcess(path("inc_test.vcd"));
    QVERIFY2(linesAfter(console(), said).contains(shown), qPrintable(console()));
    QVERIFY2(stampOf(benchFile) == benchBefore, "Run wrote the unchanged bench");
}

// After the model's port b became bin and it gained carry, Refresh names
// each port it added and the one it removed with the wire that went.
void TestBuildShown::refreshSaysWhatItChanged()
{
    QVERIFY(writeAdder(path("lib/adder.model"), {"a", "b"}));
    QVERIFY(writeAdderUser(path("top.model")));
    QVERIFY(writeAdder(path("lib/adder.model"), {"a", "bin", "carry"}));
    showWindow(Until::Active);
    window->toolBox->addLibrary("lib", path("lib"));
    window->openCommandLineFile(path("top.model"));
    Vymodule *u1 = top()->findModule("u1");
    QVERIFY(u1);
    QCOMPARE(top()->wires.size(), 3);

    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(linesAfter(console(), said), (QStringList{"Refresh added the port bin to u1, not connected.",
                                                       "Refresh added the port carry to u1, not connected.",
                                                       "Refresh removed the port b of u1 with its wire top_b."}));
    QCOMPARE(top()->wires.size(), 2);
    QVERIFY(u1->findPort("bin") && !u1->findPort("b"));

    // Once more, nothing changes and nothing is said.
    const int again = console().size();
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(linesAfter(console(), again), QStringList());
}

void TestBuildShown::refreshNamesEveryChange_data()
{
    QTest::addColumn<QList<QStringList>>("model"); // the model's ports after the change
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("port"); // a port of u1 whose side the saved file shows
    QTest::addColumn<QString>("side");
    const QStringList a{"a", "input", "4"};
    const QStringList b{"b", "input", "4"};
    const QStringList y{"y", "output", "4"};
    QTest::newRow("the output y renamed count: on the right, among the outputs")
        << QList<QStringList>{a, b, {"count", "output", "4"}}
        << QStringList{"Refresh added the port count to u1, not connected.",
                       "Refresh removed the port y of u1 with its wire u1_y."}
        << "count" << "right";
    QTest::newRow("an input added: on the left")
        << QList<QStringList>{a, b, {"cin", "input", "1"}, y}
        << QStringList{"Refresh added the port cin to u1, not connected."} << "cin" << "left";
    QTest::newRow("a port left out for its Name, beside one removed with its wire")
        << QList<QStringList>{a, {"b.x", "input", "4"}, y}
        << QStringList{"Refresh left out a port: the Name \"b.x\" of adder>b.x is refused: it holds \".\", and a "
                       "design file finds the ends of its wires by paths that \"#\", \"~\", \"@\", \">\" and "
                       "\".\" cut.",
                       "Refresh removed the port b of u1 with its wire top_b."}
        << "" << "";
    QTest::newRow("Datasize and Inout of kept ports changed")
        << QList<QStringList>{{"a", "input", "8"}, {"b", "inout", "4"}, {"y", "output", "[7:0]"}}
        << QStringList{"Refresh changed the port a of u1: Datasize from \"4\" to \"8\".",
                       "Refresh changed the port b of u1: Inout from \"input\" to \"inout\".",
                       "Refresh changed the port y of u1: Datasize from \"4\" to \"[7:0]\"."}
        << "b" << "left";
}

// Every line of a Refresh is shown, each port it changed is named with the
// old and new values, and a port it adds sits on the side the model gives.
void TestBuildShown::refreshNamesEveryChange()
{
    QFETCH(QList<QStringList>, model);
    QFETCH(QStringList, lines);
    QFETCH(QString, port);
    QFETCH(QString, side);
    QVERIFY(writeAdder(path("lib/adder.model"), {"a", "b"}));
    QVERIFY(writeAdderUser(path("top.model")));
    QVERIFY(writeAdderPorts(path("lib/adder.model"), model));
    showWindow(Until::Active);
    window->toolBox->addLibrary("lib", path("lib"));
    window->openCommandLineFile(path("top.model"));
    QVERIFY(top()->findModule("u1"));

    const int said = console().size();
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(linesAfter(console(), said), lines);
    if (port.isEmpty())
        return;

    menuAction(window.get(), "Save")->trigger();
    DesignDocument saved;
    QVERIFY(saved.open(path("top.model")));
    QDomElement u1;
    for (QDomElement e = saved.element.firstChildElement("Module"); !e.isNull(); e = e.nextSiblingElement("Module")) {
        if (e.attribute("Name") == "u1")
            u1 = e;
    }
    QVERIFY(!u1.isNull());
    QStringList sides;
    for (QDomElement e = u1.firstChildElement("Port"); !e.isNull(); e = e.nextSiblingElement("Port")) {
        if (e.attribute("Name") == port)
            sides << e.attribute("Side");
    }
    QCOMPARE(sides, QStringList{side});
}

void TestBuildShown::dockChangeShownAtOnce_data()
{
    QTest::addColumn<QString>("item"); // "block" or "block>port"
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("a drawn block renamed") << "sub" << "Name" << "inverter";
    QTest::newRow("a port of a drawn block renamed") << "sub>o" << "Name" << "q";
    QTest::newRow("a drawn block given another colour") << "sub" << "Color" << "#ff0000";
}

// A change in the property dock is on the canvas as soon as it is made: the
// canvas then looks as it does once everything on it is drawn anew.
void TestBuildShown::dockChangeShownAtOnce()
{
    QFETCH(QString, item);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QVERIFY(writeDrawnBlock(path("top.model")));
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    Vymodule *sub = top()->findModule(item.section('>', 0, 0));
    QVERIFY(sub);
    Vybject *changed = sub;
    if (item.contains('>'))
        changed = sub->findPort(item.section('>', 1));
    QVERIFY(changed);

    click(at(changed, changed->rect.center()));
    QVERIFY(changed->isSelected());
    auto *table = window->property->findChild<QTableView *>();
    QCOMPARE(table->model(), static_cast<QAbstractItemModel *>(changed->propertyModel()));
    QCoreApplication::processEvents();
    const QImage before = canvas();

    if (property == "Name") {
        // Typed into the cell and committed, as a user renames.
        table->setCurrentIndex(table->model()->index(0, 1));
        auto *editor = table->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, value);
        table->setCurrentIndex(QModelIndex());
    } else {
        setCell(changed, property, value);
    }
    QCOMPARE(changed->propertyValue(property), value);
    QCoreApplication::processEvents();
    const QImage shown = canvas();
    QVERIFY(shown != before);

    for (QGraphicsItem *each : view()->scene->items())
        each->update();
    QCoreApplication::processEvents();
    QVERIFY2(shown == canvas(), "the canvas showed the change only once drawn anew");
}

QTEST_MAIN(TestBuildShown)
#include "tst_buildshown.moc"
