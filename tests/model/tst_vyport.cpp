/*
 * Drives Vyport ports, mostly seated on a Vymodule block, through their property rows, their
 * read-only rules and Connect row that follow the block's Type, snapping to the block's sides,
 * left and right mouse drags, corner resizing, hover growth, deletion together with attached
 * Vywire wires, copying and offscreen painting. Each data-driven slot has a _data partner whose
 * columns are fetched in the same order and type. The scene tests build a real QGraphicsScene,
 * often shown in a QGraphicsView so that QTest mouse events pass through the view's viewport.
 * Expected sizes and positions are given in the block's own coordinates unless a comment says
 * scene.
 */
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardItemModel>
#include <QtTest>

#include "focus.h"
#include "mousemove.h"
#include "sceneevents.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

// QTest runs each private slot as a test function; a slot named X_data supplies the rows for slot
// X.
class TestVyport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsAndNaming_data();
    void rowsAndNaming();
    void readOnlyRules_data();
    void readOnlyRules();
    void connectKeptThroughType_data();
    void connectKeptThroughType();
    void snapToSide_data();
    void snapToSide();
    void dragAlongEdge_data();
    void dragAlongEdge();
    void releaseClamp_data();
    void releaseClamp();
    void hoverGrowsAndShrinks_data();
    void hoverGrowsAndShrinks();
    void rightDragStaysOnBlock_data();
    void rightDragStaysOnBlock();
    void deletePortWithWires();
    void copyFrom();
    void paintOffscreen_data();
    void paintOffscreen();
};

// Rows is the number of property rows expected. It is 7 only for a model block, matched without
// regard to case, because only those ports get the Connect row.
void TestVyport::rowsAndNaming_data()
{
    QTest::addColumn<QString>("type"); // of the block; empty for no block
    QTest::addColumn<int>("rows");
    QTest::newRow("module") << "module" << 6;
    QTest::newRow("model") << "model" << 7;
    QTest::newRow("Model any case") << "MoDeL" << 7;
    QTest::newRow("constrain") << "constrain" << 6;
    QTest::newRow("no block") << "" << 6;
}

void TestVyport::rowsAndNaming()
{
    QFETCH(QString, type);
    QFETCH(int, rows);
    // The block's Type is set before any port is made, so each new port sees it from the start.
    Vymodule block("b", 100, 100);
    block.setPropertyValue("Type", type);
    const bool onBlock = !type.isEmpty();
    QList<Vyport *> made;
    // Four ports are made so the last one shows the numbering. On a block the given name "x" is
    // replaced by "p" plus the port's place in the block's list, so the first is p0 and the fourth
    // is p3. Without a block the name stays "x".
    for (int i = 0; i < 4; ++i)
        made.append(new Vyport("x", onBlock ? &block : nullptr));
    Vyport *port = made.last();
    QCOMPARE(port->propertyCount(), rows);
    const QStringList names{"Name", "Inout", "Datatype", "Datasize", "Function", "Color", "Connect"};
    // Function and Connect start empty, and Color starts as a fixed hex colour.
    const QStringList values{onBlock ? "p3" : "x", "input", "wire", "1", "", "#b8860b", ""};
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(port->propertyNameAt(row), names[row]);
        QCOMPARE(port->propertyValueAt(row), values[row]);
        // A flags value of 0 on column 0 means no name cell can be selected, edited or enabled.
        QCOMPARE(int(port->propertyModel()->item(row, 0)->flags()), 0);
    }
    // These pin the item type number, a 20 by 20 rect at the item origin, z value 3 and bottom as
    // the starting side.
    QCOMPARE(port->type(), 65539);
    QCOMPARE(port->rect, QRectF(0, 0, 20, 20));
    QCOMPARE(port->zValue(), 3.0);
    QCOMPARE(port->side, QString("bottom"));
    QVERIFY(port->acceptHoverEvents());
    if (onBlock) {
        QCOMPARE(made.first()->name(), QString("p0"));
        // The block lists every port in the order it was made.
        QCOMPARE(block.ports, made);
    } else {
        QVERIFY(block.ports.isEmpty());
        // These ports have no parent item, so the test deletes them itself.
        qDeleteAll(made);
    }
}

