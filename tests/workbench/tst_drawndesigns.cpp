#include <QtTest>

#include <QAction>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "icarus.h"
#include "mousemove.h"
#include "output.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"
#include "verilog.h"

// Designs drawn on the real canvas with the tools, the mouse and the
// property cells: what passes the check compiles with iverilog -Wall and
// simulates as drawn; what would not is refused with its ports named.
namespace {

const QString oneDriver = "Please remove a wire, so that one port drives the net.";

QString error(int n, const QString &text, const QString &suggestion = QString())
{
    return "Error " + QString::number(n) + ":" + text + (suggestion.isEmpty() ? QString() : "\n\t" + suggestion);
}

QString quoted(QGraphicsItem *item)
{
    return "\"" + Scene::itemPath(item) + "\"";
}

QString drivers(QGraphicsItem *a, QGraphicsItem *b)
{
    return "Ports " + quoted(a) + " and " + quoted(b) + " drive one net, which can have only one driver.";
}

// A library model in the folder: ports written "name:inout:datasize".
void writeModel(const QString &folder, const QString &name, const QStringList &ports, const QString &code,
                const QString &parameters = QString())
{
    Vymodule block(name, 100, 100);
    block.setPropertyValue("Code", code);
    block.setPropertyValue("Parameters", parameters);
    for (const QString &spec : ports) {
        const QStringList p = spec.split(':');
        makePort(&block, p.at(0), p.at(1), p.at(2));
    }
    block.arrangePorts();
    DesignDocument document(&block);
    QVERIFY2(document.save(folder + "/" + name + ".model"), qPrintable(document.errorString()));
}

// Sets a property as the property dock does: through its value cell.
void edit(PropertyOwner *item, const QString &property, const QString &value)
{
    QStandardItemModel *model = item->propertyModel();
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        if (model->item(row, 0)->text() == property) {
            model->item(row, 1)->setText(value);
            return;
        }
    }
    QFAIL(qPrintable("no property " + property));
}

// The document area at scale 1, with the tool flow of the menu: the
// "Select" a scene sends comes back as the tool word.
struct Canvas
{
    Canvas()
    {
        QObject::connect(&tab, SIGNAL(send_button(QString)), &tab, SLOT(recieve_button(QString)));
        tab.resize(1300, 900);
        tab.show();
        settle();
    }

    Graph *view() const { return tab.currentDesign()->graph; }
    Vymodule *top() const { return view()->scene->topModule; }
    QWidget *viewport() const { return view()->viewport(); }

    void settle()
    {
        tab.currentDesign()->setCurrentIndex(0);
        view()->resetTransform();
        QApplication::processEvents();
    }
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        return view()->mapFromScene(item->mapToScene(local));
    }
    QPoint centreOf(const Vybject *item) const { return at(item, item->rect.center()); }
    void click(QPoint pos) { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pos); }
    void doubleClick(QPoint pos)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }

    // A model of the project picked in the library and placed by a click.
    Vymodule *place(const QString &model, QPointF where)
    {
        const int before = top()->modules.size();
        tab.pendingModel = "Current/" + model + ".model";
        click(at(top(), where));
        return top()->modules.size() > before ? top()->modules.last() : nullptr;
    }
    // A block drawn with the Module tool.
    Vymodule *block(QPointF where)
    {
        const int before = top()->modules.size();
        tab.recieve_button("Module");
        click(at(top(), where));
        return top()->modules.size() > before ? top()->modules.last() : nullptr;
    }
    // A port drawn with the Port tool on the edge of a block nearest to a
    // point of it, then named and sized in its cells.
    Vyport *port(Vymodule *block, QPointF where, const QString &name, const QString &datasize = "1")
    {
        const int before = block->realPorts().size();
        tab.recieve_button("Port");
        const QPoint pos = at(block, where);
        // The preview port appears when the pointer enters the block.
        mouseMoveHeld(viewport(), at(top(), QPointF(-40, -40)), Qt::NoButton);
        mouseMoveHeld(viewport(), pos, Qt::NoButton);
        mouseMoveHeld(viewport(), pos + QPoint(1, 0), Qt::NoButton);
        click(pos + QPoint(1, 0));
        if (block->realPorts().size() == before)
            return nullptr;
        Vyport *made = block->realPorts().last();
        edit(made, "Name", name);
        edit(made, "Datasize", datasize);
        return made;
    }
    // A wire drawn with the Connect tool from one port to another.
    Vywire *wire(Vyport *from, Vyport *to)
    {
        const int before = top()->wires.size();
        tab.recieve_button("Connect");
        const QPoint a = centreOf(from), b = centreOf(to);
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, a);
        mouseMoveHeld(viewport(), (a + b) / 2);
        mouseMoveHeld(viewport(), b);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, b);
        tab.recieve_button("Select");
        return top()->wires.size() > before ? top()->wires.last() : nullptr;
    }

    // Saved under a new file, as Save answered in its dialog.
    bool saveAs(const QString &path)
    {
        tab.saveAnswer = path;
        return tab.save();
    }

    // Code typed on the Code page, then back to the canvas.
    void typeCode(const QString &code)
    {
        Design *design = tab.currentDesign();
        design->setCurrentIndex(1);
        design->editor->setPlainText(code);
        design->setCurrentIndex(0);
    }

    QStringList check(int *count)
    {
        QSignalSpy console(&tab, SIGNAL(send_msg(QString)));
        *count = view()->check();
        return texts(console);
    }

    TestTab tab;
};

