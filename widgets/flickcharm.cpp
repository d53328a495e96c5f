/*
 * Turns left-button mouse input on attached scroll areas into drag scrolling and a slowing flick.
 * Each attached viewport has a FlickState record. Its state goes from Steady to ManualScroll when
 * dragged, to AutoScroll on release, and to AutoScrollHeld on a press during a flick. One shared
 * timer ticks every 15 ms and moves every flicking area by its speed times the elapsed time, then
 * lowers that speed. A press that never becomes a drag is swallowed and later reposted as a
 * synthetic press and release, which the filter lets through once. Areas that expose
 * scrollByPixels(int,int) are panned through that method instead of through their scroll bars.
 */
#include "flickcharm.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWidget>
#include <QtDebug>
#include <cmath>

namespace {

// Milliseconds between timer ticks of a flick.
const int tickInterval = 15;
// A move further than this from the press point is a drag, not a click.
const int dragThreshold = 3;
// The held button counts as resting after this long without moving.
const int holdStill = 40;

// An area whose scroll bars do not count pixels (the waveform canvas counts
// time units) scrolls itself by a delta in pixels.
bool pansItself(const QWidget *area)
{
    // indexOfMethod wants the normalized signature and gives -1 when the method is absent.
    return area && area->metaObject()->indexOfMethod("scrollByPixels(int,int)") >= 0;
}

bool panBy(QWidget *area, int dx, int dy)
{
    // Stays false when the method cannot be invoked, so a failed call counts as no movement.
    bool moved = false;
    QMetaObject::invokeMethod(area, "scrollByPixels", Qt::DirectConnection, Q_RETURN_ARG(bool, moved),
                              Q_ARG(int, dx), Q_ARG(int, dy));
    return moved;
}

// FlickState::dragScroll for either kind of area.
void dragTo(FlickState *data, QPoint pos)
{
    if (!pansItself(data->widget)) {
        data->dragScroll(pos);
        return;
    }
    // Read before trackSpeed, which overwrites lastPos. The pan is old minus new: a drag 10 px to
    // the right pans by -10, so the content follows the mouse.
    const QPoint old = data->lastPos;
    data->trackSpeed(pos);
    panBy(data->widget, old.x() - pos.x(), old.y() - pos.y());
}

}

FlickCharm::FlickCharm(QObject *parent)
    : QObject(parent), clock(&FlickState::steadyClock), timeCounter(&clock)
{
}

FlickCharm::~FlickCharm()
{
    // Stopped before the records are deleted, so no later tick reads a freed record. The records
    // are owned here.
    ticker.stop();
    qDeleteAll(flickData);
    flickData.clear();
}

void FlickCharm::attachTo(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area) {
        qWarning() << "FlickCharm only works on QAbstractScrollArea (and derived classes)";
        qWarning() << "or QWebView (and derived classes)";
        return;
    }
    QWidget *viewport = area->viewport();
    viewport->installEventFilter(this);
    area->installEventFilter(this);

    // Attaching the same area again replaces its earlier record. take gives null when there is
    // none, and deleting null does nothing.
    delete flickData.take(viewport);
    auto *record = new FlickState(&clock);
    record->widget = area;
    record->state = FlickState::Steady;
    flickData.insert(viewport, record);
}

void FlickCharm::detachFrom(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area)
        return;
    QWidget *viewport = area->viewport();
    viewport->removeEventFilter(this);
    area->removeEventFilter(this);
    delete flickData.take(viewport);
}

void FlickCharm::stop(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    // value gives null for a viewport that was never attached.
    FlickState *data = area ? flickData.value(area->viewport()) : nullptr;
    if (!data)
        return;
    // The ticker stops by itself once no area moves.
    data->state = FlickState::Steady;
    data->speed = QPoint();
    data->sampling = 0;
    data->held = 0;
}

