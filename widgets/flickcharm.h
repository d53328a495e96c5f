#ifndef FLICKCHARM_H
#define FLICKCHARM_H

#include <QBasicTimer>
#include <QHash>
#include <QObject>

#include "flickstate.h"

class QWidget;

// Touch-style scrolling with the mouse for scroll areas: drag the content
// with the left button, release during a drag and it keeps moving and slows
// down. A plain click is held back and replayed after the release.
class FlickCharm : public QObject
{
    Q_OBJECT
public:
    explicit FlickCharm(QObject *parent = nullptr);
    ~FlickCharm() override;

    // Make a QAbstractScrollArea flickable; anything else is refused with a warning.
    void attachTo(QWidget *widget);
    void detachFrom(QWidget *widget);
    // Ends the gesture or flick under way on an attached area: it stands
    // still and the next press starts afresh. For an area that takes a
    // gesture over itself, such as a list dragging one of its entries out.
    void stop(QWidget *widget);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    friend class TestFlickCharm;

    // Keyed by the viewport of each attached area.
    QHash<QWidget *, FlickState *> flickData;
    QBasicTimer ticker;
    FlickState::Clock clock;
    FlickState::Stopwatch timeCounter;
};

#endif