// A canvas whose messages reach a console, which runs the command lines of
// Compile and Run.
struct ConsoleCanvas : Canvas
{
    ConsoleCanvas() { QObject::connect(&tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))); }

    Output output;
};

// One design of the table: drawn on the canvas, it tells the console lines
// its check must give and, when there are none, the values its test bench
// shows ("name=bits").
struct Drawing
{
    QStringList lines;
    QStringList shown;
};

using Draw = std::function<void(Canvas &, Drawing &)>;

// A test bench: its Type set in the cell, on a time scale of its own.
Vymodule *bench(Canvas &c)
{
    edit(c.top(), "Type", "testbench");
    edit(c.top(), "Time_Scale", "1ns/1ps");
    return c.top();
}

// Code that shows each signal once the constant drivers have settled.
QString showCode(const QStringList &signals_)
{
    QString code = "initial begin\n\t#1;\n";
    for (const QString &s : signals_)
        code += "\t$display(\"" + s + "=%b\", " + s + ");\n";
    return code + "\t$finish;\nend";
}

struct Row
{
    const char *tag;
    Draw draw;
};

QList<Row> rows()
{
    QList<Row> list;
    list << Row{"star of four wires on one output", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    Vymodule *src = c.place("src", {200, 300});
                    QList<Vymodule *> incs;
                    for (double y : {120.0, 300.0, 480.0})
                        incs << c.place("inc", {500, y});
                    Vyport *s = c.port(tb, {870, 560}, "s", "4");
                    for (Vymodule *inc : incs)
                        c.wire(src->findPort("y"), inc->findPort("a"));
                    c.wire(src->findPort("y"), s);
                    for (int i = 0; i < incs.size(); ++i) {
                        const QString q = "q" + QString::number(i);
                        c.wire(incs.at(i)->findPort("y"), c.port(tb, {870, 60 + 150.0 * i}, q, "4"));
                        d.shown << q + "=0110";
                    }
                    d.shown << "s=0101";
                    QStringList names;
                    for (Vywire *w : tb->wires)
                        names << w->name();
                    QCOMPARE(names.mid(0, 4), QStringList({"src1_y", "src1_y", "src1_y", "src1_y"}));
                }};
    list << Row{"block renamed between two wires of one port", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    Vymodule *src = c.place("src", {200, 200});
                    Vymodule *inc = c.place("inc", {500, 200});
                    Vywire *first = c.wire(src->findPort("y"), inc->findPort("a"));
                    edit(src, "Name", "source");
                    Vywire *second = c.wire(src->findPort("y"), c.port(tb, {870, 450}, "s", "4"));
                    c.wire(inc->findPort("y"), c.port(tb, {870, 150}, "q", "4"));
                    QCOMPARE(first->name(), QString("source_y"));
                    QCOMPARE(second->name(), QString("source_y"));
                    d.shown << "s=0101"
                            << "q=0110";
                }};
    list << Row{"a chain through child inputs from one output", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    Vymodule *src = c.place("src", {200, 300});
                    Vymodule *inc1 = c.place("inc", {500, 150});
                    Vymodule *inc2 = c.place("inc", {500, 450});
                    Vywire *a = c.wire(src->findPort("y"), inc1->findPort("a"));
                    Vywire *b = c.wire(inc2->findPort("a"), inc1->findPort("a"));
                    QCOMPARE(b->name(), a->name());
                    c.wire(inc1->findPort("y"), c.port(tb, {870, 150}, "q1", "4"));
                    c.wire(inc2->findPort("y"), c.port(tb, {870, 450}, "q2", "4"));
                    d.shown << a->name() + "=0101"
                            << "q1=0110"
                            << "q2=0110";
                }};
    list << Row{"shared inout bus drawn from different ends", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    Vymodule *drv = c.place("drv", {200, 150});
                    Vymodule *tap1 = c.place("tap", {450, 300});
                    Vymodule *tap2 = c.place("tap", {700, 150});
                    Vywire *a = c.wire(drv->findPort("io"), tap1->findPort("io"));
                    Vywire *b = c.wire(tap2->findPort("io"), tap1->findPort("io"));
                    QCOMPARE(b->name(), a->name());
                    c.wire(tap1->findPort("y"), c.port(tb, {870, 450}, "q1"));
                    c.wire(tap2->findPort("y"), c.port(tb, {870, 560}, "q2"));
                    d.shown << a->name() + "=1"
                            << "q1=1"
                            << "q2=1";
                }};
    list << Row{"chain of three wires through inout ports, all named n", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    QList<Vymodule *> chain{c.place("drv", {150, 150})};
                    for (double x : {350.0, 550.0})
                        chain << c.place("pin", {x, 150});
                    chain << c.place("tap", {750, 150});
                    for (int i = 0; i + 1 < chain.size(); ++i)
                        edit(c.wire(chain.at(i)->findPort("io"), chain.at(i + 1)->findPort("io")), "Name", "n");
                    c.wire(chain.last()->findPort("y"), c.port(tb, {870, 450}, "q"));
                    d.shown << "n=1"
                            << "q=1";
                }};
    list << Row{"two child outputs joined through a child input", [](Canvas &c, Drawing &d) {
                    bench(c);
                    Vymodule *src1 = c.place("src", {200, 150});
                    Vymodule *src2 = c.place("src", {200, 450});
                    Vymodule *inc = c.place("inc", {550, 300});
                    c.wire(src1->findPort("y"), inc->findPort("a"));
                    c.wire(src2->findPort("y"), inc->findPort("a"));
                    d.lines << error(1, drivers(src1->findPort("y"), src2->findPort("y")), oneDriver);
                }};
    list << Row{"child output on a reg port of the bench", [](Canvas &c, Drawing &d) {
                    Vymodule *tb = bench(c);
                    Vymodule *src = c.place("src", {450, 300});
                    Vyport *r = c.port(tb, {30, 300}, "r", "4");
                    QCOMPARE(r->propertyValue("Datatype"), QString("reg"));
                    c.wire(src->findPort("y"), r);
                    d.lines << error(1, drivers(src->findPort("y"), r), oneDriver);
                }};
    list << Row{"child output wired to an input of the module", [](Canvas &c, Drawing &d) {
                    Vymodule *src = c.place("src", {450, 300});
                    Vyport *a = c.port(c.top(), {30, 300}, "a", "4");
                    c.wire(src->findPort("y"), a);
                    d.lines << error(1, drivers(src->findPort("y"), a), oneDriver);
                }};
    list << Row{"reg output of the module driven by a child output", [](Canvas &c, Drawing &d) {
                    Vymodule *src = c.place("src", {450, 300});
                    Vyport *y = c.port(c.top(), {870, 300}, "y", "4");
                    edit(y, "Datatype", "reg");
                    c.wire(src->findPort("y"), y);
                    d.lines << error(1, "Port " + quoted(y) + " is declared reg, but " + quoted(src->findPort("y"))
                                                + " drives it: only the Code can drive it.",
                                     "Please make its Datatype wire.");
                }};
    return list;
}

} // namespace

