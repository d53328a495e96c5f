#ifndef GRAPH_H
#define GRAPH_H

#include <QGraphicsView>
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
    int check();
    void removeFirstSelected();

    Scene *scene = nullptr;
    float zoomFactor = 1.0f;

Q_SIGNALS:
    void selectedModel(QStandardItemModel *model);

public Q_SLOTS:
    void message(QString str, int level = 0, QString suggestion = QString());
    void changeModel(QStandardItemModel *model);
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Seam for the print dialog: true when the user accepted it.
    virtual bool askPrinter(QPrinter *printer);

private:
    void fitTop();

    // Set by a fit, cleared by the user's zoom steps and pinches: a fitted
    // view fits again when it gets its size, which a new tab's view does
    // only after the fit that opening it asked for.
    bool fitted = false;
};

#endif
