/*
 * Tests the design rule check that Graph::check runs over a scene's top block. Each case builds a
 * design with the fixture helpers and makes it the top of a fresh Tab's first design. It runs the
 * check while a QSignalSpy records the Tab's send_msg lines, then compares those numbered lines
 * and the count the check returns. Data-driven slots cover name, wire, driver, test bench,
 * function and constraint rules, width arithmetic, identifiers and Code-driven outputs. Other
 * slots tie the check to the Verilog generator and to an iverilog build and run, which needs
 * iverilog and vvp and briefly repoints the global projectDir and libraryMap.
 */
#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "icarus.h"
#include "mousemove.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"
#include "verilog.h"

namespace {

// Suggestion line the check adds after a duplicate-name error; the cases compare it letter for
// letter, so it must match the check's own text exactly.
const QString sameName = "Please change name for one of them.";
// Suggestion after every identifier error; the identifiers slot shows the rule in use: "a", "_x"
// and "a$1" pass, while "1a", "a-b" and the keyword "reg" fail.
const QString identifierHint =
        "Please use only letters, digits, _ and $, begin with a letter or _, and use no Verilog keyword.";

// A numbered console line as the document area prints it.
QString error(int n, const QString &text, const QString &suggestion = QString())
{
    // For example, error(2, "x") gives "Error 2:x", and error(2, "x", "s") gives "Error 2:x\n\ts";
    // an empty suggestion adds nothing, so an error without a hint stays on one line.
    return "Error " + QString::number(n) + ":" + text + (suggestion.isEmpty() ? QString() : "\n\t" + suggestion);
}

// Paths in the messages join blocks with "#", put a port after ">" and a wire after "~", as in
// "t#u1>y" or "t~n".
QString notIdentifier(const QString &path)
{
    return "Name of \"" + path + "\" is not a Verilog identifier.";
}

QString unequal(const QString &from, const QString &to)
{
    // The two paths follow the wire's ends in the order makeWire received them, so the top port
    // comes first in widthPair designs.
    return "Port \"" + from + "\" and Port \"" + to + "\" Datasize are not equal.";
}

QString drivers(const QString &paths)
{
    // The caller passes the paths already quoted and joined, two as "\"a\" and \"b\"" and three as
    // "\"a\", \"b\" and \"c\"". The expected lines below list them in ascending text order, where
    // "#" sorts before ">".
    return "Ports " + paths + " drive one net, which can have only one driver.";
}

// Suggestion that follows every drivers() error.
const QString oneDriver = "Please remove a wire, so that one port drives the net.";

QString busBit(const QString &name)
{
    // Reported for a wire between a constraint design's pin and a design port of other widths
    // whose Name is not only digits, the bit it takes from the bus.
    return "Wire: " + name + " should named with only numbers as it is one pin assignment from a bus.";
}

// A pin or design port of a constraint design whose Name, or a pin whose I/O
// standard, is no plain name.
QString notPlain(const QString &what, const QString &path)
{
    // The what argument carries its own trailing blank, "Pin: " or "Port: ", and path is the
    // port's path with the name the test gave it.
    return what + path + " should be named with only letters, digits and \"_\", as the FPGA tool reads the name.";
}

QString notPlainStandard(const QString &path)
{
    // Path is the pin's path, such as "c>led"; the Datatype field holds the pin's I/O standard.
    return "Pin: " + path
           + " should have an I/O standard (Datatype) of only letters, digits and \"_\", as the FPGA tool reads it.";
}

// The document area's first design, with the design under test as its top
// block; the check's console lines come back through the area's output.
struct Checked
{
    // Must be given a finished design, since check() and top() read whatever the scene holds as
    // its top module from here on.
    explicit Checked(Vymodule *top)
    {
        graph()->scene->setTopModule(top);
    }
    // Graph of the Tab's current design; every call goes through the Tab, so the scene checked is
    // the one the spy's sender owns.
    Graph *graph() const { return tab.currentDesign()->graph; }
    // Read back from the scene rather than kept, so designs() saves the design the check actually
    // saw.
    Vymodule *top() const { return graph()->scene->topModule; }

    // Callers start count at -1, so a matching zero can only come from check() itself; texts turns
    // the spy's records into the list the tests compare.
    QStringList run(int *count)
    {
        // The spy is made before check() runs, so every line sent during the check is recorded,
        // and only those.
        QSignalSpy console(&tab, SIGNAL(send_msg(QString)));
        *count = graph()->check();
        return texts(console);
    }

