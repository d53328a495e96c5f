/*
 * Drives Vywire wires between Vyport ports on a design made of a top Vymodule and two child
 * blocks. The tests cover the wire's property rows, which end drives the wire and gives it its
 * name and Datasize, numbered names in a constrain design, three-segment routing, bounds and hit
 * shape, pen width from Datasize, drawing when selected or hidden, wires whose ports have no
 * block, cleanup when ports, wires or blocks are deleted, and following moved ports. The Design
 * fixture builds the blocks and makes ports from short text specs. hasSelectionRed scans a
 * rendered image for the selection colour, and paintedBox records one wire's painting to measure
 * what it drew.
 */
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPicture>
#include <QStandardItemModel>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include "sceneevents.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

// The route test needs a QList<QLineF> column, and QTest can only fetch a type that is registered
// as a metatype.
Q_DECLARE_METATYPE(QList<QLineF>)

namespace {
// A design top (400 by 400) with the child blocks u1 and u2.
struct Design
{
    // Top is held by a unique_ptr. The child blocks are parented to top, so they are kept only as
    // raw pointers. The Type is set on top only.
    explicit Design(const QString &type = "module")
        : top(new Vymodule("top", 400, 400)),
          u1(new Vymodule("u1", 100, 100, top.get())),
          u2(new Vymodule("u2", 100, 100, top.get()))
    {
        top->setPropertyValue("Type", type);
    }

    // "u1.y:output:8": block, port name, Inout, Datasize.
    Vyport *port(const QString &what)
    {
        // The spec needs a dot in its first part, because where[1] is read. A missing Inout or
        // Datasize defaults to input or 1. Any block word other than top or u1 means u2.
        const QStringList parts = what.split(':');
        const QStringList where = parts[0].split('.');
        Vymodule *block = where[0] == "top" ? top.get() : where[0] == "u1" ? u1 : u2;
        // The port is made with an empty name and then named through row 0, so the automatic
        // p-number is overwritten.
        auto *p = new Vyport(QString(), block);
        p->setPropertyValueAt(0, where[1]);
        p->setPropertyValue("Inout", parts.value(1, "input"));
        p->setPropertyValue("Datasize", parts.value(2, "1"));
        return p;
    }

    // When a test adds top to a scene, it must remove it before the scene is destroyed, or release
    // it after the scene deleted it. Otherwise top would be deleted twice.
    std::unique_ptr<Vymodule> top;
    Vymodule *u1;
    Vymodule *u2;
};

// Red as the selected wire draws it, seen through the design's opacity.
bool hasSelectionRed(const QImage &image)
{
    // Every pixel is checked. Strong red with little green and blue counts as the selection red,
    // even after the design's opacity has lightened it.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60)
                return true;
        }
    }
    return false;
}

// The painting is recorded into a QPicture. An empty bounding rect therefore means the wire drew
// nothing.
QRectF paintedBox(Vywire *wire)
{
    QPicture picture;
    QPainter painter(&picture);
    QStyleOptionGraphicsItem option;
    wire->paint(&painter, &option, nullptr);
    painter.end();
    return picture.boundingRect();
}
}

class TestVywire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rows();
    void driverAndName_data();
    void driverAndName();
    void constrainNumbering();
    void paintTakesTheFromPortOfTwoOutputs();
    void route_data();
    void route();
    void routeNeedsKnownSideAndBlocks();
    void boundsAndShape();
    void segmentOutline();
    void penWidth_data();
    void penWidth();
    void selectedDrawsRedDashed();
    void hiddenWhenPortsOverlap();
    void ownerMustBeBlock();
    void deletingPortsAndBlocks();
    void followsMovedPorts();
};