void TestVyport::readOnlyRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("later"); // the block's Type after the port was made, or empty
    // Modes holds one letter per property row, as valueModes reports it, so its length is also the
    // row count expected. Model and constrain are both matched without regard to case.
    QTest::addColumn<QString>("modes");
    QTest::newRow("module") << "module" << "" << "EEEEED";
    QTest::newRow("model") << "model" << "" << "RRRRRDD";
    QTest::newRow("Model with a capital") << "Model" << "" << "RRRRRDD";
    QTest::newRow("constrain") << "constrain" << "" << "DDDRDD";
    QTest::newRow("CONSTRAIN") << "CONSTRAIN" << "" << "DDDRDD";
    QTest::newRow("testbench") << "testbench" << "" << "EEEEED";
    // Rules are applied when the port's own model changes.
    QTest::newRow("block becomes constrain") << "module" << "constrain" << "EEERED";
    // The Connect row comes and goes with "model".
    QTest::newRow("block becomes a model") << "module" << "model" << "RRRRRDD";
    QTest::newRow("block becomes a Model") << "module" << "Model" << "RRRRRDD";
    QTest::newRow("model becomes a module") << "model" << "module" << "EEEEED";
}

void TestVyport::readOnlyRules()
{
    QFETCH(QString, type);
    QFETCH(QString, later);
    QFETCH(QString, modes);
    Vymodule block("b", 100, 100);
    block.setPropertyValue("Type", type);
    // The port is given an empty name, so on a block it takes the p-numbered name.
    auto *port = new Vyport(QString(), &block);
    if (!later.isEmpty()) {
        block.setPropertyValue("Type", later);
        // A change to the block's Type alone does not reapply the rules. Writing Function changes
        // the port's own model, and that is when they are applied.
        port->setPropertyValue("Function", "f");
    }
    QCOMPARE(valueModes(port->propertyModel(), 0, port->propertyCount() - 1), modes);
    // A port without a block has no rules.
    Vyport loose("loose");
    // Six letters are checked because a port without a block has no Connect row.
    QCOMPARE(valueModes(loose.propertyModel(), 0, 5), QString("DDDDDD"));
}

void TestVyport::connectKeptThroughType_data()
{
    // The block starts as a model, so Connect can be set first. After that the Types listed here
    // are applied in order.
    QTest::addColumn<QStringList>("types"); // the block's Types in turn, after Connect was given
    QTest::addColumn<QString>("shown");     // the Connect row's value at the end; "-" for no row
    QTest::newRow("module and back") << QStringList{"module", "model"} << "X1";
    QTest::newRow("constrain and back") << QStringList{"constrain", "model"} << "X1";
    QTest::newRow("testbench, module, Model") << QStringList{"testbench", "module", "Model"} << "X1";
    QTest::newRow("twice") << QStringList{"module", "model", "module", "model"} << "X1";
    QTest::newRow("while hidden") << QStringList{"module"} << "-";
    QTest::newRow("unknown word hides it too") << QStringList{"adder"} << "-";
}

// The Connect row follows the block's Type; its value stays with the port
// while the row is hidden and comes back with it.
void TestVyport::connectKeptThroughType()
{
    QFETCH(QStringList, types);
    QFETCH(QString, shown);
    Vymodule block("b", 100, 100);
    block.setPropertyValue("Type", "model");
    // A second port never gets a Connect value, so the test can check that a returning row does
    // not borrow another port's value.
    auto *port = new Vyport(QString(), &block);
    auto *other = new Vyport(QString(), &block);
    port->setPropertyValue("Connect", "X1");
    for (const QString &type : types)
        block.setPropertyValue("Type", type);
    // When the last Type is not a model, the row is gone and asking for Connect by name gives
    // empty text, even though the value is still held.
    if (shown == "-") {
        QVERIFY(!port->hasConnectRow());
        QCOMPARE(port->propertyCount(), 6);
        QCOMPARE(port->propertyValue("Connect"), QString());
    } else {
        QVERIFY(port->hasConnectRow());
        QCOMPARE(port->propertyCount(), 7);
        QCOMPARE(port->propertyValue("Connect"), shown);
        // The row is as a new one: its name locked, its value editable.
        QCOMPARE(port->propertyModel()->item(Vyport::ConnectRow, 0)->flags(), Qt::ItemFlags());
        QVERIFY(port->propertyModel()->item(Vyport::ConnectRow, 1)->isEditable());
        // The port without a value comes back without one.
        QCOMPARE(other->propertyValue("Connect"), QString());
        // A value given after the return is the one kept the next time.
        port->setPropertyValue("Connect", "X2");
        // A round trip through module and back must bring back the latest value, X2, not the first
        // one, X1.
        block.setPropertyValue("Type", "module");
        block.setPropertyValue("Type", "model");
        QCOMPARE(port->propertyValue("Connect"), QString("X2"));
    }
}

