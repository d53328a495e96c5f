// The texts the generator copies into the Verilog as they stand, judged by
// the design-rule check: every text it passes compiles under iverilog -Wall
// in each place the generator writes it (a port's direction line and
// declaration, a drawn block's module, a placed block's instance, a test
// bench's time scale); every text it refuses gets a numbered Error for each
// item that holds it, naming the item and the value.
#include <QtTest>

#include <QTemporaryDir>

#include <memory>

#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "icarus.h"
#include "scene.h"
#include "verilog.h"

namespace {

struct Said {
    int level;
    QString text;
    QString suggestion;
};

const QString wireHint = "Please make its Datatype wire.";

Said datasizeError(const QString &path, const QString &value)
{
    return {0, "Datasize \"" + value + "\" of \"" + path + "\" is not a width or a range of constant expressions.",
            "Please give a number of bits, a parameter name, or a range such as 7:0 or WIDTH-1:0."};
}

Said entryError(const QString &path, const QString &entry)
{
    return {0, "Parameters entry \"" + entry + "\" of \"" + path + "\" is not a name, \"=\" and a constant expression.",
            "Please write each parameter as NAME=value, the entries separated by \";\"."};
}

Said twiceError(const QString &path, const QString &name)
{
    return {0, "Parameters of \"" + path + "\" declare \"" + name + "\" twice.", "Please remove one of them."};
}

Said scaleError(const QString &path, const QString &value)
{
    return {0, "Time_Scale \"" + value + "\" of \"" + path + "\" is not a Verilog time scale.",
            "Please write it as unit/precision, such as 1ns/1ps: each 1, 10 or 100 and one of s, ms, us, ns, ps and "
            "fs, the precision not coarser than the unit."};
}

Said unknownType(const QString &path, const QString &value, const QString &suggestion = "Please choose wire or reg.")
{
    return {0, "Datatype \"" + value + "\" of \"" + path + "\" is not a data type the Verilog generator knows.",
            suggestion};
}

Said integerPort(const QString &path, const QString &value)
{
    return {0, "Port \"" + path + "\" is declared " + value
                       + ", which its direction line can not match: an integer has 32 bits of its own.",
            "Please make its Datatype reg, with the Datasize it needs."};
}

Said integerWidth(const QString &path, const QString &value, const QString &datasize)
{
    return {0, "Port \"" + path + "\" is declared " + value + " with the Datasize \"" + datasize
                       + "\": an integer has 32 bits of its own.",
            "Please make its Datatype reg, or leave its Datasize empty."};
}

Said fromOutside(const QString &path, const QString &direction, const QString &value)
{
    return {0, "Port \"" + path + "\" is " + direction + " declared " + value
                       + ", but its value comes from outside its module: only the Code can drive a variable.",
            wireHint};
}

Said joinedInout(const QString &path, const QString &value, const QString &inout)
{
    return {0, "Port \"" + path + "\" is declared " + value + ", but the inout port \"" + inout
                       + "\" is joined to it: an inout can only be joined to a net.",
            "Please make its Datatype wire; an assign in the Code can drive it."};
}

Said variableWire(const QString &path, const QString &value)
{
    return {0, "Wire \"" + path + "\" is declared " + value
                       + ", but the ports on it drive it: only the Code can drive a variable.",
            wireHint};
}

using SaidList = QList<Said>;

// A row name for a value: no blank, line break, ";", quote or bracket that
// would cut it where CTest hands the rows out (tests/testpart.cmake).
QString tagOf(const QString &kind, const QString &value)
{
    static const QList<QPair<QChar, QString>> words{
            {' ', "_"},           {'\t', "(tab)"},      {'\n', "(newline)"}, {'\r', "(return)"},
            {';', "(semicolon)"}, {'"', "(quote)"},      {'[', "(open)"},     {']', "(close)"},
            {'{', "(brace)"},     {'}', "(brace)"},      {'\\', "(backslash)"}, {'`', "(backtick)"}};
    QString tag;
    for (const QChar c : value) {
        QString word = c;
        for (const auto &w : words) {
            if (w.first == c)
                word = w.second;
        }
        tag += word;
    }
    return kind + " " + (tag.isEmpty() ? QString("(empty)") : tag);
}

// Kinds of rows: where the value goes.
//   Datasize:   the ports t>a, t>y and those of the drawn blocks between
//               them, t#sub>i, t#sub>o, t#sub2>i, t#sub2>o
//   Parameters: t, the drawn blocks t#sub and t#sub2 and the placed block t#u
//   input, output, inout: the Datatype of a port c of that direction on t
//               and on t#sub
//   wire:       the Datatype of the wires t~n1, t~n2 (the one net the text
//               declares) and t~n3
//   bench, bench bus: the Datatype of the test bench's port tb>r, of
//               Datasize 1 or 8
//   bench inout: the same port, joined to the inout port of a placed block
//   Time_Scale: the test bench tb
const QStringList datasizePlaces{"t>a", "t>y", "t#sub>i", "t#sub>o", "t#sub2>i", "t#sub2>o"};
const QStringList parameterPlaces{"t", "t#sub", "t#sub2", "t#u"};
const QStringList portPlaces{"t>c", "t#sub>c"};
const QStringList wirePlaces{"t~n1", "t~n2", "t~n3"};

// The models the designs place: m declares every parameter the rows name,
// pad has an inout port.
bool writeModels(const QString &folder)
{
    Vymodule *m = makeBlock("m");
    m->setPropertyValue("File", "Current/m.model");
    m->setPropertyValue("Parameters", "W=1;N=1;A=1;B=1;");
    Vymodule *pad = makeBlock("pad");
    pad->setPropertyValue("File", "Current/pad.model");
    makePort(pad, "io", "inout");
    const bool written = DesignDocument(m).save(folder + "/m.model") && DesignDocument(pad).save(folder + "/pad.model");
    delete m;
    delete pad;
    return written;
}

// t: the input a and the output y, the drawn blocks sub and sub2 (input
// i, output o) in a chain between them, the placed block u; a port c on t
// and on sub for the Datatype rows.
Vymodule *design(const QString &kind, const QString &value)
{
    const QString size = kind == "Datasize" ? value : kind == "Parameters" ? "1" : "W-1:0";
    const QString parameters = kind == "Parameters" ? value : "W=8;N=3";
    Vymodule *t = makeBlock("t");
    t->setPropertyValue("File", "Current/t.model");
    t->setPropertyValue("Parameters", parameters);
    Vyport *a = makePort(t, "a", "input", size);
    Vyport *y = makePort(t, "y", "output", size);
    QList<Vywire *> wires;
    Vyport *from = a;
    for (const char *name : {"sub", "sub2"}) {
        Vymodule *block = makeBlock(name, t);
        block->setPropertyValue("Parameters", parameters);
        block->setPropertyValue("Code", "assign o = i;");
        wires << makeWire(from, makePort(block, "i", "input", size), "n" + QString::number(wires.size() + 1));
        from = makePort(block, "o", "output", size);
    }
    wires << makeWire(from, y, "n3");
    Vymodule *u = makeModel("u", t, "m", "Current/m.model");
    if (kind == "Parameters")
        u->setPropertyValue("Parameters", value);
    if (kind == "input" || kind == "output" || kind == "inout") {
        Vymodule *sub = t->findModule("sub");
        makePort(t, "c", kind, "1", value);
        makePort(sub, "c", kind, "1", value);
        if (kind == "output") {
            const bool variable = Verilog::declaresVariable(value);
            t->setPropertyValue("Code", variable ? "always @(*) c = a[0];" : "assign c = a[0];");
            sub->setPropertyValue("Code", variable ? "assign o = i;\nalways @(*) c = i[0];"
                                                   : "assign o = i;\nassign c = i[0];");
        }
    }
    if (kind == "wire") {
        for (Vywire *wire : qAsConst(wires))
            wire->setPropertyValue("Datatype", value);
    }
    return t;
}

// tb: a test bench with the port r and Code that ends it.
Vymodule *bench(const QString &kind, const QString &value)
{
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/tb.test");
    tb->setPropertyValue("Time_Scale", kind == "Time_Scale" ? value : "1ns/1ps");
    tb->setPropertyValue("Code", "initial #1 $finish;");
    Vyport *r = makePort(tb, "r", "input", kind == "bench bus" ? "8" : "1", kind.startsWith("bench") ? value : "reg");
    if (kind == "bench inout")
        makeWire(r, makePort(makeModel("dut", tb, "pad", "Current/pad.model"), "io", "inout"));
    return tb;
}

} // namespace

