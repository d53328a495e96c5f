#include "scene.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QDebug>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>

#include "codeassignments.h"
#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "netlist.h"
#include "platform.h"
#include "propertyowner.h"
#include "tab.h"
#include "textsplitter.h"
#include "valuerules.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

QPointer<Vyport> Scene::clickConnectPort;

namespace {
Tab *areaOf(const QObject *scene)
{
    return qobject_cast<Tab *>(scene->parent());
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A journal line of a geometry edit: "move top#u1 to (10,20);".
QString geometryLine(const QString &verb, QGraphicsItem *item, const QString &preposition, double a, double b)
{
    return verb + QLatin1Char(' ') + DesignDocument::itemPath(item) + QLatin1Char(' ') + preposition
            + QStringLiteral(" (") + number(a) + QLatin1Char(',') + number(b) + QStringLiteral(");");
}

// What tells whether an item still exists after an edit: the item itself
// when it is an object, else the block or port it belongs to (a handle, an
// outline). Null for an item that no edit deletes.
QPointer<QGraphicsObject> watchOf(QGraphicsItem *item)
{
    for (QGraphicsItem *at = item; at; at = at->parentItem()) {
        if (QGraphicsObject *object = at->toGraphicsObject())
            return object;
    }
    return nullptr;
}

QGraphicsItem *topmostAt(const QGraphicsScene *scene, QPointF point)
{
    const QList<QGraphicsItem *> under = scene->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder);
    return under.isEmpty() ? nullptr : under.first();
}

Vyport *topmostPortAt(const QGraphicsScene *scene, QPointF point)
{
    const QList<QGraphicsItem *> under = scene->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : under) {
        if (auto *port = qgraphicsitem_cast<Vyport *>(item))
            return port;
    }
    return nullptr;
}

// Removes the listed items one by one. Removing a block takes the items
// inside it along, so each is looked at only while it still exists.
void removeEach(Scene *scene, const QList<QGraphicsItem *> &items)
{
    QList<QPointer<QGraphicsObject>> watched;
    for (QGraphicsItem *item : items)
        watched.append(item->toGraphicsObject());
    for (const QPointer<QGraphicsObject> &item : qAsConst(watched)) {
        if (item)
            scene->removeObject(item.data());
    }
}

// Takes the preview port off a block; the block no longer shows it.
void discardPreview(Vymodule *block)
{
    Vyport *preview = block->previewPort;
    block->ports.removeAll(preview);
    block->previewPort = nullptr;
    delete preview;
}

// Forgets the first port of a click connection when it is the item that
// goes or lies inside it.
void forgetClickPortWithin(QGraphicsItem *gone)
{
    Vyport *port = Scene::clickConnectPort.data();
    if (port && gone && (gone == port || gone->isAncestorOf(port)))
        Scene::clickConnectPort = nullptr;
}
}

Scene::Scene(Vymodule *top, QObject *parent)
    : QGraphicsScene(parent)
{
    // A design is one tree under its top block. The default index files
    // every item under each area it covers and looks its top block up from
    // each at every paint: blocks nested deep cover the same areas many
    // times over, and that look-up grows with the depth.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    if (top) {
        topModule = top;
        topModule->rect.setWidth(Vymodule::DesignWidth);
        topModule->rect.setHeight(Vymodule::DesignHeight);
    } else {
        topModule = new Vymodule(tr("module1"), Vymodule::DesignWidth, Vymodule::DesignHeight);
    }
    topModule->setZValue(0);
    addItem(topModule);
    topModule->setFlag(QGraphicsItem::ItemIsMovable, false);
    setBackgroundBrush(QBrush(QColor(136, 136, 136, 100), Qt::SolidPattern));
    const bool selection = connect(this, SIGNAL(selectionChanged()), this, SLOT(changeModel()));
    Q_ASSERT(selection);
    Q_UNUSED(selection);

    datasheetView = new QTextEdit;
    datasheetView->hide();
    datasheetView->setWindowOpacity(0.9);
    datasheetView->setMinimumSize(640, 480);
    contextMenu = new QMenu;
    createTestAction = new QAction(QStringLiteral("Create Test"), this);
    contextMenu->addAction(createTestAction);
    const bool test = connect(createTestAction, SIGNAL(triggered()), this, SLOT(test_checked()));
    Q_ASSERT(test);
    Q_UNUSED(test);
}

Scene::~Scene()
{
    // The items go while this is still a Scene; their removal changes the
    // selection, and nobody may hear of it any more.
    blockSignals(true);
    clear();
    topModule = nullptr;
    delete datasheetView;
    delete contextMenu;
}

void Scene::setTopModule(Vymodule *top)
{
    if (!top)
        return;
    forgetClickPortWithin(topModule);
    delete topModule;
    topModule = top;
    addItem(topModule);
    topModule->setFlag(QGraphicsItem::ItemIsMovable, false);
    update();
}

QString Scene::itemPath(QGraphicsItem *item)
{
    return DesignDocument::itemPath(item);
}

void Scene::addObject(const QString &what, QGraphicsItem *parent, double x, double y)
{
    if (!parent) {
        Q_EMIT send(tr("Parent object does not exist in the scene!"));
        return;
    }
    const QString kind = what.toLower();
    // Every request is echoed, refused or not.
    const QString line = QStringLiteral("add ") + kind + QStringLiteral(" to ") + itemPath(parent) + QLatin1Char(';');
    appLog << line;
    Q_EMIT send(line);

    Vymodule *block = qgraphicsitem_cast<Vymodule *>(parent);
    if (!block) {
        if (auto *port = qgraphicsitem_cast<Vyport *>(parent))
            block = port->block();
    }
    if (kind == QLatin1String("module"))
        addBlock(parent, x, y);
    else if (kind == QLatin1String("port") && block)
        addPort(block, x, y);
    else
        addModel(what, parent, x, y);
    update();
}

void Scene::addBlock(QGraphicsItem *parent, double x, double y)
{
    auto *into = qgraphicsitem_cast<Vymodule *>(parent);
    if (!into) {
        Q_EMIT send(tr("Add module fail: who should I add this module to?"), 1,
                    tr("The parent should be exist in the scene!"));
    } else if (into->parentItem()) {
        Q_EMIT send(tr("Add module fail: can not add module to second level!"), 1,
                    tr("Try to open the module in a new scene to add!"));
    } else if (into->propertyValue(QStringLiteral("Type")) == QLatin1String("model")) {
        Q_EMIT send(tr("Add module fail: can not add block to a model!"), 1,
                    tr("Model was associate with a file, and can not be edited!"));
    } else {
        auto *child = new Vymodule(QString(), Vymodule::BlockSize, Vymodule::BlockSize, into);
        moveTo(child, x - child->rect.width() / 2, y - child->rect.height() / 2);
        child->update();
        into->update();
    }
}

void Scene::addPort(Vymodule *block, double x, double y)
{
    const QString type = block->propertyValue(QStringLiteral("Type"));
    if (type == QLatin1String("model")) {
        if (block->previewPort)
            discardPreview(block);
        Q_EMIT send(tr("Add port fail: can not add port to a model!"), 1,
                    tr("Model was associate with a file, and can not be edited!"));
        return;
    }
    Vyport *port = nullptr;
    if (Vyport *preview = block->previewPort) {
        // The new port takes the place and side the preview showed.
        const double px = std::trunc(preview->x());
        const double py = std::trunc(preview->y());
        const QString side = preview->side;
        discardPreview(block);
        port = new Vyport(QString(), block);
        moveTo(port, px, py);
        port->side = side;
        const bool out = side == QLatin1String("right") || side == QLatin1String("bottom");
        const bool reg = !out && type == QLatin1String("testbench");
        port->setPropertyValue(QStringLiteral("Inout"), out ? QStringLiteral("output") : QStringLiteral("input"));
        port->setPropertyValue(QStringLiteral("Datatype"), reg ? QStringLiteral("reg") : QStringLiteral("wire"));
    } else {
        port = new Vyport(QString(), block);
        port->snapToSide(x, y);
    }
    const QString colour = portColour(block, block->ports.size());
    if (!colour.isEmpty())
        port->setPropertyValue(QStringLiteral("Color"), colour);
    port->update();
    block->update();
}