// Side, size and start give the port's state before the call. By is the move passed to snapToSide.
// The last three columns are the expected side, rect size and position. A seated port straddles
// its edge by half its thickness: on the left, x is -20 / 2 = -10, and on the right, x is 200 - 20
// / 2 = 190.
void TestVyport::snapToSide_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QString>("newSide");
    QTest::addColumn<QSizeF>("newSize");
    QTest::addColumn<QPointF>("place");
    // Block 200 wide, 100 high.
    QTest::newRow("left seats") << "left" << QSizeF(20, 20) << QPointF(3, 40.7) << QPointF(0, 0)
                                << "left" << QSizeF(20, 20) << QPointF(-10, 40);
    // Along a left edge only dy counts and the result is truncated: 40 + 15.9 = 55.9 gives y 55.
    QTest::newRow("left moves by dy, ignores dx") << "left" << QSizeF(20, 20) << QPointF(-10, 40) << QPointF(50, 15.9)
                                                  << "left" << QSizeF(20, 20) << QPointF(-10, 55);
    QTest::newRow("left off the edge at y 0 turns to top") << "left" << QSizeF(20, 20) << QPointF(3, 0) << QPointF(0, 0)
                                                           << "top" << QSizeF(20, 20) << QPointF(0, -10);
    // Seated at an end of its side (where a corner turn leaves it), a port
    // stays: seating it again must not send it round the corner and back.
    QTest::newRow("seated left at y 0 stays") << "left" << QSizeF(20, 20) << QPointF(-10, 0) << QPointF(0, 0)
                                              << "left" << QSizeF(20, 20) << QPointF(-10, 0);
    QTest::newRow("seated top at x 0 stays") << "top" << QSizeF(20, 20) << QPointF(0, -10) << QPointF(0, 0)
                                             << "top" << QSizeF(20, 20) << QPointF(0, -10);
    QTest::newRow("seated right at the lower end stays") << "right" << QSizeF(20, 20) << QPointF(190, 80) << QPointF(0, 0)
                                                         << "right" << QSizeF(20, 20) << QPointF(190, 80);
    QTest::newRow("seated bottom at the right end stays") << "bottom" << QSizeF(20, 20) << QPointF(180, 90) << QPointF(0, 0)
                                                          << "bottom" << QSizeF(20, 20) << QPointF(180, 90);
    QTest::newRow("seated left at y 0 still turns when moved") << "left" << QSizeF(20, 20) << QPointF(-10, 0) << QPointF(0, -1)
                                                               << "top" << QSizeF(20, 20) << QPointF(0, -10);
    // A turn swaps width and height, so the 20 by 30 port becomes 30 by 20 on top. Its y of 40 -
    // 60 = -20 is past the upper end.
    QTest::newRow("tall left turns to top") << "left" << QSizeF(20, 30) << QPointF(-10, 40) << QPointF(0, -60)
                                            << "top" << QSizeF(30, 20) << QPointF(0, -10);
    QTest::newRow("left to bottom at the lower end") << "left" << QSizeF(20, 20) << QPointF(-10, 40) << QPointF(0, 40)
                                                     << "bottom" << QSizeF(20, 20) << QPointF(0, 90);
    // The lowest place a 20-high port can rest on the 100-high left edge without moving is y 79.
    // The row above shows that a move reaching y 80 turns the port to the bottom edge.
    QTest::newRow("left just above the lower end") << "left" << QSizeF(20, 20) << QPointF(-10, 79) << QPointF(0, 0)
                                                   << "left" << QSizeF(20, 20) << QPointF(-10, 79);
    // The bottom seat for a port arriving from the right is x 200 - 20 = 180 and y 100 - 20 / 2 =
    // 90.
    QTest::newRow("right to bottom") << "right" << QSizeF(20, 20) << QPointF(190, 50) << QPointF(0, 300)
                                     << "bottom" << QSizeF(20, 20) << QPointF(180, 90);
    QTest::newRow("tall right to top") << "right" << QSizeF(20, 30) << QPointF(190, 50) << QPointF(0, -60)
                                       << "top" << QSizeF(30, 20) << QPointF(170, -10);
    QTest::newRow("top moves by dx") << "top" << QSizeF(20, 20) << QPointF(50, -10) << QPointF(30.5, 99)
                                     << "top" << QSizeF(20, 20) << QPointF(80, -10);
    QTest::newRow("wide top to left") << "top" << QSizeF(30, 20) << QPointF(50, -10) << QPointF(-50, 0)
                                      << "left" << QSizeF(20, 30) << QPointF(-10, 0);
    QTest::newRow("bottom to right") << "bottom" << QSizeF(20, 20) << QPointF(50, 90) << QPointF(130, 0)
                                     << "right" << QSizeF(20, 20) << QPointF(190, 80);
    // After the turn the port is 30 high, so its lowest left seat is y 100 - 30 = 70.
    QTest::newRow("wide bottom to left") << "bottom" << QSizeF(30, 20) << QPointF(50, 90) << QPointF(-60, 0)
                                         << "left" << QSizeF(20, 30) << QPointF(-10, 70);
    // Fractions are truncated: 200 - 15 / 2 = 192.5 gives 192, and 33.3 gives 33.
    QTest::newRow("odd sizes truncate") << "right" << QSizeF(15, 15) << QPointF(0, 33.3) << QPointF(0, 0)
                                        << "right" << QSizeF(15, 15) << QPointF(192, 33);
    QTest::newRow("unknown side goes to the origin") << "middle" << QSizeF(20, 20) << QPointF(50, 50) << QPointF(5, 5)
                                                     << "middle" << QSizeF(20, 20) << QPointF(0, 0);
}

