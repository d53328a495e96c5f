// The design window as a user works in it: every edit lands in the design on
// screen, closing writes what changed and asks before anything changed is
// lost, one file opens in one tab however its path is spelt, and an opened
// design is fitted to the view it is shown in.
#include <QtTest>
#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <cmath>
#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "mousemove.h"
#include "newdialog.h"
#include "output.h"
#include "property.h"
#include "propertyowner.h"
#include "scene.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "tab.h"
#include "textedit.h"
#include "toolbox.h"
#include "tools.h"
#include "vyicons.h"
#include "vymain.h"
#include "vymodule.h"
#include "workbench/designbuilder.h"
#include "filestamp.h"

namespace {

// A design file of a block with an input a and an output y; with a child,
// a placed model "u_b" of the design in b.model, from the project folder.
// Only a design of Type "model" is an entry of the library dock.
bool writeDesign(const QString &path, const QString &name, bool withChild = false,
                 const QString &type = QStringLiteral("module"))
{
    // The file's folder is made first, so that paths whose folder does not exist yet, such as
    // "p/x.model" or "real/x.model", can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Vymodule *top = makeBlock(name, nullptr, type);
    // The File attribute is the text "Current/" and the file name. The "saved" row of changes
    // edits exactly this text in the written bytes, so the two must stay in step.
    top->setPropertyValue("File", "Current/" + QFileInfo(path).fileName());
    makePort(top, "a", "input");
    makePort(top, "y", "output");
    if (withChild) {
        // The child starts at x 150. The "move" row of changes drags it 40 to the right and then
        // expects an x above 170, which is 150 + 40 = 190 as traced.
        Vymodule *child = makeModel("u_b", top, "b", "Current/b.model");
        child->setPos(150, 120);
        makePort(child, "a", "input");
        makePort(child, "y", "output");
        child->arrangePorts();
    }
    top->arrangePorts();
    DesignDocument document(top);
    // Because && short-circuits, backDate runs only when the save succeeded. The result is true
    // only when both steps worked.
    const bool written = document.save(path) && backDate(path);
    // The block tree was made with no parent, so it is deleted here once it has been saved.
    delete top;
    return written;
}

// A null design gives null. Otherwise the chain from graph to scene to topModule is followed
// without checks, so each link must exist.
Vymodule *topOf(Design *design)
{
    return design ? design->graph->scene->topModule : nullptr;
}

// edges.model: a block of 600 by 300 with ports on all four sides, two of
// them at corners, and a top port whose name is longer than the block is
// high, so that it runs out below the block.
const char *const LongName = "a_name_longer_than_the_block_is_high_reaching_out_below";

bool writeEdgesDesign(const QString &path)
{
    // The block lives on the stack and is gone when the function returns; only the saved file
    // outlives it.
    Vymodule top("edges", 600, 300);
    top.setPropertyValueAt(Vymodule::NameRow, "edges");
    top.setPropertyValue("File", "Current/edges.model");
    struct Place {
        const char *name;
        const char *side;
        QPointF at;
    };
    // Left ports sit at x -10 and right ones at x 590, which is 600 - 10. Top ports sit at y -10
    // and bottom ones at y 290, which is 300 - 10. snapToSide below settles each port on its side.
    const Place places[] = {{"a", "left", {-10, 1}},    {"b", "left", {-10, 140}},  {"y", "right", {590, 279}},
                            {"z", "right", {590, 60}},  {"t", "top", {1, -10}},     {LongName, "top", {300, -10}},
                            {"u", "bottom", {579, 290}}, {"v", "bottom", {200, 290}}};
    for (const Place &place : places) {
        // Only the two right-side ports, y and z, become outputs; the other six are inputs.
        Vyport *port = makePort(&top, place.name, QString(place.side) == "right" ? "output" : "input");
        port->side = place.side;
        port->setPos(place.at);
        port->snapToSide(0, 0);
    }
    DesignDocument document(&top);
    // Nothing is deleted here, since the block lives on the stack.
    return document.save(path) && backDate(path);
}

// Every port of a design, those of its blocks at every depth included.
QList<Vyport *> portsOf(Vymodule *top)
{
    // The walk is breadth first: the top's ports come first, then those of its children level by
    // level. It ends because the blocks form a tree.
    QList<Vyport *> ports;
    QList<Vymodule *> blocks{top};
    while (!blocks.isEmpty()) {
        // takeFirst consumes the queue. For the edges design, which has no children, the loop runs
        // once and yields the 8 ports that fitShowsEveryPort counts.
        Vymodule *block = blocks.takeFirst();
        ports += block->realPorts();
        blocks += block->modules;
    }
    return ports;
}

// True when the view shows all the scene draws: a ring of canvas around
// what the viewport shows, drawn at the view's scale, holds no pixel but
// the background.
bool nothingOutside(Graph *view, QString *why)
{
    // This is the scene rectangle the viewport shows, taken as the bounding rect of the mapped
    // viewport polygon.
    const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
    // Only the horizontal scale is read, so this check assumes the view scales both axes alike.
    const qreal scale = view->transform().m11();
    // The ring is 80 image pixels wide at any zoom. At scale 0.5 it spans 160 scene units, which
    // come out as 80 pixels.
    const qreal ring = 80 / scale;
    const QRectF around = seen.adjusted(-ring, -ring, ring, ring);
    // The image covers the ring and the view at the view's own scale. At scale 1, a 1000x600 view
    // gives a 1160x760 image.
    QImage image((around.size() * scale).toSize(), QImage::Format_ARGB32);
    // The image is filled first, so pixels the scene leaves untouched have a known colour.
    image.fill(Qt::white);
    {
        // The painter is scoped so that it is destroyed, and painting ended, before any pixel is
        // read.
        QPainter painter(&image);
        // The whole of around is mapped onto the whole image. The image already has around's
        // shape, so ignoring the aspect ratio adds no letterboxing.
        view->scene->render(&painter, QRectF(image.rect()), around, Qt::IgnoreAspectRatio);
    }
    // This is the view's area in image pixels, offset by the ring width of 80 pixels.
    // toAlignedRect rounds outward, so edge pixels that are partly in view count as inside.
    const QRect inner = QRectF((seen.topLeft() - around.topLeft()) * scale, seen.size() * scale).toAlignedRect();
    // The ring's top-left corner stands for the background, whatever the scene paints as its
    // background.
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The first drawn pixel in the ring fails the check. why then records where it was and
            // the sizes compared.
            if (!inner.contains(x, y) && image.pixel(x, y) != background) {
                *why = QString("drawn outside the view at %1,%2 of %3x%4 (view %5,%6 %7x%8)")
                           .arg(x).arg(y).arg(image.width()).arg(image.height())
                           .arg(inner.x()).arg(inner.y()).arg(inner.width()).arg(inner.height());
                return false;
            }
        }
    }
    return true;
}

