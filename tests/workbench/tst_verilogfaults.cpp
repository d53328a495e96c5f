/*
 * Builds small designs in code, saves them into a temporary project registered as library page
 * Current, generates Verilog from the saved files and runs iverilog and vvp on the result. init
 * gives each test function a fresh folder and resets the global projectDir and libraryMap, and
 * cleanup deletes the folder, so every saved file lives only for one test. model and place make a
 * library model and a placed copy of it with ports a and y, and bench wraps the design saved as
 * top.model in a test bench that sets inputs and displays outputs. generate collects the messages
 * the generator sends. drawnAsSimulated checks the displayed values for each data row, while the
 * other tests inspect the generated files and messages directly.
 */
#include <QtTest>

#include <memory>

#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "icarus.h"
#include "verilog.h"

// Small drawings, each of a kind that once gave Verilog that did not
// compile or did not compute what was drawn. Each is saved, generated from
// its file, compiled with iverilog -Wall and simulated with vvp.
class TestVerilogFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void drawnAsSimulated_data();
    void drawnAsSimulated();
    void differentModulesOfOneName();
    void unwritableTarget();

private:
    // Valid only between init and cleanup, while project is not null.
    QString path(const QString &file) const { return project->path() + "/" + file; }
    // A library model with one input a and one output y.
    void model(const QString &name, const QString &parameters, const QString &datasize, const QString &code);
    // Takes ownership of top and deletes it whether or not the save worked; QVERIFY2 fails the
    // test but returns only from save, so the caller keeps running.
    void save(Vymodule *top, const QString &file);
    // A test bench around Current/top.model: its inputs set as given,
    // its outputs shown as "name=value".
    void bench(Vymodule *design, const QStringList &stimulus);
    // Generates from Current/tb.test, so bench must have saved that file first; *ok is the
    // generator's result and the returned list holds every message it sent.
    QStringList generate(bool *ok);

    // Owned here: created in init and deleted with its contents in cleanup.
    QTemporaryDir *project = nullptr;
};

void TestVerilogFaults::initTestCase()
{
    // Checked once before any test, since every test here compiles or simulates the generated
    // Verilog.
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty() && !QStandardPaths::findExecutable("vvp").isEmpty(),
             "iverilog and vvp must be installed");
}

void TestVerilogFaults::init()
{
    project = new QTemporaryDir;
    QVERIFY(project->isValid());
    // The generator resolves "Current/…" references through these globals, so page Current must
    // point at this test's own folder.
    projectDir = QDir(project->path());
    libraryMap.clear();
    libraryMap.insert("Current", project->path());
}

void TestVerilogFaults::cleanup()
{
    delete project;
    project = nullptr;
    libraryMap.clear();
}

void TestVerilogFaults::save(Vymodule *top, const QString &file)
{
    DesignDocument doc(top);
    const bool saved = doc.save(path(file));
    // Deleted before the check, so a failed save does not leak the block tree.
    delete top;
    QVERIFY2(saved, qPrintable(doc.errorString()));
}

void TestVerilogFaults::model(const QString &name, const QString &parameters, const QString &datasize,
                              const QString &code)
{
    // For example, model("inc", "", "8", "assign y = a + 1;") writes inc.model with 8-bit a and y
    // that computes a + 1.
    Vymodule *m = makeBlock(name);
    m->setPropertyValue("Parameters", parameters);
    makePort(m, "a", "input", datasize);
    makePort(m, "y", "output", datasize);
    m->setPropertyValue("Code", code);
    save(m, name + ".model");
}

// A placed copy of a model made by model().
static Vymodule *place(const QString &name, Vymodule *top, const QString &cls, const QString &datasize,
                       const QString &parameters = QString())
{
    // The instance's ports must be declared again with the model's names and sizes; empty
    // parameters leave the model's own values in force.
    Vymodule *u = makeModel(name, top, cls, "Current/" + cls + ".model");
    u->setPropertyValue("Parameters", parameters);
    makePort(u, "a", "input", datasize);
    makePort(u, "y", "output", datasize);
    return u;
}

