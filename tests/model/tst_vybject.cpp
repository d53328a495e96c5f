/*
 * Tests the Vybject base item: where its four corner handles sit, how a corner handle's drag
 * changes a box, and how a press decides between moving and resizing. A press on an unselected
 * item moves it (mouseMode 0); a press on a visible handle of a selected item starts a resize
 * (mouseMode 1). During a resize only an outline follows the pointer, and the box changes on
 * release. The handles become visible through paint, so the view tests wait for the first paint.
 */
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

#include "focus.h"
#include "mousemove.h"
#include "vybject.h"

namespace {
// Shows the handles exactly when the item is selected, on every paint.
class Item : public Vybject
{
public:
    Item() : Vybject(100, 50, "b") {}
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { showHandles(isSelected()); }
};
}

class TestVybject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handlePlaces();
    void drag_data();
    void drag();
    void pressOnUnselectedMoves();
    void handleDragResizes_data();
    void handleDragResizes();
};

void TestVybject::handlePlaces()
{
    Item item;
    QCOMPARE(item.handles.size(), 4);
    // Handles are 10 square at the inner corners of the 100 by 50 box: 90 = 100 - 10 and 40 = 50 -
    // 10; index i holds corner i.
    const QList<QPointF> expected{{0, 0}, {90, 0}, {0, 40}, {90, 40}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(item.handles[i]->corner, i);
        QCOMPARE(item.handles[i]->pos(), expected[i]);
        QCOMPARE(item.handles[i]->rect(), QRectF(0, 0, 10, 10));
        // 3 is QGraphicsRectItem's type; the handles start hidden.
        QCOMPARE(item.handles[i]->type(), 3);
        QVERIFY(!item.handles[i]->isVisible());
    }
    item.showHandles(true);
    QVERIFY(item.handles[3]->isVisible());
    item.showHandles(false);
    QVERIFY(!item.handles[3]->isVisible());
}

void TestVybject::drag_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QRectF>("result");
    // Bottom-right adds the drag to the size: 100 + 30 = 130, 50 - 20 = 30.
    QTest::newRow("bottom-right") << 3 << QRectF(0, 0, 130, 30);
    // Top-left moves the origin by the drag and shrinks the size by it: 100 - 30 = 70, 50 + 20 =
    // 70.
    QTest::newRow("top-left") << 0 << QRectF(30, -20, 70, 70);
    QTest::newRow("top-right") << 1 << QRectF(0, -20, 130, 70);
    QTest::newRow("bottom-left") << 2 << QRectF(30, 0, 70, 30);
    // A corner outside 0 to 3 leaves the box as it was.
    QTest::newRow("other corner") << 7 << QRectF(0, 0, 100, 50);
}

void TestVybject::drag()
{
    QFETCH(int, corner);
    QFETCH(QRectF, result);
    Item item;
    Focus handle(10, corner, &item);
    double x = 0, y = 0, w = 100, h = 50;
    handle.applyDrag(x, y, w, h, 30, -20);
    QCOMPARE(QRectF(x, y, w, h), result);
}

void TestVybject::pressOnUnselectedMoves()
{
    QGraphicsScene scene(0, 0, 400, 300);
    QGraphicsView view(&scene);
    view.resize(500, 400);
    auto *item = new Item;
    scene.addItem(item);
    item->setPos(50, 50);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A press on the hidden handle's corner moves the item.
    const QPoint at = view.mapFromScene(145, 95);
    // Scene (145, 95) is item-local (95, 45), inside the square of the bottom-right handle.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(item->mouseMode, 0);
    QVERIFY(!item->grabbedHandle);
    mouseMoveHeld(view.viewport(), at + QPoint(20, 10));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 10));
    // The drag by (20, 10) moves the item from (50, 50), and the size is kept.
    QCOMPARE(item->pos(), QPointF(70, 60));
    QCOMPARE(item->rect.size(), QSizeF(100, 50));
}

void TestVybject::handleDragResizes_data()
{
    QTest::addColumn<QPointF>("grab"); // scene point inside a handle
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRectF>("sceneRect");
    QTest::newRow("bottom-right grows") << QPointF(145, 95) << QPoint(30, -20) << QRectF(50, 50, 130, 30);
    QTest::newRow("top-left") << QPointF(55, 55) << QPoint(30, -20) << QRectF(80, 30, 70, 70);
    // Dragging 120 to the left from width 100 gives a width of -20.
    QTest::newRow("no minimum in the base") << QPointF(145, 95) << QPoint(-120, 0) << QRectF(50, 50, -20, 50);
}

void TestVybject::handleDragResizes()
{
    QFETCH(QPointF, grab);
    QFETCH(QPoint, by);
    QFETCH(QRectF, sceneRect);
    QGraphicsScene scene(-200, -200, 800, 600);
    QGraphicsView view(&scene);
    view.resize(900, 700);
    auto *item = new Item;
    scene.addItem(item);
    item->setPos(50, 50);
    // Selected before showing, so the first paint reveals the handles that QTRY_VERIFY waits for.
    item->setSelected(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(item->handles[3]->isVisible());
    const QPoint at = view.mapFromScene(grab);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(item->mouseMode, 1);
    QVERIFY(item->grabbedHandle);
    // Moving shows the outline but leaves the item as it was.
    mouseMoveHeld(view.viewport(), at + by);
    QCOMPARE(item->rect.size(), QSizeF(100, 50));
    QVERIFY(item->outline->scene());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at + by);
    QCOMPARE(QRectF(item->pos(), item->rect.size()), sceneRect);
    QVERIFY(!item->outline->scene());
}

QTEST_MAIN(TestVybject)
#include "tst_vybject.moc"