// The item of the scene whose property table this is, or null.
QGraphicsItem *ownerIn(Scene *scene, QStandardItemModel *model)
{
    // Every item of the scene is scanned, and the first whose property model is the one given
    // wins.
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        // A null model never matches, so a failed qobject_cast of the shown model makes this
        // return null.
        if (model && PropertyOwner::modelOf(item) == model)
            return item;
    }
    return nullptr;
}

} // namespace

// Answers the dialogs, menus and questions that come up, in order: a
// question or menu by the text of a button or entry, a file dialog by a
// path, the new-design dialog by "new:<name>". Anything more is closed and
// counted.
class Answers : public QObject
{
    Q_OBJECT
public:
    // A dialog shown with exec runs its own event loop, so the test cannot answer after the call
    // returns. The timer, polling every 20 ms, fires inside that loop instead.
    explicit Answers(QStringList answers = QStringList())
        : answers(std::move(answers))
    {
        timer.setInterval(20);
        connect(&timer, SIGNAL(timeout()), this, SLOT(poll()));
        timer.start();
    }
    // Holds the text of each message box, recorded once when the box first appears.
    QStringList questions;
    // Holds the class names of windows that came up with no answer left, and of those left up too
    // long.
    QStringList unexpected;
    // Tests compare this to an empty list to show that every answer given was used.
    QStringList left() const { return answers; }
    // Stopping keeps this object from grabbing a dialog meant for a later Answers. With no answers
    // left, it would otherwise close that dialog as unexpected.
    void stop() { timer.stop(); }

private Q_SLOTS:
    void poll()
    {
        // Menus are popups rather than modal widgets, so a popup is looked for first.
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // Same widget as at the last poll: it has been answered already. A file dialog still up is
        // answered again on every tenth poll, about every 200 ms. Any widget still up after more
        // than 150 polls, about three seconds, is logged as left up and closed.
        if (w == last) {
            // A file dialog may still be loading its folder and drop the
            // answer; it gets it again. Anything else left up is closed.
            if (++polls % 10 == 0 && qobject_cast<QFileDialog *>(w)) {
                answerFiles(qobject_cast<QFileDialog *>(w), lastFile);
            } else if (polls > 150) {
                unexpected << QStringLiteral("left up: ") + QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
            return;
        }
        // last is a QPointer, so it becomes null once its widget is destroyed. A new dialog at the
        // same address therefore never passes for the old one.
        last = w;
        polls = 0;
        // The question is recorded before anything else, even when no answer is left for it.
        if (auto *box = qobject_cast<QMessageBox *>(w))
            questions << box->text();
        if (answers.isEmpty()) {
            unexpected << QString::fromLatin1(w->metaObject()->className());
            w->close();
            return;
        }
        // Answers are used strictly in order, whatever kind of window appears. In closes, the list
        // is the Save As button first, then the path for the file dialog.
        const QString answer = answers.takeFirst();
        // The matching entry is made active and Return triggers it. With no match, the menu is
        // closed and the answer is still used up.
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (QAction *action : menu->actions()) {
                if (action->text() == answer) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            // Button text is compared exactly, mnemonic included, as in "&Yes" or "Save As" with
            // its ellipsis character.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer) {
                    button->click();
                    return;
                }
            }
            box->close();
        } else if (auto *files = qobject_cast<QFileDialog *>(w)) {
            // Remembered so that a file dialog that drops the answer while loading can be given it
            // again.
            lastFile = answer;
            answerFiles(files, answer);
        } else if (auto *dialog = qobject_cast<NewDialog *>(w)) {
            // The text after the first four characters goes into the dialog's first line edit, so
            // "new:fresh" gives "fresh".
            dialog->findChildren<QLineEdit *>().at(0)->setText(answer.mid(4));
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == "&OK")
                    button->click();
            }
        } else {
            // Any other modal widget uses up an answer and is closed without being counted as
            // unexpected.
            w->close();
        }
    }

private:
    static void answerFiles(QFileDialog *files, const QString &path)
    {
        // Typed into the name box: selectFile leaves a focused box alone.
        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            files->selectFile(path);
        // Queued, so accept runs from the dialog's event loop after this slot returns rather than
        // inside the timer's call.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    }

    QStringList answers;
    QPointer<QWidget> last;
    QString lastFile;
    int polls = 0;
    // The timer is held by value, so destroying the Answers object stops its polling. This is why
    // tests scope each one to a block.
    QTimer timer;
};

// Each test starts from the folder entered in init and ends by leaving it in cleanup; the fixture
// supplies window, path and console.
class TestDesignWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dockFollowsDesign_data();
    void dockFollowsDesign();
    void closes_data();
    void closes();
    void saveLeavesReadOnlyFile();
    void changes_data();
    void changes();
    void linkedFolder_data();
    void linkedFolder();
    void fitsShownView_data();
    void fitsShownView();
    void fitShowsEveryPort_data();
    void fitShowsEveryPort();
    void fitOfBadPlaces_data();
    void fitOfBadPlaces();
    void hoverLeavesDesignAsItWas_data();
    void hoverLeavesDesignAsItWas();

private:
    Design *current() const { return tab()->currentDesign(); }
    QTableView *table() const { return window->property->findChild<QTableView *>(); }
    // This is null when the dock shows no property table.
    QAbstractItemModel *shown() const { return table()->model(); }
    QTabBar *tabBar() const { return tab()->findChild<QTabBar *>(); }
    int tabOf(const QString &file) const;
    QPoint onCanvas(Design *design, const QGraphicsItem *item, QPointF local) const;
    void selectTop(Design *design);
    void typeParameters(const QString &text);
    void closeTab(int i);
    void close(const QString &way);
    Tools *page(const QString &library) const;
};