Q_DECLARE_METATYPE(SaidList)

class TestValueRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void values_data();
    void values();
};

void TestValueRules::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty(), "iverilog must be installed");
}

void TestValueRules::values_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<SaidList>("errors"); // none: it compiles

    auto each = [](const QStringList &places, const std::function<Said(const QString &)> &said) {
        SaidList list;
        for (const QString &place : places)
            list << said(place);
        return list;
    };
    auto sound = [](const char *kind, const QString &value) {
        QTest::newRow(qPrintable(tagOf(kind, value)))
                << QString(kind) << value << SaidList();
    };

    // Widths and ranges.
    for (const char *value : {"", " ", "1", "0", "8", "08", " 8 ", "\t16", "W", "W-1:0", "0:W-1", "-3:0", "$clog2(W)+N:0",
                                 "$clog2 (W*N) - 1 : 0", "8'd7:0", "8 'h 7 : 3'b0", "'hF:4'sd0", "(W*2)-1:0",
                                 "(W > 1 ? W : 1) - 1:0", "W**2-1:0", "W<<1:N>>1", "$pow(2, N)-1:0", "1.5:0",
                                 "W - -1:0", "~&W:0", "(((((W))))) - 1:0"})
        sound("Datasize", value);
    const QStringList badSizes{"7:0] x; initial $display(\"inj\"); wire [0",
                               "W*2",
                               "$clog2(W)",
                               "8'd8",
                               "2*4",
                               "7:",
                               ":3",
                               "7:0:1",
                               "7:0:",
                               "W-1:0\n",
                               "8\n",
                               "+8",
                               "8 8",
                               " W",
                               "W[0]:0",
                               "a.b:0",
                               "99999999999",
                               "W// c:0",
                               "W/*c*/:0",
                               "`W:0",
                               "{W}:0",
                               "W:0;",
                               "W--1:0",
                               "- -W:0",
                               "!!W:0",
                               "W&&&1:0",
                               "$time:0",
                               "$clog2():0",
                               "$pow(2):0",
                               "f(W):0",
                               "W ? 7 : 0",
                               "wire:0",
                               "8'sd_7:0",
                               "0'd1:0",
                               "8'b102:0",
                               "8'dx1:0",
                               "1.:0",
                               "1e:0",
                               "W)-1:(0",
                               "(W-1:0)"};
    for (const QString &value : badSizes) {
        QTest::newRow(qPrintable(tagOf("Datasize", value))) << QString("Datasize") << value
                                                       << each(datasizePlaces, [&value](const QString &place) {
                                                              return datasizeError(place, value);
                                                          });
    }

    // A long text is named by its first 77 characters.
    QTest::newRow("Datasize of 1000 brackets") << QString("Datasize")
                                               << QString(1000, '(') + "W-1" + QString(1000, ')') + ":0" << SaidList();
    const QString unclosed = QString(200, '(') + "W:0";
    QTest::newRow("Datasize of 200 brackets, unclosed")
            << QString("Datasize") << unclosed << each(datasizePlaces, [&unclosed](const QString &place) {
                   return datasizeError(place, unclosed.left(77) + "...");
               });

    // Parameters.
    for (const char *value : {"W=8;N=3", "W=8;N=3;", "W = 8 ; N = W+1", "W=8, N=3", "W=8;\nN=3;\n",
                                 "W=8;\r\nN=3", "W=$clog2(64);N=W>2?W:2", "W=8'hFF;N='b1", "W=(1+2)*3;N=-1",
                                 "W=$pow(2,3);N=1", " ", "A=1.5;B=2e3", "W=8 ,\n N=3"})
        sound("Parameters", value);
    struct BadEntries {
        const char *value;
        QStringList entries; // refused, in order
    };
    const QList<BadEntries> badEntries{{"W", {"W"}},
                                       {"W=", {"W="}},
                                       {"=8", {"=8"}},
                                       {"W=8;;N=3", {""}},
                                       {"W=8,,N=3", {""}},
                                       {"W=8,", {""}},
                                       {",W=8", {""}},
                                       {";", {""}},
                                       {"W==8", {"W==8"}},
                                       {"W=A==B", {"W=A==B"}},
                                       {"W=8 // eight", {"W=8 // eight"}},
                                       {"W=\"s\"", {"W=\"s\""}},
                                       {"W=8; initial $display(1)", {"initial $display(1)"}},
                                       {"W=8\nN=3", {"W=8\nN=3"}},
                                       {"integer W=8", {"integer W=8"}},
                                       {"W=[7:0]", {"W=[7:0]"}},
                                       {"W=8;reg=1", {"reg=1"}},
                                       {"W=8;N", {"N"}},
                                       {"W=1;N=2;A", {"A"}}};
    for (const BadEntries &bad : badEntries) {
        SaidList said;
        for (const QString &place : parameterPlaces) {
            for (const QString &entry : bad.entries)
                said << entryError(place, entry);
        }
        QTest::newRow(qPrintable(tagOf("Parameters", bad.value))) << QString("Parameters") << QString(bad.value)
                                                                   << said;
    }
    // Declared twice in a module; an instance may give a value twice.
    QTest::newRow(qPrintable(tagOf("Parameters", "W=8;W=9"))) << QString("Parameters") << QString("W=8;W=9")
                                        << SaidList{twiceError("t", "W"), twiceError("t#sub", "W"),
                                                    twiceError("t#sub2", "W")};

    // Data types, on every direction.
    for (const char *type : {"wire", "WIRE", " wire ", "", "tri", "bool", "uwire", "wand"}) {
        sound("input", type);
        sound("output", type);
        sound("inout", type);
        sound("wire", type);
    }
    for (const char *type : {"reg", "Register"}) {
        sound("output", type);
        sound("bench", type);
    }
    for (const char *type : {"wire", "tri", "integer", "int"})
        sound("bench", type);
    sound("bench bus", "reg");
    sound("bench bus", "wire");
    for (const char *direction : {"input", "inout"}) {
        const QString an = direction == QString("input") ? "an input" : "an inout";
        for (const QString type : {"reg", "Register", " reg"}) {
            QTest::newRow(qPrintable(tagOf(direction, type)))
                    << QString(direction) << type
                    << each(portPlaces, [&](const QString &place) { return fromOutside(place, an, type); });
        }
    }
    for (const char *direction : {"input", "output", "inout"}) {
        for (const QString type : {"integer", "int"}) {
            QTest::newRow(qPrintable(tagOf(direction, type)))
                    << QString(direction) << type
                    << each(portPlaces, [&](const QString &place) { return integerPort(place, type); });
        }
        for (const QString type : {"foo", "real", "trireg", "wire;", "wire [7:0]", "re g"}) {
            QTest::newRow(qPrintable(tagOf(direction, type)))
                    << QString(direction) << type
                    << each(portPlaces, [&](const QString &place) { return unknownType(place, type); });
        }
    }
    QTest::newRow("bench bus integer") << QString("bench bus") << QString("integer")
                                       << SaidList{integerWidth("tb>r", "integer", "8")};
    sound("bench inout", "wire");
    sound("bench inout", "tri");
    for (const QString type : {"reg", "integer"}) {
        QTest::newRow(qPrintable(tagOf("bench inout", type)))
                << QString("bench inout") << type << SaidList{joinedInout("tb>r", type, "tb#dut>io")};
    }
    QTest::newRow("bench foo") << QString("bench") << QString("foo") << SaidList{unknownType("tb>r", "foo")};
    for (const QString type : {"reg", "integer"}) {
        QTest::newRow(qPrintable(tagOf("wire", type)))
                << QString("wire") << type
                << each(wirePlaces, [&](const QString &place) { return variableWire(place, type); });
    }
    QTest::newRow("wire foo") << QString("wire") << QString("foo") << each(wirePlaces, [](const QString &place) {
        return unknownType(place, "foo", "Please choose wire.");
    });

    // Time scales.
    for (const char *value : {"1ns/1ps", " 10 us / 100 ns ", "100s/1fs", "1ns/1ns", "1 ms/10us", ""})
        sound("Time_Scale", value);
    for (const QString value : {"1ps/1ns", "2ns/1ps", "1ns", "1NS/1PS", "1ns/1ps;", "1ns/1ps\n`define X 1", " ",
                                "1.0ns/1ps", "1ns/1ps // x", "01ns/1ps", "1 0ns/1ps", "1ns/1ps/1fs"}) {
        QTest::newRow(qPrintable(tagOf("Time_Scale", value))) << QString("Time_Scale") << value
                                                         << SaidList{scaleError("tb", value)};
    }
}

