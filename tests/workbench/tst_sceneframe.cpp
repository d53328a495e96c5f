/*
 * Tests the graphics scene that holds one design's top block. Each slot builds a fresh Design
 * fixture, calls one Scene entry point and checks the outcome through item flags, QPointer guards
 * and signal spies. The fixture is a top block with a port, a child block with two ports, a model
 * block with one port, and a wire. Scene::clickConnectPort is static and outlives any one scene,
 * so init clears it before every slot. The QStandardItemModel* metatype is registered once, so the
 * spies can hold the selectedModel argument.
 */
#include <QtTest>

#include <QAction>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QStandardItemModel>
#include <QTextEdit>

#include "designbuilder.h"
#include "scene.h"
#include "tab.h"

// The scene's frame: construction, its top block, item paths, the selected
// model, removal and the context action's signal.
class TestSceneFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void construction();
    void setTopModule();
    void itemPath_data();
    void itemPath();
    void selectionAnnouncesModel();
    void removeObject_data();
    void removeObject();
    void removeClickConnectionPort();
    void createTestSignal();

private:
    // top "top" with port "a"; child "c" with ports "x" and "y"; a model
    // block "m" with port "q"; wire "w" from a to x.
    struct Design {
        // The top block is handed to the scene before anything is built under it. m becomes a
        // model only after its port q exists, and removeObject later refuses to delete q.
        Design()
        {
            top = makeBlock("top");
            scene.setTopModule(top);
            a = makePort(top, "a", "input");
            c = makeBlock("c", top);
            x = makePort(c, "x", "input");
            y = makePort(c, "y", "output");
            m = makeModel("m", top, "inv");
            q = makePort(m, "q", "input");
            m->setPropertyValue("Type", "model");
            w = makeWire(a, x, "w");
        }
        // area is declared before scene, so it is built first and destroyed last. The scene starts
        // with no top block and has area as its parent.
        QObject area;
        Scene scene{nullptr, &area};
        Vymodule *top, *c, *m;
        Vyport *a, *x, *y, *q;
        Vywire *w;
    };
};

void TestSceneFrame::initTestCase()
{
    // Without this registration QSignalSpy cannot store the selectedModel argument, and
    // value<QStandardItemModel *>() could not read it back.
    qRegisterMetaType<QStandardItemModel *>();
}

void TestSceneFrame::init()
{
    // A port left pending by an earlier slot would otherwise carry over into this one.
    Scene::clickConnectPort = nullptr;
}

