#ifndef GRAPH_H
#define GRAPH_H

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QString>

class QDragEnterEvent;
class QDropEvent;
class QPrinter;
class QStandardItemModel;
class Scene;
class Vymodule;

// The view of one design's canvas: zoom, clipboard, print, drops, pinch, and
// the design-rule check.
class Graph : public QGraphicsView
{
    Q_OBJECT

public:
    Graph(Vymodule *top, QObject *tab);
    ~Graph() override;

    void zoom(double factor);
    void copy();
    void cut();
    void paste();
    void print();
    // Another design file that a build of this design reads, and its top
    // block: as drawn when the design is open, else as read from the file.
    struct ReadFile {
        QString path;
        Vymodule *top = nullptr;
    };
    // The design rules of the design, and on each file the build reads those
    // that guard what the generator writes, their Errors naming the file.
    // The number of errors.
    int check(const QList<ReadFile> &files = QList<ReadFile>());
    void removeFirstSelected();

    Scene *scene = nullptr;
    float zoomFactor = 1.0f;

Q_SIGNALS:
    void selectedModel(QStandardItemModel *model);

public Q_SLOTS:
    void message(QString str, int level = 0, QString suggestion = QString());
    // The tool word changed: once the current event is done, the items under
    // a pointer resting on the canvas hear of it as of a move of the pointer
    // by nothing, so that a block shows or drops the Port tool's preview.
    void toolChanged();
    void changeModel(QStandardItemModel *model);
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private Q_SLOTS:
    void hoverAgain();
    // After a fit the view keeps the area it showed as its scene rectangle,
    // so that nothing around the design scrolls; what grows later, scrolls.
    void followScene(const QRectF &grown);

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Seam for the print dialog: true when the user accepted it.
    virtual bool askPrinter(QPrinter *printer);

private:
    void fitTop();
    // The whole design in scene coordinates: every item, and all that the
    // top block's ports draw (their names, their size under the pointer).
    QRectF designRect() const;

    // Set by a fit, cleared by the user's zoom steps and pinches: a fitted
    // view fits again when it gets its size, which a new tab's view does
    // only after the fit that opening it asked for.
    bool fitted = false;
    // True once a fit has set the view's own scene rectangle.
    bool ownSceneRect = false;
    // Where the pointer was last seen on the canvas, while it is there.
    QPoint pointerAt;
    bool pointerOver = false;
    bool hoverPending = false;
    // The file whose design the rules judge, while it is not this one's: the
    // scene's messages name it.
    QString judgedFile;
};

#endif
