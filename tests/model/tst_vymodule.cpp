/*
 * Tests Vymodule, the block of a design, through its public lists and rows and through real mouse
 * events in a QGraphicsView. A block keeps a property table whose row names and edit modes follow
 * its Type. Its lists of child modules, ports and wires must stay in step with the graphics item
 * tree as items are created, moved, adopted or deleted, and it hands out free names for new
 * children. Wires are listed on the top block of a design rather than on the blocks they join. The
 * preview port depends on the "toolWord" dynamic property of the QObject that owns the scene,
 * which is read again on each hover move.
 */
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

#include "designdocument.h"
#include "focus.h"
#include "mousemove.h"
#include "sceneevents.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

class TestVymodule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newBlockRows();
    void readOnlyRules_data();
    void readOnlyRules();
    void childNaming();
    void shadowsOnOuterLevels();
    void findLastMatch();
    void removePort();
    void arrangePorts_data();
    void arrangePorts();
    void orderByYTies();
    void clampToParent_data();
    void clampToParent();
    void dragChildStaysInside();
    void resizeRelease();
    void previewPort_data();
    void previewPort();
    void previewFollowsUnderPointer();
    void previewMovesIntoChild();
    void previewFollowsToolUnderPointer_data();
    void previewFollowsToolUnderPointer();
    void tooltipFromComment();
    void toolWordWithoutArea();
    void modelIconCapsMarkers();
    void gradientStops();
    void paintOffscreen();
    void destroyTopWithWires();
    void freeNames_data();
    void freeNames();
    void freeNamesFollowChanges();
    void adoptPastedItems();
    void parentChangeKeepsListsRight();
    void deleteBlockTakesItsWires();
    void resizeToReseats();
};

void TestVymodule::newBlockRows()
{
    // Every name cell of a new block has no flags at all, so names can be neither edited nor
    // selected.
    Vymodule top("top", 200, 100);
    QStandardItemModel *m = top.propertyModel();
    QCOMPARE(m->rowCount(), 9);
    const QStringList names{"Name", "Type", "Class", "Comment", "File", "Code", "Parameters", "Color", "Include"};
    const QStringList values{"top", "module", "module", "", "", "\n\n\n", "", "#d3d3d3", ""};
    for (int row = 0; row < 9; ++row) {
        QCOMPARE(top.propertyNameAt(row), names[row]);
        QCOMPARE(top.propertyValueAt(row), values[row]);
        QCOMPARE(int(m->item(row, 0)->flags()), 0);
    }
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::EditRole).toString(), QString("Property"));
    // valueModes gives one letter per value cell from row 0 to row 8; the next test shows how Type
    // changes this pattern.
    QCOMPARE(valueModes(m, 0, 8), QString("DDEEEEDDD"));
    // 65537 is QGraphicsItem::UserType + 1, one above the 65536 that a plain Vybject reports.
    QCOMPARE(top.type(), 65537);
    QCOMPARE(top.rect, QRectF(0, 0, 200, 100));
    // A block with no parent block gets no drop shadow, and no preview port exists before the
    // pointer enters.
    QVERIFY(!top.graphicsEffect());
    QVERIFY(!top.previewPort);
}

void TestVymodule::readOnlyRules_data()
{
    QTest::addColumn<QStringList>("types"); // written to Type in this order
    // The name expected on row 6 once all the types have been written.
    QTest::addColumn<QString>("row6");
    QTest::addColumn<QString>("modes"); // value cells of rows 0 to 8
    QTest::newRow("module") << QStringList{"module"} << "Parameters" << "DDEEEEDDD";
    QTest::newRow("model") << QStringList{"model"} << "Parameters" << "DDRRRRDDD";
    // Only the exact lower-case word testbench renames row 6 to Time_Scale; writing module
    // afterwards brings Parameters back.
    QTest::newRow("testbench") << QStringList{"testbench"} << "Time_Scale" << "DDEEEEDDD";
    QTest::newRow("testbench back to module") << QStringList{"testbench", "module"} << "Parameters" << "DDEEEEDDD";
    QTest::newRow("Testbench with a capital") << QStringList{"Testbench"} << "Parameters" << "DDEEEEDDD";
    QTest::newRow("model then testbench") << QStringList{"model", "testbench"} << "Time_Scale" << "DDEEEEDDD";
    QTest::newRow("Model with a capital") << QStringList{"model", "Model"} << "Parameters" << "DDRRRRDDD";
    QTest::newRow("constrain") << QStringList{"constrain"} << "Parameters" << "DDRRRRRRD";
    // The order of types matters: module after constrain frees rows 2 to 5 again but leaves rows 6
    // and 7 as constrain set them.
    QTest::newRow("constrain then module") << QStringList{"constrain", "module"} << "Parameters" << "DDEEEERRD";
    QTest::newRow("testbench then constrain") << QStringList{"testbench", "constrain"} << "Time_Scale" << "DDRRRRRRD";
    // After model, both Model and an unknown word keep model's pattern.
    QTest::newRow("other word") << QStringList{"model", "whatever"} << "Parameters" << "DDRRRRDDD";
}

void TestVymodule::readOnlyRules()
{
    QFETCH(QStringList, types);
    QFETCH(QString, row6);
    QFETCH(QString, modes);
    Vymodule top("top", 100, 100);
    for (const QString &type : types)
        top.setPropertyValue("Type", type);
    QCOMPARE(top.propertyNameAt(6), row6);
    QCOMPARE(valueModes(top.propertyModel(), 0, 8), modes);
    // The Type cell keeps the last word written, recognised or not.
    QCOMPARE(top.propertyValue("Type"), types.last());
}

// A drop shadow paints everything inside its block again; only the two
// outer levels of child blocks carry one, wherever a block is moved.
void TestVymodule::shadowsOnOuterLevels()
{
    QGraphicsScene scene;
    auto *top = new Vymodule("top", 800, 800);
    scene.addItem(top);
    QList<Vymodule *> chain{top};
    for (int level = 1; level <= 4; ++level)
        chain << new Vymodule(QString("l%1").arg(level), 600 - 100 * level, 600 - 100 * level, chain.last());
    const auto shadowed = [](const QList<Vymodule *> &blocks) {
        QList<bool> on;
        for (const Vymodule *b : blocks) {
            on << (b->shadow != nullptr);
            // An effect other than the shadow adds two entries, so such a block can never match
            // the expected list.
            if (b->graphicsEffect() != b->shadow)
                on << false << false; // an effect other than the shadow
        }
        return on;
    };
    // Levels 1 and 2 below top carry a shadow; top, l3 and l4 do not.
    QCOMPARE(shadowed(chain), (QList<bool>{false, true, true, false, false}));

    // l3 with l4 moved up under the top block: both now outer levels.
    top->adopt(chain[3]);
    QCOMPARE(shadowed({chain[3], chain[4]}), (QList<bool>{true, true}));
    // l2 moved down under l4, to the fourth level.
    chain[4]->adopt(chain[2]);
    // The chain is now top > l3 > l4 > l2: l3 and l4 are the two outer levels, and l2, four levels
    // down, has lost its shadow.
    QCOMPARE(shadowed({chain[1], chain[3], chain[4], chain[2]}), (QList<bool>{true, true, true, false}));

    // A pasted block is read as a top block, then takes its place.
    const QString text = DesignDocument().toText(chain[3]);
    // fromText gives back the root item of the text; the cast yields null if that item is not a
    // block.
    auto *copy = qgraphicsitem_cast<Vymodule *>(DesignDocument().fromText(text));
    QVERIFY(copy && copy->modules.size() == 1);
    QCOMPARE(shadowed({copy, copy->modules.first()}), (QList<bool>{false, true}));
    chain[1]->adopt(copy);
    // Under l1 the copy is at the second level and its child at the third, so their shadows swap.
    QCOMPARE(shadowed({copy, copy->modules.first()}), (QList<bool>{true, false}));
    // Deleting top deletes the whole chain, since each level is a child item of the one above.
    delete top;
}

