/*
 * Tests the workbench's Graph view by driving it inside a shown Tab, through zooming, clipboard
 * copy, cut and paste, printing to PDF, touch pinches, the mouse wheel, drag and drop, and removal
 * of the selection. Each test builds a fresh Canvas, which gives a small known design, and checks
 * the design's item lists, the view's transform and scroll bars, the clipboard, and the messages
 * the Tab sends on send_msg (read through texts()). init and cleanup point the global projectDir
 * and libraryMap at a new temporary directory for every test. They also seed the clipboard with
 * "previous", so a test can tell an untouched clipboard from one that was cleared or overwritten.
 * PdfGraph stands in for the print dialog, so printing runs without user input.
 */
#include <QtTest>

#include <QClipboard>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTouchDevice>

#include <memory>

#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"

namespace {

// A view whose print dialog is answered by the test: a PDF file, or Cancel.
class PdfGraph : public Graph
{
public:
    // Passes nullptr as Graph's first argument and owner as its second; file is where the PDF goes
    // when the dialog is accepted.
    PdfGraph(QObject *owner, const QString &file) : Graph(nullptr, owner), file(file) {}

    QString file;
    // When false, askPrinter reports a cancelled dialog, and print() is expected to write no file.
    bool accept = true;
    // Holds the printer's page layout as it was when the dialog was asked for, so the test sees
    // what print() set up beforehand.
    QPageLayout layout;
    QPrinter::PrinterMode mode = QPrinter::HighResolution;

protected:
    // Takes the place of the print dialog: it records the printer's layout and resolution mode,
    // sends the output to a PDF file, and answers with accept.
    bool askPrinter(QPrinter *printer) override
    {
        layout = printer->pageLayout();
        // The mode is found by comparing against the resolution of a fresh ScreenResolution
        // printer; any other resolution is recorded as HighResolution.
        mode = printer->resolution() == QPrinter(QPrinter::ScreenResolution).resolution()
                   ? QPrinter::ScreenResolution
                   : QPrinter::HighResolution;
        // Setting the format and the file name makes an accepted print go to disk instead of to a
        // device.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return accept;
    }
};

// A shown document area with one design: a top block "top" with a port,
// a child block "c" with a port, and a wire between the two ports.
struct Canvas {
    // Builds in dependency order: the top gets its name and port, then the child block gets its
    // port, and the wire comes last because makeWire needs both ports.
    Canvas()
    {
        tab.resize(900, 700);
        tab.show();
        // The design is the one the tab already holds, and its top block comes from the view's
        // scene instead of being built here.
        design = tab.currentDesign();
        top = design->graph->scene->topModule;
        top->setName("top");
        topPort = makePort(top, "a", "input");
        child = makeBlock("c", top);
        childPort = makePort(child, "x", "input");
        wire = makeWire(topPort, childPort);
    }
    Graph *graph() const { return design->graph; }
    // Clears the scene's selection first, so only the given item ends up selected; a nullptr
    // leaves nothing selected, which the "nothing" test rows rely on.
    void select(QGraphicsItem *item)
    {
        design->graph->scene->clearSelection();
        if (item)
            item->setSelected(true);
    }

    // Canvas deletes none of the pointers below; they point into the design held by tab.
    Tab tab;
    Design *design = nullptr;
    Vymodule *top = nullptr;
    Vyport *topPort = nullptr;
    Vymodule *child = nullptr;
    Vyport *childPort = nullptr;
    Vywire *wire = nullptr;
};

} // namespace

class TestGraph : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void zoom_data();
    void zoom();
    void zoomFullFitsTheDesign();
    void copyAndCut_data();
    void copyAndCut();
    void paste_data();
    void paste();
    void cutAndPasteBack();
    void print();
    void pinch_data();
    void pinch();
    void wheelDoesNothing();
    void dropOpensFilesThenPlacesModel();
    void dropOfAFileAloneAddsNothing();
    void removeFirstSelected();

private:
    // Created fresh in init for each test and deleted in cleanup, which also removes any files the
    // test wrote.
    QTemporaryDir *dir = nullptr;
    // Made once in initTestCase and shared by every pinch row.
    QTouchDevice *touchScreen = nullptr;
};

void TestGraph::initTestCase()
{
    qRegisterMetaType<QStandardItemModel *>();
    touchScreen = QTest::createTouchDevice();
}

