/*
 * Tests the flick charm on a real QListWidget. A still left click is held back and then replayed.
 * A drag scrolls the viewport, and releasing after a downward drag starts a flick that a timer
 * winds down. Time never comes from the wall clock: the test and the charm read the same counter,
 * which moveTo and tick advance by hand, and tick delivers the charm's timer event itself, so
 * every speed and distance below can be checked exactly. A Spy filter on the viewport and on the
 * list records which mouse events get past the charm. record() exposes the per-viewport FlickState
 * that the charm keeps.
 */
#include <QtTest>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include "flickcharm.h"
#include "flickstate.h"
#include "mousemove.h"

namespace {

// Records the mouse events that get past the charm; installed before it, so
// it runs after it.
class Spy : public QObject
{
public:
    // One recorded event: its type, the button that changed, and the position in the receiver's
    // coordinates.
    struct Seen
    {
        QEvent::Type type;
        Qt::MouseButton button;
        QPoint pos;
    };
    // Kept in arrival order; tests clear it so that they count only what follows.
    QList<Seen> seen;

    // Counts the recorded events of one type and button. Moves match whatever the button, because
    // a move event's button() is Qt::NoButton, so filtering moves by the left button would never
    // count any.
    int count(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) const
    {
        int n = 0;
        for (const Seen &s : seen)
            n += s.type == type && (type == QEvent::MouseMove || s.button == button);
        return n;
    }

protected:
    // Only the four mouse event types are recorded. Returning false lets every event go on to the
    // widget, so the spy never changes what the list sees.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            seen.append({event->type(), me->button(), me->pos()});
            break;
        }
        default:
            break;
        }
        return false;
    }
};

}

class TestFlickCharm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void trackSpeed_data();
    void trackSpeed();
    void dragScrollFollowsTheMouse();

    void attachRefusesOtherWidgets();
    void clickIsReplayed_data();
    void clickIsReplayed();
    void doubleClickNeverArrives();
    void passesThrough_data();
    void passesThrough();
    void rightClickIsNotReplayed();
    void flickKeepsScrollingAndStops_data();
    void flickKeepsScrollingAndStops();
    void flickStopsAtTheEnd();
    void holdingStillStopsTheFlick();
    void draggingOnSpeedsTheFlickUp();
    void dragUpScrollsThenClicks();
    void detachedAreaScrollsNormally();

private:
    // The charm keys its records by the viewport, not by the list given to attachTo, so lookups
    // must use list->viewport(); value() yields null for a viewport without a record.
    FlickState *record() const { return charm->flickData.value(list->viewport()); }
    QWidget *viewport() const { return list->viewport(); }
    QScrollBar *bar() const { return list->verticalScrollBar(); }
    // Presses and releases go to the viewport, where the charm's filter sees them, with the left
    // button and no modifiers, which is the combination the charm takes over.
    void press(QPoint pos) { QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, pos); }
    void release(QPoint pos) { QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pos); }
    // Advances the shared clock before the move, so the charm times it as ms after the previous
    // event; at the default 15 ms every pixel moved is worth 1000 / 15 = 66 px/s.
    void moveTo(QPoint pos, int ms = 15)
    {
        now += ms;
        mouseMoveHeld(viewport(), pos);
    }
    // One tick of the charm's timer after ms milliseconds, delivered by hand
    // so that the test decides the time between ticks.
    void tick(int ms = 15)
    {
        now += ms;
        // Uses the ticker's own id so the event reads as that timer's tick, and sendEvent delivers
        // it at once without waiting for real time.
        QTimerEvent event(charm->ticker.timerId());
        QCoreApplication::sendEvent(charm, &event);
    }
    // Ticks until the charm stops its timer; returns the number of ticks.
    int tickUntilStopped(int limit = 1000)
    {
        int ticks = 0;
        // The limit ends the loop even if a flick never slows to a stop.
        while (charm->ticker.isActive() && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    // Milliseconds on the fake clock; init resets it so each test starts from the same time.
    qint64 now = 0;
    // Handed to FlickState objects that tests build directly; it reads the same now as the charm's
    // clock.
    FlickState::Clock clock;
    QListWidget *list = nullptr;
    FlickCharm *charm = nullptr;
    Spy *spy = nullptr;
};

void TestFlickCharm::init()
{
    now = 1000;
    clock = [this] { return now; };

    list = new QListWidget;
    // Per-pixel scrolling makes scroll bar values pixels, so a 30-pixel drag moves the bar by
    // exactly 30.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // 400 rows make the content far taller than the 300-pixel window, so the vertical range passes
    // 2000, where several flick tests start.
    for (int i = 0; i < 400; ++i)
        list->addItem(QString("Entry %1").arg(i));
    list->resize(200, 300);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));

    spy = new Spy;
    viewport()->installEventFilter(spy);
    list->installEventFilter(spy);

    charm = new FlickCharm;
    // The charm reads the same counter, so moveTo and tick decide every interval it measures.
    charm->clock = [this] { return now; };
    charm->attachTo(list);
    // attachTo must have made a record for the viewport, or record() would return null in every
    // test.
    QVERIFY(record());
    QVERIFY(bar()->maximum() > 2000);
}