QString Scene::portColour(Vymodule *block, int count)
{
    const QStringList names = QColor::colorNames();
    if (names.isEmpty() || count < 0)
        return QString();
    const QString keyword = names.at(count % names.size());
    const QColor colour(keyword);
    if (block && colour == QColor(block->propertyValue(QStringLiteral("Color"))))
        return QString();
    if (colour == QColor(QStringLiteral("#000000")))
        return QString();
    return keyword;
}

void Scene::addModel(const QString &what, QGraphicsItem *parent, double x, double y)
{
    auto *into = qgraphicsitem_cast<Vymodule *>(parent);
    if (!into) {
        Q_EMIT send(tr("Add model fail: who should I add this model to?"), 1,
                    tr("The parent should be exist in the scene!"));
        return;
    }
    if (into->parentItem()) {
        Q_EMIT send(tr("Add model fail: can not add model to second level!"), 1, QString());
        return;
    }
    if (into->propertyValue(QStringLiteral("Type")) == QLatin1String("model")) {
        Q_EMIT send(tr("Add model fail: can not add model to a model!"), 1,
                    tr("Model was associate with a file, and can not be edited!"));
        return;
    }
    if (what == into->propertyValue(QStringLiteral("File"))) {
        Q_EMIT send(QStringLiteral("Add model fail: model can not add to itself."));
        return;
    }
    // A reference whose page is unknown or that leaves its page's folder
    // names no model.
    ReferenceError error = ReferenceError::None;
    const QString path = resolveLibraryReference(what, &error);
    const QString missing = tr(" are not exist! Please double check the model name!");
    if (error == ReferenceError::UnknownLibrary) {
        Q_EMIT send(tr("Add model fail: ") + unknownLibraryText(what));
        return;
    }
    if (error != ReferenceError::None) {
        Q_EMIT send(tr("Model: ") + what + missing);
        return;
    }
    if (!QFile::exists(path)) {
        Q_EMIT send(tr("Model: ") + path + missing);
        return;
    }
    DesignDocument reader;
    if (!reader.open(path)) {
        Q_EMIT send(reader.errorString());
        return;
    }
    Vymodule *model = reader.readModel(into);
    if (!model)
        return;
    // Its wires would be lost at the next open.
    const QString refusal = model->nameRefusalWithin();
    if (!refusal.isEmpty()) {
        delete model;
        Q_EMIT send(tr("Add model fail: ") + refusal + QLatin1Char('.'), 1);
        return;
    }
    model->setPropertyValue(QStringLiteral("File"), what);
    const QString name = model->name();
    model->setPropertyValue(QStringLiteral("Class"), name);
    // The next number no sibling uses: a count repeats after a deletion.
    model->setName(into->freeBlockName(name, into->modules.size()));
    moveTo(model, x - model->rect.width() / 2, y - model->rect.height() / 2);
    model->update();
    into->update();
}

void Scene::connectPorts(Vyport *from, Vyport *to)
{
    if (!from || !to) {
        Q_EMIT send(tr("Please select two ports to connect!"));
        return;
    }
    const QString fromPath = itemPath(from);
    const QString toPath = itemPath(to);
    appLog << QStringLiteral("connect ") + fromPath + QStringLiteral(" with ") + toPath + QLatin1Char(';');
    if (from->parentItem() == to->parentItem()) {
        Q_EMIT send(tr("I can not connect two ports from the same module!"));
        return;
    }
    // A wire belongs to one design: its file names both ends inside it.
    Vymodule *top = from->topBlock();
    if (!top || top != to->topBlock()) {
        Q_EMIT send(tr("I can not connect ports of two different designs!"));
        return;
    }
    for (const Vywire *wire : qAsConst(top->wires)) {
        if ((wire->fromPort == from && wire->toPort == to) || (wire->fromPort == to && wire->toPort == from)) {
            Q_EMIT send(QStringLiteral("Warning:") + fromPath + QStringLiteral(" with ") + toPath
                        + QStringLiteral("already have a wire;"));
            update();
            return;
        }
    }
    // Pin wires of a constraint design are numbered, not named after nets.
    const bool numbered = top->propertyValue(QStringLiteral("Type")) == tr("constrain");
    const Netlist before(top);
    auto *wire = new Vywire(from, to);
    if (!numbered)
        nameAfterNet(wire, before);
    wire->update();
    update();
}

namespace {
// The wire Names made from the ports of a net: a block's Name, "_" and the
// port's Name. Any other Name was typed.
QSet<QString> namesMadeFrom(const QList<Vyport *> &ports)
{
    QSet<QString> names;
    for (const Vyport *port : ports) {
        if (const Vymodule *block = port->block())
            names.insert(block->name() + QLatin1Char('_') + port->name());
    }
    return names;
}
} // namespace

// A wire drawn onto a net takes the net's name, so that one net never
// carries two. Two nets joined by it take the name of the one whose port
// drives the joined net, in every wire whose Name was made from a port;
// names the user typed stay.
void Scene::nameAfterNet(Vywire *wire, const Netlist &before)
{
    const Netlist::Net *fromNet = before.netOf(wire->fromPort);
    const Netlist::Net *toNet = before.netOf(wire->toPort);
    if (!fromNet && !toNet)
        return;
    const Netlist::Net *keep = fromNet ? fromNet : toNet;
    const Netlist::Net *other = nullptr;
    if (fromNet && toNet && fromNet != toNet) {
        const Netlist after(wire->owner());
        const Netlist::Net *joined = after.netOf(wire->fromPort);
        if (joined && toNet->ports.contains(joined->driver))
            keep = toNet;
        other = keep == fromNet ? toNet : fromNet;
        const QSet<QString> made = namesMadeFrom(joined ? joined->ports : QList<Vyport *>());
        for (Vywire *w : other->wires) {
            if (!keep->name.isEmpty() && made.contains(w->name()))
                w->setPropertyValueAt(Vywire::NameRow, keep->name);
        }
    }
    if (!keep->name.isEmpty())
        wire->setPropertyValueAt(Vywire::NameRow, keep->name);
}

// The wires whose Names were made from a block's or a port's old Name
// follow the new one; typed names stay.
void Scene::itemRenamed(QObject *item, QString oldName)
{
    if (!topModule || topModule->propertyValue(QStringLiteral("Type")) == tr("constrain"))
        return;
    QList<QPair<Vyport *, QString>> renamed;
    if (auto *block = qobject_cast<Vymodule *>(item)) {
        if (block->topBlock() != topModule)
            return;
        for (Vyport *port : qAsConst(block->ports))
            renamed.append({port, oldName + QLatin1Char('_') + port->name()});
    } else if (auto *port = qobject_cast<Vyport *>(item)) {
        if (!port->block() || port->topBlock() != topModule)
            return;
        renamed.append({port, port->block()->name() + QLatin1Char('_') + oldName});
    }
    const Netlist nets(topModule);
    for (const QPair<Vyport *, QString> &entry : qAsConst(renamed)) {
        const Netlist::Net *net = nets.netOf(entry.first);
        if (!net)
            continue;
        const QString name = entry.first->block()->name() + QLatin1Char('_') + entry.first->name();
        for (Vywire *w : net->wires) {
            if (w->name() == entry.second)
                w->setPropertyValueAt(Vywire::NameRow, name);
        }
    }
}