class TestDrawnDesigns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void drawn_data();
    void drawn();
    void wireNamesFollowNetsAndRenames();
    void createTestOfParameterisedModule();
    void defaultNamedBlocksOfTwoDesigns();
    void doubleClickedBlockKeepsParameters();
    void codeDrivenOutputs_data();
    void codeDrivenOutputs();
    void drawnBlockNamedLikeDoubleClickedModel();

private:
    QString compileList(const QString &program, int *code);
    QStringList compileAndRunBench(ConsoleCanvas &c);
    QString compileAndRun(const QString &bench, int *code);

    QTemporaryDir *dir = nullptr;
    QString project;
};

void TestDrawnDesigns::initTestCase()
{
    qRegisterMetaType<QStandardItemModel *>();
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty() && !QStandardPaths::findExecutable("vvp").isEmpty(),
             "iverilog and vvp must be installed");
}

void TestDrawnDesigns::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    project = dir->path();
    projectDir = QDir(project);
    libraryMap.clear();
    libraryMap.insert("Current", project);
    Scene::clickConnectPort = nullptr;
    writeModel(project, "src", {"y:output:4"}, "assign y = 4'd5;");
    writeModel(project, "inc", {"a:input:4", "y:output:4"}, "assign y = a + 1;");
    writeModel(project, "drv", {"io:inout:1"}, "assign io = 1'b1;");
    writeModel(project, "tap", {"io:inout:1", "y:output:1"}, "assign y = io;");
    writeModel(project, "pin", {"io:inout:1"}, "");
}