void TestVymodule::childNaming()
{
    Vymodule top("top", 400, 400);
    auto *first = new Vymodule(QString(), 100, 100, &top);
    auto *second = new Vymodule(QString(), 100, 100, &top);
    auto *adder = new Vymodule("adder", 100, 100, &top);
    // Unnamed children are named module plus a number; a given name such as adder is kept as is.
    QCOMPARE(first->name(), QString("module1"));
    QCOMPARE(second->name(), QString("module2"));
    QCOMPARE(adder->name(), QString("adder"));
    QCOMPARE(top.modules, (QList<Vymodule *>{first, second, adder}));
    QCOMPARE(first->parentBlock(), &top);
    QCOMPARE(first->topBlock(), &top);
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(first->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect, first->shadow);
    // The shadow is a QGraphicsDropShadowEffect offset by (5, 5) with blur radius 10, and it is
    // also the item's current graphics effect.
    QCOMPARE(effect->offset(), QPointF(5, 5));
    QCOMPARE(effect->blurRadius(), 10.0);
    // Counts are not unique after deletions; the names stay unique.
    delete first;
    QCOMPARE(top.modules.size(), 2);
    auto *third = new Vymodule(QString(), 100, 100, &top);
    // Two children remain after the deletion, and module3 is the first free name from 3 upward;
    // the freed module1 below it is not reused.
    QCOMPARE(third->name(), QString("module3"));
    auto *fourth = new Vymodule(QString(), 100, 100, &top);
    // Three children now, so the search starts at 4 and module4 is free.
    QCOMPARE(fourth->name(), QString("module4"));
    delete second;
    auto *again = new Vymodule(QString(), 100, 100, &top);
    // Three children again, with module4 taken, so the name is module5.
    QCOMPARE(again->name(), QString("module5"));
}

void TestVymodule::findLastMatch()
{
    Vymodule top("top", 400, 400);
    auto *a1 = new Vymodule("a", 100, 100, &top);
    auto *a2 = new Vymodule("a", 100, 100, &top);
    auto *p1 = new Vyport(QString(), &top);
    auto *p2 = new Vyport(QString(), &top);
    p1->setPropertyValueAt(0, "x");
    p2->setPropertyValueAt(0, "x");
    // Two wires join the same two ports in opposite directions, and both are then named n through
    // row 0.
    auto *w1 = new Vywire(p1, p2);
    auto *w2 = new Vywire(p2, p1);
    w1->setPropertyValueAt(0, "n");
    w2->setPropertyValueAt(0, "n");
    // Each find returns the match created last: a2, p2 and w2.
    QCOMPARE(top.findModule("a"), a2);
    QCOMPARE(top.findPort("x"), p2);
    QCOMPARE(top.findWire("n"), w2);
    // Lookups compare names case-sensitively, and an empty name finds nothing.
    QVERIFY(!top.findModule("A"));
    QVERIFY(!top.findPort("y"));
    QVERIFY(!top.findWire(""));
    Q_UNUSED(a1);
}

void TestVymodule::removePort()
{
    Vymodule top("top", 400, 400);
    auto *u1 = new Vymodule("u1", 100, 100, &top);
    auto *a = new Vyport("a", &top);
    auto *b = new Vyport("b", u1);
    new Vywire(a, b);
    QCOMPARE(top.wires.size(), 1);
    // Indices 5 and -1 fall outside the one-port list and are ignored.
    top.removePort(5);
    top.removePort(-1);
    QCOMPARE(top.ports.size(), 1);
    // Removing top's port a also drops the wire to it from top's list; u1's port b stays.
    top.removePort(0);
    QVERIFY(top.ports.isEmpty());
    QVERIFY(top.wires.isEmpty());
    QCOMPARE(u1->ports, QList<Vyport *>{b});
}

void TestVymodule::arrangePorts_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("inside");          // a child block, not a design
    QTest::addColumn<QStringList>("sides");    // one per port, in list order
    QTest::addColumn<QList<qreal>>("ys");       // initial y of each port
    QTest::addColumn<QStringList>("newSides");
    QTest::addColumn<QList<QPointF>>("places"); // positions after seating
    QTest::addColumn<qreal>("height");          // the block's height afterwards
    // Ports are seated in order of their initial y, not list order: the top port at -10 first,
    // then 50, 90 and 150. Four ports on a 200 high side are int(200 / 6) = 33 apart, at 33, 66,
    // 99 and 132, and the top port moves to the left side.
    QTest::newRow("three left and one top")
            << QSizeF(100, 200) << false << QStringList{"left", "left", "top", "left"} << QList<qreal>{50, 90, -10, 150}
            << QStringList{"left", "left", "left", "left"}
            << QList<QPointF>{{-10, 66}, {-10, 99}, {-10, 33}, {-10, 132}} << qreal(200);
    // A right port sits at x = width - 10, here 110; one port on a 120 high side lands at int(120
    // / 3) = 40.
    QTest::newRow("one right")
            << QSizeF(120, 120) << false << QStringList{"right"} << QList<qreal>{5}
            << QStringList{"right"} << QList<QPointF>{{110, 40}} << qreal(120);
    // Bottom and unknown sides both go right; middle, with the lower y of 20, is seated first at
    // 25, and bottom second at 50.
    QTest::newRow("bottom and unknown go right")
            << QSizeF(100, 100) << false << QStringList{"bottom", "middle"} << QList<qreal>{90, 20}
            << QStringList{"right", "right"} << QList<QPointF>{{90, 50}, {90, 25}} << qreal(100);
    // Equal y values keep list order: the first port gets 25, the second 50.
    QTest::newRow("ties keep list order")
            << QSizeF(100, 100) << false << QStringList{"left", "left"} << QList<qreal>{40, 40}
            << QStringList{"left", "left"} << QList<QPointF>{{-10, 25}, {-10, 50}} << qreal(100);
    // Each side is spaced on its own: one right port at int(90 / 3) = 30, and two left ports at 22
    // and 44 from 90 / 4 = 22.5.
    QTest::newRow("both groups")
            << QSizeF(90, 90) << false << QStringList{"right", "left", "top"} << QList<qreal>{0, 0, 0}
            << QStringList{"right", "left", "left"} << QList<QPointF>{{80, 30}, {-10, 22}, {-10, 44}} << qreal(90);
    // A step shorter than a port: the design grows to 25 per port and step.
    QTest::newRow("too low a design grows")
            << QSizeF(100, 20) << false << QStringList{"left"} << QList<qreal>{0}
            << QStringList{"left"} << QList<QPointF>{{-10, 25}} << qreal(75);
    // A child block does not grow: its port moves to the bottom side at x 0, y = 20 - 10 = 10, and
    // the height stays 20.
    QTest::newRow("too low a child block turns the corner")
            << QSizeF(100, 20) << true << QStringList{"left"} << QList<qreal>{0}
            << QStringList{"bottom"} << QList<QPointF>{{0, 10}} << qreal(20);
    // Five right ports need 7 steps of 25, so the design grows to 175; the single left port then
    // sits at int(175 / 3) = 58.
    QTest::newRow("a design grows by its longer side")
            << QSizeF(100, 100) << false << QStringList{"left", "right", "right", "right", "right", "right"}
            << QList<qreal>{0, 1, 2, 3, 4, 5} << QStringList{"left", "right", "right", "right", "right", "right"}
            << QList<QPointF>{{-10, 58}, {90, 25}, {90, 50}, {90, 75}, {90, 100}, {90, 125}} << qreal(175);
    // 70000 is the larger y, so that port comes second at 50 although it is first in the list.
    QTest::newRow("far below is placed last")
            << QSizeF(100, 100) << false << QStringList{"left", "left"} << QList<qreal>{70000, 10}
            << QStringList{"left", "left"} << QList<QPointF>{{-10, 50}, {-10, 25}} << qreal(100);
}