    // Sender of send_msg and holder of the scene; it lives exactly as long as the Checked that
    // runs the check.
    Tab tab;
};

// A top block t with an input a of the given width wired to the input a of
// a child block u1.
Vymodule *widthPair(const QString &top, const QString &child)
{
    // WIDTH=4 lets a Datasize of "WIDTH-1:0" resolve to four bits, as the widths slot expects.
    Vymodule *t = makeBlock("t");
    t->setPropertyValue("Parameters", "WIDTH=4");
    Vymodule *u1 = makeBlock("u1", t);
    // A top input feeding a child input is a legal direction pair, so only the widths can make
    // this wire fail.
    makeWire(makePort(t, "a", "input", top), makePort(u1, "a", "input", child));
    return t;
}

// Two child blocks u1 (output y) and u2 (input a) joined by a wire n, fed
// from the top input pa: names of every kind the family tests.
Vymodule *namedDesign()
{
    // Every name here is valid and no net has two drivers, so the design alone gives no lines; the
    // identifiers slot breaks one name at a time.
    Vymodule *t = makeBlock("t");
    Vymodule *u1 = makeBlock("u1", t);
    Vymodule *u2 = makeBlock("u2", t);
    // The net on the top port pa; the case with "t[*]_pa" shows its Name is never tested as an
    // identifier.
    makeWire(makePort(t, "pa", "input"), makePort(u1, "i", "input"), "t_pa");
    makeWire(makePort(u1, "y", "output"), makePort(u2, "a", "input"), "n");
    return t;
}

// The port y of the child u1 wired to the port a of the child u2.
Vymodule *childPair(const QString &from, const QString &to)
{
    // from and to are Inout values; the "Input" and "OUTPUT" cases show they are compared without
    // regard to case.
    Vymodule *t = makeBlock("t");
    makeWire(makePort(makeBlock("u1", t), "y", from), makePort(makeBlock("u2", t), "a", to));
    return t;
}

// A constraint design c: the top port led of width bus wired to the pin
// port p of the block pins, of width pin.
Vymodule *constraint(const QString &bus, const QString &pin, const QString &wireName)
{
    Vymodule *c = makeBlock("c", nullptr, "constrain");
    Vymodule *pins = makeBlock("pins", c);
    Vywire *w = makeWire(makePort(c, "led", "input", bus), makePort(pins, "p", "input", pin));
    // The Name is set after the wire is made; the bus-bit rule reads it, and an empty Name is
    // tested too.
    w->setPropertyValue("Name", wireName);
    return c;
}

// One designs() row: a tag for its name, a builder that makes a fresh design, and the console
// lines expected in order.
struct DesignCase
{
    const char *tag;
    // Called once for each row, so every run checks objects that no other row has touched.
    std::function<Vymodule *()> build;
    QStringList lines;
};

// Rows carry only an index, because a case holds a std::function; designs() builds the list again
// and picks its case by that index.
QList<DesignCase> designCases()
{
    using L = QStringList;
    QList<DesignCase> cases;
    // Without the rename, 7:0 against 4 would also give a width error; the single line expected
    // shows that a name error keeps the wire rules from running.
    cases << DesignCase{"child named like the top stops the wire rules",
                        [] {
                            Vymodule *t = widthPair("7:0", "4");
                            t->modules.first()->setName("t");
                            return t;
                        },
                        L{error(1, "Two objects using the same name:\"t#t\" and \"t\"", sameName)}};
    // Both clashes pair with the top "x", and the numbering runs on from 1 to 2 within the one
    // family.
    cases << DesignCase{"top, child and port share one name",
                        [] {
                            Vymodule *x = makeBlock("x");
                            makeBlock("x", x);
                            makePort(x, "x");
                            return x;
                        },
                        L{error(1, "Two objects using the same name:\"x#x\" and \"x\"", sameName),
                          error(2, "Two objects using the same name:\"x>x\" and \"x\"", sameName)}};
    // The top's port path t>u clashes with the child path t#u, so one name space holds both ports
    // and blocks.
    cases << DesignCase{"top port named like a child",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeBlock("u", t);
                            makePort(t, "u");
                            return t;
                        },
                        L{error(1, "Two objects using the same name:\"t>u\" and \"t#u\"", sameName)}};
    // The design from namedDesign gives no lines.
    cases << DesignCase{"ports of different children may share names", namedDesign, L{}};
    // Two ports of one block clash even when their directions differ.
    cases << DesignCase{"two ports of one child share a name",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vymodule *u1 = makeBlock("u1", t);
                            makePort(u1, "a");
                            makePort(u1, "a", "output");
                            return t;
                        },
                        L{error(1, "Block \"t#u1\" has two ports named \"a\"", sameName)}};
    // setNameAsRead takes names with path characters that typing would refuse. All five bad names
    // are reported, so a bad parent name does not hide its children's errors.
    cases << DesignCase{"names that break files and nets, every one reported",
                        [] {
                            // Names with path characters as a file from elsewhere holds them.
                            Vymodule *t = makeBlock("a b");
                            // Its class "reg" is a Verilog keyword and gets its own "Module name"
                            // line.
                            Vymodule *u1 = makeModel("u1", t, "reg");
                            u1->setNameAsRead("u#1");
                            makePort(u1, "x")->setNameAsRead("x>y");
                            makePort(t, "d")->setNameAsRead("d.0");
                            return t;
                        },
                        L{error(1, notIdentifier("a b"), identifierHint),
                          error(2, notIdentifier("a b#u#1"), identifierHint),
                          error(3, "Module name \"reg\" of \"a b#u#1\" is not a Verilog identifier.", identifierHint),
                          error(4, notIdentifier("a b#u#1>x>y"), identifierHint),
                          error(5, notIdentifier("a b>d.0"), identifierHint)}};
    // Renaming the top wire to "t[*]_pa" still gives no line.
    cases << DesignCase{"a wire on the top keeps the top's name untested",
                        [] {
                            Vymodule *t = namedDesign();
                            t->findWire("t_pa")->setPropertyValue("Name", "t[*]_pa");
                            return t;
                        },
                        L{}};
    // The wire joins two child inputs, so nothing drives the net.
    cases << DesignCase{"two child inputs, one written Input", [] { return childPair("Input", "input"); },
                        L{error(1, "Port \"t#u1>y\" and Port \"t#u2>a\" Inout value are all \"input\".")}};
    // Two child outputs on one wire both drive it.
    cases << DesignCase{"two child outputs", [] { return childPair("output", "OUTPUT"); },
                        L{error(1, "Port \"t#u1>y\" and Port \"t#u2>a\" Inout value are all \"output\".")}};
    // A child output feeding a child input is the plain legal case.
    cases << DesignCase{"child output to child input", [] { return childPair("output", "input"); }, L{}};
    // A top input drives its net, so it counts beside the child output as a second driver rather
    // than as a wrong direction.
    cases << DesignCase{"top input to a child output: no direction error, two drivers",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeWire(makePort(t, "a", "input"), makePort(makeBlock("u1", t), "y", "output"));
                            return t;
                        },
                        L{error(1, drivers("\"t#u1>y\" and \"t>a\""), oneDriver)}};
    // The message names the wire made later first, n2 before n1.
    cases << DesignCase{"one child port, two wire names",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *y = makePort(makeBlock("u1", t), "y", "output");
                            makeWire(y, makePort(makeBlock("u2", t), "a"), "n1");
                            makeWire(y, makePort(makeBlock("u3", t), "a"), "n2");
                            return t;
                        },
                        L{error(1, "Wire \"n2\" and Wire \"n1\" connected to a same port, they should have same name.")}};
    // Two separate nets may not share a Name; each side is named as port~wire, the later net
    // first.
    cases << DesignCase{"one wire name on two nets",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeWire(makePort(makeBlock("u1", t), "y", "output"), makePort(makeBlock("u2", t), "a"), "n");
                            makeWire(makePort(makeBlock("u3", t), "y", "output"), makePort(makeBlock("u4", t), "a"), "n");
                            return t;
                        },
                        L{error(1, "Wire name conflict:t#u3>y~n and t#u1>y~n.Please modify the name of either.")}};
    // Both lines are expected, so the wire family keeps going after its first error. W=2 makes "W"
    // match b's "2", which leaves only the direction error on the second wire.
    cases << DesignCase{"every wire error of the family is numbered",
                        [] {
                            Vymodule *t = widthPair("8", "4");
                            Vymodule *u2 = makeBlock("u2", t);
                            u2->setPropertyValue("Parameters", "W=2");
                            Vyport *y = makePort(u2, "y", "input", "W");
                            makeWire(y, makePort(t->modules.first(), "b", "input", "2"));
                            return t;
                        },
                        L{error(1, unequal("t>a", "t#u1>a")),
                          error(2, "Port \"t#u2>y\" and Port \"t#u1>b\" Inout value are all \"input\".")}};
    // Inout ports drive nothing here, and every wire has the same Name, so the chain gives no
    // lines.
    cases << DesignCase{"three wires chained through inout ports, all named n",
                        [] {
                            Vymodule *t = makeBlock("t");
                            QList<Vyport *> io;
                            for (const char *name : {"p1", "p2", "p3", "p4"})
                                io << makePort(makeBlock(name, t), "io", "inout");
                            for (int i = 0; i + 1 < io.size(); ++i)
                                makeWire(io.at(i), io.at(i + 1), "n");
                            return t;
                        },
                        L{}};
    // Wire m meets wire n at port b of p2, so their Names must match.
    cases << DesignCase{"a chain of inout ports with one wire named apart",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *a = makePort(makeBlock("p1", t), "io", "inout");
                            Vyport *b = makePort(makeBlock("p2", t), "io", "inout");
                            Vyport *c = makePort(makeBlock("p3", t), "io", "inout");
                            makeWire(a, b, "n");
                            makeWire(c, b, "m");
                            return t;
                        },
                        L{error(1, "Wire \"m\" and Wire \"n\" connected to a same port, they should have same name.")}};
    // One driver with two inputs on the same net is legal.
    cases << DesignCase{"two child inputs on a net a child output drives",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *a = makePort(makeBlock("u2", t), "a");
                            makeWire(makePort(makeBlock("u1", t), "y", "output"), a, "n");
                            makeWire(makePort(makeBlock("u3", t), "a"), a, "n");
                            return t;
                        },
                        L{}};
    // "Output" in capitals counts as an output. makePort with no direction acts as an input, so
    // the top port i drives too.
    cases << DesignCase{"three drivers on one net, all named",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *a = makePort(makeBlock("u4", t), "a");
                            makeWire(makePort(makeBlock("u1", t), "y", "output"), a, "n");
                            makeWire(makePort(makeBlock("u2", t), "y", "Output"), a, "n");
                            makeWire(makePort(t, "i"), a, "n");
                            return t;
                        },
                        L{error(1, drivers("\"t#u1>y\", \"t#u2>y\" and \"t>i\""), oneDriver)}};
    // Top inputs that go straight into child inputs are legal, and a reg output counts as driven
    // by the Code, so it may feed a child.
    cases << DesignCase{"an input straight to an output, a reg output from the Code",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeWire(makePort(t, "a"), makePort(makeBlock("u1", t), "a"));
                            makeWire(makePort(t, "b"), makePort(t->findModule("u1"), "b"));
                            makeWire(makePort(t, "y", "output", "1", "reg"), makePort(makeBlock("u2", t), "a"));
                            return t;
                        },
                        L{}};
    // The inout ports on the net that u1>y drives are not counted as drivers.
    cases << DesignCase{"inout ports on a driven net are not counted",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *y = makePort(makeBlock("u1", t), "y", "output");
                            makeWire(y, makePort(makeBlock("u2", t), "io", "inout"), "n");
                            makeWire(y, makePort(t, "pad", "inout"));
                            return t;
                        },
                        L{}};
    // A reg output may only be driven by the Code, so a top input on the same net is an error with
    // its own suggestion.
    cases << DesignCase{"a reg output on a net a top input drives",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vyport *a = makePort(makeBlock("u1", t), "a");
                            makeWire(makePort(t, "i"), a);
                            makeWire(makePort(t, "y", "output", "1", "reg"), a);
                            return t;
                        },
                        L{error(1, "Port \"t>y\" is declared reg, but \"t>i\" drives it: only the Code can drive it.",
                                "Please make its Datatype wire.")}};
    // Only y gets a line, so the rule applies to a reg output wired directly to an inout and not
    // to one that reaches it through a net.
    cases << DesignCase{"a reg output joined straight to a block's inout, and one through a net",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeWire(makePort(t, "y", "output", "1", "reg"), makePort(makeBlock("u1", t), "io", "inout"));
                            // Through the net, the instance joins the inout to a wire.
                            Vyport *z = makePort(t, "z", "output", "1", "reg");
                            Vyport *pad = makePort(makeBlock("u2", t), "io", "inout");
                            makeWire(z, pad);
                            makeWire(pad, makePort(makeBlock("u3", t), "a"));
                            return t;
                        },
                        L{error(1, "Port \"t>y\" is declared reg, but the inout port \"t#u1>io\" is joined to it: an "
                                   "inout can only be joined to a net.",
                                "Please make its Datatype wire; an assign in the Code can drive it.")}};
    // In a bench, reg ports act as drivers and wire ports watch, whatever their Inout says. So
    // tb>b, an output, drives dut>b, and tb>z, also an output, watches dut>z.
    cases << DesignCase{"bench: reg ports drive, wire ports observe, whatever their Inout",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            tb->setPropertyValue("Code", "initial #1 $finish;");
                            Vymodule *dut = makeModel("dut", tb, "top");
                            makeWire(makePort(tb, "a", "input", "1", "reg"), makePort(dut, "a"));
                            makeWire(makePort(tb, "b", "output", "1", "reg"), makePort(dut, "b"));
                            makeWire(makePort(dut, "y", "output"), makePort(tb, "y", "input"));
                            makeWire(makePort(dut, "z", "output"), makePort(tb, "z", "output"));
                            return tb;
                        },
                        L{}};
    // The bench has no Code with $finish, yet only the driver line is expected.
    cases << DesignCase{"bench: two reg ports on one net, and no $finish",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            Vyport *a = makePort(makeModel("dut", tb, "top"), "a");
                            makeWire(makePort(tb, "r1", "input", "1", "reg"), a);
                            makeWire(makePort(tb, "r2", "output", "1", "Reg"), a);
                            return tb;
                        },
                        L{error(1, drivers("\"tb>r1\" and \"tb>r2\""), oneDriver)}};
    // u2>y together with the top input a would give two drivers, but only the width error is
    // reported, so wire errors stop the driver rules.
    cases << DesignCase{"wire errors stop the driver rules",
                        [] {
                            Vymodule *t = widthPair("8", "4");
                            makeWire(makePort(makeBlock("u2", t), "y", "output", "4"), t->findModule("u1")->findPort("a"));
                            return t;
                        },
                        L{error(1, unequal("t>a", "t#u1>a"))}};
    // A net may not share its Name with a port of the top or with a child block; the lines name
    // the net's driving port, then the other object's path.
    cases << DesignCase{"a net named like a port of the top or a block",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makePort(t, "q", "output");
                            makeWire(makePort(makeBlock("u1", t), "y", "output"), makePort(makeBlock("u2", t), "a"), "q");
                            makeWire(makePort(makeBlock("u3", t), "y", "output"), makePort(makeBlock("u4", t), "a"), "u1");
                            return t;
                        },
                        L{error(1, "Wire name conflict:t#u1>y~q and t>q.Please modify the name of either."),
                          error(2, "Wire name conflict:t#u3>y~u1 and t#u1.Please modify the name of either.")}};
    // Code with no $finish needs a stop flag, so this line is expected.
    cases << DesignCase{"bench without $finish",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            tb->setPropertyValue("Code", "initial a = 0;");
                            return tb;
                        },
                        L{error(1, "Test bench: tb do not have a stop flag, you need to specify simulation duration "
                                   "time using $finish.")}};
    // The word forever counts even when it only appears inside a comment, so both bench lines are
    // expected.
    cases << DesignCase{"bench with forever in a comment and no $finish",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            tb->setPropertyValue("Code", "// not forever\ninitial a = 0;");
                            return tb;
                        },
                        L{error(1, "Test bench: tb do not have a stop flag, you need to specify simulation duration "
                                   "time using $finish."),
                          error(2, "Test bench: tb has forever command, Vyrex can not allow it run forever.")}};
    // The model's class equals the bench's own name.
    cases << DesignCase{"bench named like the class of its model",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            tb->setPropertyValue("Code", "initial #5 $finish;");
                            makeModel("dut", tb, "tb");
                            return tb;
                        },
                        L{error(1, "Test bench: tb has same name with model's class, please change the testbench name.")}};
    // The Code is empty, yet only the width error appears, so wire errors stop the bench rules
    // too.
    cases << DesignCase{"wire errors stop the bench rules",
                        [] {
                            Vymodule *tb = makeBlock("tb", nullptr, "testbench");
                            Vymodule *dut = makeModel("dut", tb, "top");
                            makeWire(makePort(tb, "a", "output", "8", "reg"), makePort(dut, "a", "input", "4"));
                            return tb;
                        },
                        L{error(1, unequal("tb>a", "tb#dut>a"))}};
    // Each output or inout of a function is its own line, and the missing input is one more line
    // after them.
    cases << DesignCase{"function with an output and an inout only",
                        [] {
                            Vymodule *t = makeBlock("t");
                            Vymodule *f = makeBlock("f", t, "function");
                            makePort(f, "y", "output");
                            makePort(f, "z", "inout");
                            return t;
                        },
                        L{error(1, "Port \"t#f>y\" can not have out or inout type as\"t#f\" is a function."),
                          error(2, "Port \"t#f>z\" can not have out or inout type as\"t#f\" is a function."),
                          error(3, "Function \"t#f\" should have at least one input.")}};
    // The Type is compared with regard to case, so "Function" gets none of the function rules.
    cases << DesignCase{"function of Type Function is no function",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makePort(makeBlock("f", t, "Function"), "y", "output");
                            return t;
                        },
                        L{}};
    // A function with no ports at all still breaks the rule that it needs an input.
    cases << DesignCase{"function without ports",
                        [] {
                            Vymodule *t = makeBlock("t");
                            makeBlock("f", t, "function");
                            return t;
                        },
                        L{error(1, "Function \"t#f\" should have at least one input.")}};
    // The child renamed "c" matches the top, and the check stays quiet. Wire name "0" is only
    // digits, so an 8-bit bus onto a 1-bit pin passes.
    cases << DesignCase{"constraint design ignores duplicate names",
                        [] {
                            Vymodule *c = constraint("8", "1", "0");
                            c->modules.first()->setName("c");
                            return c;
                        },
                        L{}};
    // "3" is only digits, which the bus-bit rule accepts.
    cases << DesignCase{"bus bit named 3", [] { return constraint("8", "1", "3"); }, L{}};
    // A letter before the digits breaks the bus-bit rule.
    cases << DesignCase{"bus bit named a3", [] { return constraint("8", "1", "a3"); }, L{error(1, busBit("a3"))}};
    // An empty Name is reported too, with an empty name in the message.
    cases << DesignCase{"bus bit without a name", [] { return constraint("8", "1", ""); }, L{error(1, busBit(""))}};
    // In these cases the bus-bit rule is skipped only when both ends are one bit wide.
    cases << DesignCase{"one bit to one bit is untested", [] { return constraint("1", "1", "x"); }, L{}};
    cases << DesignCase{"one bit to four bits is tested", [] { return constraint("1", "4", "x"); },
                        L{error(1, busBit("x"))}};
    // Pin names, port names and I/O standards are words of the FPGA tool's commands.
    cases << DesignCase{"pin named with a line break",
                        [] {
                            Vymodule *c = constraint("1", "1", "x");
                            // Property 0 of a port is its Name, as the reported path "c>P1…"
                            // shows, so the line break becomes part of the pin name.
                            c->findPort("led")->setPropertyValueAt(0, "P1\nsource evil");
                            return c;
                        },
                        L{error(1, notPlain("Pin: ", "c>P1\nsource evil"))}};
    cases << DesignCase{"design port named with a semicolon",
                        [] {
                            Vymodule *c = constraint("1", "1", "x");
                            // The same holds for the design port p of the block pins; its path
                            // uses "#" and ">".
                            c->modules.first()->findPort("p")->setPropertyValueAt(0, "p;exec x");
                            return c;
                        },
                        L{error(1, notPlain("Port: ", "c#pins>p;exec x"))}};
    cases << DesignCase{"I/O standard closing a bracket",
                        [] {
                            Vymodule *c = constraint("1", "1", "x");
                            // For a pin, Datatype is the I/O standard; the "]", ";" and "#" make
                            // it more than a plain word.
                            c->findPort("led")->setPropertyValue("Datatype", "LVCMOS33]; exec touch pwned; #");
                            return c;
                        },
                        L{error(1, notPlainStandard("c>led"))}};
    cases << DesignCase{"I/O standard with blanks around it",
                        [] {
                            Vymodule *c = constraint("1", "1", "x");
                            // The blanks around the standard are not reported, so the test takes
                            // the standard with them removed.
                            c->findPort("led")->setPropertyValue("Datatype", " SSTL15 ");
                            return c;
                        },
                        L{}};
    // The pin led now has two wires, yet its bad name is reported once, after the bus-bit line of
    // the first wire. The second wire's "1" passes as a bus bit, and the port "q]" gets its own
    // line.
    cases << DesignCase{"pin of two wires named once, after the bus bit",
                        [] {
                            Vymodule *c = constraint("8", "1", "a3");
                            Vyport *pin = c->findPort("led");
                            pin->setPropertyValueAt(0, "P 1");
                            makeWire(pin, makePort(c->modules.first(), "q]", "input"), "1");
                            return c;
                        },
                        L{error(1, busBit("a3")), error(2, notPlain("Pin: ", "c>P 1")),
                          error(3, notPlain("Port: ", "c#pins>q]"))}};
    return cases;
}

} // namespace

