/*
 * Writes a small example project into a folder through the design items and DesignDocument.
 * writeProject saves the three library models first, because place() reads each model back from
 * its saved file; it then builds, wires and saves top, and last the test bench, which places the
 * saved top.model. Any failed step ends the run with a text naming it; success returns an empty
 * string. Ports come from PortSpec values through addPort, and wire() links two ports found by
 * name.
 */
#ifndef EXAMPLEBUILDER_H
#define EXAMPLEBUILDER_H

// Builds the example project of examples/counter_demo with the design items
// and writes it with DesignDocument, as the program itself would:
//   lib/adder.model, lib/counter.model, lib/mux2.model  library models
//   top.model       places the three models and wires them
//   top_test.test   test bench that places top and checks its output
// The library folder is meant to be added as the library page "lib".

#include <QDir>
#include <QString>
#include <QStringList>

#include "designdocument.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace ExampleBuilder {

// Prefix of the File reference given to blocks placed from the library folder: u_cnt stores
// lib/counter.model, not the path it was read from.
const QString LibraryPage = QStringLiteral("lib");

// Field values copied as text into the port's properties. An inout of "output" also puts the port
// on the right side.
struct PortSpec
{
    QString name;
    QString inout;
    QString datatype;
    QString datasize;
    QString color;
};

// The port starts with an empty name and is named through NameRow. Its side is right only for
// "output"; any other inout value, including "inout", goes left.
inline Vyport *addPort(Vymodule *block, const PortSpec &spec)
{
    auto *port = new Vyport(QString(), block);
    port->setPropertyValueAt(Vyport::NameRow, spec.name);
    port->setPropertyValue(QStringLiteral("Inout"), spec.inout);
    port->setPropertyValue(QStringLiteral("Datatype"), spec.datatype);
    port->setPropertyValue(QStringLiteral("Datasize"), spec.datasize);
    port->setPropertyValue(QStringLiteral("Color"), spec.color);
    port->side = spec.inout == QLatin1String("output") ? QStringLiteral("right") : QStringLiteral("left");
    return port;
}

inline bool save(Vymodule *top, const QString &path)
{
    DesignDocument doc(top);
    return doc.save(path);
}

// A library model: a module design of its own, saved in the library folder.
inline bool writeModel(const QString &folder, const QString &name, const QString &comment, const QString &code,
                       const QList<PortSpec> &ports)
{
    Vymodule model(name, 240, 200);
    model.setPropertyValue(QStringLiteral("Comment"), comment);
    // A model's own File uses the "Current/" prefix, while the blocks placed in top refer to
    // LibraryPage paths.
    model.setPropertyValue(QStringLiteral("File"), QStringLiteral("Current/") + name + QStringLiteral(".model"));
    model.setPropertyValue(QStringLiteral("Code"), code);
    model.setPropertyValue(QStringLiteral("Color"), QStringLiteral("#87ceeb"));
    for (const PortSpec &spec : ports)
        addPort(&model, spec);
    model.arrangePorts();
    // Saved as <folder>/<name>.model, for example <folder>/lib/adder.model for "adder".
    return save(&model, folder + QLatin1Char('/') + name + QStringLiteral(".model"));
}

// Places a model file into a block the way the canvas does: the library view
// of the file, with its File reference, Class, and an instance name.
inline Vymodule *place(Vymodule *parent, const QString &path, const QString &reference, const QString &instance,
                       double x, double y)
{
    // Reads the model view of the saved file into parent and then overrides its File, name and
    // position. Returns null when the file does not open or holds no model, and writeProject stops
    // at that point.
    DesignDocument doc;
    if (!doc.open(path))
        return nullptr;
    Vymodule *block = doc.readModel(parent);
    if (!block)
        return nullptr;
    block->setPropertyValue(QStringLiteral("File"), reference);
    block->setName(instance);
    block->setPos(x, y);
    return block;
}

