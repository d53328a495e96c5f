// Ports as a user makes and edits them through the main window, offscreen
// with the pointer moved as a mouse moves it: a port placed with the Port
// tool lands where the preview showed it, on the edge the user clicked,
// whatever came first, the tool or the pointer (the tool chosen by its key
// while the pointer rests on a block, or by its button, or before the
// pointer comes); the preview goes when another tool is chosen under a
// resting pointer. A model block's port keeps its Connect value through a
// change of Type, and the file says what it said before.
#include <QtTest>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>

#include <cmath>

#include "designdocument.h"
#include "property.h"
#include "propertyowner.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "vyport.h"
#include "workbench/designbuilder.h"

namespace {

// How the Port tool and the pointer come together.
enum class Road {
    KeysThenMove,  // Alt+P with the pointer resting on the block, then to the edge
    KeysResting,   // the pointer rests at the edge, Alt+P, the click without a move
    ButtonAndBack, // from the block to the tool button, clicked, back to the edge
    ToolFirst      // Alt+P with the pointer off the block, which then enters it
};

// The opening tag of the element whose Name is name, as the file has it.
QByteArray tagNamed(const QString &file, const QByteArray &name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = f.readAll();
    const int at = bytes.indexOf("Name=\"" + name + "\"");
    if (at < 0)
        return QByteArray();
    const int from = bytes.lastIndexOf('<', at);
    return bytes.mid(from, bytes.indexOf('>', at) + 1 - from);
}

struct Shown {
    QString side;
    QPointF place;
    QString inout;
};

} // namespace

Q_DECLARE_METATYPE(Road)

class TestPortTool : public QObject, public MainWindowFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void placedWherePreviewShows_data();
    void placedWherePreviewShows();
    void previewGoesWithTheTool_data();
    void previewGoesWithTheTool();
    void connectKeptThroughType();

private:
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        return view()->mapFromScene(item->mapToScene(local));
    }
    // The pointer moved there, as a mouse moves it: the window and the
    // canvas hear it enter and leave.
    void pointTo(QWidget *widget, QPoint pos) { QTest::mouseMove(widget, pos); }
    void pointTo(QPoint pos) { pointTo(view()->viewport(), pos); }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
    }
    Vymodule *drawChild();
    // A cell of the table the dock shows, typed into its editor and committed.
    void type(const QString &property, const QString &value);
    void select(QGraphicsItem *item, QPointF local);
    QTableView *table() const { return window->property->findChild<QTableView *>(); }
};

void TestPortTool::initTestCase()
{
    startProgram();
}

void TestPortTool::init()
{
    QVERIFY(enterFolder());
    showWindow(Until::Active);
    QCoreApplication::processEvents();
}

void TestPortTool::cleanup()
{
    leaveFolder();
}

// A block drawn with the Module tool in the middle of the design.
Vymodule *TestPortTool::drawChild()
{
    keys(Qt::Key_M);
    const QPoint middle = at(top(), {450, 300});
    pointTo(middle);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    return top()->modules.isEmpty() ? nullptr : top()->modules.last();
}

void TestPortTool::placedWherePreviewShows_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<bool>("inChild"); // on a drawn block, else on the design itself
    QTest::addColumn<QPointF>("edge"); // the clicked point, as a fraction of the block's size
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("inout");
    const struct {
        const char *name;
        QPointF edge;
        const char *side;
        const char *inout;
    } edges[] = {{"top", {0.5, 0}, "top", "input"},
                 {"right", {1, 0.4}, "right", "output"},
                 {"bottom", {0.3, 1}, "bottom", "output"},
                 {"left", {0, 0.6}, "left", "input"}};
    const struct {
        const char *name;
        Road road;
        bool child;
    } roads[] = {{"Alt+P resting on the design, moved to", Road::KeysThenMove, false},
                 {"Alt+P resting at", Road::KeysResting, false},
                 {"tool button and back to", Road::ButtonAndBack, false},
                 {"tool first, pointer enters at", Road::ToolFirst, false},
                 {"Alt+P resting on a drawn block, moved to", Road::KeysThenMove, true},
                 {"Alt+P resting on a drawn block at", Road::KeysResting, true}};
    for (const auto &road : roads) {
        for (const auto &edge : edges) {
            QTest::newRow(qPrintable(QString("%1 the %2 edge").arg(road.name, edge.name)))
                << road.road << road.child << edge.edge << edge.side << edge.inout;
        }
    }
}