void TestVymodule::arrangePorts()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, inside);
    QFETCH(QStringList, sides);
    QFETCH(QList<qreal>, ys);
    QFETCH(QStringList, newSides);
    QFETCH(QList<QPointF>, places);
    QFETCH(qreal, height);
    Vymodule design("design", 900, 600);
    Vymodule *top = inside ? new Vymodule("block", int(size.width()), int(size.height()), &design)
                           : new Vymodule("top", int(size.width()), int(size.height()));
    // Only a standalone design is owned here; a child block is deleted with design at the end of
    // scope.
    std::unique_ptr<Vymodule> own(inside ? nullptr : top);
    for (int i = 0; i < sides.size(); ++i) {
        auto *port = new Vyport(QString(), top);
        port->side = sides[i];
        port->setPos(0, ys[i]);
    }
    top->arrangePorts();
    for (int i = 0; i < sides.size(); ++i) {
        QCOMPARE(top->ports[i]->side, newSides[i]);
        QCOMPARE(top->ports[i]->pos(), places[i]);
    }
    // Arranging may change the height, as the growing rows show, but never the width.
    QCOMPARE(top->rect.height(), height);
    QCOMPARE(top->rect.width(), size.width());
}

void TestVymodule::orderByYTies()
{
    Vymodule top("top", 100, 100);
    const QList<qreal> ys{30.9, 30.2, -4, 65535, 12};
    for (qreal y : ys)
        (new Vyport(QString(), &top))->setPos(0, y);
    // orderByY fills order with port indices by rising y: -4 at index 2, then 12 at index 4, the
    // two 30s, and 65535 last.
    int order[5] = {-1, -1, -1, -1, -1};
    orderByY(top.ports, order);
    // 30.9 and 30.2 both truncate to 30, so list order decides.
    QCOMPARE(QList<int>({order[0], order[1], order[2], order[3], order[4]}), QList<int>({2, 4, 0, 1, 3}));
    // An empty list is passed too, with order already filled.
    orderByY({}, order);
}

void TestVymodule::clampToParent_data()
{
    QTest::addColumn<QSizeF>("parent");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("point"); // in the child's coordinates
    QTest::addColumn<QPointF>("result");
    // The child's centre moves to the point and is then clamped so a margin of 35 stays: x becomes
    // 200 - 40 - 35 = 125, and y stays 50.
    QTest::newRow("far right") << QSizeF(200, 200) << QPointF(50, 50) << QPointF(500, 20) << QPointF(125, 50);
    // Clamped at the low end, both coordinates stop at the margin of 35.
    QTest::newRow("far up left") << QSizeF(200, 200) << QPointF(50, 50) << QPointF(-500, -500) << QPointF(35, 35);
    // With room on all sides the centre lands on the point: 50 + 30 - 20 = 60 and 50 + 40 - 20 =
    // 70.
    QTest::newRow("inside centres") << QSizeF(200, 200) << QPointF(50, 50) << QPointF(30, 40) << QPointF(60, 70);
    // In a 60 wide parent the upper bound, 60 - 40 - 35 = -15, is below the lower one, and x ends
    // at 35.
    QTest::newRow("narrow parent") << QSizeF(60, 200) << QPointF(35, 50) << QPointF(20, 20) << QPointF(35, 50);
    QTest::newRow("narrow parent far left") << QSizeF(60, 60) << QPointF(35, 35) << QPointF(-300, 300) << QPointF(35, 35);
}

void TestVymodule::clampToParent()
{
    QFETCH(QSizeF, parent);
    QFETCH(QPointF, start);
    QFETCH(QPointF, point);
    QFETCH(QPointF, result);
    Vymodule top("top", int(parent.width()), int(parent.height()));
    auto *child = new Vymodule("c", 40, 40, &top);
    child->setPos(start);
    child->clampToParent(point);
    QCOMPARE(child->pos(), result);
    // A top block has no parent to stay in.
    top.setPos(3, 4);
    top.clampToParent(QPointF(100, 100));
    QCOMPARE(top.pos(), QPointF(3, 4));
}

