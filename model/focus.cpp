/*
 * Corner handles, hidden at first, that sit flush inside the parent's bounding rectangle, show a
 * diagonal resize cursor on hover and turn a drag of their corner into a new rectangle; place()
 * reads the parent's bounds only when called.
 */
#include "focus.h"

#include <QCursor>

Focus::Focus(double size, int corner, QGraphicsItem *parent)
    : QGraphicsRectItem(0, 0, size, size, parent), corner(corner), size(size)
{
    setAcceptHoverEvents(true);
    hide();
    place();
}

Focus::Focus(int corner, QGraphicsItem *parent)
    : Focus(5, corner, parent)
{
}

void Focus::place()
{
    if (!parentItem())
        return;
    const QRectF r = parentItem()->boundingRect();
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (corner) {
    // For a 100x40 parent at the origin and size 5, corner 3 lands at (95, 35).
    case 1: setPos(x + w - size, y); break;
    case 2: setPos(x, y + h - size); break;
    case 3: setPos(x + w - size, y + h - size); break;
    default: setPos(x, y); break;
    }
}

void Focus::applyDrag(double &x, double &y, double &w, double &h, double dx, double dy) const
{
    switch (corner) {
    // The opposite corner stays put: dragging corner 0 by (10, 5) turns (0, 0, 100, 40) into (10,
    // 5, 90, 35).
    case 0: x += dx; y += dy; w -= dx; h -= dy; break;
    case 1: y += dy; w += dx; h -= dy; break;
    case 2: x += dx; w -= dx; h += dy; break;
    case 3: w += dx; h += dy; break;
    default: break;
    }
}

void Focus::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (corner == 0 || corner == 3)
        setCursor(Qt::SizeFDiagCursor);
    else if (corner == 1 || corner == 2)
        setCursor(Qt::SizeBDiagCursor);
    QGraphicsRectItem::hoverEnterEvent(event);
}

void Focus::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
}
