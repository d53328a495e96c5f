#ifndef VYMODULE_H
#define VYMODULE_H

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QStringList>

#include "nameindex.h"
#include "vybject.h"

class QGraphicsScene;
class Vyport;
class Vywire;

// A block of a design: the design itself when it is the topmost item, or an
// instance or drawn block inside another block. It owns its child blocks,
// its ports and (the topmost block only) all the wires of the design.
//
// Deleting a block deletes its child blocks, its ports and every wire that
// ends at one of them; Refresh and removePort delete ports too. Code that
// keeps a block, port or wire across such a change holds it in a QPointer.
// The lists below always match the child items: a parent change moves the
// entry along (see itemChange), so nothing is left stale or deleted twice.
class Vymodule : public Vybject
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    // Property rows, in order.
    enum Row {
        NameRow = 0,
        TypeRow = 1,
        ClassRow = 2,
        CommentRow = 3,
        FileRow = 4,
        CodeRow = 5,
        ParametersRow = 6, // "Time_Scale" while Type is "testbench"
        ColorRow = 7,
        IncludeRow = 8
    };

    // The size of a new design, and of a block drawn into one; a design file
    // that gives no size it can read gives these too.
    static const int DesignWidth = 900;
    static const int DesignHeight = 600;
    static const int BlockSize = 100;

    Vymodule(const QString &name, int width, int height, QGraphicsItem *parent = nullptr);
    ~Vymodule() override;

    int type() const override { return Type; }

    void setModelMode(bool on);
    void setName(const QString &name);
    // The mark a new design's Name carries until it is first saved under a
    // name of its own.
    static QString changeMark();
    // The Name without that mark: the name the design has for its children.
    QString plainName() const;

    // The last item of the list whose Name equals name, or null.
    Vymodule *findModule(const QString &name) const;
    Vyport *findPort(const QString &name) const;
    Vywire *findWire(const QString &name) const;

    // Takes over a block (as a child block) or a port built elsewhere, as a
    // paste or the Copy tool places it: parent item, list entry, drop shadow
    // (a block), the Connect row as this block's Type asks (a port), and a
    // free name when a sibling has its Name already.
    void adopt(QGraphicsItem *item);

    // stem + number when no child block or port of this block, nor the
    // block itself (its plainName), has that Name, else stem + the next
    // number above that is free: child blocks and ports share one set of
    // names in a design. Every automatic name comes from here.
    QString freeBlockName(const QString &stem, int number) const;
    QString freePortName(const QString &stem, int number) const;

    // Why a Name in this block's tree, the block's own first, is refused
    // (Vybject::nameRefusal of the first such), or an empty text. Readers
    // build what a text holds; whoever places what they built asks this.
    QString nameRefusalWithin() const;

    // The ports of the design, without the Port tool's hover preview.
    QList<Vyport *> realPorts() const;

    // Gives the block a new size; its ports are seated on the new edges,
    // child blocks kept inside, and the wires of the design re-routed.
    void resizeTo(qreal width, qreal height);

    // A block read smaller than its ports need grows, before they are
    // seated, to the least size that holds them: every edge long enough for
    // a port to have a place of its own (a port turning a corner lies along
    // the next edge), and a short edge long enough for each port whose
    // place lies along it, so that every port keeps its side and place. The
    // ports on the right and bottom edges move with those edges.
    void holdPorts(const QList<Vyport *> &unseated);

    void removePort(int i);
    void arrangePorts();
    void clampToParent(QPointF point);

    // Re-reads a placed model block from its library file; it lives with
    // the design-file reader (designdocument.cpp). Gives the console's
    // lines: the reason when a model block's file was not read, else one
    // line per port changed (each row with its old and new value), added,
    // left out for its Name, and removed (with its wires).
    QStringList refreshFromFile();

    // The block this one sits in, or null for a topmost block.
    Vymodule *parentBlock() const;
    // The topmost block above (or equal to) this one.
    Vymodule *topBlock() const;
    // Re-routes every wire of the design, after a change of block geometry.
    void rerouteWires();
    // On the topmost block: deletes the wires that end at one of the ports,
    // in list order, in one pass over the list.
    void deleteWiresAt(const QSet<const Vyport *> &ends);

    // The 250 by 250 picture of a block for the library lists.
    static QPixmap modelIcon(Vymodule *block);

    // The current tool word: the "toolWord" property of the scene's parent
    // object (the document area); "Select" when there is no such property,
    // empty when there is no scene.
    static QString toolWord(const QGraphicsScene *scene);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    Vyport *previewPort = nullptr;
    QList<Vymodule *> modules;
    QList<Vyport *> ports;
    QList<Vywire *> wires;
    // The Names of the child blocks and ports; they keep it up to date as
    // they join, leave and are renamed.
    mutable NameIndex childNames;

    void nameCellChanged() override;

public Q_SLOTS:
    void showupdates();

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Gives this block and the blocks inside it the drop shadow their level
    // below the top block asks for, and takes it from the others.
    void placeShadows();
    // The Port tool's preview: made (as the pointer enters, or moves over a
    // block that has none yet), taken from the block around, and dropped.
    void showPreview(QGraphicsSceneHoverEvent *event);
    void dropPreview();
    // The ports of this block and of the blocks inside it that have wires.
    QSet<const Vyport *> wiredPortsWithin() const;

    // Set while the destructor runs: the blocks inside leave the wires to it.
    bool dying = false;
};

// The shading of a block, shared by its painting and its library picture.
QLinearGradient blockGradient(QPointF start, QPointF end, QColor colour);

// Fills order (room for ports.size() entries) with port indexes by ascending
// whole-number y position; ties keep list order.
void orderByY(const QList<Vyport *> &ports, int *order);

#endif