// The program is started once for all tests.
void TestDesignWindow::initTestCase()
{
    startProgram();
}

// The window is made once the test's files are written, so that the
// library dock lists them from the start.
void TestDesignWindow::init()
{
    QVERIFY(enterFolder());
}

void TestDesignWindow::cleanup()
{
    // Writable again, so that the folder can be removed.
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    leaveFolder();
}

int TestDesignWindow::tabOf(const QString &file) const
{
    // Matching is by exact path string. A design not open gives -1.
    for (int i = 0; i < tab()->designs.size(); ++i) {
        if (tab()->designs.at(i)->filePath == file)
            return i;
    }
    return -1;
}

QPoint TestDesignWindow::onCanvas(Design *design, const QGraphicsItem *item, QPointF local) const
{
    // Item coordinates go through the scene to viewport coordinates, which is what mouse events
    // sent to the viewport need.
    return design->graph->mapFromScene(item->mapToScene(local));
}

// A click on the free top-left part of the top block.
void TestDesignWindow::selectTop(Design *design)
{
    // The design must already be on screen, or the click would land in another view.
    QCOMPARE(current(), design);
    Vymodule *top = topOf(design);
    const QRectF r = top->rect;
    // The click lands 10% across and 80% down the block. For a 400x200 block, that is 40,160 from
    // its top-left corner.
    QTest::mouseClick(design->graph->viewport(), Qt::LeftButton, Qt::NoModifier,
                      onCanvas(design, top, r.topLeft() + QPointF(r.width() * 0.1, r.height() * 0.8)));
    QVERIFY(top->isSelected());
    // Selecting the top must also switch the dock to the top's own property model.
    QCOMPARE(shown(), static_cast<QAbstractItemModel *>(top->propertyModel()));
}

// Typed into the Parameters cell of the table the dock shows (a row that a
// model's table leaves writable too), then committed.
void TestDesignWindow::typeParameters(const QString &text)
{
    QAbstractItemModel *model = shown();
    QVERIFY(model);
    // Making column 1 of the Parameters row current is expected to open its editor, which is then
    // found as a QTextEdit below the table.
    table()->setCurrentIndex(model->index(Vymodule::ParametersRow, 1));
    auto *cell = table()->findChild<QTextEdit *>();
    QVERIFY(cell);
    // Selecting everything first means the typed text replaces any old value instead of adding to
    // it.
    cell->selectAll();
    QTest::keyClicks(cell, text);
    // Moving the current index away closes the editor and commits the text, which is then read
    // back from the model.
    table()->setCurrentIndex(QModelIndex());
    QCOMPARE(model->index(Vymodule::ParametersRow, 1).data().toString(), text);
}