void TestFlickCharm::cleanup()
{
    delete charm;
    charm = nullptr;
    delete list;
    list = nullptr;
    delete spy;
    spy = nullptr;
}

void TestFlickCharm::trackSpeed_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("sampling");
    QTest::addColumn<QPoint>("speed");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("expected");

    // Each row gives the state, whether a previous sample exists, the speed before, the time since
    // the last sample and the move; expected is the speed after one trackSpeed call.
    const int steady = FlickState::Steady;
    const int held = FlickState::AutoScrollHeld;
    // With sampling off, the call only starts timing, and the speed stays as it was.
    QTest::newRow("first sample only starts the stopwatch") << steady << false << QPoint() << 15 << QPoint(0, 10) << QPoint();
    QTest::newRow("first sample keeps the speed") << steady << false << QPoint(100, 200) << 15 << QPoint(0, 10) << QPoint(100, 200);
    QTest::newRow("no time passed") << steady << true << QPoint() << 0 << QPoint(0, 10) << QPoint();
    // A sample is the move times 1000 / ms in integer division: 1000 / 15 = 66, so (1,-1) gives
    // (66,-66), which is taken as is from rest.
    QTest::newRow("one pixel in 15 ms") << steady << true << QPoint() << 15 << QPoint(1, -1) << QPoint(66, -66);
    // 1000 / 7 = 142, and 142 × 2 = 284.
    QTest::newRow("integer division of 1000 by ms") << steady << true << QPoint() << 7 << QPoint(0, 2) << QPoint(0, 284);
    // 1000 / 333 = 3 px/s, which is dropped, while the next row's 1000 / 250 = 4 is kept.
    QTest::newRow("3 is in the dead band") << steady << true << QPoint() << 333 << QPoint(1, -1) << QPoint();
    QTest::newRow("4 is outside the dead band") << steady << true << QPoint() << 250 << QPoint(1, -1) << QPoint(4, -4);
    // 1000 / 1500 = 0, so the move adds nothing.
    QTest::newRow("over a second gives no sample") << steady << true << QPoint() << 1500 << QPoint(100, 100) << QPoint();
    // 100 × 66 = 6600 is kept from rest, above the 2500 that a blend is clamped to.
    QTest::newRow("speed from rest is the sample unclamped") << steady << true << QPoint() << 15 << QPoint(0, 100) << QPoint(0, 6600);
    // Three quarters of the sample plus a quarter of the speed: 660 × 3 / 4 = 495, plus 100 / 4 =
    // 25, gives 520.
    QTest::newRow("blend three quarters sample one quarter speed") << steady << true << QPoint(100, -100) << 15 << QPoint(10, -10) << QPoint(520, -520);
    // Each term truncates on its own. For x, 198 / 4 = 49 plus 1 / 4 = 0 gives 49. For y, -198 / 4
    // = -49 plus -7 / 4 = -1 gives -50.
    QTest::newRow("blend truncates towards zero") << steady << true << QPoint(1, -7) << 15 << QPoint(1, -1) << QPoint(49, -50);
    // 660 × 3 / 4 = 4950 for the sample, plus 2400 / 4 = 600, gives 5550, which is clamped to
    // 2500.
    QTest::newRow("blend clamps to 2500") << steady << true << QPoint(2400, -2400) << 15 << QPoint(100, -100) << QPoint(2500, -2500);
    // A zero sample leaves only a quarter of the speed: 1000 / 4 = 250.
    QTest::newRow("dead sample decays the speed") << steady << true << QPoint(0, 1000) << 15 << QPoint(0, 0) << QPoint(0, 250);
    QTest::newRow("blend in manual scroll") << int(FlickState::ManualScroll) << true << QPoint(100, -100) << 15 << QPoint(10, -10) << QPoint(520, -520);
    QTest::newRow("blend in auto scroll") << int(FlickState::AutoScroll) << true << QPoint(100, -100) << 15 << QPoint(10, -10) << QPoint(520, -520);
    // While held, a quarter of the sample is added to the speed instead: 660 / 4 = 165 on top of
    // 1000.
    QTest::newRow("held adds a quarter") << held << true << QPoint(0, 1000) << 15 << QPoint(0, 10) << QPoint(0, 1165);
    QTest::newRow("held adds from rest") << held << true << QPoint() << 15 << QPoint(0, 10) << QPoint(0, 165);
    // 3900 + 165 = 4065, clamped to 4000.
    QTest::newRow("held clamps to 4000") << held << true << QPoint(0, 3900) << 15 << QPoint(0, 10) << QPoint(0, 4000);
    QTest::newRow("held clamps to -4000") << held << true << QPoint(-3900, -3900) << 15 << QPoint(-10, -10) << QPoint(-4000, -4000);
    // A move opposite to the flick on both axes drops the speed to zero.
    QTest::newRow("held against the speed on both axes stops") << held << true << QPoint(500, 1000) << 15 << QPoint(-10, -10) << QPoint();
    // Here x agrees with the speed, but y alone opposing it still gives zero.
    QTest::newRow("held against the speed on y only stops") << held << true << QPoint(-500, 1000) << 15 << QPoint(-10, -10) << QPoint();
    // Here x is zero in both speed and move, and the reversed y sample is added instead: 1000 -
    // 165 = 835.
    QTest::newRow("held reversing y with no x motion still adds") << held << true << QPoint(0, 1000) << 15 << QPoint(0, -10) << QPoint(0, 835);
}

