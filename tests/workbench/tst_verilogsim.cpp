/*
 * Runs designs saved by the workbench through Verilog generation, the iverilog compiler and the
 * vvp simulator, and checks the printed results against values worked out by hand. Each test
 * starts from a fresh temporary project that init maps as the library page "Current". A test first
 * saves its models and benches there, then calls generate on a "Current/..." reference, then
 * compile on the verilog folder that generation writes, then simulate on the compiled program, in
 * that order. cleanup removes the folder and clears the library map, so no test sees another's
 * files.
 */
#include <QtTest>

#include <memory>

#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "icarus.h"
#include "verilog.h"

// Generated files go through the real iverilog and vvp: the netlist must
// not only parse, it must compute what the drawing says.
class TestVerilogSim : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void benchSimulates();
    void topInputOnSharedChildPort_data();
    void topInputOnSharedChildPort();
    void benchReadsBackStimulus();
    void everyFixtureCompiles_data();
    void everyFixtureCompiles();
    void examples_data();
    void examples();

private:
    // Writes the adder, inv, cnt, top and tb design files into the project; callers need the
    // project that init made.
    void saveFixtures();
    // Returns every message the generator sent, in the order sent, so tests can compare or scan
    // them.
    QStringList generate(const QString &reference);
    // Compiles every ".v" file of the verilog folder; returns the output
    // and leaves the exit code in *code.
    QString compile(const QString &output, int *code);
    // Runs a compiled program with vvp from the project folder; returns its output and leaves the
    // exit code in *code.
    QString simulate(const QString &program, int *code);

    // Full paths found in initTestCase; empty when a tool is not on the search path.
    QString iverilog;
    QString vvp;
    // Created in init and deleted in cleanup, so every test row gets an empty project folder.
    QTemporaryDir *project = nullptr;
};

// Saves the module as a design file and then deletes it, so callers must not use the pointer
// afterwards.
static void save(Vymodule *top, const QString &path)
{
    DesignDocument doc(top);
    QVERIFY2(doc.save(path), qPrintable(doc.errorString()));
    delete top;
}

void TestVerilogSim::initTestCase()
{
    iverilog = QStandardPaths::findExecutable("iverilog");
    vvp = QStandardPaths::findExecutable("vvp");
    // Checked once for the whole run, because without both tools every test would fail the same
    // way.
    QVERIFY2(!iverilog.isEmpty() && !vvp.isEmpty(), "iverilog and vvp must be installed");
}

void TestVerilogSim::init()
{
    project = new QTemporaryDir;
    QVERIFY(project->isValid());
    // The globals projectDir and libraryMap point the generator at this folder, and "Current" is
    // the page name that every reference in these tests starts with.
    projectDir = QDir(project->path());
    libraryMap.clear();
    libraryMap.insert("Current", project->path());
}

void TestVerilogSim::cleanup()
{
    delete project;
    project = nullptr;
    // The map is cleared here too, because examples adds pages of its own that must not reach the
    // next row.
    libraryMap.clear();
}