void TestVyport::snapToSide()
{
    QFETCH(QString, side);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, start);
    QFETCH(QPointF, by);
    QFETCH(QString, newSide);
    QFETCH(QSizeF, newSize);
    QFETCH(QPointF, place);
    // The block is 200 wide and 100 high, as the data rows assume.
    Vymodule block("b", 200, 100);
    auto *port = new Vyport("p", &block);
    // The side, size and position are set directly, so no snapping happens before the call under
    // test.
    port->side = side;
    port->rect.setSize(size);
    port->setPos(start);
    port->snapToSide(by.x(), by.y());
    QCOMPARE(port->side, newSide);
    QCOMPARE(port->rect.size(), newSize);
    QCOMPARE(port->pos(), place);
    // Without a block nothing moves.
    Vyport loose("loose");
    // Without a block the port is left exactly where it was.
    loose.setPos(4, 5);
    loose.snapToSide(by.x(), by.y());
    QCOMPARE(loose.pos(), QPointF(4, 5));
}

void TestVyport::dragAlongEdge_data()
{
    QTest::addColumn<QPointF>("to"); // scene point the pointer is dragged to
    QTest::addColumn<QString>("side");
    // Result holds the final position in the block and the size as one rect.
    QTest::addColumn<QRectF>("result"); // position and size
    QTest::addColumn<bool>("hover");    // the pointer enters the port before the press, as a mouse's does
    for (const bool hover : {false, true}) {
        const QString under = hover ? ", under the pointer" : "";
        QTest::newRow(qPrintable("along the left edge" + under)) << QPointF(45, 110) << "left"
                                                                 << QRectF(-10, 60, 20, 30) << hover;
        QTest::newRow(qPrintable("above the top edge" + under)) << QPointF(50, 20) << "top"
                                                                << QRectF(0, -10, 30, 20) << hover;
        QTest::newRow(qPrintable("below the bottom edge" + under)) << QPointF(40, 200) << "bottom"
                                                                   << QRectF(0, 90, 30, 20) << hover;
    }
}