// QTest runs the private slots in the order declared, and each foo_data slot supplies the rows for
// foo.
class TestRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void designs_data();
    void designs();
    void widths_data();
    void widths();
    void benchIntegerWidths_data();
    void benchIntegerWidths();
    void datasizeWidths_data();
    void datasizeWidths();
    void identifiers_data();
    void identifiers();
    void codeDrivenOutputs_data();
    void codeDrivenOutputs();
    void emptySceneChecksNothing();
    void portPreviewAddsNothing();
    void ascendingRangeCompilesAndRuns();
};

// One row per case, named by its tag; the row holds only the case's index.
void TestRules::designs_data()
{
    QTest::addColumn<int>("index");
    const QList<DesignCase> cases = designCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).tag) << i;
}

// Each design through Graph::check and the console: the lines, their count
// as the result, and the design as it was.
void TestRules::designs()
{
    QFETCH(int, index);
    // A fresh list gives this row its own builder, and c.build() makes the objects only now.
    const DesignCase c = designCases().at(index);
    Checked checked(c.build());
    // The design's saved text before the check; the last compare shows the check changes nothing
    // in it.
    const QString before = DesignDocument().toText(checked.top());
    int count = -1;
    QCOMPARE(checked.run(&count), c.lines);
    // The returned count must equal the number of lines sent, so no error is counted without being
    // printed, or the other way round.
    QCOMPARE(count, c.lines.size());
    QCOMPARE(DesignDocument().toText(checked.top()), before);
}