void TestDesignWindow::closeTab(int i)
{
    // A style may put the close button on either side of the tab, so both sides are tried.
    QWidget *button = tabBar()->tabButton(i, QTabBar::RightSide);
    if (!button)
        button = tabBar()->tabButton(i, QTabBar::LeftSide);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestDesignWindow::close(const QString &way)
{
    if (way == "tab") {
        closeTab(tab()->currentIndex());
    } else if (way == "window") {
        window->close();
    } else if (way == "Quit") {
        QAction *quit = menuAction(window.get(), "Quit");
        QVERIFY(quit);
        quit->trigger();
    } else {
        // The tray menu's last entry is taken as Quit, and its text is checked before it is
        // triggered.
        QAction *quit = window->trayMenu->actions().last();
        QCOMPARE(quit->text(), QStringLiteral("&Quit"));
        quit->trigger();
    }
}

Tools *TestDesignWindow::page(const QString &library) const
{
    // Gives the library page whose libraryName matches, or null when there is none.
    for (Tools *list : window->toolBox->findChildren<Tools *>()) {
        if (list->libraryName == library)
            return list;
    }
    return nullptr;
}

void TestDesignWindow::dockFollowsDesign_data()
{
    // Each route brings another design on screen, or the same one back, before the dock is
    // checked.
    QTest::addColumn<QString>("route");
    // The design that ends up on screen: a.model, b.model or a new one.
    QTest::addColumn<QString>("screen");
    QTest::newRow("tab switch") << "tab switch" << "b.model";
    QTest::newRow("tab closed") << "tab closed" << "a.model";
    // An empty screen means a new design with no file.
    QTest::newRow("New") << "New" << "";
    QTest::newRow("Open") << "Open" << "b.model";
    QTest::newRow("library entry's Open") << "library Open" << "b.model";
    QTest::newRow("double-click on a child") << "double-click" << "b.model";
}

void TestDesignWindow::dockFollowsDesign()
{
    QFETCH(QString, route);
    QFETCH(QString, screen);

    const QString a = path("a.model");
    const QString b = path("b.model");
    // a holds the child u_b, which is placed from b.model. b is of Type "model", so it is listed
    // in the library dock.
    QVERIFY(writeDesign(a, "a", true));
    QVERIFY(writeDesign(b, "b", false, "model"));
    const Stamp aBefore = stampOf(a);
    const Stamp bBefore = stampOf(b);
    showWindow();
    window->openCommandLineFile(a);
    Design *first = current();
    QCOMPARE(first->filePath, a);
    // For the tab routes, b is opened in a second tab and a's tab is clicked back, so that a is
    // current before its top is selected.
    if (route.startsWith("tab")) {
        QVERIFY(tab()->openFile(b));
        QTest::mouseClick(tabBar(), Qt::LeftButton, Qt::NoModifier, tabBar()->tabRect(tabOf(a)).center());
    }
    selectTop(first);

    if (route == "tab switch") {
        QTest::mouseClick(tabBar(), Qt::LeftButton, Qt::NoModifier, tabBar()->tabRect(tabOf(b)).center());
    } else if (route == "tab closed") {
        QTest::mouseClick(tabBar(), Qt::LeftButton, Qt::NoModifier, tabBar()->tabRect(tabOf(b)).center());
        selectTop(current());
        closeTab(tabOf(b));
    } else if (route == "New") {
        Answers answers({"new:fresh"});
        menuAction(window.get(), "New")->trigger();
        QCOMPARE(answers.left(), QStringList());
    } else if (route == "Open") {
        Answers answers({b});
        menuAction(window.get(), "Open")->trigger();
        QCOMPARE(answers.left(), QStringList());
    } else if (route == "library Open") {
        Tools *list = page("Current");
        QVERIFY(list);
        window->toolBox->toolBox->setCurrentWidget(list);
        QListWidgetItem *entry = nullptr;

        // The library list may fill after the window shows, so the entry is retried. It is
        // assigned inside the check.
        QTRY_VERIFY((entry = list->findItems("b", Qt::MatchExactly).value(0)));
        list->scrollToItem(entry);
        Answers answers({"Open"});
        // A right-click on the entry, sent to the window at the entry's centre, brings up its
        // menu, which is answered "Open".
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          list->viewport()->mapTo(window.get(), list->visualItemRect(entry).center()));
        QTRY_COMPARE(answers.left(), QStringList());
    } else {
        // The child u_b is a model of b.model, so double-clicking it should open b.
        Vymodule *child = topOf(first)->modules.value(0);
        QVERIFY(child);
        const QPoint at = onCanvas(first, child, child->rect.center());
        QWidget *viewport = first->graph->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Lets queued switches between designs settle before the dock is read.
    QCoreApplication::processEvents();

    // The dock shows the selection of the design on screen, or nothing.
    Design *onScreen = current();
    QVERIFY(onScreen);
    QCOMPARE(onScreen->filePath, screen.isEmpty() ? QString() : path(screen));
    // Only when a design comes back does the dock show a selection. A design newly on screen
    // starts with none.
    if (route == "tab closed")
        QCOMPARE(shown(), static_cast<QAbstractItemModel *>(topOf(onScreen)->propertyModel()));
    else
        QVERIFY2(!shown(), qPrintable(route));
    if (!shown())
        selectTop(onScreen);
    // The table must belong to an item of the scene on screen, not to one of a design in another
    // tab.
    QVERIFY(ownerIn(onScreen->graph->scene, qobject_cast<QStandardItemModel *>(shown())));
    typeParameters("typed on screen");
    QCOMPARE(topOf(onScreen)->propertyValue("Parameters"), QStringLiteral("typed on screen"));
    // The text typed must reach no design except the one on screen.
    for (Design *design : qAsConst(tab()->designs)) {
        if (design != onScreen)
            QCOMPARE(topOf(design)->propertyValue("Parameters"), QString());
    }

    // Closing writes the design on screen only; a new one is asked about.
    Answers answers(screen.isEmpty() ? QStringList{"Discard"} : QStringList());
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(answers.unexpected, QStringList());
    QCOMPARE(answers.questions.size(), screen.isEmpty() ? 1 : 0);
    // Only the file of the design on screen may get a new stamp.
    QVERIFY(stampOf(a) == aBefore || screen == "a.model");
    QVERIFY(stampOf(b) == bBefore || screen == "b.model");
    if (!screen.isEmpty())
        QVERIFY(bytesOf(path(screen)).contains("typed on screen"));
    // Closing writes no other model file; "fresh" was discarded.
    QCOMPARE(QDir(dir->path()).entryList({"*.model"}, QDir::Files), QStringList({"a.model", "b.model"}));
}

void TestDesignWindow::closes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stays");
    // "" nothing, "file" the design's own file, "elsewhere" the Save As file.
    QTest::addColumn<QString>("written");

    const QString saveAs = QStringLiteral("Save As\u2026");
    // There are four ways to close, times 15 kinds, for 60 rows, named as in "tab: unchanged with
    // a file".
    for (const char *way : {"tab", "window", "Quit", "tray Quit"}) {
        // Each row starts with its way already in the first column; the caller adds the rest.
        const auto row = [way](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QString(way) + ": " + what)) << QString(way);
        };
        row("unchanged with a file") << "unchanged" << "" << false << false << "";
        row("unchanged, read-only") << "unchanged read-only" << "" << false << false << "";
        row("unchanged, folder removed") << "unchanged gone" << "" << false << false << "";
        row("changed with a file") << "changed" << "" << false << false << "file";
        row("changed, unwritable, Save As") << "changed gone" << saveAs << true << false << "elsewhere";
        row("changed, unwritable, Discard") << "changed gone" << "Discard" << true << false << "";
        row("changed, unwritable, Cancel") << "changed gone" << "Cancel" << true << true << "";
        // Read-only by its mode, though root may write it.
        row("changed, mode 0444, Save As") << "changed 0444" << saveAs << true << false << "elsewhere";
        row("changed, mode 0444, Discard") << "changed 0444" << "Discard" << true << false << "";
        row("changed, mode 0444, Cancel") << "changed 0444" << "Cancel" << true << true << "";
        row("changed, mode 0640: written, the mode kept") << "changed 0640" << "" << false << false << "file";
        row("changed, never saved, Save As") << "never saved" << saveAs << true << false << "elsewhere";
        row("changed, never saved, Discard") << "never saved" << "Discard" << true << false << "";
        row("changed, never saved, Cancel") << "never saved" << "Cancel" << true << true << "";
        row("empty start-up design") << "start-up" << "" << false << false << "";
    }
}

