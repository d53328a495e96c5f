/*
 * Lets the user drag a rectangle over a still grab of the desktop and save that part as a PNG.
 * showEvent takes the grab into screen; each press, drag and release redraws canvas from screen
 * with a dotted rectangle, and paintEvent only draws canvas. A left release fixes selection, which
 * a right click, Space or keypad Enter then saves; Escape closes.
 */
#include "snapshot.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>

Snapshot::Snapshot(QWidget *parent) : QWidget(nullptr)
{
    // Always its own window: it covers the whole screen, above the main window.
    Q_UNUSED(parent);
    hide();
}

QPixmap Snapshot::grabDesktop()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    // Without a primary screen the grab is a null pixmap, over which drawRubberBand paints
    // nothing.
    return primary ? primary->grabWindow(0) : QPixmap();
}

QString Snapshot::askFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getSaveFileName(this, caption, folder, filter);
}

void Snapshot::showEvent(QShowEvent *event)
{
    screen = grabDesktop();
    canvas = screen;
    showFullScreen();
    setCursor(Qt::CrossCursor);
    QWidget::showEvent(event);
}

void Snapshot::drawRubberBand()
{
    // Starting over from the clean grab keeps only the current rectangle, not a trail of earlier
    // ones.
    canvas = screen;
    if (!canvas.isNull()) {
        QPainter painter(&canvas);
        painter.setPen(QPen(Qt::darkGreen, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(startPos, endPos));
    }
    update();
}

void Snapshot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        startPos = event->pos();
        endPos = event->pos();
        drawRubberBand();
    } else if (event->button() == Qt::RightButton) {
        // A right click before any finished drag does nothing; after one, the overlay closes when
        // the save dialog returns, even if it was cancelled.
        if (selection.isNull())
            return;
        save();
        close();
    }
}

void Snapshot::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging) {
        endPos = event->pos();
        drawRubberBand();
    } else {
        // Outside a drag the cursor tells whether the pointer is over the last selection.
        setCursor(selection.contains(event->pos()) ? Qt::SizeAllCursor : Qt::CrossCursor);
    }
}

void Snapshot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = false;
    endPos = event->pos();
    // Both corners are inside: a drag from (10,10) to (19,14) gives a 10 by 5 selection.
    selection = QRect(startPos, endPos);
    drawRubberBand();
}

void Snapshot::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Space:
    case Qt::Key_Enter: // the keypad's; Return does nothing
        // Unlike the right click, saving from the keyboard leaves the overlay open.
        if (!selection.isNull())
            save();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void Snapshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, canvas);
}

void Snapshot::save()
{
    const QString fileName = askFileName(tr("Save Image"), QDir::currentPath(), tr("Image(*.png)"));
    if (fileName.isEmpty())
        return;
    // From the clean grab, so the rubber band never shows in the picture. A
    // selection dragged towards the left or upwards has no area: take it all.
    const QPixmap picture = selection.isEmpty() ? screen : screen.copy(selection & screen.rect());
    picture.save(fileName, "PNG");
}