void TestRules::widths_data()
{
    // The rows give the two Datasizes on the single wire of widthPair and whether they hold the
    // same bit count.
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("equal");
    // "7:0" is eight bits, the same as the plain number 8.
    QTest::newRow("7:0 and 8") << "7:0" << "8" << true;
    QTest::newRow("7:0 and 4") << "7:0" << "4" << false;
    // With WIDTH=4, "WIDTH-1:0" is 3:0, four bits.
    QTest::newRow("WIDTH-1:0 and 4") << "WIDTH-1:0" << "4" << true;
    // An ascending range counts the same bits as a descending one: both are eight.
    QTest::newRow("0:7 and 7:0") << "0:7" << "7:0" << true;
    QTest::newRow("0:7 and 8") << "0:7" << "8" << true;
    QTest::newRow("0:7 and 4") << "0:7" << "4" << false;
    // An empty Datasize counts as one bit.
    QTest::newRow("empty and 1") << "" << "1" << true;
    QTest::newRow("1 and 2") << "1" << "2" << false;
}

void TestRules::widths()
{
    QFETCH(QString, top);
    QFETCH(QString, child);
    QFETCH(bool, equal);
    Checked checked(widthPair(top, child));
    int count = -1;
    const QStringList lines = checked.run(&count);
    // Expected is either nothing or the single width line for the wire t>a to t#u1>a.
    QCOMPARE(lines, equal ? QStringList() : QStringList{error(1, unequal("t>a", "t#u1>a"))});
    QCOMPARE(count, lines.size());
}