// Finds both ports by name. A null block or an unknown name returns false and no wire is made.
// Wires run from→to, so a top input is passed as from and a top output as to.
inline bool wire(Vymodule *fromBlock, const QString &from, Vymodule *toBlock, const QString &to)
{
    Vyport *a = fromBlock ? fromBlock->findPort(from) : nullptr;
    Vyport *b = toBlock ? toBlock->findPort(to) : nullptr;
    if (!a || !b)
        return false;
    new Vywire(a, b);
    return true;
}

// Verilog bodies for the Code properties. Each module's port declarations come from its PortSpecs,
// not from these strings.
const QString AdderCode = QStringLiteral("assign sum = a + b;");
const QString CounterCode = QStringLiteral("always @(posedge clk) begin\n"
                                           "\tif (rst)\n"
                                           "\t\tq <= 8'd0;\n"
                                           "\telse\n"
                                           "\t\tq <= q + 8'd1;\n"
                                           "end");
const QString MuxCode = QStringLiteral("assign y = sel ? b : a;");
const QString TopCode = QStringLiteral("// y follows x while sel is low, and count + x while sel is high.");
// rst holds q at 0 until 12 ns, and clk rises at 5, 15, 25, 35, 45 ns. After the four rises at 15
// to 45, q is 4, so with sel high y = q + x = 4 + 10 = 14, the value the PASS check wants.
const QString BenchCode = QStringLiteral("initial clk = 1'b0;\n"
                                         "always #5 clk = ~clk;\n"
                                         "\n"
                                         "initial begin\n"
                                         "\trst = 1'b1;\n"
                                         "\tx = 8'd10;\n"
                                         "\tsel = 1'b0;\n"
                                         "\t#12 rst = 1'b0;\n"
                                         "\t#1 $display(\"t=%0d sel=%b x=%0d y=%0d\", $time, sel, x, y);\n"
                                         "\tsel = 1'b1;\n"
                                         "\trepeat (4) begin\n"
                                         "\t\t@(posedge clk);\n"
                                         "\t\t#1 $display(\"t=%0d sel=%b x=%0d y=%0d\", $time, sel, x, y);\n"
                                         "\tend\n"
                                         "\tif (y === 8'd14)\n"
                                         "\t\t$display(\"PASS\");\n"
                                         "\telse\n"
                                         "\t\t$display(\"FAIL: y=%0d, expected 14\", y);\n"
                                         "\t$finish;\n"
                                         "end");

