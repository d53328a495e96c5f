#ifndef SNAPSHOT_H
#define SNAPSHOT_H

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

// Full-screen overlay that saves a dragged rectangle of the screen as a PNG.
// A top-level window whatever the argument; its owner deletes it.
class Snapshot : public QWidget
{
    Q_OBJECT
public:
    explicit Snapshot(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The desktop as a picture, and the save-file question; tests stand in for both.
    virtual QPixmap grabDesktop();
    virtual QString askFileName(const QString &caption, const QString &folder, const QString &filter);

private Q_SLOTS:
    void save();

private:
    void drawRubberBand();

    QPixmap screen;
    QPixmap canvas;
    QRect selection;
    QPoint startPos;
    QPoint endPos;
    bool dragging = false;
};

#endif
