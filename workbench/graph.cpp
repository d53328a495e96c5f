#include "graph.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTouchEvent>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

#include "designdocument.h"
#include "globals.h"
#include "scene.h"
#include "tab.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace {
// Pixels of canvas around the design after a fit.
const int FitMargin = 12;

// ".model", ".test" and ".const" name design files; the test ignores case.
bool isDesignFileName(const QString &text)
{
    const QString suffix = Tab::fileSuffix(text);
    return suffix == QLatin1String("model") || suffix == QLatin1String("test") || suffix == QLatin1String("const");
}
} // namespace

Graph::Graph(Vymodule *top, QObject *tab)
    : QGraphicsView(static_cast<QWidget *>(nullptr))
{
    scene = new Scene(top, tab);
    setScene(scene);
    zoomFactor = 1.0f;
    // A pinch arrives as touch events, which a viewport gets only on request.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    const bool sent = connect(scene, SIGNAL(send(QString,int,QString)), this, SLOT(message(QString,int,QString)));
    const bool selected = connect(scene, SIGNAL(selectedModel(QStandardItemModel*)), this,
                                  SLOT(changeModel(QStandardItemModel*)));
    const bool grows = connect(scene, SIGNAL(sceneRectChanged(QRectF)), this, SLOT(followScene(QRectF)));
    Q_ASSERT(sent && selected && grows);
    Q_UNUSED(sent);
    Q_UNUSED(selected);
    Q_UNUSED(grows);
}

Graph::~Graph() = default;

void Graph::message(QString str, int level, QString suggestion)
{
    if (!judgedFile.isEmpty())
        str = tr("In the model file ") + judgedFile + tr(": ") + str;
    if (Tab *tab = qobject_cast<Tab *>(scene->parent()))
        tab->message(str, level, suggestion);
}

void Graph::changeModel(QStandardItemModel *model)
{
    Q_EMIT selectedModel(model);
}

void Graph::zoom(double factor)
{
    if (factor == 0) {
        message(tr("zoom value can not be 0!"));
    } else if (factor > 1) {
        if (zoomFactor < 10.0f) {
            fitted = false;
            zoomFactor *= factor;
            scale(factor, factor);
        } else {
            message(tr("zoom too much will decrease the speed. You reach the maximum value now."));
        }
    } else if (factor < 1) {
        if (zoomFactor > 0.1f) {
            fitted = false;
            zoomFactor *= factor;
            scale(factor, factor);
        } else {
            message(tr("You can not work on too small object. You reach the minimum value now."));
        }
    } else {
        zoomFactor = 1.0f;
        fitted = true;
        fitTop();
    }
}

QRectF Graph::designRect() const
{
    QRectF whole = scene->itemsBoundingRect();
    // Only the top block's ports draw past the design's edges: the others
    // lie inside it.
    if (Vymodule *top = scene->topModule) {
        for (const Vyport *port : qAsConst(top->ports))
            whole |= port->mapRectToScene(port->paintedRect());
    }
    return whole;
}

void Graph::fitTop()
{
    if (!scene->topModule)
        return;
    const QRectF content = designRect();
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * FitMargin, 2 * FitMargin);
    if (content.isEmpty() || room.isEmpty())
        return;
    const qreal s = qMin(room.width() / content.width(), room.height() / content.height());
    setTransform(QTransform::fromScale(s, s));
    // A pixel short of the view on each side: the design fits, so no
    // scroll bar shows.
    const qreal m = (FitMargin - 1) / s;
    ownSceneRect = true;
    setSceneRect(content.adjusted(-m, -m, m, m));
    centerOn(content.center());
}

void Graph::followScene(const QRectF &grown)
{
    // What is there now, not what the scene ever held.
    if (ownSceneRect && !sceneRect().contains(grown))
        setSceneRect(sceneRect() | designRect());
}

void Graph::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (fitted)
        fitTop();
}

void Graph::copy()
{
    QGraphicsItem *item = scene->firstSelected();
    if (!item)
        return;
    QClipboard *clipboard = QApplication::clipboard();
    if (item->type() == Vywire::Type || item->type() == Vyport::Type) {
        message(tr("Can not copy wire and port!"));
        clipboard->setText(QString());
    } else if (item == scene->topModule) {
        message(tr("Can not copy top module!"));
        clipboard->setText(QString());
    } else {
        appLog << QStringLiteral("copy;");
        clipboard->setText(DesignDocument().toText(item));
    }
}

void Graph::cut()
{
    QGraphicsItem *item = scene->firstSelected();
    if (!item) {
        viewport()->update();
        return;
    }
    if (item->type() == Vywire::Type) {
        message(tr("Can not copy wires!"));
        return;
    }
    // A port's text does not paste back, so cutting one would only delete it.
    if (item->type() == Vyport::Type) {
        message(tr("Can not copy wire and port!"));
        QApplication::clipboard()->setText(QString());
        return;
    }
    appLog << QStringLiteral("cut;");
    QApplication::clipboard()->setText(DesignDocument().toText(item));
    scene->removeObject(item);
    viewport()->update();
}

void Graph::paste()
{
    const QString text = QApplication::clipboard()->text();
    appLog << QStringLiteral("paste;");
    Vymodule *target = qgraphicsitem_cast<Vymodule *>(scene->firstSelected());
    if (!target)
        target = scene->topModule;
    if (!target)
        return;
    if (!text.isEmpty()) {
        QGraphicsItem *item = DesignDocument().fromText(text);
        Vymodule *block = qgraphicsitem_cast<Vymodule *>(item);
        // Its wires would be lost at the next open.
        const QString refusal = block ? block->nameRefusalWithin() : QString();
        if (!refusal.isEmpty()) {
            message(tr("nothing is pasted: ") + refusal + QLatin1Char('.'), -2);
            delete item;
        } else if (block && target->propertyValue(QStringLiteral("Type")) != QLatin1String("model")
                   && !target->parentItem()) {
            target->adopt(block);
            block->setPos(0, 0);
            viewport()->update();
        } else {
            delete item;
        }
    }
    target->update();
}

