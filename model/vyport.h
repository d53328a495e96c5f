#ifndef VYPORT_H
#define VYPORT_H

#include "vybject.h"

class QFont;
class Vymodule;
class Vywire;

// A connection point of a block: sits across one edge of its parent block.
// Deleting a port deletes the wires that end at it; hold ports and wires that
// may outlive such a change in a QPointer. A parent change keeps the blocks'
// port lists right and drops the wires when the port leaves its design.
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
    // A new width and height; the wires at the port follow.
    void setSize(double width, double height);

    // The block the port sits on, or null.
    Vymodule *block() const;
    // The topmost block of the design the port belongs to, or null.
    Vymodule *topBlock() const;
    // True when the port has the Connect row (ports of a model block).
    bool hasConnectRow() const;
    // Adds or removes the Connect row; showupdates() keeps it in step with
    // the block's Type, and the design-file reader keeps one from a file.
    // A removed row's value is held and comes back with the row.
    void syncConnectRow(bool wanted);

    // The wires of the design that end at this port, in list order.
    QList<Vywire *> attachedWires() const;
    bool hasWires() const { return !ends.isEmpty(); }
    // True while the pointer is over the port (it is drawn enlarged then).
    bool isHovered() const { return hovered; }
    // The port's size in the design: while it is drawn enlarged, the size
    // it had when the pointer entered, which it gets back on leaving.
    QSizeF ownSize() const { return hovered ? sizeBeforeHover : rect.size(); }

    // All the port may draw, in its own coordinates: itself, as large as
    // under the pointer, and its name beside it, into its block.
    QRectF paintedRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void nameCellChanged() override;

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
    void rerouteWires() const;
    // Turns the port's own size so that its long side lies along the edge
    // it has reached: along x on the top or bottom edge.
    void lieAlong(bool alongX);
    // The font of the name: smaller on the ports of an inner block.
    QFont labelFont() const;

    bool hovered = false;
    QSizeF sizeBeforeHover;
    // The wires that end here, in the order they were made; the wires keep
    // it (the design's wire list holds them in that order too).
    friend class Vywire;
    QList<Vywire *> ends;
    bool onModel = false; // the block's Type was "model" when the rows last followed it
    // The Connect value while its row is hidden; not written to a file,
    // which holds the rows the port shows.
    QString heldConnect;
};

#endif
