/*
 * Qt Test suite that drives the Vymain main window through MainWindowFixture: init gives each test
 * a fresh folder and a new window in `window`, and cleanup leaves that folder. The tests check the
 * dock layout and the signals that join the document area, docks and menus. They cover opening
 * files from the command line and by drop, closing with unsaved changes, minimizing without a
 * tray, and destruction that writes no files. They also run every menu action with no tabs, check
 * that console messages never start a process, edit code through the property dock and re-show
 * closed docks. Helpers copy the adder example into the folder, and DialogCloser polls for modal
 * dialogs so commands that ask a question can run without a user.
 */
#include <QtTest>
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QProcess>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "globals.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "graph.h"
#include "output.h"
#include "property.h"
#include "scene.h"
#include "search.h"
#include "snapshot.h"
#include "tab.h"
#include "textedit.h"
#include "toolbox.h"
#include "vyicons.h"
#include "vymain.h"
#include "vymodule.h"
#include "waveviewer.h"

namespace {

// Built from the VY_TEST_DATA macro; initTestCase checks that the adder model exists here before
// any test copies it.
const QString examples = QStringLiteral(VY_TEST_DATA "/../../examples/counter_demo");

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy fails when the target already exists, so any earlier copy is removed first.
    QFile::remove(to);
    // The copy is made owner-readable and writable so tests can later save over it; false if
    // either step fails.
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

Vymodule *topOf(Design *design)
{
    // A null design gives null; otherwise the graph and scene chain is followed without further
    // checks.
    return design ? design->graph->scene->topModule : nullptr;
}

QString fileText(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty string, so contains() checks on it fail
    // instead of erroring.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Closes whatever modal dialog is up, so that commands that ask can run.
class DialogCloser : public QObject
{
    Q_OBJECT
public:
    DialogCloser()
    {
        // Polls every 30 ms from construction on; a local DialogCloser therefore closes dialogs
        // only while it is in scope.
        timer.setInterval(30);
        connect(&timer, SIGNAL(timeout()), this, SLOT(closeModal()));
        timer.start();
    }
    // Counts each modal widget that was closed.
    int closed = 0;

public Q_SLOTS:
    void closeModal()
    {
        // activeModalWidget is null when no modal is up; only the topmost is closed per tick, so
        // stacked dialogs close one tick apart.
        if (QWidget *w = QApplication::activeModalWidget()) {
            ++closed;
            w->close();
        }
    }

private:
    // A member, so polling stops when the closer is destroyed.
    QTimer timer;
};

class TestVymain : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frame();
    void connections();
    void startup_data();
    void startup();
    void drops();
    void execEnds_data();
    void execEnds();
    void minimizeWithoutTray();
    void destructionWritesNothing();
    void actionsWithoutTabs();
    void commandTextInMessages();
    void codeEditInDock_data();
    void codeEditInDock();
    void hiddenDocks_data();
    void hiddenDocks();

private:
    // A path under a regular file: no save there succeeds, not even as root.
    QString unwritable(const QString &name) const
    {
        QFile plain(path("plain"));
        // Opening "plain" for writing creates an empty regular file, and nothing can be created
        // beneath a file; empty string if that file cannot be made, which callers must check.
        return plain.open(QIODevice::WriteOnly) ? path("plain/" + name) : QString();
    }
    // A copy of the adder example under the given name.
    QString adder(const QString &name) const
    {
        const QString to = path(name);
        // Empty string on a failed copy, so callers verify with isEmpty().
        return copyFile(examples + "/lib/adder.model", to) ? to : QString();
    }
};

void TestVymain::initTestCase()
{
    // Runs once for the whole test case, before any per-test folder exists.
    startProgram();
    QVERIFY(QFileInfo(examples + "/lib/adder.model").isFile());
}

void TestVymain::init()
{
    // A failed enterFolder aborts the test before a window is made.
    QVERIFY(enterFolder());
    makeWindow();
}

void TestVymain::cleanup()
{
    leaveFolder();
}

void TestVymain::frame()
{
    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // An untitled window's title keeps two trailing spaces.
    QCOMPARE(w->windowTitle(), QStringLiteral("Vyrex  "));
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->tab));
    QVERIFY(w->acceptDrops());
    QCOMPARE(w->dockWidgetArea(w->output), Qt::BottomDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->toolBox), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->search), Qt::RightDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->property), Qt::RightDockWidgetArea);
    // Search sits above Property within the same right dock area.
    QVERIFY(w->search->geometry().bottom() < w->property->geometry().top());
    // The console has room for lines, not just its title.
    QVERIFY2(w->output->widget()->height() > 60, qPrintable(QString::number(w->output->widget()->height())));

    // The document area finds the docks by name.
    const QList<QPair<QString, QDockWidget *>> docks = {
        {"Output", w->output}, {"Property", w->property}, {"ToolBox", w->toolBox}, {"Search", w->search}};
    for (const auto &dock : docks)
        QCOMPARE(w->tab->window()->findChild<QDockWidget *>(dock.first), dock.second);

    QStringList tray;
    for (QAction *a : w->trayMenu->actions())
        tray << a->text();
    QCOMPARE(tray, QStringList({"&Restore", "Ma&ximize", "Mi&nimize", "&Quit"}));
    // A tray icon exists exactly when the system offers a tray.
    QCOMPARE(w->trayIcon != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(!QIcon(":/icons/vyrex.png").pixmap(64, 64).isNull());
    QVERIFY(Vymain::styleSheet().contains("#ffa02f"));
}