void TestRules::benchIntegerWidths_data()
{
    QTest::addColumn<QString>("child");
    // With N=32 both "31:0" and "N" are 32 bits, yet "7:0" passes as well, so the bench's integer
    // width is never compared.
    QTest::newRow("31:0") << "31:0";
    QTest::newRow("N with N=32") << "N";
    QTest::newRow("7:0") << "7:0";
}

// A bench's integer port has 32 bits of its own, not its empty Datasize's
// one: its width is left to the compiler.
void TestRules::benchIntegerWidths()
{
    QFETCH(QString, child);
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    tb->setPropertyValue("Code", "initial $finish;");
    Vymodule *u1 = makeBlock("u1", tb);
    u1->setPropertyValue("Parameters", "N=32");
    // The empty Datasize would count as one bit for any other Datatype, as datasizeWidths shows;
    // here the "integer" Datatype is what avoids the width error.
    makeWire(makePort(tb, "r", "input", "", "integer"), makePort(u1, "a", "input", child));
    Checked checked(tb);
    int count = -1;
    QCOMPARE(checked.run(&count), QStringList());
    QCOMPARE(count, 0);
}

void TestRules::datasizeWidths_data()
{
    QTest::addColumn<QString>("datasize");
    QTest::addColumn<int>("width");
    // For a range the width is |msb - lsb| + 1, so "15:8" gives 8 and "3:3" gives 1.
    QTest::newRow("descending") << "7:0" << 8;
    QTest::newRow("ascending") << "0:7" << 8;
    QTest::newRow("offset") << "15:8" << 8;
    QTest::newRow("one bit range") << "3:3" << 1;
    QTest::newRow("number") << "8" << 8;
    QTest::newRow("one") << "1" << 1;
    // Zero, a negative number, empty, blank and a range with no lower bound all fall back to one
    // bit.
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-4" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("blank") << " " << 1;
    QTest::newRow("trailing colon") << "7:" << 1;
}