void TestGraph::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    // Points the shared project directory and a single library alias, "Current", at the temporary
    // directory.
    projectDir = QDir(dir->path());
    libraryMap.clear();
    libraryMap.insert("Current", dir->path());
    // Seeds the clipboard with a marker, so copyAndCut can tell "left alone" from "emptied".
    QGuiApplication::clipboard()->setText("previous");
}

void TestGraph::cleanup()
{
    // Clears the aliases, so ones a test adds (such as "Lib") don't carry over into the next test.
    libraryMap.clear();
    delete dir;
    dir = nullptr;
}

// Columns: the zoomFactor to start from, the factors passed one by one to Design::zoom, the
// expected zoomFactor, the change in the view's scale, and the expected message. The rows show
// that the limit is checked on the factor before each step. Starting at 9.99, one 1.2 step is
// taken to 11.988; a second step is refused with the maximum message, so the scale changes only by
// 1.2. Starting at 0.11, the first step out is taken to about 0.0917, and the second is refused.
void TestGraph::zoom_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("scaled"); // the view's scale, relative to before
    QTest::addColumn<QString>("said");

    const QString most = "zoom too much will decrease the speed. You reach the maximum value now.";
    const QString least = "You can not work on too small object. You reach the minimum value now.";
    // This is 1/1.2, so one step out undoes one step in.
    const double out = 0.8333333333333334;
    QTest::newRow("three steps in") << 1.0f << QList<double>{1.2, 1.2, 1.2} << 1.728 << 1.728 << "";
    QTest::newRow("one step out") << 1.0f << QList<double>{out} << out << out << "";
    QTest::newRow("last step below the maximum") << 9.99f << QList<double>{1.2} << 11.988 << 1.2 << "";
    QTest::newRow("step over the maximum") << 9.99f << QList<double>{1.2, 1.2} << 11.988 << 1.2 << most;
    QTest::newRow("at the maximum") << 10.0f << QList<double>{1.2} << 10.0 << 1.0 << most;
    QTest::newRow("at the minimum") << 0.1f << QList<double>{out} << 0.1 << 1.0 << least;
    QTest::newRow("last step above the minimum") << 0.11f << QList<double>{out, out} << 0.11 * out << out << least;
    // A zero step changes neither the factor nor the view, and only sends the message.
    QTest::newRow("zero") << 2.0f << QList<double>{0.0} << 2.0 << 1.0 << "zoom value can not be 0!";
}

void TestGraph::zoom()
{
    QFETCH(float, start);
    QFETCH(QList<double>, steps);
    QFETCH(double, after);
    QFETCH(double, scaled);
    QFETCH(QString, said);

    Canvas canvas;
    QSignalSpy sent(&canvas.tab, SIGNAL(send_msg(QString)));
    Graph *graph = canvas.graph();
    // Only zoomFactor is set, not the view's transform, so the check below measures the scale as a
    // ratio to the transform before the steps.
    graph->zoomFactor = start;
    const double before = graph->transform().m11();
    for (double step : steps)
        canvas.design->zoom(step);
    // Uses a tolerance because zoomFactor is a float; the message shows the actual value on
    // failure.
    QVERIFY2(qAbs(graph->zoomFactor - after) < 1e-4, qPrintable(QString::number(graph->zoomFactor)));
    QVERIFY(qAbs(graph->transform().m11() / before - scaled) < 1e-6);
    // Checks that zooming scales both axes alike.
    QCOMPARE(graph->transform().m22(), graph->transform().m11());
    // An empty expected message means no message may be sent at all.
    QCOMPARE(texts(sent), said.isEmpty() ? QStringList() : QStringList{said});
}

// Zoom Full fits the design with the ports standing out of its edges, a
// margin around them, and no scroll bar.
void TestGraph::zoomFullFitsTheDesign()
{
    Canvas canvas;
    QVERIFY(QTest::qWaitForWindowExposed(&canvas.tab));
    Graph *graph = canvas.graph();
    // Adds an output port on the bottom side, so ports stick out of two edges of the design.
    Vyport *bottom = makePort(canvas.top, "b", "output");
    bottom->side = "bottom";
    bottom->setPos(400, 0);
    bottom->snapToSide(0, 0);
    // Zooms in until a vertical scroll bar appears, so the fit must also make it go away; QTRY
    // waits for the layout to update.
    graph->zoom(1.2);
    graph->zoom(1.2);
    QTRY_VERIFY(graph->verticalScrollBar()->isVisible());
    // A factor of 1.0 is the Zoom Full case here, and it resets zoomFactor to 1.
    graph->zoom(1.0);
    QCOMPARE(graph->zoomFactor, 1.0f);
    const QRect room = graph->viewport()->rect();
    QRect design = graph->mapFromScene(canvas.top->sceneBoundingRect()).boundingRect();
    for (const Vyport *port : {canvas.topPort, bottom}) {
        const QRect shown = graph->mapFromScene(port->sceneBoundingRect()).boundingRect();
        // Each port must lie at least 8 pixels inside the viewport.
        QVERIFY2(room.adjusted(8, 8, -8, -8).contains(shown), qPrintable(port->name()));
        design |= shown;
    }
    // The fit must be tight on at least one axis, within 60 pixels of the viewport's size, so a
    // small centred drawing would fail.
    QVERIFY(design.width() >= room.width() - 60 || design.height() >= room.height() - 60);
    QTRY_VERIFY(!graph->verticalScrollBar()->isVisible());
    QVERIFY(!graph->horizontalScrollBar()->isVisible());
}