void TestVymain::connections()
{
    Vymain *w = window.get();
    QTableView *table = w->property->findChild<QTableView *>();
    QVERIFY(table);
    Vymodule *top = topOf(w->tab->currentDesign());
    QVERIFY(top);

    // selectedModel swaps the property table's model; null leaves the table without one.
    Q_EMIT w->tab->selectedModel(top->propertyModel());
    QCOMPARE(table->model(), static_cast<QAbstractItemModel *>(top->propertyModel()));
    Q_EMIT w->tab->selectedModel(nullptr);
    QVERIFY(!table->model());

    Q_EMIT w->tab->send_msg("a line for the console");
    QVERIFY(console().contains("a line for the console"));

    // The menu checks the word and sends it back to the document area.
    Q_EMIT w->tab->send_button("Port");
    // send_button checks the menu action of that text; triggering another action writes its word
    // back to toolWord.
    QAction *port = menuAction(w, "Port");
    QVERIFY(port && port->isChecked());
    QCOMPARE(w->tab->toolWord, QStringLiteral("Port"));
    menuAction(w, "Connect")->trigger();
    QCOMPARE(w->tab->toolWord, QStringLiteral("Connect"));

    const QString design = adder("moved.model");
    // send_tool with a design path sets the "Current" library entry to that file's folder, here
    // the test folder.
    Q_EMIT w->tab->send_tool(design);
    QCOMPARE(libraryMap.value("Current"), dir->path());

    Q_EMIT w->toolBox->send("lib/adder.model");
    // The toolbox's relative path is kept as pendingModel, not opened.
    QCOMPARE(w->tab->pendingModel, QStringLiteral("lib/adder.model"));
}

void TestVymain::startup_data()
{
    // The arguments follow the program name; console is text expected in the console, and an empty
    // one skips that check.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("console");

    QTest::newRow("no argument") << QStringList() << "module1" << false << false << QString();
    // Two arguments open nothing, leaving the untitled module1.
    QTest::newRow("two arguments") << QStringList({"one.model", "two.model"}) << "module1" << false << false
                                   << QString();
    // The title is the module's name, so every row that opens an adder copy shows "adder" whatever
    // the file is called.
    QTest::newRow("upper-case suffix") << QStringList({"ALU.MODEL"}) << "adder" << true << false << QString();
    QTest::newRow("file named model") << QStringList({"sub/model"}) << "adder" << true << false << QString();
    QTest::newRow("test bench suffix") << QStringList({"bench.test"}) << "adder" << true << false << QString();
    // A waveform opens the viewer and keeps the untitled design.
    QTest::newRow("waveform") << QStringList({"dump.vcd"}) << "module1" << false << true << QString();
    QTest::newRow("other suffix") << QStringList({"notes.txt"}) << "module1" << false << false << QString();
    QTest::newRow("missing") << QStringList({"missing.model"}) << "module1" << false << false << "is not exist";
    QTest::newRow("unparsable") << QStringList({"broken.model"}) << "module1" << false << false << "Error";
}

