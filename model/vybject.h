#ifndef VYBJECT_H
#define VYBJECT_H

#include <QGraphicsObject>
#include <QList>

#include "propertyowner.h"

class Focus;
class QGraphicsDropShadowEffect;
class QGraphicsRectItem;

// Base of the design items that have a rectangle and corner handles:
// blocks and ports.
class Vybject : public QGraphicsObject, public PropertyOwner
{
public:
    enum { Type = QGraphicsItem::UserType };

    Vybject(double width, double height, const QString &name, QGraphicsItem *parentItem = nullptr);
    Vybject(double x, double y, double width, double height, const QString &name, QGraphicsItem *parentItem = nullptr);
    Vybject(int x1, int y1, int x2, int y2, const QString &name, QGraphicsItem *parentItem = nullptr);
    ~Vybject() override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    void showHandles(bool visible);
    void resizeByHandle(double sceneX, double sceneY);
    // The Name as it stands is the item's own, no rename: for a reader that
    // sets it quietly over the automatic one the item was made with.
    void keepNameAsKnown();

    // Why a block or port cannot be called name, or an empty text. A design
    // file finds the ends of its wires by item paths, which these characters
    // cut: under such a Name the wires would be lost at the next open.
    static QString nameProblem(const QString &name);
    // "the Name ... of where is refused: " and the problem; empty when fine.
    static QString nameRefusal(const QString &name, const QString &where);

    QRectF rect;
    int mouseMode = 0; // 0 move, 1 resize by a handle, 2 right button
    QGraphicsRectItem *outline = nullptr;
    QList<Focus *> handles;
    QGraphicsItem *grabbedHandle = nullptr;
    QPointF pressPoint;
    QGraphicsDropShadowEffect *shadow = nullptr;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    void createHandles();
    // Refuses a Name that nameProblem finds fault with; the scene the item
    // is on hears of it (its slot "nameRefused") and says so.
    bool acceptsName(const QString &text) override;
    // Blocks and ports call it whenever their properties change: once the
    // Name differs from the one seen before, the scene hears of the old one
    // (its slot "itemRenamed"), so that wires named after it can follow.
    void followName();

private:
    void init(const QString &name, QGraphicsItem *parentItem);

    QString knownName; // null until the first call of followName
};

#endif