void TestVymodule::dragChildStaysInside()
{
    QGraphicsScene scene(-100, -100, 600, 500);
    QGraphicsView view(&scene);
    view.resize(700, 600);
    auto *top = new Vymodule("top", 200, 200);
    scene.addItem(top);
    auto *child = new Vymodule(QString(), 40, 40, top);
    child->setPos(50, 50);
    auto *other = new Vymodule(QString(), 40, 40, top);
    other->setPos(100, 120);
    other->setSelected(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint at = view.mapFromScene(70, 70);
    // With Control held, the press at (70, 70) drags the child it hits, not its parent top.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(child->mouseMode, 0);
    mouseMoveHeld(view.viewport(), view.mapFromScene(180, 75), Qt::LeftButton, Qt::ControlModifier);
    // Moving from (70, 70) to (180, 75) would put the child at (160, 55); x is held at 200 - 40 -
    // 35 = 125.
    QCOMPARE(child->pos(), QPointF(125, 55));
    mouseMoveHeld(view.viewport(), view.mapFromScene(400, 80), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ControlModifier, view.mapFromScene(400, 80));
    QCOMPARE(child->pos().x(), 125.0);
    // The further move keeps x at 125 and takes y to 50 + (80 - 70) = 60.
    QCOMPARE(child->pos().y(), 60.0);
    // Only the dragged child moves, though another one is selected.
    QCOMPARE(other->pos(), QPointF(100, 120));
    // The child's drag does not move its parent.
    QCOMPARE(top->pos(), QPointF(0, 0));
}

void TestVymodule::resizeRelease()
{
    QGraphicsScene scene(-100, -100, 600, 500);
    QGraphicsView view(&scene);
    view.resize(700, 600);
    auto *top = new Vymodule("top", 100, 100);
    scene.addItem(top);
    top->setPos(50, 50);
    auto *child = new Vymodule("c", 60, 40, top);
    child->setPos(35, 35);
    auto *small = new Vymodule("s", 20, 90, top);
    small->setPos(5, 5);
    auto *right = new Vyport("r", top);
    right->side = "right";
    right->setPos(100, 30);
    // snapToSide pulls a port onto its side; for inner on the 60 wide block, x 60 becomes 60 - 10
    // = 50.
    right->snapToSide(0, 0);
    auto *inner = new Vyport("i", child);
    inner->side = "right";
    inner->setPos(60, 10);
    inner->snapToSide(0, 0);
    QCOMPARE(inner->pos(), QPointF(50, 10));
    top->setSelected(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(top->handles[3]->isVisible());
    // The bottom-right handle, dragged to make the block 30 by 80.
    const QPoint at = view.mapFromScene(145, 145);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(top->mouseMode, 1);
    mouseMoveHeld(view.viewport(), at + QPoint(-70, -20));
    // During the drag only the outline changes; the rect stays 100 by 100 until release.
    QCOMPARE(top->rect.size(), QSizeF(100, 100));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-70, -20));
    // The drag asks for a width of 30, which is raised to 50, the same floor resizeTo keeps; the
    // height is 100 - 20 = 80.
    QCOMPARE(top->rect, QRectF(0, 0, 50, 80));
    QCOMPARE(top->pos(), QPointF(50, 50));
    QVERIFY(!top->outline->scene());
    // The port follows the right edge.
    QCOMPARE(right->pos(), QPointF(40, 30));
    // 60 >= 50 gives int(100 / 3); 40 < 80 stays.
    QCOMPARE(child->rect.size(), QSizeF(33, 40));
    // inner follows the right edge of its shrunk block: 33 - 10 = 23.
    QCOMPARE(inner->pos(), QPointF(23, 10));
    // 90 >= 80 gives int(160 / 3).
    QCOMPARE(small->rect.size(), QSizeF(20, 53));
    // Both are held inside the margin of the small parent.
    QCOMPARE(child->pos(), QPointF(35, 35));
    QCOMPARE(small->pos(), QPointF(35, 35));
}

void TestVymodule::previewPort_data()
{
    QTest::addColumn<QPointF>("at"); // in block coordinates
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("inout");
    QTest::addColumn<QPointF>("place");
    // A port near the top edge sits on that edge: x is the point minus 10, y is -10, and top ports
    // are inputs.
    QTest::newRow("near top") << QPointF(50, 2) << "top" << "input" << QPointF(40, -10);
    // Right and bottom ports are outputs, placed at 100 - 10 = 90 on their edge.
    QTest::newRow("near right") << QPointF(98, 50) << "right" << "output" << QPointF(90, 40);
    QTest::newRow("near bottom") << QPointF(30, 95) << "bottom" << "output" << QPointF(20, 90);
    QTest::newRow("near left") << QPointF(3, 60) << "left" << "input" << QPointF(-10, 50);
    // A point equally far from two or more sides gets a left port: (50, 50) is 50 from all four,
    // and (80, 80) is 20 from both right and bottom.
    QTest::newRow("centre goes left") << QPointF(50, 50) << "left" << "input" << QPointF(-10, 40);
    QTest::newRow("diagonal goes left") << QPointF(80, 80) << "left" << "input" << QPointF(-10, 70);
}

void TestVymodule::previewPort()
{
    QFETCH(QPointF, at);
    QFETCH(QString, side);
    QFETCH(QString, inout);
    QFETCH(QPointF, place);
    QObject area;
    // The block reads the tool word from this object, the scene's parent.
    area.setProperty("toolWord", "Port");
    QGraphicsScene scene(-100, -100, 400, 400, &area);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *top = new Vymodule("top", 100, 100);
    scene.addItem(top);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The pointer starts outside the block so that the next move is an entry.
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    QVERIFY(!top->previewPort);
    mouseMoveHeld(view.viewport(), view.mapFromScene(20, 20), Qt::NoButton);
    QVERIFY(top->previewPort);
    // While it exists, the preview is a real member of ports, named port.
    QCOMPARE(top->ports, QList<Vyport *>{top->previewPort});
    QCOMPARE(top->previewPort->name(), QString("port"));
    mouseMoveHeld(view.viewport(), view.mapFromScene(at), Qt::NoButton);
    QCOMPARE(top->previewPort->side, side);
    QCOMPARE(top->previewPort->propertyValue("Inout"), inout);
    QCOMPARE(top->previewPort->pos(), place);
    QCOMPARE(top->previewPort->rect.size(), QSizeF(20, 20));
    // Leaving the block deletes the preview and empties ports again.
    mouseMoveHeld(view.viewport(), view.mapFromScene(-80, -80), Qt::NoButton);
    QVERIFY(!top->previewPort);
    QVERIFY(top->ports.isEmpty());
}

void TestVymodule::previewFollowsUnderPointer()
{
    QObject area;
    area.setProperty("toolWord", "Port");
    QGraphicsScene scene(-100, -100, 400, 400, &area);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *top = new Vymodule("top", 100, 100);
    scene.addItem(top);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(50, 2), Qt::NoButton);
    QVERIFY(top->previewPort);
    // The pointer is over the preview now; it keeps following along the edge
    // and does not grow as a hovered port would.
    mouseMoveHeld(view.viewport(), view.mapFromScene(53, 3), Qt::NoButton);
    // x follows the pointer, 53 - 10 = 43, and y stays on the top edge at -10.
    QCOMPARE(top->previewPort->pos(), QPointF(43, -10));
    mouseMoveHeld(view.viewport(), view.mapFromScene(58, 4), Qt::NoButton);
    QCOMPARE(top->previewPort->pos(), QPointF(48, -10));
    // The preview keeps its 20 by 20 size while the pointer is over it.
    QCOMPARE(top->previewPort->rect.size(), QSizeF(20, 20));
}

