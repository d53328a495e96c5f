/*
 * The port item of a block: a small shape seated across one edge of its parent block, with the
 * rows Name, Inout, Datatype, Datasize, Function, Color and, on a model block, Connect.
 * Construction puts the port into its block's port list and name index, and itemChange and the
 * destructor keep those entries and the design's wires in step as the port changes block or goes.
 * A left drag goes through snapToSide, which keeps the port on an edge and turns it round corners
 * with lieAlong; a right drag moves it freely and snapToNearestSide seats it on release. Hovering
 * draws it 1.5 times larger while ownSize keeps giving its real size, so seating, copying and
 * resizing use that size. showupdates follows the block's Type: it sets which rows can be edited
 * and whether the Connect row shows.
 */
#include "vyport.h"

#include "vymodule.h"
#include "vywire.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
// The four values side takes; snapToSide, mouseReleaseEvent, paintedRect and paint compare side
// against them.
const QLatin1String Left("left");
const QLatin1String Right("right");
const QLatin1String Top("top");
const QLatin1String Bottom("bottom");
}

Vyport::Vyport(const QString &name, QGraphicsItem *parent)
    : Vybject(20, 20, name, parent)
{
    // Nothing listens to the new model before the connect below: the
    // change signals of the rows and cell flags set until then go nowhere.
    QSignalBlocker quiet(model);
    // The rows follow the Name row in the order of the Row enum, so InoutRow to ColorRow index
    // them; a Connect row added later is appended last.
    addProperty(tr("Inout"), QStringLiteral("input"));
    addProperty(tr("Datatype"), QStringLiteral("wire"));
    addProperty(tr("Datasize"), QStringLiteral("1"));
    addProperty(tr("Function"), QString());
    addProperty(tr("Color"), QStringLiteral("#b8860b"));
    setAcceptHoverEvents(true);
    side = QStringLiteral("bottom");
    if (Vymodule *b = block()) {
        onModel = b->propertyValue(QStringLiteral("Type")).toLower() == tr("model");
        if (onModel)
            addProperty(tr("Connect"), QString());
        // Named before the port joins the list: a block with three ports asks for p3 and gets a
        // higher number when a child block or port already has that Name.
        setPropertyValueAt(NameRow, b->freePortName(QStringLiteral("p"), b->ports.size()));
        b->ports.append(this);
        b->childNames.insert(this, this->name());
        b->update();
    }
    for (int row = 0; row < propertyCount(); ++row)
        lockPropertyName(row);
    setZValue(3);
    // Runs with the model quiet; onModel already matches the Type here, so the call only sets the
    // row modes and repaints.
    showupdates();
    // Unblocked before the connect, so every later edit of a row reaches showupdates.
    quiet.unblock();
    if (!connect(model, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(showupdates())))
        qWarning("Vyport: property model not connected");
    // Wires follow the port when it or its block moves.
    setFlag(ItemSendsScenePositionChanges, true);
}

Vyport::~Vyport()
{
    // A port of a block being deleted has none left: the block took them
    // all in one pass.
    if (Vymodule *top = topBlock()) {
        if (hasWires())
            top->deleteWiresAt({this});
    }
    // Leaves the block's list, name index and preview pointer, so the block keeps no pointer to a
    // deleted port.
    if (Vymodule *b = block()) {
        b->ports.removeAll(this);
        b->childNames.remove(this);
        if (b->previewPort == this)
            b->previewPort = nullptr;
        b->update();
    }
}

void Vyport::nameCellChanged()
{
    if (Vymodule *b = block())
        b->childNames.rename(this, name());
}

Vymodule *Vyport::block() const
{
    // Null when there is no parent or the parent item is not a block.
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
    // A wire listed at this port is returned only while its owner is this design's topmost block.
    if (Vymodule *top = topBlock()) {
        for (Vywire *wire : ends) {
            if (wire->owner() == top)
                result.append(wire);
        }
    }
    return result;
}

void Vyport::rerouteWires() const
{
    const QList<Vywire *> mine = attachedWires();
    for (Vywire *wire : mine)
        wire->route();
}

void Vyport::setSize(double width, double height)
{
    // An unchanged size returns early, so no geometry change is announced and no wire is
    // re-routed.
    if (rect.width() == width && rect.height() == height)
        return;
    // Called before rect changes, so the scene learns of the old bounds before they move.
    prepareGeometryChange();
    rect.setWidth(width);
    rect.setHeight(height);
    rerouteWires();
}

