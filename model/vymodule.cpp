#include "vymodule.h"

#include "designdocument.h"
#include "vyport.h"
#include "vywire.h"

#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionGraphicsItem>
#include <QVector>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const int Margin = 35;    // a child block keeps this far from its parent's edges
const int MinimumSize = 50;
// A drop shadow paints its block with everything inside it once more, into a
// picture of its own; shadows inside shadows multiply that by the depth, so
// only the outer levels of child blocks get one.
const int ShadowLevels = 2;
const int PortLength = 20; // a new port's size along its edge
const int PortStep = 25;   // the room a port gets on a design that had to grow
}

Vymodule::Vymodule(const QString &name, int width, int height, QGraphicsItem *parent)
    : Vybject(width, height, name, parent)
{
    // Nothing listens to the new model before the connect below: the
    // change signals of the rows and cell flags set until then go nowhere.
    QSignalBlocker quiet(model);
    addProperty(tr("Type"), QStringLiteral("module"));
    addProperty(tr("Class"), QStringLiteral("module"));
    addProperty(tr("Comment"), QString());
    addProperty(tr("File"), QString());
    addProperty(tr("Code"), QStringLiteral("\n\n\n"));
    addProperty(tr("Parameters"), QString());
    addProperty(tr("Color"), QStringLiteral("#d3d3d3"));
    addProperty(tr("Include"), QString());
    for (int row = 0; row < propertyCount(); ++row)
        lockPropertyName(row);
    if (Vymodule *up = parentBlock()) {
        placeShadows();
        if (name.isEmpty()) // a given Name is in place already
            setPropertyValueAt(NameRow, up->freeBlockName(QStringLiteral("module"), up->modules.size() + 1));
        up->modules.append(this);
        up->childNames.insert(this, this->name());
        update();
        up->update();
    }
    showupdates();
    quiet.unblock();
    if (!connect(model, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(showupdates())))
        qWarning("Vymodule: property model not connected");
}

Vymodule::~Vymodule()
{
    // Wires first: they refer to ports of the child blocks below. Each list
    // is emptied before its items go, in order, so that their own removal
    // from it has nothing to search: a block of many ports goes in linear time.
    dying = true;
    childNames = NameIndex();
    Vywire::deleteTaken(std::exchange(wires, {}));
    // A block leaving a design takes the design's wires to its ports (and
    // to those of the blocks inside it) along, in one pass over them.
    Vymodule *up = parentBlock();
    if (up && !up->dying) {
        const QSet<const Vyport *> wired = wiredPortsWithin();
        if (!wired.isEmpty())
            topBlock()->deleteWiresAt(wired);
    }
    for (Vymodule *child : std::exchange(modules, {}))
        delete child;
    for (Vyport *port : std::exchange(ports, {}))
        delete port;
    previewPort = nullptr;
    if (up) {
        up->modules.removeAll(this);
        up->childNames.remove(this);
        up->update();
    }
}

void Vymodule::placeShadows()
{
    int level = 0;
    for (Vymodule *up = parentBlock(); up; up = up->parentBlock())
        ++level;
    // Level by level without recursion: a file may nest a thousand deep.
    QList<Vymodule *> blocks{this};
    for (; !blocks.isEmpty(); ++level) {
        const bool wanted = level >= 1 && level <= ShadowLevels;
        QList<Vymodule *> inside;
        for (Vymodule *block : qAsConst(blocks)) {
            if (wanted && !block->shadow) {
                block->shadow = new QGraphicsDropShadowEffect(block);
                block->shadow->setOffset(5, 5);
                block->shadow->setBlurRadius(10);
                block->setGraphicsEffect(block->shadow);
            } else if (!wanted && block->shadow) {
                block->setGraphicsEffect(nullptr); // deletes the effect
                block->shadow = nullptr;
            }
            inside += block->modules;
        }
        blocks = inside;
    }
}