// A scene given no top block makes its own: "module1", 900 by 600, placed in this scene and not
// movable.
void TestSceneFrame::construction()
{
    QObject area;
    auto *scene = new Scene(nullptr, &area);
    QCOMPARE(scene->parent(), &area);
    QVERIFY(scene->topModule);
    QCOMPARE(scene->topModule->name(), QString("module1"));
    QCOMPARE(scene->topModule->rect.size(), QSizeF(900, 600));
    QCOMPARE(scene->topModule->scene(), scene);
    QVERIFY(!(scene->topModule->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(scene->backgroundBrush().color(), QColor(136, 136, 136, 100));
    QVERIFY(!scene->bandLine);
    QVERIFY(scene->datasheetView && scene->datasheetView->isHidden() && !scene->datasheetView->parent());
    QCOMPARE(scene->contextMenu->actions(), QList<QAction *>{scene->createTestAction});
    QCOMPARE(scene->createTestAction->text(), QString("Create Test"));

    // A given top block takes the canvas size.
    Vymodule *given = makeBlock("given");
    // This scene is on the stack. It still resizes the block it is given to the canvas size.
    Scene other(given, &area);
    QCOMPARE(other.topModule, given);
    QCOMPARE(given->rect.size(), QSizeF(900, 600));
    // The area deletes the first scene with its top block.
}

// Passing nullptr keeps the current top block. A real block replaces it: the old block's items are
// deleted, so oldPort goes null, and the new block keeps its own 300 by 200 size.
void TestSceneFrame::setTopModule()
{
    Design d;
    QPointer<Vyport> oldPort = d.x;
    d.top->setSelected(true);
    QSignalSpy models(&d.scene, SIGNAL(selectedModel(QStandardItemModel*)));

    d.scene.setTopModule(nullptr);
    QCOMPARE(d.scene.topModule, d.top);

    Vymodule *read = makeBlock("read");
    read->rect.setSize(QSizeF(300, 200));
    d.scene.setTopModule(read);
    QCOMPARE(d.scene.topModule, read);
    QVERIFY(!oldPort);
    QCOMPARE(read->scene(), &d.scene);
    QVERIFY(!(read->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(read->rect.size(), QSizeF(300, 200));
    // read has no nested items, so its direct children plus read itself account for every item in
    // the scene.
    QCOMPARE(d.scene.items().size(), read->childItems().size() + 1);
    // The selection went with the old block.
    QVERIFY(!models.isEmpty());
    QVERIFY(!models.last().value(0).value<QStandardItemModel *>());
}

// A path joins block names with '#', puts a port after '>' and a wire after '~'. For example, x
// inside c inside top gives "top#c>x". A null item gives an empty string.
void TestSceneFrame::itemPath_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("path");
    QTest::newRow("null") << "" << "";
    QTest::newRow("top") << "top" << "top";
    QTest::newRow("top port") << "a" << "top>a";
    QTest::newRow("child") << "c" << "top#c";
    QTest::newRow("child port") << "x" << "top#c>x";
    QTest::newRow("wire") << "w" << "top~w";
}

void TestSceneFrame::itemPath()
{
    QFETCH(QString, item);
    QFETCH(QString, path);
    Design d;
    const QMap<QString, QGraphicsItem *> items{{"top", d.top}, {"a", d.a}, {"c", d.c}, {"x", d.x}, {"w", d.w}};
    // The "null" row's key "" is not in the map, so value() passes nullptr.
    QCOMPARE(Scene::itemPath(items.value(item)), path);
}

// Selecting a wire or a port announces that item's property model, and clearing the selection
// announces null. changeModel emits exactly one more signal, whatever is selected.
void TestSceneFrame::selectionAnnouncesModel()
{
    Design d;
    QSignalSpy models(&d.scene, SIGNAL(selectedModel(QStandardItemModel*)));
    d.w->setSelected(true);
    QCOMPARE(models.last().value(0).value<QStandardItemModel *>(), d.w->propertyModel());
    d.scene.clearSelection();
    d.x->setSelected(true);
    QCOMPARE(models.last().value(0).value<QStandardItemModel *>(), d.x->propertyModel());
    d.scene.clearSelection();
    QVERIFY(!models.last().value(0).value<QStandardItemModel *>());
    const int before = models.size();
    d.scene.changeModel();
    QCOMPARE(models.size(), before + 1);
}

// said is the single message expected from send, or empty for none. gone lists the fixture items
// that must be deleted. Removing a port takes its wire with it, and removing a block takes its
// ports and their wire.
void TestSceneFrame::removeObject_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("gone");

    QTest::newRow("top") << "top" << "top is the main object, can not be removed." << QStringList();
    QTest::newRow("port of a model") << "q" << "I can not delete ports on model!" << QStringList();
    QTest::newRow("port with its wire") << "x" << "" << QStringList{"x", "w"};
    QTest::newRow("port without wire") << "y" << "" << QStringList{"y"};
    QTest::newRow("wire") << "w" << "" << QStringList{"w"};
    QTest::newRow("block with its ports and wire") << "c" << "" << QStringList{"c", "x", "y", "w"};
    QTest::newRow("model block") << "m" << "" << QStringList{"m", "q"};
    QTest::newRow("other item") << "rect" << "" << QStringList();
    QTest::newRow("null") << "" << "" << QStringList();
}

void TestSceneFrame::removeObject()
{
    QFETCH(QString, item);
    QFETCH(QString, said);
    QFETCH(QStringList, gone);

    Design d;
    auto *rect = new QGraphicsRectItem(0, 0, 10, 10);
    d.scene.addItem(rect);
    const QMap<QString, QGraphicsItem *> items{{"top", d.top}, {"c", d.c}, {"m", d.m}, {"x", d.x}, {"y", d.y},
                                               {"q", d.q}, {"a", d.a}, {"w", d.w}, {"rect", rect}};
    // Only QGraphicsObjects can be watched by QPointer. The plain rect is skipped here and checked
    // separately below.
    QMap<QString, QPointer<QGraphicsObject>> watched;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.value()->toGraphicsObject())
            watched.insert(it.key(), it.value()->toGraphicsObject());
    }
    QSignalSpy sent(&d.scene, SIGNAL(send(QString,int,QString)));

    d.scene.removeObject(items.value(item));

    QStringList said_;
    for (const QList<QVariant> &call : sent)
        said_ << call.value(0).toString();
    QCOMPARE(said_, said.isEmpty() ? QStringList() : QStringList{said});
    for (auto it = watched.cbegin(); it != watched.cend(); ++it)
        QVERIFY2(it.value().isNull() == gone.contains(it.key()), qPrintable(it.key()));
    QCOMPARE(d.scene.items().contains(rect), true);
    // The lists hold only what is left.
    QCOMPARE(d.top->modules.size(), 2 - gone.count("c") - gone.count("m"));
    QCOMPARE(d.top->wires.size(), gone.contains("w") ? 0 : 1);
}

// Removing a port other than the pending one leaves clickConnectPort alone. Removing c deletes y,
// the pending port, and the pointer must then read null.
void TestSceneFrame::removeClickConnectionPort()
{
    Design d;
    Scene::clickConnectPort = d.y;
    d.scene.removeObject(d.x);
    QCOMPARE(Scene::clickConnectPort.data(), d.y);
    d.scene.removeObject(d.c);
    QVERIFY(!Scene::clickConnectPort);
}

// Triggering the context menu's single action emits create_test_clicked exactly once.
void TestSceneFrame::createTestSignal()
{
    Design d;
    QSignalSpy clicked(&d.scene, SIGNAL(create_test_clicked()));
    d.scene.createTestAction->trigger();
    QCOMPARE(clicked.size(), 1);
}

QTEST_MAIN(TestSceneFrame)
#include "tst_sceneframe.moc"