void TestVywire::rows()
{
    // The Design's top is not in any scene, so the unique_ptr deletes it with its children and
    // wire at the end.
    Design d;
    Vyport *y = d.port("u1.y:output:8");
    Vyport *a = d.port("u2.a:input:8");
    auto *wire = new Vywire(y, a);
    QStandardItemModel *m = wire->propertyModel();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::EditRole).toString(), QString("Property"));
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QString("Value"));
    const QStringList names{"Name", "Datatype", "Datasize"};
    // The name joins the driving port's block and port names with an underscore, and Datasize
    // comes from that port.
    const QStringList values{"u1_y", "wire", "8"};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(wire->propertyNameAt(row), names[row]);
        QCOMPARE(wire->propertyValueAt(row), values[row]);
        QCOMPARE(int(m->item(row, 0)->flags()), 0);
    }
    // All three value cells report D.
    QCOMPARE(valueModes(m, 0, 2), QString("DDD"));
    QCOMPARE(wire->type(), 65540);
    // A negative z keeps the wire below the blocks, which use the default 0, and below the ports
    // at 3.
    QCOMPARE(wire->zValue(), -1.0);
    QCOMPARE(wire->parentItem(), d.top.get());
    // The wire is parented to and listed on the design's top, not on either port's block.
    QCOMPARE(wire->owner(), d.top.get());
    QCOMPARE(d.top->wires, QList<Vywire *>{wire});
    QVERIFY(wire->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(wire->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(wire->fromPort, y);
    QCOMPARE(wire->toPort, a);
    // The port lists the wire among the wires attached to it.
    QCOMPARE(y->attachedWires(), QList<Vywire *>{wire});
}

void TestVywire::driverAndName_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The rows pin who drives. An end whose Inout is exactly "output" wins. With no output end the
    // from-port drives. With two outputs the one on a child block drives.
    QTest::addColumn<bool>("driverIsFrom");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("datasize");
    QTest::newRow("child output to child input") << "u1.y:output:8" << "u2.a:input:1" << true << "u1_y" << "8";
    QTest::newRow("child input from child output") << "u2.a:input:1" << "u1.y:output:4" << false << "u1_y" << "4";
    QTest::newRow("top input to child input") << "top.clk:input:1" << "u1.clk:input:1" << true << "top_clk" << "1";
    QTest::newRow("no output end") << "u1.a:input:3" << "u2.b:inout:5" << true << "u1_a" << "3";
    QTest::newRow("two outputs, from on top") << "top.q:output:2" << "u1.y:output:7" << false << "u1_y" << "7";
    QTest::newRow("two outputs, from on a child") << "u1.y:output:7" << "top.q:output:2" << true << "u1_y" << "7";
    QTest::newRow("Output with a capital is no output") << "u1.y:Output:7" << "u2.z:output:3" << false << "u2_z" << "3";
}

void TestVywire::driverAndName()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, driverIsFrom);
    QFETCH(QString, name);
    QFETCH(QString, datasize);
    Design d;
    Vyport *f = d.port(from);
    Vyport *t = d.port(to);
    auto *wire = new Vywire(f, t);
    // constructionDriver is asked directly with the same ports and owner, and must agree with the
    // name and Datasize the wire took.
    QCOMPARE(Vywire::constructionDriver(f, t, d.top.get()), driverIsFrom ? f : t);
    QCOMPARE(wire->name(), name);
    QCOMPARE(wire->propertyValue("Datasize"), datasize);
    QCOMPARE(wire->owner(), d.top.get());
}

void TestVywire::constrainNumbering()
{
    // In a constrain design a wire's name is a number: how many wires the inner, child-block port
    // already had.
    Design d("constrain");
    Vyport *a = d.port("u1.a:input");
    Vyport *b = d.port("u1.b:input");
    Vyport *p1 = d.port("top.p1:input");
    Vyport *p2 = d.port("top.p2:input");
    Vyport *p3 = d.port("top.p3:output");
    QCOMPARE((new Vywire(p1, a))->name(), QString("0"));
    QCOMPARE((new Vywire(p2, a))->name(), QString("1"));
    // From an inner port the from-port itself is counted.
    QCOMPARE((new Vywire(a, p3))->name(), QString("2"));
    // Port b had no wires yet, so the count starts again at 0.
    QCOMPARE((new Vywire(p1, b))->name(), QString("0"));
    QCOMPARE(d.top->wires.size(), 4);
    // The compare is exact.
    Design other("Constrain");
    // Constrain with a capital is not matched, so the wire gets the usual block_port name from its
    // from-port.
    QCOMPARE((new Vywire(other.port("top.p1:input"), other.port("u1.a:input")))->name(), QString("top_p1"));
}