namespace {
// Splits a trailing whole number off a name: "adder12" -> "adder", 12.
void splitNumber(const QString &name, QString *stem, int *number)
{
    int at = name.size();
    while (at > 0 && name.at(at - 1).isDigit() && name.size() - at < 9)
        --at;
    *stem = name.left(at);
    *number = at < name.size() ? name.mid(at).toInt() : 0;
}

// The name an item keeps when it joins a block: its own when free, else
// the next free number after its own.
QString joiningName(const Vymodule *block, const void *self, const QString &name)
{
    const auto own = [block](const QString &n) { return n == block->plainName(); };
    if (!block->childNames.taken(name, self) && !own(name))
        return name;
    QString stem;
    int number = 0;
    splitNumber(name, &stem, &number);
    return block->childNames.freeName(stem, number + 1, self, own);
}
}

QString Vymodule::freeBlockName(const QString &stem, int number) const
{
    return childNames.freeName(stem, number, nullptr, [this](const QString &n) { return n == plainName(); });
}

QString Vymodule::freePortName(const QString &stem, int number) const
{
    return freeBlockName(stem, number);
}

void Vymodule::nameCellChanged()
{
    // Searches counted our own Name as taken.
    childNames.forgetRuns();
    if (Vymodule *up = parentBlock())
        up->childNames.rename(this, name());
}

QString Vymodule::nameRefusalWithin() const
{
    QList<const Vymodule *> todo{this};
    while (!todo.isEmpty()) {
        const Vymodule *block = todo.takeFirst();
        QList<const Vybject *> items{block};
        for (const Vyport *port : block->ports)
            items.append(port);
        for (const Vybject *item : qAsConst(items)) {
            const QString refusal = nameRefusal(item->name(), DesignDocument::itemPath(const_cast<Vybject *>(item)));
            if (!refusal.isEmpty())
                return refusal;
        }
        for (const Vymodule *child : block->modules)
            todo.append(child);
    }
    return QString();
}

QList<Vyport *> Vymodule::realPorts() const
{
    QList<Vyport *> result = ports;
    if (previewPort)
        result.removeAll(previewPort);
    return result;
}

void Vymodule::adopt(QGraphicsItem *item)
{
    if (auto *block = qgraphicsitem_cast<Vymodule *>(item)) {
        // A block cannot sit inside itself or one of its own children.
        for (Vymodule *up = this; up; up = up->parentBlock()) {
            if (up == block)
                return;
        }
        if (block->parentItem() != this)
            block->setParentItem(this); // itemChange moves the list entries
        block->placeShadows();
        QString name = block->name();
        if (name.isEmpty())
            name = freeBlockName(QStringLiteral("module"), modules.size());
        block->setName(joiningName(this, block, name));
        block->update();
    } else if (auto *port = qgraphicsitem_cast<Vyport *>(item)) {
        if (port == previewPort)
            return;
        if (port->parentItem() != this)
            port->setParentItem(this);
        port->showupdates(); // the Connect row and read-only cells follow our Type
        QString name = port->name();
        if (name.isEmpty())
            name = freePortName(QStringLiteral("p"), ports.size() - 1);
        port->setPropertyValueAt(Vyport::NameRow, joiningName(this, port, name));
        port->snapToSide(0, 0);
        port->update();
    }
    update();
}

void Vymodule::resizeTo(qreal width, qreal height)
{
    const int w = qMax(MinimumSize, int(width));
    const int h = qMax(MinimumSize, int(height));
    prepareGeometryChange();
    rect.setWidth(w);
    rect.setHeight(h);
    for (Vyport *port : qAsConst(ports)) {
        port->snapToSide(0, 0);
        port->update();
    }
    for (Vymodule *child : qAsConst(modules)) {
        child->prepareGeometryChange();
        if (child->rect.width() >= w)
            child->rect.setWidth(2 * w / 3);
        if (child->rect.height() >= h)
            child->rect.setHeight(2 * h / 3);
        child->clampToParent(QPointF(0, 0));
        // The ports of a shrunk block follow its new edges.
        for (Vyport *port : qAsConst(child->ports))
            port->snapToSide(0, 0);
        child->update();
    }
    update();
    rerouteWires();
}