void TestFlickCharm::trackSpeed()
{
    QFETCH(int, state);
    QFETCH(bool, sampling);
    QFETCH(QPoint, speed);
    QFETCH(int, ms);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, expected);

    // A fresh FlickState starts Steady, with invalid timers and both flags clear; every row builds
    // on that baseline.
    FlickState data(&clock);
    QCOMPARE(data.state, int(FlickState::Steady));
    QVERIFY(!data.speedTimer.isValid());
    QVERIFY(!data.holdTimer.isValid());
    QVERIFY(!data.sampling && !data.held);

    data.state = state;
    data.sampling = sampling;
    data.speed = speed;
    data.lastPos = QPoint(50, 60);
    // The stopwatch restarts at the current time and the clock then moves on by ms, so trackSpeed
    // measures exactly ms.
    data.speedTimer.restart();
    now += ms;
    data.trackSpeed(data.lastPos + delta);

    QCOMPARE(data.speed, expected);
    QCOMPARE(data.lastPos, QPoint(50, 60) + delta);
    // Whatever the row, the call leaves sampling on and restarts the stopwatch, so elapsed() is 0
    // on the clock that has not moved since.
    QVERIFY(data.sampling);
    QCOMPARE(data.speedTimer.elapsed(), qint64(0));
}

void TestFlickCharm::dragScrollFollowsTheMouse()
{
    // Gives the horizontal bar room, so that the x part of the move shows.
    list->horizontalScrollBar()->setRange(0, 500);
    bar()->setValue(1000);
    FlickState data(&clock);
    data.widget = list;
    data.lastPos = QPoint(50, 50);
    // Each bar moves by the last position minus the new one. (50,50) to (40,80) is -10 across and
    // +30 down, so the vertical bar goes 1000 to 970, the horizontal one 0 to 10, and lastPos
    // follows the mouse.
    QVERIFY(data.dragScroll(QPoint(40, 80)));
    QCOMPARE(bar()->value(), 970);
    QCOMPARE(list->horizontalScrollBar()->value(), 10);
    QCOMPARE(data.lastPos, QPoint(40, 80));

    bar()->setValue(0);
    list->horizontalScrollBar()->setValue(0);
    // Moving right and down from (40,80) asks both bars to go below 0; they stay put, and
    // dragScroll returns false because nothing moved.
    QVERIFY(!data.dragScroll(QPoint(50, 90))); // already at the top left

    QLabel label;
    data.widget = &label;
    // A widget that is not a scroll area gives false.
    QVERIFY(!data.dragScroll(QPoint(0, 0)));
}