void TestDesignWindow::closes()
{
    QFETCH(QString, way);
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, stays);
    QFETCH(QString, written);

    // Read-only kinds use the "ro" folder, whose mode cleanup restores.
    const QString folder = path(kind.contains("read-only") ? "ro" : "p");
    const QString file = folder + "/x.model";
    const QString elsewhere = path("elsewhere.model");
    const bool hasFile = kind != "never saved" && kind != "start-up";
    if (hasFile)
        QVERIFY(writeDesign(file, "x"));
    if (kind.contains("read-only")) {
        // The file is made read-only for everyone, and the folder readable and enterable only by
        // its owner, with no writing.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // "changed 0444": the file has that mode.
    if (const int mode = kind.section(' ', 1).toInt(nullptr, 8))
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    const Stamp before = stampOf(file);
    const int modeBefore = modeOf(file);
    showWindow();
    // Without a file, only the empty start-up design is open.
    if (hasFile)
        window->openCommandLineFile(file);
    Design *design = current();
    QCOMPARE(tab()->designs.size(), 1);
    QCOMPARE(design->filePath, hasFile ? file : QString());

    // Every kind starting with "changed", "changed gone" included, gets the same Parameters edit.
    if (kind.startsWith("changed")) {
        selectTop(design);
        typeParameters("edited before closing");
    } else if (kind == "never saved") {
        // A block drawn with the Module tool.
        menuAction(window.get(), "Module")->trigger();
        Vymodule *top = topOf(design);
        QTest::mouseClick(design->graph->viewport(), Qt::LeftButton, Qt::NoModifier,
                          onCanvas(design, top, top->rect.center()));
        QCOMPARE(top->modules.size(), 1);
    }
    // The folder is removed after the edit, so saving the file can no longer succeed.
    if (kind.endsWith("gone"))
        QVERIFY(QDir(folder).removeRecursively());

    // The button answer comes first, then the path, because the file dialog follows the Save As
    // button.
    QStringList answers;
    if (!answer.isEmpty())
        answers << answer;
    if (written == "elsewhere")
        answers << elsewhere;
    Answers answering(answers);
    close(way);
    QCoreApplication::processEvents();
    QVERIFY2(answering.unexpected.isEmpty(), qPrintable(answering.unexpected.join(", ")));
    QCOMPARE(answering.left(), QStringList());
    QCOMPARE(answering.questions.size(), asked ? 1 : 0);
    if (asked) {
        const QString question = answering.questions.first();
        // The question names the file, or, for a design without one, the name "module1".
        QVERIFY2(question.contains(hasFile ? file : QString("module1")), qPrintable(question));
    }
    if (kind == "changed gone")
        QVERIFY(console().contains("Can not save " + file));
    if (kind == "changed 0444")
        QVERIFY2(console().contains("Error: Can not save " + file
                                    + ": Failed to open file for writing: the file grants no write permission (mode "
                                      "0444)."),
                 qPrintable(console()));

    // Closed or kept as asked, the design whole when kept.
    const bool open = tab()->designs.contains(design);
    if (way == "tab") {
        QCOMPARE(open, stays);
        QVERIFY(window->isVisible());
    } else {
        QVERIFY(open);
        QCOMPARE(window->isVisible(), stays);
    }
    // A cancelled close keeps the design on screen with its path and its unsaved changes.
    if (stays) {
        QCOMPARE(current(), design);
        QCOMPARE(design->filePath, hasFile ? file : QString());
        QVERIFY(design->isChanged());
    }

    // Written where the answer says, and nowhere else.
    if (written == "file")
        QVERIFY(bytesOf(file).contains("edited before closing"));
    else if (kind.endsWith("gone"))
        QVERIFY(!QFileInfo::exists(folder));
    else if (hasFile)
        QVERIFY2(stampOf(file) == before, "an unchanged design was written");
    QCOMPARE(QFileInfo::exists(elsewhere), written == "elsewhere");
    // Written over or not, the file keeps its mode.
    if (hasFile && !kind.endsWith("gone"))
        QCOMPARE(modeOf(file), modeBefore);
    if (written == "elsewhere") {
        // The Save As copy takes its name from the new file, so it is "elsewhere". It holds the
        // drawn block only when the design was never saved; otherwise it holds the edited
        // Parameters.
        DesignDocument reread;
        QVERIFY(reread.open(elsewhere));
        QCOMPARE(reread.element.attribute("Name"), QString("elsewhere"));
        QCOMPARE(reread.element.elementsByTagName("Module").size(), kind == "never saved" ? 1 : 0);
        if (kind != "never saved")
            QCOMPARE(reread.element.attribute("Parameters"), QString("edited before closing"));
    }
    // For a design without a file, the only model file may be the one written by Save As.
    if (!hasFile)
        QCOMPARE(QDir(dir->path()).entryList({"*.model"}, QDir::Files),
                 written == "elsewhere" ? QStringList{"elsewhere.model"} : QStringList());

    // A kept design still closes once the user has chosen.
    if (stays) {
        // The first Answers is stopped so that it cannot take the new question, which belongs to
        // the Discard answer.
        answering.stop();
        Answers discard({"Discard"});
        close(way);
        QCoreApplication::processEvents();
        QCOMPARE(discard.questions.size(), 1);
        QCOMPARE(way == "tab" ? tab()->designs.contains(design) : window->isVisible(), false);
    }
}