void TestVymodule::previewMovesIntoChild()
{
    QObject area;
    area.setProperty("toolWord", "Port");
    QGraphicsScene scene(-100, -100, 400, 400, &area);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *top = new Vymodule("top", 200, 200);
    scene.addItem(top);
    auto *child = new Vymodule("c", 60, 60, top);
    child->setPos(70, 70);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(20, 100), Qt::NoButton);
    QVERIFY(top->previewPort);
    QVERIFY(!child->previewPort);
    // (100, 72) is inside the child at local (30, 2), near its top, so the preview leaves top for
    // the child.
    mouseMoveHeld(view.viewport(), view.mapFromScene(100, 72), Qt::NoButton);
    QVERIFY(!top->previewPort);
    QVERIFY(top->ports.isEmpty());
    QVERIFY(child->previewPort);
    QCOMPARE(child->previewPort->side, QString("top"));
    // (190, 100) is past the child, which spans 70 to 130, and near top's right edge, so the
    // preview returns to top.
    mouseMoveHeld(view.viewport(), view.mapFromScene(190, 100), Qt::NoButton);
    QVERIFY(!child->previewPort);
    QVERIFY(child->ports.isEmpty());
    QVERIFY(top->previewPort);
    QCOMPARE(top->previewPort->side, QString("right"));
    QCOMPARE(top->ports.size(), 1);
    // Another tool word leaves the block alone.
    mouseMoveHeld(view.viewport(), view.mapFromScene(-80, -80), Qt::NoButton);
    area.setProperty("toolWord", "Connect");
    // With Connect as the tool, entering the block makes no preview.
    mouseMoveHeld(view.viewport(), view.mapFromScene(20, 100), Qt::NoButton);
    QVERIFY(!top->previewPort);
    QVERIFY(top->ports.isEmpty());
}

void TestVymodule::previewFollowsToolUnderPointer_data()
{
    QTest::addColumn<bool>("inChild"); // the pointer rests over the child block, else over the top block
    QTest::addColumn<QString>("away"); // the tool word the Port tool gives way to
    QTest::newRow("top block, back to Select") << false << "Select";
    QTest::newRow("top block, to Connect") << false << "Connect";
    QTest::newRow("child block, back to Select") << true << "Select";
    QTest::newRow("child block, to Module") << true << "Module";
}

// The tool changes while the pointer is already over a block: the next move
// brings the preview as entering would have, and takes it away again when
// the tool is no longer Port.
void TestVymodule::previewFollowsToolUnderPointer()
{
    QFETCH(bool, inChild);
    QFETCH(QString, away);
    QObject area;
    area.setProperty("toolWord", "Select");
    QGraphicsScene scene(-100, -100, 400, 400, &area);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *top = new Vymodule("top", 200, 200);
    scene.addItem(top);
    auto *child = new Vymodule("c", 60, 60, top);
    child->setPos(70, 70);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    Vymodule *under = inChild ? child : top;
    Vymodule *other = inChild ? top : child;
    // Near the right edge of the block under the pointer.
    const QPointF rest = under->mapToScene(under->rect.width() - 3, under->rect.height() / 2);
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(rest), Qt::NoButton);
    // With Select the block shows no preview.
    QVERIFY(!under->previewPort);

    area.setProperty("toolWord", "Port");
    // The pointer has not left the block; this move alone, after the word becomes Port, brings the
    // preview.
    mouseMoveHeld(view.viewport(), view.mapFromScene(rest), Qt::NoButton);
    QVERIFY(under->previewPort);
    QCOMPARE(under->ports, QList<Vyport *>{under->previewPort});
    QCOMPARE(under->previewPort->name(), QString("port"));
    QCOMPARE(under->previewPort->side, QString("right"));
    QCOMPARE(under->previewPort->propertyValue("Inout"), QString("output"));
    // The scene point is rounded through the view's pixels, so the expected y is where the pointer
    // really lands.
    const QPointF point = under->mapFromScene(view.mapToScene(view.mapFromScene(rest)));
    QCOMPARE(under->previewPort->pos(), QPointF(under->rect.width() - 10, point.y() - 10));
    QVERIFY(!other->previewPort);
    QVERIFY(other->ports.isEmpty());
    // A move along follows as always.
    mouseMoveHeld(view.viewport(), view.mapFromScene(rest) + QPoint(0, 5), Qt::NoButton);
    QCOMPARE(under->previewPort->side, QString("right"));
    // Moving five pixels down moves the preview down as well.
    QVERIFY(under->previewPort->pos().y() > point.y() - 10);

    area.setProperty("toolWord", away);
    // The first move after the word changes away from Port removes the preview, whichever block
    // holds it.
    mouseMoveHeld(view.viewport(), view.mapFromScene(rest), Qt::NoButton);
    QVERIFY(!under->previewPort);
    QVERIFY(under->ports.isEmpty());
    QVERIFY(!other->previewPort);
    QVERIFY(other->ports.isEmpty());
}

void TestVymodule::tooltipFromComment()
{
    QObject area;
    area.setProperty("toolWord", "Select");
    QGraphicsScene scene(-100, -100, 400, 400, &area);
    QGraphicsView view(&scene);
    view.resize(500, 500);
    auto *top = new Vymodule("top", 100, 100);
    scene.addItem(top);
    top->setPropertyValue("Comment", "an adder");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(50, 50), Qt::NoButton);
    // Hovering with Select sets the tooltip to the Comment text.
    QCOMPARE(top->toolTip(), QString("an adder"));
    QVERIFY(!top->previewPort);
    // An emptied Comment leaves the last tooltip.
    top->setPropertyValue("Comment", "");
    mouseMoveHeld(view.viewport(), view.mapFromScene(-50, -50), Qt::NoButton);
    mouseMoveHeld(view.viewport(), view.mapFromScene(50, 50), Qt::NoButton);
    QCOMPARE(top->toolTip(), QString("an adder"));
}

void TestVymodule::toolWordWithoutArea()
{
    QCOMPARE(Vymodule::toolWord(nullptr), QString());
    QGraphicsScene plain;
    // A null scene gives a null string; a scene with no parent, or whose parent lacks the
    // property, reads as Select.
    QCOMPARE(Vymodule::toolWord(&plain), QString("Select"));
    QObject withoutWord;
    QGraphicsScene owned(&withoutWord);
    QCOMPARE(Vymodule::toolWord(&owned), QString("Select"));
    withoutWord.setProperty("toolWord", "Delete");
    QCOMPARE(Vymodule::toolWord(&owned), QString("Delete"));
}

void TestVymodule::modelIconCapsMarkers()
{
    // Builds a 160 square block with the given ports plus one on an unknown side, and renders its
    // icon.
    const auto iconWith = [](int leftPorts, int topPorts) {
        Vymodule block("adder", 160, 160);
        for (int i = 0; i < leftPorts; ++i)
            (new Vyport(QString(), &block))->side = "left";
        for (int i = 0; i < topPorts; ++i)
            (new Vyport(QString(), &block))->side = "top";
        (new Vyport(QString(), &block))->side = "nowhere";
        return Vymodule::modelIcon(&block).toImage();
    };
    const QImage ten = iconWith(10, 2);
    // The icon is 250 by 250 with an alpha channel, whatever the block.
    QCOMPARE(ten.size(), QSize(250, 250));
    QVERIFY(ten.hasAlphaChannel());
    QCOMPARE(qAlpha(ten.pixel(2, 2)), 0); // the corners stay transparent
    // Ports after the tenth of a side are not drawn.
    QCOMPARE(iconWith(12, 2), ten);
    // Nine left ports, or a third top port, change the image, so at most ten ports are drawn per
    // side.
    QVERIFY(iconWith(9, 2) != ten);
    QVERIFY(iconWith(10, 3) != ten);
    // A null block still gives a 250 by 250 icon.
    QCOMPARE(Vymodule::modelIcon(nullptr).size(), QSize(250, 250));
}

