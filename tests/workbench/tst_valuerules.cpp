// The texts the generator copies into the Verilog as they stand, judged by
// the design-rule check: every text it passes compiles under iverilog -Wall
// in each place the generator writes it (a port's direction line and
// declaration, a drawn block's module, a placed block's instance, a test
// bench's time scale); every text it refuses gets a numbered Error for each
// item that holds it, naming the item and the value, and either would
// change the structure of the file or be dropped by the generator (the row
// names how) or is refused by iverilog too, which the row asks: the table
// cannot drift from the compiler.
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

// A name a width or a value reads that its scope does not declare.
Said unbound(const QString &what, const QString &path, const QString &value, const QString &name,
             const QString &scope)
{
    return {0, what + " \"" + value + "\" of \"" + path + "\" names \"" + name + "\", which \"" + scope
                       + "\" does not declare as a parameter.",
            "Please declare " + name + " in the Parameters of \"" + scope
                    + "\", or with parameter or localparam in its Code."};
}

Said portNamed(const QString &path, const QString &value, const QString &name, const QString &scope)
{
    return {0, "Datasize \"" + value + "\" of \"" + path + "\" names \"" + name + "\", a port of \"" + scope
                       + "\", where only a parameter can stand.",
            "Please declare " + name + " in the Parameters of \"" + scope
                    + "\", or with parameter or localparam in its Code."};
}

Said notSeen(const QString &path, const QString &entry, const QString &name, const QString &parent)
{
    return {0, "Parameters entry \"" + entry + "\" of \"" + path + "\" names \"" + name + "\", which its instance in \""
                       + parent + "\" can not see: the values of a placed block stand in the scope of the design "
                                  "that places it.",
            "Please give the value in numbers, or declare " + name + " in the Parameters of \"" + parent
                    + "\", or with parameter or localparam in its Code."};
}

Said reserved(const QString &path, const QString &entry, const QString &name)
{
    return {0, "Parameters entry \"" + entry + "\" of \"" + path + "\" names the parameter \"" + name
                       + "\", a word iverilog reserves.",
            "Please give the parameter another name."};
}

