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
#include <QTextEdit>

#include "designdocument.h"
#include "propertyowner.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

QPointer<Vyport> Scene::clickConnectPort;

Scene::Scene(Vymodule *top, QObject *parent)
    : QGraphicsScene(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    if (top) {
        topModule = top;
        topModule->rect.setWidth(900);
        topModule->rect.setHeight(600);
    } else {
        topModule = new Vymodule(tr("module1"), 900, 600);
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
    delete datasheetView;
    delete contextMenu;
}

void Scene::setTopModule(Vymodule *top)
{
    Q_UNUSED(top);
}

QString Scene::itemPath(QGraphicsItem *item)
{
    return DesignDocument::itemPath(item);
}

void Scene::addObject(const QString &what, QGraphicsItem *parent, double x, double y)
{
    Q_UNUSED(what);
    Q_UNUSED(parent);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void Scene::connectPorts(Vyport *from, Vyport *to)
{
    Q_UNUSED(from);
    Q_UNUSED(to);
}

void Scene::removeObject(QGraphicsItem *item)
{
    Q_UNUSED(item);
}

void Scene::moveTo(QGraphicsItem *item, double x, double y)
{
    Q_UNUSED(item);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void Scene::moveBy(QGraphicsItem *item, double dx, double dy)
{
    Q_UNUSED(item);
    Q_UNUSED(dx);
    Q_UNUSED(dy);
}

void Scene::resizeTo(QGraphicsItem *item, double w, double h)
{
    Q_UNUSED(item);
    Q_UNUSED(w);
    Q_UNUSED(h);
}

void Scene::setGeometryProperty(QGraphicsItem *item, const QString &name, const QString &value)
{
    Q_UNUSED(item);
    Q_UNUSED(name);
    Q_UNUSED(value);
}

QGraphicsItem *Scene::findByPath(const QString &path, Vymodule *root)
{
    Q_UNUSED(path);
    Q_UNUSED(root);
    return nullptr;
}

void Scene::changeModel()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    PropertyOwner *owner = selected.isEmpty() ? nullptr : dynamic_cast<PropertyOwner *>(selected.first());
    Q_EMIT selectedModel(owner ? owner->propertyModel() : nullptr);
}

void Scene::test_checked()
{
    qDebug().noquote() << QStringLiteral("test has been checked!");
    Q_EMIT create_test_clicked();
}

void Scene::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event);
}

// ---- Design-rule checks ----

void Scene::checkNames(Vymodule *top, int *count)
{
    Q_UNUSED(top);
    Q_UNUSED(count);
}

void Scene::checkNamesIn(QStringList &names, QList<QGraphicsItem *> &items, QGraphicsItem *item, int *count)
{
    Q_UNUSED(names);
    Q_UNUSED(items);
    Q_UNUSED(item);
    Q_UNUSED(count);
}

void Scene::checkWires(Vymodule *top, int *count)
{
    Q_UNUSED(top);
    Q_UNUSED(count);
}

void Scene::checkTestbench(Vymodule *top, int *count)
{
    Q_UNUSED(top);
    Q_UNUSED(count);
}

void Scene::checkFunctions(Vymodule *top, int *count)
{
    Q_UNUSED(top);
    Q_UNUSED(count);
}

void Scene::checkConstraintWires(Vymodule *top, int *count)
{
    Q_UNUSED(top);
    Q_UNUSED(count);
}

int datasizeWidth(const QString &datasize)
{
    Q_UNUSED(datasize);
    return 0;
}

// ---- Datasheet ----

void Scene::datasheet(Vymodule *block)
{
    Q_UNUSED(block);
}