void TestVywire::paintTakesTheFromPortOfTwoOutputs()
{
    QGraphicsScene scene(0, 0, 400, 400);
    Design d;
    scene.addItem(d.top.get());
    d.u1->setPos(150, 150);
    // Both ends are outputs. At construction the child's y drives, so Datasize is 7.
    Vyport *q = d.port("top.q:output:2");
    q->side = "right";
    q->setPos(400, 50);
    q->snapToSide(0, 0);
    Vyport *y = d.port("u1.y:output:7");
    y->side = "right";
    y->setPos(100, 50);
    y->snapToSide(0, 0);
    auto *wire = new Vywire(q, y);
    QCOMPARE(wire->propertyValue("Datasize"), QString("7"));
    // Painting picks the from-port q instead, so the first render rewrites Datasize to q's value
    // of 2.
    QCOMPARE(wire->paintingDriver(), q);
    renderScene(scene);
    QCOMPARE(wire->propertyValue("Datasize"), QString("2"));
    // The painting rule wins over an edit on the next repaint.
    wire->setPropertyValue("Datasize", "31:0");
    renderScene(scene);
    QCOMPARE(wire->propertyValue("Datasize"), QString("2"));
    // Top is taken out of the scene so that the unique_ptr, not the scene, deletes it.
    scene.removeItem(d.top.get());
}

void TestVywire::route_data()
{
    QTest::addColumn<QRectF>("fromBlock"); // position and size
    QTest::addColumn<QString>("fromSide");
    QTest::addColumn<QPointF>("fromAt");
    QTest::addColumn<QRectF>("toBlock");
    QTest::addColumn<QString>("toSide");
    QTest::addColumn<QPointF>("toAt");
    // Ports are 20 by 20, so a port's centre is its position plus 10. For a left port at (-10, 30)
    // on the block at (20, 50), the centre is scene (20, 90).
    QTest::addColumn<QList<QLineF>>("segments");
    // q = 0.5 + (50 + 50 - 30 - 30) / 200 = 0.7
    QTest::newRow("left ports at y 30")
            << QRectF(20, 50, 100, 100) << "left" << QPointF(-10, 30)
            << QRectF(250, 150, 100, 100) << "left" << QPointF(-10, 30)
            << QList<QLineF>{{20, 90, 181, 90}, {181, 90, 181, 190}, {181, 190, 250, 190}};
    QTest::newRow("left ports at y 1 turn near the to-port")
            << QRectF(20, 50, 100, 100) << "left" << QPointF(-10, 1)
            << QRectF(250, 150, 100, 100) << "left" << QPointF(-10, 1)
            << QList<QLineF>{{20, 61, 247.7, 61}, {247.7, 61, 247.7, 161}, {247.7, 161, 250, 161}};
    QTest::newRow("left ports at y 79 turn at 21 per cent")
            << QRectF(20, 50, 100, 100) << "left" << QPointF(-10, 79)
            << QRectF(250, 150, 100, 100) << "left" << QPointF(-10, 79)
            << QList<QLineF>{{20, 139, 68.3, 139}, {68.3, 139, 68.3, 239}, {68.3, 239, 250, 239}};
    QTest::newRow("right from-port")
            << QRectF(20, 50, 100, 100) << "right" << QPointF(90, 30)
            << QRectF(250, 150, 100, 100) << "left" << QPointF(-10, 30)
            << QList<QLineF>{{120, 90, 211, 90}, {211, 90, 211, 190}, {211, 190, 250, 190}};
    // q = 0.7 again; ym = trunc(50 + 103 * 0.7) = 122
    QTest::newRow("top from-port keeps a whole y")
            << QRectF(20, 50, 100, 100) << "top" << QPointF(30, -10)
            << QRectF(250, 153, 100, 100) << "top" << QPointF(30, -10)
            << QList<QLineF>{{60, 50, 60, 122}, {60, 122, 290, 122}, {290, 122, 290, 153}};
    // The to-port's side plays no part: q = 0.5 + (100 - 30 + 10) / 200 = 0.9
    QTest::newRow("bottom from-port to a left port")
            << QRectF(20, 50, 100, 100) << "bottom" << QPointF(30, 90)
            << QRectF(250, 153, 100, 100) << "left" << QPointF(-10, 30)
            << QList<QLineF>{{60, 150, 60, 188}, {60, 188, 250, 188}, {250, 188, 250, 193}};
    QTest::newRow("blocks of no height turn half way")
            << QRectF(20, 50, 100, 0) << "left" << QPointF(-10, 0)
            << QRectF(250, 150, 100, 0) << "left" << QPointF(-10, 0)
            << QList<QLineF>{{20, 60, 135, 60}, {135, 60, 135, 160}, {135, 160, 250, 160}};
    QTest::newRow("blocks of no width turn half way")
            << QRectF(20, 50, 0, 100) << "top" << QPointF(-10, -10)
            << QRectF(250, 151, 0, 100) << "top" << QPointF(-10, -10)
            << QList<QLineF>{{20, 50, 20, 100}, {20, 100, 250, 100}, {250, 100, 250, 151}};
}