void Scene::nameRefused(QObject *item, QString text)
{
    auto *refused = qobject_cast<QGraphicsObject *>(item);
    const PropertyOwner *owner = PropertyOwner::ofItem(refused);
    if (!owner)
        return;
    Q_EMIT send(Vybject::nameRefusal(text, itemPath(refused)) + tr("; it keeps its Name \"") + owner->name()
                        + QStringLiteral("\"."),
                -2);
}

void Scene::removeObject(QGraphicsItem *item)
{
    if (!item)
        return;
    if (item == topModule) {
        Q_EMIT send(topModule->name() + tr(" is the main object, can not be removed."));
        return;
    }
    auto *port = qgraphicsitem_cast<Vyport *>(item);
    if (port && port->block() && port->block()->propertyValue(QStringLiteral("Type")) == QLatin1String("model")) {
        Q_EMIT send(tr("I can not delete ports on model!"));
        return;
    }
    if (port || item->type() == Vywire::Type || item->type() == Vymodule::Type) {
        appLog << QStringLiteral("remove ") + itemPath(item) + QStringLiteral(";");
        forgetClickPortWithin(item);
        delete item;
    }
    update();
}

void Scene::moveTo(QGraphicsItem *item, double x, double y)
{
    if (!item || qgraphicsitem_cast<Vywire *>(item)) {
        Q_EMIT send(tr("Can not find object in current modue!"));
        return;
    }
    appLog << geometryLine(QStringLiteral("move"), item, QStringLiteral("to"), x, y);
    item->setPos(x, y);
    update();
}

void Scene::moveBy(QGraphicsItem *item, double dx, double dy)
{
    if (!item || qgraphicsitem_cast<Vywire *>(item)) {
        Q_EMIT send(tr("Can not find object in current Scene!"));
        return;
    }
    appLog << geometryLine(QStringLiteral("move"), item, QStringLiteral("by"), dx, dy);
    item->moveBy(dx, dy);
    update();
}

namespace {
// Gives a block or a port a new size through its own resize, which keeps
// ports on edges and wires routed. False for any other item.
bool resizeItem(QGraphicsItem *item, double w, double h)
{
    if (auto *block = qgraphicsitem_cast<Vymodule *>(item)) {
        block->resizeTo(w, h);
        return true;
    }
    if (auto *port = qgraphicsitem_cast<Vyport *>(item)) {
        port->setSize(w, h);
        port->update();
        return true;
    }
    return false;
}
}

void Scene::resizeTo(QGraphicsItem *item, double w, double h)
{
    if (!qgraphicsitem_cast<Vymodule *>(item) && !qgraphicsitem_cast<Vyport *>(item)) {
        Q_EMIT send(tr("can not resize wire:") + itemPath(item));
        return;
    }
    const QString line = geometryLine(QStringLiteral("resize"), item, QStringLiteral("to"), w, h);
    appLog << line;
    Q_EMIT send(line);
    resizeItem(item, w, h);
    update();
}

void Scene::setGeometryProperty(QGraphicsItem *item, const QString &name, const QString &value)
{
    if (name.isEmpty()) {
        Q_EMIT send(tr("What property value do you want to set?"));
        return;
    }
    PropertyOwner *owner = PropertyOwner::ofItem(item);
    if (!owner)
        return;
    auto *shaped = dynamic_cast<Vybject *>(owner);
    if (shaped) {
        const int n = value.toInt();
        if (name == QLatin1String("width"))
            resizeItem(item, n, shaped->rect.height());
        else if (name == QLatin1String("height"))
            resizeItem(item, shaped->rect.width(), n);
        else if (name == QLatin1String("x"))
            item->setX(n);
        else if (name == QLatin1String("y"))
            item->setY(n);
    }
    for (int row = 0; row < owner->propertyCount(); ++row) {
        if (owner->propertyNameAt(row).compare(name, Qt::CaseInsensitive) == 0)
            owner->setPropertyValueAt(row, value);
    }
    item->update();
    update();
}

namespace {
// Follows a path below a block; the text starts with the separator that
// tells the kind of the next name.
QGraphicsItem *findBelow(const QString &path, Vymodule *block)
{
    if (path.isEmpty() || !block)
        return nullptr;
    TextSplitter splitter(QStringLiteral("#@~>."));
    splitter.split(path.mid(1));
    const QString name = splitter.part(0);
    const QString rest = path.mid(1 + name.size());
    switch (path.at(0).unicode()) {
    case '>':
        return block->findPort(name);
    case '~':
        return block->findWire(name);
    case '#': {
        Vymodule *child = block->findModule(name);
        return rest.isEmpty() ? child : findBelow(rest, child);
    }
    default:
        return nullptr;
    }
}
}

QGraphicsItem *Scene::findByPath(const QString &path, Vymodule *root)
{
    TextSplitter splitter(QStringLiteral("#@~>."));
    splitter.split(path);
    if (splitter.count() == 0) {
        Q_EMIT send(tr("Please provide an object name to find!"));
        return nullptr;
    }
    const QString first = splitter.part(0);
    if (splitter.count() == 1) {
        if (root && first == root->name())
            return root;
        Q_EMIT send(first + tr(" do not exist in this scene!"));
        return nullptr;
    }
    if (!root)
        return nullptr;
    return findBelow(first == root->name() ? path.mid(first.size()) : path, root);
}