QVariant Vymodule::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemParentChange) {
        Vymodule *old = parentBlock();
        auto *next = qgraphicsitem_cast<Vymodule *>(value.value<QGraphicsItem *>());
        Vymodule *oldTop = topBlock();
        Vymodule *nextTop = next ? next->topBlock() : this;
        if (old && oldTop != nextTop) {
            // A wire cannot join two designs: the old design's wires to our
            // ports go, or they would point at ports that are no longer its own.
            const QSet<const Vyport *> wired = wiredPortsWithin();
            if (!wired.isEmpty())
                oldTop->deleteWiresAt(wired);
        }
        if (old && old != next) {
            old->modules.removeAll(this);
            old->childNames.remove(this);
            old->update();
        }
    } else if (change == ItemParentHasChanged) {
        placeShadows();
        if (Vymodule *up = parentBlock()) {
            if (!up->modules.contains(this))
                up->modules.append(this);
            up->childNames.insert(this, name());
            // Our own wires (we were a design) now belong to the new design.
            Vymodule *top = topBlock();
            const QList<Vywire *> own = wires;
            wires.clear();
            for (Vywire *wire : own) {
                top->wires.append(wire);
                wire->setParentItem(top);
            }
        }
    }
    return Vybject::itemChange(change, value);
}

void Vymodule::showupdates()
{
    followName();
    const QString type = propertyValue(QStringLiteral("Type"));
    if (type == tr("testbench")) {
        setPropertyNameAt(ParametersRow, tr("Time_Scale"));
        setModelMode(false);
    } else if (type == tr("model")) {
        setPropertyNameAt(ParametersRow, tr("Parameters"));
        setModelMode(true);
    } else if (type == tr("module")) {
        setModelMode(false);
        setPropertyNameAt(ParametersRow, tr("Parameters"));
    } else if (type == tr("constrain")) {
        for (int row = ClassRow; row <= propertyCount() - 2; ++row)
            setPropertyMode(row, QStringLiteral("readonly"));
    }
    // The ports' rows and rules follow the Type, also when it changes after
    // they were made (the Connect row comes and goes with "model").
    const QList<Vyport *> all = ports;
    for (Vyport *port : all)
        port->showupdates();
    // The item's own update, not only the scene's: it also renews the
    // picture a drop shadow keeps of it and of the block around it.
    update();
    if (scene())
        scene()->update();
}

void Vymodule::setModelMode(bool on)
{
    if (on)
        setPropertyValue(QStringLiteral("Type"), QStringLiteral("model"));
    const QString mode = on ? QStringLiteral("readonly") : QStringLiteral("readwrite");
    for (int row = ClassRow; row <= propertyCount() - 4; ++row)
        setPropertyMode(row, mode);
}

void Vymodule::setName(const QString &name)
{
    setPropertyValueAt(NameRow, name);
}

QString Vymodule::changeMark()
{
    return QStringLiteral("[*]");
}

QString Vymodule::plainName() const
{
    QString plain = name();
    if (plain.endsWith(changeMark()))
        plain.chop(changeMark().size());
    return plain;
}

namespace {
// The last item of the list whose Name equals name, or null.
template <typename Item>
Item *lastNamed(const QList<Item *> &items, const QString &name)
{
    Item *found = nullptr;
    for (Item *item : items) {
        if (item->name() == name)
            found = item;
    }
    return found;
}
}

Vymodule *Vymodule::findModule(const QString &name) const
{
    return lastNamed(modules, name);
}

Vyport *Vymodule::findPort(const QString &name) const
{
    return lastNamed(ports, name);
}

Vywire *Vymodule::findWire(const QString &name) const
{
    return lastNamed(wires, name);
}