void TestDrawnDesigns::cleanup()
{
    libraryMap.clear();
    delete dir;
    dir = nullptr;
}

// Compiles the sources as Compile lists them, with -Wall.
QString TestDrawnDesigns::compileList(const QString &program, int *code)
{
    return runProgram(QStandardPaths::findExecutable("iverilog"),
                      {"-Wall", "-o", program, "-f", project + "/verilog/filelist.v"}, project, code);
}

// Compiles the sources of the last Compile and runs the bench; the log of
// both, or why they failed.
QString TestDrawnDesigns::compileAndRun(const QString &bench, int *code)
{
    const QString program = project + "/" + bench + ".vvp";
    const QString log = compileList(program, code);
    if (*code != 0)
        return log;
    const QStringList warnings = drawingWarnings(log);
    if (!warnings.isEmpty() || log.contains("timescale")) {
        *code = -3;
        return log;
    }
    return runProgram(QStandardPaths::findExecutable("vvp"), {"-n", program}, project, code);
}

void TestDrawnDesigns::drawn_data()
{
    QTest::addColumn<int>("index");
    const QList<Row> all = rows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).tag) << i;
}

void TestDrawnDesigns::drawn()
{
    QFETCH(int, index);
    Canvas c;
    Drawing d;
    rows().at(index).draw(c, d);
    if (QTest::currentTestFailed())
        return;
    QStringList names;
    for (const QString &s : qAsConst(d.shown))
        names << s.section('=', 0, 0);
    c.top()->setPropertyValue("Code", showCode(names));
    int count = -1;
    QCOMPARE(c.check(&count), d.lines);
    QCOMPARE(count, d.lines.size());
    if (!d.lines.isEmpty())
        return;

    c.tab.saveAnswer = project + "/tb.test";
    QSignalSpy console(&c.tab, SIGNAL(send_msg(QString)));
    c.tab.compile();
    for (const QString &line : texts(console))
        QVERIFY2(!line.startsWith("Error") && !line.startsWith("Warning"), qPrintable(line));
    int code = -1;
    const QString out = compileAndRun("tb", &code);
    QVERIFY2(code == 0, qPrintable(out + verilogListing(project + "/verilog")));
    for (const QString &line : d.shown)
        QVERIFY2(out.contains(line + "\n"), qPrintable(line + " expected in:\n" + out));

    // Every file runs on the bench's time scale; the Code of a model keeps
    // its line numbers.
    QFile file(project + "/verilog/inc.v");
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.first(), QString("`timescale 1ns/1ps"));
        DesignDocument reader;
        QVERIFY(reader.open(project + "/inc.model"));
        reader.readModule(nullptr, reader.element);
        std::unique_ptr<Vymodule> inc(qgraphicsitem_cast<Vymodule *>(reader.root));
        QVERIFY(inc);
        Verilog verilog;
        QCOMPARE(lines.value(verilog.headerLines(inc.get())), QString("\tassign y = a + 1;"));
    }
}

