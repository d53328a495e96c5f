#ifndef NETLIST_H
#define NETLIST_H

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Vymodule;
class Vyport;
class Vywire;

// The nets of one block: all ports joined by its wires, whatever the order
// they were drawn in, make one net. The generator writes each net with one
// driver and one name, and the design rules judge these same nets, so the
// check and the Verilog text never disagree about what a net is.
class Netlist
{
public:
    struct Net {
        QList<Vywire *> wires;      // in the block's wire order
        QList<Vyport *> ports;      // in the order the wires meet them
        QList<Vyport *> drivers;    // every port that drives the net
        Vyport *driver = nullptr;   // the one the text takes as the source
        Vywire *nameWire = nullptr; // the wire whose Name the net carries
        QString name;   // from the driver's wires
        QString source; // the signal that carries the driver's value
        QString hub;    // the signal the other ports of the block are assigned from
        bool named = false; // some instance connects through name
    };

    explicit Netlist(const Vymodule *block);

    // The net of a port, or null for a port no wire of the block reaches.
    const Net *netOf(const Vyport *port) const;
    // A port of the block itself, not of one of its children.
    bool onBlock(const Vyport *port) const;
    // A port whose one wire goes to a port of the block uses that port.
    Vyport *directPort(const Vyport *port) const;
    // What an instance connects at a port of a child block.
    QString connection(const Vyport *port) const;
    // Both ends of the wire on child blocks.
    bool isInner(const Vywire *wire) const;

    // Directions and data types as the Verilog text declares them.
    static bool isInput(const Vyport *port);
    static bool isOutput(const Vyport *port);
    // Declared reg or integer: only procedural Code can drive it.
    static bool isVariable(const Vyport *port);

    QList<Net> nets;

private:
    void settle(Net &net) const;

    const Vymodule *block;
    bool bench = false;
    QSet<const Vyport *> codeDriven; // outputs of the block its Code drives
    QHash<const Vyport *, int> index;
    QHash<const Vyport *, QList<Vywire *>> at;
};

#endif
