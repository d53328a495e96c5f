#ifndef VYWIRE_H
#define VYWIRE_H

#include <QGraphicsObject>
#include <QLineF>
#include <QPointer>

#include "propertyowner.h"

class Vymodule;
class Vyport;

// A wire between two ports; one net of the generated Verilog. It belongs to
// the topmost block of the design: that block is its parent item and holds
// it in its wire list. Deleting either port deletes the wire, so code that
// keeps a wire across edits holds it in a QPointer.
class Vywire : public QGraphicsObject, public PropertyOwner
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 4 };

    // Property rows, in order.
    enum Row {
        NameRow = 0,
        DatatypeRow = 1,
        DatasizeRow = 2
    };

    Vywire(Vyport *from, Vyport *to);
    ~Vywire() override;

    // Deletes wires that have been taken out of their owner's list already,
    // so that none of them searches it: many go in time linear in their number.
    static void deleteTaken(const QList<Vywire *> &wires);

    int type() const override { return Type; }

    // Recomputes the segments from the ports' current places.
    void route();
    QPainterPath segmentOutline(QLineF segment, int width) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The block holding the wire, or null when the from-port is on no block.
    Vymodule *owner() const;
    // The port that drives the wire by the rule of construction.
    static Vyport *constructionDriver(Vyport *from, Vyport *to, Vymodule *owner);
    // The port that drives the wire by the rule of painting.
    Vyport *paintingDriver() const;
    // Pen width for a Datasize text: 3 for one bit up to 20 for wide buses.
    static int penWidth(const QString &datasize);

    Vyport *fromPort = nullptr;
    Vyport *toPort = nullptr;
    QLineF segments[3];

public Q_SLOTS:
    void showupdates();

private:
    bool computeRoute(QLineF out[3]) const;
    bool portsAlive() const;

    // Watch the ends so a stray wire never touches a deleted port.
    QPointer<Vyport> fromGuard;
    QPointer<Vyport> toGuard;
    // True while the wire is an entry of its owner's wire list.
    bool listed = false;
};

#endif