void Vyport::showupdates()
{
    followName();
    Vymodule *b = block();
    if (!b)
        return;
    const QString type = b->propertyValue(QStringLiteral("Type")).toLower();
    // Only a change of the Type moves the Connect row, so that one kept
    // from a file stays until then.
    const bool model = type == tr("model");
    // Rows change before n is read below, so the counts see the Connect row already added or
    // removed.
    if (model != onModel) {
        syncConnectRow(model);
        onModel = model;
    }
    const int n = propertyCount();
    // With a Connect row (seven rows) rows 0 to 4, Name to Function, become readonly; Color and
    // Connect keep their mode.
    if (type == tr("model")) {
        for (int row = 0; row <= n - 3; ++row)
            setPropertyMode(row, QStringLiteral("readonly"));
    } else if (type == tr("constrain")) {
        for (int row = DatasizeRow; row <= n - 3; ++row)
            setPropertyMode(row, QStringLiteral("readonly"));
    } else {
        // With six rows, rows 0 to 4 become readwrite; Color keeps its mode.
        for (int row = 0; row <= n - 2; ++row)
            setPropertyMode(row, QStringLiteral("readwrite"));
    }
    // Renews the picture the drop shadow of its block keeps, too.
    update();
    if (scene())
        scene()->update();
}

bool Vyport::hasConnectRow() const
{
    // The row's name is checked as well as the count, so a seventh row under another name does not
    // count as Connect.
    return propertyCount() > ConnectRow && propertyNameAt(ConnectRow) == tr("Connect");
}

void Vyport::syncConnectRow(bool wanted)
{
    // Nothing happens when the rows already match or there is no property model.
    if (wanted == hasConnectRow() || !model)
        return;
    // The row is hidden while the block is no model, not lost: the value
    // comes back with the row.
    if (wanted) {
        // Appended as the last row, which is ConnectRow while the six other rows are there; the
        // held value goes back in and is cleared.
        addProperty(tr("Connect"), heldConnect);
        lockPropertyName(ConnectRow);
        heldConnect.clear();
    } else {
        heldConnect = propertyValueAt(ConnectRow);
        model->removeRow(ConnectRow);
    }
}

// Example: a 20 by 20 port on the left of a 100 by 100 block has x0 = -10 and room ph - h = 80. A
// drag to y1 = 70 seats it at (-10, 70); y1 = 85 is past the room, so it turns onto the bottom
// edge at (0, 90). Positions are truncated to whole numbers.
void Vyport::snapToSide(qreal dx, qreal dy)
{
    Vymodule *b = block();
    if (!b)
        return;
    // Seated by its own size: under the pointer it is only drawn larger.
    const double w = ownSize().width(), h = ownSize().height();
    const double pw = b->rect.width(), ph = b->rect.height();
    const bool onLeft = side == Left, onRight = side == Right;
    const bool onTop = side == Top, onBottom = side == Bottom;
    // A port already seated on its side, at either end included, keeps its
    // place when it is seated again: a corner turn leaves it exactly at the
    // end of its new side, where the turn test would send it back.
    const auto seated = [](double cross, double edge, double along, double room) {
        return cross == edge && along >= 0 && along <= qMax(0.0, room);
    };
    if (onLeft || onRight) {
        const double x0 = onLeft ? std::trunc(-w / 2) : std::trunc(pw - w / 2);
        const double y1 = std::trunc(y() + dy);
        // Re-seating the turned port above (x1 = 0, dx = 0) matches seated and stays put instead
        // of turning back to the left.
        if (dy == 0 && seated(x(), x0, y1, ph - h)) {
            setPos(x0, y1);
        } else if (y1 <= 0 || y1 >= ph - h) {
            const bool upper = y1 <= 0;
            lieAlong(true);
            const double nw = ownSize().width(), nh = ownSize().height();
            side = upper ? QStringLiteral("top") : QStringLiteral("bottom");
            setPos(onLeft ? 0 : std::trunc(pw - nw), upper ? std::trunc(-nh / 2) : std::trunc(ph - nh / 2));
        } else {
            setPos(x0, y1);
        }
    } else if (onTop || onBottom) {
        const double y0 = onTop ? std::trunc(-h / 2) : std::trunc(ph - h / 2);
        const double x1 = std::trunc(x() + dx);
        if (dx == 0 && seated(y(), y0, x1, pw - w)) {
            setPos(x1, y0);
        } else if (x1 <= 0 || x1 >= pw - w) {
            const bool leftEnd = x1 <= 0;
            lieAlong(false);
            const double nw = ownSize().width(), nh = ownSize().height();
            side = leftEnd ? QStringLiteral("left") : QStringLiteral("right");
            setPos(leftEnd ? std::trunc(-nw / 2) : std::trunc(pw - nw / 2), onTop ? 0 : std::trunc(ph - nh));
        } else {
            setPos(x1, y0);
        }
    } else {
        // A side holding none of the four values puts the port at the block's origin.
        setPos(0, 0);
    }
}

