/*
 * Builds and draws a wire between two ports as three joined horizontal and vertical segments
 * inside the block that owns it. The constructor fills the property rows, names the wire, parents
 * it to the topmost block above the from-port, and registers it in that block's wire list and in
 * each end's list; the destructor undoes both registrations. route() asks computeRoute for fresh
 * segments and tells the scene about a geometry change only when they differ. boundingRect, shape
 * and paint all read those segments, and paint first copies the driver's Datasize into the wire,
 * which sets the pen width.
 */
#include "vywire.h"

#include "textsplitter.h"
#include "vymodule.h"
#include "vyport.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
// Only the Inout text "output" counts; a null port is never an output.
bool isOutput(const Vyport *port)
{
    return port && port->propertyValue(QStringLiteral("Inout")) == QLatin1String("output");
}

bool isHorizontalSide(const QString &side)
{
    return side == QLatin1String("left") || side == QLatin1String("right");
}

bool isVerticalSide(const QString &side)
{
    return side == QLatin1String("top") || side == QLatin1String("bottom");
}
}

Vywire::Vywire(Vyport *from, Vyport *to)
    : fromPort(from), toPort(to), fromGuard(from), toGuard(to)
{
    model = createModel();
    // Nothing listens to the new model before the connect below: the
    // change signals of the rows and cell flags set until then go nowhere.
    QSignalBlocker quiet(model);
    // The name row gets its label first; its value is filled in below once the driver is known.
    setPropertyNameAt(NameRow, tr("Name"));

    // The owner is the topmost item above the from-port; only a block can hold wires.
    QGraphicsItem *top = from;
    // Climbs parent by parent, so a port on a nested block still reaches the outermost item.
    while (top && top->parentItem())
        top = top->parentItem();
    Vymodule *own = qgraphicsitem_cast<Vymodule *>(top);

    // The driver is chosen before the properties are added, because Datasize is copied from it.
    Vyport *driver = constructionDriver(from, to, own);
    addProperty(tr("Datatype"), QStringLiteral("wire"));
    addProperty(tr("Datasize"), driver ? driver->propertyValue(QStringLiteral("Datasize")) : QString());

    if (own && own->propertyValue(QStringLiteral("Type")) == tr("constrain")) {
        // Pin-constraint wires are numbered per port of an inner block.
        Vyport *far = (from->parentItem() == own) ? to : from;
        // Counts wires already touching that port before this one is appended, so the first such
        // wire is named "0", the next "1".
        int count = 0;
        for (Vywire *wire : qAsConst(own->wires)) {
            if (wire->fromPort == far || wire->toPort == far)
                ++count;
        }
        setPropertyValueAt(NameRow, QString::number(count));
    } else if (driver) {
        Vymodule *home = driver->block();
        setPropertyValueAt(NameRow, (home ? home->name() : QString()) + QStringLiteral("_") + driver->name());
    }

    // Sits below sibling items at the default z value of 0.
    setZValue(-1);
    // All three property names are locked; only their values stay editable.
    for (int row = NameRow; row <= DatasizeRow; ++row)
        lockPropertyName(row);
    // Without an owner the wire has no parent, is in no list and listed stays false.
    if (own) {
        setParentItem(own);
        own->wires.append(this);
        listed = true;
        // Each end knows its wires, so that it finds them without a search.
        for (Vyport *end : {from, to}) {
            // The contains check stops a second entry when both ends are the same port.
            if (end && !end->ends.contains(this))
                end->ends.append(this);
        }
    }
    setFlags(ItemIsMovable | ItemIsSelectable);
    // Unblocked before connecting, so later edits of the model reach showupdates.
    quiet.unblock();
    if (!connect(model, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(showupdates())))
        qWarning("Vywire: property model not connected");
    // Sets the segments once so the first boundingRect and paint have a route.
    route();
}

// Removes itself from the owner's list only while listed; deleteTaken clears that flag so no
// search happens.
Vywire::~Vywire()
{
    Vymodule *b = owner();
    if (b && listed)
        b->wires.removeAll(this);
    // Uses the guards rather than fromPort and toPort, since a deleted port leaves the guard null
    // and it is skipped.
    for (Vyport *end : {fromGuard.data(), toGuard.data()}) {
        if (end)
            end->ends.removeOne(this);
    }
}