// A wire drawn onto a net takes its name; renaming a block or a port
// renames the wires named after it; a typed name stays.
void TestDrawnDesigns::wireNamesFollowNetsAndRenames()
{
    Canvas c;
    Vymodule *top = c.top();
    edit(top, "Name", "t");
    Vymodule *src = c.place("src", {200, 150});
    Vymodule *inc1 = c.place("inc", {500, 150});
    Vymodule *inc2 = c.place("inc", {500, 450});
    Vyport *a = c.port(top, {30, 450}, "a", "4");

    // From a sink to the net: the net's name, not the sink's.
    Vywire *w1 = c.wire(src->findPort("y"), inc1->findPort("a"));
    Vywire *w2 = c.wire(inc2->findPort("a"), inc1->findPort("a"));
    QCOMPARE(w1->name(), QString("src1_y"));
    QCOMPARE(w2->name(), QString("src1_y"));

    // Two nets joined: the name of the net whose port drives the whole.
    Vymodule *inc3 = c.place("inc", {750, 450});
    Vywire *w3 = c.wire(a, inc3->findPort("a"));
    QCOMPARE(w3->name(), QString("t_a"));
    Vywire *w4 = c.wire(inc3->findPort("a"), inc2->findPort("a"));
    for (Vywire *w : {w1, w2, w3, w4})
        QCOMPARE(w->name(), QString("src1_y"));

    // Renames: a block, a port of the top, then a typed name that stays.
    edit(src, "Name", "s");
    for (Vywire *w : {w1, w2, w3, w4})
        QCOMPARE(w->name(), QString("s_y"));
    Vymodule *inc4 = c.place("inc", {250, 300});
    Vywire *w5 = c.wire(inc4->findPort("y"), c.port(top, {870, 300}, "q", "4"));
    QCOMPARE(w5->name(), QString("inc5_y"));
    edit(top->findPort("q"), "Name", "out");
    QCOMPARE(w5->name(), QString("inc5_y"));
    edit(inc4, "Name", "last");
    QCOMPARE(w5->name(), QString("last_y"));
    edit(w1, "Name", "bus");
    edit(src, "Name", "source");
    QCOMPARE(w1->name(), QString("bus"));
    QCOMPARE(w2->name(), QString("source_y"));
    // The check names the two names of the net, once for each wire between
    // child blocks that differs from the first.
    int count = -1;
    const QString twoNames = "Wire \"source_y\" and Wire \"bus\" connected to a same port, they should have same name.";
    QCOMPARE(c.check(&count), QStringList({error(1, twoNames), error(2, twoNames)}));

    // Save As renames every wire named after the design, inner ones too.
    Vymodule *u1 = c.place("inc", {750, 150});
    Vymodule *u2 = c.place("inc", {350, 540});
    Vywire *outer = c.wire(c.port(top, {30, 150}, "b", "4"), u1->findPort("a"));
    Vywire *inner = c.wire(u2->findPort("a"), u1->findPort("a"));
    QCOMPARE(inner->name(), QString("t_b"));
    c.tab.saveAnswer = project + "/named.model";
    QVERIFY(c.tab.save());
    QCOMPARE(outer->name(), QString("named_b"));
    QCOMPARE(inner->name(), QString("named_b"));
    edit(top->findPort("b"), "Name", "bb");
    QCOMPARE(outer->name(), QString("named_bb"));
    QCOMPARE(inner->name(), QString("named_bb"));
}

// The bench of a module whose ports use its own parameter declares them in
// numbers, and compiles and runs with the module placed in it.
void TestDrawnDesigns::createTestOfParameterisedModule()
{
    Output output;
    Canvas c;
    QVERIFY(QObject::connect(&c.tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))));
    Vymodule *acc = c.top();
    edit(acc, "Parameters", "W=4;");
    c.port(acc, {30, 300}, "a", "W-1:0");
    c.port(acc, {870, 300}, "y", "W-1:0");
    acc->setPropertyValue("Code", "assign y = a + 1;");
    c.tab.saveAnswer = project + "/acc.model";
    QVERIFY(c.tab.save());

    c.view()->scene->createTestAction->trigger();
    c.settle();
    Vymodule *tb = c.top();
    QCOMPARE(tb->name(), QString("acc_test[*]"));
    QCOMPARE(tb->findPort("a")->propertyValue("Datasize"), QString("3:0"));
    QCOMPARE(tb->findPort("y")->propertyValue("Datasize"), QString("3:0"));
    Vymodule *dut = c.place("acc", {450, 300});
    c.wire(tb->findPort("a"), dut->findPort("a"));
    c.wire(dut->findPort("y"), tb->findPort("y"));
    tb->setPropertyValue("Code", "initial begin\n\ta = 4'd9;\n\t#1 $display(\"y=%b\", y);\n\t$finish;\nend");
    c.tab.saveAnswer = project + "/acc_test.test";
    QVERIFY(c.tab.save());

    c.tab.compile();
    QVERIFY(waitForChild(output));
    QVERIFY2(QFileInfo::exists(project + "/acc_test.vvp"), qPrintable(consoleLines(output).join('\n')));
    c.tab.run();
    QVERIFY(waitForChild(output));
    const QStringList console = consoleLines(output);
    QVERIFY2(console.contains("|>y=1010"), qPrintable(console.join('\n')));
    QVERIFY2(console.filter("Unable to bind").isEmpty(), qPrintable(console.join('\n')));
}