// Example: a 10 by 30 port reaching the top edge (alongX true) has height 30 above width 10 and
// becomes 30 by 10; a square port is left as it is.
void Vyport::lieAlong(bool alongX)
{
    QSizeF own = ownSize();
    if (alongX ? own.height() <= own.width() : own.width() <= own.height())
        return;
    own.transpose();
    // While hovered only the remembered size turns, so the enlarged drawing stays until the
    // pointer leaves.
    if (hovered)
        sizeBeforeHover = own;
    else
        setSize(own.width(), own.height());
}

void Vyport::snapToNearestSide()
{
    Vymodule *b = block();
    if (!b)
        return;
    const double pw = b->rect.width(), ph = b->rect.height();
    const double cx = x() + ownSize().width() / 2, cy = y() + ownSize().height() / 2;
    // Distance from the centre to each edge (as a segment, not a line).
    const double alongY = qBound(0.0, cy, ph), alongX = qBound(0.0, cx, pw);
    // Left, right, top, bottom in that order; the strict comparison below gives a tie to the
    // earlier edge.
    const double distance[4] = {std::hypot(cx, cy - alongY), std::hypot(pw - cx, cy - alongY),
                                std::hypot(cx - alongX, cy), std::hypot(cx - alongX, ph - cy)};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distance[i] < distance[nearest])
            nearest = i;
    }
    // Example: block 100 by 100, port 20 by 20 centred at (110, 50): right is 10 away and top and
    // bottom about 51, so right wins; along = 40 within [1, 79], and snapToSide then seats it at
    // (90, 40).
    if (nearest < 2) {
        // Along a left or right edge the long side of the port is vertical.
        lieAlong(false);
        double along = cy - ownSize().height() / 2;
        // Keeping one unit from each end keeps the place strictly inside the room, so snapToSide
        // does not take it for a corner turn; a block too short for that leaves the place
        // unbounded.
        if (ph - ownSize().height() - 1 >= 1)
            along = qBound(1.0, along, ph - ownSize().height() - 1);
        side = nearest == 0 ? QStringLiteral("left") : QStringLiteral("right");
        setPos(x(), along);
    } else {
        lieAlong(true);
        double along = cx - ownSize().width() / 2;
        if (pw - ownSize().width() - 1 >= 1)
            along = qBound(1.0, along, pw - ownSize().width() - 1);
        side = nearest == 2 ? QStringLiteral("top") : QStringLiteral("bottom");
        setPos(along, y());
    }
    snapToSide(0, 0);
}

// Takes the other port's own size, not its enlarged one, then copies names and values row by row
// up to this port's own row count.
void Vyport::copyFrom(Vyport *other)
{
    if (!other)
        return;
    const QSizeF size = other->ownSize();
    if (hovered)
        sizeBeforeHover = size;
    else
        setSize(size.width(), size.height());
    for (int row = 0; row < propertyCount(); ++row) {
        setPropertyNameAt(row, other->propertyNameAt(row));
        setPropertyValueAt(row, other->propertyValueAt(row));
    }
}