// The block sits at scene (50, 50). The 20 by 30 left port at (-10, 30) therefore covers scene x
// 40 to 60 and y 80 to 110.
void TestVyport::dragAlongEdge()
{
    QFETCH(QPointF, to);
    QFETCH(QString, side);
    QFETCH(QRectF, result);
    QFETCH(bool, hover);
    QGraphicsScene scene(-100, -100, 400, 400);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *block = new Vymodule("b", 100, 100);
    scene.addItem(block);
    block->setPos(50, 50);
    auto *port = new Vyport("p", block);
    port->side = "left";
    port->rect.setSize(QSizeF(20, 30));
    port->setPos(-10, 30);
    port->setAcceptHoverEvents(hover);
    view.show();
    // Mouse events are only delivered once the view is really exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A press in the lower half of the port, below its corner handle.
    const QPoint at = view.mapFromScene(45, 100);
    if (hover) {
        // The pointer first goes to a far corner, so the next move counts as entering the port,
        // the way a real mouse enters it.
        mouseMoveHeld(view.viewport(), view.mapFromScene(-90, -90), Qt::NoButton);
        mouseMoveHeld(view.viewport(), at, Qt::NoButton);
        QVERIFY(port->isHovered());
    }
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Mode 0 is the move mode of a left press away from the handle; releaseClamp checks mode 1 and
    // rightDragStaysOnBlock checks mode 2.
    QCOMPARE(port->mouseMode, 0);
    // Two steps: the second starts from where the first one put the port.
    mouseMoveHeld(view.viewport(), view.mapFromScene(45, 70));
    QCOMPARE(port->pos(), QPointF(-10, 20));
    mouseMoveHeld(view.viewport(), view.mapFromScene(to));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(to));
    // The pointer leaves: the port is drawn at its own size again, seated
    // as if it had never been drawn larger.
    mouseMoveHeld(view.viewport(), view.mapFromScene(-90, -90), Qt::NoButton);
    QVERIFY(!port->isHovered());
    QCOMPARE(port->side, side);
    QCOMPARE(QRectF(port->pos(), port->rect.size()), result);
    // A left drag never moves the port to another parent.
    QCOMPARE(port->parentItem(), block);
}

void TestVyport::releaseClamp_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<double>("outline"); // length of the outline along the edge
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("left 7.9") << "left" << 7.9 << QSizeF(20, 10);
    QTest::newRow("left 42") << "left" << 42.0 << QSizeF(20, 30);
    QTest::newRow("left 25.6") << "left" << 25.6 << QSizeF(20, 25);
    QTest::newRow("left 10.5") << "left" << 10.5 << QSizeF(20, 10);
    QTest::newRow("left 29.9") << "left" << 29.9 << QSizeF(20, 29);
    QTest::newRow("right negative") << "right" << -4.0 << QSizeF(20, 10);
    QTest::newRow("top 7.9") << "top" << 7.9 << QSizeF(10, 20);
    QTest::newRow("bottom 25.6") << "bottom" << 25.6 << QSizeF(25, 20);
    QTest::newRow("unknown side keeps its size") << "middle" << 7.9 << QSizeF(20, 20);
}

