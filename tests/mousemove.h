#ifndef MOUSEMOVE_H
#define MOUSEMOVE_H

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// QTest::mouseMove does not carry the held buttons to a widget in Qt 5, so
// drags are sent as plain move events with the buttons held.
inline void mouseMoveHeld(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

#endif