void Vymodule::holdPorts(const QList<Vyport *> &unseated)
{
    // Per edge direction: the least size, and the room the places ask for.
    double leastWidth = 0, leastHeight = 0, placesWidth = 0, placesHeight = 0;
    for (const Vyport *port : unseated) {
        const bool upright = port->side == QLatin1String("left") || port->side == QLatin1String("right");
        const bool across = port->side == QLatin1String("top") || port->side == QLatin1String("bottom");
        if (!upright && !across)
            continue;
        const QSizeF own = port->ownSize();
        // A port keeps a place strictly between the two ends of its edge.
        leastWidth = qMax(leastWidth, own.width() + 2);
        leastHeight = qMax(leastHeight, own.height() + 2);
        const double along = upright ? port->y() : port->x();
        const double room = along + (upright ? own.height() : own.width()) + 1;
        // A place before the edge's start, or beyond any canvas, turns the
        // port round a corner as a far place does.
        if (along >= 1 && room <= DesignDocument::MaximumCoordinate)
            (upright ? placesHeight : placesWidth) = qMax(upright ? placesHeight : placesWidth, room);
    }
    const double w = rect.width() < leastWidth ? qMax(leastWidth, placesWidth) : rect.width();
    const double h = rect.height() < leastHeight ? qMax(leastHeight, placesHeight) : rect.height();
    if (w == rect.width() && h == rect.height())
        return;
    for (Vyport *port : unseated) {
        if (port->side == QLatin1String("right"))
            port->moveBy(w - rect.width(), 0);
        else if (port->side == QLatin1String("bottom"))
            port->moveBy(0, h - rect.height());
    }
    prepareGeometryChange();
    rect.setWidth(w);
    rect.setHeight(h);
}

void Vymodule::removePort(int i)
{
    if (i < 0 || i >= ports.size())
        return;
    delete ports.takeAt(i);
    update();
}

void Vymodule::arrangePorts()
{
    QList<Vyport *> left, right;
    for (Vyport *port : qAsConst(ports)) {
        if (port->side == QLatin1String("left") || port->side == QLatin1String("top"))
            left.append(port);
        else
            right.append(port);
    }
    // A design too short for its ports grows until every port has room of
    // its own on its side: squeezed, they would overlap and, with a step of
    // nothing, pile up at a corner.
    const int longest = qMax(left.size(), right.size());
    if (!parentBlock() && longest > 0 && int(rect.height()) / (longest + 2) < PortLength) {
        prepareGeometryChange();
        rect.setHeight((longest + 2) * PortStep);
    }
    const auto lay = [this](const QList<Vyport *> &group, bool onLeft) {
        const int n = group.size();
        if (n == 0)
            return;
        const int step = int(rect.height()) / (n + 2);
        QVector<int> order(n);
        orderByY(group, order.data());
        for (int k = 1; k <= n; ++k) {
            Vyport *port = group.at(order.at(k - 1));
            port->side = onLeft ? QStringLiteral("left") : QStringLiteral("right");
            port->setPos(onLeft ? 0 : int(rect.width()), k * step);
            port->snapToSide(0, 0);
            port->update();
        }
    };
    lay(left, true);
    lay(right, false);
    update();
}

void Vymodule::clampToParent(QPointF point)
{
    Vymodule *up = parentBlock();
    if (!up)
        return;
    double x = point.x() + pos().x() - rect.width() / 2;
    x = qMin(x, up->rect.width() - rect.width() - Margin);
    x = qMax(x, double(Margin));
    double y = point.y() + pos().y() - rect.height() / 2;
    y = qMin(y, up->rect.height() - rect.height() - Margin);
    y = qMax(y, double(Margin));
    setPos(x, y);
}

Vymodule *Vymodule::parentBlock() const
{
    return qgraphicsitem_cast<Vymodule *>(parentItem());
}

Vymodule *Vymodule::topBlock() const
{
    const Vymodule *block = this;
    while (Vymodule *up = block->parentBlock())
        block = up;
    return const_cast<Vymodule *>(block);
}

QSet<const Vyport *> Vymodule::wiredPortsWithin() const
{
    QSet<const Vyport *> wired;
    QList<const Vymodule *> todo{this};
    while (!todo.isEmpty()) {
        const Vymodule *b = todo.takeLast();
        for (const Vyport *port : b->ports) {
            if (port->hasWires())
                wired.insert(port);
        }
        for (const Vymodule *child : b->modules)
            todo.append(child);
    }
    return wired;
}