// The block is at the scene origin, so port and scene coordinates differ only by the port's
// position.
void TestVyport::releaseClamp()
{
    QFETCH(QString, side);
    QFETCH(double, outline);
    QFETCH(QSizeF, size);
    QGraphicsScene scene(-100, -100, 400, 400);
    auto *block = new Vymodule("b", 100, 100);
    scene.addItem(block);
    auto *port = new Vyport("p", block);
    port->side = side;
    // The port starts as 20 by 20 at (40, 40) for every side, so scene (55, 55) always lands on
    // its bottom-right handle.
    port->setPos(40, 40); // the same place for every side, so the drag is the same
    port->setAcceptHoverEvents(false); // hover growth has its own test
    port->setSelected(true);
    renderScene(scene);
    // The handles only show for a selected port after a render, and the press below needs a
    // visible handle.
    QVERIFY(port->handles[3]->isVisible());
    // The bottom-right handle, dragged so that the outline gets the length.
    const QPointF grab(55, 55);
    // Left, right and the unknown middle side are dragged vertically, and top and bottom
    // horizontally. The handle starts 20 from the port's origin, so adding outline - 20 makes the
    // outline that long.
    const bool vertical = side == "left" || side == "right" || side == "middle";
    const QPointF to = vertical ? grab + QPointF(0, outline - 20) : grab + QPointF(outline - 20, 0);
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, grab, Qt::LeftButton, Qt::LeftButton);
    // Mode 1 is the handle resize started by the press.
    QCOMPARE(port->mouseMode, 1);
    sceneMouse(scene, QEvent::GraphicsSceneMouseMove, to, Qt::NoButton, Qt::LeftButton, grab);
    // While the drag goes on only the outline changes; the port's own rect keeps its size.
    QCOMPARE(port->rect.size(), QSizeF(20, 20));
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, to, Qt::LeftButton, Qt::NoButton, to);
    // On release the length along the edge is truncated and kept between 10 and 30. For example,
    // 25.6 gives 25, 42 gives 30, and 7.9 or -4 give 10. The thickness stays 20, and an unknown
    // side keeps 20 by 20.
    QCOMPARE(port->rect.size(), size);
    QCOMPARE(port->pos(), QPointF(40, 40));
    // The outline item is taken out of the scene once the resize ends.
    QVERIFY(!port->outline->scene());
}

void TestVyport::hoverGrowsAndShrinks_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("colour");
    // The hovered size is a square 1.5 times the saved width, which is the width truncated to a
    // whole number. For example, 15.7 gives 15 and then 22.5 by 22.5. Height and colour make no
    // difference.
    QTest::addColumn<QSizeF>("hovered");
    QTest::newRow("square") << QSizeF(20, 20) << "#b8860b" << QSizeF(30, 30);
    QTest::newRow("flat") << QSizeF(20, 12) << "red" << QSizeF(30, 30);
    QTest::newRow("odd width") << QSizeF(15.7, 20) << "#ABCDEF" << QSizeF(22.5, 22.5);
    QTest::newRow("no colour") << QSizeF(20, 20) << "nonsense" << QSizeF(30, 30);
    QTest::newRow("empty colour") << QSizeF(20, 20) << "" << QSizeF(30, 30);
}

void TestVyport::hoverGrowsAndShrinks()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, colour);
    QFETCH(QSizeF, hovered);
    QGraphicsScene scene(-100, -100, 400, 400);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *block = new Vymodule("b", 100, 100);
    scene.addItem(block);
    auto *port = new Vyport("p", block);
    port->side = "left";
    port->rect.setSize(size);
    // In scene terms the left port covers x -10 to 10 and y 40 to 60, so (-5, 45) is inside it and
    // (-60, 45) is outside.
    port->setPos(-10, 40);
    port->setPropertyValue("Color", colour);
    // The spy catches any write to a property cell during hover, which must never happen.
    QSignalSpy changed(port->propertyModel(), SIGNAL(itemChanged(QStandardItem*)));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(-5, 45), Qt::NoButton);
    QVERIFY(port->isHovered());
    QCOMPARE(port->rect.size(), hovered);
    // The saved size is an int, which is why the data uses whole widths to compare against.
    QCOMPARE(port->savedSize, int(size.width()));
    QCOMPARE(port->ownSize(), size);
    // Only drawn larger: no property is written, the size comes back whole.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(port->propertyValue("Color"), colour);
    mouseMoveHeld(view.viewport(), view.mapFromScene(-60, 45), Qt::NoButton);
    QVERIFY(!port->isHovered());
    QCOMPARE(port->rect.size(), size);
    QCOMPARE(port->propertyValue("Color"), colour);
    QCOMPARE(changed.count(), 0);
}