void TestVymain::startup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(bool, hasFile);
    QFETCH(bool, viewer);
    QFETCH(QString, console);

    // Every opened file is an adder copy; "sub" holds the suffix-less file named model.
    QVERIFY(QDir(dir->path()).mkpath("sub"));
    for (const char *name : {"one.model", "two.model", "ALU.MODEL", "sub/model", "bench.test"})
        QVERIFY(!adder(name).isEmpty());
    QVERIFY(copyFile(VY_TEST_DATA "/wave/second.vcd", path("dump.vcd")));
    QFile broken(path("broken.model"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Truncated XML so that parsing fails.
    broken.write("<Module Name=\"x\"><Port");
    broken.close();
    QFile notes(path("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    Vymain *w = window.get();
    w->show();
    // Relative, as typed in the folder the program starts in.
    w->openCommandLineFile(Vymain::commandLineFile(QStringList("vyrex") + arguments));

    // Every row ends with one tab: a file that opens replaces the untitled design instead of
    // joining it.
    QCOMPARE(w->tab->count(), 1);
    QCOMPARE(w->tab->designs.size(), 1);
    QCOMPARE(w->tab->tabText(0), title);
    Design *design = w->tab->designs.first();
    QCOMPARE(!design->filePath.isEmpty(), hasFile);
    QCOMPARE(w->tab->waveViewer && w->tab->waveViewer->isVisible(), viewer);
    if (!console.isEmpty())
        QVERIFY2(this->console().contains(console), qPrintable(this->console()));
    if (hasFile) {
        // The stored path is absolute even though the argument was relative.
        const QString absolute = QFileInfo(path(arguments.first())).absoluteFilePath();
        QCOMPARE(design->filePath, absolute);
        // Opening the file again finds its tab instead of making a second.
        QVERIFY(w->tab->openFile(absolute));
        QCOMPARE(w->tab->designs.size(), 1);
    }
}

void TestVymain::drops()
{
    Vymain *w = window.get();
    w->show();
    const QString a = adder("a.model");
    QFile b(path("b.txt"));
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    QVERIFY(copyFile(VY_TEST_DATA "/wave/second.vcd", path("c.vcd")));

    QMimeData text;
    text.setText(a);
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &refused);
    // Plain text is refused; only URL drags are accepted.
    QVERIFY(!refused.isAccepted());

    QMimeData files;
    // A model, a text file, a waveform and a remote URL in one drop.
    files.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(path("b.txt")), QUrl::fromLocalFile(path("c.vcd")),
                   QUrl("http://example.invalid/d.model")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);

    // Unlike the command line, a drop keeps module1 first and appends the model; the text file and
    // the remote URL add nothing.
    QCOMPARE(w->tab->designs.size(), 2);
    QCOMPARE(w->tab->tabText(0), QStringLiteral("module1"));
    QCOMPARE(w->tab->designs.at(1)->filePath, a);
    // The dropped waveform opens the viewer.
    QVERIFY(w->tab->waveViewer && w->tab->waveViewer->isVisible());
}

void TestVymain::execEnds_data()
{
    // writable: whether the changed design can be saved; code: the value exec must return.
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("code");
    QTest::newRow("saved: the program ends") << true << 0;
    QTest::newRow("unwritable, close cancelled: it runs on") << false << 7;
}

void TestVymain::execEnds()
{
    QFETCH(bool, writable);
    QFETCH(int, code);

    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Changing a property leaves the design with unsaved changes, so closing must save or ask.
    topOf(w->tab->currentDesign())->setPropertyValue("Comment", "changed");
    // Writable: closing saves and the program quits with 0. Unwritable: saving fails and a
    // question appears.
    w->tab->currentDesign()->filePath = writable ? path("x.model") : unwritable("x.model");
    QVERIFY(!w->tab->currentDesign()->filePath.isEmpty());
    // The question about the design that cannot be written: Cancel. The
    // program must still run half a second after that; then it is ended
    // with 7. Timers of this function only, so none ends a later event loop.
    QTimer ranOn;
    ranOn.setSingleShot(true);
    QObject::connect(&ranOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    QTimer cancel;
    // Polls every 20 ms; the first QMessageBox found gets Cancel, then polling stops and the
    // half-second timer is armed.
    QObject::connect(&cancel, &QTimer::timeout, [&cancel, &ranOn] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Cancel)->click();
            cancel.stop();
            ranOn.start(500);
        }
    });
    cancel.start(20);
    // Neither an end nor a question.
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    // After 30 s the loop exits with -1, so a hang fails the comparison instead of blocking the
    // run.
    stuck.start(30000);
    // A window without parent once kept the program running windowless.
    w->tab->codeWindow->show();
    // Posted, so the close runs inside the event loop started below.
    QTimer::singleShot(0, w, SLOT(close()));
    // 0 when the program quits after saving, 7 from ranOn after a cancel.
    QCOMPARE(QCoreApplication::exec(), code);
    QCOMPARE(w->isVisible(), !writable);
    w->tab->codeWindow->hide();
}