void TestVymodule::gradientStops()
{
    const QColor c("#d3d3d3");
    const QLinearGradient g = blockGradient(QPointF(1, 2), QPointF(1, 80), c);
    QCOMPARE(g.start(), QPointF(1, 2));
    QCOMPARE(g.finalStop(), QPointF(1, 80));
    QCOMPARE(g.spread(), QGradient::ReflectSpread);
    const QGradientStops stops = g.stops();
    QCOMPARE(stops.size(), 7);
    // The stops are symmetric about 0.5: darkest at both ends, the plain colour in two bands,
    // lightest in the middle; ReflectSpread mirrors the pattern past the end points.
    const QList<qreal> at{0, 0.05, 0.13, 0.5, 0.87, 0.95, 1};
    const QList<QColor> colours{c.darker(250), c, c, c.lighter(150), c, c, c.darker(250)};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(stops[i].first, at[i]);
        QCOMPARE(stops[i].second, colours[i]);
    }
}

void TestVymodule::paintOffscreen()
{
    QGraphicsScene scene(-50, -50, 400, 300);
    auto *top = new Vymodule("top", 300, 200);
    scene.addItem(top);
    auto *child = new Vymodule(QString(), 100, 80, top);
    child->setPos(40, 40);
    // A colour name that QColor cannot parse must not stop the block from painting.
    child->setPropertyValue("Color", "no such colour");
    auto *leaf = new Vymodule("leaf", 60, 40, top);
    leaf->setPos(180, 100);
    new Vyport("p", child);
    top->setSelected(true);
    // renderScene paints the scene off screen, and that paint is what shows the selected block's
    // handles.
    const QImage first = renderScene(scene);
    QVERIFY(top->handles[0]->isVisible());
    QVERIFY(!child->handles[0]->isVisible());
    QCOMPARE(top->opacity(), 0.9);
    top->setSelected(false);
    child->setSelected(true);
    renderScene(scene);
    QVERIFY(!top->handles[0]->isVisible());
    // Handles follow selection on the next paint: the child's appear and top's disappear.
    QVERIFY(child->handles[0]->isVisible());
    QVERIFY(!first.isNull());
}

void TestVymodule::destroyTopWithWires()
{
    auto scene = std::make_unique<QGraphicsScene>();
    auto *top = new Vymodule("top", 400, 400);
    scene->addItem(top);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    auto *u2 = new Vymodule("u2", 100, 100, top);
    auto *nested = new Vymodule("n", 60, 60, u2);
    auto *clk = new Vyport("clk", top);
    auto *y = new Vyport("y", u1);
    y->setPropertyValue("Inout", "output");
    auto *a = new Vyport("a", u2);
    auto *deep = new Vyport("d", nested);
    new Vywire(y, a);
    new Vywire(clk, a);
    new Vywire(clk, deep);
    new Vywire(deep, y);
    auto *kept = new Vywire(clk, y);
    // All five wires sit on top's list; u1 lists none, though y is its port.
    QCOMPARE(top->wires.size(), 5);
    QVERIFY(u1->wires.isEmpty());
    // Deleting a nested block takes its wires along.
    delete u2;
    // Deleting u2 takes the four wires that touch a or the nested block's port d, leaving the one
    // from clk to y.
    QCOMPARE(top->wires, QList<Vywire *>{kept});
    QCOMPARE(top->modules, QList<Vymodule *>{u1});
    // Whole design, through the scene.
    QCOMPARE(kept->owner(), top);
    renderScene(*scene);
    // clear deletes top with its blocks, ports and wires, leaving no item behind.
    scene->clear();
    QVERIFY(scene->items().isEmpty());
    // And a design that is deleted while its scene lives on.
    auto *again = new Vymodule("again", 300, 300);
    scene->addItem(again);
    auto *b = new Vymodule("b", 100, 100, again);
    auto *p = new Vyport("p", again);
    new Vywire(p, new Vyport("q", b));
    // Deleting a design that is still in its scene also takes its child blocks, ports and wires
    // out of the scene.
    delete again;
    QVERIFY(scene->items().isEmpty());
}

void TestVymodule::freeNames_data()
{
    QTest::addColumn<QString>("own");       // the block's own Name
    QTest::addColumn<QString>("kind");      // the siblings: "blocks", "ports" or "both"
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // Siblings x0 and x1 do not block x2, because the search starts at the number asked.
    QTest::newRow("free as asked") << "top" << "both" << QStringList{"x0", "x1"} << 2 << "x2";
    // x1 and x2 are taken, so the next free name is x3, although x4 is taken too.
    QTest::newRow("taken goes to the next free") << "top" << "both" << QStringList{"x1", "x2", "x4"} << 1 << "x3";
    QTest::newRow("numbers below are not looked at") << "top" << "both" << QStringList{"x3"} << 3 << "x4";
    // Only exact names count: y2, x and x22 leave x2 free.
    QTest::newRow("other stems do not count") << "top" << "both" << QStringList{"y2", "x", "x22"} << 2 << "x2";
    QTest::newRow("no siblings") << "top" << "both" << QStringList{} << 7 << "x7";
    // Child blocks, ports and the design share the names of one design.
    QTest::newRow("the block's own Name") << "x1" << "both" << QStringList{} << 1 << "x2";
    // x1 and x2 are siblings and x3 is the block's own name, so x4.
    QTest::newRow("the own Name after siblings") << "x3" << "both" << QStringList{"x1", "x2"} << 1 << "x4";
    QTest::newRow("ports count for blocks") << "top" << "ports" << QStringList{"x1", "x2"} << 1 << "x3";
    QTest::newRow("blocks count for ports") << "top" << "blocks" << QStringList{"x5"} << 5 << "x6";
    // Names compare whole: x21 and x22 do not take x1.
    QTest::newRow("a stem ending in digits") << "top" << "both" << QStringList{"x21", "x22"} << 1 << "x1";
}

void TestVymodule::freeNames()
{
    QFETCH(QString, own);
    QFETCH(QString, kind);
    QFETCH(QStringList, siblings);
    QFETCH(int, number);
    QFETCH(QString, expected);
    // The same answer for child blocks and for ports.
    Vymodule top(own, 400, 400);
    for (const QString &name : siblings) {
        if (kind != "ports")
            new Vymodule(name, 50, 50, &top);
        if (kind != "blocks") {
            new Vyport(QString(), &top);
            // The port is named through its Name row after it is created.
            top.ports.last()->setPropertyValueAt(Vyport::NameRow, name);
        }
    }
    QCOMPARE(top.freeBlockName("x", number), expected);
    QCOMPARE(top.freePortName("x", number), expected);
    auto *other = new Vymodule("other", 50, 50, &top);
    // A block looks only at its own children and its own name: other has neither child nor clash,
    // so it gets the number asked, whatever top's children hold.
    QCOMPARE(other->freeBlockName("x", number), QString("x%1").arg(number));
}