void Graph::print()
{
    appLog << QStringLiteral("print;");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 25, 15, 15), QPageLayout::Millimeter);
    if (!askPrinter(&printer))
        return;
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::Antialiasing);
    scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
}

int Graph::check(const QList<ReadFile> &files)
{
    int count = 0;
    Vymodule *top = scene ? scene->topModule : nullptr;
    if (!top)
        return count;
    if (top->propertyValue(QStringLiteral("Type")) == QLatin1String("constrain")) {
        scene->checkConstraintWires(top, &count);
        return count;
    }
    // The first family that finds errors ends the check: wires are judged
    // only once the names and the values they compare are sound, and so on.
    // The generator writes every file the build reads from that file, so
    // what guards its text judges each of them too; the rest of the design's
    // rules are about the drawing at hand.
    using Family = void (Scene::*)(Vymodule *, int *);
    for (Family family : {&Scene::checkNames, &Scene::checkValues, &Scene::checkWires, &Scene::checkDrivers,
                          &Scene::checkTestbench, &Scene::checkFunctions}) {
        if (count > 0)
            break;
        (scene->*family)(top, &count);
        Family onFile = nullptr;
        if (family == &Scene::checkNames)
            onFile = &Scene::checkFileNames;
        else if (family == &Scene::checkValues)
            onFile = &Scene::checkValues;
        for (int i = 0; onFile && i < files.size(); ++i) {
            const QScopedValueRollback<QString> naming(judgedFile, files.at(i).path);
            (scene->*onFile)(files.at(i).top, &count);
        }
    }
    return count;
}

void Graph::removeFirstSelected()
{
    if (QGraphicsItem *item = scene->firstSelected())
        scene->removeObject(item);
    viewport()->update();
}

void Graph::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void Graph::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    Tab *tab = qobject_cast<Tab *>(scene->parent());
    const QList<QUrl> urls = data->urls();
    QStringList dropped;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        dropped << path << url.toString();
        if (!path.isEmpty() && tab && isDesignFileName(path))
            tab->openFile(path);
    }
    // Qt and file managers give a dropped file's name as plain text too;
    // only a text of its own is a library item.
    const QString text = data->hasFormat(QStringLiteral("text/plain")) ? data->text() : QString();
    if (!dropped.contains(text.trimmed()) && isDesignFileName(text) && scene->topModule) {
        const QPointF at = scene->topModule->mapFromScene(mapToScene(event->pos()));
        scene->addObject(text, scene->topModule, at.x(), at.y());
    }
}

void Graph::wheelEvent(QWheelEvent *event)
{
    Q_UNUSED(event);
}

void Graph::toolChanged()
{
    // Later, not now: a tool word can change in the middle of a press (a
    // placement hands the tool back), and the view must finish that first.
    if (hoverPending)
        return;
    hoverPending = true;
    QTimer::singleShot(0, this, &Graph::hoverAgain);
}

void Graph::hoverAgain()
{
    hoverPending = false;
    // A held button or a grabbed item means a drag is under way: a move of
    // the pointer now would drag, and the next real move hovers anyway.
    if (!pointerOver || !isVisible() || !scene || scene->mouseGrabberItem()
        || QGuiApplication::mouseButtons() != Qt::NoButton || !viewport()->rect().contains(pointerAt))
        return;
    QMouseEvent move(QEvent::MouseMove, pointerAt, viewport()->mapToGlobal(pointerAt), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(viewport(), &move);
}

bool Graph::viewportEvent(QEvent *event)
{
    const QEvent::Type kind = event->type();
    if (kind == QEvent::MouseMove || kind == QEvent::MouseButtonPress || kind == QEvent::MouseButtonRelease) {
        pointerAt = static_cast<QMouseEvent *>(event)->pos();
        pointerOver = true;
    } else if (kind == QEvent::Leave || kind == QEvent::Hide) {
        // A hidden canvas hears of no leave: the pointer may be anywhere when
        // it shows again.
        pointerOver = false;
    }
    if (kind != QEvent::TouchBegin && kind != QEvent::TouchUpdate && kind != QEvent::TouchEnd)
        return QGraphicsView::viewportEvent(event);
    auto *touch = static_cast<QTouchEvent *>(event);
    touch->accept();
    const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
    if (points.size() != 2)
        return true;
    const double start = QLineF(points.at(0).startPos(), points.at(1).startPos()).length();
    const double now = QLineF(points.at(0).pos(), points.at(1).pos()).length();
    // Fingers that start together give no ratio; a scale of 0 or infinity
    // would break the view's painting.
    if (start < 1.0)
        return true;
    double ratio = now / start;
    if (!std::isfinite(ratio) || ratio <= 0)
        return true;
    fitted = false;
    if (touch->touchPointStates() & Qt::TouchPointReleased) {
        zoomFactor *= float(ratio);
        ratio = 1;
    }
    setTransform(QTransform::fromScale(zoomFactor * ratio, zoomFactor * ratio));
    return true;
}

bool Graph::askPrinter(QPrinter *printer)
{
    QPrintDialog dialog(printer);
    return dialog.exec() == QDialog::Accepted;
}