void Vymodule::deleteWiresAt(const QSet<const Vyport *> &ends)
{
    QList<Vywire *> gone;
    QList<Vywire *> kept;
    kept.reserve(wires.size());
    for (Vywire *wire : qAsConst(wires))
        (ends.contains(wire->fromPort) || ends.contains(wire->toPort) ? gone : kept).append(wire);
    if (gone.isEmpty())
        return;
    wires = kept;
    Vywire::deleteTaken(gone);
}

void Vymodule::rerouteWires()
{
    const QList<Vywire *> all = topBlock()->wires;
    for (Vywire *wire : all)
        wire->route();
}

QString Vymodule::toolWord(const QGraphicsScene *scene)
{
    if (!scene)
        return QString();
    if (QObject *area = scene->parent()) {
        const QVariant word = area->property("toolWord");
        if (word.isValid())
            return word.toString();
    }
    return QStringLiteral("Select");
}

void Vymodule::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (mouseMode == 1) {
        resizeByHandle(event->scenePos().x(), event->scenePos().y());
        update();
    } else if (mouseMode == 0) {
        // Mapped through the parent: our own cached scene place lags
        // behind while moves come faster than repaints.
        if (Vymodule *up = parentBlock())
            clampToParent(up->mapFromScene(event->scenePos()) - pos());
        else
            QGraphicsObject::mouseMoveEvent(event);
    }
    if (scene())
        scene()->update();
}

void Vymodule::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (mouseMode == 1) {
        const QRectF r = outline->rect();
        moveBy(r.x(), r.y());
        if (outline->scene())
            outline->scene()->removeItem(outline);
        resizeTo(r.width(), r.height());
    } else if (mouseMode == 0) {
        QGraphicsObject::mouseReleaseEvent(event);
    }
    if (scene())
        scene()->update();
}

void Vymodule::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    const QString tool = toolWord(scene());
    if (tool == tr("Port")) {
        showPreview(event);
    } else if (tool == tr("Select")) {
        const QString comment = propertyValue(QStringLiteral("Comment"));
        if (!comment.isEmpty())
            setToolTip(comment);
    }
    update();
}

void Vymodule::showPreview(QGraphicsSceneHoverEvent *event)
{
    if (!previewPort) {
        previewPort = new Vyport(QString(), this);
        previewPort->setPropertyValueAt(Vyport::NameRow, QStringLiteral("port"));
        // The preview sits under the pointer; it must not take the
        // hover moves that make it follow the pointer.
        previewPort->setAcceptHoverEvents(false);
    }
    // One preview, in the innermost block under the pointer.
    if (Vymodule *up = parentBlock())
        up->hoverLeaveEvent(event);
}

void Vymodule::dropPreview()
{
    Vyport *preview = previewPort;
    previewPort = nullptr;
    delete preview;
    if (scene())
        scene()->update();
}

void Vymodule::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // The tool can change while the pointer is already over the block (a
    // key chooses it, or the view replays the resting pointer when it
    // changes): the preview comes and goes here as entering and leaving
    // would have made it.
    if (toolWord(scene()) != tr("Port")) {
        if (previewPort)
            dropPreview();
        return;
    }
    if (!previewPort)
        showPreview(event);
    const double x = event->pos().x(), y = event->pos().y();
    const double w = rect.width(), h = rect.height();
    const double dx = x / w - 0.5, dy = y / h - 0.5;
    QString side;
    QPointF point;
    if (dy < -std::abs(dx)) {
        side = QStringLiteral("top");
        point = QPointF(x, 0);
    } else if (dx > std::abs(dy)) {
        side = QStringLiteral("right");
        point = QPointF(w, y);
    } else if (dy > std::abs(dx)) {
        side = QStringLiteral("bottom");
        point = QPointF(x, h);
    } else {
        side = QStringLiteral("left");
        point = QPointF(0, y);
    }
    previewPort->setPos(point - QPointF(previewPort->rect.width() / 2, previewPort->rect.height() / 2));
    previewPort->side = side;
    const bool in = side == QLatin1String("left") || side == QLatin1String("top");
    previewPort->setPropertyValue(QStringLiteral("Inout"), in ? QStringLiteral("input") : QStringLiteral("output"));
    if (scene())
        scene()->update();
}