// The names a block knows follow every change of its children, however it
// is made: the dock, code that keeps the model quiet, a deletion, a move.
void TestVymodule::freeNamesFollowChanges()
{
    // Creates an unnamed child under parent and returns the name it was given.
    const auto child = [](Vymodule *parent) { return (new Vymodule(QString(), 100, 100, parent))->name(); };
    // The start-up design is "module1": its first child is not.
    Vymodule top("module1", 900, 600);
    auto *a = new Vymodule(QString(), 100, 100, &top);
    QCOMPARE(a->name(), QString("module2"));
    // Renamed in the dock: "module2" is free again.
    QStandardItemModel *rows = a->propertyModel();
    QVERIFY(rows->setData(rows->index(Vymodule::NameRow, 1), "module3"));
    // After the rename, module2 is free again, and the search from 2 finds it.
    QCOMPARE(child(&top), QString("module2"));
    Vymodule *b = top.modules.last();
    // Renamed with the model quiet, as the design-file reader names blocks.
    {
        const QSignalBlocker quiet(b->propertyModel());
        b->setPropertyValueAt(Vymodule::NameRow, "module4");
    }
    // A rename made with signals blocked is still seen: from 3, module3 (a) and module4 (b) are
    // taken, so module5.
    QCOMPARE(child(&top), QString("module5"));
    delete a;
    // Deleting a frees module3.
    QCOMPARE(child(&top), QString("module3"));
    // A block moved into another design leaves its name behind.
    Vymodule elsewhere("elsewhere", 400, 400);
    b->setParentItem(&elsewhere);
    // b has left for another design: from 3, module3 is taken and module4 is free again.
    QCOMPARE(child(&top), QString("module4"));
    // elsewhere now holds b, so from 2 it hands out module2.
    QCOMPARE(child(&elsewhere), QString("module2"));
    top.setName("module6");
    // top's own new name counts too: from 4, module4 and module5 are children and module6 is top
    // itself, so module7.
    QCOMPARE(child(&top), QString("module7"));

    // Ports read from a file: the automatic names are searched past, and a
    // name freed inside what a search went past is found again.
    Vymodule q("q", 400, 400);
    for (int n = 5; n < 10; ++n) {
        auto *port = new Vyport(QString(), &q);
        const QSignalBlocker quiet(port->propertyModel());
        port->setPropertyValueAt(Vyport::NameRow, QString("p%1").arg(n));
    }
    auto *tenth = new Vyport(QString(), &q);
    // p5 to p9 were named with signals blocked; from 6 every name up to p9 is taken, so p10.
    QCOMPARE(tenth->name(), QString("p10"));
    delete q.findPort("p7");
    tenth->setPropertyValueAt(Vyport::NameRow, "z");
    // Five ports remain, so the search from 6 finds p7, freed by the deletion.
    QCOMPARE((new Vyport(QString(), &q))->name(), QString("p7"));
    // From 7, p8 and p9 are taken, and p10 was freed by the rename to z.
    QCOMPARE((new Vyport(QString(), &q))->name(), QString("p10"));

    // Stems that end in digits: "mux2" + 1 is "mux21".
    Vymodule r("r", 400, 400);
    new Vymodule("mux21", 50, 50, &r);
    new Vymodule("mux22", 50, 50, &r);
    // The stem mux2 with 1 gives mux21; mux21 and mux22 are taken, so mux23.
    QCOMPARE(r.freeBlockName("mux2", 1), QString("mux23"));
    delete r.findModule("mux21");
    // Deleting mux21 frees it for the same request.
    QCOMPARE(r.freeBlockName("mux2", 1), QString("mux21"));
}

void TestVymodule::adoptPastedItems()
{
    QGraphicsScene scene(-100, -100, 800, 600);
    auto *top = new Vymodule("top", 500, 400);
    scene.addItem(top);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    u1->setPos(50, 50);
    auto *a = new Vyport(QString(), u1);
    a->setPropertyValueAt(Vyport::NameRow, "a");
    a->side = "left";
    auto *model = new Vymodule("m", 100, 100, top);
    model->setPropertyValue("Type", "model");

    // A block pasted twice from clipboard text: each copy gets a free name.
    const QString text = DesignDocument().toText(u1);
    for (const QString &expected : {QString("u2"), QString("u3")}) {
        DesignDocument paste;
        auto *copy = qgraphicsitem_cast<Vymodule *>(paste.fromText(text));
        QVERIFY(copy);
        QVERIFY(!copy->graphicsEffect()); // read as a top block
        top->adopt(copy);
        // u1 already exists, so the two copies are named u2 and then u3.
        QCOMPARE(copy->name(), expected);
        QCOMPARE(copy->parentItem(), top);
        QCOMPARE(copy->scene(), &scene);
        QCOMPARE(top->modules.count(copy), 1);
        QVERIFY(copy->shadow);
        QCOMPARE(copy->graphicsEffect(), copy->shadow);
        // The copy's port a belongs to the copy, not to u1.
        QCOMPARE(copy->findPort("a")->block(), copy);
    }
    // Adopting again changes nothing.
    Vymodule *last = top->modules.last();
    // Adopting a block that is already a child neither lists it twice nor renames it.
    top->adopt(last);
    QCOMPARE(top->modules.count(last), 1);
    QCOMPARE(last->name(), QString("u3"));

    // A copied port takes a free name and the rows of its new block.
    auto *copied = new Vyport(QString("a"));
    copied->copyFrom(a);
    u1->adopt(copied);
    // a is taken on u1, so the copied port is named a1.
    QCOMPARE(copied->name(), QString("a1"));
    QCOMPARE(u1->ports, (QList<Vyport *>{a, copied}));
    // On u1 the port has no Connect row; moved to the model-typed block, it gains one and keeps
    // the name a1.
    QVERIFY(!copied->hasConnectRow());
    model->adopt(copied);
    QCOMPARE(u1->ports, QList<Vyport *>{a});
    QCOMPARE(model->ports, QList<Vyport *>{copied});
    QCOMPARE(copied->name(), QString("a1"));
    QVERIFY(copied->hasConnectRow());
    QCOMPARE(valueModes(copied->propertyModel(), 0, copied->propertyCount() - 1), QString("RRRRRDD"));
    auto *empty = new Vyport(QString());
    model->adopt(empty);
    // An unnamed port takes the stem p, giving p1.
    QCOMPARE(empty->name(), QString("p1"));

    // A block never goes inside itself.
    u1->adopt(top);
    QVERIFY(!top->parentItem());
    top->adopt(top);
    QVERIFY(!top->parentItem());
    scene.clear();
}

