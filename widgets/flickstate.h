#ifndef FLICKSTATE_H
#define FLICKSTATE_H

#include <QList>
#include <QPoint>
#include <functional>

class QEvent;
class QWidget;

// What FlickCharm keeps for one attached scroll area.
class FlickState
{
public:
    // Milliseconds on a monotonic clock; tests replace it to control time.
    using Clock = std::function<qint64()>;

    // A millisecond stopwatch that reads its time from a Clock.
    class Stopwatch
    {
    public:
        explicit Stopwatch(const Clock *clock = nullptr);
        void restart();
        void invalidate();
        bool isValid() const;
        // 0 while invalid.
        qint64 elapsed() const;

    private:
        qint64 now() const;
        const Clock *clock;
        qint64 started = -1;
    };

    enum State { Steady = 0, ManualScroll = 1, AutoScroll = 2, AutoScrollHeld = 3 };

    explicit FlickState(const Clock *clock = nullptr);

    // Updates the speed from a new position.
    void trackSpeed(QPoint pos);
    // Tracks the speed and moves the scroll bars by the mouse delta;
    // returns whether a scroll bar moved.
    bool dragScroll(QPoint pos);

    static qint64 steadyClock();

    int state = Steady;
    QWidget *widget = nullptr;
    QPoint pressPos;
    QPoint lastPos;
    QPoint speed;
    Stopwatch speedTimer;
    QList<QEvent *> ignored;
    Stopwatch holdTimer;
    unsigned sampling : 1;
    unsigned held : 1;
};

#endif