// Writes the whole project into folder; returns an empty text or what failed.
inline QString writeProject(const QString &folder)
{
    // mkpath also makes folder itself when it does not exist yet.
    const QString lib = folder + QStringLiteral("/lib");
    if (!QDir().mkpath(lib))
        return QStringLiteral("cannot make ") + lib;

    // clk and rst are shared by the counter model and top, so both use the same specs.
    const PortSpec clk{"clk", "input", "wire", "1", "#ff8c00"};
    const PortSpec rst{"rst", "input", "wire", "1", "#dc143c"};
    // || stops at the first model that fails to save and leaves the later models unwritten.
    if (!writeModel(lib, "adder", "8-bit adder: sum = a + b, carry dropped.", AdderCode,
                    {{"a", "input", "wire", "8", "#6495ed"},
                     {"b", "input", "wire", "8", "#6495ed"},
                     {"sum", "output", "wire", "8", "#3cb371"}})
        || !writeModel(lib, "counter", "8-bit counter with synchronous reset.", CounterCode,
                       {clk, rst, {"q", "output", "reg", "8", "#3cb371"}})
        || !writeModel(lib, "mux2", "2-to-1 multiplexer of 8-bit words: y = sel ? b : a.", MuxCode,
                       {{"a", "input", "wire", "8", "#6495ed"},
                        {"b", "input", "wire", "8", "#6495ed"},
                        {"sel", "input", "wire", "1", "#9370db"},
                        {"y", "output", "wire", "8", "#3cb371"}}))
        return QStringLiteral("cannot write the library models");

    // The top design: counter -> adder -> mux, with x fed to both.
    Vymodule top("top", 700, 420);
    top.setPropertyValue(QStringLiteral("Comment"), QStringLiteral("Example: a counter added to x, chosen by sel."));
    top.setPropertyValue(QStringLiteral("File"), QStringLiteral("Current/top.model"));
    top.setPropertyValue(QStringLiteral("Code"), TopCode);
    for (const PortSpec &spec : QList<PortSpec>{clk,
                                                rst,
                                                {"x", "input", "wire", "8", "#6495ed"},
                                                {"sel", "input", "wire", "1", "#9370db"},
                                                {"y", "output", "wire", "8", "#3cb371"}})
        addPort(&top, spec);
    top.arrangePorts();
    // Each block reads <folder>/lib/<model>.model but records LibraryPage plus the file name as
    // its File.
    Vymodule *cnt = place(&top, lib + "/counter.model", LibraryPage + "/counter.model", "u_cnt", 80, 200);
    Vymodule *add = place(&top, lib + "/adder.model", LibraryPage + "/adder.model", "u_add", 280, 50);
    Vymodule *mux = place(&top, lib + "/mux2.model", LibraryPage + "/mux2.model", "u_mux", 480, 200);
    if (!cnt || !add || !mux)
        return QStringLiteral("cannot place the library models");
    // Eight wires: clk and rst into the counter, q into adder a, x into adder b and mux a, sum
    // into mux b, sel into the mux, and mux y out to top y. One wrong port name fails the whole
    // step.
    if (!wire(&top, "clk", cnt, "clk") || !wire(&top, "rst", cnt, "rst") || !wire(cnt, "q", add, "a")
        || !wire(&top, "x", add, "b") || !wire(&top, "x", mux, "a") || !wire(add, "sum", mux, "b")
        || !wire(&top, "sel", mux, "sel") || !wire(mux, "y", &top, "y"))
        return QStringLiteral("cannot wire the top design");
    if (!save(&top, folder + QStringLiteral("/top.model")))
        return QStringLiteral("cannot write top.model");

    // The test bench: a copy of each top port (inputs as reg), top placed as dut.
    Vymodule bench("top_test", 700, 420);
    bench.setPropertyValue(QStringLiteral("Type"), QStringLiteral("testbench"));
    bench.setPropertyValue(QStringLiteral("Comment"), QStringLiteral("Drives top and prints PASS when y is right."));
    bench.setPropertyValue(QStringLiteral("File"), QStringLiteral("Current/top_test.test"));
    bench.setPropertyValue(QStringLiteral("Code"), BenchCode);
    bench.setPropertyValue(QStringLiteral("Time_Scale"), QStringLiteral("1ns/1ps"));
    // The bench copies top's ports in top's order. Inputs become reg so the bench code can assign
    // them, and outputs stay wire.
    for (Vyport *source : qAsConst(top.ports)) {
        PortSpec spec{source->name(), source->propertyValue("Inout"), "wire", source->propertyValue("Datasize"),
                      source->propertyValue("Color")};
        if (spec.inout == QLatin1String("input"))
            spec.datatype = QStringLiteral("reg");
        addPort(&bench, spec);
    }
    bench.arrangePorts();
    // top is placed from the file just saved, with the same Current/top.model reference that
    // top.model holds for itself.
    Vymodule *dut = place(&bench, folder + "/top.model", QStringLiteral("Current/top.model"), "dut", 270, 130);
    if (!dut)
        return QStringLiteral("cannot place top into the test bench");
    // Each bench port is wired to the dut port of the same name: outputs run dut to bench, and all
    // other ports run bench to dut.
    for (Vyport *port : qAsConst(bench.ports)) {
        const bool out = port->propertyValue("Inout") == QLatin1String("output");
        if (!(out ? wire(dut, port->name(), &bench, port->name()) : wire(&bench, port->name(), dut, port->name())))
            return QStringLiteral("cannot wire the test bench");
    }
    if (!save(&bench, folder + QStringLiteral("/top_test.test")))
        return QStringLiteral("cannot write top_test.test");
    return QString();
}

// The files of the project, relative to its folder.
inline QStringList files()
{
    // The same five paths that writeProject writes, relative to folder, in the order it writes
    // them.
    return {"lib/adder.model", "lib/counter.model", "lib/mux2.model", "top.model", "top_test.test"};
}

} // namespace ExampleBuilder

#endif