// Taken together, the rows show that cutting a wire leaves the clipboard alone with its own
// message, copying a port or a wire empties the clipboard, and cutting the top puts its text on
// the clipboard but removes nothing.
void TestGraph::copyAndCut_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("clipboard"); // "previous", "", or "text" of the item
    QTest::addColumn<bool>("removed");

    const QString wireOrPort = "Can not copy wire and port!";
    QTest::newRow("copy nothing") << "copy" << "" << "" << "previous" << false;
    QTest::newRow("copy port") << "copy" << "port" << wireOrPort << "" << false;
    QTest::newRow("copy wire") << "copy" << "wire" << wireOrPort << "" << false;
    QTest::newRow("copy top") << "copy" << "top" << "Can not copy top module!" << "" << false;
    QTest::newRow("copy block") << "copy" << "child" << "" << "text" << false;
    QTest::newRow("cut nothing") << "cut" << "" << "" << "previous" << false;
    QTest::newRow("cut wire") << "cut" << "wire" << "Can not copy wires!" << "previous" << false;
    QTest::newRow("cut port") << "cut" << "port" << wireOrPort << "" << false;
    QTest::newRow("cut top") << "cut" << "top" << "top is the main object, can not be removed." << "text" << false;
    QTest::newRow("cut block") << "cut" << "child" << "" << "text" << true;
}

void TestGraph::copyAndCut()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    QFETCH(QString, said);
    QFETCH(QString, clipboard);
    QFETCH(bool, removed);

    Canvas canvas;
    // Turns the row's name into an item; an empty name gives nullptr, so nothing is selected.
    QGraphicsItem *item = selected == "port"   ? static_cast<QGraphicsItem *>(canvas.childPort)
                          : selected == "wire" ? static_cast<QGraphicsItem *>(canvas.wire)
                          : selected == "top"  ? static_cast<QGraphicsItem *>(canvas.top)
                          : selected == "child" ? static_cast<QGraphicsItem *>(canvas.child)
                                                : nullptr;
    // The item's text is taken before the command runs, because a cut deletes the item.
    const QString itemText = item ? DesignDocument().toText(item) : QString();
    // A QPointer becomes null when its object is deleted, so removal can be checked without
    // touching a dangling pointer.
    QPointer<QGraphicsObject> watched = item ? item->toGraphicsObject() : nullptr;
    canvas.select(item);

    QSignalSpy sent(&canvas.tab, SIGNAL(send_msg(QString)));
    if (command == "copy")
        canvas.graph()->copy();
    else
        canvas.graph()->cut();

    QCOMPARE(texts(sent), said.isEmpty() ? QStringList() : QStringList{said});
    const QString expected = clipboard == "text" ? itemText : clipboard;
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    if (item)
        QCOMPARE(watched.isNull(), removed);
    // The top starts with exactly one child block, so 0 means the cut took it away.
    QCOMPARE(canvas.top->modules.size(), removed ? 0 : 1);
    // A cut block takes its wire along.
    QCOMPARE(canvas.top->wires.size(), removed ? 0 : 1);
}