// Two designs whose blocks drawn with the Module tool both carry the default
// name compile together, each block as a module of its own.
void TestDrawnDesigns::defaultNamedBlocksOfTwoDesigns()
{
    Canvas c;
    c.tab.saveAnswer = project + "/sub.model";
    QVERIFY(c.tab.save());
    Vymodule *sub = c.top();
    Vymodule *inner = c.block({450, 300});
    QVERIFY(inner);
    QCOMPARE(inner->name(), QString("module1"));
    c.wire(c.port(sub, {30, 300}, "a", "4"), c.port(inner, {10, 50}, "i", "4"));
    QVERIFY(c.tab.save());

    c.tab.newDesign("tb");
    c.settle();
    Vymodule *tb = bench(c);
    Vymodule *mine = c.block({300, 300});
    QCOMPARE(mine->name(), QString("module1"));
    Vymodule *placed = c.place("sub", {650, 300});
    c.wire(c.port(tb, {30, 150}, "r", "8"), c.port(mine, {10, 50}, "i", "8"));
    c.wire(c.port(tb, {30, 450}, "s", "4"), placed->findPort("a"));
    tb->setPropertyValue("Code", "initial begin\n\tr = 8'd1;\n\ts = 4'd2;\n\t#1 $finish;\nend");
    c.tab.saveAnswer = project + "/tb.test";
    QVERIFY(c.tab.save());
    int count = -1;
    QCOMPARE(c.check(&count), QStringList());

    QSignalSpy console(&c.tab, SIGNAL(send_msg(QString)));
    c.tab.compile();
    for (const QString &line : texts(console))
        QVERIFY2(!line.startsWith("Error") && !line.contains("differently"), qPrintable(line));
    QFile file(project + "/verilog/sub.v");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains("module sub_module1(i);") && text.contains("\tsub_module1 module1("), qPrintable(text));
    int code = -1;
    const QString out = compileAndRun("tb", &code);
    QVERIFY2(code == 0, qPrintable(out + verilogListing(project + "/verilog")));
}

// A drawn block with parameters becomes a model of its own by double-click:
// the model keeps the Parameters and the Code, and the design compiles.
void TestDrawnDesigns::doubleClickedBlockKeepsParameters()
{
    Canvas c;
    c.tab.saveAnswer = project + "/top.model";
    QVERIFY(c.tab.save());
    Design *design = c.tab.currentDesign();
    Vymodule *top = c.top();
    Vymodule *block = c.block({450, 300});
    edit(block, "Parameters", "N=4");
    edit(block, "Include", "defs.vh");
    Vyport *a = c.port(block, {10, 50}, "a", "N-1:0");
    Vyport *y = c.port(block, {90, 50}, "y", "N-1:0");
    block->setPropertyValue("Code", "assign y = a + 1;");
    c.wire(c.port(top, {30, 300}, "pa", "4"), a);
    c.wire(y, c.port(top, {870, 300}, "py", "4"));

    c.doubleClick(c.at(block, QPointF(50, 80)));
    QVERIFY(c.tab.currentDesign() != design);
    QCOMPARE(block->name(), QString("module1_1"));
    QCOMPARE(block->propertyValue("File"), QString("Current/module1.model"));
    Vymodule *model = c.top();
    QCOMPARE(model->propertyValue("Parameters"), QString("N=4"));
    QCOMPARE(model->propertyValue("Code"), QString("assign y = a + 1;"));
    QCOMPARE(model->propertyValue("Include"), QString("defs.vh"));

    c.tab.setCurrentWidget(design);
    c.settle();
    int count = -1;
    QCOMPARE(c.check(&count), QStringList());
    QSignalSpy console(&c.tab, SIGNAL(send_msg(QString)));
    c.tab.compile();
    for (const QString &line : texts(console))
        QVERIFY2(!line.startsWith("Error"), qPrintable(line));
    int code = -1;
    const QString log = compileList(project + "/top.vvp", &code);
    QVERIFY2(code == 0 && drawingWarnings(log).isEmpty(), qPrintable(log + verilogListing(project + "/verilog")));
    // No test bench, no time scale.
    QVERIFY(!verilogListing(project + "/verilog").contains("`timescale"));
}