void TestFlickCharm::attachRefusesOtherWidgets()
{
    QLabel label;
    QTest::ignoreMessage(QtWarningMsg, "FlickCharm only works on QAbstractScrollArea (and derived classes)");
    QTest::ignoreMessage(QtWarningMsg, "or QWebView (and derived classes)");
    // The QLabel is turned away with the two warnings above and gets no record, so only the list's
    // remains.
    charm->attachTo(&label);
    QCOMPARE(charm->flickData.size(), 1);

    // Attaching again starts over with a fresh record.
    record()->state = FlickState::ManualScroll;
    charm->attachTo(list);
    QCOMPARE(charm->flickData.size(), 1);
    QCOMPARE(record()->state, int(FlickState::Steady));
    QCOMPARE(record()->widget, list);
}

void TestFlickCharm::clickIsReplayed_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::newRow("still") << QList<QPoint>();
    // Moves of up to 3 pixels on an axis still count as a click.
    QTest::newRow("jitter within 3 pixels") << (QList<QPoint>() << QPoint(3, 2) << QPoint(-3, 3) << QPoint(0, -3));
}

void TestFlickCharm::clickIsReplayed()
{
    QFETCH(QList<QPoint>, moves);
    QSignalSpy clicked(list, &QAbstractItemView::clicked);
    const int rowBefore = list->currentRow();
    QVERIFY(rowBefore != 5);
    // The centre of row 5, in viewport coordinates.
    const QPoint pos = list->visualItemRect(list->item(5)).center();

    press(pos);
    for (const QPoint &d : moves)
        moveTo(pos + d);
    release(pos + (moves.isEmpty() ? QPoint() : moves.last()));
    // Held back until the release.
    QCOMPARE(spy->count(QEvent::MouseButtonPress), 0);
    QCOMPARE(spy->count(QEvent::MouseButtonRelease), 0);
    QCOMPARE(list->currentRow(), rowBefore);

    // The held-back press and release reach the list only once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(spy->count(QEvent::MouseButtonPress), 1);
    QCOMPARE(spy->count(QEvent::MouseButtonRelease), 1);
    // The replayed release carries the press position, not the point where the jitter ended.
    QCOMPARE(spy->seen.last().pos, pos);
    QCOMPARE(list->currentRow(), 5);
    QCOMPARE(clicked.count(), 1);
    // After the replay the record keeps no held-back events, and no timer runs.
    QVERIFY(record()->ignored.isEmpty());
    QCOMPARE(record()->state, int(FlickState::Steady));
    QVERIFY(!charm->ticker.isActive());
}

void TestFlickCharm::doubleClickNeverArrives()
{
    QSignalSpy doubleClicked(list, &QAbstractItemView::doubleClicked);
    const QPoint pos = list->visualItemRect(list->item(2)).center();
    // Left double clicks with or without Ctrl on the viewport, and a right one on the list itself,
    // are all swallowed, although a Ctrl move passes through.
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::ControlModifier, pos);
    QTest::mouseDClick(list, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(spy->count(QEvent::MouseButtonDblClick, Qt::LeftButton), 0);
    QCOMPARE(spy->count(QEvent::MouseButtonDblClick, Qt::RightButton), 0);
    QCOMPARE(doubleClicked.count(), 0);
}