void TestVyport::rightDragStaysOnBlock_data()
{
    // To and place are in scene and block coordinates respectively. The port's centre is kept
    // under the pointer, so the block-local centre decides the side.
    QTest::addColumn<QPointF>("to");       // scene point the port is dragged to (from its centre)
    QTest::addColumn<QString>("side");     // the side it comes back to
    QTest::addColumn<QPointF>("place");
    // Scene (190, 100) is block-local (140, 50), nearest the right edge of the 150-wide block.
    // Seated there, the port is at (150 - 10, 50 - 10).
    QTest::newRow("near the right edge") << QPointF(190, 100) << "right" << QPointF(140, 40);
    QTest::newRow("far below") << QPointF(80, 400) << "bottom" << QPointF(20, 140);
    QTest::newRow("beyond the top left corner") << QPointF(-200, -300) << "left" << QPointF(-10, 1);
    QTest::newRow("inside near the top") << QPointF(100, 60) << "top" << QPointF(40, -10);
}

void TestVyport::rightDragStaysOnBlock()
{
    QFETCH(QPointF, to);
    QFETCH(QString, side);
    QFETCH(QPointF, place);
    QGraphicsScene scene(-400, -400, 1000, 1000);
    QGraphicsView view(&scene);
    view.resize(1100, 1100);
    auto *top = new Vymodule("top", 300, 300);
    scene.addItem(top);
    // The inner block is 150 by 150 at (50, 50) inside top. The port's centre starts at
    // block-local (0, 50), which is scene (50, 100).
    auto *block = new Vymodule("u1", 150, 150, top);
    block->setPos(50, 50);
    auto *port = new Vyport("p", block);
    port->side = "left";
    port->setPos(-10, 40);
    port->setAcceptHoverEvents(false); // hover growth has its own test
    auto *other = new Vyport("o", top);
    // The wire is left to its ends; deleting the block at the end must remove it from top's list.
    new Vywire(port, other);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint at = view.mapFromScene(50, 100); // the port's centre
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Mode 2 is the free move started by the right button.
    QCOMPARE(port->mouseMode, 2);
    // Stopping half way lets the test check the port's parent while the drag is still going on.
    mouseMoveHeld(view.viewport(), (at + view.mapFromScene(to)) / 2, Qt::RightButton);
    // While it moves freely it stays on its block and in its list.
    QCOMPARE(port->parentItem(), block);
    QCOMPARE(block->ports, QList<Vyport *>{port});
    mouseMoveHeld(view.viewport(), view.mapFromScene(to), Qt::RightButton);
    // During a free move the port's centre follows the pointer exactly, even off the block.
    QCOMPARE(port->mapToScene(port->rect.center()), to);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, view.mapFromScene(to));
    QCOMPARE(port->side, side);
    QCOMPARE(port->pos(), place);
    QCOMPARE(port->parentItem(), block);
    // Nothing is left pointing at the port once it is gone.
    delete block;
    QVERIFY(top->wires.isEmpty());
    QCOMPARE(top->ports, QList<Vyport *>{other});
    // The scene deletes top and whatever is left under it, since top was added without an owner in
    // the test.
    scene.clear();
}

void TestVyport::deletePortWithWires()
{
    QGraphicsScene scene;
    auto *top = new Vymodule("top", 400, 400);
    scene.addItem(top);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    auto *u2 = new Vymodule("u2", 100, 100, top);
    auto *y = new Vyport("y", u1);
    auto *a = new Vyport("a", u2);
    auto *b = new Vyport("b", u2);
    auto *clk = new Vyport("clk", top);
    // Wire w1 joins y and a, w2 joins clk and y, and w3 joins clk and b. Deleting y must therefore
    // remove w1 and w2 but keep w3.
    auto *w1 = new Vywire(y, a);
    auto *w2 = new Vywire(clk, y);
    auto *w3 = new Vywire(clk, b);
    Q_UNUSED(w1);
    Q_UNUSED(w2);
    // The scene is rendered before and after the deletions so that painting never meets a pointer
    // that was freed.
    renderScene(scene);
    delete y;
    QCOMPARE(top->wires, QList<Vywire *>{w3});
    QCOMPARE(u1->ports, QList<Vyport *>{});
    // The preview pointer never outlives its port.
    u2->previewPort = b;
    delete b;
    QVERIFY(!u2->previewPort);
    // Deleting b also removes w3, its last wire.
    QVERIFY(top->wires.isEmpty());
    renderScene(scene);
}