void TestVerilogFaults::bench(Vymodule *design, const QStringList &stimulus)
{
    // The bench instantiates top.model as dut and mirrors each of the design's ports on both tb
    // and dut.
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    Vymodule *dut = makeModel("dut", tb, "top", "Current/top.model");
    QString code = "initial begin\n";
    for (const QString &s : stimulus)
        code += "\t" + s + ";\n";
    // One time unit lets the combinational outputs settle before they are displayed.
    code += "\t#1;\n";
    for (Vyport *p : design->ports) {
        const bool out = p->propertyValue("Inout") == "output";
        const QString size = p->propertyValue("Datasize");
        // Each design output becomes a tb input of type wire that dut drives, and each design
        // input becomes a tb reg output that the initial block sets.
        Vyport *mine = makePort(tb, p->name(), out ? "input" : "output", size, out ? "wire" : "reg");
        Vyport *theirs = makePort(dut, p->name(), out ? "output" : "input", size);
        if (out) {
            makeWire(theirs, mine);
            // With %0d, an 8-bit 6 prints as "y=6" and an all-z value prints as "y=z", the forms
            // the rows expect.
            code += "\t$display(\"" + p->name() + "=%0d\", " + p->name() + ");\n";
        } else {
            makeWire(mine, theirs);
        }
    }
    tb->setPropertyValue("Code", code + "\t$finish;\nend");
    // The loop above has read design's ports, so design can now be saved and deleted; top.model
    // must exist before tb.test refers to it.
    save(design, "top.model");
    save(tb, "tb.test");
}

QStringList TestVerilogFaults::generate(bool *ok)
{
    Verilog v;
    QStringList messages;
    // The connection gathers every message sent during generateFile.
    connect(&v, &Verilog::send, this, [&](const QString &m) { messages << m; });
    *ok = v.generateFile("Current/tb.test");
    return messages;
}

void TestVerilogFaults::drawnAsSimulated_data()
{
    // design selects a branch in drawnAsSimulated, stimulus holds statements for the bench's
    // initial block, and shown holds lines vvp must print.
    QTest::addColumn<QString>("design");
    QTest::addColumn<QStringList>("stimulus");
    QTest::addColumn<QStringList>("shown");
    // inc gives 5 + 1 = 6 on y, while the drawn module1 in top and the one in other.model have no
    // behaviour, so z and w float.
    QTest::newRow("drawn block module1 in two design files") << "twice" << QStringList{"a = 5"}
                                                             << QStringList{"y=6", "z=z", "w=z"};
    // W=4 on each instance: a = 14 gives pw1 15 on y, and pw2 adds 1 to 15, which wraps to 0 in
    // four bits.
    QTest::newRow("net of two parameter-sized children") << "childwidth" << QStringList{"a = 14"}
                                                         << QStringList{"y=15", "z=0"};
    QTest::newRow("the same with the model's own values") << "modelwidth" << QStringList{"a = 14"}
                                                          << QStringList{"y=15", "z=0"};
    // W=8 without a trailing ";": 255 + 1 wraps to 0 in eight bits.
    QTest::newRow("last parameter without ;") << "lastparam" << QStringList{"a = 255"} << QStringList{"y=0"};
    QTest::newRow("expression with blanks in a drawn block") << "expression" << QStringList{"a = 3"}
                                                             << QStringList{"z=z"};
    // The Code sets lo = 5 + 1 = 6, and both children read lo and add 1, giving 7 each.
    QTest::newRow("output driven in Code on a shared child input") << "codeout" << QStringList{"a = 5"}
                                                                   << QStringList{"lo=6", "y1=7", "y2=7"};
    QTest::newRow("child output, child input, top output, drawn in that order")
        << "chain" << QStringList{"a = 5"} << QStringList{"y=6", "z=7"};
    QTest::newRow("the same, the child input wired first to the top")
        << "chainback" << QStringList{"a = 5"} << QStringList{"y=6", "z=7"};
    // The instance gives K=2, overriding K=7 while W stays 8, so y = 5 + 2 = 7.
    QTest::newRow("one parameter of two given by name") << "named" << QStringList{"a = 5"} << QStringList{"y=7"};
    QTest::newRow("width given as a bare parameter") << "bare" << QStringList{"a = 255"} << QStringList{"y=0"};
}