// The rows show that only block text is pasted, and only when nothing or the top is selected and
// the top's Type is module or testbench. A model top, a selected child, port text, broken text, a
// library reference and an empty clipboard all add nothing.
void TestGraph::paste_data()
{
    QTest::addColumn<QString>("clipboard"); // "block", "port", "garbage", "library", ""
    QTest::addColumn<QString>("selected");  // "", "top", "child"
    QTest::addColumn<QString>("topType");
    QTest::addColumn<bool>("added");

    QTest::newRow("block, nothing selected") << "block" << "" << "module" << true;
    QTest::newRow("block, top selected") << "block" << "top" << "module" << true;
    QTest::newRow("block, child selected") << "block" << "child" << "module" << false;
    QTest::newRow("block into a model") << "block" << "" << "model" << false;
    QTest::newRow("block into a test bench") << "block" << "" << "testbench" << true;
    QTest::newRow("port text") << "port" << "" << "module" << false;
    QTest::newRow("not a design text") << "garbage" << "" << "module" << false;
    QTest::newRow("library reference") << "library" << "" << "module" << false;
    QTest::newRow("empty clipboard") << "" << "" << "module" << false;
}

void TestGraph::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, selected);
    QFETCH(QString, topType);
    QFETCH(bool, added);

    Canvas canvas;
    QString text;
    if (clipboard == "block") {
        // The source block lives outside the scene and is freed at the end of this branch, after
        // its text is taken; its position (300, 200) lets the test show that a paste does not keep
        // it.
        std::unique_ptr<Vymodule> source(makeBlock("adder"));
        makePort(source.get(), "s", "output");
        source->setPos(300, 200);
        text = DesignDocument().toText(source.get());
    } else if (clipboard == "port") {
        text = DesignDocument().toText(canvas.childPort);
    } else if (clipboard == "garbage") {
        text = "<Text><Module Name=\"half\"";
    } else if (clipboard == "library") {
        text = "System/adder.model";
    }
    QGuiApplication::clipboard()->setText(text);
    // The top's Type is set after the clipboard; the rows vary it to test where pastes are
    // allowed.
    canvas.top->setPropertyValue("Type", topType);
    canvas.select(selected == "top" ? static_cast<QGraphicsItem *>(canvas.top)
                  : selected == "child" ? static_cast<QGraphicsItem *>(canvas.child)
                                        : nullptr);
    // The scene's item count is taken first, so a refused paste can be shown to add no items at
    // all, not just no block.
    const int items = canvas.design->graph->scene->items().size();
    const int childPorts = canvas.child->ports.size();

    canvas.graph()->paste();

    QCOMPARE(canvas.top->modules.size(), added ? 2 : 1);
    QCOMPARE(canvas.child->modules.size(), 0);
    QCOMPARE(canvas.child->ports.size(), childPorts);
    if (!added) {
        QCOMPARE(canvas.design->graph->scene->items().size(), items);
        return;
    }
    Vymodule *pasted = canvas.top->modules.last();
    QCOMPARE(pasted->name(), QString("adder"));
    QCOMPARE(pasted->parentItem(), static_cast<QGraphicsItem *>(canvas.top));
    // The pasted block lands at the top's origin, not at the source's (300, 200).
    QCOMPARE(pasted->pos(), QPointF(0, 0));
    QCOMPARE(pasted->ports.size(), 1);
    QCOMPARE(pasted->ports.first()->name(), QString("s"));
}

void TestGraph::cutAndPasteBack()
{
    Canvas canvas;
    canvas.select(canvas.child);
    canvas.graph()->cut();
    QVERIFY(canvas.top->modules.isEmpty());
    // The clipboard keeps the cut text after a paste, so the second paste adds a second copy.
    canvas.graph()->paste();
    canvas.graph()->paste();
    QCOMPARE(canvas.top->modules.size(), 2);
    // Two pastes of one block get two names.
    QVERIFY(canvas.top->modules.at(0)->name() != canvas.top->modules.at(1)->name());
    QCOMPARE(canvas.top->modules.at(0)->ports.size(), 1);
}