// Compile and Run of the current test bench through the document area and
// the console: the messages of both, then the console's lines, those of
// the compiler and the simulation among them.
QStringList TestDrawnDesigns::compileAndRunBench(ConsoleCanvas &c)
{
    QSignalSpy messages(&c.tab, SIGNAL(send_msg(QString)));
    const QString name = c.top()->name();
    c.tab.compile();
    if (waitForChild(c.output) && QFileInfo::exists(project + "/" + name + ".vvp")) {
        c.tab.run();
        waitForChild(c.output);
    }
    return texts(messages) + consoleLines(c.output);
}

void TestDrawnDesigns::codeDrivenOutputs_data()
{
    QTest::addColumn<QString>("datatype"); // of x
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("shown"); // empty: refused
    QTest::newRow("a reg output and a wire output on one net")
            << "reg" << "always @(*) x = a + 1;" << QStringList{"x=0110", "y=0110", "q=0111"};
    QTest::newRow("a Code-assigned wire output and the output drawn before it")
            << "wire" << "// assign x = a;\nassign y = a + 2; /* x <= 1; */"
            << QStringList{"x=0111", "y=0111", "q=1000"};
    QTest::newRow("outputs no Code drives") << "wire" << "" << QStringList{"x=zzzz", "y=zzzz", "q=xxxx"};
    QTest::newRow("two Code-driven outputs") << "wire" << "assign x = a;\nassign y = a + 1;" << QStringList();
}

// A module m whose outputs x and y both feed the input of inc (y follows
// x, as the Connect tool draws it, or x follows y), its Code driving one,
// none or both of them; in a test bench, Compiled and Run. Two outputs the
// Code drives are refused.
void TestDrawnDesigns::codeDrivenOutputs()
{
    QFETCH(QString, datatype);
    QFETCH(QString, code);
    QFETCH(QStringList, shown);
    ConsoleCanvas c;
    QVERIFY(c.saveAs(project + "/m.model"));
    Vymodule *m = c.top();
    Vymodule *inc = c.place("inc", {450, 300});
    c.port(m, {30, 300}, "a", "4");
    Vyport *x = c.port(m, {870, 150}, "x", "4");
    Vyport *q = c.port(m, {870, 300}, "q", "4");
    Vyport *y = c.port(m, {870, 450}, "y", "4");
    QVERIFY(x && y && q);
    edit(x, "Datatype", datatype);
    QVERIFY(c.wire(x, inc->findPort("a")));
    QVERIFY(c.wire(y, inc->findPort("a")));
    QVERIFY(c.wire(inc->findPort("y"), q));
    c.typeCode(code);
    int count = -1;
    const QStringList refusal{error(1, drivers(x, y), oneDriver)};
    QCOMPARE(c.check(&count), shown.isEmpty() ? refusal : QStringList());
    QCOMPARE(count, shown.isEmpty() ? 1 : 0);
    if (shown.isEmpty()) {
        // Compile writes the changed design, then stops at the check.
        QSignalSpy console(&c.tab, SIGNAL(send_msg(QString)));
        c.tab.compile();
        QCOMPARE(texts(console), QStringList{"Saved " + project + "/m.model."} + refusal);
        QVERIFY(!QFileInfo::exists(project + "/verilog/m.v"));
        return;
    }
    QVERIFY(c.tab.save());

    c.tab.newDesign("tb");
    c.settle();
    Vymodule *tb = bench(c);
    Vymodule *dut = c.place("m", {450, 300});
    QVERIFY(c.wire(c.port(tb, {30, 300}, "a", "4"), dut->findPort("a")));
    QStringList names;
    for (const QString &line : qAsConst(shown))
        names << line.section('=', 0, 0);
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(c.wire(dut->findPort(names.at(i)), c.port(tb, {870, 150.0 + 150 * i}, names.at(i), "4")));
    c.typeCode(showCode(names).replace("\t#1;", "\ta = 4'd5;\n\t#1;"));
    QVERIFY(c.saveAs(project + "/tb.test"));
    const QStringList console = compileAndRunBench(c);
    QVERIFY2(console.filter(QRegularExpression("^(Error|Warning)")).isEmpty(), qPrintable(console.join('\n')));
    for (const QString &line : qAsConst(shown))
        QVERIFY2(console.contains("|>" + line), qPrintable(line + " expected in:\n" + console.join('\n')
                                                          + verilogListing(project + "/verilog")));
}