void TestVyport::copyFrom()
{
    Vymodule model("m", 100, 100);
    model.setPropertyValue("Type", "model");
    auto *source = new Vyport(QString(), &model);
    // The source port is on a model block, so it has 7 rows including Connect.
    source->rect.setSize(QSizeF(20, 28));
    source->setPropertyValue("Connect", "P12");
    source->setPropertyValueAt(0, "clk");
    source->side = "top";
    Vymodule top("top", 100, 100);
    auto *copy = new Vyport("c", &top);
    copy->setPos(3, 4);
    // The copy is on a block with its default Type, so only 6 rows exist to receive the values.
    copy->copyFrom(source);
    QCOMPARE(copy->rect.size(), QSizeF(20, 28));
    QCOMPARE(copy->propertyCount(), 6);
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(copy->propertyNameAt(row), source->propertyNameAt(row));
        QCOMPARE(copy->propertyValueAt(row), source->propertyValueAt(row));
    }
    // Side and position are not copied: the copy keeps its default bottom side and the (3, 4) it
    // was given.
    QCOMPARE(copy->side, QString("bottom"));
    QCOMPARE(copy->pos(), QPointF(3, 4));
    // A longer port takes empty text where the source has no row.
    auto *wide = new Vyport(QString(), &model);
    wide->setPropertyValue("Connect", "x");
    wide->copyFrom(copy);
    QCOMPARE(wide->propertyNameAt(6), QString());
    QCOMPARE(wide->propertyValueAt(6), QString());
}

void TestVyport::paintOffscreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("inout");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("inner");
    QTest::addColumn<bool>("selected");
    // Middle is no side a port can seat on, so painting is also tried for a port in no known
    // place.
    const QStringList sides{"left", "right", "top", "bottom", "middle"};
    for (const QString &side : sides) {
        QTest::newRow(qPrintable("input " + side)) << "module" << "input" << side << false << false;
        QTest::newRow(qPrintable("output inner " + side)) << "module" << "output" << side << true << true;
        QTest::newRow(qPrintable("inout " + side)) << "module" << "inout" << side << true << false;
    }
    QTest::newRow("model with Connect") << "model" << "input" << "left" << false << true;
}

void TestVyport::paintOffscreen()
{
    QFETCH(QString, type);
    QFETCH(QString, inout);
    QFETCH(QString, side);
    QFETCH(bool, inner);
    QFETCH(bool, selected);
    QGraphicsScene scene(-50, -50, 300, 300);
    auto *top = new Vymodule("top", 200, 200);
    scene.addItem(top);
    Vymodule *block = top;
    // With inner set, the port is on a child block, so painting is tried for a port that is not on
    // the design's top.
    if (inner) {
        block = new Vymodule("u1", 100, 100, top);
        block->setPos(50, 50);
    }
    block->setPropertyValue("Type", type);
    auto *port = new Vyport(QString(), block);
    port->setPropertyValueAt(0, "data_in");
    port->setPropertyValue("Datasize", "7:0");
    // Connect is set on every port but only kept on a model block, as the check below shows.
    port->setPropertyValue("Connect", "P1");
    if (type == "model")
        QCOMPARE(port->propertyValue("Connect"), QString("P1"));
    port->setPropertyValue("Inout", inout);
    port->side = side;
    port->setPos(40, 40);
    // A move of (0, 0) only seats the port on its side before painting.
    port->snapToSide(0, 0);
    port->setSelected(selected);
    const QImage image = renderScene(scene);
    QVERIFY(!image.isNull());
    // The tooltip shows the port's Datasize.
    QCOMPARE(port->toolTip(), QString("7:0"));
    // The first handle is shown only while the port is selected.
    QCOMPARE(port->handles[0]->isVisible(), selected);
}

QTEST_MAIN(TestVyport)
#include "tst_vyport.moc"
