/*
 * Per-area flick state. The stopwatches read milliseconds through a pointer to a Clock, so a test
 * can drive time, and they fall back to the steady clock. trackSpeed turns successive mouse
 * positions into a speed in pixels per second. dragScroll uses it while moving the scroll bars
 * opposite to the mouse delta.
 */
#include "flickstate.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QtGlobal>
#include <chrono>

FlickState::Stopwatch::Stopwatch(const Clock *clock) : clock(clock) {}

qint64 FlickState::Stopwatch::now() const
{
    // A null pointer or an empty std::function both fall back to the real monotonic clock.
    return (clock && *clock) ? (*clock)() : FlickState::steadyClock();
}

void FlickState::Stopwatch::restart()
{
    started = now();
}

void FlickState::Stopwatch::invalidate()
{
    // -1 marks a stopwatch that was never started, and elapsed then gives 0.
    started = -1;
}

bool FlickState::Stopwatch::isValid() const
{
    return started >= 0;
}

qint64 FlickState::Stopwatch::elapsed() const
{
    return isValid() ? now() - started : 0;
}

qint64 FlickState::steadyClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FlickState::FlickState(const Clock *clock)
    : speedTimer(clock), holdTimer(clock), sampling(0), held(0)
{
}

namespace {

int deadBand(int v)
{
    // Speeds of 3 px/s or less count as standing still.
    return qAbs(v) <= 3 ? 0 : v;
}

}

void FlickState::trackSpeed(QPoint pos)
{
    if (!sampling) {
        // The first sample only starts the stopwatch.
        sampling = 1;
    } else if (const qint64 ms = speedTimer.elapsed()) {
        // Integer division: at ms 16, k is 62, so a 10 px step reads as 620 px/s. A gap over one
        // second gives k 0, so the speed is zero.
        const int k = int(1000 / ms);
        const QPoint delta = pos - lastPos;
        const QPoint v(deadBand(delta.x() * k), deadBand(delta.y() * k));
        const QPoint s = speed;
        if (state == AutoScrollHeld) {
            // Example: speed (0,800) with a new (0,400) satisfies the second clause, and a quarter
            // is added to give (0,900). A sample in another direction stops the flick.
            const bool adds = (s.y() <= 0 && v.y() <= 0)
                              || (s.y() >= 0 && v.y() >= 0 && s.x() <= 0 && v.x() <= 0)
                              || (s.x() >= 0 && v.x() >= 0);
            if (adds)
                speed = QPoint(qBound(-4000, s.x() + v.x() / 4, 4000),
                               qBound(-4000, s.y() + v.y() / 4, 4000));
            else
                speed = QPoint();
        } else if (s.isNull()) {
            speed = v;
        } else {
            // Weighted three quarters new and one quarter old: old 400 and new 800 give 700. The
            // result is capped at ±2500.
            speed = QPoint(qBound(-2500, 3 * v.x() / 4 + s.x() / 4, 2500),
                           qBound(-2500, 3 * v.y() / 4 + s.y() / 4, 2500));
        }
    }
    speedTimer.restart();
    lastPos = pos;
}

bool FlickState::dragScroll(QPoint pos)
{
    // Saved before trackSpeed replaces lastPos. A move from x 100 to 90 takes a horizontal bar
    // from 50 to 60.
    const QPoint old = lastPos;
    trackSpeed(pos);
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area)
        return false;
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    const int oldH = h->value();
    const int oldV = v->value();
    // The content follows the mouse.
    h->setValue(oldH + old.x() - pos.x());
    v->setValue(oldV + old.y() - pos.y());
    // Reports false if both bars were already at their limits. A widget that is not a scroll area
    // returns false above, after its speed has still been tracked.
    return h->value() != oldH || v->value() != oldV;
}