void TestVywire::route()
{
    QFETCH(QRectF, fromBlock);
    QFETCH(QString, fromSide);
    QFETCH(QPointF, fromAt);
    QFETCH(QRectF, toBlock);
    QFETCH(QString, toSide);
    QFETCH(QPointF, toAt);
    QFETCH(QList<QLineF>, segments);
    Vymodule top("top", 400, 400);
    // Block sizes are passed as ints; every row uses whole numbers, so nothing is lost.
    auto *b1 = new Vymodule("u1", int(fromBlock.width()), int(fromBlock.height()), &top);
    b1->setPos(fromBlock.topLeft());
    auto *b2 = new Vymodule("u2", int(toBlock.width()), int(toBlock.height()), &top);
    b2->setPos(toBlock.topLeft());
    auto *from = new Vyport("f", b1);
    from->side = fromSide;
    from->setPos(fromAt);
    auto *to = new Vyport("t", b2);
    to->side = toSide;
    to->setPos(toAt);
    auto *wire = new Vywire(from, to);
    // The route is computed again explicitly after every position is set.
    wire->route();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(wire->segments[i], segments[i]);
        // Blocks of no size must still give finite end points.
        QVERIFY(!qIsNaN(wire->segments[i].x2()) && !qIsNaN(wire->segments[i].y2()));
    }
}

void TestVywire::routeNeedsKnownSideAndBlocks()
{
    Design d;
    Vyport *f = d.port("u1.f");
    f->side = "left";
    Vyport *t = d.port("u2.t");
    d.u2->setPos(150, 0);
    auto *wire = new Vywire(f, t);
    // Port t keeps its default bottom side, so only the from-port's side is varied below.
    const QLineF first = wire->segments[0];
    QVERIFY(!first.isNull());
    f->side = "diagonal";
    d.u2->setPos(200, 200);
    wire->route();
    // With an unknown side, route() leaves the old segments untouched, even though u2 has moved.
    QCOMPARE(wire->segments[0], first);
    // A port without a block leaves the route as it was.
    Vyport loose("loose");
    loose.side = "left";
    // The wire's from-port has no block, so no route is ever computed and the segments stay null
    // lines.
    Vywire stray(&loose, t);
    QVERIFY(stray.segments[0].isNull());
    QVERIFY(stray.segments[2].isNull());
}

void TestVywire::boundsAndShape()
{
    Design d;
    d.u2->setPos(200, 150);
    Vyport *f = d.port("u1.f");
    f->side = "right";
    f->setPos(90, 40);
    Vyport *t = d.port("u2.t");
    t->side = "left";
    t->setPos(-10, 40);
    auto *wire = new Vywire(f, t);
    // Centres (100, 50) and (200, 200), grown by 20 on each side.
    QCOMPARE(wire->boundingRect(), QRectF(80, 30, 140, 190));
    const QPainterPath shape = wire->shape();
    // q = 0.5 + (100 - 40 - 40) / 200 = 0.6: the middle segment runs at x 160.
    QVERIFY(shape.contains(QPointF(160, 125)));
    // The first segment runs at y 50, so y 53 is within the hit width and y 56 is outside it.
    QVERIFY(shape.contains(QPointF(120, 53)));   // within 4 of the first one
    QVERIFY(!shape.contains(QPointF(120, 56)));
    QVERIFY(!shape.contains(QPointF(120, 150))); // inside the box, off the wire
}