// The width is the one the generator declares for the same text.
void TestRules::datasizeWidths()
{
    QFETCH(QString, datasize);
    QFETCH(int, width);
    // A plain top block on the stack is enough to hold the port; no Tab is needed, because only
    // the width functions run.
    Vymodule top("t", 600, 400);
    qint64 bits = 0;
    // declaredBits must accept every row, even the odd texts, and give the fallback width.
    QVERIFY(Verilog::declaredBits(makePort(&top, "a", "input", datasize), &bits));
    QCOMPARE(bits, qint64(width));
    const QString declared = Verilog::width(datasize);
    int generated = 1;
    // An empty declaration means a scalar with no range, which is one bit.
    if (!declared.isEmpty()) {
        // The generator writes "[msb:lsb] " with a trailing blank. For "[15:8] " the capture gives
        // |15 - 8| + 1 = 8.
        const QRegularExpressionMatch range = QRegularExpression("^\\[(-?\\d+):(-?\\d+)\\] $").match(declared);
        QVERIFY2(range.hasMatch(), qPrintable(declared));
        generated = qAbs(range.captured(1).toInt() - range.captured(2).toInt()) + 1;
    }
    QCOMPARE(generated, width);
}

void TestRules::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    for (const char *good : {"a", "_x", "a$1", "u1_y"})
        QTest::newRow(good) << good << true;
    // The empty name gets the row tag "empty", because an empty string cannot serve as a readable
    // row name.
    for (const char *bad : {"", "1a", "a b", "a-b", "u#1", "d.0", "<x", "reg", "module1[*]"})
        QTest::newRow(*bad ? bad : "empty") << bad << false;
}

// One name in every place the family tests it: one error naming the place,
// or none.
void TestRules::identifiers()
{
    // Each name is tried in every place, each time in a fresh namedDesign, so one place's error
    // never hides another's.
    QFETCH(QString, name);
    QFETCH(bool, valid);
    struct Place {
        const char *what;
        std::function<void(Vymodule *)> rename;
        QString message;
    };
    // Block and port Names as a design file gives them: typed, those with
    // path characters are refused before any check.
    const QList<Place> places{
            {"top", [&](Vymodule *t) { t->setNameAsRead(name); }, notIdentifier(name)},
            {"child", [&](Vymodule *t) { t->findModule("u1")->setNameAsRead(name); }, notIdentifier("t#" + name)},
            {"class",
             [&](Vymodule *t) { t->findModule("u1")->setPropertyValue("Class", name); },
             "Module name \"" + name + "\" of \"t#u1\" is not a Verilog identifier."},
            {"top port", [&](Vymodule *t) { t->findPort("pa")->setNameAsRead(name); }, notIdentifier("t>" + name)},
            {"child port", [&](Vymodule *t) { t->findModule("u1")->findPort("y")->setNameAsRead(name); },
             notIdentifier("t#u1>" + name)},
            {"inner wire", [&](Vymodule *t) { t->findWire("n")->setPropertyValue("Name", name); },
             notIdentifier("t~" + name)},
    };
    for (const Place &place : places) {
        // A new Checked, and with it a new Tab, for each place, so nothing from the last run
        // carries over.
        Checked checked(namedDesign());
        place.rename(checked.top());
        int count = -1;
        const QStringList lines = checked.run(&count);
        const QStringList expected = valid ? QStringList() : QStringList{error(1, place.message, identifierHint)};
        // QVERIFY2 instead of QCOMPARE, so a failure names the place and shows every line the
        // check printed.
        QVERIFY2(lines == expected, qPrintable(QString(place.what) + ": " + lines.join(" | ")));
        QCOMPARE(count, expected.size());
    }
}