Said commented(const QString &path, const QString &entry)
{
    return {0, "Parameters entry \"" + entry + "\" of \"" + path
                       + "\" holds a comment, which the line the generator writes it into can not carry.",
            "Please keep comments in the Code."};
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
//   drawn Datasize: the ports of t#sub alone, whose Parameters declare N=8
//               and no W, and whose Code declares M (8) too
//   Parameters: t, the drawn blocks t#sub and t#sub2 and the placed block t#u
//   instance:   the placed block t#u alone, its values in t's scope
//   input, output, inout: the Datatype of a port c of that direction on t
//               and on t#sub
//   wire:       the Datatype of the wires t~n1, t~n2 and t~n3; the text
//               declares one net, n2, by its wire
//   bench, bench bus: the Datatype of the test bench's port tb>r, of
//               Datasize 1 or 8
//   bench inout: the same port, joined to the inout port of a placed block
//   Time_Scale: the test bench tb
// Every module's Code declares a localparam L (4) and a function f.
const QStringList datasizePlaces{"t>a", "t>y", "t#sub>i", "t#sub>o", "t#sub2>i", "t#sub2>o"};
const QStringList drawnPlaces{"t#sub>i", "t#sub>o"};
const QStringList parameterPlaces{"t", "t#sub", "t#sub2", "t#u"};
const QStringList portPlaces{"t>c", "t#sub>c"};
const QString declarations = "localparam L = 4;\nfunction integer f(input integer x);\n\tf = x;\nendfunction\n";

// The scope a place's value stands in.
QString scopeOf(const QString &place)
{
    return place.section('>', 0, 0);
}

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
    t->setPropertyValue("Code", declarations);
    Vyport *a = makePort(t, "a", "input", size);
    Vyport *y = makePort(t, "y", "output", size);
    QList<Vywire *> wires;
    Vyport *from = a;
    for (const char *name : {"sub", "sub2"}) {
        Vymodule *block = makeBlock(name, t);
        const bool own = kind == "drawn Datasize" && block->name() == "sub";
        block->setPropertyValue("Parameters", own ? "N=8" : parameters);
        block->setPropertyValue("Code", declarations + (own ? "localparam M = 8;\n" : "") + "assign o = i;");
        wires << makeWire(from, makePort(block, "i", "input", own ? value : size),
                          "n" + QString::number(wires.size() + 1));
        from = makePort(block, "o", "output", own ? value : size);
    }
    wires << makeWire(from, y, "n3");
    Vymodule *u = makeModel("u", t, "m", "Current/m.model");
    if (kind == "Parameters" || kind == "instance")
        u->setPropertyValue("Parameters", value);
    if (kind == "input" || kind == "output" || kind == "inout") {
        Vymodule *sub = t->findModule("sub");
        makePort(t, "c", kind, "1", value);
        makePort(sub, "c", kind, "1", value);
        if (kind == "output") {
            const bool variable = Verilog::declaresVariable(value);
            t->setPropertyValue("Code", declarations + (variable ? "always @(*) c = a[0];" : "assign c = a[0];"));
            sub->setPropertyValue("Code", declarations + (variable ? "assign o = i;\nalways @(*) c = i[0];"
                                                                   : "assign o = i;\nassign c = i[0];"));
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
    // Why a refused value is refused: "iverilog" refuses what the
    // generator writes, which the row compiles to show; else how it would
    // change the structure of the file, or what the generator would write
    // in its place.
    QTest::addColumn<QString>("verdict");
    const QString byIverilog = "iverilog";

    auto each = [](const QStringList &places, const std::function<Said(const QString &)> &said) {
        SaidList list;
        for (const QString &place : places)
            list << said(place);
        return list;
    };
    auto sound = [](const char *kind, const QString &value) {
        QTest::newRow(qPrintable(tagOf(kind, value))) << QString(kind) << value << SaidList() << QString();
    };
    auto refused = [](const char *kind, const QString &value, const SaidList &errors, const QString &verdict) {
        QTest::newRow(qPrintable(tagOf(kind, value))) << QString(kind) << value << errors << verdict;
    };

    // Widths and ranges.
    for (const char *value : {"", " ", "1", "0", "8", "08", " 8 ", "\t16", "+8", "8\n", "W", " W", "W\t", "W-1:0",
                              "0:W-1", "-3:0", "$clog2(W)+N:0", "$clog2 (W*N) - 1 : 0", "8'd7:0", "8 'h 7 : 3'b0",
                              "'hF:4'sd0", "(W*2)-1:0", "(W > 1 ? W : 1) - 1:0", "W > 1 ? W - 1 : 0 : 0",
                              "W**2-1:0", "W<<1:N>>1", "$pow(2, N)-1:0", "1.5:0", "W - -1:0", "~&W:0",
                              "(((((W))))) - 1:0", "f(W)-1:0", "L+3:0", "W == 8 ? 7 : 0 : 0",
                              "\"a\":0"})
        sound("Datasize", value);
    struct Bad {
        const char *value;
        const char *verdict; // iverilog, or what the generator would write instead
    };
    const QList<Bad> badSizes{{"7:0] x; initial $display(\"inj\"); wire [0", "statements"},
                              {"W*2", "iverilog"},
                              {"$clog2(W)", "iverilog"},
                              {"8'd8", "iverilog"},
                              {"2*4", "no width: the generator writes one bit"},
                              {"7:", "no width: the generator writes one bit"},
                              {":3", "iverilog"},
                              {"7:0:1", "iverilog"},
                              {"7:0:", "iverilog"},
                              {"W-1:0\n", "a line break"},
                              {"W-1\n:0", "a line break"},
                              {"8 8", "no width: the generator writes one bit"},
                              {"a.b:0", "iverilog"},
                              {"99999999999", "no width: the generator writes one bit"},
                              {"W// c:0", "a comment"},
                              {"W/*c*/:0", "a comment"},
                              {"`W:0", "a directive"},
                              {"W:0;", "statements"},
                              {"W--1:0", "iverilog"},
                              {"- -W:0", "iverilog"},
                              {"!!W:0", "iverilog"},
                              {"W&&&1:0", "iverilog"},
                              {"$time:0", "iverilog"},
                              {"$clog2():0", "iverilog"},
                              {"$pow(2):0", "iverilog"},
                              {"W ? 7 : 0", "iverilog"},
                              {"wire:0", "iverilog"},
                              {"logic:0", "iverilog"},
                              {"8'sd_7:0", "iverilog"},
                              {"0'd1:0", "iverilog"},
                              {"8'b102:0", "iverilog"},
                              {"8'dx1:0", "iverilog"},
                              {"1.:0", "iverilog"},
                              {"1e:0", "iverilog"},
                              // The design that places a block declares a net with the
                              // width of a port the block drives, the block's
                              // parameters put in as values: "(8)[3:0]", "{(8)}".
                              {"W[3:0]:0", "iverilog"},
                              {"{W}:0", "iverilog"},

                              {"\"a:0", "an open quote"},
                              {"W)-1:(0", "iverilog"},
                              {"(W-1:0)", "iverilog"}};
    for (const Bad &bad : badSizes) {
        const QString value = bad.value;
        refused("Datasize", value, each(datasizePlaces, [&value](const QString &place) {
                    return datasizeError(place, value);
                }), bad.verdict);
    }
    // Names the scope of the port must declare: its block's Parameters or
    // Code; a port's name is none.
    refused("Datasize", "X-1:0", each(datasizePlaces, [](const QString &place) {
                return unbound("Datasize", place, "X-1:0", "X", scopeOf(place));
            }), byIverilog);
    refused("Datasize", "a:0", SaidList{portNamed("t>a", "a:0", "a", "t"), portNamed("t>y", "a:0", "a", "t"),
                                        unbound("Datasize", "t#sub>i", "a:0", "a", "t#sub"),
                                        unbound("Datasize", "t#sub>o", "a:0", "a", "t#sub"),
                                        unbound("Datasize", "t#sub2>i", "a:0", "a", "t#sub2"),
                                        unbound("Datasize", "t#sub2>o", "a:0", "a", "t#sub2")},
            byIverilog);
    for (const char *value : {"N-1:0", "N", "L+3:0", "(N > 4) ? N - 1 : 3 : 0"})
        sound("drawn Datasize", value);
    // t declares the net t~n2 that t#sub>o drives with that port's width,
    // N put in as its value; M stands in t's scope, which lacks it.
    refused("drawn Datasize", "M-1:0",
            SaidList{{0, "Datasize \"M-1:0\" of \"t#sub>o\" names \"M\", which the net n2 of \"t\" takes its width by, "
                         "but \"t\" does not declare as a parameter.",
                      "Please declare M in the Parameters of \"t\", or give the width with the Parameters of "
                      "\"t#sub\" alone."}},
            byIverilog);
    // Only the design declares W: its drawn block can not bind it.
    refused("drawn Datasize", "W-1:0", each(drawnPlaces, [](const QString &place) {
                return unbound("Datasize", place, "W-1:0", "W", "t#sub");
            }), byIverilog);

    // A long text is named by its first 77 characters.
    QTest::newRow("Datasize of 1000 brackets") << QString("Datasize")
                                               << QString(1000, '(') + "W-1" + QString(1000, ')') + ":0" << SaidList()
                                               << QString();
    const QString unclosed = QString(200, '(') + "W:0";
    QTest::newRow("Datasize of 200 brackets, unclosed")
            << QString("Datasize") << unclosed << each(datasizePlaces, [&unclosed](const QString &place) {
                   return datasizeError(place, unclosed.left(77) + "...");
               }) << byIverilog;

    // Parameters, in every place they go.
    for (const char *value :
         {"W=8;N=3", "W=8;N=3;", "W = 8 ; N = W+1", "W=8, N=3", "W=8;\nN=3;\n", "W=8;\r\nN=3", "W=$clog2(64);N=W>2?W:2",
          "W=8'hFF;N='b1", "W=(1+2)*3;N=-1", "W=$pow(2,3);N=1", " ", "A=1.5;B=2e3", "W=8 ,\n N=3",
          "W=8;S=\"mem.hex\"", "W=\"a;b,c\\\"d\"", "W=16;N=(W <= 2) ? 1 : $clog2(W)", "W=16;N=W != 16",
          "[1:0] W = 2'b00, N = 2'b01", "integer W = 4", "signed W = -4", "real W = 1.5", "realtime W = 1.5",
          "time W = 5", "signed [7:0] W = -2", "unsigned W = 3", "logic [3:0] W = 3", "bool W = 1",
          "W = {2'b01, 2'b10}", "W = {8{1'b0}}", "W = 8, N = {W{1'b1}}", "W = f(4'b0011)", "W = L * 2",
          "W=8;N=W[2:0]", "W=8;;N=3", "W=8,,N=3", "W=8,", ",W=8", ";", " ; ; ", "N=3;W=N+1"})
        sound("Parameters", value);
    struct BadEntries {
        const char *value;
        SaidList (*said)(const QString &place);
        const char *verdict;
    };
    const QList<BadEntries> badEntries{
            {"W", [](const QString &p) { return SaidList{entryError(p, "W")}; }, "iverilog"},
            {"W=", [](const QString &p) { return SaidList{entryError(p, "W=")}; }, "iverilog"},
            {"=8", [](const QString &p) { return SaidList{entryError(p, "=8")}; }, "iverilog"},
            {"W==8", [](const QString &p) { return SaidList{entryError(p, "W==8")}; }, "iverilog"},
            {"W=8 // eight", [](const QString &p) { return SaidList{commented(p, "W=8 // eight")}; }, "a comment"},
            {"W=8 /* eight */", [](const QString &p) { return SaidList{commented(p, "W=8 /* eight */")}; },
             "a comment"},
            {"W=8; initial $display(1)",
             [](const QString &p) { return SaidList{entryError(p, "initial $display(1)")}; }, "statements"},
            {"W=8\nN=3", [](const QString &p) { return SaidList{entryError(p, "W=8\nN=3")}; }, "iverilog"},
            {"W=[7:0]", [](const QString &p) { return SaidList{entryError(p, "W=[7:0]")}; }, "iverilog"},
            {"W=\"s", [](const QString &p) { return SaidList{entryError(p, "W=\"s")}; }, "an open quote"},
            {"W=(8", [](const QString &p) { return SaidList{entryError(p, "W=(8")}; }, "an open bracket"},
            {"W=8;reg=1", [](const QString &p) { return SaidList{reserved(p, "reg=1", "reg")}; }, "iverilog"},
            {"W=8;N", [](const QString &p) { return SaidList{entryError(p, "N")}; }, "iverilog"},
            {"W=1;N=2;A", [](const QString &p) { return SaidList{entryError(p, "A")}; }, "iverilog"},
            {"logic=1", [](const QString &p) { return SaidList{reserved(p, "logic=1", "logic")}; }, "iverilog"},
            {"bool=1", [](const QString &p) { return SaidList{reserved(p, "bool=1", "bool")}; }, "iverilog"},
            {"wreal=1", [](const QString &p) { return SaidList{reserved(p, "wreal=1", "wreal")}; }, "iverilog"},
            {"wone=1", [](const QString &p) { return SaidList{reserved(p, "wone=1", "wone")}; }, "iverilog"},
    };
    for (const BadEntries &bad : badEntries) {
        SaidList said;
        for (const QString &place : parameterPlaces)
            said << bad.said(place);
        refused("Parameters", bad.value, said, bad.verdict);
    }
    // A name the design's scope does not declare, in its module and as a
    // value the instance passes there.
    refused("Parameters", "W=8;N=X",
            SaidList{unbound("Parameters entry", "t", "N=X", "X", "t"),
                     unbound("Parameters entry", "t#sub", "N=X", "X", "t#sub"),
                     unbound("Parameters entry", "t#sub2", "N=X", "X", "t#sub2"), notSeen("t#u", "N=X", "X", "t")},
            byIverilog);
    refused("Parameters", "W=A==B",
            SaidList{unbound("Parameters entry", "t", "W=A==B", "A", "t"),
                     unbound("Parameters entry", "t#sub", "W=A==B", "A", "t#sub"),
                     unbound("Parameters entry", "t#sub2", "W=A==B", "A", "t#sub2"),
                     notSeen("t#u", "W=A==B", "A", "t")},
            byIverilog);
    // A module declares a name once, and a type on the first entry of a
    // statement; an instance passes the values only.
    refused("Parameters", "W=8;W=9", SaidList{twiceError("t", "W"), twiceError("t#sub", "W"), twiceError("t#sub2", "W")},
            byIverilog);
    refused("Parameters", "W=1, integer N=2",
            SaidList{entryError("t", "integer N=2"), entryError("t#sub", "integer N=2"),
                     entryError("t#sub2", "integer N=2")},
            byIverilog);
    refused("Parameters", "reg W=1",
            SaidList{entryError("t", "reg W=1"), entryError("t#sub", "reg W=1"), entryError("t#sub2", "reg W=1")},
            byIverilog);
    // The values of the placed block alone, in t's scope (W=8;N=3, L and f
    // in its Code); one that repeats the model's default stays with it.
    for (const char *value : {"N=W*2", "N=L", "N=f(2)", "W=\"mem.hex\"", "N=(W <= 2) ? 1 : $clog2(W)", "integer N=4",
                              "[3:0] N=4'd9", "A={8{1'b0}}", "W=8,,N=3", "B=1;Q=1"})
        sound("instance", value);
    refused("instance", "N=Q", SaidList{notSeen("t#u", "N=Q", "Q", "t")}, byIverilog);
    refused("instance", "N=Q*2;A=R", SaidList{notSeen("t#u", "N=Q*2", "Q", "t"), notSeen("t#u", "A=R", "R", "t")},
            byIverilog);
    refused("instance", "W=8 // c", SaidList{commented("t#u", "W=8 // c")}, "a comment");
    refused("instance", "logic=1", SaidList{reserved("t#u", "logic=1", "logic")}, byIverilog);
    refused("instance", "8", SaidList{entryError("t#u", "8")}, "a value the instance can not pass");

    // Data types, on every direction.
    for (const char *type : {"wire", "WIRE", " wire ", "", "tri", "bool", "uwire", "wand", "wire signed",
                             "Wire  Signed", "tri signed"}) {
        sound("input", type);
        sound("output", type);
        sound("inout", type);
        sound("wire", type);
    }
    for (const char *type : {"reg", "Register", "reg signed"}) {
        sound("output", type);
        sound("bench", type);
    }
    for (const char *type : {"wire", "tri", "integer", "int"})
        sound("bench", type);
    sound("bench bus", "reg");
    sound("bench bus", "wire");
    sound("bench bus", "reg signed");
    for (const char *direction : {"input", "inout"}) {
        const QString an = direction == QString("input") ? "an input" : "an inout";
        for (const QString type : {"reg", "Register", " reg", "reg signed"}) {
            refused(direction, type, each(portPlaces, [&](const QString &place) { return fromOutside(place, an, type); }),
                    byIverilog);
        }
    }
    for (const char *direction : {"input", "output", "inout"}) {
        for (const QString type : {"integer", "int"}) {
            refused(direction, type, each(portPlaces, [&](const QString &place) { return integerPort(place, type); }),
                    byIverilog);
        }
        for (const QString type : {"foo", "real", "trireg", "wire;", "wire [7:0]", "re g", "integer signed",
                                   "signed"}) {
            refused(direction, type, each(portPlaces, [&](const QString &place) { return unknownType(place, type); }),
                    type == "wire;" || type == "wire [7:0]" ? "statements" : "iverilog");
        }
    }
    refused("bench bus", "integer", SaidList{integerWidth("tb>r", "integer", "8")}, byIverilog);
    sound("bench inout", "wire");
    sound("bench inout", "tri");
    for (const QString type : {"reg", "integer"})
        refused("bench inout", type, SaidList{joinedInout("tb>r", type, "tb#dut>io")}, byIverilog);
    refused("bench", "foo", SaidList{unknownType("tb>r", "foo")}, byIverilog);
    // The text declares a wire's Datatype only for the net it names.
    for (const QString type : {"reg", "integer"})
        refused("wire", type, SaidList{variableWire("t~n2", type)}, byIverilog);
    refused("wire", "foo", SaidList{unknownType("t~n2", "foo", "Please choose wire.")}, byIverilog);

    // Time scales.
    for (const char *value : {"1ns/1ps", " 10 us / 100 ns ", "100s/1fs", "1ns/1ns", "1 ms/10us", "", "1ns/1ps // x",
                              "1ns/1ps//"})
        sound("Time_Scale", value);
    for (const QString value : {"1ps/1ns", "2ns/1ps", "1ns", "1NS/1PS", "1ns/1ps;", " ", "1.0ns/1ps", "01ns/1ps",
                                "1 0ns/1ps", "1ns/1ps/1fs", "1ns/1ps /* x */"})
        refused("Time_Scale", value, SaidList{scaleError("tb", value)}, byIverilog);
    for (const QString value : {"1ns/1ps\n`define X 1", "1ns/1ps // x\n`define X 1"})
        refused("Time_Scale", value, SaidList{scaleError("tb", value)}, "a directive");
}

void TestValueRules::values()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(SaidList, errors);
    QFETCH(QString, verdict);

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
    QCOMPARE(errors.isEmpty(), verdict.isEmpty());
    // A value refused for the structure it would change is not compiled.
    if (!errors.isEmpty() && verdict != "iverilog")
        return;

    const QString file = top->name() + (isBench ? ".test" : ".model");
    QVERIFY(DesignDocument(top).save(project.path() + "/" + file));
    Verilog v;
    QVERIFY(v.generateFile("Current/" + file));
    int code = 0;
    const QString log = compileFolder(project.path() + "/verilog", project.path() + "/t.vvp", &code, {"-Wall"});
    const QStringList warnings = drawingWarnings(log);
    const bool clean = code == 0 && warnings.isEmpty() && !log.contains("error", Qt::CaseInsensitive);
    if (errors.isEmpty())
        QVERIFY2(clean, qPrintable(log + "\n" + verilogListing(project.path() + "/verilog")));
    else
        QVERIFY2(!clean, qPrintable("iverilog builds it:\n" + log + "\n" + verilogListing(project.path() + "/verilog")));
    libraryMap.clear();
}

QTEST_MAIN(TestValueRules)
#include "tst_valuerules.moc"