void TestVymain::minimizeWithoutTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("a tray exists here");
    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Index 2 is Mi&nimize in the tray order checked by frame.
    QAction *minimize = w->trayMenu->actions().at(2);
    QCOMPARE(minimize->text(), QStringLiteral("Mi&nimize"));
    minimize->trigger();
    // Without a tray icon, hiding would leave no way back.
    QVERIFY(w->isVisible());
    // QTRY because minimizing completes asynchronously through the window system.
    QTRY_VERIFY(w->isMinimized());
    // The first tray action is &Restore.
    w->trayMenu->actions().first()->trigger();
    QTRY_VERIFY(!w->isMinimized());
}

void TestVymain::destructionWritesNothing()
{
    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->tab->newDesign("second");
    w->tab->newDesign("third");
    QCOMPARE(w->tab->designs.size(), 3);
    for (int i = 0; i < 3; ++i)
        w->tab->designs.at(i)->filePath = path(QString("design%1.model").arg(i));
    // The second design is on page 1 while the first and third stay on their first page.
    w->tab->designs.at(1)->setCurrentIndex(1);
    Vymodule *top = topOf(w->tab->currentDesign());
    top->setSelected(true);
    Q_EMIT w->tab->selectedModel(top->propertyModel());
    QTableView *table = w->property->findChild<QTableView *>();
    QCOMPARE(table->model(), static_cast<QAbstractItemModel *>(top->propertyModel()));
    // An open cell editor too, which the dock commits on its way out.
    table->setCurrentIndex(table->model()->index(Vymodule::CommentRow, 1));
    QVERIFY(table->findChild<QTextEdit *>());

    // Destroying the window must leave the folder without files, despite unsaved paths and the
    // open cell editor.
    window.reset();
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestVymain::actionsWithoutTabs()
{
    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    while (w->tab->count() > 0)
        QVERIFY(w->tab->close_tab(0));
    QCOMPARE(w->tab->designs.size(), 0);

    // Kept alive through the loop so each action that asks can finish.
    DialogCloser closer;
    QList<QAction *> actions;
    for (QAction *bar : w->menuBar()->actions()) {
        if (bar->menu())
            actions += bar->menu()->actions();
    }
    int triggered = 0;
    for (QAction *action : qAsConst(actions)) {
        // Quit is skipped because it would end the program.
        if (action->isSeparator() || action->text() == "Quit")
            continue;
        action->trigger();
        ++triggered;
        // Lets deferred work of the action run; the window must still be visible afterwards.
        QCoreApplication::processEvents();
        QVERIFY2(w->isVisible(), qPrintable(action->text()));
    }
    // Makes sure the menus really gave many actions, not a near-empty list.
    QVERIFY(triggered > 20);
    for (const char *word : {"Check", "Search", "Snapshot"})
        w->tab->recieve_button(word);
    QCOMPARE(w->tab->designs.size(), 0);
    QCOMPARE(w->tab->toolWord, QStringLiteral("Select"));
    if (w->tab->waveViewer)
        w->tab->waveViewer->hide();
    w->tab->codeWindow->hide();
    if (w->tab->snapshotWindow)
        w->tab->snapshotWindow->hide();
}

void TestVymain::commandTextInMessages()
{
    Vymain *w = window.get();
    w->tab->message("<touch x");
    // Messages starting with '<' are console text only.
    w->tab->message("<touch y", -2);
    // Gives any started process time to run before the state and file checks.
    QTest::qWait(300);
    QCOMPARE(w->output->childProcess()->state(), QProcess::NotRunning);
    QVERIFY(!QFileInfo::exists(path("x")));
    QVERIFY(!QFileInfo::exists(path("y")));
    QVERIFY(console().contains("touch x"));
}

void TestVymain::codeEditInDock_data()
{
    // What follows the dock edit: saving, switching the design's page, or closing the window.
    QTest::addColumn<QString>("then");
    QTest::newRow("save") << "save";
    QTest::newRow("page switch") << "page switch";
    QTest::newRow("close") << "close";
}

void TestVymain::codeEditInDock()
{
    QFETCH(QString, then);

    Vymain *w = window.get();
    w->show();
    const QString file = adder("coded.model");
    QVERIFY(w->tab->openFile(file));
    Design *design = w->tab->currentDesign();
    Vymodule *top = topOf(design);
    // Page 1 shows the code editor holding the block's Code property.
    design->setCurrentIndex(1);
    QCOMPARE(design->editor->toPlainText(), QStringLiteral("assign sum = a + b;"));

    // Typed on the page, then saved there: the page's text is kept.
    design->editor->setPlainText("assign sum = a - b;");
    // Saving takes the page's text into the Code property.
    QVERIFY(w->tab->save());
    QCOMPARE(top->propertyValue("Code"), QStringLiteral("assign sum = a - b;"));
    QCOMPARE(design->editor->toPlainText(), QStringLiteral("assign sum = a - b;"));

    // The block's table in the dock: the Code cell's editor, committed by
    // moving to another cell.
    Q_EMIT w->tab->selectedModel(top->propertyModel());
    QTableView *table = w->property->findChild<QTableView *>();
    // Making the Code cell current opens its QTextEdit editor inside the table.
    table->setCurrentIndex(table->model()->index(Vymodule::CodeRow, 1));
    QTextEdit *cell = table->findChild<QTextEdit *>();
    QVERIFY(cell);
    QCOMPARE(cell->toPlainText(), QStringLiteral("assign sum = a - b;"));
    cell->setPlainText("assign sum = a + b + 1;");
    // Moving to the Comment cell commits the edit to the property and to the code page.
    table->setCurrentIndex(table->model()->index(Vymodule::CommentRow, 1));
    QCOMPARE(top->propertyValue("Code"), QStringLiteral("assign sum = a + b + 1;"));
    QCOMPARE(design->editor->toPlainText(), QStringLiteral("assign sum = a + b + 1;"));

    if (then == "save")
        QVERIFY(w->tab->save());
    else if (then == "page switch")
        design->setCurrentIndex(0);
    else
        QVERIFY(w->close());
    // In every case the property keeps the dock's edit; only save and close write it to the file.
    QCOMPARE(top->propertyValue("Code"), QStringLiteral("assign sum = a + b + 1;"));
    if (then != "page switch")
        QVERIFY(fileText(file).contains("assign sum = a + b + 1;"));
}

void TestVymain::hiddenDocks_data()
{
    // dock is the object name; word shows it, written "Toolbox" for the library.
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("word");
    QTest::newRow("console") << "Output" << "Output";
    QTest::newRow("properties") << "Property" << "Property";
    QTest::newRow("library") << "ToolBox" << "Toolbox";
    // No menu action carries it; the word still shows the dock.
    QTest::newRow("search") << "Search" << "Search";
}

void TestVymain::hiddenDocks()
{
    QFETCH(QString, dock);
    QFETCH(QString, word);

    Vymain *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QDockWidget *widget = w->findChild<QDockWidget *>(dock);
    QVERIFY(widget);
    // Closing a dock only hides it.
    widget->close();
    QVERIFY(!widget->isVisible());
    // The menu action is used when one exists; otherwise the word goes straight to the document
    // area.
    if (QAction *action = menuAction(w, word))
        action->trigger();
    else
        w->tab->recieve_button(word);
    QVERIFY(widget->isVisible());
    // A re-shown dock returns to the area frame checks.
    QCOMPARE(w->dockWidgetArea(widget), dock == "Output"  ? Qt::BottomDockWidgetArea
                                        : dock == "ToolBox" ? Qt::LeftDockWidgetArea
                                                            : Qt::RightDockWidgetArea);
}

// Builds the application and runs the test slots in declaration order; the moc include serves the
// Q_OBJECT classes of this file.
QTEST_MAIN(TestVymain)
#include "tst_vymain.moc"