void TestFlickCharm::passesThrough_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");

    const int press = QEvent::MouseButtonPress;
    const int release = QEvent::MouseButtonRelease;
    const int move = QEvent::MouseMove;
    // Events the charm must leave alone: a modifier, another button, or more than one button held.
    QTest::newRow("move with ctrl") << move << int(Qt::NoButton) << int(Qt::LeftButton) << int(Qt::ControlModifier);
    QTest::newRow("move with the right button") << move << int(Qt::NoButton) << int(Qt::RightButton) << 0;
    QTest::newRow("move with left and right") << move << int(Qt::NoButton) << int(Qt::LeftButton | Qt::RightButton) << 0;
    QTest::newRow("press with shift") << press << int(Qt::LeftButton) << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("right press") << press << int(Qt::RightButton) << int(Qt::RightButton) << 0;
    QTest::newRow("right release") << release << int(Qt::RightButton) << int(Qt::NoButton) << 0;
    QTest::newRow("middle press") << press << int(Qt::MiddleButton) << int(Qt::MiddleButton) << 0;
}

void TestFlickCharm::passesThrough()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);

    bar()->setValue(500);
    const QPoint pos(60, 100);
    press(QPoint(60, 60)); // a left press before, so a consumed move would scroll
    // Forgets the press, so the spy holds only the event under test.
    spy->seen.clear();

    QMouseEvent event(QEvent::Type(type), pos, viewport()->mapToGlobal(pos), Qt::MouseButton(button),
                      Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(viewport(), &event);

    QCOMPARE(spy->seen.size(), 1);
    QCOMPARE(int(spy->seen.first().type), type);
    QCOMPARE(int(spy->seen.first().button), button);
    // Nothing scrolled, the state did not change and lastPos is still the earlier press, so the
    // charm took no part in the event.
    QCOMPARE(bar()->value(), 500);
    QCOMPARE(record()->state, int(FlickState::Steady));
    QCOMPARE(record()->lastPos, QPoint(60, 60));
}

void TestFlickCharm::rightClickIsNotReplayed()
{
    list->setCurrentRow(1);
    const QPoint pos = list->visualItemRect(list->item(4)).center();
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, pos);
    // The list acts on the right press itself, as its context menu expects.
    QCOMPARE(spy->count(QEvent::MouseButtonPress, Qt::RightButton), 1);
    // The right press reaches the list at once and selects row 4.
    QCOMPARE(list->currentRow(), 4);
    QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QCoreApplication::processEvents();
    QCOMPARE(spy->count(QEvent::MouseButtonRelease, Qt::RightButton), 1);
    // No left click was made up from the right one, and nothing was held back.
    QCOMPARE(spy->count(QEvent::MouseButtonPress, Qt::LeftButton), 0);
    QCOMPARE(spy->count(QEvent::MouseButtonRelease, Qt::LeftButton), 0);
    QVERIFY(record()->ignored.isEmpty());
    QCOMPARE(record()->state, int(FlickState::Steady));
}

void TestFlickCharm::flickKeepsScrollingAndStops_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("drag down") << 1;
}

void TestFlickCharm::dragUpScrollsThenClicks()
{
    bar()->setValue(2000);
    const QPoint start(60, 150);
    press(start);
    // Upward moves scroll the content straight away: 30 px up raises the bar from 2000 to 2030.
    moveTo(start + QPoint(0, -10));
    moveTo(start + QPoint(0, -30));
    // Up is a scroll while held, never a flick: the release is a click.
    QCOMPARE(record()->state, int(FlickState::Steady));
    QCOMPARE(bar()->value(), 2030);
    release(start + QPoint(0, -30));
    QVERIFY(!charm->ticker.isActive());
    // The replayed click comes through the event loop, so QTRY_COMPARE spins the loop until the
    // release arrives.
    QTRY_COMPARE(spy->count(QEvent::MouseButtonRelease, Qt::LeftButton), 1);
    QCOMPARE(spy->count(QEvent::MouseButtonPress, Qt::LeftButton), 1);
    QVERIFY(record()->ignored.isEmpty());
}