// The port placed by the click has the side, place and Inout the preview
// showed, and sits centred on the edge at the clicked point.
void TestPortTool::placedWherePreviewShows()
{
    QFETCH(Road, road);
    QFETCH(bool, inChild);
    QFETCH(QPointF, edge);
    QFETCH(QString, side);
    QFETCH(QString, inout);
    Vymodule *block = inChild ? drawChild() : top();
    QVERIFY(block);
    QVERIFY(tab()->toolWord != "Port");
    const double w = block->rect.width(), h = block->rect.height();
    // A few units inside the edge, so that the pointer is over the block.
    const QPointF inside(qBound(4.0, edge.x() * w, w - 4), qBound(4.0, edge.y() * h, h - 4));
    const QPoint target = at(block, inside);
    const QPoint resting = at(block, {0.35 * w, 0.45 * h});

    switch (road) {
    case Road::KeysThenMove:
        pointTo(resting);
        keys(Qt::Key_P);
        QTRY_VERIFY(block->previewPort);
        pointTo(target);
        break;
    case Road::KeysResting:
        pointTo(target);
        keys(Qt::Key_P);
        QTRY_VERIFY(block->previewPort);
        break;
    case Road::ButtonAndBack: {
        pointTo(resting);
        auto *bar = window->findChild<QToolBar *>();
        QWidget *button = bar->widgetForAction(menuAction(window.get(), "Port"));
        QVERIFY(button);
        pointTo(button, button->rect().center());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(tab()->toolWord, QString("Port"));
        pointTo(target);
        break;
    }
    case Road::ToolFirst:
        pointTo(QPoint(1, 1)); // the canvas around the design
        keys(Qt::Key_P);
        QCoreApplication::processEvents();
        QVERIFY(!top()->previewPort);
        pointTo(target);
        break;
    }
    QCOMPARE(tab()->toolWord, QString("Port"));
    QVERIFY(block->previewPort);
    // One preview, in the block under the pointer.
    if (inChild)
        QVERIFY(!top()->previewPort);
    const Shown shown{block->previewPort->side, block->previewPort->pos(),
                      block->previewPort->propertyValue("Inout")};
    QCOMPARE(shown.side, side);
    QCOMPARE(shown.inout, inout);

    const int before = block->realPorts().size();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(block->realPorts().size(), before + 1);
    QVERIFY(!block->previewPort);
    QCOMPARE(tab()->toolWord, QString("Select"));
    Vyport *port = block->realPorts().last();
    QCOMPARE(port->side, shown.side);
    QCOMPARE(port->pos(), QPointF(std::trunc(shown.place.x()), std::trunc(shown.place.y())));
    QCOMPARE(port->propertyValue("Inout"), shown.inout);
    // Centred on the edge where the pointer was.
    const QPointF clicked = block->mapFromScene(view()->mapToScene(target));
    const QPointF centre = port->pos() + QPointF(10, 10);
    const QPointF onEdge(side == "left" ? 0 : side == "right" ? w : clicked.x(),
                         side == "top" ? 0 : side == "bottom" ? h : clicked.y());
    QVERIFY2(std::abs(centre.x() - onEdge.x()) <= 1 && std::abs(centre.y() - onEdge.y()) <= 1,
             qPrintable(QString("port centred at %1,%2, clicked edge point %3,%4")
                            .arg(centre.x()).arg(centre.y()).arg(onEdge.x()).arg(onEdge.y())));
}

void TestPortTool::previewGoesWithTheTool_data()
{
    QTest::addColumn<bool>("inChild");
    QTest::newRow("on the design") << false;
    QTest::newRow("on a drawn block") << true;
}

// With the pointer resting on a block, the tool keys alone bring the
// preview and take it away; nothing of it stays in the design.
void TestPortTool::previewGoesWithTheTool()
{
    QFETCH(bool, inChild);
    Vymodule *block = inChild ? drawChild() : top();
    QVERIFY(block);
    const QPoint resting = at(block, {block->rect.width() - 5, block->rect.height() / 2});
    pointTo(resting);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *word;
    } others[] = {{Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "Select"},
                  {Qt::Key_C, Qt::AltModifier, "Connect"},
                  {Qt::Key_M, Qt::AltModifier, "Module"}};
    for (const auto &other : others) {
        keys(Qt::Key_P);
        QTRY_VERIFY(block->previewPort);
        QCOMPARE(block->previewPort->side, QString("right"));
        QCOMPARE(block->previewPort->propertyValue("Inout"), QString("output"));
        keys(other.key, other.modifiers);
        QCOMPARE(tab()->toolWord, QString(other.word));
        QTRY_VERIFY2(!block->previewPort, other.word);
        QVERIFY(block->ports.isEmpty());
        QVERIFY(!top()->previewPort);
    }
    // Leaving the canvas for the tool bar takes it too, as it always did.
    keys(Qt::Key_P);
    QTRY_VERIFY(block->previewPort);
    QWidget *bar = window->findChild<QToolBar *>();
    pointTo(bar, bar->rect().center());
    QVERIFY(!block->previewPort);
    QVERIFY(block->ports.isEmpty());
}