void TestVymodule::parentChangeKeepsListsRight()
{
    QGraphicsScene scene;
    auto *top = new Vymodule("top", 500, 400);
    scene.addItem(top);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    auto *u2 = new Vymodule("u2", 100, 100, top);
    auto *a = new Vyport("a", u1);
    auto *b = new Vyport("b", u2);
    auto *clk = new Vyport("clk", top);
    QPointer<Vywire> inside = new Vywire(clk, a);
    QPointer<Vywire> other = new Vywire(clk, b);

    // Moved within the design: lists follow, the wires stay.
    a->setParentItem(u2);
    QVERIFY(u1->ports.isEmpty());
    // a is appended after b in u2's list.
    QCOMPARE(u2->ports, (QList<Vyport *>{b, a}));
    QVERIFY(inside);
    // u2 moves under u1 and leaves top's list; both wires stay because every port is still in one
    // design.
    u2->setParentItem(u1);
    QCOMPARE(top->modules, QList<Vymodule *>{u1});
    QCOMPARE(u1->modules, QList<Vymodule *>{u2});
    QCOMPARE(top->wires.size(), 2);

    // Taken to another design: the wires to it go, nothing is left pointing at it.
    auto *elsewhere = new Vymodule("elsewhere", 300, 300);
    scene.addItem(elsewhere);
    // elsewhere is a second top in the same scene: crossing designs deletes both wires to ports
    // now under u2, which the QPointers show as null.
    elsewhere->adopt(u2);
    QVERIFY(u1->modules.isEmpty());
    QCOMPARE(elsewhere->modules, QList<Vymodule *>{u2});
    QVERIFY(!inside);
    QVERIFY(!other);
    QVERIFY(top->wires.isEmpty());
    QVERIFY(clk->attachedWires().isEmpty());
    QVERIFY(a->attachedWires().isEmpty() && b->attachedWires().isEmpty());

    // A whole design pasted into another brings its wires to the new top.
    auto *design = new Vymodule("design", 200, 200);
    auto *d1 = new Vymodule("d1", 50, 50, design);
    QPointer<Vywire> carried = new Vywire(new Vyport("x", design), new Vyport("y", d1));
    // design is a top with a wire of its own; once adopted, that wire moves to top's list.
    top->adopt(design);
    QVERIFY(carried);
    QCOMPARE(carried->owner(), top);
    QCOMPARE(top->wires, QList<Vywire *>{carried.data()});
    QVERIFY(design->wires.isEmpty());
    QCOMPARE(design->ports.first()->attachedWires(), QList<Vywire *>{carried.data()});

    // Taken out of the scene a block leaves its parent's list too.
    QPointer<Vyport> gone = b;
    // Removing u2 from the scene takes it off elsewhere's list before any deletion.
    scene.removeItem(u2);
    QVERIFY(elsewhere->modules.isEmpty());
    delete u2;
    QVERIFY(!gone);
    // Deleting a block clears every pointer to what it held.
    QPointer<Vyport> x = design->ports.first();
    // Deleting design deletes its ports and the carried wire, and top's list empties.
    delete design;
    QVERIFY(!x);
    QVERIFY(!carried);
    QVERIFY(top->wires.isEmpty());
    scene.clear();
}

// A deleted block takes along the wires to its ports and to those of the
// blocks inside it, and only those; the others keep their order.
void TestVymodule::deleteBlockTakesItsWires()
{
    QGraphicsScene scene;
    auto *top = new Vymodule("top", 900, 600);
    scene.addItem(top);
    auto *wide = new Vymodule("wide", 200, 300, top);
    auto *inner = new Vymodule("inner", 60, 60, wide);
    auto *other = new Vymodule("other", 100, 100, top);
    auto *far = new Vyport("far", other);
    QList<Vyport *> outside;
    QList<QPointer<Vywire>> gone;
    QList<Vywire *> kept;
    // Fifty top ports are each wired to a new port of wide; every tenth is also wired to far, five
    // kept wires in all.
    for (int i = 0; i < 50; ++i) {
        outside << new Vyport(QString(), top);
        gone << new Vywire(new Vyport(QString(), wide), outside.last());
        if (i % 10 == 0)
            kept << new Vywire(outside.last(), far);
    }
    gone << new Vywire(new Vyport("deep", inner), outside.first());
    gone << new Vywire(far, wide->ports.first());
    // 50 wires to wide, 5 kept, plus one from inner's deep and one from far to wide: 57.
    QCOMPARE(top->wires.size(), 57);
    // outside.first has its wire to wide, its kept wire and the wire from deep.
    QCOMPARE(outside.first()->attachedWires().size(), 3);

    delete wide;
    // Only the five kept wires remain, in the order they were created.
    QCOMPARE(top->wires, kept);
    for (const QPointer<Vywire> &wire : gone)
        QVERIFY(!wire);
    QCOMPARE(far->attachedWires(), kept);
    for (int i = 0; i < outside.size(); ++i)
        QCOMPARE(outside.at(i)->attachedWires().size(), i % 10 == 0 ? 1 : 0);
    QCOMPARE(top->modules, QList<Vymodule *>{other});
    scene.clear();
}

void TestVymodule::resizeToReseats()
{
    QGraphicsScene scene;
    auto *top = new Vymodule("top", 400, 300);
    scene.addItem(top);
    auto *c = new Vymodule("c", 100, 100, top);
    c->setPos(100, 100);
    auto *child = new Vymodule("inner", 60, 80, c);
    auto *right = new Vyport("r", c);
    right->side = "right";
    right->setPos(90, 40);
    auto *bottom = new Vyport("b", c);
    bottom->side = "bottom";
    bottom->setPos(40, 90);
    auto *in = new Vyport("in", top);
    in->side = "left";
    in->setPos(-10, 50);
    auto *wire = new Vywire(in, right);

    // The right port follows the new right edge to 160 - 10 = 150, and the bottom port follows the
    // bottom edge to 70 - 10 = 60.
    c->resizeTo(160, 70);
    QCOMPARE(c->rect, QRectF(0, 0, 160, 70));
    QCOMPARE(right->pos(), QPointF(150, 40));
    QCOMPARE(right->side, QString("right"));
    QCOMPARE(bottom->pos(), QPointF(40, 60));
    // The wire ends where the port now is.
    QCOMPARE(wire->mapToScene(wire->segments[2].p2()), right->mapToScene(right->rect.center()));
    // The inner block, higher than the new height, is shrunk.
    QCOMPARE(child->rect.size(), QSizeF(60, 46));
    // Never below 50 by 50; a port beyond the new end turns the corner.
    c->resizeTo(10, 20);
    QCOMPARE(c->rect, QRectF(0, 0, 50, 50));
    // On a 50 by 50 block, y 40 is the bottom edge place, 50 - 10.
    QCOMPARE(right->pos(), QPointF(30, 40));
    QCOMPARE(right->side, QString("bottom"));
    scene.clear();
}

// QTEST_MAIN builds a QApplication, needed for the views and graphics effects used here.
QTEST_MAIN(TestVymodule)
#include "tst_vymodule.moc"