void Vywire::deleteTaken(const QList<Vywire *> &wires)
{
    for (Vywire *wire : wires) {
        // Cleared before delete so the destructor skips removeAll on a list the caller has already
        // emptied.
        wire->listed = false;
        delete wire;
    }
}

Vymodule *Vywire::owner() const
{
    return qgraphicsitem_cast<Vymodule *>(parentItem());
}

// With both ends outputs, to drives when from sits directly on the owner, else from; with one
// output that one drives; with none, from.
Vyport *Vywire::constructionDriver(Vyport *from, Vyport *to, Vymodule *owner)
{
    const bool fromOut = isOutput(from), toOut = isOutput(to);
    if (fromOut && toOut)
        return (owner && from->parentItem() == owner) ? to : from;
    if (fromOut)
        return from;
    if (toOut)
        return to;
    return from;
}

// No owner rule here: with both ends outputs the from-port wins.
Vyport *Vywire::paintingDriver() const
{
    if (isOutput(fromPort))
        return fromPort;
    if (isOutput(toPort))
        return toPort;
    return fromPort;
}

// Takes the first piece and, when there are two or more, the larger of the first two: "8" gives
// 8/10+3 = 3, "31:0" gives 31/10+3 = 6, "255:0" gives 28, bounded to 20. Text that is not a number
// reads as 0 and gives 3.
int Vywire::penWidth(const QString &datasize)
{
    TextSplitter pieces(QStringLiteral(":"));
    pieces.split(datasize);
    int v = pieces.part(0).toInt();
    if (pieces.count() >= 2)
        v = qMax(v, pieces.part(1).toInt());
    return qBound(3, v / 10 + 3, 20);
}

bool Vywire::portsAlive() const
{
    return fromGuard && toGuard;
}

// Returns false, leaving out untouched, when a port is gone, a port has no block, or the
// from-port's side is none of left, right, top or bottom.
bool Vywire::computeRoute(QLineF out[3]) const
{
    if (!portsAlive())
        return false;
    Vymodule *fromBlock = fromPort->block();
    Vymodule *toBlock = toPort->block();
    if (!fromBlock || !toBlock)
        return false;
    // The point half the port rect's width and height from the port's origin, mapped into wire
    // coordinates.
    const QPointF c1 = mapFromItem(fromPort, fromPort->rect.width() / 2, fromPort->rect.height() / 2);
    const QPointF c2 = mapFromItem(toPort, toPort->rect.width() / 2, toPort->rect.height() / 2);
    const double fw = fromBlock->rect.width(), fh = fromBlock->rect.height();
    const double tw = toBlock->rect.width(), th = toBlock->rect.height();
    if (isHorizontalSide(fromPort->side)) {
        // A block of no height would divide by zero: turn half way then.
        const double sum = fh + th;
        // q places the turn between the two centres. Blocks 100 high with ports at y 30 and 70
        // give 0.5 + (50+50-30-70)/200 = 0.5, midway; ports both at y 0 give 1, turning at the
        // to-port's x.
        const double q = sum == 0 ? 0.5 : 0.5 + (0.5 * th + 0.5 * fh - fromPort->y() - toPort->y()) / sum;
        const double xm = c1.x() + (c2.x() - c1.x()) * q;
        out[0] = QLineF(c1.x(), c1.y(), xm, c1.y());
        out[1] = QLineF(xm, c1.y(), xm, c2.y());
        out[2] = QLineF(xm, c2.y(), c2.x(), c2.y());
        return true;
    }
    if (isVerticalSide(fromPort->side)) {
        const double sum = fw + tw;
        const double q = sum == 0 ? 0.5 : 0.5 + (0.5 * tw + 0.5 * fw - fromPort->x() - toPort->x()) / sum;
        // Only this middle coordinate is truncated to a whole number; the horizontal case keeps
        // fractions.
        const double ym = std::trunc(c1.y() + (c2.y() - c1.y()) * q);
        out[0] = QLineF(c1.x(), c1.y(), c1.x(), ym);
        out[1] = QLineF(c1.x(), ym, c2.x(), ym);
        out[2] = QLineF(c2.x(), ym, c2.x(), c2.y());
        return true;
    }
    return false;
}