void TestFlickCharm::flickKeepsScrollingAndStops()
{
    // The value is +1 for a downward drag; every expected offset and the direction check multiply
    // by it.
    QFETCH(int, direction);
    bar()->setValue(2000);
    const QPoint start(60, 150);

    press(start);
    moveTo(start + QPoint(0, 10 * direction));
    // The first 10-pixel move already turns the press into a drag.
    QCOMPARE(record()->state, int(FlickState::ManualScroll));
    moveTo(start + QPoint(0, 20 * direction));
    moveTo(start + QPoint(0, 30 * direction));
    // The content followed the mouse while dragging.
    QCOMPARE(bar()->value(), 2000 - 30 * direction);
    // Each move is 10 px in 15 ms, a sample of 10 × 66 = 660; taken as is from rest, or blended
    // with itself, it stays 660.
    QCOMPARE(record()->speed, QPoint(0, 660 * direction));

    release(start + QPoint(0, 30 * direction));
    // Releasing after a drag hands over to the timer instead of replaying a click.
    QCOMPARE(record()->state, int(FlickState::AutoScroll));
    QVERIFY(charm->ticker.isActive());

    // Each tick moves by speed x 15 ms and takes 15 off the speed.
    tick();
    // 660 px/s × 15 ms = 9.9 px, and the bar moved 10, from 1970 to 1960.
    QCOMPARE(bar()->value(), 2000 - 40 * direction);
    QCOMPARE(record()->speed, QPoint(0, 645 * direction));

    int last = bar()->value();
    int ticks = 1;
    // Drives the timer by hand, checking that the bar never moves against the flick.
    while (charm->ticker.isActive() && ticks < 1000) {
        tick();
        ++ticks;
        const int value = bar()->value();
        QVERIFY((last - value) * direction >= 0);
        last = value;
    }
    QVERIFY(!charm->ticker.isActive());
    // The speed falls 15 per tick from 660, so reaching 15 takes (660 - 15) / 15 = 43 ticks,
    // inside the 40 to 45 allowed below.
    QCOMPARE(record()->state, int(FlickState::Steady));
    // It ends once a tick moves less than half a pixel.
    QCOMPARE(record()->speed, QPoint(0, 15 * direction));
    // 660 px/s losing 1000 px/s every second runs for about 0.66 s and 218 px.
    QVERIFY2(ticks >= 40 && ticks <= 45, qPrintable(QString::number(ticks)));
    // Measured from 1970, where the drag left the bar, and signed so that it is positive in the
    // flick's direction.
    const int travelled = (2000 - 30 * direction - bar()->value()) * direction;
    QVERIFY2(travelled >= 200 && travelled <= 235, qPrintable(QString::number(travelled)));

    // A drag is no click.
    QCoreApplication::processEvents();
    QCOMPARE(spy->count(QEvent::MouseButtonPress), 0);
}

void TestFlickCharm::flickStopsAtTheEnd()
{
    // A second area shares the ticker; it keeps it alive while it moves.
    QListWidget other;
    other.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < 400; ++i)
        other.addItem(QString::number(i));
    other.resize(200, 300);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // The second list gets its own record, keyed by its own viewport.
    charm->attachTo(&other);
    QCOMPARE(charm->flickData.size(), 2);

    // Only 60 px of room above, less than one tick's travel.
    bar()->setValue(60);
    const QPoint start(60, 100);
    press(start);
    moveTo(start + QPoint(0, 10));
    moveTo(start + QPoint(0, 40));
    release(start + QPoint(0, 40));
    // 30 px in the last 15 ms is a sample of 30 × 66 = 1980.
    QCOMPARE(record()->speed, QPoint(0, 1980));

    other.verticalScrollBar()->setValue(2000);
    FlickState *otherRecord = charm->flickData.value(other.viewport());
    // Set by hand to an upward flick, so the ticker still has an area to move after the list
    // stops.
    otherRecord->state = FlickState::AutoScroll;
    otherRecord->speed = QPoint(0, -600);

    // 1980 px/s x 15 ms = 30 px per tick: the top is reached in the first tick.
    tick();
    QCOMPARE(bar()->value(), 0);
    // Reaching the top clamps the bar to 0 but leaves the state as it was; the next tick, with no
    // room left, sets it Steady.
    QCOMPARE(record()->state, int(FlickState::AutoScroll));
    tick();
    QCOMPARE(record()->state, int(FlickState::Steady));
    // The other area is still flicking, so the ticker runs on.
    QVERIFY(charm->ticker.isActive());

    // An area that is no longer a scroll area stops too, and then the ticker.
    QLabel label;
    // Swaps in a widget that is not a scroll area.
    otherRecord->widget = &label;
    tick();
    QCOMPARE(otherRecord->state, int(FlickState::Steady));
    // With both records Steady, the ticker stops.
    QVERIFY(!charm->ticker.isActive());
    charm->detachFrom(&other);
    QCOMPARE(charm->flickData.size(), 1);
}