bool FlickCharm::eventFilter(QObject *object, QEvent *event)
{
    if (!object->isWidgetType())
        return false;

    const QEvent::Type type = event->type();
    // Double clicks are swallowed on every filtered widget, the area as well as its viewport,
    // before any record lookup.
    if (type == QEvent::MouseButtonDblClick)
        return true;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return false;

    auto *mouseEvent = static_cast<QMouseEvent *>(event);
    // Moves with no button or with extra buttons pressed, such as hovering, pass through
    // untouched.
    if (type == QEvent::MouseMove && mouseEvent->buttons() != Qt::LeftButton)
        return false;
    // Only the left button flicks: a right press must reach the widget, which
    // opens its context menu on it.
    if (type != QEvent::MouseMove && mouseEvent->button() != Qt::LeftButton)
        return false;
    // Any modifier, such as Ctrl with a drag, leaves the event to the widget.
    if (mouseEvent->modifiers() != Qt::NoModifier)
        return false;

    auto *viewport = static_cast<QWidget *>(object);
    // Events on the area itself find no record here, because records are keyed by viewport, so
    // they pass through.
    FlickState *data = flickData.value(viewport);
    if (!data)
        return false;
    // The events this filter reposted itself are recognized by pointer and let through once.
    // Removing them keeps the list from growing.
    if (data->ignored.removeOne(event))
        return false;

    const QPoint pos = mouseEvent->pos();
    switch (data->state) {
    case FlickState::Steady:
        if (type == QEvent::MouseButtonPress) {
            // The press is only recorded and swallowed here. It reaches the widget later only if
            // the release shows it was a click.
            data->pressPos = pos;
        } else if (type == QEvent::MouseMove) {
            dragTo(data, pos);
            // Signed on purpose: only a drag right or down becomes a flick;
            // up or left scrolls while held and the release is a click. An
            // area that pans itself takes a drag either way: one that panned
            // is no click there.
            const QPoint delta = pos - data->pressPos;
            // Example: a press at (10,10) and a move to (14,10) give delta.x 4 > 3, so this
            // becomes ManualScroll. A move to (6,10) gives -4, which starts a drag only on a
            // self-panning area.
            if (delta.x() > dragThreshold || delta.y() > dragThreshold
                || (pansItself(data->widget)
                    && (-delta.x() > dragThreshold || -delta.y() > dragThreshold)))
                data->state = FlickState::ManualScroll;
        } else {
            // A click: give the widget the press and release it never saw.
            const QPoint global = viewport->mapToGlobal(data->pressPos);
            // The QMouseEvent arguments are the viewport-local, window and screen positions, all
            // taken from the press point.
            const QPointF window = viewport->mapTo(viewport->window(), data->pressPos);
            auto *press = new QMouseEvent(QEvent::MouseButtonPress, data->pressPos, window, global,
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            auto *release = new QMouseEvent(QEvent::MouseButtonRelease, data->pressPos, window, global,
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // Listed before posting, so the filter knows them when they arrive.
            data->ignored << press << release;
            QCoreApplication::postEvent(object, press);
            QCoreApplication::postEvent(object, release);
        }
        break;
    case FlickState::ManualScroll:
        if (type == QEvent::MouseMove) {
            dragTo(data, pos);
        } else if (type == QEvent::MouseButtonRelease) {
            // Cleared so that the next speed sample starts fresh instead of measuring across the
            // gap.
            data->sampling = 0;
            data->state = FlickState::AutoScroll;
            // One timer serves every area, so it is started only when idle.
            if (!ticker.isActive())
                ticker.start(tickInterval, this);
            // The shared counter restarts, so the first tick measures from this release. This also
            // resets the interval for any area that is already flicking.
            timeCounter.restart();
        }
        break;
    case FlickState::AutoScroll:
        if (type == QEvent::MouseButtonPress) {
            // Pressing during a flick catches it. Until a move or the hold timeout, the flick runs
            // on.
            data->held = 1;
            data->state = FlickState::AutoScrollHeld;
            data->holdTimer.restart();
            data->trackSpeed(pos);
            data->pressPos = pos;
        } else if (type == QEvent::MouseButtonRelease) {
            data->state = FlickState::Steady;
            data->speed = QPoint();
            data->sampling = 0;
        }
        break;
    case FlickState::AutoScrollHeld:
        // In this state a move does not scroll directly. trackSpeed either adds to the flick's
        // speed or zeroes it, and a zero speed hands the content back to the mouse.
        if (type == QEvent::MouseMove) {
            data->trackSpeed(pos);
            data->holdTimer.restart();
            if (data->speed.isNull())
                data->state = FlickState::ManualScroll;
        } else if (type == QEvent::MouseButtonRelease) {
            // Releasing resumes the flick with whatever speed the held drag left.
            data->state = FlickState::AutoScroll;
            data->sampling = 0;
            data->held = 0;
        }
        break;
    }
    // Updated for every handled event, the press included, so the next move measures from here.
    data->lastPos = pos;
    return true;
}

namespace {

// Moves value toward zero by step without crossing it: 500 with step 15 gives 485, and -10 with
// step 15 gives 0.
int towardsZero(int value, int step)
{
    return value > 0 ? qMax(value - step, 0) : qMin(value + step, 0);
}

}

void FlickCharm::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != ticker.timerId()) {
        QObject::timerEvent(event);
        return;
    }

    int moving = 0;
    for (FlickState *data : qAsConst(flickData)) {
        // The held flag is set only by a press during a flick. More than 40 ms without a move
        // counts as a still hand.
        if (data->state == FlickState::AutoScrollHeld && data->held
            && data->holdTimer.elapsed() > holdStill) {
            // The button rests: stop the flick, the content follows the mouse again.
            data->state = FlickState::ManualScroll;
            data->speed = QPoint();
            data->sampling = 0;
            continue;
        }
        if (data->state != FlickState::AutoScroll && data->state != FlickState::AutoScrollHeld)
            continue;

        // Time since the shared counter's last restart, the same for every area in this tick. At a
        // speed of 1000 px/s and 15 ms this gives dx 15.
        const qint64 ms = timeCounter.elapsed();
        const int dx = int(std::lround(double(data->speed.x()) * double(ms) / 1000.0));
        const int dy = int(std::lround(double(data->speed.y()) * double(ms) / 1000.0));

        auto *area = qobject_cast<QAbstractScrollArea *>(data->widget);
        // A self-panning area stops when its speed is zero or the pan reports no movement, for
        // example at an edge.
        if (area && pansItself(area)) {
            if (!data->speed.isNull() && panBy(area, -dx, -dy))
                ++moving;
            else
                data->state = FlickState::Steady;
        } else if (area) {
            QScrollBar *h = area->horizontalScrollBar();
            QScrollBar *v = area->verticalScrollBar();
            const int oldH = h->value();
            const int oldV = v->value();
            h->setValue(oldH - dx);
            v->setValue(oldV - dy);
            // The scroll bars clamp to their range, so an unchanged value on both means an edge
            // was reached and the flick ends.
            const bool changed = h->value() != oldH || v->value() != oldV;
            if (!data->speed.isNull() && changed)
                ++moving;
            else
                data->state = FlickState::Steady;
        } else {
            data->state = FlickState::Steady;
        }

        // Speed drops by 1 px/s per elapsed millisecond, about 1000 px/s², so 1000 px/s dies in
        // about a second. The cap keeps the cast in int range.
        const int step = int(qMin<qint64>(ms, 1000000));
        data->speed = QPoint(towardsZero(data->speed.x(), step), towardsZero(data->speed.y(), step));
    }

    // The counter restarts only while something moves. With no flick left the timer stops, and the
    // next release starts it again.
    if (moving > 0)
        timeCounter.restart();
    else
        ticker.stop();

    QObject::timerEvent(event);
}