void Vywire::route()
{
    QLineF next[3] = {segments[0], segments[1], segments[2]};
    if (!computeRoute(next))
        return;
    // Same route as before: nothing to tell the scene.
    if (next[0] == segments[0] && next[1] == segments[1] && next[2] == segments[2])
        return;
    // The box follows the segments; tell the scene before it changes.
    prepareGeometryChange();
    for (int i = 0; i < 3; ++i)
        segments[i] = next[i];
}

QRectF Vywire::boundingRect() const
{
    // The box spans the first and last points with a margin of 20 on each side.
    const QPointF c1 = segments[0].p1(), c2 = segments[2].p2();
    return QRectF(qMin(c1.x(), c2.x()) - 20, qMin(c1.y(), c2.y()) - 20,
                  std::abs(c2.x() - c1.x()) + 40, std::abs(c2.y() - c1.y()) + 40);
}

QPainterPath Vywire::segmentOutline(QLineF segment, int width) const
{
    const QPointF a = segment.p1(), b = segment.p2();
    // Perpendicular to the segment, of the same length.
    const QPointF direction(b.y() - a.y(), -(b.x() - a.x()));
    const double length = std::hypot(direction.x(), direction.y());
    // width / 2 is integer division, so 8 gives 4 and odd widths round down; a zero-length segment
    // gives a path collapsed to its point.
    const QPointF n = length > 0 ? direction * (width / 2) / length : QPointF(0, 0);
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(a + n);
    path.lineTo(b + n);
    path.lineTo(b - n);
    path.lineTo(a - n);
    path.closeSubpath();
    return path;
}

QPainterPath Vywire::shape() const
{
    // Starts from the current segments so a failed route leaves them in use; shape is const and
    // never stores the result.
    QLineF now[3] = {segments[0], segments[1], segments[2]};
    computeRoute(now);
    QPainterPath path;
    for (const QLineF &segment : now)
        path = path.united(segmentOutline(segment, 8));
    return path;
}

void Vywire::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!portsAlive())
        return;
    // Ports that overlap each other draw no wire at all.
    if (fromPort->collidesWithItem(toPort, Qt::IntersectsItemShape))
        return;
    // Datasize is refreshed from the painting driver on every paint, so a changed port width shows
    // at once.
    if (Vyport *driver = paintingDriver())
        setPropertyValue(QStringLiteral("Datasize"), driver->propertyValue(QStringLiteral("Datasize")));
    QPen pen;
    pen.setWidth(penWidth(propertyValue(QStringLiteral("Datasize"))));
    route();

    const QColor fromColour(fromPort->propertyValue(QStringLiteral("Color")));
    const QColor toColour(toPort->propertyValue(QStringLiteral("Color")));
    // Selected counts from the item itself or from the style option.
    const bool selected = isSelected() || (option && (option->state & QStyle::State_Selected));
    if (selected || fromPort->isSelected() || toPort->isSelected()) {
        pen.setColor(Qt::red);
        pen.setStyle(Qt::DashLine);
    } else {
        // The gradient runs from the from-port's colour at the first point to the to-port's colour
        // at the last.
        QLinearGradient gradient(segments[0].p1(), segments[2].p2());
        gradient.setColorAt(0, fromColour.darker(130));
        gradient.setColorAt(0.4, fromColour.darker(100));
        gradient.setColorAt(0.7, toColour);
        gradient.setColorAt(1, toColour.darker(130));
        pen.setBrush(gradient);
    }
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const QLineF &segment : segments)
        painter->drawLine(segment);

    // The label keeps the line's pen width but takes a darker from-port colour.
    pen.setColor(fromColour.darker(200));
    painter->setPen(pen);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString text = name();
    const int tw = metrics.horizontalAdvance(text);
    const int th = metrics.height();
    // The name is centred on the middle segment's midpoint.
    const QLineF &m = segments[1];
    painter->drawText(QRectF((m.x1() + m.x2() - tw) / 2, (m.y1() + m.y2() - th) / 2, tw, th),
                      Qt::AlignHCenter | Qt::AlignVCenter, text);
}

// Called on each change of a property cell; repaints the wire and, when it is in a scene, the
// whole scene.
void Vywire::showupdates()
{
    update();
    if (scene())
        scene()->update();
}