// Save writes no design file whose mode grants no writing, as root either:
// it says so as for any file it cannot write, and the design stays changed.
void TestDesignWindow::saveLeavesReadOnlyFile()
{
    const QString file = path("p/x.model");
    QVERIFY(writeDesign(file, "x"));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    const Stamp before = stampOf(file);
    showWindow();
    window->openCommandLineFile(file);
    Design *design = current();
    selectTop(design);
    typeParameters("edited, then saved");

    // Only the console text written after this point is searched.
    const int said = console().size();
    menuAction(window.get(), "Save")->trigger();
    QVERIFY2(console().mid(said).contains("Error: Can not save " + file
                                          + ": Failed to open file for writing: the file grants no write permission "
                                            "(mode 0444)."),
             qPrintable(console().mid(said)));
    QVERIFY2(stampOf(file) == before, "a read-only design file was written");
    QCOMPARE(modeOf(file), 0444);
    QVERIFY(design->isChanged());
    // Hidden files are listed too, so no temporary or backup file may be left beside the design.
    QCOMPARE(QDir(path("p")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.model"});

    // The design is still changed, so closing asks once, and Discard leaves the file alone.
    Answers discard({"Discard"});
    window->close();
    QCOMPARE(discard.questions.size(), 1);
    QVERIFY2(stampOf(file) == before, "a read-only design file was written");
}

void TestDesignWindow::changes_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("holds");
    // Selecting, zooming and visiting the Code page are not edits, so nothing may be written.
    QTest::newRow("nothing: select, zoom, the Code page and back") << "nothing" << false << "";
    // Save names the file "Current/..." once it is written; that is no edit.
    QTest::newRow("nothing after a Save from another page") << "saved" << false << "";
    QTest::newRow("canvas: a block placed") << "place" << true << "<Module";
    QTest::newRow("canvas: a block moved") << "move" << true << "X=";
    QTest::newRow("dock: the Parameters") << "dock" << true << "Parameters=\"typed in the dock\"";
    QTest::newRow("Code page: typed") << "code" << true << "typed on the page";
    QTest::newRow("Refresh: the library model grew a port") << "refresh" << true << "Name=\"c\"";
}

void TestDesignWindow::changes()
{
    QFETCH(QString, edit);
    QFETCH(bool, written);
    QFETCH(QString, holds);

    const QString a = path("a.model");
    QVERIFY(writeDesign(a, "a", true));
    QVERIFY(writeDesign(path("b.model"), "b", false, "model"));
    // The file's File attribute is changed to "lib/a.model" before opening. Save then shows
    // "Current/a.model" in the dock while the written file keeps "lib/a.model".
    if (edit == "saved") {
        QByteArray bytes = bytesOf(a);
        bytes.replace("File=\"Current/a.model\"", "File=\"lib/a.model\"");
        QFile file(a);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(backDate(a));
    }
    // Not const, because the "saved" row takes a new stamp after its Save.
    Stamp before = stampOf(a);
    showWindow();
    window->openCommandLineFile(a);
    Design *design = current();
    Vymodule *top = topOf(design);
    Vymodule *child = top->modules.value(0);
    QVERIFY(child);
    QWidget *viewport = design->graph->viewport();

    if (edit == "nothing") {
        selectTop(design);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, onCanvas(design, child, child->rect.center()));
        QVERIFY(child->isSelected());
        menuAction(window.get(), "Zoomin")->trigger();
        // Page 1 is the Code page. Switching to it and back must not count as an edit.
        design->setCurrentIndex(1);
        design->setCurrentIndex(0);
    } else if (edit == "saved") {
        menuAction(window.get(), "Save")->trigger();
        QCOMPARE(top->propertyValue("File"), QStringLiteral("Current/a.model"));
        QVERIFY(bytesOf(a).contains("File=\"lib/a.model\""));
        QVERIFY(!(stampOf(a) == before));
        // After the Save, closing must not write the file again.
        before = stampOf(a);
    } else if (edit == "place") {
        menuAction(window.get(), "Module")->trigger();
        // The click lands at 420,60 from the top's corner, in the top's coordinates, and adds a
        // second block.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          onCanvas(design, top, top->rect.topLeft() + QPointF(420, 60)));
        QCOMPARE(top->modules.size(), 2);
    } else if (edit == "move") {
        const QPoint from = onCanvas(design, child, child->rect.center());
        const QPoint to = onCanvas(design, child, child->rect.center() + QPointF(40, 0));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        // The drag goes through a middle point so that the view sees a held move before the
        // release.
        mouseMoveHeld(viewport, (from + to) / 2);
        mouseMoveHeld(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(child->pos().x() > 170);
        // What is expected is the child's actual x, to 6 significant digits. A move to 190 expects
        // X="190".
        holds = "X=\"" + QString::number(child->pos().x(), 'g', 6) + "\"";
    } else if (edit == "dock") {
        selectTop(design);
        typeParameters("typed in the dock");
    } else if (edit == "code") {
        // Tab 1 of the design's own page bar is the Code page.
        QTabBar *pages = design->findChild<QTabBar *>();
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
        QCOMPARE(design->currentIndex(), 1);
        design->editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(design->editor, " // typed on the page");
    } else {
        // The model's file gains a port; Refresh brings it into the block.
        DesignDocument reader;
        QVERIFY(reader.open(path("b.model")));
        // The design in b.model is read and gets a third port, c. The child placed from it then
        // has a, y and c after Refresh.
        reader.readModule(nullptr, reader.element);
        auto *model = qgraphicsitem_cast<Vymodule *>(reader.root);
        makePort(model, "c", "input");
        model->arrangePorts();
        DesignDocument writer(model);
        QVERIFY(writer.save(path("b.model")));
        delete model;
        menuAction(window.get(), "Refresh")->trigger();
        QCOMPARE(child->ports.size(), 3);
    }

    // No dialog is expected, and one that appears is logged as unexpected.
    Answers answers;
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(answers.unexpected, QStringList());
    // After a placement, "<Module" appears 3 times: for the top, for u_b and for the new block.
    if (written && edit == "place")
        QCOMPARE(bytesOf(a).count(holds.toUtf8()), 3);
    else if (written)
        QVERIFY2(bytesOf(a).contains(holds.toUtf8()), bytesOf(a).constData());
    else
        QVERIFY2(stampOf(a) == before, "an unchanged design was written");
}

void TestDesignWindow::linkedFolder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("folder, then link") << "real/x.model" << "link/x.model";
    QTest::newRow("link, then folder") << "link/x.model" << "real/x.model";
}

void TestDesignWindow::linkedFolder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    QVERIFY(writeDesign(path("real/x.model"), "x"));
    // link points at real, so both paths name the same file.
    QVERIFY(QFile::link(path("real"), path("link")));
    const Stamp before = stampOf(path("real/x.model"));
    showWindow();
    window->openCommandLineFile(path(first));
    Design *design = current();
    QCOMPARE(tab()->designs.size(), 1);

    // Opened again by the other path: the same tab, nothing read.
    {
        // Opening the other spelling must bring up the open tab, not a second copy.
        Answers answers({path(second)});
        menuAction(window.get(), "Open")->trigger();
        QCOMPARE(answers.left(), QStringList());
    }
    QCOMPARE(tab()->designs.size(), 1);
    QCOMPARE(current(), design);

    // Another design saved onto it by the other path is refused.
    tab()->newDesign("other");
    Design *other = current();
    QVERIFY(other != design);
    {
        // The path by the other spelling comes first, then "&Yes" for whatever question follows.
        Answers answers({path(second), "&Yes"});
        menuAction(window.get(), "Saveas")->trigger();
        QCOMPARE(answers.left(), QStringList());
    }
    QVERIFY2(console().contains("is open in another tab"), qPrintable(console()));
    // The refused design keeps no path, and the real file keeps its stamp.
    QVERIFY(other->filePath.isEmpty());
    QVERIFY(stampOf(path("real/x.model")) == before);
}

