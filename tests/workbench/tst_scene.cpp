/*
 * Qt Test cases that drive the drawing scene through real mouse, key and drag events on a shown
 * document area, then check the blocks, ports and wires it leaves behind, the tool word afterwards
 * and the messages the scene sends. Area wraps a TestTab and brings each of its designs to scale
 * 1, so a point in an item's coordinates maps straight to a view pixel; it also offers click,
 * hover, drag, double-click and key helpers. Pair builds two blocks with facing ports, ready to be
 * wired. Before each test, init makes a temporary library page "Lib" holding a good model and an
 * unparsable one, places a model outside that page, and points projectDir at an empty project
 * folder. Afterwards, cleanup restores projectDir and clears libraryMap and the static
 * click-connect port, so no test leaks state into the next. Messages are compared as
 * "level|text|suggestion" strings built from the arguments of the send signal.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsLineItem>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "mousemove.h"
#include "output.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"
#include "textedit.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"
#include "workbench/designbuilder.h"

namespace {

// One scene message as "level|text|suggestion".
QString messageAt(const QSignalSpy &spy, int i)
{
    // The send signal carries (text, level, suggestion), so index 1 is moved to the front; a level
    // 0 message "x" with no suggestion becomes "0|x|".
    const QList<QVariant> args = spy.at(i);
    return args.at(1).toString() + QLatin1Char('|') + args.at(0).toString() + QLatin1Char('|') + args.at(2).toString();
}

QStringList messages(const QSignalSpy &spy)
{
    QStringList out;
    // Messages keep the order they were emitted in, so comparing the whole list also checks their
    // sequence.
    for (int i = 0; i < spy.count(); ++i)
        out.append(messageAt(spy, i));
    return out;
}

// A library model file: a block with an input a on the left and an output y
// on the right.
bool writeModel(const QString &path, const QString &name)
{
    // The block goes through DesignDocument::save; init checks the returned success with QVERIFY
    // before any test uses the file.
    Vymodule block(name, 160, 160);
    makePort(&block, QStringLiteral("a"), QStringLiteral("input"));
    makePort(&block, QStringLiteral("y"), QStringLiteral("output"));
    DesignDocument document(&block);
    return document.save(path);
}

// The document area with its first design, shown, drawn at scale 1 so that
// view pixels and scene points agree, and with the tool flow of the menu:
// the "Select" a scene sends comes back as the tool word.
struct Area
{
    Area()
    {
        // This wires the tab to itself, so a scene's "Select" request updates toolWord as the menu
        // would; without it, every check of toolWord after a placement would still see the old
        // tool.
        QObject::connect(&tab, SIGNAL(send_button(QString)), &tab, SLOT(recieve_button(QString)));
        // The window is shown at a fixed size so the view has a real viewport for the mouse events
        // to land on.
        tab.resize(1300, 900);
        tab.show();
        settle();
    }

    Design *design() const { return tab.currentDesign(); }
    Graph *view() const { return design()->graph; }
    Scene *scene() const { return view()->scene; }
    Vymodule *top() const { return scene()->topModule; }

    void settle()
    {
        // Every design is handled, not only the current one, so a design added later by newDesign
        // or by a double click also gets scale 1 once settle runs again.
        for (Design *d : qAsConst(tab.designs)) {
            d->setCurrentIndex(0);
            // Dropping any zoom makes one scene point one view pixel, which at() relies on.
            d->graph->resetTransform();
        }
        // Pending show and layout events are processed here, before any test event is sent.
        QApplication::processEvents();
    }

    // The view pixel of a point given in an item's coordinates.
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        // Maps item to scene to view; the result is rounded to whole pixels, which is why tests
        // map the pixel back into item coordinates before an exact compare.
        return view()->mapFromScene(item->mapToScene(local));
    }
    QPoint centreOf(const Vybject *item) const { return at(item, item->rect.center()); }

    QWidget *viewport() const { return view()->viewport(); }
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(viewport(), button, Qt::NoModifier, pos);
    }
    void hover(QPoint pos)
    {
        // Two moves with no button held, at the same pixel; tests call this before a Port tool
        // click so the preview port exists at pos.
        mouseMoveHeld(viewport(), pos, Qt::NoButton);
        mouseMoveHeld(viewport(), pos, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to)
    {
        // The press, a move to the midpoint and a move to the target let the scene see motion with
        // the button held before the release at the target.
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
        mouseMoveHeld(viewport(), (from + to) / 2);
        mouseMoveHeld(viewport(), to);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    // What a mouse sends for a double click.
    void doubleClick(QPoint pos)
    {
        // A real double click arrives as press, release, double-click, release; sending
        // mouseDClick alone would skip the first press the scene sees.
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }
    // Keys go to the view itself, not to its viewport.
    void key(Qt::Key k) { QTest::keyClick(view(), k); }

    // The tab owns the designs; it is destroyed when Area leaves scope at the end of each test.
    TestTab tab;
};

} // namespace

// Test slots run one by one, each with init before it and cleanup after it; a _data slot supplies
// the rows for the slot of the same name.
class TestScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusedPresses_data();
    void refusedPresses();
    void moduleCentredOnPress();
    void portTakesPreviewPlace_data();
    void portTakesPreviewPlace();
    void portColour_data();
    void portColour();
    void portColoursInSequence();
    void libraryModels_data();
    void libraryModels();
    void placedModelsTakeFreeNumbers();
    void copyToolCopiesPort();

    void connectDrag();
    void connectDragToEmptyCanvas();
    void connectClickOnOnePort();
    void clickConnectionAcrossDesigns();
    void clickConnectionPortDeleted();

    void deleteBlockWithItsPort_data();
    void deleteBlockWithItsPort();
    void pendingModelAfterDelete();
    void pendingModelAfterPressOnPreview();
    void topRemovalLineRunsNothing();

    void doubleClickMakesModel();
    void doubleClickNameIsFree();
    void moduleToolInNewDesign();
    void doubleClickKeepsExistingFile();
    void doubleClickSaveFails();
    void doubleClickRefusesName_data();
    void doubleClickRefusesName();
    void doubleClickUnknownLibrary();

    void contextMenuCreateTest();
    void helpKeyOnPortOrWire();
    void droppedLibraryTextPlacesModel();
    void findByPath_data();
    void findByPath();
    void geometryEdits();

private:
    // Created in init and deleted in cleanup; deleting it removes the library and project folders
    // with it.
    QTemporaryDir *dir = nullptr;
    QString library;
    // Holds the global projectDir path from before init, so cleanup can put it back.
    QString savedProject;
};

void TestScene::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    library = dir->path() + QStringLiteral("/lib");
    QVERIFY(QDir().mkpath(library));
    QVERIFY(QDir().mkpath(dir->path() + QStringLiteral("/project")));
    // libraryMap is global: it is cleared so only the page "Lib" exists, and references such as
    // "Lib/adder.model" resolve into the temporary library.
    libraryMap.clear();
    libraryMap.insert(QStringLiteral("Lib"), library);
    QVERIFY(writeModel(library + QStringLiteral("/adder.model"), QStringLiteral("adder")));
    // Truncated XML, used by the "unparsable" row of libraryModels.
    QVERIFY(writeBytes(library + QStringLiteral("/bad.model"), "<Module Name=\"broken\""));
    // This file lies beside lib rather than inside it, so it can only be reached as
    // "Lib/../outside.model", which libraryModels expects to be refused.
    QVERIFY(writeModel(dir->path() + QStringLiteral("/outside.model"), QStringLiteral("outside")));
    savedProject = projectDir.path();
    projectDir.setPath(dir->path() + QStringLiteral("/project"));
    // The click-connect port is static and shared by every scene, so a port left over by an
    // earlier test would otherwise start a connection here.
    Scene::clickConnectPort = nullptr;
}

void TestScene::cleanup()
{
    // Each global that init changed is restored before the temporary folder is removed.
    projectDir.setPath(savedProject);
    libraryMap.clear();
    Scene::clickConnectPort = nullptr;
    delete dir;
    dir = nullptr;
}

// A press under a tool: the echo of the request, the refusal, and the tool
// word afterwards.
void TestScene::refusedPresses_data()
{
    // The columns are: which items to build, the tool, where to press, the expected messages, and
    // the tool word after the press.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("toolAfter");

    // Each refusal sends the level 0 echo of the request, then a level 1 reason with a suggestion,
    // and the tool falls back to Select.
    QTest::newRow("module on a port") << "port" << "Module" << "port"
        << QStringList{"0|add module to module1>p0;|",
                       "1|Add module fail: who should I add this module to?|The parent should be exist in the scene!"}
        << "Select";
    QTest::newRow("module on a child block") << "child" << "Module" << "child"
        << QStringList{"0|add module to module1#u1;|",
                       "1|Add module fail: can not add module to second level!|Try to open the module in a new scene to add!"}
        << "Select";
    QTest::newRow("module into a model top") << "model top" << "Module" << "top"
        << QStringList{"0|add module to module1;|",
                       "1|Add module fail: can not add block to a model!|Model was associate with a file, and can not be edited!"}
        << "Select";
    QTest::newRow("port on a model block") << "model child" << "Port" << "child"
        << QStringList{"0|add port to module1#u1;|",
                       "1|Add port fail: can not add port to a model!|Model was associate with a file, and can not be edited!"}
        << "Select";
    // On empty canvas outside the top block, Module and Delete send nothing and keep their tool
    // word.
    QTest::newRow("module on empty canvas") << "child" << "Module" << "canvas" << QStringList() << "Module";
    QTest::newRow("delete on empty canvas") << "child" << "Delete" << "canvas" << QStringList() << "Delete";
}

void TestScene::refusedPresses()
{
    QFETCH(QString, layout);
    QFETCH(QString, tool);
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    QFETCH(QString, toolAfter);

    Area area;
    Vymodule *top = area.top();
    Vymodule *child = nullptr;
    Vyport *port = nullptr;
    if (layout == "port") {
        port = makePort(top, "p0");
        port->setPos(0, 100);
    } else if (layout == "model top") {
        top->setPropertyValue("Type", "model");
    } else {
        // "model child" makes u1 a model of class adder; every other layout makes it a plain
        // block.
        child = layout == "model child" ? makeModel("u1", top, "adder") : makeBlock("u1", top);
        child->setPos(200, 200);
    }
    // The counts are taken before the press, so the checks below show that nothing was added.
    const int blocks = top->modules.size();
    const int ports = child ? child->ports.size() : 0;
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    // toolWord is set directly, in place of choosing the tool from the menu.
    area.tab.toolWord = tool;

    QPoint pos;
    if (target == "port") {
        pos = area.centreOf(port);
    } else if (target == "child") {
        pos = area.at(child, QPointF(50, 50));
    } else if (target == "top") {
        pos = area.at(top, QPointF(400, 300));
    } else {
        // (-40,-40) in top coordinates lies outside the top block; the QVERIFY proves no item is
        // there, so the row really presses empty canvas.
        pos = area.at(top, QPointF(-40, -40));
        QVERIFY(area.scene()->items(area.view()->mapToScene(pos)).isEmpty());
    }
    // The Port tool places its port at the preview, so the pointer has to hover first to make one.
    if (tool == "Port")
        area.hover(pos);
    area.click(pos);

    QCOMPARE(messages(sent), expected);
    QCOMPARE(area.tab.toolWord, toolAfter);
    QCOMPARE(top->modules.size(), blocks);
    if (child) {
        QCOMPARE(child->ports.size(), ports);
        // Even a refused Port press leaves no preview port behind.
        QVERIFY(!child->previewPort);
    }
}

void TestScene::moduleCentredOnPress()
{
    Area area;
    Vymodule *top = area.top();
    area.tab.toolWord = "Module";
    const QPoint pos = area.at(top, QPointF(300, 200));
    // The pixel is mapped back into top coordinates, because rounding can move it off (300,200)
    // and the exact compare needs the real point.
    const QPointF point = top->mapFromScene(area.view()->mapToScene(pos));
    area.click(pos);

    QCOMPARE(top->modules.size(), 1);
    Vymodule *block = top->modules.first();
    // A block made with the Module tool is 100 by 100.
    QCOMPARE(block->rect.size(), QSizeF(100, 100));
    // The block is centred on the press: press point (300,200) minus half its size (50,50) gives
    // pos (250,150).
    QCOMPARE(block->pos(), point - QPointF(50, 50));
    // Allows one unit of pixel rounding around the centred position.
    QVERIFY(qAbs(block->x() - 250) <= 1 && qAbs(block->y() - 150) <= 1);
    QCOMPARE(area.tab.toolWord, QString("Select"));
}

// The port lands where the Port tool's preview was, facing by its side.
void TestScene::portTakesPreviewPlace_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("onChild");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("inout");
    QTest::addColumn<QString>("datatype");

    // The pointer is in block coordinates; on the child, x 92 lies near one edge and gives a
    // right-side output wire, while x 20 gives a left-side input wire.
    QTest::newRow("module block, right edge") << "module" << true << QPointF(92, 50) << "right" << "output" << "wire";
    QTest::newRow("module block, left edge") << "module" << true << QPointF(20, 50) << "left" << "input" << "wire";
    // With onChild false the port goes on the top block itself, typed testbench, where a left-side
    // port is an input reg.
    QTest::newRow("test bench, left edge") << "testbench" << false << QPointF(30, 300) << "left" << "input" << "reg";
    QTest::newRow("test bench, bottom edge") << "testbench" << false << QPointF(450, 560) << "bottom" << "output"
                                             << "wire";
}

void TestScene::portTakesPreviewPlace()
{
    QFETCH(QString, type);
    QFETCH(bool, onChild);
    QFETCH(QPointF, pointer);
    QFETCH(QString, side);
    QFETCH(QString, inout);
    QFETCH(QString, datatype);

    Area area;
    Vymodule *top = area.top();
    top->setPropertyValue("Type", type);
    Vymodule *block = top;
    if (onChild) {
        block = makeBlock("u1", top);
        block->setPos(300, 200);
    }
    area.tab.toolWord = "Port";
    const QPoint pos = area.at(block, pointer);
    area.hover(pos);
    QVERIFY(block->previewPort);
    // The preview position is recorded before the click, since the click removes the preview.
    const QPointF shown = block->previewPort->pos();
    area.click(pos);

    QCOMPARE(block->ports.size(), 1);
    Vyport *port = block->ports.first();
    QVERIFY(!block->previewPort);
    QCOMPARE(port->side, side);
    // The placed port sits at the preview position truncated toward zero in each axis; a preview
    // at (91.6,40.2) would give (91,40).
    QCOMPARE(port->pos(), QPointF(std::trunc(shown.x()), std::trunc(shown.y())));
    QCOMPARE(port->propertyValue("Inout"), inout);
    QCOMPARE(port->propertyValue("Datatype"), datatype);
    // Hovered before the click, it keeps its Color as the rule gave it.
    QCOMPARE(port->propertyValue("Color"), QString("antiquewhite"));
    QCOMPARE(area.tab.toolWord, QString("Select"));
}

void TestScene::portColour_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("blockColour");
    QTest::addColumn<QString>("expected");

    // count is the port number passed to Scene::portColour; the expected value is a colour
    // keyword, or an empty string when that number's colour is refused.
    QTest::newRow("first port") << 1 << "#d3d3d3" << "antiquewhite";
    // The seventh number gives an empty string; portColoursInSequence shows that the seventh port
    // placed still receives a colour.
    QTest::newRow("black is skipped") << 7 << "#d3d3d3" << "";
    // As the row name says, a keyword that matches the block's own Color gives an empty string.
    QTest::newRow("block's own colour is skipped") << 1 << "#faebd7" << "";
    QTest::newRow("transparent is no black") << 140 << "#d3d3d3" << "transparent";
    // A count past the last keyword wraps round to the start of the list.
    QTest::newRow("wraps after the last keyword") << 149 << "#d3d3d3" << "antiquewhite";
}

void TestScene::portColour()
{
    QFETCH(int, count);
    QFETCH(QString, blockColour);
    QFETCH(QString, expected);
    // portColour is static, so it is tested on a block that belongs to no scene.
    Vymodule block("b", 100, 100);
    block.setPropertyValue("Color", blockColour);
    QCOMPARE(Scene::portColour(&block, count), expected);
}

void TestScene::portColoursInSequence()
{
    Area area;
    Vymodule *block = makeBlock("u1", area.top());
    QStringList colours;
    for (int i = 0; i < 7; ++i) {
        // The ports are added at x 0, 10, ..., 60 on one block, so each call sees one more
        // existing port.
        area.scene()->addObject("port", block, 10 * i, 0);
        colours.append(block->ports.last()->propertyValue("Color"));
    }
    // The seventh colour is a hex string, not the empty result portColour gives for that number.
    QCOMPARE(colours, QStringList({"antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "#b8860b"}));
}

// Library models pressed into the top block through the pending model.
void TestScene::libraryModels_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("topFile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("placed");

    // The columns are: the library reference to place, the top block's own File, the expected
    // prefix of the second message, and the placed name, where empty means a refusal.
    QTest::newRow("placed") << "Lib/adder.model" << "" << "" << "adder1";
    // LIB is replaced with the real library path in the test, because the message shows the
    // resolved path.
    QTest::newRow("missing file") << "Lib/none.model" << ""
                                  << "0|Model: LIB/none.model are not exist! Please double check the model name!|"
                                  << "";
    QTest::newRow("unknown library") << "Nowhere/adder.model" << ""
                                     << "0|Add model fail: Nowhere/adder.model: there is no library page named "
                                        "\"Nowhere\"; add its folder as a page named Nowhere with Add (right-click a "
                                        "page title in the ToolBox dock)|"
                                     << "";
    // The file exists, but "../" leaves the library page, and it is reported as not existing.
    QTest::newRow("leaves its library") << "Lib/../outside.model" << ""
                                        << "0|Model: Lib/../outside.model are not exist! Please double check the model name!|"
                                        << "";
    // When the top block's File equals the reference, the model is refused as being added to
    // itself.
    QTest::newRow("itself") << "Lib/adder.model" << "Lib/adder.model"
                            << "0|Add model fail: model can not add to itself.|" << "";
    // Compared as a prefix, since the parser's own detail may follow this text.
    QTest::newRow("unparsable") << "Lib/bad.model" << "" << "0|Failed to parse file LIB/bad.model" << "";
}

void TestScene::libraryModels()
{
    QFETCH(QString, reference);
    QFETCH(QString, topFile);
    QFETCH(QString, message);
    QFETCH(QString, placed);
    message.replace("LIB", library);

    Area area;
    Vymodule *top = area.top();
    // Most rows leave File empty; only the "itself" row gives the top block the same File as the
    // reference.
    top->setPropertyValue("File", topFile);
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    // A pending model is placed by the next press, whatever the tool word is.
    area.tab.pendingModel = reference;
    const QPoint pos = area.at(top, QPointF(400, 300));
    const QPointF point = top->mapFromScene(area.view()->mapToScene(pos));
    area.click(pos);

    // The pending model is cleared after success and after failure alike.
    QVERIFY(area.tab.pendingModel.isEmpty());
    QVERIFY(sent.count() >= 1);
    // The echo shows the reference lower-cased.
    QCOMPARE(messageAt(sent, 0), "0|add " + reference.toLower() + " to module1;|");
    if (placed.isEmpty()) {
        // A refusal sends exactly the echo plus one reason and places nothing.
        QCOMPARE(sent.count(), 2);
        QVERIFY2(messageAt(sent, 1).startsWith(message), qPrintable(messageAt(sent, 1)));
        QVERIFY(top->modules.isEmpty());
        return;
    }
    QCOMPARE(sent.count(), 1);
    QCOMPARE(top->modules.size(), 1);
    Vymodule *model = top->modules.first();
    QCOMPARE(model->name(), placed);
    QCOMPARE(model->propertyValue("Class"), QString("adder"));
    QCOMPARE(model->propertyValue("Type"), QString("model"));
    QCOMPARE(model->propertyValue("File"), reference);
    QCOMPARE(model->ports.size(), 2);
    // The model's centre lands on the pressed point.
    QCOMPARE(model->pos() + model->rect.center(), point);
}

void TestScene::placedModelsTakeFreeNumbers()
{
    Area area;
    Scene *scene = area.scene();
    Vymodule *top = area.top();
    // Placed models are named from the class with a number: first adder1, then adder2.
    scene->addObject("Lib/adder.model", top, 200, 200);
    scene->addObject("Lib/adder.model", top, 500, 200);
    QCOMPARE(top->modules.size(), 2);
    QCOMPARE(top->modules.at(1)->name(), QString("adder2"));
    // After adder1 is removed, the next placement is named adder3, so the freed number 1 is not
    // taken again.
    scene->removeObject(top->findModule("adder1"));
    scene->addObject("Lib/adder.model", top, 200, 400);
    QStringList names;
    for (Vymodule *b : qAsConst(top->modules))
        names.append(b->name());
    QCOMPARE(names, QStringList({"adder2", "adder3"}));
}

void TestScene::copyToolCopiesPort()
{
    Area area;
    Vymodule *top = area.top();
    Vymodule *child = makeBlock("u1", top);
    child->setPos(300, 200);
    Vyport *source = makePort(child, "data", "output", "8");
    source->setPropertyValue("Function", "sum");
    // The selected port is the one to copy; a Copy tool click at (600,400) on the top block puts
    // the copy there.
    source->setSelected(true);
    const int before = top->ports.size();
    area.tab.toolWord = "Copy";
    area.click(area.at(top, QPointF(600, 400)));

    QCOMPARE(top->ports.size(), before + 1);
    Vyport *copy = top->ports.last();
    QCOMPARE(copy->parentItem(), top);
    QCOMPARE(copy->name(), QString("data"));
    QCOMPARE(copy->propertyValue("Inout"), QString("output"));
    QCOMPARE(copy->propertyValue("Datasize"), QString("8"));
    QCOMPARE(copy->propertyValue("Function"), QString("sum"));
    // The source port stays on its block; the copy keeps its name, direction, size and Function.
    QCOMPARE(child->ports.size(), 1);
    QCOMPARE(area.tab.toolWord, QString("Select"));
}

namespace {
// Two blocks side by side with an output on u1 and an input on u2.
struct Pair
{
    // The ports sit at offsets in their block's coordinates, y at x 90 on u1 and a at x -10 on u2,
    // so they face each other across the gap between the blocks.
    explicit Pair(Vymodule *top)
    {
        u1 = makeBlock("u1", top);
        u1->setPos(150, 200);
        u2 = makeBlock("u2", top);
        u2->setPos(550, 200);
        out = makePort(u1, "y", "output");
        out->setPos(90, 40);
        in = makePort(u2, "a", "input");
        in->setPos(-10, 40);
    }
    Vymodule *u1, *u2;
    Vyport *out, *in;
};

// Counts every QGraphicsLineItem in the scene; the connect tests expect zero once a drag ends, so
// no connect band is left behind.
int bandLines(QGraphicsScene *scene)
{
    int n = 0;
    for (QGraphicsItem *item : scene->items()) {
        if (item->type() == QGraphicsLineItem::Type)
            ++n;
    }
    return n;
}
}

void TestScene::connectDrag()
{
    Area area;
    Pair pair(area.top());
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    area.tab.toolWord = "Connect";
    // Dragging from the output to the input makes one wire whose from and to ends follow the drag.
    area.drag(area.centreOf(pair.out), area.centreOf(pair.in));
    QCOMPARE(area.top()->wires.size(), 1);
    QCOMPARE(area.top()->wires.first()->fromPort, pair.out);
    QCOMPARE(area.top()->wires.first()->toPort, pair.in);
    // A drag that connects sends no message.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(bandLines(area.scene()), 0);
    // The Connect tool stays after a drag connection, unlike the click connection, which returns
    // to Select.
    QCOMPARE(area.tab.toolWord, QString("Connect"));

    // A second drag, in either direction, is refused with a warning naming both ends in drag
    // order, and the wire count stays 1.
    const QString warning = "0|Warning:module1#u1>y with module1#u2>aalready have a wire;|";
    area.drag(area.centreOf(pair.out), area.centreOf(pair.in));
    area.drag(area.centreOf(pair.in), area.centreOf(pair.out));
    QCOMPARE(area.top()->wires.size(), 1);
    QCOMPARE(messages(sent),
             QStringList({warning, "0|Warning:module1#u2>a with module1#u1>yalready have a wire;|"}));
}

void TestScene::connectDragToEmptyCanvas()
{
    Area area;
    Pair pair(area.top());
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    area.tab.toolWord = "Connect";
    // The drop point (450,500) in top coordinates has no port under it.
    area.drag(area.centreOf(pair.out), area.at(area.top(), QPointF(450, 500)));
    QVERIFY(area.top()->wires.isEmpty());
    QCOMPARE(sent.count(), 0);
    QCOMPARE(bandLines(area.scene()), 0);
    // The scene's bandLine pointer is also cleared, not only the item removed.
    QVERIFY(!area.scene()->bandLine);
    // Nothing was dragged while the band was out.
    QCOMPARE(pair.u1->pos(), QPointF(150, 200));
}

void TestScene::connectClickOnOnePort()
{
    Area area;
    Pair pair(area.top());
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    area.tab.toolWord = "Connect";
    // One click presses and releases on the same port, so both ends fall in u1 and the scene
    // refuses them as ports of one module.
    area.click(area.centreOf(pair.out));
    QCOMPARE(messages(sent), QStringList({"0|I can not connect two ports from the same module!|"}));
    QVERIFY(area.top()->wires.isEmpty());
}

void TestScene::clickConnectionAcrossDesigns()
{
    Area area;
    Design *first = area.design();
    Pair a(area.top());
    // newDesign makes "b" current; settle then gives it scale 1 like the first design.
    area.tab.newDesign("b");
    area.settle();
    Design *second = area.design();
    QVERIFY(second != first);
    Pair b(area.top());
    QSignalSpy sentB(second->graph->scene, SIGNAL(send(QString,int,QString)));

    area.tab.setCurrentWidget(first);
    area.settle();
    area.tab.toolWord = "Connect";
    // A double click with Connect stores the port in the static Scene::clickConnectPort, which
    // every scene shares.
    area.doubleClick(area.centreOf(a.out));
    QCOMPARE(Scene::clickConnectPort.data(), a.out);

    area.tab.setCurrentWidget(second);
    area.settle();
    area.tab.toolWord = "Connect";
    // In the second design the stored port from the first is dropped rather than wired, and b.in
    // becomes the new start.
    area.doubleClick(area.centreOf(b.in));
    QVERIFY(first->graph->scene->topModule->wires.isEmpty());
    QVERIFY(second->graph->scene->topModule->wires.isEmpty());
    // The port of the other design was let go; this one starts a connection.
    QCOMPARE(Scene::clickConnectPort.data(), b.in);

    // The second double click in the same design makes the wire, clears the stored port and
    // returns the tool to Select.
    area.doubleClick(area.centreOf(b.out));
    QCOMPARE(second->graph->scene->topModule->wires.size(), 1);
    QVERIFY(!Scene::clickConnectPort);
    QCOMPARE(area.tab.toolWord, QString("Select"));

    // Called directly, a wire between designs is refused too.
    sentB.clear();
    // connectPorts called with ports from two designs sends the refusal and adds no wire to either
    // design.
    second->graph->scene->connectPorts(b.in, a.out);
    QCOMPARE(messages(sentB).last(), QString("0|I can not connect ports of two different designs!|"));
    QVERIFY(first->graph->scene->topModule->wires.isEmpty());
    QCOMPARE(second->graph->scene->topModule->wires.size(), 1);
}

void TestScene::clickConnectionPortDeleted()
{
    Area area;
    Pair pair(area.top());
    Vyport *other = makePort(pair.u2, "b", "input");
    other->setPos(-10, 70);
    area.tab.toolWord = "Connect";
    area.doubleClick(area.centreOf(pair.out));
    QCOMPARE(Scene::clickConnectPort.data(), pair.out);

    // Removing the block that holds the stored port clears Scene::clickConnectPort.
    area.scene()->removeObject(pair.u1);
    QVERIFY(!Scene::clickConnectPort);
    area.doubleClick(area.centreOf(pair.in));
    QCOMPARE(Scene::clickConnectPort.data(), pair.in);
    QVERIFY(area.top()->wires.isEmpty());
    // other sits on u2 like pair.in, so no wire is made and the stored port is cleared.
    area.doubleClick(area.centreOf(other));
    QVERIFY(area.top()->wires.isEmpty()); // two ports of one block
    QVERIFY(!Scene::clickConnectPort);

    // A design read from a file replaces the whole drawing.
    QCOMPARE(area.tab.toolWord, QString("Select"));
    area.tab.toolWord = "Connect";
    area.doubleClick(area.centreOf(pair.in));
    QCOMPARE(Scene::clickConnectPort.data(), pair.in);
    // Replacing the top module clears the stored port, because that port belonged to the old
    // drawing.
    area.scene()->setTopModule(new Vymodule("other", 900, 600));
    QVERIFY(!Scene::clickConnectPort);
}

void TestScene::deleteBlockWithItsPort_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Delete tool") << false;
    QTest::newRow("Delete key") << true;
}

void TestScene::deleteBlockWithItsPort()
{
    QFETCH(bool, byKey);
    Area area;
    Vymodule *top = area.top();
    Pair pair(top);
    // The wire between the two ports has to go with their blocks.
    makeWire(pair.out, pair.in);
    // The port listed first: its block goes after it; and the other way round.
    pair.out->setSelected(true);
    pair.u1->setSelected(true);
    pair.in->setSelected(true);
    pair.u2->setSelected(true);
    if (byKey) {
        // The Delete key deletes the selection here while the Connect tool is active.
        area.tab.toolWord = "Connect";
        area.key(Qt::Key_Delete);
    } else {
        area.tab.toolWord = "Delete";
        // With the Delete tool, a press on empty ground deletes the whole selection.
        area.click(area.at(top, QPointF(450, 500)));
    }
    // Both blocks and the wire are gone, and the tool word is back to Select.
    QVERIFY(top->modules.isEmpty());
    QVERIFY(top->wires.isEmpty());
    QCOMPARE(area.tab.toolWord, QString("Select"));
}

void TestScene::pendingModelAfterDelete()
{
    Area area;
    Vymodule *top = area.top();
    Vymodule *child = makeBlock("u1", top);
    child->setPos(300, 200);
    child->setSelected(true);
    area.tab.toolWord = "Delete";
    area.tab.pendingModel = "Lib/adder.model";
    // The press both deletes the selected child and places the pending model.
    area.click(area.at(child, QPointF(50, 50)));
    // The pressed block is gone; the model goes to the top block under it.
    QCOMPARE(top->modules.size(), 1);
    QCOMPARE(top->modules.first()->name(), QString("adder1"));
    QVERIFY(area.tab.pendingModel.isEmpty());
}

void TestScene::pendingModelAfterPressOnPreview()
{
    Area area;
    Vymodule *top = area.top();
    Vymodule *child = makeBlock("u1", top);
    child->setPos(300, 200);
    area.tab.toolWord = "Port";
    // x 96 is near u1's right edge; the next check shows the preview port is the topmost item
    // under the pointer.
    const QPoint pos = area.at(child, QPointF(96, 50));
    area.hover(pos);
    QVERIFY(child->previewPort);
    QCOMPARE(area.scene()->items(area.view()->mapToScene(pos)).first(), static_cast<QGraphicsItem *>(child->previewPort));
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    area.tab.pendingModel = "Lib/adder.model";
    // One click adds the port and takes the pending model.
    area.click(pos);
    QCOMPARE(child->ports.size(), 1);
    QVERIFY(area.tab.pendingModel.isEmpty());
    // Whatever lies under the pointer now takes the request; no model lands
    // in a child block or a port.
    QCOMPARE(top->modules.size(), 1);
    QVERIFY(messages(sent).filter("Add model fail").size() == 1);
}

void TestScene::topRemovalLineRunsNothing()
{
    Area area;
    // The Output console receives the tab's send_msg lines, so the refusal can be read as text.
    Output output;
    QVERIFY(QObject::connect(&area.tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))));
    // The top block is given a name starting with "<rm"; the checks show the refusal repeats the
    // name as plain text and the console's child process stays not running.
    area.top()->setName("<rm");
    area.top()->setSelected(true);
    area.key(Qt::Key_Delete);
    QVERIFY2(output.textEdit()->toPlainText().contains("<rm is the main object, can not be removed."),
             qPrintable(output.textEdit()->toPlainText()));
    QCOMPARE(output.childProcess()->state(), QProcess::NotRunning);
    // The top block survives the Delete key.
    QVERIFY(area.scene()->topModule);
}

void TestScene::doubleClickMakesModel()
{
    Area area;
    // The project path is kept to show that the double click does not change projectDir.
    const QString project = projectDir.path();
    Vymodule *child = makeBlock("adder", area.top());
    child->setPos(300, 200);
    Vyport *a = makePort(child, "a", "input", "4");
    a->setPos(-10, 30);
    Vyport *y = makePort(child, "y", "output", "4");
    y->setPos(90, 60);
    Design *before = area.design();
    // Double-clicking a plain block saves it as a model file in the project folder and opens that
    // file as a new design.
    area.doubleClick(area.at(child, QPointF(50, 50)));

    Design *made = area.design();
    QVERIFY(made != before);
    QCOMPARE(made->filePath, project + "/adder.model");
    QCOMPARE(projectDir.path(), project);
    // The block in the parent design becomes a model: it is renamed with a "_" number, keeps the
    // class, and its File points to "Current/adder.model".
    QCOMPARE(child->name(), QString("adder_1"));
    QCOMPARE(child->propertyValue("Class"), QString("adder"));
    QCOMPARE(child->propertyValue("Type"), QString("model"));
    QCOMPARE(child->propertyValue("File"), QString("Current/adder.model"));

    // The file is read back to show it holds the block's name and its two ports in order, with
    // their sizes and directions.
    DesignDocument reader;
    QVERIFY2(reader.open(project + "/adder.model"), qPrintable(reader.errorString()));
    QScopedPointer<Vymodule> back(reader.readModel(nullptr));
    QVERIFY(back);
    QCOMPARE(back->name(), QString("adder"));
    QCOMPARE(back->ports.size(), 2);
    QCOMPARE(back->ports.at(0)->name(), QString("a"));
    QCOMPARE(back->ports.at(0)->propertyValue("Datasize"), QString("4"));
    QCOMPARE(back->ports.at(1)->propertyValue("Inout"), QString("output"));
}

// The block made a model takes the next free "_" number: a sibling has
// the first one already. Check finds no two items of one name.
void TestScene::doubleClickNameIsFree()
{
    Area area;
    Design *parent = area.design();
    Vymodule *adder = makeBlock("adder", area.top());
    adder->setPos(300, 200);
    makePort(adder, "a", "input")->setPos(-10, 30);
    Vymodule *sibling = makeBlock("adder_1", area.top());
    sibling->setPos(550, 200);
    area.doubleClick(area.at(adder, QPointF(50, 50)));
    QVERIFY(area.design() != parent);

    // adder_1 is taken by the sibling, so the new model takes adder_2.
    QCOMPARE(adder->name(), QString("adder_2"));
    QCOMPARE(sibling->name(), QString("adder_1"));
    QCOMPARE(adder->propertyValue("File"), QString("Current/adder.model"));
    area.tab.setCurrentWidget(parent);
    QSignalSpy sent(parent->graph->scene, SIGNAL(send(QString,int,QString)));
    // check returns 0 and reports no "same name" message in the parent design.
    QCOMPARE(parent->graph->check(), 0);
    QCOMPARE(messages(sent).filter("same name"), QStringList());
}

// In a new design named module2 the Module tool skips the design's own
// Name, which carries the change mark until the design is saved.
void TestScene::moduleToolInNewDesign()
{
    Area area;
    area.tab.newDesign("module2");
    area.settle();
    Vymodule *top = area.top();
    // A new design's top Name carries "[*]" until it is saved.
    QCOMPARE(top->name(), QString("module2[*]"));
    for (const QPointF at : {QPointF(200, 200), QPointF(500, 200)}) {
        area.tab.toolWord = "Module";
        area.click(area.at(top, at));
        QCOMPARE(area.tab.toolWord, QString("Select"));
    }
    QCOMPARE(top->modules.size(), 2);
    QCOMPARE(top->modules.at(0)->name(), QString("module1"));
    // module2 is the design's own name, so the second block skips it and is named module3.
    QCOMPARE(top->modules.at(1)->name(), QString("module3"));

    // saveAnswer supplies the path a save dialog would ask for.
    area.tab.saveAnswer = projectDir.path() + "/module2.model";
    QVERIFY(area.tab.saveAs(QString()));
    // Saving removes the "[*]" mark from the top Name.
    QCOMPARE(top->name(), QString("module2"));
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    QCOMPARE(area.view()->check(), 0);
    QCOMPARE(messages(sent).filter("same name"), QStringList());
}

void TestScene::doubleClickKeepsExistingFile()
{
    Area area;
    const QString path = projectDir.path() + "/adder.model";
    const QByteArray bytes = "<Module Name=\"adder\" Type=\"module\"/>\n";
    // A file already at the target path must not be overwritten.
    QVERIFY(writeBytes(path, bytes));
    Vymodule *child = makeBlock("adder", area.top());
    child->setPos(300, 200);
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    const int designs = area.tab.designs.size();
    area.doubleClick(area.at(child, QPointF(50, 50)));

    // The file bytes, the design count, the block's name and its File are all unchanged, and
    // exactly one message says so.
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(area.tab.designs.size(), designs);
    QCOMPARE(child->name(), QString("adder"));
    QVERIFY(child->propertyValue("File").isEmpty());
    QCOMPARE(messages(sent), QStringList({"0|Create model fail: " + path + " exists already!|"}));
}

void TestScene::doubleClickSaveFails()
{
    Area area;
    const QString missing = dir->path() + "/missing";
    // This folder is never created, so saving the model into it fails.
    projectDir.setPath(missing);
    Vymodule *child = makeBlock("adder", area.top());
    child->setPos(300, 200);
    QSignalSpy console(&area.tab, SIGNAL(send_msg(QString)));
    Design *before = area.design();
    // Each try reports the error and leaves no tab or design behind.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        area.doubleClick(area.at(child, QPointF(50, 50)));
        QCOMPARE(area.tab.count(), 1);
        QCOMPARE(area.tab.designs, QList<Design *>{before});
        QCOMPARE(area.design(), before);
        QVERIFY(!QFileInfo::exists(missing + "/adder.model"));
        QCOMPARE(child->name(), QString("adder"));
        QVERIFY(child->propertyValue("File").isEmpty());
        QCOMPARE(child->propertyValue("Type"), QString("module"));
        QCOMPARE(projectDir.path(), missing);
        int reported = 0;
        for (const QList<QVariant> &line : qAsConst(console))
            reported += line.first().toString().startsWith("Error: Can not save " + missing + "/adder.model") ? 1 : 0;
        QCOMPARE(reported, attempt);
    }
}

void TestScene::doubleClickRefusesName_data()
{
    QTest::addColumn<QString>("name");
    // None of these names is accepted as a Verilog identifier.
    QTest::newRow("empty") << "";
    QTest::newRow("leaves the project") << "../x";
    QTest::newRow("keyword") << "module";
    QTest::newRow("blank") << "a b";
}

void TestScene::doubleClickRefusesName()
{
    QFETCH(QString, name);
    Area area;
    Vymodule *child = makeBlock("u1", area.top());
    child->setPos(300, 200);
    // As a design file from elsewhere may hold it: typed, "../x" is refused at once.
    child->setNameAsRead(name);
    // The top block's Code is kept to show the refusal leaves it untouched.
    const QString code = area.top()->propertyValue("Code");
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    const int designs = area.tab.designs.size();
    area.doubleClick(area.at(child, QPointF(50, 50)));

    QCOMPARE(area.tab.designs.size(), designs);
    QCOMPARE(child->name(), name);
    QVERIFY(child->propertyValue("File").isEmpty());
    QCOMPARE(area.top()->name(), QString("module1"));
    QVERIFY(area.top()->ports.isEmpty());
    QCOMPARE(area.top()->propertyValue("Code"), code);
    // The project folder stays empty, and the temporary folder holds only what init made.
    QCOMPARE(QDir(projectDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({"lib", "outside.model", "project"}));
    QCOMPARE(messages(sent),
             QStringList({"0|Create model fail: the Name \"" + name + "\" is not a Verilog identifier!|"}));
}

void TestScene::doubleClickUnknownLibrary()
{
    Area area;
    const QString project = projectDir.path();
    // The model's File names the library "Nowhere", which libraryMap does not hold.
    Vymodule *child = makeModel("x1", area.top(), "x", "Nowhere/x.model");
    child->setPos(300, 200);
    QSignalSpy sent(area.scene(), SIGNAL(send(QString,int,QString)));
    const int designs = area.tab.designs.size();
    // Double-clicking a model would open its file; here the open is skipped with one message and
    // no design is added.
    area.doubleClick(area.at(child, QPointF(50, 50)));
    QCOMPARE(area.tab.designs.size(), designs);
    QCOMPARE(projectDir.path(), project);
    QCOMPARE(messages(sent), QStringList({"0|Open skipped: Nowhere/x.model: there is no library page named "
                                          "\"Nowhere\"; add its folder as a page named Nowhere with Add "
                                          "(right-click a page title in the ToolBox dock)|"}));
}

void TestScene::contextMenuCreateTest()
{
    Area area;
    Scene *scene = area.scene();
    // The document area's own answer would open dialogs; only the signal counts here.
    QObject::disconnect(scene, SIGNAL(create_test_clicked()), &area.tab, SLOT(createTest()));
    QSignalSpy chosen(scene, SIGNAL(create_test_clicked()));
    QStringList shown;
    // A zero timer runs once the popup's own event loop is running, since the right click does not
    // return while the menu is open; it lists the actions and chooses Create Test with Return.
    QTimer::singleShot(0, [&shown, scene]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            shown.append(action->text());
        menu->setActiveAction(scene->createTestAction);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // A right click on empty canvas opens the scene's context menu.
    area.click(area.at(area.top(), QPointF(-40, -40)), Qt::RightButton);
    // The menu lists exactly one action, and choosing it emits create_test_clicked once.
    QCOMPARE(shown, QStringList({"Create Test"}));
    QCOMPARE(chosen.count(), 1);
}

void TestScene::helpKeyOnPortOrWire()
{
    Area area;
    Pair pair(area.top());
    Vywire *wire = makeWire(pair.out, pair.in);
    // F1 is pressed on a port, then on a wire; neither shows the datasheet view or removes the
    // wire.
    for (QGraphicsItem *item : QList<QGraphicsItem *>{pair.out, wire}) {
        area.scene()->clearSelection();
        item->setSelected(true);
        area.key(Qt::Key_F1);
        QVERIFY(!area.scene()->datasheetView->isVisible());
        QCOMPARE(area.top()->wires.size(), 1);
    }
}

void TestScene::droppedLibraryTextPlacesModel()
{
    Area area;
    Vymodule *top = area.top();
    const QPoint pos = area.at(top, QPointF(400, 300));
    const QPointF point = top->mapFromScene(area.view()->mapToScene(pos));
    // The dropped text is a library reference, as the ToolBox would send it.
    QMimeData data;
    data.setText("Lib/adder.model");
    // Enter, move and drop are sent in the order of a real drag so the view accepts the drop.
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &move);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &drop);
    QCOMPARE(top->modules.size(), 1);
    Vymodule *model = top->modules.first();
    QCOMPARE(model->name(), QString("adder1"));
    // The dropped model is centred on the drop point, as with a press.
    QCOMPARE(model->pos() + model->rect.center(), point);
}

void TestScene::findByPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("message");

    // As the rows show, "#" comes before a block, ">" before a port and "~" before a wire.
    QTest::newRow("root") << "top" << "top" << "";
    QTest::newRow("port of the root") << "top>p" << "top>p" << "";
    QTest::newRow("nested port") << "top#u1#inner>x" << "top#u1#inner>x" << "";
    QTest::newRow("block") << "top#u1" << "top#u1" << "";
    QTest::newRow("wire") << "top~u1_y" << "top~u1_y" << "";
    // A path starting with "#" is read from the root, without the root's name.
    QTest::newRow("below the root without its name") << "#u1>y" << "top#u1>y" << "";
    // An unknown port finds nothing and sends no message; a null result gives the empty path.
    QTest::newRow("no such port") << "top#u1>q" << "" << "";
    // A single unknown name, and an empty path, each send one message.
    QTest::newRow("one unknown name") << "nothing" << "" << "nothing do not exist in this scene!";
    QTest::newRow("empty") << "" << "" << "Please provide an object name to find!";
}

void TestScene::findByPath()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    QFETCH(QString, message);
    // The scene is built with two null arguments, and so has no view or tab.
    Scene scene(nullptr, nullptr);
    Vymodule *top = scene.topModule;
    top->setName("top");
    Vymodule *u1 = makeBlock("u1", top);
    Vymodule *inner = makeBlock("inner", u1);
    makePort(inner, "x");
    Vyport *y = makePort(u1, "y", "output");
    Vyport *p = makePort(top, "p", "output");
    makeWire(y, p);
    QSignalSpy sent(&scene, SIGNAL(send(QString,int,QString)));
    // The found item is compared through its path string.
    QCOMPARE(Scene::itemPath(scene.findByPath(path, top)), found);
    // Only the text of the first message is compared, or an empty string when none was sent.
    QCOMPARE(sent.isEmpty() ? QString() : sent.first().first().toString(), message);
}

void TestScene::geometryEdits()
{
    Scene scene(nullptr, nullptr);
    Vymodule *top = scene.topModule;
    Pair pair(top);
    Vywire *wire = makeWire(pair.out, pair.in);
    QSignalSpy sent(&scene, SIGNAL(send(QString,int,QString)));

    // resizeTo sets the rect size of a port or a block and echoes the request, but refuses a wire.
    scene.resizeTo(pair.out, 12, 24);
    QCOMPARE(pair.out->rect.size(), QSizeF(12, 24));
    scene.resizeTo(pair.u2, 200, 150);
    QCOMPARE(pair.u2->rect.size(), QSizeF(200, 150));
    scene.resizeTo(wire, 1, 1);
    QCOMPARE(messages(sent), QStringList({"0|resize module1#u1>y to (12,24);|", "0|resize module1#u2 to (200,150);|",
                                          "0|can not resize wire:module1~u1_y|"}));

    // x moves the block and width resizes it; any other name is stored as a property with a
    // capitalised name, so "comment" becomes Comment and "DATASIZE" becomes Datasize.
    scene.setGeometryProperty(pair.u1, "x", "40");
    scene.setGeometryProperty(pair.u1, "width", "160");
    scene.setGeometryProperty(pair.u1, "comment", "adds");
    scene.setGeometryProperty(wire, "DATASIZE", "8");
    QCOMPARE(pair.u1->x(), 40.0);
    QCOMPARE(pair.u1->rect.width(), 160.0);
    QCOMPARE(pair.u1->propertyValue("Comment"), QString("adds"));
    QCOMPARE(wire->propertyValue("Datasize"), QString("8"));

    // moveBy is relative: (40,200) plus (5,-5) gives (45,195).
    scene.moveBy(pair.u1, 5, -5);
    QCOMPARE(pair.u1->pos(), QPointF(45, 195));
    sent.clear();
    // moveTo on a wire and moveBy on null each send their own message, worded differently.
    scene.moveTo(wire, 0, 0);
    scene.moveBy(nullptr, 1, 1);
    QCOMPARE(messages(sent), QStringList({"0|Can not find object in current modue!|",
                                          "0|Can not find object in current Scene!|"}));
}

// QTEST_MAIN builds the application object the widget tests need and runs each slot with init and
// cleanup around it.
QTEST_MAIN(TestScene)
#include "tst_scene.moc"