void TestVerilogSim::saveFixtures()
{
    const QString dir = project->path() + "/";

    // OFFSET defaults to 0, so each adder instance computes a + b + OFFSET with the OFFSET it is
    // given.
    Vymodule *adder = makeBlock("adder");
    adder->setPropertyValue("Parameters", "OFFSET=0;");
    makePort(adder, "a", "input", "8");
    makePort(adder, "b", "input", "8");
    makePort(adder, "y", "output", "8");
    adder->setPropertyValue("Code", "assign y = a + b + OFFSET;");
    save(adder, dir + "adder.model");

    // en comes first and stays unconnected in the design.
    Vymodule *inv = makeBlock("inv");
    // The comment text holds the closing mark of a block comment; the inv.model row of
    // everyFixtureCompiles generates and compiles this model on its own.
    inv->setPropertyValue("Comment", "an inverter */ with a spare enable");
    makePort(inv, "en", "input");
    makePort(inv, "a", "input");
    makePort(inv, "y", "output");
    inv->setPropertyValue("Code", "assign y = ~a;");
    save(inv, dir + "inv.model");

    Vymodule *cnt = makeBlock("cnt");
    // W sets the counter width through q's range W-1:0, and STEP is the amount added on each
    // rising clock edge.
    cnt->setPropertyValue("Parameters", "W=4;\nSTEP=1;");
    makePort(cnt, "clk", "input");
    makePort(cnt, "q", "output", "W-1:0", "reg");
    cnt->setPropertyValue("Code", "initial q = 0;\nalways @(posedge clk)\n\tq <= q + STEP;");
    save(cnt, dir + "cnt.model");

    Vymodule *top = makeBlock("top");
    Vyport *a = makePort(top, "a", "input", "8");
    Vyport *b = makePort(top, "b", "input", "8");
    Vyport *s = makePort(top, "s", "input");
    Vyport *clk = makePort(top, "clk", "input");
    Vyport *y1 = makePort(top, "y1", "output", "8");
    Vyport *y2 = makePort(top, "y2", "output", "8");
    Vyport *y3 = makePort(top, "y3", "output", "8");
    Vyport *n = makePort(top, "n", "output");
    Vyport *z = makePort(top, "z", "output");
    Vyport *q = makePort(top, "q", "output", "4");
    // Each adder instance redraws the adder's three 8-bit ports on its symbol and takes its own
    // parameter text.
    auto adderAt = [&](const QString &name, const QString &parameters) {
        Vymodule *u = makeModel(name, top, "adder", "Current/adder.model");
        u->setPropertyValue("Parameters", parameters);
        makePort(u, "a", "input", "8");
        makePort(u, "b", "input", "8");
        makePort(u, "y", "output", "8");
        return u;
    };
    // A child output wired to two top outputs and nothing else.
    Vymodule *u1 = adderAt("u1", "OFFSET=1");
    makeWire(a, u1->findPort("a"));
    makeWire(b, u1->findPort("b"));
    makeWire(u1->findPort("y"), y1);
    makeWire(u1->findPort("y"), y2);
    // A bus between two children; parameter lists that begin with no value.
    Vymodule *u3 = adderAt("u3", "X;OFFSET=0");
    Vymodule *u4 = adderAt("u4", "X;OFFSET=2;");
    makeWire(a, u3->findPort("a"));
    makeWire(b, u3->findPort("b"));
    makeWire(u3->findPort("y"), u4->findPort("a"));
    makeWire(b, u4->findPort("b"));
    makeWire(u4->findPort("y"), y3);
    // u2's en port is drawn but left unwired, which is what gives the not-connected warning that
    // benchSimulates expects.
    Vymodule *u2 = makeModel("u2", top, "inv", "Current/inv.model");
    makePort(u2, "en", "input");
    makeWire(s, makePort(u2, "a", "input"));
    makeWire(makePort(u2, "y", "output"), n);
    Vymodule *c1 = makeModel("c1", top, "cnt", "Current/cnt.model");
    // STEP=3 makes q count 0, 3, 6, 9, 12, one step per rising edge of clk.
    c1->setPropertyValue("Parameters", "W=4;STEP=3");
    makeWire(clk, makePort(c1, "clk", "input"));
    makeWire(makePort(c1, "q", "output", "W-1:0"), q);
    // Drawn blocks: defined in place, no behaviour, so z floats.
    Vymodule *blk = makeBlock("blk", top);
    blk->setPropertyValue("Parameters", "A=1; B = 2");
    makeWire(s, makePort(blk, "i", "input", "1", ""));
    makeWire(makePort(blk, "o", "output"), z);
    // Two drawn cells made with the same further arguments, each fed by s and having no outputs.
    for (const char *cell : {"d1", "d2"}) {
        Vymodule *d = makeBlock(cell, top, "module", "twin");
        makeWire(s, makePort(d, "i", "input"));
    }
    top->setPropertyValue("Code", "// nothing but instances");
    save(top, dir + "top.model");

    // The bench drives dut through ten port pairs and prints its outputs twice.
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    tb->setPropertyValue("Time_Scale", "1ns/1ps");
    Vymodule *dut = makeModel("dut", tb, "top", "Current/top.model");
    // Name and width of each top port as the bench sees it. The order matters, because the first
    // four entries are treated as stimulus.
    const QList<QPair<QString, QString>> wiring{{"a", "8"},  {"b", "8"},  {"s", "1"}, {"clk", "1"},
                                                {"y1", "8"}, {"y2", "8"}, {"y3", "8"}, {"n", "1"},
                                                {"z", "1"},  {"q", "4"}};
    for (int i = 0; i < wiring.size(); ++i) {
        // a, b, s and clk are reg outputs of the bench that drive dut's inputs. The other six are
        // dut outputs read by bench wires, so each wire is drawn from its driving side.
        const bool stimulus = i < 4;
        Vyport *mine = makePort(tb, wiring.at(i).first, stimulus ? "output" : "input", wiring.at(i).second,
                                stimulus ? "reg" : "wire");
        Vyport *theirs = makePort(dut, wiring.at(i).first, stimulus ? "input" : "output", wiring.at(i).second);
        if (stimulus)
            makeWire(mine, theirs);
        else
            makeWire(theirs, mine);
    }
    const QString show = "$display(\"y1=%0d y2=%0d y3=%0d n=%b z=%b q=%0d\", y1, y2, y3, n, z, q);";
    tb->setPropertyValue("Code", "initial begin\n"
                                 "\tclk = 0; a = 100; b = 27; s = 0;\n"
                                 "\t#4 " + show + "\n"
                                 "\ta = 200; b = 50; s = 1;\n"
                                 "\t#4 " + show + "\n"
                                 "\t$finish;\n"
                                 "end\n"
                                 "always #1 clk = ~clk;");
    save(tb, dir + "tb.test");
}