void TestRules::codeDrivenOutputs_data()
{
    // x is the output whose Datatype varies; y is always a wire output.
    QTest::addColumn<QString>("datatype"); // of x
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("feed"); // what else drives the net: "", "child" or "input"
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("leader"); // the output the others follow, when it passes
    // The line expected when both outputs count as drivers.
    const QStringList both{error(1, drivers("\"t>x\" and \"t>y\""), oneDriver)};
    const QStringList none;
    // The Code assigns only y, so y drives and x follows it.
    QTest::newRow("the Code assigns one, the other follows") << "wire" << "assign y = 2'd1;" << "" << none << "y";
    // A reg output is driven by its Code and leads the wire output.
    QTest::newRow("a reg output leads a wire output") << "reg" << "always @(*) x = a;" << "" << none << "x";
    // When the Code assigns neither output, x, the first wired, leads.
    QTest::newRow("no output assigned: the first leads") << "wire" << "" << "" << none << "x";
    // The rows from here to 683 each make both outputs Code-driven, through separate assigns, a
    // reg plus an assign, nonblocking writes, a comma list, bit selects, case items, delays or
    // concatenations, so the check reports two drivers.
    QTest::newRow("both assigned") << "wire" << "assign x = 2'd0;\nassign y = 2'd1;" << "" << both << "";
    QTest::newRow("a reg output and an assigned wire output") << "reg" << "assign y = 0;" << "" << both << "";
    QTest::newRow("nonblocking in an always block")
            << "wire" << "assign x = 0;\nalways @(posedge c) y <= 1;" << "" << both << "";
    QTest::newRow("one continuous assignment for both") << "wire" << "assign x = 0, y = 1;" << "" << both << "";
    QTest::newRow("bit selects") << "wire" << "assign x[0] = 0;\nassign y[1:0] = 1;" << "" << both << "";
    QTest::newRow("case items after @*")
            << "wire" << "always @* case (s) 0: x = 1; default: y = 0; endcase" << "" << both << "";
    QTest::newRow("after a delay and after begin")
            << "wire" << "initial #5 x = 1;\ninitial begin\n\tif (c) y = 0;\n\telse y <= 1;\nend" << "" << both << "";
    // Writes inside comments and string literals do not count, so only y is assigned.
    QTest::newRow("in comments and strings only")
            << "wire" << "// assign x = 1;\n/* x = 0;\n x <= 1; */\ninitial $display(\"x = %d;\", x);\nassign y = 1;" << ""
            << none << "y";
    // The "<=" in a comparison and the "=" of another target do not assign x.
    QTest::newRow("comparisons and conditions assign nothing")
            << "wire" << "assign y = 1;\nalways @* if (x <= 1) z = c ? x : 0;\nassign z2 = x <= 2;" << "" << none << "y";
    QTest::newRow("a concatenation assigns each name") << "wire" << "assign y = 0;\nassign {x, z} = 0;" << "" << both
                                                       << "";
    QTest::newRow("a concatenation with selects") << "wire" << "assign {x[1], z, y[0]} = 0;" << "" << both << "";
    QTest::newRow("nested concatenations") << "wire" << "assign {{z, {x}}, y[1:0]} = 0;" << "" << both << "";
    QTest::newRow("concatenations in always blocks")
            << "wire" << "always @* {x, z} = 0;\nalways @(posedge c) begin {z, y[0]} <= 1; end" << "" << both << "";
    QTest::newRow("a concatenation after a comma of one continuous assignment")
            << "wire" << "assign z = 0, {x, y} = 1;" << "" << both << "";
    // A concatenation on the right, inside a condition, a replication or one holding an expression
    // assigns nothing to x.
    QTest::newRow("concatenations that assign nothing")
            << "wire"
            << "assign y = {x, z};\nalways @* if ({x, z} <= 1) z = 0;\nassign {2{x}} = 0;\nassign {x + 1, z} = 0;"
            << "" << none << "y";
    // A macro body is not read, so its "x = 1" does not count.
    QTest::newRow("a macro is not read") << "wire" << "`define SET x = 1\nassign y = 0;" << "" << none << "y";
    // An assigned output counts as a driver against a child output on the same net, and so does
    // one assigned through a concatenation.
    QTest::newRow("an assigned wire output on a net a child output drives")
            << "wire" << "assign y = 0;" << "child" << QStringList{error(1, drivers("\"t#u2>y\" and \"t>y\""), oneDriver)}
            << "";
    QTest::newRow("a concatenated wire output on a net a child output drives")
            << "wire" << "assign {z, x} = 0;" << "child"
            << QStringList{error(1, drivers("\"t#u2>y\" and \"t>x\""), oneDriver)} << "";
    // The same holds against a top input.
    QTest::newRow("an assigned wire output on a net an input drives")
            << "wire" << "assign x = 0;" << "input" << QStringList{error(1, drivers("\"t>i\" and \"t>x\""), oneDriver)}
            << "";
    // With no output assigned, an input feeding the net gives no line, and no leader is checked.
    QTest::newRow("outputs no Code assigns on a net an input drives") << "wire" << "" << "input" << none << "";
}

// Two outputs x and y of the design wired to the input of one child, as
// the Connect tool draws "y follows x": the Code decides which of them
// drives, and the generated text assigns the other from it.
void TestRules::codeDrivenOutputs()
{
    QFETCH(QString, datatype);
    QFETCH(QString, code);
    QFETCH(QString, feed);
    QFETCH(QStringList, lines);
    QFETCH(QString, leader);
    Vymodule *t = makeBlock("t");
    t->setPropertyValue("Code", code);
    // All three ports are two bits wide, so no width error can mix with the driver lines.
    Vyport *a = makePort(makeBlock("u1", t), "a", "input", "2");
    Vyport *x = makePort(t, "x", "output", "2", datatype);
    Vyport *y = makePort(t, "y", "output", "2");
    // Both outputs are wired to the same child input a, which puts x and y on one net.
    makeWire(x, a);
    makeWire(y, a);
    // The feed row adds a third possible driver to the net: a child output or a top input.
    if (feed == "child")
        makeWire(makePort(makeBlock("u2", t), "y", "output", "2"), a);
    else if (feed == "input")
        makeWire(makePort(t, "i", "input", "2"), a);
    Checked checked(t);
    int count = -1;
    QCOMPARE(checked.run(&count), lines);
    QCOMPARE(count, lines.size());
    // Only rows that name a leader go on to check the generated text.
    if (leader.isEmpty())
        return;
    Verilog verilog;
    const QString text = verilog.moduleText(t);
    // Only the text before the last marker is kept, so the assigns copied from the Code cannot
    // match the checks below.
    const QString head = text.left(text.lastIndexOf("//----Code starts here"));
    const QString follower = leader == "x" ? "y" : "x";
    // The follower gets a generated assign that reads from the leader, and the leader is never the
    // target of one.
    QVERIFY2(head.contains(" = " + leader + ";\n") && head.contains("\tassign " + follower + " = ")
                     && !head.contains("\tassign " + leader + " = "),
             qPrintable(text));
}