QVariant Vyport::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged) {
        rerouteWires();
    } else if (change == ItemParentChange) {
        Vymodule *old = block();
        auto *next = qgraphicsitem_cast<Vymodule *>(value.value<QGraphicsItem *>());
        // Moving to another block of the same design keeps the wires; leaving for another design
        // or for no block deletes them.
        if (old && old != next) {
            // A wire cannot join two designs: leaving ours, our wires go.
            Vymodule *oldTop = old->topBlock();
            if ((!next || next->topBlock() != oldTop) && hasWires())
                oldTop->deleteWiresAt({this});
            old->ports.removeAll(this);
            old->childNames.remove(this);
            if (old->previewPort == this)
                old->previewPort = nullptr;
            old->update();
        }
    } else if (change == ItemParentHasChanged) {
        if (Vymodule *b = block()) {
            // The containment test keeps a port that is already listed from being listed twice.
            if (!b->ports.contains(this))
                b->ports.append(this);
            b->childNames.insert(this, name());
        }
    }
    return Vybject::itemChange(change, value);
}

// The hover only draws the port larger: it writes no property and leaves
// the port its own size, so the design stays as it was.
void Vyport::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // A second enter while hovered keeps the first size, so the enlarged size is never taken as
    // the port's own.
    if (!hovered)
        sizeBeforeHover = rect.size();
    savedSize = int(sizeBeforeHover.width());
    hovered = true;
    // Example: a port 20 wide is drawn 30 by 30; the enlarged shape is square even for a 10 by 30
    // port, since only the width is used.
    setSize(savedSize * 1.5, savedSize * 1.5);
    update();
    if (scene())
        scene()->update();
    // Ignored so that the event also goes on to the items below the port.
    event->ignore();
}

void Vyport::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (hovered) {
        hovered = false;
        setSize(sizeBeforeHover.width(), sizeBeforeHover.height());
    }
    update();
    if (scene())
        scene()->update();
    event->ignore();
}

void Vyport::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Mode 1 resizes by a handle, mode 0 slides the port along its edge, mode 2 moves it freely.
    switch (mouseMode) {
    case 1:
        resizeByHandle(event->scenePos().x(), event->scenePos().y());
        update();
        break;
    case 0:
        if (Vymodule *b = block()) {
            // Through the block, whose scene place is current while ours lags.
            const QPointF at = b->mapFromScene(event->scenePos()) - pos();
            snapToSide(at.x(), at.y());
        } else {
            QGraphicsObject::mouseMoveEvent(event);
        }
        break;
    case 2: {
        // A right-button drag moves the port freely; it stays its block's
        // child (and in its port list) and goes back onto an edge on release.
        const QGraphicsItem *up = parentItem();
        const QPointF now = up ? up->mapFromScene(event->scenePos()) : event->scenePos();
        const QPointF before = up ? up->mapFromScene(event->lastScenePos()) : event->lastScenePos();
        moveBy(now.x() - before.x(), now.y() - before.y());
        break;
    }
    default:
        break;
    }
    if (scene())
        scene()->update();
}

void Vyport::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (mouseMode == 1) {
        const QRectF r = outline->rect();
        QSizeF own = ownSize();
        // Only the length along the edge changes, truncated and bounded to 10..30: an outline 45
        // high on a left edge gives 30.
        if (side == Left || side == Right)
            own.setHeight(qBound(10.0, std::trunc(r.height()), 30.0));
        else if (side == Top || side == Bottom)
            own.setWidth(qBound(10.0, std::trunc(r.width()), 30.0));
        if (hovered)
            sizeBeforeHover = own;
        else
            setSize(own.width(), own.height());
        if (outline->scene())
            outline->scene()->removeItem(outline);
    } else if (mouseMode == 2) {
        snapToNearestSide();
    }
    QGraphicsObject::mouseReleaseEvent(event);
    if (scene())
        scene()->update();
}

QFont Vyport::labelFont() const
{
    QFont font(QStringLiteral("Arial"));
    const Vymodule *b = block();
    // A block that has a parent item is an inner block, whose port names are drawn smaller and not
    // bold.
    if (b && b->parentItem()) {
        font.setPointSize(7);
        font.setWeight(QFont::Normal);
    } else {
        font.setPointSize(10);
        font.setWeight(QFont::Bold);
    }
    return font;
}