void TestPortTool::select(QGraphicsItem *item, QPointF local)
{
    keys(Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    const QPoint pos = at(item, local);
    pointTo(pos);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(item->isSelected());
    QCOMPARE(table()->model(), static_cast<QAbstractItemModel *>(PropertyOwner::modelOf(item)));
}

void TestPortTool::type(const QString &property, const QString &value)
{
    QAbstractItemModel *model = table()->model();
    QModelIndex index;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == property)
            index = model->index(row, 1);
    }
    QVERIFY2(index.isValid(), qPrintable(property));
    table()->setCurrentIndex(index);
    auto *list = qobject_cast<QComboBox *>(table()->indexWidget(index));
    QVERIFY2(list, qPrintable(property));
    QTest::keyClicks(list, value);
    QCOMPARE(list->currentText(), value);
    table()->setCurrentIndex(QModelIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(index.data().toString(), value);
}

// A placed model's port with Connect X1: its block's Type set to "module"
// in the dock, saved, set back to "model": Connect is X1 again, and the
// file opened again shows it. The file saved in between says what it said
// before for a port without the row.
void TestPortTool::connectKeptThroughType()
{
    Vymodule *adder = makeBlock("adder", nullptr, "model");
    makePort(adder, "a");
    makePort(adder, "y", "output");
    adder->arrangePorts();
    QVERIFY(DesignDocument(adder).save(path("adder.model")));
    delete adder;
    Vymodule *design = makeBlock("top");
    design->setPropertyValue("File", "Current/top.model");
    Vymodule *placed = makeModel("adder1", design, "adder", "Current/adder.model");
    placed->setPos(250, 150);
    makePort(placed, "a")->setPropertyValue("Connect", "X1");
    makePort(placed, "y", "output");
    placed->arrangePorts();
    QVERIFY(DesignDocument(design).save(path("top.model")));
    delete design;

    window->openCommandLineFile(path("top.model"));
    QCoreApplication::processEvents();
    Vymodule *block = top()->findModule("adder1");
    QVERIFY(block);
    Vyport *a = block->findPort("a");
    QCOMPARE(a->propertyValue("Connect"), QString("X1"));

    select(block, {50, 50});
    type("Type", "module");
    QVERIFY(!a->hasConnectRow());
    menuAction(window.get(), "Save")->trigger();
    QVERIFY(tagNamed(path("top.model"), "adder1").contains("Type=\"module\""));
    const QByteArray between = tagNamed(path("top.model"), "a");
    QVERIFY(between.startsWith("<Port"));
    QVERIFY2(!between.contains("Connect="), between.constData());

    type("Type", "model");
    select(a, a->rect.center());
    QCOMPARE(a->propertyValue("Connect"), QString("X1"));
    QModelIndex shown = table()->model()->index(Vyport::ConnectRow, 1);
    QCOMPARE(table()->model()->index(Vyport::ConnectRow, 0).data().toString(), QString("Connect"));
    QCOMPARE(shown.data().toString(), QString("X1"));
    menuAction(window.get(), "Save")->trigger();
    QVERIFY(tagNamed(path("top.model"), "adder1").contains("Type=\"model\""));
    QVERIFY(tagNamed(path("top.model"), "a").contains("Connect=\"X1\""));

    QVERIFY(tab()->close_tab(tab()->currentIndex()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tab()->designs.isEmpty());
    QVERIFY(tab()->openFile(path("top.model")));
    QCoreApplication::processEvents();
    block = top()->findModule("adder1");
    QVERIFY(block);
    QCOMPARE(block->propertyValue("Type"), QString("model"));
    a = block->findPort("a");
    QVERIFY(a);
    select(a, a->rect.center());
    shown = table()->model()->index(Vyport::ConnectRow, 1);
    QCOMPARE(shown.data().toString(), QString("X1"));
    QCOMPARE(block->findPort("y")->propertyValue("Connect"), QString());
}

QTEST_MAIN(TestPortTool)
#include "tst_porttool.moc"
