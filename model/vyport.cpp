#include "vyport.h"

#include "vymodule.h"
#include "vywire.h"

#include <QGraphicsScene>
#include <QStandardItemModel>

Vyport::Vyport(const QString &name, QGraphicsItem *parent)
    : Vybject(20, 20, name, parent)
{
    addProperty(tr("Inout"), QStringLiteral("input"));
    addProperty(tr("Datatype"), QStringLiteral("wire"));
    addProperty(tr("Datasize"), QStringLiteral("1"));
    addProperty(tr("Function"), QString());
    addProperty(tr("Color"), QStringLiteral("#b8860b"));
    side = QStringLiteral("bottom");
    if (Vymodule *b = block()) {
        if (b->propertyValue(QStringLiteral("Type")).toLower() == QLatin1String("model"))
            addProperty(tr("Connect"), QString());
        setPropertyValueAt(NameRow, QStringLiteral("p") + QString::number(b->ports.size()));
        b->ports.append(this);
    }
    for (int row = 0; row < propertyCount(); ++row)
        lockPropertyName(row);
    setZValue(3);
}

Vyport::~Vyport()
{
    if (Vymodule *top = topBlock()) {
        const QList<Vywire *> mine = attachedWires();
        for (Vywire *wire : mine) {
            top->wires.removeAll(wire);
            delete wire;
        }
    }
    if (Vymodule *b = block())
        b->ports.removeAll(this);
}

void Vyport::snapToSide(qreal, qreal) {}
void Vyport::snapToNearestSide() {}
void Vyport::copyFrom(Vyport *) {}

Vymodule *Vyport::block() const
{
    return qgraphicsitem_cast<Vymodule *>(parentItem());
}

Vymodule *Vyport::topBlock() const
{
    Vymodule *b = block();
    return b ? b->topBlock() : nullptr;
}

QList<Vywire *> Vyport::attachedWires() const
{
    QList<Vywire *> result;
    if (Vymodule *top = topBlock()) {
        for (Vywire *wire : qAsConst(top->wires)) {
            if (wire->fromPort == this || wire->toPort == this)
                result.append(wire);
        }
    }
    return result;
}

void Vyport::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
void Vyport::showupdates() {}
void Vyport::hoverEnterEvent(QGraphicsSceneHoverEvent *) {}
void Vyport::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {}
void Vyport::mouseMoveEvent(QGraphicsSceneMouseEvent *event) { Vybject::mouseMoveEvent(event); }
void Vyport::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) { Vybject::mouseReleaseEvent(event); }
QVariant Vyport::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return Vybject::itemChange(change, value);
}
void Vyport::setSize(double width, double height)
{
    prepareGeometryChange();
    rect.setWidth(width);
    rect.setHeight(height);
}
void Vyport::rerouteWires() const {}