void Vymodule::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!previewPort)
        return;
    if (Vymodule *up = parentBlock())
        up->hoverEnterEvent(event);
    dropPreview();
}

void Vymodule::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->ignore(); // the scene opens the block
}

void Vymodule::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF r = boundingRect();
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPointSize(parentBlock() ? 8 : 14);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour(propertyValue(QStringLiteral("Color")));
    setOpacity(0.9);
    const bool selected = option ? (option->state & QStyle::State_Selected) : isSelected();
    if (selected) {
        QPen pen(colour.darker(200));
        pen.setStyle(Qt::DotLine);
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawRoundedRect(r, 5, 5);
        showHandles(true);
    } else {
        showHandles(false);
    }
    painter->setBrush(blockGradient(r.topLeft(), QPointF(r.x(), r.y() + r.height()), colour));
    painter->drawRoundedRect(r, 5, 5);
    if (modules.isEmpty()) {
        painter->setPen(colour.darker(200));
        painter->drawText(r, Qt::AlignCenter, name());
    } else {
        painter->setPen(colour.darker(200).darker(200));
        painter->drawText(r, Qt::AlignHCenter | Qt::AlignTop, name());
    }
}

QPixmap Vymodule::modelIcon(Vymodule *block)
{
    QPixmap picture(250, 250);
    picture.fill(Qt::transparent);
    if (!block)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(125, 125);
    const QColor colour(block->propertyValue(QStringLiteral("Color")));
    const QLinearGradient shade = blockGradient(QPointF(-100, -100), QPointF(-100, 100), colour);
    painter.setPen(QPen(QBrush(colour), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(-100, -100, 200, 200), 5, 5);

    int left = 0, right = 0, top = 0, bottom = 0;
    for (Vyport *port : qAsConst(block->ports)) {
        if (port->side == QLatin1String("left"))
            left = qMin(left + 1, 10);
        else if (port->side == QLatin1String("right"))
            right = qMin(right + 1, 10);
        else if (port->side == QLatin1String("top"))
            top = qMin(top + 1, 10);
        else if (port->side == QLatin1String("bottom"))
            bottom = qMin(bottom + 1, 10);
    }
    QPen marker(QColor(QStringLiteral("#b8860b")));
    marker.setWidth(5);
    painter.setPen(marker);
    const auto markers = [&painter](int n, auto placeOf) {
        if (n == 0)
            return;
        const int step = 190 / (n + 1);
        for (int k = 1; k <= n; ++k)
            painter.drawRoundedRect(QRectF(placeOf(k * step - 100), QSizeF(10, 10)), 3, 3);
    };
    markers(left, [](int at) { return QPointF(-105, at); });
    markers(right, [](int at) { return QPointF(95, at); });
    markers(top, [](int at) { return QPointF(at, -105); });
    markers(bottom, [](int at) { return QPointF(at, 95); });

    painter.setPen(QPen(Qt::black, 4));
    QFont font = QGuiApplication::font();
    font.setPointSize(28);
    painter.setFont(font);
    painter.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter, block->name());
    return picture;
}

QLinearGradient blockGradient(QPointF start, QPointF end, QColor colour)
{
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, colour.darker(250));
    gradient.setColorAt(0.05, colour);
    gradient.setColorAt(0.13, colour.lighter(100));
    gradient.setColorAt(0.5, colour.lighter(150));
    gradient.setColorAt(0.87, colour.lighter(100));
    gradient.setColorAt(0.95, colour);
    gradient.setColorAt(1, colour.darker(250));
    gradient.setSpread(QGradient::ReflectSpread);
    return gradient;
}

void orderByY(const QList<Vyport *> &ports, int *order)
{
    // Ports far below every block (65535 and more) come last, in list
    // order, so that each port is placed exactly once.
    const int n = ports.size();
    QVector<double> key(n);
    for (int i = 0; i < n; ++i) {
        const double y = std::trunc(ports.at(i)->y());
        key[i] = y < 65535 ? y : 65535;
        order[i] = i;
    }
    std::stable_sort(order, order + n, [&key](int a, int b) { return key.at(a) < key.at(b); });
}