void TestVywire::segmentOutline()
{
    Design d;
    auto *wire = new Vywire(d.port("u1.a"), d.port("u2.b"));
    // The outline is the segment's box grown by half the width on each side across it: 8 gives 4
    // above and 4 below.
    QCOMPARE(wire->segmentOutline(QLineF(0, 0, 10, 0), 8).boundingRect(), QRectF(0, -4, 10, 8));
    QCOMPARE(wire->segmentOutline(QLineF(5, 5, 5, 25), 8).boundingRect(), QRectF(1, 5, 8, 20));
    // Whole-number half width: 7 gives 3.
    QCOMPARE(wire->segmentOutline(QLineF(0, 0, 10, 0), 7).boundingRect(), QRectF(0, -3, 10, 6));
    const QPainterPath point = wire->segmentOutline(QLineF(3, 3, 3, 3), 8);
    // A segment of no length gives an empty box at its point.
    QCOMPARE(point.boundingRect(), QRectF(3, 3, 0, 0));
}

void TestVywire::penWidth_data()
{
    QTest::addColumn<QString>("datasize");
    // Widths run from 3 to 20 in these rows. Empty, non-numeric and negative sizes give the
    // smallest width of 3.
    QTest::addColumn<int>("width");
    QTest::newRow("1") << "1" << 3;
    QTest::newRow("8") << "8" << 3;
    QTest::newRow("7:0") << "7:0" << 3;
    QTest::newRow("0:7") << "0:7" << 3;
    QTest::newRow("31:0") << "31:0" << 6;
    QTest::newRow("127:0") << "127:0" << 15;
    QTest::newRow("255:0") << "255:0" << 20;
    QTest::newRow("300") << "300" << 20;
    QTest::newRow("empty") << "" << 3;
    QTest::newRow("parameter") << "WIDTH-1:0" << 3;
    QTest::newRow("three pieces") << "1:95:400" << 12;
    QTest::newRow("negative") << "-100" << 3;
}

void TestVywire::penWidth()
{
    QFETCH(QString, datasize);
    QFETCH(int, width);
    QCOMPARE(Vywire::penWidth(datasize), width);
}

// The selection red must appear when either end port or the wire itself is selected, and must be
// gone when none is.
void TestVywire::selectedDrawsRedDashed()
{
    QGraphicsScene scene(0, 0, 400, 400);
    Design d;
    scene.addItem(d.top.get());
    d.u1->setPos(50, 50);
    d.u2->setPos(250, 200);
    Vyport *y = d.port("u1.y:output:8");
    y->side = "right";
    y->setPos(90, 40);
    Vyport *a = d.port("u2.a:input:8");
    a->side = "left";
    a->setPos(-10, 40);
    auto *wire = new Vywire(y, a);
    QVERIFY(!hasSelectionRed(renderScene(scene)));
    y->setSelected(true);
    QVERIFY(hasSelectionRed(renderScene(scene)));
    y->setSelected(false);
    a->setSelected(true);
    QVERIFY(hasSelectionRed(renderScene(scene)));
    a->setSelected(false);
    wire->setSelected(true);
    QVERIFY(hasSelectionRed(renderScene(scene)));
    wire->setSelected(false);
    QVERIFY(!hasSelectionRed(renderScene(scene)));
    scene.removeItem(d.top.get());
}

void TestVywire::hiddenWhenPortsOverlap()
{
    Design d;
    // U2 at 150 puts t at scene x 140 to 160, clear of f at 90 to 110.
    d.u2->setPos(150, 0);
    Vyport *f = d.port("u1.f");
    f->side = "right";
    f->setPos(90, 40);
    Vyport *t = d.port("u2.t");
    t->side = "left";
    t->setPos(-10, 40);
    auto *wire = new Vywire(f, t);
    QVERIFY(!paintedBox(wire).isEmpty());
    // Blocks side by side: the two ports lie on each other.
    d.u2->setPos(100, 0);
    QVERIFY(f->collidesWithItem(t));
    QVERIFY(paintedBox(wire).isEmpty());
}

void TestVywire::ownerMustBeBlock()
{
    // A from-port whose topmost item is no block: the wire has no owner.
    QGraphicsRectItem holder(0, 0, 100, 100);
    auto *odd = new Vyport("odd", &holder);
    Vymodule top("top", 200, 200);
    auto *p = new Vyport("p", &top);
    // With no owner the wire has no parent, so the test holds it in a unique_ptr to delete it.
    auto wire = std::make_unique<Vywire>(odd, p);
    QVERIFY(!wire->owner());
    QVERIFY(!wire->parentItem());
    QVERIFY(top.wires.isEmpty());
    // The block part of the name is empty, which leaves just the underscore before the port name.
    QCOMPARE(wire->name(), QString("_odd"));
    // Its ends may go away without the wire touching them.
    delete odd;
    QVERIFY(paintedBox(wire.get()).isEmpty());
    wire->route();
    wire->shape();
}

