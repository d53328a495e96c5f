#ifndef VYPORT_H
#define VYPORT_H

#include "vybject.h"

class Vymodule;
class Vywire;

// A connection point of a block: sits across one edge of its parent block.
class Vyport : public Vybject
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 3 };

    // Property rows, in order; "Connect" exists only on ports of a model block.
    enum Row {
        NameRow = 0,
        InoutRow = 1,
        DatatypeRow = 2,
        DatasizeRow = 3,
        FunctionRow = 4,
        ColorRow = 5,
        ConnectRow = 6
    };

    explicit Vyport(const QString &name, QGraphicsItem *parent = nullptr);
    ~Vyport() override;

    int type() const override { return Type; }

    // Moves the port along its side by the offset and seats it on the edge of
    // its block again, turning corners. Needs a parent block.
    void snapToSide(qreal dx, qreal dy);
    // Seats the port on the side of its block nearest to its centre.
    void snapToNearestSide();
    void copyFrom(Vyport *other);

    // The block the port sits on, or null.
    Vymodule *block() const;
    // The topmost block of the design the port belongs to, or null.
    Vymodule *topBlock() const;
    // The wires of the design that end at this port, in list order.
    QList<Vywire *> attachedWires() const;
    // True while the pointer is over the port (it is drawn enlarged then).
    bool isHovered() const { return hovered; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString side;      // "left", "right", "top" or "bottom"
    int savedSize = 0; // width when the pointer entered, restored on leave

public Q_SLOTS:
    void showupdates();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void setSize(double width, double height);
    void rerouteWires() const;

    bool hovered = false;
};

#endif