void TestDesignWindow::fitsShownView_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Open") << "Open";
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("command line, before the window shows") << "command line";
}

void TestDesignWindow::fitsShownView()
{
    QFETCH(QString, route);

    QVERIFY(writeDesign(path("a.model"), "a", true));
    QVERIFY(writeDesign(path("b.model"), "b", false, "model"));
    // The design is opened before the window shows, so its fit must follow the view's real size
    // once shown.
    if (route == "command line") {
        makeWindow();
        window->openCommandLineFile(path("b.model"));
        showWindow();
    } else {
        showWindow();
        window->openCommandLineFile(path("a.model"));
        if (route == "Open") {
            Answers answers({path("b.model")});
            menuAction(window.get(), "Open")->trigger();
            QCOMPARE(answers.left(), QStringList());
        } else {
            Design *first = current();
            Vymodule *child = topOf(first)->modules.value(0);
            QVERIFY(child);
            QTest::mouseDClick(first->graph->viewport(), Qt::LeftButton, Qt::NoModifier,
                               onCanvas(first, child, child->rect.center()));
        }
    }
    Design *design = current();
    QCOMPARE(design->filePath, path("b.model"));
    Graph *view = design->graph;
    // Gives time for the shown window's layout and resize events to settle.
    QTest::qWait(100);

    // Fitted to the view as it is shown: a fit now changes nothing, and the
    // whole block lies in the viewport.
    const qreal scale = view->transform().m11();
    const QRect block = view->mapFromScene(topOf(design)->sceneBoundingRect()).boundingRect();
    QVERIFY2(view->viewport()->rect().contains(block),
             qPrintable(QString("block %1,%2 %3x%4 in viewport %5x%6")
                            .arg(block.x()).arg(block.y()).arg(block.width()).arg(block.height())
                            .arg(view->viewport()->width()).arg(view->viewport()->height())));
    // A zoom of 1.0 is expected to fit again. Within 1%, so at scale 0.8 the difference must stay
    // under 0.008, it must change nothing.
    design->zoom(1.0);
    QVERIFY2(qAbs(view->transform().m11() - scale) < scale * 0.01,
             qPrintable(QString("fitted at %1, fits at %2").arg(scale).arg(view->transform().m11())));

    // A fitted view fits again as it changes size; one the user zoomed
    // keeps the user's zoom.
    window->resize(1100, 700);
    // A smaller window must make a fitted view shrink its scale by more than 5%.
    QTRY_VERIFY(view->transform().m11() < scale * 0.95);
    menuAction(window.get(), "Zoomin")->trigger();
    const qreal zoomed = view->transform().m11();
    window->resize(1366, 768);
    QTest::qWait(100);
    // After Zoomin, the zoom is the user's, and a resize must leave it exactly as it was.
    QCOMPARE(view->transform().m11(), zoomed);
}

void TestDesignWindow::fitShowsEveryPort_data()
{
    QTest::addColumn<QSize>("size"); // of the window
    QTest::addColumn<QString>("route");
    // Two sizes times two routes give four rows, named as in "opened at 760x460".
    for (const QSize &size : {QSize(1366, 768), QSize(760, 460)}) {
        for (const char *route : {"opened", "Zoom Full"}) {
            const QString name = QString("%1 at %2x%3").arg(route).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << size << QString(route);
        }
    }
}

// The fit after opening and Zoom Full show the whole design: every port on
// every edge with a margin and the names beside them, and no scroll bar.
void TestDesignWindow::fitShowsEveryPort()
{
    QFETCH(QSize, size);
    QFETCH(QString, route);
    QVERIFY(writeEdgesDesign(path("edges.model")));
    makeWindow();
    // The size is set before the window shows, so the first fit already sees it.
    window->resize(size);
    showWindow();
    window->openCommandLineFile(path("edges.model"));
    Design *design = current();
    QCOMPARE(design->filePath, path("edges.model"));
    Graph *view = design->graph;
    if (route == "Zoom Full") {
        QTest::qWait(50);
        // Two zooms in must bring up a scroll bar, which shows that the view no longer fits before
        // Zoom Full.
        menuAction(window.get(), "Zoomin")->trigger();
        menuAction(window.get(), "Zoomin")->trigger();
        QTRY_VERIFY(view->horizontalScrollBar()->isVisible());
        menuAction(window.get(), "Zoomfull")->trigger();
    }
    const QList<Vyport *> ports = portsOf(topOf(design));
    QCOMPARE(ports.size(), 8);
    const auto allInside = [&]() {
        // Each port must lie at least 4 pixels inside the viewport.
        const QRect inside = view->viewport()->rect().adjusted(4, 4, -4, -4);
        for (const Vyport *port : ports) {
            if (!inside.contains(view->mapFromScene(port->sceneBoundingRect()).boundingRect()))
                return false;
        }
        return true;
    };
    // Scroll bars update after layout, so their hiding is retried.
    QTRY_VERIFY(!view->horizontalScrollBar()->isVisible() && !view->verticalScrollBar()->isVisible());
    QVERIFY2(allInside(), qPrintable(QString("viewport %1x%2").arg(view->viewport()->width())
                                         .arg(view->viewport()->height())));
    QString why;
    QVERIFY2(nothingOutside(view, &why), qPrintable(why));
    // Fitted, not merely small: the design fills the view in one direction.
    const QRect block = view->mapFromScene(topOf(design)->sceneBoundingRect()).boundingRect();
    // In a 1000x600 viewport, the design must be over 800 pixels wide or over 360 tall.
    QVERIFY2(block.width() > view->viewport()->width() * 0.8 || block.height() > view->viewport()->height() * 0.6,
             qPrintable(QString("design %1x%2").arg(block.width()).arg(block.height())));
}