void TestVywire::deletingPortsAndBlocks()
{
    QGraphicsScene scene;
    Design d;
    scene.addItem(d.top.get());
    // Only y is an output, so it drives w1 and w3 and also w4, where it is the to-port.
    Vyport *y = d.port("u1.y:output");
    Vyport *a = d.port("u2.a");
    Vyport *b = d.port("u2.b");
    Vyport *clk = d.port("top.clk");
    auto *w1 = new Vywire(y, a);
    auto *w2 = new Vywire(clk, b);
    auto *w3 = new Vywire(y, b);
    auto *w4 = new Vywire(clk, y);
    renderScene(scene);
    // A port lists every wire it is on, as from-port or to-port, in the order the wires were made.
    QCOMPARE(y->attachedWires(), (QList<Vywire *>{w1, w3, w4}));
    QCOMPARE(clk->attachedWires(), (QList<Vywire *>{w2, w4}));
    // Deleting the from-port deletes its wires and takes them out of the list.
    delete y;
    QCOMPARE(d.top->wires, QList<Vywire *>{w2});
    QCOMPARE(clk->attachedWires(), QList<Vywire *>{w2});
    QCOMPARE(b->attachedWires(), QList<Vywire *>{w2});
    QVERIFY(a->attachedWires().isEmpty());
    // A wire deleted by itself leaves the list too.
    delete w2;
    QVERIFY(d.top->wires.isEmpty());
    QVERIFY(clk->attachedWires().isEmpty() && b->attachedWires().isEmpty());
    auto *w5 = new Vywire(clk, a);
    // Deleting a block deletes its ports and their wires, and removes the block from top's module
    // list.
    delete d.u2;
    QVERIFY(d.top->wires.isEmpty());
    QVERIFY(clk->attachedWires().isEmpty());
    QCOMPARE(d.top->modules, QList<Vymodule *>{d.u1});
    Q_UNUSED(w1);
    Q_UNUSED(w3);
    Q_UNUSED(w4);
    Q_UNUSED(w5);
    // A last wire is left in place so that scene.clear() deletes it along with the design.
    new Vywire(clk, d.port("u1.z"));
    renderScene(scene);
    scene.clear(); // the design with its last wire
    // The scene has already deleted top, so release() keeps the unique_ptr from deleting it a
    // second time.
    d.top.release();
}

void TestVywire::followsMovedPorts()
{
    QGraphicsScene scene(0, 0, 500, 500);
    Design d;
    scene.addItem(d.top.get());
    d.u2->setPos(200, 100);
    Vyport *f = d.port("u1.f:output");
    f->side = "right";
    f->setPos(90, 40);
    Vyport *t = d.port("u2.t");
    t->side = "left";
    t->setPos(-10, 40);
    auto *wire = new Vywire(f, t);
    // F's centre is (100, 50) and t's is (200, 150). Grown by 20, the box is x 80 to 220 and y 30
    // to 170.
    QCOMPARE(wire->boundingRect(), QRectF(80, 30, 140, 140));
    // Moving a block or a port moves the wire's box with it, so the scene
    // finds the wire at its new place.
    d.u2->setPos(300, 300);
    // T's centre moves to (300, 350), so the box now reaches 320 by 370.
    QCOMPARE(wire->segments[2].p2(), QPointF(300, 350));
    QCOMPARE(wire->boundingRect(), QRectF(80, 30, 240, 340));
    // The scene index must find the wire near its moved end, which only happens if the box was
    // updated through the scene.
    QVERIFY(scene.items(QPointF(300 - 2, 350)).contains(wire));
    // A move of 30 along the left edge lifts t's y from 40 to 70, so its centre is at scene y 300
    // + 80 = 380.
    t->snapToSide(0, 30);
    QCOMPARE(wire->segments[2].p2(), QPointF(300, 380));
    renderScene(scene);
    scene.removeItem(d.top.get());
}

QTEST_MAIN(TestVywire)
#include "tst_vywire.moc"
