#include "vywire.h"

#include "vymodule.h"
#include "vyport.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <QStandardItemModel>

Vywire::Vywire(Vyport *from, Vyport *to)
    : fromPort(from), toPort(to), fromGuard(from), toGuard(to)
{
    model = createModel();
    setPropertyNameAt(NameRow, tr("Name"));
    addProperty(tr("Datatype"), QStringLiteral("wire"));
    addProperty(tr("Datasize"), QStringLiteral("1"));
    if (Vymodule *top = from ? from->topBlock() : nullptr) {
        setParentItem(top);
        top->wires.append(this);
    }
}

Vywire::~Vywire()
{
    if (Vymodule *b = qgraphicsitem_cast<Vymodule *>(parentItem()))
        b->wires.removeAll(this);
}

void Vywire::route() {}
QPainterPath Vywire::segmentOutline(QLineF, int) const { return QPainterPath(); }
QRectF Vywire::boundingRect() const { return QRectF(); }
QPainterPath Vywire::shape() const { return QPainterPath(); }
void Vywire::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
Vymodule *Vywire::owner() const { return qgraphicsitem_cast<Vymodule *>(parentItem()); }
Vyport *Vywire::constructionDriver(Vyport *from, Vyport *, Vymodule *) { return from; }
Vyport *Vywire::paintingDriver() const { return fromPort; }
int Vywire::penWidth(const QString &) { return 3; }
void Vywire::showupdates() {}
bool Vywire::computeRoute(QLineF[3]) const { return false; }
bool Vywire::portsAlive() const { return fromGuard && toGuard; }