void TestDesignWindow::fitOfBadPlaces_data()
{
    QTest::addColumn<QString>("design"); // attributes of the design's Module
    QTest::addColumn<QString>("block");  // attributes of its block u1
    QTest::addColumn<QString>("port");   // X and Y of the block's port
    // nan and inf are written into the file as text, for the reader to parse.
    QTest::newRow("the design at nan, inf") << "X=\"nan\" Y=\"inf\"" << "X=\"100\" Y=\"80\"" << "X=\"-0.2\" Y=\"0.3\"";
    QTest::newRow("a block at 1e300") << "X=\"0\" Y=\"0\"" << "X=\"1e300\" Y=\"80\"" << "X=\"-0.2\" Y=\"0.3\"";
    QTest::newRow("a block at -inf, -1e300") << "X=\"0\" Y=\"0\"" << "X=\"-inf\" Y=\"-1e300\""
                                             << "X=\"-0.2\" Y=\"0.3\"";
    QTest::newRow("a block past the canvas, a port at nan")
        << "X=\"0\" Y=\"0\"" << "X=\"20000000\" Y=\"80\"" << "X=\"nan\" Y=\"nan\"";
}

// A design file from elsewhere whose places are no numbers a canvas can
// show opens fitted as any other: a view of finite scale that shows the
// whole design filling it, and nothing the painter refuses.
void TestDesignWindow::fitOfBadPlaces()
{
    QFETCH(QString, design);
    QFETCH(QString, block);
    QFETCH(QString, port);
    // The outer block odd is 600x300 and holds block u1 with its port a, a port i of its own, and
    // a wire from i to u1's a, with > escaped.
    const QString text = "<!DOCTYPE Vyrex>\n<Module Name=\"odd\" Width=\"600\" Height=\"300\" " + design + ">"
                         "<Module Name=\"u1\" Width=\"100\" Height=\"100\" " + block + ">"
                         "<Port Name=\"a\" Side=\"left\" " + port + "/></Module>"
                         "<Port Name=\"i\" Side=\"left\" X=\"-0.0333\" Y=\"0.4\"/>"
                         "<Wire Name=\"w\" From=\"odd&gt;i\" To=\"odd#u1&gt;a\"/></Module>\n";
    const QString file = path("odd.model");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();

    showWindow();
    // What the view and the painter say from the open on.
    static QStringList warned;
    warned.clear();
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        // Debug output is ignored. Warnings and worse are collected and still passed on to the
        // previous handler.
        if (type != QtDebugMsg)
            warned << message;
        previous(type, context, message);
    });
    window->openCommandLineFile(file);
    Design *opened = current();
    QCOMPARE(opened->filePath, file);
    Graph *view = opened->graph;
    // Grabbing forces a paint while the handler is installed, so that painter warnings are caught.
    view->viewport()->grab();
    QTest::qWait(50);
    // The old handler is restored before the comparison, so a failure cannot leave this one
    // installed.
    qInstallMessageHandler(previous);
    QCOMPARE(warned, QStringList());

    const QTransform t = view->transform();
    // Each of the scale and offset entries must be a finite number.
    for (const qreal v : {t.m11(), t.m22(), t.dx(), t.dy()})
        QVERIFY2(std::isfinite(v), qPrintable(QString("transform %1 %2 %3 %4").arg(t.m11()).arg(t.m22()).arg(t.dx()).arg(t.dy())));
    // The wire must still be read even though its block's place is no number.
    QCOMPARE(topOf(opened)->wires.size(), 1);
    const QRect shown = view->mapFromScene(topOf(opened)->sceneBoundingRect()).boundingRect();
    QVERIFY2(view->viewport()->rect().contains(shown), qPrintable(QString("design %1,%2 %3x%4")
                                                                       .arg(shown.x()).arg(shown.y())
                                                                       .arg(shown.width()).arg(shown.height())));
    QVERIFY2(shown.width() > view->viewport()->width() * 0.8 || shown.height() > view->viewport()->height() * 0.6,
             qPrintable(QString("design %1x%2").arg(shown.width()).arg(shown.height())));
    QString why;
    QVERIFY2(nothingOutside(view, &why), qPrintable(why));
}

void TestDesignWindow::hoverLeavesDesignAsItWas_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("full.model: colour names, nested blocks") << "full.model";
    QTest::newRow("sparse.model: no Color at all") << "sparse.model";
}

// Moving the pointer over every port and off again changes nothing: the
// design is unchanged, and closing it leaves its file as it was.
void TestDesignWindow::hoverLeavesDesignAsItWas()
{
    QFETCH(QString, fixture);
    const QString file = path(fixture);
    // VY_TEST_DATA names the folder of the test designs the fixture is copied from.
    QVERIFY(QFile::copy(QStringLiteral(VY_TEST_DATA "/designs/") + fixture, file));
    // Made writable by its owner, so that an unwanted write on closing would succeed and show in
    // the stamp.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(backDate(file));
    const Stamp before = stampOf(file);
    showWindow();
    window->openCommandLineFile(file);
    Design *design = current();
    QCOMPARE(design->filePath, file);
    QTest::qWait(50);
    Graph *view = design->graph;
    const QList<Vyport *> ports = portsOf(topOf(design));
    QVERIFY(!ports.isEmpty());
    int hovered = 0;
    for (Vyport *port : ports) {
        const QPoint centre = onCanvas(design, port, port->rect.center());
        // A port that a block placed later covers is out of the pointer's reach.
        const bool reached = view->itemAt(centre) == port;
        mouseMoveHeld(view->viewport(), centre, Qt::NoButton);
        QCOMPARE(port->isHovered(), reached);
        hovered += reached;
        // Off the design: the corner of the view is canvas.
        mouseMoveHeld(view->viewport(), QPoint(1, 1), Qt::NoButton);
        QVERIFY2(!port->isHovered(), qPrintable(port->name()));
    }
    // At most one port may be out of reach; of 6 ports, at least 5 must be hovered.
    QVERIFY2(hovered >= ports.size() - 1, qPrintable(QString("%1 of %2").arg(hovered).arg(ports.size())));
    QVERIFY(!design->isChanged());
    Answers answers;
    // An unchanged design closes with no question, and its file keeps its stamp.
    closeTab(tab()->currentIndex());
    QVERIFY(!tab()->designs.contains(design));
    QCOMPARE(answers.questions, QStringList());
    QCOMPARE(answers.unexpected, QStringList());
    QVERIFY(stampOf(file) == before);
}

// QTEST_MAIN makes the application and runs each private slot as a test. The moc include is needed
// because both classes with Q_OBJECT are defined in this file.
QTEST_MAIN(TestDesignWindow)
#include "tst_designwindow.moc"