void TestValueRules::values()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(SaidList, errors);

    QTemporaryDir project;
    QVERIFY(project.isValid());
    projectDir = QDir(project.path());
    libraryMap.clear();
    libraryMap.insert("Current", project.path());
    QVERIFY(writeModels(project.path()));
    const bool isBench = kind.startsWith("bench") || kind == "Time_Scale";
    Vymodule *top = isBench ? bench(kind, value) : design(kind, value);
    QObject area;
    std::unique_ptr<Graph> canvas(new Graph(top, &area));
    QList<Said> said;
    connect(canvas->scene, &Scene::send, [&said](const QString &text, int level, const QString &suggestion) {
        said << Said{level, text, suggestion};
    });
    const int count = canvas->check();

    QStringList shown, expected;
    for (const Said &s : qAsConst(said))
        shown << QString::number(s.level) + ":" + s.text + "\n\t" + s.suggestion;
    for (int n = 0; n < errors.size(); ++n)
        expected << QString::number(n + 1) + ":" + errors.at(n).text + "\n\t" + errors.at(n).suggestion;
    QCOMPARE(shown, expected);
    QCOMPARE(count, errors.size());
    if (!errors.isEmpty())
        return;

    const QString file = top->name() + (isBench ? ".test" : ".model");
    QVERIFY(DesignDocument(top).save(project.path() + "/" + file));
    Verilog v;
    QVERIFY(v.generateFile("Current/" + file));
    int code = 0;
    const QString log = compileFolder(project.path() + "/verilog", project.path() + "/t.vvp", &code, {"-Wall"});
    const QStringList warnings = drawingWarnings(log);
    QVERIFY2(code == 0 && warnings.isEmpty(), qPrintable(log + "\n" + verilogListing(project.path() + "/verilog")));
    libraryMap.clear();
}

QTEST_MAIN(TestValueRules)
#include "tst_valuerules.moc"
