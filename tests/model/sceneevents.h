#ifndef SCENEEVENTS_H
#define SCENEEVENTS_H

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>

// Mouse events sent to a scene as a view would send them, at exact
// (fractional) scene positions.
inline void sceneMouse(QGraphicsScene &scene, QEvent::Type type, QPointF at, Qt::MouseButton button,
                       Qt::MouseButtons buttons, QPointF last = QPointF())
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setLastScenePos(last.isNull() ? at : last);
    event.setLastScreenPos((last.isNull() ? at : last).toPoint());
    event.setButton(button);
    event.setButtons(buttons);
    event.setButtonDownScenePos(button == Qt::NoButton ? Qt::LeftButton : button, at);
    QApplication::sendEvent(&scene, &event);
}

// A drag from one scene point to another with one button.
inline void sceneDrag(QGraphicsScene &scene, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
{
    sceneMouse(scene, QEvent::GraphicsSceneMousePress, from, button, button);
    sceneMouse(scene, QEvent::GraphicsSceneMouseMove, to, Qt::NoButton, button, from);
    sceneMouse(scene, QEvent::GraphicsSceneMouseRelease, to, button, Qt::NoButton, to);
}

// Paints the scene once (this also places and shows the handles of
// selected items).
inline QImage renderScene(QGraphicsScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter);
    return image;
}

// Flags of the value cells of rows from..to: E editable (35), R read-only
// (no flags), D the default flags of a new cell.
inline QString valueModes(QStandardItemModel *model, int from, int to)
{
    const int defaults = int(QStandardItem().flags());
    QString modes;
    for (int row = from; row <= to; ++row) {
        const int flags = int(model->item(row, 1)->flags());
        modes += flags == 35 ? QChar('E') : flags == 0 ? QChar('R') : flags == defaults ? QChar('D') : QChar('?');
    }
    return modes;
}

#endif
