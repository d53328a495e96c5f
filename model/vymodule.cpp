#include "vymodule.h"

#include "vyport.h"
#include "vywire.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QStandardItemModel>

Vymodule::Vymodule(const QString &name, int width, int height, QGraphicsItem *parent)
    : Vybject(width, height, name, parent)
{
    addProperty(tr("Type"), QStringLiteral("module"));
    addProperty(tr("Class"), QStringLiteral("module"));
    addProperty(tr("Comment"), QString());
    addProperty(tr("File"), QString());
    addProperty(tr("Code"), QStringLiteral("\n\n\n"));
    addProperty(tr("Parameters"), QString());
    addProperty(tr("Color"), QStringLiteral("#d3d3d3"));
    addProperty(tr("Include"), QString());
    for (int row = 0; row < propertyCount(); ++row)
        lockPropertyName(row);
    if (Vymodule *up = parentBlock()) {
        up->modules.append(this);
        if (name.isEmpty())
            setPropertyValueAt(NameRow, QStringLiteral("module") + QString::number(up->modules.size()));
    }
}

Vymodule::~Vymodule()
{
    while (!wires.isEmpty())
        delete wires.takeFirst();
    while (!modules.isEmpty())
        delete modules.takeFirst();
    while (!ports.isEmpty())
        delete ports.takeFirst();
    if (Vymodule *up = parentBlock())
        up->modules.removeAll(this);
}

void Vymodule::setModelMode(bool) {}
void Vymodule::setName(const QString &name) { setPropertyValueAt(NameRow, name); }
Vymodule *Vymodule::findModule(const QString &) const { return nullptr; }
Vyport *Vymodule::findPort(const QString &) const { return nullptr; }
Vywire *Vymodule::findWire(const QString &) const { return nullptr; }
void Vymodule::removePort(int) {}
void Vymodule::arrangePorts() {}
void Vymodule::clampToParent(QPointF) {}

Vymodule *Vymodule::parentBlock() const
{
    return qgraphicsitem_cast<Vymodule *>(parentItem());
}

Vymodule *Vymodule::topBlock() const
{
    const Vymodule *block = this;
    while (Vymodule *up = block->parentBlock())
        block = up;
    return const_cast<Vymodule *>(block);
}

void Vymodule::rerouteWires() {}
QPixmap Vymodule::modelIcon(Vymodule *) { return QPixmap(250, 250); }
QString Vymodule::toolWord(const QGraphicsScene *) { return QStringLiteral("Select"); }
void Vymodule::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
void Vymodule::showupdates() {}
void Vymodule::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { Vybject::mouseMoveEvent(event); }
void Vymodule::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) { Vybject::mouseReleaseEvent(event); }
void Vymodule::hoverEnterEvent(QGraphicsSceneHoverEvent *) {}
void Vymodule::hoverMoveEvent(QGraphicsSceneHoverEvent *) {}
void Vymodule::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {}
void Vymodule::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) { event->ignore(); }

QLinearGradient blockGradient(QPointF start, QPointF end, QColor colour)
{
    QLinearGradient g(start, end);
    g.setColorAt(0, colour);
    return g;
}

void orderByY(const QList<Vyport *> &ports, int *order)
{
    for (int i = 0; i < ports.size(); ++i)
        order[i] = i;
}