QRectF Vyport::paintedRect() const
{
    const QFontMetrics metrics(labelFont());
    const double tw = metrics.horizontalAdvance(name());
    const double th = metrics.height();
    const double w = rect.width(), h = rect.height();
    // The square the hover draws, from the width truncated as hoverEnterEvent does, so the
    // enlarged port is inside the bounds.
    const double grown = int(ownSize().width()) * 1.5;
    QRectF painted = rect | QRectF(0, 0, grown, grown);
    // The name as paint() draws it: its box at (0, -5), turned a quarter
    // on the top and bottom sides.
    if (side == Top)
        painted |= QRectF(w - th + 5, h, th, tw);
    else if (side == Bottom)
        painted |= QRectF(-5, -tw, th, tw);
    else if (side == Left)
        painted |= QRectF(w, (h - th) / 2, tw, th);
    else if (side == Right)
        painted |= QRectF(-tw, (h - th) / 2, tw, th);
    return painted;
}

void Vyport::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double w = rect.width(), h = rect.height();
    const QColor c(propertyValue(QStringLiteral("Color")));
    QPen pen(c.darker(200));
    // Without a style option the item's own selection state decides.
    const bool selected = option ? (option->state & QStyle::State_Selected) : isSelected();
    if (selected) {
        pen.setStyle(Qt::DotLine);
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawRoundedRect(rect, 3, 3);
        showHandles(true);
    } else {
        showHandles(false);
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(1);
    }
    painter->setPen(pen);

    QLinearGradient gradient(0, 0, 0, h);
    gradient.setSpread(QGradient::ReflectSpread);
    gradient.setColorAt(0, c.darker(200));
    gradient.setColorAt(0.2, c);
    gradient.setColorAt(0.4, c.lighter(150));
    gradient.setColorAt(0.6, c.lighter(150));
    gradient.setColorAt(0.8, c);
    gradient.setColorAt(1, c.darker(200));
    painter->setBrush(gradient);

    Vymodule *b = block();
    const QFont font = labelFont();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString text = name();
    const int tw = metrics.horizontalAdvance(text);
    const int th = metrics.height();

    // A port of a model block with a Connect value is ringed in dark red.
    if (b && b->propertyValue(QStringLiteral("Type")).toLower() == tr("model")
            && !propertyValue(QStringLiteral("Connect")).isEmpty()) {
        pen.setColor(QColor(QStringLiteral("darkred")));
        painter->setPen(pen);
        painter->drawEllipse(QRect(0, 0, int(w), int(h)));
    }

    const QPolygonF pointRight({{0, h}, {w / 2, h}, {w, h / 2}, {w / 2, 0}, {0, 0}});
    const QPolygonF pointLeft({{w / 2, h}, {w, h}, {w, 0}, {w / 2, 0}, {0, h / 2}});
    const QPolygonF pointUp({{0, h}, {w, h}, {w, h / 2}, {w / 2, 0}, {0, h / 2}});
    const QPolygonF pointDown({{w / 2, h}, {w, h / 2}, {w, 0}, {0, 0}, {0, h / 2}});
    const QString inout = propertyValue(QStringLiteral("Inout"));
    const bool input = inout == QLatin1String("input"), output = inout == QLatin1String("output");
    // An input draws the shape pointing into the block, an output the one pointing out; any other
    // Inout draws a plain rectangle.
    const auto drawShape = [&](const QPolygonF &in, const QPolygonF &out) {
        if (input)
            painter->drawPolygon(in, Qt::OddEvenFill);
        else if (output)
            painter->drawPolygon(out, Qt::OddEvenFill);
        else
            painter->drawRect(rect);
    };
    if (side == Top) {
        drawShape(pointDown, pointUp);
        painter->save();
        painter->translate(w, h);
        painter->rotate(90);
        painter->drawText(QRectF(0, -5, tw, th), Qt::AlignLeft, text);
        painter->restore();
    } else if (side == Bottom) {
        drawShape(pointUp, pointDown);
        painter->save();
        painter->rotate(-90);
        painter->drawText(QRectF(0, -5, tw, th), Qt::AlignLeft, text);
        painter->restore();
    } else if (side == Left) {
        drawShape(pointRight, pointLeft);
        painter->drawText(QRectF(w, (h - th) / 2, tw, th), Qt::AlignLeft, text);
    } else if (side == Right) {
        drawShape(pointLeft, pointRight);
        painter->drawText(QRectF(-tw, (h - th) / 2, tw, th), Qt::AlignRight, text);
    }

    const QString size = propertyValue(QStringLiteral("Datasize"));
    // The tooltip, which shows the Datasize, is set only when it differs, so an unchanged paint
    // does not set it again.
    if (toolTip() != size)
        setToolTip(size);
}
