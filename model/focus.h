#ifndef FOCUS_H
#define FOCUS_H

#include <QGraphicsRectItem>

// A corner handle of a block or port, dragged to resize it.
// Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
class Focus : public QGraphicsRectItem
{
public:
    Focus(double size, int corner, QGraphicsItem *parent);
    Focus(int corner, QGraphicsItem *parent);

    int corner;
    double size;

    // Puts the handle inside the parent's bounding rectangle, flush with its corner.
    void place();
    // The rectangle (x, y, w, h) after dragging this corner by (dx, dy).
    void applyDrag(double &x, double &y, double &w, double &h, double dx, double dy) const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
};

#endif
