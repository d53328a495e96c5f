/*
 * Gives a design item a rectangle, four corner handles and a dashed outline that previews a
 * resize. A left press on a handle turns on resize mode: moves redraw only the outline through the
 * handle's applyDrag, and release copies the outline's size into rect and its offset into the
 * item's position. Other presses fall through to Qt's move and selection. Names are checked
 * against the design file's path separators, and refusals and renames reach the scene through
 * slots looked up by name, skipped where the scene lacks them.
 */
#include "vybject.h"

#include "designdocument.h"
#include "focus.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QPen>
#include <QSignalBlocker>
#include <QStandardItemModel>

Vybject::Vybject(double width, double height, const QString &name, QGraphicsItem *parentItem)
    : QGraphicsObject(nullptr), rect(0, 0, width, height)
{
    createHandles();
    init(name, parentItem);
}

Vybject::Vybject(double x, double y, double width, double height, const QString &name, QGraphicsItem *parentItem)
    : QGraphicsObject(nullptr), rect(0, 0, width, height)
{
    createHandles();
    moveBy(x, y);
    init(name, parentItem);
}

// Corners count inclusively: x1 10 and x2 19 give a width of 10; only the size is taken from them.
Vybject::Vybject(int x1, int y1, int x2, int y2, const QString &name, QGraphicsItem *parentItem)
    : QGraphicsObject(nullptr), rect(0, 0, x2 - x1 + 1, y2 - y1 + 1)
{
    createHandles();
    init(name, parentItem);
}

void Vybject::createHandles()
{
    for (int corner = 0; corner < 4; ++corner)
        handles.append(new Focus(10, corner, this));
}

void Vybject::init(const QString &name, QGraphicsItem *parentItem)
{
    outline = new QGraphicsRectItem(this);
    setParentItem(parentItem);
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setFlags(ItemIsMovable | ItemIsSelectable);
    model = createModel(this);
    // The new model has no listeners yet: its change signals would go nowhere.
    const QSignalBlocker quiet(model);
    setPropertyNameAt(0, tr("Name"));
    setNameAsRead(name);
    shadow = nullptr;
}

// The first call only records the Name; later calls with a different Name pass the old one on.
// Example: "a" is recorded silently, then a change to "b" sends itemRenamed(this, "a").
void Vybject::followName()
{
    const QString now = name();
    if (now == knownName && !knownName.isNull())
        return;
    const QString before = knownName;
    // A null Name is stored as empty, so knownName stops being null and the next change is
    // reported.
    knownName = now.isNull() ? QStringLiteral("") : now;
    QGraphicsScene *canvas = scene();
    // The canvas is a scene of the workbench, reached through Qt alone.
    if (!before.isNull() && canvas && canvas->metaObject()->indexOfSlot("itemRenamed(QObject*,QString)") >= 0)
        QMetaObject::invokeMethod(canvas, "itemRenamed", Q_ARG(QObject *, this), Q_ARG(QString, before));
}

// The first character of name found among the separators decides the message; a name with none,
// the empty one included, gets a null string.
QString Vybject::nameProblem(const QString &name)
{
    const QString &separators = DesignDocument::pathSeparators();
    for (const QChar c : name) {
        if (separators.contains(c))
            return QCoreApplication::translate("Vybject",
                                               "it holds \"%1\", and a design file finds the ends of its wires by "
                                               "paths that \"#\", \"~\", \"@\", \">\" and \".\" cut")
                .arg(c);
    }
    return QString();
}

QString Vybject::nameRefusal(const QString &name, const QString &where)
{
    const QString problem = nameProblem(name);
    if (problem.isEmpty())
        return problem;
    return QCoreApplication::translate("Vybject", "the Name \"%1\" of %2 is refused: %3").arg(name, where, problem);
}

bool Vybject::acceptsName(const QString &text)
{
    if (nameProblem(text).isEmpty())
        return true;
    QGraphicsScene *canvas = scene();
    // The canvas is a scene of the workbench, reached through Qt alone.
    if (canvas && canvas->metaObject()->indexOfSlot("nameRefused(QObject*,QString)") >= 0)
        QMetaObject::invokeMethod(canvas, "nameRefused", Q_ARG(QObject *, this), Q_ARG(QString, text));
    return false;
}

void Vybject::keepNameAsKnown()
{
    knownName = name().isNull() ? QStringLiteral("") : name();
}

Vybject::~Vybject()
{
    delete outline;
    outline = nullptr;
    handles.clear(); // the handles go with the child items
}

QRectF Vybject::boundingRect() const
{
    return rect;
}

QPainterPath Vybject::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void Vybject::showHandles(bool visible)
{
    for (Focus *handle : qAsConst(handles)) {
        handle->place();
        handle->setVisible(visible);
    }
}

void Vybject::resizeByHandle(double sceneX, double sceneY)
{
    // Starts from the current rect; rect itself stays as it is until release, and only the outline
    // shows the new size.
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (auto *handle = dynamic_cast<Focus *>(grabbedHandle))
        handle->applyDrag(x, y, w, h, sceneX - pressPoint.x(), sceneY - pressPoint.y());
    outline->setRect(x, y, w, h);
}

void Vybject::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (scene()) {
        const QList<QGraphicsItem *> under = scene()->items(event->scenePos(), Qt::IntersectsItemShape,
                                                            Qt::DescendingOrder);
        // Only the topmost item under the pointer counts, and only when its type() is that of a
        // plain rect item.
        grabbedHandle = (!under.isEmpty() && under.first()->type() == QGraphicsRectItem::Type)
                ? under.first() : nullptr;
    }
    if (event->button() == Qt::RightButton) {
        mouseMode = 2;
        QGraphicsObject::mousePressEvent(event);
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (!grabbedHandle) {
        mouseMode = 0;
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    mouseMode = 1;
    pressPoint = event->scenePos();
    outline->setPen(QPen(Qt::black, 1, Qt::DashLine));
    // The outline is given this item as parent again because release takes it out of the scene.
    outline->setParentItem(this);
    outline->setRect(rect);
}

void Vybject::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (mouseMode == 1) {
        resizeByHandle(event->scenePos().x(), event->scenePos().y());
        update();
    } else {
        QGraphicsObject::mouseMoveEvent(event);
    }
    if (scene())
        scene()->update();
}

void Vybject::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (mouseMode == 1) {
        const QRectF r = outline->rect();
        prepareGeometryChange();
        // The size is cut to whole units and the outline's offset moves the item, so rect keeps
        // its origin: an outline at (-5, 0, 60, 40) moves the item 5 left and makes rect 60 by 40.
        rect.setWidth(int(r.width()));
        rect.setHeight(int(r.height()));
        moveBy(r.x(), r.y());
        if (outline->scene())
            outline->scene()->removeItem(outline);
        update();
    } else if (mouseMode == 0) {
        QGraphicsObject::mouseReleaseEvent(event);
    }
    if (scene())
        scene()->update();
}