QGraphicsItem *Scene::firstSelected() const
{
    const QList<QGraphicsItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void Scene::changeModel()
{
    QGraphicsItem *item = firstSelected();
    Q_EMIT selectedModel(item ? PropertyOwner::modelOf(item) : nullptr);
}

void Scene::test_checked()
{
    qDebug().noquote() << QStringLiteral("test has been checked!");
    Q_EMIT create_test_clicked();
}

// Items never see key presses: the scene handles Delete and F1 alone.
void Scene::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Delete)) {
        removeEach(this, selectedItems());
        update();
        if (Tab *tab = areaOf(this))
            tab->sendButton(tr("Select"));
    }
    if (event->matches(QKeySequence::HelpContents)) {
        if (auto *block = qgraphicsitem_cast<Vymodule *>(firstSelected()))
            datasheet(block);
    }
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    Tab *tab = areaOf(this);
    const QPointF at = event->scenePos();
    QGraphicsItem *pressed = event->button() == Qt::LeftButton && tab ? topmostAt(this, at) : nullptr;
    if (pressed) {
        const QPointF p = pressed->mapFromScene(at);
        // The tool may delete the pressed item (Delete, or the Port tool
        // pressed on its own preview); the pending model then goes to
        // whatever lies under the pointer afterwards.
        const QPointer<QGraphicsObject> watch = watchOf(pressed);
        const bool watched = !watch.isNull();
        const QString tool = Vymodule::toolWord(this);
        if (tool == tr("Module")) {
            addObject(QStringLiteral("module"), pressed, p.x(), p.y());
            tab->sendButton(tr("Select"));
        } else if (tool == tr("Port")) {
            addObject(QStringLiteral("port"), pressed, p.x(), p.y());
            tab->sendButton(tr("Select"));
        } else if (tool == tr("Connect") || tool == tr("Wire")) {
            bandLine = new QGraphicsLineItem(QLineF(at, at));
            bandLine->setPen(QPen(QBrush(Qt::magenta, Qt::SolidPattern), 2, Qt::SolidLine, Qt::SquareCap,
                                  Qt::BevelJoin));
            addItem(bandLine);
        } else if (tool == tr("Delete")) {
            removeEach(this, selectedItems());
            tab->sendButton(tr("Select"));
        } else if (tool == tr("Copy")) {
            auto *source = qgraphicsitem_cast<Vyport *>(firstSelected());
            if (source && topModule) {
                auto *copy = new Vyport(QStringLiteral("port"));
                copy->copyFrom(source);
                topModule->adopt(copy);
            }
            tab->sendButton(tr("Select"));
        }
        if (!tab->pendingModel.isEmpty()) {
            QGraphicsItem *target = pressed;
            QPointF q = p;
            if (watched && !watch) {
                target = topmostAt(this, at);
                q = target ? target->mapFromScene(at) : at;
            }
            const QString model = tab->pendingModel;
            tab->pendingModel.clear();
            addObject(model, target, q.x(), q.y());
        }
    } else if (event->button() == Qt::RightButton) {
        contextMenu->exec(event->screenPos());
    }
    QGraphicsScene::mousePressEvent(event);
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QString tool = Vymodule::toolWord(this);
    if (areaOf(this) && bandLine && (tool == tr("Connect") || tool == tr("Wire"))) {
        // The band follows the pointer; nothing is dragged meanwhile.
        bandLine->setLine(QLineF(bandLine->line().p1(), event->scenePos()));
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Tab *tab = areaOf(this);
    const QString tool = Vymodule::toolWord(this);
    const QList<QGraphicsItem *> selected = selectedItems();
    if (tab && (tool == tr("Connect") || tool == tr("Wire"))) {
        if (bandLine) {
            const QLineF line = bandLine->line();
            Vyport *a = topmostPortAt(this, line.p1());
            Vyport *b = topmostPortAt(this, line.p2());
            removeItem(bandLine);
            delete bandLine;
            bandLine = nullptr;
            if (a && b)
                connectPorts(a, b);
        } else if (auto *q = selected.isEmpty() ? nullptr : qgraphicsitem_cast<Vyport *>(selected.first())) {
            // A first port kept from another design cannot be wired to this
            // one: the new port starts the connection instead.
            if (clickConnectPort && clickConnectPort->topBlock() != q->topBlock())
                clickConnectPort = nullptr;
            if (!clickConnectPort) {
                clickConnectPort = q;
            } else if (clickConnectPort != q) {
                Vyport *first = clickConnectPort.data();
                clickConnectPort = nullptr;
                connectPorts(first, q);
                tab->sendButton(tr("Select"));
                update();
            }
        }
    } else if (!selected.isEmpty() && !qgraphicsitem_cast<Vywire *>(selected.first())) {
        QGraphicsItem *item = selected.first();
        auto *shaped = dynamic_cast<Vybject *>(PropertyOwner::ofItem(item));
        if (shaped && shaped->mouseMode == 0) {
            appLog << geometryLine(QStringLiteral("move"), item, QStringLiteral("to"), item->x(), item->y());
        } else if (shaped && shaped->mouseMode == 1 && shaped->outline) {
            const QRectF r = shaped->outline->rect();
            appLog << geometryLine(QStringLiteral("resize"), item, QStringLiteral("to"), r.width(), r.height());
        }
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

void Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    Tab *tab = areaOf(this);
    auto *block = qgraphicsitem_cast<Vymodule *>(topmostAt(this, event->scenePos()));
    if (!tab || !block || block == topModule)
        return;
    const QString file = block->propertyValue(QStringLiteral("File"));
    if (file.isEmpty()) {
        makeModelOf(block);
        return;
    }
    ReferenceError error = ReferenceError::None;
    const QString path = resolveLibraryReference(file, &error);
    if (error != ReferenceError::None)
        Q_EMIT send(tr("Open skipped: ") + libraryReferenceProblem(file, error));
    else
        tab->openFile(path);
}

void Scene::makeModelOf(Vymodule *block)
{
    Tab *tab = areaOf(this);
    const QString saved = projectDir.path();
    const QString name = block->name();
    // The Name becomes a file name and a module name: it must be a plain
    // identifier, and an existing design file is never overwritten.
    if (!isVerilogIdentifier(name)) {
        Q_EMIT send(tr("Create model fail: the Name \"") + name + tr("\" is not a Verilog identifier!"));
        return;
    }
    // The model's ports take the Names of the block's: none may lose its wires.
    const QString refusal = block->nameRefusalWithin();
    if (!refusal.isEmpty()) {
        Q_EMIT send(tr("Create model fail: ") + refusal + QLatin1Char('!'));
        return;
    }
    const QString path = saved + QLatin1Char('/') + name + QStringLiteral(".model");
    if (QFileInfo::exists(path)) {
        Q_EMIT send(tr("Create model fail: ") + path + tr(" exists already!"));
        return;
    }
    // The model is written before it is opened: a file that cannot be
    // written leaves no design behind, and the block stays as it was. It
    // keeps what the block's module text needs besides the ports.
    Vymodule model(name, Vymodule::DesignWidth, Vymodule::DesignHeight);
    for (const char *property : {"Code", "Parameters", "Include"})
        model.setPropertyValue(QLatin1String(property), block->propertyValue(QLatin1String(property)));
    const QList<Vyport *> sources = block->realPorts();
    for (Vyport *source : sources) {
        auto *port = new Vyport(QString(), &model);
        port->copyFrom(source);
        port->side = source->side;
    }
    model.arrangePorts();
    DesignDocument writer(&model);
    if (!writer.save(path)) {
        QString reason = writer.errorString();
        const QFileInfo info(path);
        if (!QFileInfo(info.absolutePath()).isDir())
            reason += tr(" The folder ") + QDir::toNativeSeparators(info.absolutePath()) + tr(" does not exist.");
        Q_EMIT send(tr("Can not save ") + path + QStringLiteral(": ") + reason, -2);
        return;
    }
    const QList<Design *> before = tab->designs;
    const bool opened = tab->openFile(path);
    projectDir.setPath(saved);
    Design *design = tab->currentDesign();
    if (!opened || !design || before.contains(design)) {
        Q_EMIT send(tr("Create model fail: no new design was made for ") + name);
        return;
    }
    block->setPropertyValue(QStringLiteral("Class"), name);
    block->setPropertyValue(QStringLiteral("File"), QStringLiteral("Current/") + name + QStringLiteral(".model"));
    block->setPropertyValue(QStringLiteral("Type"), tr("model"));
    if (Vymodule *up = block->parentBlock())
        block->setName(up->freeBlockName(name + QLatin1Char('_'), 1));
}

// ---- Design-rule checks ----

namespace {
// Both ends of a wire on child blocks: a net of the design's own, declared
// under the wire's Name.
bool joinsChildren(const Vywire *wire, const Vymodule *top)
{
    return wire->fromPort && wire->toPort && wire->fromPort->parentItem() != top
            && wire->toPort->parentItem() != top;
}

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

void Scene::checkNames(Vymodule *top, int *count)
{
    judgeNames(top, count, true);
}

void Scene::checkFileNames(Vymodule *top, int *count)
{
    judgeNames(top, count, false);
}

void Scene::judgeNames(Vymodule *top, int *count, bool ownName)
{
    if (!top)
        return;
    QStringList names;
    QList<QGraphicsItem *> items;
    if (ownName) {
        names << top->name();
        items << top;
    }
    for (Vymodule *child : qAsConst(top->modules))
        checkNamesIn(names, items, child, count);
    const QList<Vyport *> ports = top->realPorts();
    for (Vyport *port : ports)
        checkNamesIn(names, items, port, count);

    // These names become module, port and net names of the Verilog text,
    // file names and words of the compiler's command line.
    const QString hint =
            tr("Please use only letters, digits, _ and $, begin with a letter or _, and use no Verilog keyword.");
    auto identifier = [&](QGraphicsItem *item, const QString &name) {
        if (isVerilogIdentifier(name))
            return;
        *count += 1;
        Q_EMIT send(tr("Name of \"") + itemPath(item) + tr("\" is not a Verilog identifier."), *count, hint);
    };
    identifier(top, top->name());
    for (Vymodule *child : qAsConst(top->modules)) {
        identifier(child, child->name());
        const QString cls = child->propertyValue(QStringLiteral("Class"));
        if (cls != QLatin1String("module") && !isVerilogIdentifier(cls)) {
            *count += 1;
            Q_EMIT send(tr("Module name \"") + cls + tr("\" of \"") + itemPath(child)
                                + tr("\" is not a Verilog identifier."),
                        *count, hint);
        }
        QStringList seen;
        const QList<Vyport *> childPorts = child->realPorts();
        for (Vyport *port : childPorts) {
            identifier(port, port->name());
            if (seen.contains(port->name())) {
                *count += 1;
                Q_EMIT send(tr("Block \"") + itemPath(child) + tr("\" has two ports named \"") + port->name()
                                    + QLatin1Char('"'),
                            *count, tr("Please change name for one of them."));
            } else {
                seen.append(port->name());
            }
        }
    }
    for (Vyport *port : ports)
        identifier(port, port->name());
    // The text names a net after its wires between child blocks, or after
    // the wire its name comes from; a wire with an end on the top block is
    // otherwise named after the top port.
    const Netlist netlist(top);
    for (Vywire *wire : qAsConst(top->wires)) {
        const Netlist::Net *net = netlist.netOf(wire->fromPort);
        if (netlist.isInner(wire) || (net && net->named && net->nameWire == wire))
            identifier(wire, wire->name());
    }
}

void Scene::checkNamesIn(QStringList &names, QList<QGraphicsItem *> &items, QGraphicsItem *item, int *count)
{
    const PropertyOwner *owner = PropertyOwner::ofItem(item);
    if (!owner)
        return;
    const QString name = owner->name();
    bool clash = false;
    for (int i = 0; i < names.size() && i < items.size(); ++i) {
        if (names.at(i) != name)
            continue;
        clash = true;
        *count += 1;
        Q_EMIT send(tr("Two objects using the same name:\"") + itemPath(item) + tr("\" and \"") + itemPath(items.at(i))
                            + QLatin1Char('"'),
                    *count, tr("Please change name for one of them."));
    }
    if (!clash) {
        names.append(name);
        items.append(item);
    }
}

// The Datasize, Datatype, Parameters and Time_Scale texts go into the
// Verilog as they stand, where anything but their own form would be read
// as more Verilog, or stop iverilog. Each is judged in the place the
// generator writes it: the ports of a block are declared unless it is a
// "model" (a drawn block always is), with direction lines unless it is a
// test bench; the Parameters of the design and of a drawn block become
// "parameter" lines of their modules, those of a placed block values of
// its instance, in the design's scope; a wire's Datatype declares the net
// it names. The names a width or a value reads must be parameters where it
// stands: iverilog can bind no other.
void Scene::checkValues(Vymodule *top, int *count)
{
    if (!top)
        return;
    const QString typeRow = QStringLiteral("Type");
    const QString datatypeRow = QStringLiteral("Datatype");
    const QString datasizeRow = QStringLiteral("Datasize");
    const QString parametersRow = QStringLiteral("Parameters");
    auto refuse = [&](const QString &text, const QString &suggestion) {
        *count += 1;
        Q_EMIT send(text, *count, suggestion);
    };
    auto quoted = [](const QString &value) { return QLatin1Char('"') + Tab::shown(value) + QLatin1Char('"'); };
    const QString unknownType = tr("\" is not a data type the Verilog generator knows.");

    // The parameters a block's module declares: its Parameters, and what
    // its Code declares; a Code that reads a macro or a file may declare
    // any.
    struct Scope {
        Vymodule *block = nullptr;
        QSet<QString> own;
        std::shared_ptr<CodeAssignments> code;
        bool declares(const QString &name) const
        {
            return code->readsMore() || own.contains(name) || code->declaresParameter(name);
        }
    };
    auto scopeOf = [&](Vymodule *block) {
        Scope scope;
        scope.block = block;
        // An entry refused for its form still names its parameter: the
        // widths that read it are not refused twice.
        for (const ParameterText::Entry &entry : ParameterText(block->propertyValue(parametersRow)).entries)
            scope.own.insert(entry.name);
        scope.code = std::make_shared<CodeAssignments>(block->propertyValue(QStringLiteral("Code")));
        return scope;
    };
    // The first name of a text that its scope does not declare: a port's
    // is named as one. False when there is one.
    auto unbound = [&](const QString &what, const Scope &scope, const QStringList &names) {
        for (const QString &name : names) {
            if (scope.declares(name))
                continue;
            const QString path = QLatin1Char('"') + itemPath(scope.block) + QLatin1Char('"');
            const bool port = scope.block->findPort(name) != nullptr;
            refuse(what + tr(" names \"") + name
                           + (port ? tr("\", a port of ") + path + tr(", where only a parameter can stand.")
                                   : tr("\", which ") + path + tr(" does not declare as a parameter.")),
                   tr("Please declare ") + name + tr(" in the Parameters of ") + path
                           + tr(", or with parameter or localparam in its Code."));
            return false;
        }
        return true;
    };
    auto entryProblem = [&](ValueRules::Entry problem, const ParameterText::Entry &entry, Vymodule *block) {
        const QString what = tr("Parameters entry ") + quoted(entry.text) + tr(" of \"") + itemPath(block);
        if (problem == ValueRules::Entry::Reserved) {
            refuse(what + tr("\" names the parameter \"") + entry.name + tr("\", a word iverilog reserves."),
                   tr("Please give the parameter another name."));
        } else if (problem == ValueRules::Entry::Comment) {
            refuse(what + tr("\" holds a comment, which the line the generator writes it into can not carry."),
                   tr("Please keep comments in the Code."));
        } else {
            refuse(what + tr("\" is not a name, \"=\" and a constant expression."),
                   tr("Please write each parameter as NAME=value, the entries separated by \";\"."));
        }
    };
    // The Parameters of a module: "parameter" lines, where a name may
    // stand once.
    auto declared = [&](const Scope &scope) {
        Vymodule *block = scope.block;
        QStringList names;
        for (const ParameterText::Entry &entry : ParameterText(block->propertyValue(parametersRow)).entries) {
            QStringList read;
            const ValueRules::Entry problem = ValueRules::parameterEntry(entry, true, &read);
            if (problem != ValueRules::Entry::Sound) {
                entryProblem(problem, entry, block);
                continue;
            }
            if (names.contains(entry.name)) {
                refuse(tr("Parameters of \"") + itemPath(block) + tr("\" declare \"") + entry.name + tr("\" twice."),
                       tr("Please remove one of them."));
                continue;
            }
            names << entry.name;
            unbound(tr("Parameters entry ") + quoted(entry.text) + tr(" of \"") + itemPath(block) + QLatin1Char('"'),
                    scope, read);
        }
    };
    // The Parameters of a placed block: the values its instance passes,
    // which stand in the scope of the design that places it.
    auto passed = [&](Vymodule *block, const Scope &parent) {
        // Without the model's file the defaults are not known: Compile
        // names the file.
        bool known = true;
        const QList<ParameterText::Entry> written = Verilog::instanceEntries(block, &known);
        for (const ParameterText::Entry &entry : ParameterText(block->propertyValue(parametersRow)).entries) {
            if (entry.name.isEmpty() || !entry.assigned) {
                entryProblem(ValueRules::Entry::Form, entry, block);
                continue;
            }
            if (std::none_of(written.begin(), written.end(),
                             [&entry](const ParameterText::Entry &w) { return w.text == entry.text; }))
                continue;
            QStringList read;
            const ValueRules::Entry problem = ValueRules::parameterEntry(entry, false, &read);
            if (problem != ValueRules::Entry::Sound) {
                entryProblem(problem, entry, block);
                continue;
            }
            for (const QString &name : qAsConst(read)) {
                if (!known || parent.declares(name))
                    continue;
                const QString path = QLatin1Char('"') + itemPath(parent.block) + QLatin1Char('"');
                refuse(tr("Parameters entry ") + quoted(entry.text) + tr(" of \"") + itemPath(block) + tr("\" names \"")
                               + name + tr("\", which its instance in ") + path
                               + tr(" can not see: the values of a placed block stand in the scope of the design "
                                    "that places it."),
                       tr("Please give the value in numbers, or declare ") + name + tr(" in the Parameters of ")
                               + path + tr(", or with parameter or localparam in its Code."));
                break;
            }
        }
    };
    // declared: the port has a declaration of its own; directed: a
    // direction line before it, with the same width; scope: the module
    // whose parameters its width may name, or null where it is not written.
    QSet<const Vyport *> refusedSizes;
    auto port = [&](Vyport *p, bool declared, bool directed, const Scope *scope) {
        const QString datatype = p->propertyValue(datatypeRow);
        const QString datasize = p->propertyValue(datasizeRow);
        const QString word = Verilog::declarationWord(datatype);
        if (declared && word.isEmpty()) {
            refuse(tr("Datatype ") + quoted(datatype) + tr(" of \"") + itemPath(p) + unknownType,
                   tr("Please choose wire or reg."));
        } else if (declared && word == QLatin1String("integer") && directed) {
            refuse(tr("Port \"") + itemPath(p) + tr("\" is declared ") + datatype
                           + tr(", which its direction line can not match: an integer has 32 bits of its own."),
                   tr("Please make its Datatype reg, with the Datasize it needs."));
        } else if (declared && word == QLatin1String("integer") && !Verilog::width(datasize).isEmpty()) {
            refuse(tr("Port \"") + itemPath(p) + tr("\" is declared ") + datatype + tr(" with the Datasize ")
                           + quoted(datasize) + tr(": an integer has 32 bits of its own."),
                   tr("Please make its Datatype reg, or leave its Datasize empty."));
        }
        QStringList names;
        if (!ValueRules::isDatasize(datasize, &names)) {
            refusedSizes.insert(p);
            refuse(tr("Datasize ") + quoted(datasize) + tr(" of \"") + itemPath(p)
                           + tr("\" is not a width or a range of constant expressions."),
                   tr("Please give a number of bits, a parameter name, or a range such as 7:0 or WIDTH-1:0."));
        } else if (scope
                   && !unbound(tr("Datasize ") + quoted(datasize) + tr(" of \"") + itemPath(p) + QLatin1Char('"'),
                               *scope, names)) {
            refusedSizes.insert(p);
        }
    };

    const QString type = top->propertyValue(typeRow);
    const Scope design = scopeOf(top);
    declared(design);
    const QString scale = top->propertyValue(QStringLiteral("Time_Scale"));
    if (!scale.isEmpty() && !ValueRules::isTimeScale(scale)) {
        refuse(tr("Time_Scale ") + quoted(scale) + tr(" of \"") + itemPath(top) + tr("\" is not a Verilog time scale."),
               tr("Please write it as unit/precision, such as 1ns/1ps: each 1, 10 or 100 and one of s, ms, us, ns, "
                  "ps and fs, the precision not coarser than the unit."));
    }
    const bool isDeclared = type != QLatin1String("model");
    const bool directed = isDeclared && type.toLower() != QLatin1String("testbench");
    for (Vyport *p : top->realPorts())
        port(p, isDeclared, directed, isDeclared ? &design : nullptr);
    for (Vymodule *child : qAsConst(top->modules)) {
        if (child->propertyValue(typeRow) == QLatin1String("module")) {
            const Scope own = scopeOf(child);
            declared(own);
            for (Vyport *p : child->realPorts())
                port(p, true, true, &own);
        } else {
            passed(child, design);
            for (Vyport *p : child->realPorts())
                port(p, false, false, nullptr);
        }
    }
    const Netlist netlist(top);
    for (const Vywire *named : Verilog::declaredWires(top)) {
        auto *wire = const_cast<Vywire *>(named);
        const QString datatype = wire->propertyValue(datatypeRow);
        if (Verilog::declarationWord(datatype).isEmpty())
            refuse(tr("Datatype ") + quoted(datatype) + tr(" of \"") + itemPath(wire) + unknownType,
                   tr("Please choose wire."));
        // The net takes the width of a child's port that drives it, with
        // the child's parameters put in: its other names stand in the
        // design's scope.
        const Netlist::Net *net = netlist.netOf(wire->fromPort);
        Vyport *driver = net ? net->driver : nullptr;
        if (!driver || netlist.onBlock(driver) || refusedSizes.contains(driver))
            continue;
        auto *child = qgraphicsitem_cast<Vymodule *>(driver->parentItem());
        const QString datasize = driver->propertyValue(datasizeRow);
        QStringList names;
        if (!child || !ValueRules::isDatasize(datasize, &names))
            continue;
        bool known = true;
        const QSet<QString> own = Verilog::childParameters(child, &known);
        for (const QString &name : qAsConst(names)) {
            if (!known || own.contains(name) || design.declares(name))
                continue;
            const QString path = QLatin1Char('"') + itemPath(top) + QLatin1Char('"');
            refuse(tr("Datasize ") + quoted(datasize) + tr(" of \"") + itemPath(driver) + tr("\" names \"") + name
                           + tr("\", which the net ") + net->name + tr(" of ") + path
                           + tr(" takes its width by, but ") + path + tr(" does not declare as a parameter."),
                   tr("Please declare ") + name + tr(" in the Parameters of ") + path
                           + tr(", or give the width with the Parameters of \"") + itemPath(child) + tr("\" alone."));
            break;
        }
    }
}

void Scene::checkWires(Vymodule *top, int *count)
{
    if (!top)
        return;
    const QString inout = QStringLiteral("Inout");
    const Netlist netlist(top);
    for (Vywire *wire : qAsConst(top->wires)) {
        Vyport *from = wire->fromPort;
        Vyport *to = wire->toPort;
        if (!from || !to)
            continue;
        // Each end in the scope of the block that declares it; a width that
        // cannot be worked out here is left to the compiler.
        qint64 fromBits = 0;
        qint64 toBits = 0;
        if (Verilog::declaredBits(from, &fromBits) && Verilog::declaredBits(to, &toBits) && fromBits != toBits) {
            *count += 1;
            Q_EMIT send(tr("Port \"") + itemPath(from) + tr("\" and Port \"") + itemPath(to)
                                + tr("\" Datasize are not equal."),
                        *count);
        }
        if (!joinsChildren(wire, top))
            continue;
        const QString fromDirection = from->propertyValue(inout).toLower();
        const QString toDirection = to->propertyValue(inout).toLower();
        // Two inputs may share a net that something drives.
        const Netlist::Net *net = netlist.netOf(from);
        const bool driven = net && !net->drivers.isEmpty();
        if (fromDirection == toDirection
            && ((fromDirection == QLatin1String("input") && !driven) || fromDirection == QLatin1String("output"))) {
            *count += 1;
            Q_EMIT send(tr("Port \"") + itemPath(from) + tr("\" and Port \"") + itemPath(to)
                                + (fromDirection == QLatin1String("input") ? tr("\" Inout value are all \"input\".")
                                                                           : tr("\" Inout value are all \"output\".")),
                        *count);
        }
    }
    // The wires of one net between child blocks carry one name.
    for (const Netlist::Net &net : netlist.nets) {
        const Vywire *first = nullptr;
        for (const Vywire *wire : net.wires) {
            if (!netlist.isInner(wire))
                continue;
            if (!first) {
                first = wire;
            } else if (wire->name() != first->name()) {
                *count += 1;
                Q_EMIT send(tr("Wire \"") + wire->name() + tr("\" and Wire \"") + first->name()
                                    + tr("\" connected to a same port, they should have same name."),
                            *count);
            }
        }
    }
    // One name on two separate nets would join them in the Verilog text:
    // the names of the wires between child blocks, and the name the text
    // gives the net, which must name no port or block either.
    auto carriers = [&netlist](const Netlist::Net &net) {
        QList<const Vywire *> wires;
        for (const Vywire *wire : net.wires) {
            if (netlist.isInner(wire))
                wires.append(wire);
        }
        if (net.named && net.nameWire && !wires.contains(net.nameWire))
            wires.append(net.nameWire);
        return wires;
    };
    // Each later net that repeats a name is reported once, with the first
    // net that carried it.
    const QString modify = tr("Please modify the name of either.");
    QHash<QString, QPair<int, const Vywire *>> firstCarrier;
    for (int k = 0; k < netlist.nets.size(); ++k) {
        QSet<int> reported;
        for (const Vywire *s : carriers(netlist.nets.at(k))) {
            const auto found = firstCarrier.constFind(s->name());
            if (found == firstCarrier.constEnd()) {
                firstCarrier.insert(s->name(), {k, s});
                continue;
            }
            if (found->first == k || reported.contains(found->first))
                continue;
            reported.insert(found->first);
            const Vywire *r = found->second;
            *count += 1;
            Q_EMIT send(tr("Wire name conflict:") + itemPath(s->fromPort) + tr("~") + s->name() + tr(" and ")
                                + itemPath(r->fromPort) + tr("~") + r->name() + tr(".") + modify,
                        *count);
        }
    }
    QMultiHash<QString, QGraphicsItem *> others;
    for (Vyport *port : top->realPorts())
        others.insert(port->name(), port);
    for (Vymodule *child : qAsConst(top->modules))
        others.insert(child->name(), child);
    for (const Netlist::Net &net : netlist.nets) {
        if (!net.named || !net.nameWire)
            continue;
        QList<QGraphicsItem *> named = others.values(net.name);
        std::reverse(named.begin(), named.end()); // in the order they were added
        for (QGraphicsItem *item : qAsConst(named)) {
            auto *port = qgraphicsitem_cast<Vyport *>(item);
            if (port && netlist.netOf(port) == &net)
                continue;
            *count += 1;
            Q_EMIT send(tr("Wire name conflict:") + itemPath(net.nameWire->fromPort) + tr("~") + net.name
                                + tr(" and ") + itemPath(item) + tr(".") + modify,
                        *count);
        }
    }
}

namespace {
// "\"a\"", "\"a\" and \"b\"", "\"a\", \"b\" and \"c\"".
QString pathList(const QList<Vyport *> &ports)
{
    QStringList paths;
    for (Vyport *port : ports)
        paths.append(QLatin1Char('"') + Scene::itemPath(port) + QLatin1Char('"'));
    const QString last = paths.takeLast();
    return paths.isEmpty() ? last : paths.join(QStringLiteral(", ")) + Scene::tr(" and ") + last;
}
} // namespace

// Each net has one driver, counted as the generator takes it: a child
// output, an input of the design (a test bench: a reg port of its own), or
// an output of the design that its Code drives (a reg one, or a wire one
// the Code assigns); the other outputs on the net follow it. Inout ports
// share a bus and are not counted.
void Scene::checkDrivers(Vymodule *top, int *count)
{
    if (!top)
        return;
    const bool bench = top->propertyValue(QStringLiteral("Type")).toLower() == QLatin1String("testbench");
    const Netlist netlist(top);
    for (const Netlist::Net &net : netlist.nets) {
        if (net.drivers.size() > 1) {
            *count += 1;
            Q_EMIT send(tr("Ports ") + pathList(net.drivers) + tr(" drive one net, which can have only one driver."),
                        *count, tr("Please remove a wire, so that one port drives the net."));
            continue;
        }
        if (bench)
            continue;
        // A reg output takes its value from the Code alone.
        for (Vyport *port : net.ports) {
            if (port == net.driver || !netlist.onBlock(port) || !Netlist::isOutput(port)
                || !Netlist::isVariable(port))
                continue;
            *count += 1;
            Q_EMIT send(tr("Port \"") + itemPath(port) + tr("\" is declared ")
                                + port->propertyValue(QStringLiteral("Datatype")) + tr(", but \"")
                                + itemPath(net.driver) + tr("\" drives it: only the Code can drive it."),
                        *count, tr("Please make its Datatype wire."));
        }
    }
    // Nor can a variable take its value from outside its module: an input
    // or an inout of a module (the design's own, unless it is a model or a
    // test bench, and a drawn block's) is a net, and so is every wire.
    QSet<const Vyport *> reported;
    auto fromOutside = [&](Vymodule *block) {
        for (Vyport *port : block->realPorts()) {
            if (Netlist::isOutput(port) || !Netlist::isVariable(port))
                continue;
            reported.insert(port);
            *count += 1;
            Q_EMIT send(tr("Port \"") + itemPath(port) + tr("\" is ")
                                + (Netlist::isInput(port) ? tr("an input") : tr("an inout")) + tr(" declared ")
                                + port->propertyValue(QStringLiteral("Datatype"))
                                + tr(", but its value comes from outside its module: only the Code can drive a "
                                     "variable."),
                        *count, tr("Please make its Datatype wire."));
        }
    };
    const QString type = top->propertyValue(QStringLiteral("Type"));
    if (type != QLatin1String("model") && !bench)
        fromOutside(top);
    for (Vymodule *child : qAsConst(top->modules)) {
        if (child->propertyValue(QStringLiteral("Type")) == QLatin1String("module"))
            fromOutside(child);
    }
    // An inout port of a block drives its net back: the instance may join
    // it to a net only, not straight to a variable of the design.
    for (Vymodule *child : qAsConst(top->modules)) {
        for (Vyport *port : child->realPorts()) {
            if (Netlist::isInput(port) || Netlist::isOutput(port))
                continue;
            const QString joined = netlist.connection(port);
            Vyport *own = joined.isEmpty() ? nullptr : top->findPort(joined);
            if (!own || !Netlist::isVariable(own) || reported.contains(own))
                continue;
            *count += 1;
            Q_EMIT send(tr("Port \"") + itemPath(own) + tr("\" is declared ")
                                + own->propertyValue(QStringLiteral("Datatype")) + tr(", but the inout port \"")
                                + itemPath(port) + tr("\" is joined to it: an inout can only be joined to a net."),
                        *count, tr("Please make its Datatype wire; an assign in the Code can drive it."));
        }
    }
    // A wire's Datatype counts only where the text declares the net by it.
    for (const Vywire *named : Verilog::declaredWires(top)) {
        auto *wire = const_cast<Vywire *>(named);
        const QString datatype = wire->propertyValue(QStringLiteral("Datatype"));
        if (!Verilog::declaresVariable(datatype))
            continue;
        *count += 1;
        Q_EMIT send(tr("Wire \"") + itemPath(wire) + tr("\" is declared ") + datatype
                            + tr(", but the ports on it drive it: only the Code can drive a variable."),
                    *count, tr("Please make its Datatype wire."));
    }
}

void Scene::checkTestbench(Vymodule *top, int *count)
{
    if (!top || top->propertyValue(QStringLiteral("Type")) != QLatin1String("testbench"))
        return;
    const QString code = top->propertyValue(QStringLiteral("Code"));
    const QString name = top->name();
    if (!code.contains(QLatin1String("$finish"))) {
        *count += 1;
        Q_EMIT send(tr("Test bench: ") + name
                            + tr(" do not have a stop flag, you need to specify simulation duration time using $finish."),
                    *count);
    }
    if (code.contains(QLatin1String("forever"))) {
        *count += 1;
        Q_EMIT send(tr("Test bench: ") + name + tr(" has forever command, Vyrex can not allow it run forever."),
                    *count);
    }
    for (Vymodule *child : qAsConst(top->modules)) {
        if (child->propertyValue(QStringLiteral("Class")) == name) {
            *count += 1;
            Q_EMIT send(tr("Test bench: ") + name
                                + tr(" has same name with model's class, please change the testbench name."),
                        *count);
        }
    }
}

void Scene::checkFunctions(Vymodule *top, int *count)
{
    if (!top)
        return;
    for (Vymodule *child : qAsConst(top->modules)) {
        if (child->propertyValue(QStringLiteral("Type")) != QLatin1String("function"))
            continue;
        bool input = false;
        const QList<Vyport *> ports = child->realPorts();
        for (Vyport *port : ports) {
            const QString direction = port->propertyValue(QStringLiteral("Inout")).toLower();
            if (direction == QLatin1String("output") || direction == QLatin1String("inout")) {
                *count += 1;
                Q_EMIT send(tr("Port \"") + itemPath(port) + tr("\" can not have out or inout type as\"")
                                    + itemPath(child) + tr("\" is a function."),
                            *count);
            } else {
                input = true;
            }
        }
        if (!input) {
            *count += 1;
            Q_EMIT send(tr("Function \"") + itemPath(child) + tr("\" should have at least one input."), *count);
        }
    }
}

void Scene::checkConstraintWires(Vymodule *top, int *count)
{
    if (!top || top->propertyValue(QStringLiteral("Type")) != QLatin1String("constrain"))
        return;
    const QString datasize = QStringLiteral("Datasize");
    // Pin names, port names and I/O standards become words of the FPGA
    // tool's commands: anything but a plain name could add commands of its
    // own. Each item is named once, however many wires it has.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_]*\\z"));
    QSet<Vyport *> named;
    const auto plainName = [&](Vyport *port, const QString &what, const QString &value, const QString &rule) {
        if (plain.match(value).hasMatch())
            return;
        *count += 1;
        Q_EMIT send(what + itemPath(port) + rule, *count);
    };
    const QString plainRule =
            tr(" should be named with only letters, digits and \"_\", as the FPGA tool reads the name.");
    for (Vywire *wire : qAsConst(top->wires)) {
        if (!wire->fromPort || !wire->toPort)
            continue;
        const bool single = wire->fromPort->propertyValue(datasize).toInt() == 1
                && wire->toPort->propertyValue(datasize).toInt() == 1;
        // The writer puts the Name between the bus's brackets as the bit.
        if (!single && !isDigits(wire->name())) {
            *count += 1;
            Q_EMIT send(tr("Wire: ") + wire->name()
                                + tr(" should named with only numbers as it is one pin assignment from a bus."),
                        *count);
        }
        const bool fromPin = wire->fromPort->parentItem() == top;
        if (!fromPin && wire->toPort->parentItem() != top)
            continue;
        Vyport *pin = fromPin ? wire->fromPort : wire->toPort;
        Vyport *port = fromPin ? wire->toPort : wire->fromPort;
        if (!named.contains(pin)) {
            named.insert(pin);
            plainName(pin, tr("Pin: "), pin->name(), plainRule);
            plainName(pin, tr("Pin: "), pin->propertyValue(QStringLiteral("Datatype")).trimmed(),
                      tr(" should have an I/O standard (Datatype) of only letters, digits and \"_\", as the FPGA "
                         "tool reads it."));
        }
        if (!named.contains(port)) {
            named.insert(port);
            plainName(port, tr("Port: "), port->name(), plainRule);
        }
    }
}

// ---- Datasheet ----

void Scene::datasheet(Vymodule *block)
{
    if (!block || !datasheetView)
        return;
    // Every value is shown as typed: markup in it would be rendered, and an
    // image in it would make the window read that file.
    auto text = [](const QString &value) { return value.toHtmlEscaped(); };
    QString page = QStringLiteral("<html><head><title></title></head><body width=800>");
    page += QStringLiteral("<div align=\"center\"><font size=\"5\"> ") + text(block->name())
            + QStringLiteral(" Datasheet</font></div>");
    page += QStringLiteral("<br><div align=\"center\"><font size=\"3\"> Generated By Vyrex</font></div><br>");
    const QString comment = block->propertyValue(QStringLiteral("Comment"));
    if (!comment.trimmed().isEmpty()) {
        page += QStringLiteral("<br><font size=\"4\"> Introduction:</font><br>");
        page += QStringLiteral("<font size=\"3\">    ") + text(comment) + QStringLiteral("</font><br>");
    }
    const QString parameters = block->propertyValue(QStringLiteral("Parameters"));
    if (!parameters.trimmed().isEmpty()) {
        // One line per assignment; cut before escaping, whose entities end in ";".
        QStringList lines = parameters.split(QLatin1Char(';'));
        for (QString &line : lines)
            line = text(line);
        page += QStringLiteral("<br><font size=\"4\"> Parameters:</font><br>");
        page += QStringLiteral("<font size=\"3\">") + lines.join(QStringLiteral("<br>"))
                + QStringLiteral("</font><br>");
    }
    const QList<Vyport *> ports = block->realPorts();
    if (!ports.isEmpty()) {
        page += QStringLiteral("<br><font size=\"4\"> Ports:</font><br>");
        page += QStringLiteral("<table width=100% border=1 bordercolor=\"#accaed\">");
        page += QStringLiteral("<tr align=\"center\" bgcolor=\"#cccccc\">");
        page += QStringLiteral("<th><font size=\"3\">Name</font></th> <th><font size=\"4\">Inout</font></th> "
                               "<th><font size=\"4\">DataType</font></th> <th><font size=\"4\">Datasize</font></th> "
                               "<th><font size=\"4\">Function</font></th>");
        page += QStringLiteral("</tr>");
        for (Vyport *port : ports) {
            const QColor colour(port->propertyValue(QStringLiteral("Color")));
            const QString cell = QStringLiteral("<font size=\"3\" color=\"") + colour.darker(200).name()
                    + QStringLiteral("\">");
            page += QStringLiteral("<tr align=\"center\" bgcolor=\"") + colour.lighter(150).name()
                    + QStringLiteral("\">");
            for (const char *property : {"Name", "Inout", "Datatype", "Datasize"}) {
                page += QStringLiteral("<td align=\"center\">") + cell
                        + text(port->propertyValue(QLatin1String(property))) + QStringLiteral("</font></td>");
            }
            page += QStringLiteral("<td align=\"left\">") + cell
                    + text(port->propertyValue(QStringLiteral("Function"))) + QStringLiteral("</font></td>");
            page += QStringLiteral("</tr>");
        }
        page += QStringLiteral("</table>");
    }
    page += QStringLiteral(
            "<br><div align=\"right\"><font size=\"3\"> This datasheet is generated by Vyrex.</font></div>");
    // No site set, no line: the page names no address of its own.
    const QString site = Platform::webAddress(QStringLiteral("site"));
    if (!site.isEmpty()) {
        page += QStringLiteral("<br><div align=\"right\"><font size=\"3\"> Web: <a href=\"") + text(site)
                + QStringLiteral("\">") + text(site) + QStringLiteral("</a></font></div><br>");
    }
    page += QStringLiteral("</body></html>");

    datasheetView->setReadOnly(true);
    datasheetView->setWindowTitle(block->name() + tr(" Datasheet"));
    datasheetView->setHtml(page);
    datasheetView->setMinimumSize(800, 600);
    datasheetView->show();
    datasheetView->raise();
}