// A block drawn in c1a keeps its automatic name module1, while another
// block of that name, drawn in d2, becomes the model module1 by
// double-click. A bench placing both (c1a first, so the drawn block is met
// before the model) compiles and simulates: the drawn block is defined
// under a name of its own, the model keeps its name.
void TestDrawnDesigns::drawnBlockNamedLikeDoubleClickedModel()
{
    ConsoleCanvas c;
    QVERIFY(c.saveAs(project + "/c1a.model"));
    Vymodule *c1a = c.top();
    Vymodule *own = c.block({300, 450});
    QCOMPARE(own->name(), QString("module1"));
    Vyport *a = c.port(c1a, {30, 300}, "a", "4");
    QVERIFY(c.wire(a, c.port(own, {10, 50}, "i", "4")));
    Vymodule *inc = c.place("inc", {500, 200});
    QVERIFY(c.wire(a, inc->findPort("a")));
    QVERIFY(c.wire(inc->findPort("y"), c.port(c1a, {870, 200}, "p", "4")));
    QVERIFY(c.tab.save());

    c.tab.newDesign("d2");
    c.settle();
    QVERIFY(c.saveAs(project + "/d2.model"));
    Design *d2 = c.tab.currentDesign();
    Vymodule *other = c.block({450, 300});
    QCOMPARE(other->name(), QString("module1"));
    Vyport *i = c.port(other, {10, 50}, "i", "4");
    Vyport *o = c.port(other, {90, 50}, "o", "4");
    edit(other, "Code", "assign o = i + 2;");
    QVERIFY(c.wire(c.port(c.top(), {30, 300}, "b", "4"), i));
    QVERIFY(c.wire(o, c.port(c.top(), {870, 300}, "r", "4")));
    c.doubleClick(c.at(other, QPointF(50, 80)));
    QVERIFY(c.tab.currentDesign() != d2);
    QCOMPARE(other->propertyValue("File"), QString("Current/module1.model"));
    QCOMPARE(c.top()->name(), QString("module1"));
    c.tab.setCurrentWidget(d2);
    c.settle();
    QVERIFY(c.tab.save());

    c.tab.newDesign("tb");
    c.settle();
    Vymodule *tb = bench(c);
    Vymodule *u1 = c.place("c1a", {300, 200});
    Vymodule *u2 = c.place("d2", {300, 450});
    Vyport *s = c.port(tb, {30, 300}, "s", "4");
    QVERIFY(c.wire(s, u1->findPort("a")));
    QVERIFY(c.wire(s, u2->findPort("b")));
    QVERIFY(c.wire(u1->findPort("p"), c.port(tb, {870, 200}, "p", "4")));
    QVERIFY(c.wire(u2->findPort("r"), c.port(tb, {870, 450}, "r", "4")));
    c.typeCode("initial begin\n\ts = 4'd5;\n\t#1 $display(\"p=%b r=%b\", p, r);\n\t$finish;\nend");
    QVERIFY(c.saveAs(project + "/tb.test"));
    const QStringList console = compileAndRunBench(c);
    const QString listing = verilogListing(project + "/verilog");
    QVERIFY2(console.filter(QRegularExpression("^(Error|Warning)")).isEmpty(), qPrintable(console.join('\n')));
    QVERIFY2(console.contains("|>p=0110 r=0111"), qPrintable(console.join('\n') + listing));
    QVERIFY2(listing.contains(": module c1a_module1(i);") && listing.contains(": \tc1a_module1 module1(")
                     && listing.contains("== module1.v\n") && listing.contains(": module module1("),
             qPrintable(listing));
}

QTEST_MAIN(TestDrawnDesigns)
#include "tst_drawndesigns.moc"