void TestFlickCharm::holdingStillStopsTheFlick()
{
    bar()->setValue(2000);
    const QPoint start(60, 100);
    press(start);
    moveTo(start + QPoint(0, 10));
    moveTo(start + QPoint(0, 20));
    release(start + QPoint(0, 20));
    tick();
    tick();
    // Two ticks take 15 each off 660, leaving the flick running at 630.
    QVERIFY(record()->speed.y() > 0);

    // A press during a flick grabs it and is never replayed.
    press(QPoint(100, 200));
    QCOMPARE(record()->state, int(FlickState::AutoScrollHeld));
    QVERIFY(record()->held);
    const int before = bar()->value();
    tick(20); // held 20 ms: still flicking
    QVERIFY(bar()->value() < before);
    QCOMPARE(record()->state, int(FlickState::AutoScrollHeld));
    tick(25); // 45 ms
    // By 45 ms of holding still, the flick has become a manual drag with no speed left.
    QCOMPARE(record()->state, int(FlickState::ManualScroll));
    QCOMPARE(record()->speed, QPoint());

    // The content now follows the mouse.
    const int held = bar()->value();
    moveTo(QPoint(100, 170), 100);
    // Moving up 30 px raises the bar by 30, as in any drag.
    QCOMPARE(bar()->value(), held + 30);
    release(QPoint(100, 170));
    QCOMPARE(record()->state, int(FlickState::AutoScroll));
    QCoreApplication::processEvents();
    // Neither press reached the list.
    QCOMPARE(spy->count(QEvent::MouseButtonPress), 0);
}

void TestFlickCharm::draggingOnSpeedsTheFlickUp()
{
    bar()->setValue(3000);
    const QPoint start(60, 50);
    press(start);
    moveTo(start + QPoint(0, 10));
    moveTo(start + QPoint(0, 40));
    release(start + QPoint(0, 40));
    // The same last move of 30 px as in flickStopsAtTheEnd.
    QCOMPARE(record()->speed, QPoint(0, 1980));

    press(QPoint(60, 100));
    // Dragging on in the flick's direction adds a quarter of each sample;
    // the press only started the stopwatch.
    int expected = 1980;
    for (int i = 1; i <= 6; ++i) {
        moveTo(QPoint(60, 100 + 30 * i));
        // Each 30-pixel move in 15 ms is a sample of 1980, and a quarter of it is 495. The speed
        // goes 1980, 2475, 2970, 3465, 3960; the fifth move clamps 4455 to 4000, and the sixth
        // stays there.
        expected = qMin(expected + 1980 / 4, 4000);
        QCOMPARE(record()->speed, QPoint(0, expected));
        QCOMPARE(record()->state, int(FlickState::AutoScrollHeld));
    }
    QCOMPARE(expected, 4000);
    release(QPoint(60, 280));
    QCOMPARE(record()->state, int(FlickState::AutoScroll));
    QVERIFY(!record()->held && !record()->sampling);

    // A release during the flick without a press first stops it dead.
    release(QPoint(60, 280));
    QCOMPARE(record()->state, int(FlickState::Steady));
    QCOMPARE(record()->speed, QPoint());
    tick();
    // With the only flick stopped, one tick is enough to stop the ticker.
    QVERIFY(!charm->ticker.isActive());
}

void TestFlickCharm::detachedAreaScrollsNormally()
{
    charm->detachFrom(list);
    QVERIFY(charm->flickData.isEmpty());
    const QPoint pos = list->visualItemRect(list->item(3)).center();
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    // Without the charm, the double click and the press reach the list as sent, and the press
    // selects row 3.
    QCOMPARE(spy->count(QEvent::MouseButtonDblClick), 1);
    QCOMPARE(spy->count(QEvent::MouseButtonPress), 1);
    QCOMPARE(list->currentRow(), 3);
}

QTEST_MAIN(TestFlickCharm)
#include "tst_flickcharm.moc"
