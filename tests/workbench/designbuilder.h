#ifndef DESIGNBUILDER_H
#define DESIGNBUILDER_H

// Small helpers that draw a design in memory the way the canvas would.

#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

inline Vymodule *makeBlock(const QString &name, Vymodule *parent = nullptr, const QString &type = "module",
                           const QString &cls = "module")
{
    auto *b = new Vymodule(name, parent ? 100 : 600, parent ? 100 : 400, parent);
    b->setPropertyValueAt(Vymodule::NameRow, name);
    b->setPropertyValue("Type", type);
    b->setPropertyValue("Class", cls);
    return b;
}

inline Vyport *makePort(Vymodule *b, const QString &name, const QString &inout = "input",
                        const QString &datasize = "1", const QString &datatype = "wire")
{
    auto *p = new Vyport(QString(), b);
    p->setPropertyValueAt(Vyport::NameRow, name);
    p->setPropertyValue("Inout", inout);
    p->setPropertyValue("Datasize", datasize);
    p->setPropertyValue("Datatype", datatype);
    p->side = inout == "input" ? "left" : "right";
    return p;
}

// A wire; name given only to override the one the wire picks itself.
inline Vywire *makeWire(Vyport *from, Vyport *to, const QString &name = QString())
{
    auto *w = new Vywire(from, to);
    if (!name.isEmpty())
        w->setPropertyValue("Name", name);
    return w;
}

// A library model placed in a design: Type "model", Class the model's name.
inline Vymodule *makeModel(const QString &name, Vymodule *parent, const QString &cls, const QString &file = QString())
{
    Vymodule *b = makeBlock(name, parent, "model", cls);
    b->setPropertyValue("File", file);
    return b;
}

#endif