QStringList TestVerilogSim::generate(const QString &reference)
{
    Verilog v;
    QStringList messages;
    // The connection ends when v is destroyed at the end of this function, so only messages sent
    // while generateFile runs are collected.
    connect(&v, &Verilog::send, this, [&](const QString &m) { messages << m; });
    v.generateFile(reference);
    return messages;
}

QString TestVerilogSim::compile(const QString &output, int *code)
{
    // compileFolder compiles every .v file of the project's verilog subfolder together into
    // output.
    const QString folder = project->path() + "/verilog";
    const QString log = compileFolder(folder, output, code);
    if (*code != 0) // show what the compiler read, with line numbers
        qInfo().noquote() << verilogListing(folder);
    return log;
}

QString TestVerilogSim::simulate(const QString &program, int *code)
{
    // -n keeps vvp from stopping at its interactive prompt on a $stop. The project folder is the
    // working directory, so tests look for the bench's dump file there.
    return runProgram(vvp, {"-n", program}, project->path(), code);
}

void TestVerilogSim::benchSimulates()
{
    saveFixtures();
    const QStringList messages = generate("Current/tb.test");
    const QString v = project->path() + "/verilog/";
    // The adder file is reported once per instance (u1, u3 and u4), and the warning about u2's
    // unwired en comes while top.v is being written.
    QCOMPARE(messages, (QStringList{"Generating " + v + "tb.v...", "Generating " + v + "top.v...",
                                    "Warning: port en on model u2 is not connected, please double check.",
                                    "Generating " + v + "adder.v...", "Generating " + v + "adder.v...",
                                    "Generating " + v + "adder.v...", "Generating " + v + "inv.v...",
                                    "Generating " + v + "cnt.v..."}));
    int code = 0;
    const QString vvpFile = project->path() + "/tb.vvp";
    const QString log = compile(vvpFile, &code);
    QVERIFY2(code == 0, qPrintable(log));
    // A mention of "implicit" in iverilog's log would point to a net used without a declaration in
    // the generated files.
    QVERIFY2(!log.contains("implicit"), qPrintable(log));

    const QString out = simulate(vvpFile, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // At 4 ns: u1 gives 100+27+1=128 on both y1 and y2. u3 gives 127, so u4 gives 127+27+2=156. n
    // is ~0=1, and z floats. clk rose at 1 and 3 ns, so q is 2*3=6.
    QVERIFY2(out.contains("y1=128 y2=128 y3=156 n=1 z=z q=6\n"), qPrintable(out));
    // At 8 ns: u1 gives 200+50+1=251. u3 gives 250, so u4 gives 302, which wraps to 46 in 8 bits.
    // n is ~1=0. After the rising edges at 5 and 7 ns, q is 12.
    QVERIFY2(out.contains("y1=251 y2=251 y3=46 n=0 z=z q=12\n"), qPrintable(out));

    QFile vcd(project->path() + "/tb.vcd");
    QVERIFY2(vcd.open(QIODevice::ReadOnly), "the $dumpfile of the bench was not written");
    const QByteArray dump = vcd.readAll();
    // The time scale is 1ns/1ps, so the dump counts in ps and $finish at 8 ns shows up as #8000.
    QVERIFY(dump.contains("$timescale"));
    QVERIFY(dump.contains("1ps"));
    QVERIFY(dump.contains("$scope module tb $end"));
    // Either form of y3's declaration line in the dump is accepted.
    QVERIFY(dump.contains(" y3 [7:0] $end") || dump.contains(" y3 $end"));
    QVERIFY(dump.contains("#8000"));
}

void TestVerilogSim::topInputOnSharedChildPort_data()
{
    // The wire from u1.i to y is drawn either after or before the input wire, so both drawing
    // orders must give the same behaviour.
    QTest::addColumn<bool>("outputFirst");
    QTest::newRow("input wire drawn first") << false;
    QTest::newRow("output wire drawn first") << true;
}

// The top input a feeds the child input u1.i, which is wired on to the top
// output y as well: y follows a, and u1 sees a.
void TestVerilogSim::topInputOnSharedChildPort()
{
    QFETCH(bool, outputFirst);
    const QString dir = project->path() + "/";
    Vymodule *inv = makeBlock("inv4");
    makePort(inv, "i", "input", "4");
    makePort(inv, "o", "output", "4");
    inv->setPropertyValue("Code", "assign o = ~i;");
    save(inv, dir + "inv4.model");

    Vymodule *top = makeBlock("top");
    Vyport *a = makePort(top, "a", "input", "4");
    Vyport *y = makePort(top, "y", "output", "4");
    Vyport *n = makePort(top, "n", "output", "4");
    Vymodule *u1 = makeModel("u1", top, "inv4", "Current/inv4.model");
    Vyport *i = makePort(u1, "i", "input", "4");
    if (outputFirst)
        makeWire(i, y);
    makeWire(a, i);
    if (!outputFirst)
        makeWire(i, y);
    makeWire(makePort(u1, "o", "output", "4"), n);
    save(top, dir + "top.model");

    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    Vymodule *dut = makeModel("dut", tb, "top", "Current/top.model");
    makeWire(makePort(tb, "a", "output", "4", "reg"), makePort(dut, "a", "input", "4"));
    makeWire(makePort(dut, "y", "output", "4"), makePort(tb, "y", "input", "4"));
    makeWire(makePort(dut, "n", "output", "4"), makePort(tb, "n", "input", "4"));
    tb->setPropertyValue("Code", "initial begin\n"
                                 "\ta = 5;\n"
                                 "\t#1 $display(\"y=%0d n=%0d\", y, n);\n"
                                 "\t$finish;\n"
                                 "end");
    save(tb, dir + "tb.test");

    generate("Current/tb.test");
    int code = 0;
    const QString program = project->path() + "/tb.vvp";
    const QString log = compile(program, &code);
    QVERIFY2(code == 0, qPrintable(log));
    const QString out = simulate(program, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // a=5 reaches y unchanged, and n is ~5 in 4 bits: 0101 inverted is 1010, which is 10.
    QVERIFY2(out.contains("y=5 n=10\n"), qPrintable(out));
}

// Ports as Create Test makes them: the stimulus a keeps the Inout "input"
// as a reg. Wired to the model's input and read back there through m, it
// must drive that input instead of being assigned to.
void TestVerilogSim::benchReadsBackStimulus()
{
    const QString dir = project->path() + "/";
    Vymodule *inv = makeBlock("inv4");
    makePort(inv, "i", "input", "4");
    makePort(inv, "o", "output", "4");
    inv->setPropertyValue("Code", "assign o = ~i;");
    save(inv, dir + "inv4.model");

    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    Vymodule *dut = makeModel("dut", tb, "inv4", "Current/inv4.model");
    Vyport *i = makePort(dut, "i", "input", "4");
    makeWire(makePort(tb, "a", "input", "4", "reg"), i);
    makeWire(i, makePort(tb, "m", "output", "4", "wire"));
    makeWire(makePort(dut, "o", "output", "4"), makePort(tb, "n", "output", "4", "wire"));
    tb->setPropertyValue("Code", "initial begin\n"
                                 "\ta = 5;\n"
                                 "\t#1 $display(\"m=%0d n=%0d\", m, n);\n"
                                 "\t$finish;\n"
                                 "end");
    save(tb, dir + "tb.test");

    generate("Current/tb.test");
    int code = 0;
    const QString program = project->path() + "/tb.vvp";
    const QString log = compile(program, &code);
    QVERIFY2(code == 0, qPrintable(log));
    const QString out = simulate(program, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // m reads i back and shows the 5 that a drives; n is again ~5 = 10 in 4 bits.
    QVERIFY2(out.contains("m=5 n=10\n"), qPrintable(out));
}

void TestVerilogSim::everyFixtureCompiles_data()
{
    QTest::addColumn<QString>("reference");
    // Each row starts generation from a different reference: a bench, a top design, a lone model,
    // and the inverter whose comment holds the closing mark.
    QTest::newRow("bench") << "Current/tb.test";
    QTest::newRow("top design") << "Current/top.model";
    QTest::newRow("model alone") << "Current/cnt.model";
    QTest::newRow("inverter with a closing mark in its comment") << "Current/inv.model";
}

void TestVerilogSim::everyFixtureCompiles()
{
    QFETCH(QString, reference);
    saveFixtures();
    // The messages are ignored here; only a clean compile of whatever was written counts.
    generate(reference);
    int code = 0;
    const QString log = compile(project->path() + "/out.vvp", &code);
    QVERIFY2(code == 0, qPrintable(log));
}

// Copies files and sub folders recursively. QFile::copy does not overwrite an existing file, so a
// name clash fails the QVERIFY.
static void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copyTree(f.filePath(), to + "/" + f.fileName());
        else
            QVERIFY(QFile::copy(f.filePath(), to + "/" + f.fileName()));
    }
}

// Every design of every example project: examples/<project>/<design>, with
// each sub folder of the project as a library page of its name.
void TestVerilogSim::examples_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    // VY_TEST_DATA is a string literal joined to the relative path, so the examples folder is
    // found two levels above it.
    const QDir examples(VY_TEST_DATA "/../../examples");
    bool any = false;
    for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(examples.filePath(name));
        for (const QString &f : folder.entryList({"*.model", "*.test"}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(name + "/" + f)) << folder.absolutePath() << f;
            any = true;
        }
    }
    // QtTest needs at least one row, and an empty row tells examples to skip instead.
    if (!any)
        QTest::newRow("none yet") << QString() << QString();
}

