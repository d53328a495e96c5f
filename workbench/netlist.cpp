#include "netlist.h"

#include <memory>

#include "codeassignments.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace {
Vymodule *blockOf(const Vyport *port)
{
    return port ? qgraphicsitem_cast<Vymodule *>(port->parentItem()) : nullptr;
}

QString inoutOf(const Vyport *port)
{
    return port->propertyValue(QStringLiteral("Inout")).toLower();
}
} // namespace

Netlist::Netlist(const Vymodule *block)
    : block(block)
{
    bench = block && block->propertyValue(QStringLiteral("Type")).toLower() == QLatin1String("testbench");
    if (!block)
        return;
    // Union-find over the wire ends: the nets come out the same whatever
    // order the wires were drawn in.
    QHash<const Vyport *, const Vyport *> up;
    // Halving the paths keeps long chains of wires linear.
    auto root = [&up](const Vyport *p) {
        for (;;) {
            const Vyport *q = up.value(p, p);
            if (q == p)
                return p;
            const Vyport *r = up.value(q, q);
            up.insert(p, r);
            p = r;
        }
    };
    for (Vywire *w : block->wires) {
        if (!w->fromPort || !w->toPort)
            continue;
        for (Vyport *p : {w->fromPort, w->toPort}) {
            if (!up.contains(p))
                up.insert(p, p);
            at[p].append(w);
        }
        const Vyport *a = root(w->fromPort);
        const Vyport *b = root(w->toPort);
        if (a != b)
            up.insert(b, a);
    }
    QHash<const Vyport *, int> netOfRoot;
    for (Vywire *w : block->wires) {
        if (!w->fromPort || !w->toPort)
            continue;
        const Vyport *r = root(w->fromPort);
        if (!netOfRoot.contains(r)) {
            netOfRoot.insert(r, nets.size());
            nets.append(Net());
        }
        const int n = netOfRoot.value(r);
        nets[n].wires.append(w);
        for (Vyport *p : {w->fromPort, w->toPort}) {
            if (!index.contains(p)) {
                index.insert(p, n);
                nets[n].ports.append(p);
            }
        }
    }
    // The outputs the Code drives: a reg one always, a wire one when the
    // Code assigns it. A test bench's own ports follow their Datatype.
    if (!bench) {
        std::unique_ptr<CodeAssignments> code;
        for (const Net &net : qAsConst(nets)) {
            for (const Vyport *p : net.ports) {
                if (!onBlock(p) || !isOutput(p))
                    continue;
                if (!isVariable(p)) {
                    if (!code)
                        code.reset(new CodeAssignments(block->propertyValue(QStringLiteral("Code"))));
                    if (!code->assigns(p->name()))
                        continue;
                }
                codeDriven.insert(p);
            }
        }
    }
    for (Net &net : nets)
        settle(net);
}

bool Netlist::isInput(const Vyport *port)
{
    return port && inoutOf(port) == QLatin1String("input");
}

bool Netlist::isOutput(const Vyport *port)
{
    return port && inoutOf(port) == QLatin1String("output");
}

bool Netlist::isVariable(const Vyport *port)
{
    return port && Verilog::declaresVariable(port->propertyValue(QStringLiteral("Datatype")));
}

const Netlist::Net *Netlist::netOf(const Vyport *port) const
{
    const int n = index.value(port, -1);
    return n < 0 ? nullptr : &nets.at(n);
}

bool Netlist::onBlock(const Vyport *port) const
{
    return blockOf(port) == block;
}

bool Netlist::isInner(const Vywire *wire) const
{
    return wire && wire->fromPort && wire->toPort && !onBlock(wire->fromPort) && !onBlock(wire->toPort);
}

Vyport *Netlist::directPort(const Vyport *port) const
{
    const QList<Vywire *> wires = at.value(port);
    if (wires.size() != 1)
        return nullptr;
    Vyport *other = wires.first()->fromPort == port ? wires.first()->toPort : wires.first()->fromPort;
    return onBlock(other) ? other : nullptr;
}

QString Netlist::connection(const Vyport *port) const
{
    const Net *net = netOf(port);
    if (!net)
        return QString();
    const Vyport *direct = directPort(port);
    return direct ? direct->name() : net->name;
}

// Drivers: every child output, and the ports of the block that feed the
// net: its inputs (a test bench: its reg ports, which its Code drives). A
// wire output that the Code assigns drives too: on a net fed otherwise it
// is a second driver (a reg output there is reported on its own). On a net
// nothing else feeds, the outputs the Code drives are the drivers and the
// other outputs follow; when the Code drives none of them, the first one
// leads. Inout ports share a bus and drive nothing here. The text takes
// the first driver as the net's source.
void Netlist::settle(Net &net) const
{
    QList<Vyport *> childOutputs, feeds, inputs, outputs, coded;
    for (Vyport *p : qAsConst(net.ports)) {
        if (!onBlock(p)) {
            if (isOutput(p))
                childOutputs.append(p);
            continue;
        }
        if (isInput(p))
            inputs.append(p);
        else if (isOutput(p))
            outputs.append(p);
        if (codeDriven.contains(p))
            coded.append(p);
        if (bench ? (isInput(p) || isOutput(p)) && isVariable(p) : isInput(p))
            feeds.append(p);
    }
    net.drivers = childOutputs + feeds;
    if (!bench && !net.drivers.isEmpty()) {
        for (Vyport *p : qAsConst(coded)) {
            if (!isVariable(p))
                net.drivers.append(p);
        }
    } else if (!bench) {
        net.drivers = coded;
        if (net.drivers.isEmpty() && !outputs.isEmpty())
            net.drivers.append(outputs.first());
    }
    for (const QList<Vyport *> &candidates : {net.drivers, inputs, outputs}) {
        if (!net.driver && !candidates.isEmpty())
            net.driver = candidates.first();
    }
    if (!net.driver)
        net.driver = net.wires.first()->fromPort;
    for (Vywire *w : qAsConst(net.wires)) {
        if (w->fromPort == net.driver || w->toPort == net.driver) {
            net.nameWire = w;
            net.name = w->name();
        }
    }
    for (const Vyport *p : qAsConst(net.ports)) {
        if (!onBlock(p) && !directPort(p))
            net.named = true;
    }
    net.source = onBlock(net.driver) ? net.driver->name() : connection(net.driver);
    net.hub = net.named ? net.name : net.source;
}
