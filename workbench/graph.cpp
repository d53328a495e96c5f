#include "graph.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPrinter>
#include <QWheelEvent>

#include "scene.h"
#include "tab.h"
#include "vymodule.h"

Graph::Graph(Vymodule *top, QObject *tab)
    : QGraphicsView(static_cast<QWidget *>(nullptr))
{
    scene = new Scene(top, tab);
    setScene(scene);
    zoomFactor = 1.0f;
    const bool sent = connect(scene, SIGNAL(send(QString,int,QString)), this, SLOT(message(QString,int,QString)));
    const bool selected = connect(scene, SIGNAL(selectedModel(QStandardItemModel*)), this,
                                  SLOT(changeModel(QStandardItemModel*)));
    Q_ASSERT(sent && selected);
    Q_UNUSED(sent);
    Q_UNUSED(selected);
}

Graph::~Graph() = default;

void Graph::message(QString str, int level, QString suggestion)
{
    if (Tab *tab = qobject_cast<Tab *>(scene->parent()))
        tab->message(str, level, suggestion);
}

void Graph::changeModel(QStandardItemModel *model)
{
    Q_EMIT selectedModel(model);
}

void Graph::zoom(double factor)
{
    Q_UNUSED(factor);
}

void Graph::copy()
{
}

void Graph::cut()
{
}

void Graph::paste()
{
}

void Graph::print()
{
}

int Graph::check()
{
    return 0;
}

void Graph::removeFirstSelected()
{
}

void Graph::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void Graph::dropEvent(QDropEvent *event)
{
    Q_UNUSED(event);
}

void Graph::wheelEvent(QWheelEvent *event)
{
    Q_UNUSED(event);
}

bool Graph::viewportEvent(QEvent *event)
{
    return QGraphicsView::viewportEvent(event);
}

bool Graph::askPrinter(QPrinter *printer)
{
    Q_UNUSED(printer);
    return false;
}