void TestRules::emptySceneChecksNothing()
{
    Tab tab;
    Scene *scene = tab.currentDesign()->graph->scene;
    int count = 0;
    // Every family takes a top block and a counter; with a null top none of them adds to the
    // count.
    for (auto family : {&Scene::checkNames, &Scene::checkWires, &Scene::checkDrivers, &Scene::checkTestbench,
                        &Scene::checkFunctions, &Scene::checkConstraintWires})
        (scene->*family)(nullptr, &count);
    QCOMPARE(count, 0);
}

// The Port tool's hover preview, named "port", is no port of the design:
// not beside a real port "port", not as a function's input.
void TestRules::portPreviewAddsNothing()
{
    Vymodule *t = makeBlock("t");
    // A real port named "port" sits on the top, beside where the preview will appear.
    makePort(t, "port");
    Vymodule *f = makeBlock("f", t, "function");
    // The function has only an output, so the check must give both function lines.
    makePort(f, "y", "output");
    Checked checked(t);
    // The view must be shown at a fixed size with no transform before events are processed, so
    // mapFromScene gives the point the mouse moves reach.
    checked.tab.resize(1200, 900);
    checked.tab.show();
    checked.graph()->resetTransform();
    QApplication::processEvents();
    // With the Port tool chosen, hovering over a block makes its previewPort.
    checked.tab.toolWord = "Port";
    QWidget *viewport = checked.graph()->viewport();
    for (Vymodule *block : {t, f}) {
        // A point in the horizontal middle of the block, 20 units below its top, taken into
        // viewport coordinates.
        const QPoint at = checked.graph()->mapFromScene(block->mapToScene(QPointF(block->rect.width() / 2, 20)));
        mouseMoveHeld(viewport, at, Qt::NoButton);
        // A second move 2 pixels to the right, after which the block must hold a preview.
        mouseMoveHeld(viewport, at + QPoint(2, 0), Qt::NoButton);
        QVERIFY(block->previewPort);
        int count = -1;
        // The check runs while the preview exists, first over the top and then over the function.
        const QStringList lines = checked.run(&count);
        // A clash with the preview would stop the check before the functions;
        // the preview as an input would drop the second error.
        QCOMPARE(lines, QStringList({error(1, "Port \"t#f>y\" can not have out or inout type as\"t#f\" is a function."),
                                     error(2, "Function \"t#f\" should have at least one input.")}));
        QCOMPARE(count, lines.size());
    }
}

// A child's ascending 0:7 port on a descending 7:0 top port: the check
// passes, and iverilog builds and runs the design as eight bits.
void TestRules::ascendingRangeCompilesAndRuns()
{
    const QString iverilog = QStandardPaths::findExecutable("iverilog");
    // The test fails instead of skipping when the tools are missing.
    QVERIFY2(!iverilog.isEmpty() && !QStandardPaths::findExecutable("vvp").isEmpty(),
             "iverilog and vvp must be installed");
    QTemporaryDir project;
    QVERIFY(project.isValid());
    // The project folder and the "Current" library entry point at the temporary folder, so
    // "Current/…" model paths resolve to the files saved here.
    const QDir savedProject = projectDir;
    projectDir = QDir(project.path());
    libraryMap.insert("Current", project.path());

    Vymodule *pass = makeBlock("pass");
    makePort(pass, "i", "input", "0:7");
    makePort(pass, "o", "output", "0:7");
    pass->setPropertyValue("Code", "assign o = i;");
    // pass is saved as a model file and then deleted; top refers to it only through
    // "Current/pass.model".
    QVERIFY(DesignDocument(pass).save(project.path() + "/pass.model"));
    delete pass;

    Vymodule *top = makeBlock("top");
    Vymodule *u1 = makeModel("u1", top, "pass", "Current/pass.model");
    // The top's descending 7:0 ports meet the child's ascending 0:7 ports, both eight bits, so the
    // width rule must pass them.
    makeWire(makePort(top, "a", "input", "7:0"), makePort(u1, "i", "input", "0:7"));
    makeWire(makePort(u1, "o", "output", "0:7"), makePort(top, "y", "output", "7:0"));

    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    Vymodule *dut = makeModel("dut", tb, "top", "Current/top.model");
    // The bench's 8-bit reg drives dut>a, and a plain Datasize of 8 equals 7:0.
    makeWire(makePort(tb, "a", "output", "8", "reg"), makePort(dut, "a", "input", "7:0"));
    makeWire(makePort(dut, "y", "output", "7:0"), makePort(tb, "y", "input", "8"));
    // The bench sets a to hex a5, prints y one time unit later, then stops with $finish, which
    // satisfies the stop-flag rule.
    tb->setPropertyValue("Code", "initial begin\n\ta = 8'ha5;\n\t#1 $display(\"y=%h\", y);\n\t$finish;\nend");

    // Both designs must pass the check with no lines. top is saved as top.model, the file dut
    // refers to, and tb as tb.test.
    for (Vymodule *design : {top, tb}) {
        Checked checked(design);
        int count = -1;
        QCOMPARE(checked.run(&count), QStringList());
        QCOMPARE(count, 0);
        QVERIFY(DesignDocument(design).save(project.path() + (design == top ? "/top.model" : "/tb.test")));
    }

    Verilog verilog;
    // Generating from the bench writes the Verilog into the project's verilog folder, which is
    // then compiled.
    QVERIFY(verilog.generateFile("Current/tb.test"));
    int code = -1;
    const QString program = project.path() + "/tb.vvp";
    // The build runs with -Wall, and the log must also contain no warnings that drawingWarnings
    // picks out.
    const QString log = compileFolder(project.path() + "/verilog", program, &code, {"-Wall"});
    QVERIFY2(code == 0, qPrintable(log + verilogListing(project.path() + "/verilog")));
    QVERIFY2(drawingWarnings(log).isEmpty(), qPrintable(log));
    // vvp runs with -n, and "y=a5" shows that all eight bits passed through the ascending child
    // unchanged.
    const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", program}, project.path(), &code);
    QVERIFY2(code == 0 && out.contains("y=a5"), qPrintable(out));

    // The globals go back to what they were before the test.
    libraryMap.remove("Current");
    projectDir = savedProject;
}

QTEST_MAIN(TestRules)
#include "tst_rules.moc"