void TestVerilogSim::examples()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    if (file.isEmpty())
        QSKIP("no example designs in examples/");
    // The example's own files land at the project root, which init has already mapped as Current.
    copyTree(folder, project->path());
    // Each sub folder becomes a library page named after the folder, pointing at its copy.
    for (const QString &page : QDir(project->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        libraryMap.insert(page, project->path() + "/" + page);
    const QStringList messages = generate("Current/" + file);
    QVERIFY(!messages.isEmpty());
    // Any warning or other remark fails the row, because example designs must generate with
    // nothing but Generating lines.
    for (const QString &m : messages)
        QVERIFY2(m.startsWith("Generating "), qPrintable(m));
    int code = 0;
    const QString program = project->path() + "/example.vvp";
    const QString log = compile(program, &code);
    QVERIFY2(code == 0, qPrintable(file + ":\n" + log));
    // Models only need to compile; only .test benches are also simulated.
    if (!file.endsWith(".test"))
        return;

    const QString out = simulate(program, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // A bench reports its own verdict by printing PASS or FAIL.
    QVERIFY2(out.contains("PASS") && !out.contains("FAIL"), qPrintable(out));
    DesignDocument doc;
    QVERIFY(doc.open(project->path() + "/" + file));
    // Reading the bench back gives its name, which also names the dump file checked below; the
    // unique_ptr deletes the module that was read.
    doc.readModule(nullptr, doc.element);
    std::unique_ptr<Vymodule> bench(qgraphicsitem_cast<Vymodule *>(doc.root));
    QVERIFY(bench);
    const QString vcd = project->path() + "/" + bench->name() + ".vcd";
    QVERIFY2(QFileInfo(vcd).size() > 0, qPrintable(vcd + " not written; simulation said:\n" + out));
}

QTEST_MAIN(TestVerilogSim)
#include "tst_verilogsim.moc"