void TestGraph::print()
{
    QObject owner;
    const QString file = dir->path() + "/canvas.pdf";
    PdfGraph graph(&owner, file);
    // A block is added so the page has content; the size check below expects more than 1000 bytes.
    makeBlock("c", graph.scene->topModule);
    graph.accept = false;
    graph.print();
    // The cancelled dialog must leave no file behind.
    QVERIFY(!QFile::exists(file));

    graph.accept = true;
    graph.print();
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes.
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
    // These are the settings print() gave the printer before the dialog: A4 paper in millimetres,
    // with left, top, right and bottom margins of 15, 25, 15 and 15.
    QCOMPARE(graph.layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(graph.layout.units(), QPageLayout::Millimeter);
    QCOMPARE(graph.layout.margins(), QMarginsF(15, 25, 15, 15));
    QCOMPARE(graph.mode, QPrinter::ScreenResolution);
}

// The expected scale follows the ratio of finger distances: 100 pixels apart spread to 200 gives
// 2.0, and 200 pinched to 100 gives 0.5. When the fingers end together, the moves give distances
// of 150, 100, 50 and 0 against a start of 200. The third move leaves the view at 50/200 = 0.25,
// while the last move and the lift change nothing, and zoomFactor stays 1.
void TestGraph::pinch_data()
{
    QTest::addColumn<QList<QPoint>>("from"); // the fingers' first places
    QTest::addColumn<QList<QPoint>>("to");   // where they are lifted
    QTest::addColumn<double>("factor");      // zoomFactor afterwards; 0: nothing changed
    QTest::addColumn<double>("shown");       // the view's scale, when the last steps changed nothing

    QTest::newRow("spread to twice") << QList<QPoint>{{300, 300}, {400, 300}}
                                     << QList<QPoint>{{250, 300}, {450, 300}} << 2.0 << 2.0;
    QTest::newRow("pinch to half") << QList<QPoint>{{200, 300}, {400, 300}}
                                   << QList<QPoint>{{250, 300}, {350, 300}} << 0.5 << 0.5;
    QTest::newRow("fingers start together") << QList<QPoint>{{300, 300}, {300, 300}}
                                            << QList<QPoint>{{200, 300}, {400, 300}} << 0.0 << 0.0;
    // The steps on the way still scale; the last one, and the lift, do not.
    QTest::newRow("fingers end together") << QList<QPoint>{{200, 300}, {400, 300}}
                                          << QList<QPoint>{{300, 300}, {300, 300}} << 0.0 << 0.25;
    // A single finger is no pinch, so the view must not change.
    QTest::newRow("one finger") << QList<QPoint>{{300, 300}} << QList<QPoint>{{400, 300}} << 0.0 << 0.0;
}

void TestGraph::pinch()
{
    QFETCH(QList<QPoint>, from);
    QFETCH(QList<QPoint>, to);
    QFETCH(double, factor);
    QFETCH(double, shown);

    Canvas canvas;
    QVERIFY(QTest::qWaitForWindowExposed(&canvas.tab));
    QWidget *viewport = canvas.graph()->viewport();
    const QTransform before = canvas.graph()->transform();

    // All fingers press in one sequence, so they arrive as one touch event.
    QTest::QTouchEventSequence press = QTest::touchEvent(viewport, touchScreen);
    for (int i = 0; i < from.size(); ++i)
        press.press(i, from.at(i), viewport);
    press.commit();
    for (int step = 1; step <= 4; ++step) {
        QTest::QTouchEventSequence move = QTest::touchEvent(viewport, touchScreen);
        for (int i = 0; i < from.size(); ++i)
            move.move(i, from.at(i) + (to.at(i) - from.at(i)) * step / 4, viewport);
        move.commit();
        // Checked after every move, so a zero starting distance can't leave an infinite or NaN
        // scale.
        QVERIFY(std::isfinite(canvas.graph()->transform().m11()));
    }
    QTest::QTouchEventSequence release = QTest::touchEvent(viewport, touchScreen);
    for (int i = 0; i < from.size(); ++i)
        release.release(i, to.at(i), viewport);
    release.commit();

    // A factor of 0 means zoomFactor must still be 1; a shown scale of 0 means the transform must
    // not have changed at all.
    if (factor == 0) {
        QCOMPARE(canvas.graph()->zoomFactor, 1.0f);
        if (shown == 0)
            QCOMPARE(canvas.graph()->transform(), before);
        else
            QVERIFY(qAbs(canvas.graph()->transform().m11() - shown) < 1e-4);
    } else {
        QVERIFY(qAbs(canvas.graph()->zoomFactor - factor) < 1e-4);
        QVERIFY(qAbs(canvas.graph()->transform().m11() - factor) < 1e-4);
        QCOMPARE(canvas.graph()->transform().m22(), canvas.graph()->transform().m11());
    }
    // grab() forces a paint of the view after the pinch.
    canvas.graph()->grab(); // painting the scroll bars must survive
}

void TestGraph::wheelDoesNothing()
{
    Canvas canvas;
    QVERIFY(QTest::qWaitForWindowExposed(&canvas.tab));
    Graph *graph = canvas.graph();
    // Zooms in first, so both scroll bars have a range the wheel could move.
    graph->zoom(1.2);
    graph->zoom(1.2);
    graph->zoom(1.2);
    const QTransform before = graph->transform();
    const int h = graph->horizontalScrollBar()->value();
    const int v = graph->verticalScrollBar()->value();
    // Sends one vertical wheel notch; the view must neither zoom nor scroll.
    QWheelEvent wheel(QPointF(200, 200), graph->viewport()->mapToGlobal(QPoint(200, 200)), QPoint(0, 120),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(graph->viewport(), &wheel);
    QCOMPARE(graph->transform(), before);
    QCOMPARE(graph->horizontalScrollBar()->value(), h);
    QCOMPARE(graph->verticalScrollBar()->value(), v);
}

void TestGraph::dropOpensFilesThenPlacesModel()
{
    const QString library = dir->path() + "/lib";
    QDir().mkpath(library);
    // Adds a second library alias, so the dropped text "Lib/inv.model" resolves to a file in this
    // directory.
    libraryMap.insert("Lib", library);
    {
        std::unique_ptr<Vymodule> model(makeBlock("inv"));
        makePort(model.get(), "a", "input");
        QVERIFY(DesignDocument(model.get()).save(library + "/inv.model"));
        std::unique_ptr<Vymodule> bench(makeBlock("bench", nullptr, "testbench"));
        QVERIFY(DesignDocument(bench.get()).save(dir->path() + "/bench.test"));
    }
    Canvas canvas;
    QVERIFY(QTest::qWaitForWindowExposed(&canvas.tab));
    Graph *graph = canvas.graph();
    Vymodule *top = canvas.top;
    // Uses the point (500, 300) in the top block's coordinates, mapped to viewport coordinates for
    // the events.
    const QPoint at = graph->mapFromScene(top->mapToScene(QPointF(500, 300)));

    QMimeData data;
    // bench.test exists, and notes.txt is never created; the test expects only one new tab.
    data.setUrls({QUrl::fromLocalFile(dir->path() + "/bench.test"), QUrl::fromLocalFile(dir->path() + "/notes.txt")});
    data.setText("Lib/inv.model");
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph->viewport(), &enter);
    // The drop only arrives if the enter and move events are accepted, so both are checked.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph->viewport(), &drop);

    // The bench file opens as a second tab named after its block, and the library text places an
    // inv block in the current design.
    QCOMPARE(canvas.tab.count(), 2);
    QCOMPARE(canvas.tab.tabText(1), QString("bench"));
    QCOMPARE(top->modules.size(), 2);
    Vymodule *placed = top->modules.last();
    QCOMPARE(placed->name(), QString("inv2"));
    QCOMPARE(placed->propertyValue("File"), QString("Lib/inv.model"));
    const QPointF centre = placed->pos() + placed->rect.center();
    // The placed block's centre, in the top's coordinates, must match the drop point within 0.01.
    QVERIFY(QLineF(centre, top->mapFromScene(graph->mapToScene(at))).length() < 0.01);
}

void TestGraph::dropOfAFileAloneAddsNothing()
{
    // File managers give the dropped file's name as text as well.
    Canvas canvas;
    QVERIFY(QTest::qWaitForWindowExposed(&canvas.tab));
    // This file is never created, so the drop must fail with a message.
    const QString missing = dir->path() + "/gone.model";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(missing)});
    // The text is the file's URL, not a library reference, so it must not place a block.
    data.setText(QUrl::fromLocalFile(missing).toString());
    QSignalSpy sent(&canvas.tab, SIGNAL(send_msg(QString)));
    const QPoint at = canvas.graph()->mapFromScene(canvas.top->sceneBoundingRect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.graph()->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.graph()->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.graph()->viewport(), &drop);
    // Exactly one message, and no block or tab added.
    QCOMPARE(texts(sent), QStringList{"File: " + missing + " is not exist."});
    QCOMPARE(canvas.top->modules.size(), 1);
    QCOMPARE(canvas.tab.count(), 1);
}

void TestGraph::removeFirstSelected()
{
    Canvas canvas;
    canvas.select(canvas.topPort);
    // Removing a port also removes the wire joined to it.
    canvas.graph()->removeFirstSelected();
    QVERIFY(canvas.top->ports.isEmpty());
    QVERIFY(canvas.top->wires.isEmpty());
    canvas.select(canvas.top);
    QSignalSpy sent(&canvas.tab, SIGNAL(send_msg(QString)));
    // The top can't be removed, and the same message is sent as when the top is cut.
    canvas.graph()->removeFirstSelected();
    QCOMPARE(texts(sent), QStringList{"top is the main object, can not be removed."});
}

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