void TestVerilogFaults::drawnAsSimulated()
{
    QFETCH(QString, design);
    QFETCH(QStringList, stimulus);
    QFETCH(QStringList, shown);

    // inc is saved in every row, so any branch can place it.
    model("inc", "", "8", "assign y = a + 1;");
    Vymodule *top = makeBlock("top");
    Vyport *a = makePort(top, "a", "input", "8");
    auto output = [top](const QString &name, const QString &size = "8") {
        return makePort(top, name, "output", size);
    };
    // A drawn block under its default name, no behaviour: its output floats.
    auto drawn = [](Vymodule *parent, const QString &parameters, const QString &size) {
        Vymodule *d = makeBlock("module1", parent);
        d->setPropertyValue("Parameters", parameters);
        makePort(d, "i", "input", size);
        makePort(d, "o", "output", size);
        return d;
    };
    // top and other.model each hold a drawn block named module1 with the same ports, so both files
    // produce a module of that name.
    if (design == "twice") {
        Vymodule *other = makeBlock("other");
        Vyport *oa = makePort(other, "a", "input", "8");
        Vymodule *inner = drawn(other, "", "8");
        makeWire(oa, inner->findPort("i"));
        makeWire(inner->findPort("o"), makePort(other, "w", "output", "8"));
        // other.model is saved before u2 refers to it; u2's ports are declared on the instance by
        // hand.
        save(other, "other.model");
        Vymodule *u1 = place("u1", top, "inc", "8");
        makeWire(a, u1->findPort("a"));
        makeWire(u1->findPort("y"), output("y"));
        Vymodule *d = drawn(top, "", "8");
        makeWire(a, d->findPort("i"));
        makeWire(d->findPort("o"), output("z"));
        Vymodule *u2 = makeModel("u2", top, "other", "Current/other.model");
        makeWire(a, makePort(u2, "a", "input", "8"));
        makeWire(makePort(u2, "w", "output", "8"), output("w"));
    } else if (design == "childwidth" || design == "modelwidth") {
        model("pw", "W=4;", "W-1:0", "assign y = a + 1;");
        // childwidth gives each instance W=4, while modelwidth gives none, so the model's own W=4
        // applies.
        const QString own = design == "childwidth" ? "W=4;" : "";
        Vymodule *pw1 = place("pw1", top, "pw", "W-1:0", own);
        Vymodule *pw2 = place("pw2", top, "pw", "W-1:0", own);
        // The top input is narrowed to 4 bits to match W-1:0 with W = 4.
        top->findPort("a")->setPropertyValue("Datasize", "4");
        makeWire(a, pw1->findPort("a"));
        // pw1.y drives both pw2.a and the top output y: one net shared by two parameter-sized
        // children.
        makeWire(pw1->findPort("y"), pw2->findPort("a"));
        makeWire(pw1->findPort("y"), output("y", "4"));
        makeWire(pw2->findPort("y"), output("z", "4"));
    } else if (design == "lastparam" || design == "bare" || design == "named") {
        const bool named = design == "named";
        // lastparam writes "W=8" without ";", bare gives the width as just "W", and named adds K
        // so that the instance can override one of two parameters.
        model("m8", named ? "W=8;K=7;" : "W=8", design == "bare" ? "W" : "W-1:0",
              named ? "assign y = a + K;" : "assign y = a + 1;");
        Vymodule *u1 = place("u1", top, "m8", design == "bare" ? "W" : "W-1:0", named ? "K=2;" : "");
        makeWire(a, u1->findPort("a"));
        makeWire(u1->findPort("y"), output("y"));
    } else if (design == "expression") {
        top->findPort("a")->setPropertyValue("Datasize", "4");
        Vymodule *d = drawn(top, "W = 4 * 1", "W-1:0");
        makeWire(a, d->findPort("i"));
        makeWire(d->findPort("o"), output("z", "4"));
        makeWire(d->findPort("o"), output("z2", "4"));
        // z2 shares z's floating net, so it must print z as well.
        shown << "z2=z";
    } else if (design == "codeout") {
        Vyport *lo = makePort(top, "lo", "output", "8", "reg");
        top->setPropertyValue("Code", "always @(*) lo = a + 1;");
        Vymodule *u1 = place("u1", top, "inc", "8");
        Vymodule *u2 = place("u2", top, "inc", "8");
        // lo is driven by the Code, and the two child inputs are joined to it and to each other,
        // so all three ports are on one net.
        makeWire(lo, u1->findPort("a"));
        makeWire(u1->findPort("a"), u2->findPort("a"));
        makeWire(u1->findPort("y"), output("y1"));
        makeWire(u2->findPort("y"), output("y2"));
    } else if (design == "chain" || design == "chainback") {
        Vymodule *u1 = place("u1", top, "inc", "8");
        Vymodule *u2 = place("u2", top, "inc", "8");
        Vyport *y = output("y");
        makeWire(a, u1->findPort("a"));
        // The two rows build the same net of u1.y, u2.a and y; only the order of the wires
        // differs.
        if (design == "chainback")
            makeWire(u2->findPort("a"), y);
        makeWire(u1->findPort("y"), u2->findPort("a"));
        if (design == "chain")
            makeWire(u2->findPort("a"), y);
        makeWire(u2->findPort("y"), output("z"));
    }
    // bench saves and deletes top.
    bench(top, stimulus);

    bool ok = false;
    const QStringList messages = generate(&ok);
    QVERIFY2(ok, qPrintable(messages.join('\n')));
    for (const QString &m : messages)
        QVERIFY2(m.startsWith("Generating "), qPrintable(m));
    int code = 0;
    const QString program = path("tb.vvp");
    // Compiles every .v file in the verilog folder into tb.vvp with -Wall; code receives the exit
    // status.
    const QString log = compileFolder(path("verilog"), program, &code, {"-Wall"});
    QVERIFY2(code == 0, qPrintable(log + verilogListing(path("verilog"))));
    QVERIFY2(drawingWarnings(log).isEmpty(), qPrintable(log + verilogListing(path("verilog"))));
    if (design == "twice") {
        // Written once; the second file keeps the lines as comments, so
        // its Code stays on the line its Code page numbers.
        QCOMPARE(verilogListing(path("verilog")).count(": module module1("), 1);
        DesignDocument doc;
        QVERIFY(doc.open(path("other.model")));
        doc.readModule(nullptr, doc.element);
        // readModule builds the block tree, and the unique_ptr owns its root from here on.
        std::unique_ptr<Vymodule> other(qgraphicsitem_cast<Vymodule *>(doc.root));
        QVERIFY(other);
        QFile file(path("verilog/other.v"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QVERIFY2(lines.first().startsWith("//module module1("), qPrintable(lines.join('\n')));
        Verilog v;
        // lines.value gives an empty string for an index out of range, so a wrong header count
        // fails the comparison instead of crashing.
        QCOMPARE(lines.value(v.headerLines(other.get()) - 1), QString("\t//----Code starts here: integrated by Vyrex-----"));
    }
    // Runs the compiled program with vvp -n in the project folder; the exit status must be 0.
    const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", program}, project->path(), &code);
    QCOMPARE(code, 0);
    for (const QString &line : shown)
        QVERIFY2(out.contains(line + "\n"), qPrintable(line + " expected in:\n" + out + verilogListing(path("verilog"))));
}

// Two design files whose drawn blocks of one name differ compile
// together: the later one is defined and instantiated under a name of its
// own, after its design. A model named like a drawn block keeps its name;
// the drawn block takes one of its own.
void TestVerilogFaults::differentModulesOfOneName()
{
    model("inc", "", "8", "assign y = a + 1;");
    Vymodule *other = makeBlock("other");
    // other's module1 has a 4-bit input i, and top's module1 an 8-bit one, so the two blocks of
    // one name differ.
    Vymodule *d2 = makeBlock("module1", other);
    makeWire(makePort(other, "b", "input", "4"), makePort(d2, "i", "input", "4"));
    save(other, "other.model");

    Vymodule *top = makeBlock("top");
    Vymodule *d1 = makeBlock("module1", top);
    makeWire(makePort(top, "a", "input", "8"), makePort(d1, "i", "input", "8"));
    makeModel("u1", top, "other", "Current/other.model");
    makeModel("u2", top, "inc", "Current/inc.model");
    save(top, "top.model");

    Verilog v;
    QStringList messages;
    connect(&v, &Verilog::send, this, [&](const QString &m) { messages << m; });
    // Generates from top.model directly, without a bench; the messages follow the order in which
    // the designs are met, first top and then its instances u1 and u2.
    QVERIFY(v.generateFile("Current/top.model"));
    QCOMPARE(messages, (QStringList{"Generating " + project->path() + "/verilog/top.v...",
                                    "Generating " + project->path() + "/verilog/other.v...",
                                    "Generating " + project->path() + "/verilog/inc.v..."}));
    QFile file(path("verilog/other.v"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // other.v defines other_module1 and instantiates it as module1, and defines no plain module1.
    QVERIFY2(text.startsWith("module other_module1(i);\n") && text.contains("\tother_module1 module1(") &&
                 !text.contains("module module1("),
             qPrintable(text));
    int code = -1;
    const QString log = compileFolder(path("verilog"), path("top.vvp"), &code, {"-Wall"});
    QVERIFY2(code == 0 && drawingWarnings(log).isEmpty(), qPrintable(log + verilogListing(path("verilog"))));

    // A model named like a drawn block keeps its name, whether it is met
    // after the drawn block (u3, from the same design) or before it (the
    // drawn block of later.model): each drawn block is qualified instead.
    model("module1", "", "8", "assign y = a;");
    Vymodule *later = makeBlock("later");
    // later's drawn module1 has port j, unlike the i of the module1 in top.
    makeWire(makePort(later, "b", "input", "8"), makePort(makeBlock("module1", later), "j", "input", "8"));
    save(later, "later.model");
    messages.clear();
    Vymodule *again = makeBlock("top");
    makeWire(makePort(again, "a", "input", "8"), makePort(makeBlock("module1", again), "i", "input", "8"));
    // u3 is the module1 model, placed in the same design as a drawn module1.
    Vymodule *u3 = place("u3", again, "module1", "8");
    makeWire(again->findPort("a"), u3->findPort("a"));
    makeWire(u3->findPort("y"), makePort(again, "y", "output", "8"));
    makeWire(again->findPort("a"), makePort(makeModel("u4", again, "later", "Current/later.model"), "b", "input", "8"));
    // bench overwrites top.model and writes a fresh tb.test.
    bench(again, {"a = 9"});
    // Removing the folder leaves the listing with only this generation's files.
    QVERIFY(QDir(path("verilog")).removeRecursively());
    // The same Verilog object is reused, and its connection still fills messages.
    QVERIFY(v.generateFile("Current/tb.test"));
    for (const QString &m : qAsConst(messages))
        QVERIFY2(!m.startsWith("Error") && !m.startsWith("Warning"), qPrintable(messages.join('\n')));
    const QString listing = verilogListing(path("verilog"));
    QVERIFY2(listing.contains(": module top_module1(i);") && listing.contains(": \ttop_module1 module1(")
                     && listing.contains(": module later_module1(j);") && listing.contains(": \tlater_module1 module1(")
                     && listing.contains(": module module1(") && listing.contains(": \tmodule1 u3("),
             qPrintable(listing));
    // No file keeps a module line commented out here, because each drawn block gets a qualified
    // name.
    QVERIFY2(!listing.contains(": //module "), qPrintable(listing));
    const QString built = compileFolder(path("verilog"), path("tb.vvp"), &code, {"-Wall"});
    QVERIFY2(code == 0 && drawingWarnings(built).isEmpty(), qPrintable(built + listing));
    const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", path("tb.vvp")}, project->path(), &code);
    // y follows u3, which passes a through, so a = 9 shows as y=9.
    QVERIFY2(code == 0 && out.contains("y=9\n"), qPrintable(out + listing));
    // A later generation starts afresh.
    messages.clear();
    QVERIFY(v.generateFile("Current/inc.model"));
    // Only inc.v is announced, even though this object generated other files before.
    QCOMPARE(messages, QStringList{"Generating " + project->path() + "/verilog/inc.v..."});
}

void TestVerilogFaults::unwritableTarget()
{
    model("inc", "", "8", "assign y = a + 1;");
    // A directory now occupies the path of inc.v, so the file cannot be written there.
    QVERIFY(QDir(project->path()).mkpath("verilog/inc.v"));
    Verilog v;
    QVERIFY(!v.generateFile("Current/inc.model"));
    // A missing model file, an empty reference and a path that leaves its library folder must each
    // make generateFile return false.
    QVERIFY(!v.generateFile("Current/missing.model"));
    QVERIFY(!v.generateFile(""));
    QVERIFY(!v.generateFile("Current/../inc.model"));
}

QTEST_MAIN(TestVerilogFaults)
#include "tst_verilogfaults.moc"
