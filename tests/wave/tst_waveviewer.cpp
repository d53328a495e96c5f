/*
 * Drives a WaveViewer window through Qt Test with real mouse clicks, key presses and wheel events.
 * The dumps come from iverilog and vvp, run in a temporary folder, or are written by hand.
 * initTestCase simulates the shared test bench once and records its dump path, which openShown
 * then opens in a shown window. Most tests add rows by clicking tree items through clickItem or
 * addTb, then act on the table, the canvas and the actions, and read the model's name and value
 * columns back as string lists. A message handler installed for the whole run collects warnings,
 * so window can check that no signal connection failed.
 */
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "element.h"
#include "flickcharm.h"
#include "mousemove.h"
#include "paintrecorder.h"
#include "signalmodel.h"
#include "tablewidget.h"
#include "treeitem.h"
#include "treewidget.h"
#include "vcdfile.h"
#include "waveformviewer.h"
#include "waveviewer.h"

namespace {
// Every warning text seen since the handler was installed; window clears it before building its
// viewer, so only warnings from that construction are checked.
QStringList warnings;
// The handler active before recordWarnings; every message is passed on to it, and cleanupTestCase
// puts it back.
QtMessageHandler previousHandler = nullptr;

// Appends warning-level messages to warnings, then hands every message, of any type, to the
// previous handler if there was one, so normal output still appears.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

// Each private slot is one test run by QTEST_MAIN and builds its own WaveViewer, so no window
// state carries over between tests, while dir, dump and second are set once in initTestCase and
// shared by all of them.
class TestWaveViewer : public QObject
{
    Q_OBJECT

private:
    // Holds the compiled programs, the simulated dumps and the hand-written files; it lives as
    // long as the test object, and QTemporaryDir removes it with everything in it when destroyed.
    QTemporaryDir dir;
    QString dump;    // written by vvp from tests/data/wave/viewer_tb.v
    QString second;  // a small hand-written dump

    // Returns the first direct child whose column-0 text matches exactly, or null; it does not
    // descend, so nested items are reached by chaining calls, as in childNamed(childNamed(root,
    // "tb"), "rst").
    static QTreeWidgetItem *childNamed(QTreeWidgetItem *item, const QString &text)
    {
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == text)
                return item->child(i);
        }
        return nullptr;
    }
    // Column-0 texts of the direct children in the tree's current order; tests compare them as
    // sets where the sort direction does not matter and as lists where it does.
    static QStringList childTexts(QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // Column 0 of each model row, top to bottom, which is the order the table shows and the row
    // index every canvas click position is computed from.
    static QStringList rowNames(const WaveViewer &v)
    {
        QStringList names;
        for (int row = 0; row < v.model->rowCount(); ++row)
            names << v.model->index(row, 0).data().toString();
        return names;
    }
    // Column 1 of each model row: the value text written for the current cursor time, empty where
    // none was written.
    static QStringList rowValues(const WaveViewer &v)
    {
        QStringList values;
        for (int row = 0; row < v.model->rowCount(); ++row)
            values << v.model->index(row, 1).data().toString();
        return values;
    }
    // A real click on a tree item; the item's parents are expanded first.
    static void clickItem(WaveViewer &v, QTreeWidgetItem *item)
    {
        // A collapsed ancestor leaves the item without a visual rect, so its centre would point at
        // some other item; expanding every ancestor first makes the click hit it.
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        // Brings the item inside the viewport before its rect is taken, because a rect outside the
        // visible area cannot be clicked.
        v.tree->scrollToItem(item);
        QTest::mouseClick(v.tree->viewport(), Qt::LeftButton, Qt::NoModifier, v.tree->visualItemRect(item).center());
    }
    // The kinetic scrolling holds a click back and replays it after the release.
    static void click(QWidget *viewport, const QPoint &pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The click is sent, then the event loop runs twice so the replayed press and release
        // reach the view before the caller reads the cursor or the selection.
        QTest::mouseClick(viewport, Qt::LeftButton, mods, pos);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Shows the window, waits until it is exposed so geometry and clicks are real, opens the
    // shared vvp dump and reports whether a parsed file with a root scope resulted.
    bool openShown(WaveViewer &v)
    {
        v.show();
        // Returns false if the window system never exposes the window, so the caller's QVERIFY
        // fails instead of clicking an unmapped widget.
        if (!QTest::qWaitForWindowExposed(&v))
            return false;
        v.open(dump);
        return v.vcdFile && v.vcdFile->root;
    }
    // Compiles a test bench with iverilog and runs it with vvp in the
    // temporary folder, where its dump lands.
    bool simulate(const QString &source)
    {
        // Both tools are looked up on PATH; a missing one fails initTestCase at once rather than
        // later on a missing dump.
        const QString iverilog = QStandardPaths::findExecutable("iverilog");
        const QString vvp = QStandardPaths::findExecutable("vvp");
        if (iverilog.isEmpty() || vvp.isEmpty()) {
            qWarning("iverilog and vvp are needed");
            return false;
        }
        // The compiled program is named after the source's base name, so gen.v becomes gen.vvp in
        // the temporary folder.
        const QString program = dir.filePath(QFileInfo(source).baseName() + ".vvp");
        QProcess compile;
        // Both processes run in dir, so a dump written under a relative name, such as gen.vcd,
        // lands in the temporary folder where the tests look for it.
        compile.setWorkingDirectory(dir.path());
        compile.start(iverilog, {"-o", program, source});
        // A compile that has not finished within 60 seconds or exits nonzero counts as failure,
        // and vvp is then never started.
        if (!compile.waitForFinished(60000) || compile.exitCode() != 0)
            return false;
        QProcess run;
        run.setWorkingDirectory(dir.path());
        run.start(vvp, {"-n", program});
        return run.waitForFinished(60000) && run.exitCode() == 0;
    }
    // Writes the bytes to a file of that name in dir and returns its path; a failed open or a
    // short write aborts the whole run through qFatal instead of failing one test.
    QString writeDump(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The rows of the tb scope: five signals (the nested dut's three too).
    static void addTb(WaveViewer &v)
    {
        // Clicking a scope adds every signal below it, nested scopes included, as new rows, so
        // calling this again appends the same eight rows once more.
        clickItem(v, childNamed(v.rootItem, "tb"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before any window is built, so warnings raised by every test's constructors
        // are captured.
        previousHandler = qInstallMessageHandler(recordWarnings);
        QVERIFY(dir.isValid());
        // VY_TEST_DATA holds the folder of test inputs; the bench is compiled and run only here,
        // and its dump is shared by every test that calls openShown.
        QVERIFY(simulate(QString(VY_TEST_DATA) + "/wave/viewer_tb.v"));
        // viewer.vcd is where the bench dumps; checking that it exists keeps a failed simulation
        // from showing up later as a viewer fault.
        dump = dir.filePath("viewer.vcd");
        QVERIFY(QFileInfo::exists(dump));
        second = QString(VY_TEST_DATA) + "/wave/second.vcd";
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // Checks the layout of a fresh window before any file is opened: titles, sizes, the splitter
    // with the table left of the canvas, the dock holding the tree, the shared selection model,
    // and the text and order of every menu and toolbar action.
    void window()
    {
        // Cleared first so that warnings left by earlier tests cannot fail this one.
        warnings.clear();
        WaveViewer v;
        // failedConnections and the absence of any warning mentioning connect are checked
        // together, so a connection that could not be made is caught either way.
        QCOMPARE(v.failedConnections, 0);
        for (const QString &w : qAsConst(warnings))
            QVERIFY2(!w.contains("connect"), qPrintable(w));
        QCOMPARE(v.windowTitle(), QString("Waveform"));
        QCOMPARE(v.size(), QSize(800, 600));
        QVERIFY(qAbs(v.windowOpacity() - 0.96) < 0.01);
        QCOMPARE(v.centralWidget(), static_cast<QWidget *>(v.splitter));
        QCOMPARE(v.splitter->widget(0), static_cast<QWidget *>(v.table));
        QCOMPARE(v.splitter->widget(1), static_cast<QWidget *>(v.canvas));
        QVERIFY(!v.splitter->childrenCollapsible());
        QCOMPARE(v.statusBar()->currentMessage(), QString("Ready"));

        QCOMPARE(v.dock->windowTitle(), QString("Workspace"));
        QCOMPARE(v.dockWidgetArea(v.dock), Qt::RightDockWidgetArea);
        QCOMPARE(v.dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        QCOMPARE(v.dock->widget(), static_cast<QWidget *>(v.tree));
        QCOMPARE(v.tree->headerItem()->text(0), QString("Untitled"));
        QVERIFY(v.tree->isSortingEnabled());
        QCOMPARE(v.tree->topLevelItemCount(), 1);
        QCOMPARE(v.tree->topLevelItem(0), static_cast<QTreeWidgetItem *>(v.rootItem));
        QCOMPARE(v.rootItem->text(0), QString("Waves"));
        QVERIFY(!v.rootItem->icon(0).isNull());
        QVERIFY(!v.rootItem->element);

        // Column 2 is the hidden pointer column; the table and the canvas share one selection
        // model, so a row picked in either is selected in both.
        QVERIFY(v.table->view->isColumnHidden(2));
        QVERIFY(!v.table->view->verticalHeader()->isVisible());
        QCOMPARE(v.table->view->selectionModel(), v.selection);
        QCOMPARE(v.canvas->selectionModel(), v.selection);
        QCOMPARE(v.model->headerData(0, Qt::Horizontal).toString(), QString("Signals"));
        QCOMPARE(v.model->headerData(1, Qt::Horizontal).toString(), QString("Values"));
        QCOMPARE(v.model->columnCount(), 3);
        // The table's context menu holds Delete, a separator and Group, and these are the very
        // action objects the Edit menu uses.
        const QList<QAction *> context = v.table->menu->actions();
        QCOMPARE(context.size(), 3);
        QCOMPARE(context.at(0), v.deleteAction);
        QVERIFY(context.at(1)->isSeparator());
        QCOMPARE(context.at(2), v.groupAction);
        // Every click position below is derived from these sizes: canvas row r spans y = 30 + 35*r
        // to 30 + 35*(r+1), so a click at 30 + 35*r + 10 hits row r, for example y = 145 for row
        // 3.
        QCOMPARE(v.canvas->headerHeight, 30);
        QCOMPARE(v.canvas->rowHeight, 35);
        QCOMPARE(v.canvas->scrollStep, 35);

        // Maps actions to their texts, with a separator written as "-", so menus and the toolbar
        // compare as plain string lists.
        auto texts = [](const QList<QAction *> &actions) {
            QStringList list;
            for (QAction *a : actions)
                list << (a->isSeparator() ? QString("-") : a->text());
            return list;
        };
        const QList<QAction *> menus = v.menuBar()->actions();
        QCOMPARE(texts(menus), QStringList({"&File", "&Edit", "&View"}));
        QCOMPARE(texts(v.fileMenu->actions()), QStringList({"&Open VCD...", "-", "&Quit"}));
        QCOMPARE(texts(v.editMenu->actions()),
                 QStringList({"&Group", "-", "Backward", "Forward", "-", "Delete Signal"}));
        QCOMPARE(texts(v.viewMenu->actions()),
                 QStringList({"Show Values", "Refresh", "-", "Zoom &Full", "Zoom &Out", "Zoom &In"}));
        QCOMPARE(v.toolBar->windowTitle(), QString("Tool Bar"));
        QCOMPARE(v.toolBar->iconSize(), QSize(40, 40));
        // The toolbar lists the zoom actions as Full, In, Out, unlike the View menu's Full, Out,
        // In, and it leaves out Show Values and Quit.
        QCOMPARE(texts(v.toolBar->actions()), QStringList({"&Open VCD...", "Backward", "Forward", "Refresh",
                                                           "Delete Signal", "-", "Zoom &Full", "Zoom &In",
                                                           "Zoom &Out"}));
    }

    // One row per action: its text, its shortcut as QKeySequence prints it, empty where there is
    // none, its status tip, and whether it carries an icon.
    void actions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("icon");
        QTest::newRow("open") << "&Open VCD..." << "Ctrl+O" << "Open an existing VCD file" << true;
        QTest::newRow("quit") << "&Quit" << "Ctrl+Q" << "Quit the application" << true;
        QTest::newRow("values") << "Show Values" << "" << "Show or hide the values panel" << false;
        QTest::newRow("zoom full") << "Zoom &Full" << "F" << "Zoom full to view all" << true;
        QTest::newRow("zoom out") << "Zoom &Out" << "O" << "Zoom Out" << true;
        QTest::newRow("zoom in") << "Zoom &In" << "I" << "Zoom In" << true;
        QTest::newRow("refresh") << "Refresh" << "F5" << "Reload VCD File" << true;
        QTest::newRow("backward") << "Backward" << "Alt+Left" << "Move backward" << true;
        QTest::newRow("forward") << "Forward" << "Alt+Right" << "Move forward" << true;
        QTest::newRow("delete") << "Delete Signal" << "Del" << "Delete signals from signal window" << true;
        QTest::newRow("group") << "&Group" << "Ctrl+U" << "Group wave to bus" << false;
    }
    // Searches all child actions by text; if two shared a text the last one found would be the one
    // checked.
    void actions()
    {
        QFETCH(QString, text);
        WaveViewer v;
        QAction *action = nullptr;
        for (QAction *a : v.findChildren<QAction *>()) {
            if (a->text() == text)
                action = a;
        }
        QVERIFY(action);
        QTEST(action->shortcut().toString(), "shortcut");
        QTEST(action->statusTip(), "tip");
        QFETCH(bool, icon);
        // A drawn icon from the resources, not an empty one.
        QCOMPARE(!action->icon().availableSizes().isEmpty(), icon);
        // Show Values is the one checkable action checked here, and it starts checked, matching
        // the Values column being visible in a new window.
        if (text == "Show Values") {
            QVERIFY(action->isCheckable());
            QVERIFY(action->isChecked());
        }
    }

    // The tree: top-level scopes whatever their type, modules below them,
    // a task scope and its variables left out, sorted, collapsed.
    void treeFromRealDump()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        QCOMPARE(v.fileName, dump);
        // The tree header shows only the file's name, not its path.
        QCOMPARE(v.tree->headerItem()->text(0), QString("viewer.vcd"));
        QCOMPARE(v.canvas->vcdFile, v.vcdFile);
        QCOMPARE(v.canvas->lastTime, v.vcdFile->lastTime);
        // A positive last time confirms that value changes were read, not only the declarations.
        QVERIFY(v.canvas->lastTime > 0);

        QStringList top = childTexts(v.rootItem);
        // Compared as sets because the tree may be sorted either way.
        QCOMPARE(QSet<QString>(top.begin(), top.end()), QSet<QString>({"aux", "tb"}));
        QTreeWidgetItem *tb = childNamed(v.rootItem, "tb");
        QStringList inTb = childTexts(tb);
        QCOMPARE(QSet<QString>(inTb.begin(), inTb.end()),
                 QSet<QString>({"count[7:0]", "Zbus[3:0]", "clk", "flag", "rst", "dut"}));
        // The task scope settle must be absent under tb, and its variables left[7:0] and
        // cycles[31:0] absent at any depth.
        QVERIFY(!childNamed(tb, "settle"));
        QVERIFY(v.tree->findItems("left[7:0]", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        QVERIFY(v.tree->findItems("cycles[31:0]", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        QTreeWidgetItem *dut = childNamed(tb, "dut");
        QStringList inDut = childTexts(dut);
        QCOMPARE(QSet<QString>(inDut.begin(), inDut.end()), QSet<QString>({"clk", "rst", "count[7:0]"}));

        // Every item carries its element; scopes and signals have their icons.
        QCOMPARE(TreeItem::elementOf(tb)->kind, int(Element::Scope));
        QCOMPARE(TreeItem::elementOf(childNamed(tb, "clk"))->name, QString("clk"));
        QVERIFY(!tb->icon(0).isNull());
        QVERIFY(!childNamed(tb, "clk")->icon(0).isNull());

        // Sorted by the tree's own order at every level.
        const Qt::SortOrder order = v.tree->header()->sortIndicatorOrder();
        // At the root, tb and dut, each pair of neighbours is compared by the items' own operator<
        // and by locale-aware text, so an item comparison that disagrees with what the user reads
        // fails.
        for (QTreeWidgetItem *parent : {static_cast<QTreeWidgetItem *>(v.rootItem), tb, dut}) {
            for (int i = 1; i < parent->childCount(); ++i) {
                QTreeWidgetItem *a = parent->child(i - 1), *b = parent->child(i);
                QVERIFY2(order == Qt::AscendingOrder ? !(*b < *a) : !(*a < *b), qPrintable(a->text(0)));
                // The order of the texts as shown, whatever the items compare.
                const int texts = a->text(0).localeAwareCompare(b->text(0));
                QVERIFY2(order == Qt::AscendingOrder ? texts <= 0 : texts >= 0, qPrintable(a->text(0)));
            }
        }
        // Opening a file leaves the root and its scopes collapsed.
        QVERIFY(!v.rootItem->isExpanded());
        QVERIFY(!tb->isExpanded());
    }

    // A vvp dump browsed in the real window: rows from a tree click, a
    // cursor click writes the values, stepping moves only the cursor.
    void browse()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        QStringList names = rowNames(v);
        QCOMPARE(names.size(), 8); // five in tb, three in dut
        QVERIFY(names.contains("Zbus[3:0]") && names.contains("flag"));
        // Every added row gets the 35 px height the canvas uses for a row, which keeps table and
        // canvas rows side by side.
        for (int row = 0; row < v.model->rowCount(); ++row)
            QCOMPARE(v.table->view->rowHeight(row), 35);

        // Zoom Full fits the whole range into the viewport width less 20 px: for example, a range
        // of 40000 units in an 820 px viewport gives 800 / 40000 = 0.02 px per unit.
        v.zoomFullAction->trigger();
        const qint64 last = v.vcdFile->lastTime;
        QCOMPARE(v.canvas->scale, (v.canvas->viewport()->width() - 20) / double(last - v.vcdFile->firstTime));

        // Click at about 40% of the time range, on the row of Zbus.
        const int zbus = names.indexOf("Zbus[3:0]");
        // x is the pixel at 40% of the last time; the cursor is compared with timeAtX of the same
        // pixel, so the check does not depend on rounding.
        const int x = int(0.4 * last * v.canvas->scale);
        click(v.canvas->viewport(), QPoint(x, 30 + 35 * zbus + 10));
        const qint64 t = v.canvas->cursorTime;
        QCOMPARE(t, v.canvas->timeAtX(x));
        QVERIFY(t > 12000);
        QCOMPARE(v.selection->currentIndex().row(), zbus);
        QVERIFY(v.selection->isRowSelected(zbus, QModelIndex()));
        // Each row's value column must equal its element's valueAt at the cursor, so the table is
        // checked against the parsed data, not fixed strings.
        for (int row = 0; row < v.model->rowCount(); ++row) {
            const Element *e = SignalModel::elementAt(v.model, row);
            QCOMPARE(v.model->index(row, 1).data().toString(), e->valueAt(t));
        }
        QCOMPARE(v.model->index(zbus, 1).data().toString(), QString("A"));
        QCOMPARE(v.model->index(names.indexOf("flag"), 1).data().toString(), QString("x"));

        const QStringList values = rowValues(v);
        // Forward and Backward each step by 5 units: one step forward then two back ends at t - 5,
        // and the values written for t stay unchanged.
        v.forwardAction->trigger();
        QCOMPARE(v.canvas->cursorTime, t + 5);
        v.backwardAction->trigger();
        v.backwardAction->trigger();
        QCOMPARE(v.canvas->cursorTime, t - 5);
        QCOMPARE(rowValues(v), values);

        // The keys of Backward and Forward reach their actions.
        v.activateWindow();
        // The key checks run only if the window becomes active, since shortcuts need it; otherwise
        // they are skipped without failing.
        if (QTest::qWaitForWindowActive(&v)) {
            QTest::keyClick(v.canvas, Qt::Key_Right, Qt::AltModifier);
            QCOMPARE(v.canvas->cursorTime, t);
            QTest::keyClick(v.canvas, Qt::Key_Left, Qt::AltModifier);
            QCOMPARE(v.canvas->cursorTime, t - 5);
        }

        // Below the last row: the cursor and the values follow, no row is selected.
        const int below = 30 + 35 * v.model->rowCount() + 10;
        QVERIFY(below < v.canvas->viewport()->height());
        v.selection->clearSelection();
        click(v.canvas->viewport(), QPoint(x / 2, below));
        QCOMPARE(v.canvas->cursorTime, v.canvas->timeAtX(x / 2));
        // A click outside any row leaves the cleared selection empty, yet still moves the cursor
        // and rewrites the values.
        QVERIFY(!v.selection->hasSelection());
        QCOMPARE(v.model->index(zbus, 1).data().toString(),
                 SignalModel::elementAt(v.model, zbus)->valueAt(v.canvas->cursorTime));

        // Zoom in and out move the scale by their steps.
        const double full = v.canvas->scale;
        v.zoomInAction->trigger();
        // Zoom In multiplies the scale by 1.2 and Zoom Out by 0.8, so in then out leaves 0.96 of
        // the full scale, not the full scale.
        QVERIFY(qAbs(v.canvas->scale - full * 1.2) < 1e-12);
        v.zoomOutAction->trigger();
        QVERIFY(qAbs(v.canvas->scale - full * 1.2 * 0.8) < 1e-12);

        // A right drag zooms to the dragged range (the kinetic scrolling lets it through).
        v.zoomFullAction->trigger();
        QWidget *vp = v.canvas->viewport();
        QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        mouseMoveHeld(vp, QPoint(300, 100), Qt::RightButton);
        QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(300, 100));
        QCoreApplication::processEvents();
        // The dragged pixels 100 and 300 become times at the full scale, rounded to the nearest
        // unit, and the new scale fits t1 - t0 into the width less 20 px; at a full scale of 0.02
        // that gives t0 = 5000 and t1 = 15000.
        const qint64 t0 = qint64(100 / (full) + 0.5), t1 = qint64(300 / full + 0.5);
        QVERIFY(qAbs(v.canvas->scale - (vp->width() - 20) / double(t1 - t0)) < 1e-9);

        // What the window shows, for a look by hand.
        const QString shots = qEnvironmentVariable("VYREX_SHOTS");
        if (!shots.isEmpty()) {
            v.zoomFullAction->trigger();
            v.grab().save(shots + "/viewer-browse.png");
        }
    }

    // Opening another file replaces the first: the rows are cleared, the tree is rebuilt from the
    // new scopes and the header shows the new name.
    void secondFile()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        QVERIFY(v.model->rowCount() > 0);
        v.open(second);
        QCOMPARE(v.model->rowCount(), 0);
        QCOMPARE(childTexts(v.rootItem), QStringList({"top"}));
        QCOMPARE(v.tree->headerItem()->text(0), QString("second.vcd"));
        clickItem(v, v.rootItem); // the root adds the first scope's signals
        QCOMPARE(rowNames(v), childTexts(v.rootItem->child(0)));
        const QStringList names = rowNames(v);
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>({"a", "b"}));
        // The canvas range now comes from the second dump, whose last change is at 30.
        QCOMPARE(v.canvas->lastTime, qint64(30));
    }

    // The header column is what the tree header should show afterwards: a missing or empty path
    // keeps the previous name, and a folder path shows the folder's own name.
    void emptyViews_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("header");
        QTest::newRow("missing path") << "/no/such/dir/x.vcd" << "viewer.vcd";
        QTest::newRow("empty path from a cancelled dialog") << "cancel" << "viewer.vcd";
        QTest::newRow("a folder") << "folder" << "wave";
    }
    // The view empties without a message and never crashes.
    void emptyViews()
    {
        QFETCH(QString, path);
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        // The cancel row triggers Open and rejects the dialog from a zero-delay timer, which fires
        // inside the dialog's modal loop once the dialog is up.
        if (path == "cancel") {
            QTimer::singleShot(0, this, []() {
                QFileDialog *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                d->reject();
            });
            v.openAction->trigger();
        } else if (path == "folder") {
            v.open(QString(VY_TEST_DATA) + "/wave");
        } else {
            v.open(path);
        }
        QCOMPARE(v.model->rowCount(), 0);
        QCOMPARE(v.rootItem->childCount(), 0);
        QTEST(v.tree->headerItem()->text(0), "header");
        if (path != "folder")
            QVERIFY(!v.canvas->vcdFile);
        // Repainting the canvas and clicking the root after the failed open exercise the empty
        // state: neither may crash nor add rows.
        v.canvas->repaint();
        clickItem(v, v.rootItem);
        QCOMPARE(v.model->rowCount(), 0);
    }

    void openThroughDialog()
    {
        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QString caption, filter;
        // Runs inside the modal dialog's loop: it records the caption and filters, selects the
        // second dump and accepts through invokeMethod, so trigger returns with that file opened.
        QTimer::singleShot(0, this, [&]() {
            QFileDialog *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            caption = d->windowTitle();
            filter = d->nameFilters().join(";");
            d->selectFile(second);
            QMetaObject::invokeMethod(d, "accept");
        });
        v.openAction->trigger();
        QCOMPARE(caption, QString("Open File"));
        QVERIFY(filter.contains("*.vcd"));
        QCOMPARE(v.fileName, second);
        QCOMPARE(childTexts(v.rootItem), QStringList({"top"}));
    }

    void deleteRows()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        const QStringList before = rowNames(v);
        QTableView *view = v.table->view;
        // Clicks row 1, then Ctrl-clicks row 2 so the selection grows without dropping row 1.
        click(view->viewport(), view->visualRect(v.model->index(1, 0)).center());
        click(view->viewport(), view->visualRect(v.model->index(2, 0)).center(), Qt::ControlModifier);
        QVERIFY(v.selection->isRowSelected(1, QModelIndex()));
        QVERIFY(v.selection->isRowSelected(2, QModelIndex()));
        QVERIFY(!v.selection->isRowSelected(0, QModelIndex()));
        v.deleteAction->trigger();
        // Removing index 2 before 1 keeps the lower index valid; removing 1 first would shift the
        // other name down to index 1.
        QStringList expected = before;
        expected.removeAt(2);
        expected.removeAt(1);
        QCOMPARE(rowNames(v), expected);
        // The element behind each row must have moved with its name, not stayed at its old index.
        for (int row = 0; row < v.model->rowCount(); ++row)
            QCOMPARE(SignalModel::elementAt(v.model, row)->name, expected.at(row));
    }

    // A real click on the "Signals" header: descending first, then ascending;
    // whole rows move, case-sensitively, and the pointer column stays hidden.
    void sortByHeaderClick()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        // Signals are added one at a time so the starting order is neither ascending nor
        // descending.
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "rst"));
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "Zbus[3:0]"));
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "count[7:0]"));
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "clk"));
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "flag"));
        QCOMPARE(rowNames(v), QStringList({"rst", "Zbus[3:0]", "count[7:0]", "clk", "flag"}));
        // A cursor gives the value column text that must travel with its row through each sort.
        click(v.canvas->viewport(), QPoint(200, 20)); // values at a time with a Zbus value
        QHeaderView *header = v.table->view->horizontalHeader();
        // A point 10 px inside the Signals section, halfway down the header.
        const QPoint signalsHeader(header->sectionViewportPosition(0) + 10, header->height() / 2);

        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, signalsHeader);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Case-sensitive descending order puts capitals after lowercase: rst, flag, count[7:0] and
        // clk come first, and Zbus[3:0] comes last.
        QCOMPARE(rowNames(v), QStringList({"rst", "flag", "count[7:0]", "clk", "Zbus[3:0]"}));
        // After the sort, each row's element, value and height are checked again, since a sort
        // that moved only the names would leave them mismatched.
        for (int row = 0; row < v.model->rowCount(); ++row) {
            const Element *e = SignalModel::elementAt(v.model, row);
            QCOMPARE(e->name, rowNames(v).at(row));
            QCOMPARE(v.model->index(row, 1).data().toString(), e->valueAt(v.canvas->cursorTime));
            QCOMPARE(v.table->view->rowHeight(row), 35);
        }
        QVERIFY(v.table->view->isColumnHidden(2));
        QCOMPARE(v.table->view->selectionModel(), v.selection);

        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, signalsHeader);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(rowNames(v), QStringList({"Zbus[3:0]", "clk", "count[7:0]", "flag", "rst"}));

        // Values hidden stay hidden through a sort.
        v.valuesAction->trigger();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, signalsHeader);
        QVERIFY(v.table->view->isColumnHidden(1));
        QVERIFY(v.table->view->isColumnHidden(2));
    }

    // Works on an empty window: the Show Values toggle hides column 1 and shows it again, and the
    // action's checked state follows.
    void showValues()
    {
        WaveViewer v;
        QVERIFY(!v.table->view->isColumnHidden(1));
        v.valuesAction->trigger();
        QVERIFY(!v.valuesAction->isChecked());
        QVERIFY(v.table->view->isColumnHidden(1));
        v.valuesAction->trigger();
        QVERIFY(!v.table->view->isColumnHidden(1));
    }

    void group_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    // Whether the dialog is accepted or cancelled, its title, label and default text are checked,
    // and the rows stay as they were with no group recorded.
    void group()
    {
        QFETCH(bool, accept);
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        const QStringList before = rowNames(v);
        QString title, label, text;
        // The timer fires inside the input dialog's modal loop, types bus0, then accepts or
        // rejects as the data row says.
        QTimer::singleShot(0, this, [&]() {
            QInputDialog *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            label = d->labelText();
            text = d->textValue();
            d->setTextValue("bus0");
            accept ? d->accept() : d->reject();
        });
        v.groupAction->trigger();
        QCOMPARE(title, QString("Set name for new group signals"));
        QCOMPARE(label, QString("New signal group:"));
        QCOMPARE(text, QString("Signal"));
        QCOMPARE(rowNames(v), before);
        QVERIFY(v.groups.isEmpty());
    }

    // Refresh keeps the same parsed file object and the eight rows, and puts a row height changed
    // by hand back to 35.
    void refreshReloadsNothing()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        VcdFile *file = v.vcdFile;
        v.table->view->setRowHeight(0, 50);
        v.refreshAction->trigger();
        QCOMPARE(v.vcdFile, file);
        QCOMPARE(v.table->view->rowHeight(0), 35);
        QCOMPARE(v.model->rowCount(), 8);
    }

    // A dump longer than the int range: the cursor and the values follow.
    void timesPast32Bits()
    {
        // The changes at 4000000000 and 6000000000 lie past the int maximum of 2147483647, so a
        // time passed through an int on the way to the cursor or the values would come out wrong.
        const QString path = dir.filePath("long.vcd");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("$timescale 1ps $end\n$scope module top $end\n$var wire 1 ! a $end\n$upscope $end\n"
                   "$enddefinitions $end\n#0\n0!\n#4000000000\n1!\n#6000000000\n0!\n");
        file.close();
        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.open(path);
        QCOMPARE(v.vcdFile->lastTime, qint64(6000000000));
        clickItem(v, v.rootItem);
        QCOMPARE(rowNames(v), QStringList({"a"}));
        // At 0.001 px per unit one pixel spans 1000 units, so a click at x = 100 lands 100000
        // units after the start, at 4500100000, where a has been 1 since 4000000000.
        v.canvas->slotSetScale(0.001);
        v.canvas->setStartTime(4500000000);
        click(v.canvas->viewport(), QPoint(100, 40));
        QCOMPARE(v.canvas->cursorTime, v.canvas->startTime() + 100000);
        QVERIFY(v.canvas->cursorTime > 4500000000);
        QCOMPARE(v.model->index(0, 1).data().toString(), QString("1"));
        const qint64 before = v.canvas->cursorTime;
        v.forwardAction->trigger();
        QCOMPARE(v.canvas->cursorTime, before + 5);
        // A tenth of the width from the left edge, to a step of the scroll bar.
        const qint64 offset = v.canvas->cursorTime - v.canvas->startTime() - v.canvas->timeSpan(0.1);
        QVERIFY(offset >= 0 && offset < v.canvas->scrollUnit);
    }

    // Quit only hides the window: the rows and the parsed file remain.
    void quitOnlyHides()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        v.quitAction->trigger();
        QVERIFY(!v.isVisible());
        QCOMPARE(v.model->rowCount(), 8);
        QVERIFY(v.vcdFile->root);
    }

    // A row added while the cursor stands somewhere shows the value there,
    // like the rows beside it.
    void rowAddedAtTheCursor()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        addTb(v);
        v.zoomFullAction->trigger();
        const int clkRow = rowNames(v).indexOf("clk");
        const Element *clk = SignalModel::elementAt(v.model, clkRow);
        // clk reads 0 at time 0, so finding a 1 in the value column below proves the value was
        // read at the cursor.
        QCOMPARE(clk->valueAt(0), QString("0"));
        // A place where the clock is 1.
        int x = 10;
        while (x < v.canvas->viewport()->width() && clk->valueAt(v.canvas->timeAtX(x)) != "1")
            ++x;
        click(v.canvas->viewport(), QPoint(x, 30 + 35 * clkRow + 10));
        const qint64 t = v.canvas->cursorTime;
        QCOMPARE(v.model->index(clkRow, 1).data().toString(), QString("1"));

        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "clk"));
        // The second clk row is appended at the end and shows 1 at once, with no new click.
        const int added = v.model->rowCount() - 1;
        QCOMPARE(v.model->index(added, 0).data().toString(), QString("clk"));
        QCOMPARE(v.model->index(added, 1).data().toString(), QString("1"));
        // A whole scope added: each row at the cursor.
        addTb(v);
        for (int row = added + 1; row < v.model->rowCount(); ++row)
            QCOMPARE(v.model->index(row, 1).data().toString(), SignalModel::elementAt(v.model, row)->valueAt(t));

        // Stepped on: the new row follows the cursor, the others stay.
        const QStringList before = rowValues(v);
        // Steps forward by 5 units, at most 1000 times, until clk reads 0 at the cursor.
        for (int i = 0; i < 1000 && clk->valueAt(v.canvas->cursorTime) == "1"; ++i)
            v.forwardAction->trigger();
        QCOMPARE(clk->valueAt(v.canvas->cursorTime), QString("0"));
        clickItem(v, childNamed(childNamed(v.rootItem, "tb"), "clk"));
        // Stepping leaves earlier rows with the values written for t, while the row added now
        // shows 0, its value at the new cursor.
        QCOMPARE(rowValues(v).mid(0, before.size()), before);
        QCOMPARE(rowValues(v).last(), QString("0"));
    }

    // A clock written in vector form, as many tools write one-bit signals,
    // ticks in the viewer; a variable 0 bits wide shows an empty value.
    void oneBitClockInVectorForm()
    {
        // clk is 1 bit wide, but every change is written as a b-vector, with an upper-case B1 at
        // #15 and two-digit 00 and 01 at #20 and #25; the clock alternates every 5 ns from 0 at #0
        // to 0 at #40. p is declared 0 bits wide and its changes carry no digits.
        const QString path = writeDump("vectorclock.vcd",
                                       "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                                       "$var wire 0 \" p $end\n$upscope $end\n$enddefinitions $end\n"
                                       "#0\n$dumpvars\nb0 !\nb \"\n$end\n#5\nb1 !\n#10\nb0 !\nb \"\n#15\nB1 !\n"
                                       "#20\nb00 !\n#25\nb01 !\n#30\nb0 !\n#35\nb1 !\n#40\nb0 !\n");
        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.open(path);
        QTreeWidgetItem *top = childNamed(v.rootItem, "top");
        QVERIFY(top);
        const QStringList names = childTexts(top);
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>({"clk", "p"}));
        clickItem(v, top);
        QCOMPARE(rowNames(v), names);
        const int clk = names.indexOf("clk"), p = names.indexOf("p");
        v.zoomFullAction->trigger();
        WaveFormViewer *canvas = v.canvas;
        QWidget *vp = canvas->viewport();
        // The last change at 40 must be drawn inside the viewport, or the edge count below would
        // come up short.
        QVERIFY(canvas->xOfTime(40) < vp->width() - 1);

        // A click in each half period reads the clock's level there.
        const QAbstractItemModel *rows = canvas->model();
        // Times 2, 7, 12 … 37 lie 2 units into each half period; even i falls in a low half, odd i
        // in a high one.
        for (int i = 0; i < 8; ++i) {
            const qint64 t = 5 * i + 2;
            click(vp, QPoint(canvas->xOfTime(t), 30 + 35 * clk + 10));
            QCOMPARE(canvas->cursorTime, t);
            QCOMPARE(rows->index(clk, 1).data().toString(), QString(i % 2 ? "1" : "0"));
            QCOMPARE(rows->index(p, 1).data().toString(), QString());
        }
        QCOMPARE(v.selection->currentIndex().row(), clk);

        // The drawn trace: an edge at every change, the level between them.
        PaintRecorder rec(vp->width(), vp->height());
        {
            QPainter painter(&rec);
            canvas->paintWaves(painter);
        }
        // The clock's row is the current one: the bright colour of its class.
        const int high = 29 + 35 * clk + 6, low = 29 + 35 * clk + 35 - 6;
        const QColor trace(clk == 0 ? Qt::green : Qt::yellow);
        QList<int> edges, expected;
        for (const PaintRecorder::Line &l : rec.linesOf(trace)) {
            if (l.line.x1() == l.line.x2() && qMin(l.line.y1(), l.line.y2()) == high &&
                qMax(l.line.y1(), l.line.y2()) == low)
                edges << int(l.line.x1());
        }
        // Edges are sorted by x and must be exactly one per change, at times 5, 10 … 40.
        std::sort(edges.begin(), edges.end());
        for (int k = 1; k <= 8; ++k)
            expected << canvas->xOfTime(5 * k);
        QCOMPARE(edges, expected);
        for (int k = 0; k < 8; ++k) {
            const int level = k % 2 ? high : low;
            // Segment k runs from the edge at 5k to the one at 5k + 5, beginning at x = 0 for k =
            // 0; even k is drawn low and odd k high.
            const QLineF segment(k == 0 ? 0 : canvas->xOfTime(5 * k), level, canvas->xOfTime(5 * k + 5), level);
            QVERIFY2(rec.hasLine(segment, trace), qPrintable(QString::number(k)));
        }
        // What the window shows, for a look by hand.
        const QString shots = qEnvironmentVariable("VYREX_SHOTS");
        if (!shots.isEmpty())
            v.grab().save(shots + "/viewer-vector-clock.png");
    }

    // Dumps as other tools write them, read through the window: vector
    // digits after a "0b" prefix show as the digits, and a time stamp that
    // goes back ends loading with the place and the times in the status bar.
    void prefixedValuesAndStepsBack_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QStringList>("probes"); // "name@time=value", a click at that time
        QTest::addColumn<QString>("message");    // %1 the file; empty: none shown

        // Each probe gives what the value column must read: for 8 bits, 00001010 reads A and
        // 11111111 reads FF, while a value holding x keeps its binary digits.
        QTest::newRow("0b form, 1 bit")
            << QByteArray("#0\n$dumpvars\nb0b0 !\n$end\n#5\nb0b1 !\n#10\nb0b0 !\n#15\nB0b1 !\n#20\nb0b00 !\n")
            << QStringList{"clk@2=0", "clk@7=1", "clk@12=0", "clk@17=1", "clk@22=0"} << QString();
        QTest::newRow("0b form, 8 bits")
            << QByteArray("#0\nb0b00001010 #\n#10\nb0b11111111 #\n#20\nb0bx0101010 #\n#30\nb0b0 #\n")
            << QStringList{"data[7:0]@3=A", "data[7:0]@13=FF", "data[7:0]@23=x0101010", "data[7:0]@30=0"}
            << QString();
        QTest::newRow("0b form, 40 bits")
            << QByteArray("#0\nb0b1111111100000000000000000000000000000001 $\n#10\nb0b101 $\n#20\nb0bz $\n")
            << QStringList{"w[39:0]@4=1111111100000000000000000000000000000001", "w[39:0]@14=5", "w[39:0]@20=z"}
            << QString();
        QTest::newRow("a step back in time")
            << QByteArray("#0\n0!\nb1 #\n#100\n1!\nb11 #\n#50\n0!\n#200\nb10 #\n")
            << QStringList{"clk@40=0", "clk@100=1", "data[7:0]@60=1", "data[7:0]@100=3"}
            << "Loading stopped at line 14 of %1: the time goes back from #100 to #50. "
               "The changes from there on are not shown.";
        QTest::newRow("a time stamp that cannot be read")
            << QByteArray("#0\n1!\n#12\n0!\n#99999999999999999999\n1!\n")
            << QStringList{"clk@6=1", "clk@12=0"}
            << "Loading stopped at line 12 of %1: the time stamp #99999999999999999999 after #12 cannot be read "
               "as a time. The changes from there on are not shown.";
    }
    void prefixedValuesAndStepsBack()
    {
        QFETCH(QByteArray, values);
        QFETCH(QStringList, probes);
        QFETCH(QString, message);
        const QString path = writeDump("shown.vcd",
                                       "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                                       "$var reg 8 # data [7:0] $end\n$var reg 40 $ w [39:0] $end\n$upscope $end\n"
                                       "$enddefinitions $end\n" + values);
        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.open(path);
        clickItem(v, childNamed(v.rootItem, "top"));
        const QStringList names = rowNames(v);
        QCOMPARE(names.size(), 3);
        v.zoomFullAction->trigger();
        WaveFormViewer *canvas = v.canvas;
        for (const QString &probe : qAsConst(probes)) {
            const int at = probe.indexOf('@'), eq = probe.indexOf('=');
            const int row = names.indexOf(probe.left(at));
            // A probe "name@time=value" is split at @ and =: clk@17=1 gives the row of clk, time
            // 17 and expected value 1.
            const qint64 t = probe.mid(at + 1, eq - at - 1).toLongLong();
            QVERIFY2(row >= 0, qPrintable(probe));
            // The click y is the header height plus the row's offset plus 10, so it falls inside
            // that row.
            click(canvas->viewport(), QPoint(canvas->xOfTime(t), canvas->headerHeight + canvas->rowHeight * row + 10));
            QCOMPARE(canvas->cursorTime, t);
            QVERIFY2(v.model->index(row, 1).data().toString() == probe.mid(eq + 1),
                     qPrintable(probe + " shows " + v.model->index(row, 1).data().toString()));
        }

        QLabel *shown = v.statusBar()->findChild<QLabel *>("loadMessage");
        QVERIFY(shown);
        // With no message the label must be hidden; with one it must be on screen, the plain
        // status message empty, and its text the expected one with the file's path filled in.
        if (message.isEmpty()) {
            QVERIFY(!shown->isVisible());
        } else {
            QVERIFY(shown->isVisible());
            QVERIFY(!shown->visibleRegion().isEmpty());
            QCOMPARE(v.statusBar()->currentMessage(), QString());
            QCOMPARE(shown->text(), message.arg(path));
            // Nothing after the stamp reaches the view: the canvas ends before it.
            QVERIFY(canvas->lastTime < 200);
            for (int row = 0; row < names.size(); ++row) {
                const Element *e = SignalModel::elementAt(v.model, row);
                QVERIFY(e->changes.isEmpty() || e->changes.last()->time <= canvas->lastTime);
            }
            // Passing over a tool button shows its tip, then the message again.
            QWidget *button = v.toolBar->widgetForAction(v.zoomInAction);
            // Hovering a tool button puts its tip in the status bar; moving back over the canvas
            // must bring the load message back, and QTRY_VERIFY polls until each change shows.
            QTest::mouseMove(button);
            QTRY_VERIFY(!v.statusBar()->currentMessage().isEmpty());
            QTest::mouseMove(canvas->viewport(), QPoint(5, 5));
            QTRY_VERIFY(shown->isVisible());
        }
        const QString shots = qEnvironmentVariable("VYREX_SHOTS");
        if (!shots.isEmpty())
            v.grab().save(shots + "/viewer-" + QString(QTest::currentDataTag()).replace(' ', '-') + ".png");
        // The next file opened starts without it.
        v.open(second);
        QVERIFY(!shown->isVisible());
    }

    // Scopes nested 100,000 deep: the tree is built, searched, sorted and
    // freed without a call per level.
    void deepScopes()
    {
        // A chain of scopes l0 to l99999 with one signal at the bottom, plus a sibling scope side;
        // deep changes from 1 at #0 to 0 at #10.
        const int depth = 100000;
        QByteArray text = "$timescale 1ns $end\n";
        for (int i = 0; i < depth; ++i)
            text += "$scope module l" + QByteArray::number(i) + " $end\n";
        text += "$var wire 1 ! deep $end\n";
        for (int i = 0; i < depth; ++i)
            text += "$upscope $end\n";
        text += "$scope module side $end\n$var wire 1 \" a $end\n$upscope $end\n"
                "$enddefinitions $end\n#0\nb1 !\n0\"\n#10\nb0 !\n";
        const QString path = writeDump("deep.vcd", text);

        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.open(path);
        QHeaderView *header = v.tree->header();
        const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
        const QStringList sorted = ascending ? QStringList({"l0", "side"}) : QStringList({"side", "l0"});
        QCOMPARE(childTexts(v.rootItem), sorted);
        QTreeWidgetItem *item = childNamed(v.rootItem, "l0");
        int levels = 1;
        // Walks down while the item has one child that itself has children, counting levels; it
        // stops at l99999, whose only child is the signal.
        while (item->childCount() == 1 && item->child(0)->childCount() > 0) {
            item = item->child(0);
            ++levels;
        }
        QCOMPARE(levels, depth);
        QCOMPARE(item->text(0), QString("l%1").arg(depth - 1));
        QCOMPARE(childTexts(item), QStringList({"deep"}));
        QVERIFY(!v.rootItem->isExpanded());

        // A click on the top scope lists its signal, found at the bottom.
        clickItem(v, childNamed(v.rootItem, "l0"));
        QCOMPARE(rowNames(v), QStringList({"deep"}));
        v.zoomFullAction->trigger();
        // y = 40 lies in row 0; the clicks at times 5 and 10 must read 1 and then 0.
        click(v.canvas->viewport(), QPoint(v.canvas->xOfTime(5), 30 + 10));
        QCOMPARE(rowValues(v), QStringList({"1"}));
        click(v.canvas->viewport(), QPoint(v.canvas->xOfTime(10), 30 + 10));
        QCOMPARE(rowValues(v), QStringList({"0"}));
        // Repaints the tree's viewport after the click; this must complete on the deep tree.
        v.tree->viewport()->repaint();

        // The tree's header sorts every level again, the other way.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, header->height() / 2));
        QCOMPARE(header->sortIndicatorOrder(), ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(childTexts(v.rootItem), QStringList({sorted.at(1), sorted.at(0)}));
        QCOMPARE(childTexts(item), QStringList({"deep"}));

        // Another file: the deep tree and its elements go.
        v.open(second);
        QCOMPARE(childTexts(v.rootItem), QStringList({"top"}));
        QCOMPARE(v.model->rowCount(), 0);
        // Reopening the deep file after it was freed rebuilds both top scopes.
        v.open(path);
        QCOMPARE(v.rootItem->childCount(), 2);
    }

    // Generate blocks are "begin" scopes and show with their signals; a
    // task's scope stays hidden.
    void generateScopes()
    {
        // The source has a generate loop making blocks gen[0] and gen[1], each with its own shadow
        // register, and a task whose local busy must not appear.
        QFile source(dir.filePath("gen.v"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("`timescale 1ns/1ps\n"
                     "module top;\n"
                     "  reg clk = 0;\n"
                     "  always #5 clk = ~clk;\n"
                     "  genvar i;\n"
                     "  generate for (i = 0; i < 2; i = i + 1) begin : gen\n"
                     "    reg shadow = 0;\n"
                     "    always @(posedge clk) shadow <= ~shadow;\n"
                     "  end endgenerate\n"
                     "  task pulse; reg busy; begin busy = 1; end endtask\n"
                     "  initial begin $dumpfile(\"gen.vcd\"); $dumpvars(0, top); #30 $finish; end\n"
                     "endmodule\n");
        source.close();
        QVERIFY(simulate(source.fileName()));

        WaveViewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.open(dir.filePath("gen.vcd"));
        QTreeWidgetItem *top = childNamed(v.rootItem, "top");
        QVERIFY(top);
        const QStringList inTop = childTexts(top);
        // The generate blocks sit under top beside clk, and their scope type reads begin.
        QCOMPARE(QSet<QString>(inTop.begin(), inTop.end()), QSet<QString>({"clk", "gen[0]", "gen[1]"}));
        QCOMPARE(TreeItem::elementOf(childNamed(top, "gen[0]"))->type, QString("begin"));
        QCOMPARE(childTexts(childNamed(top, "gen[1]")), QStringList({"shadow"}));
        QVERIFY(v.tree->findItems("busy", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

        clickItem(v, childNamed(top, "gen[1]"));
        QCOMPARE(rowNames(v), QStringList({"shadow"}));
        clickItem(v, top);
        // Clicking top after gen[1] appends clk and both shadows to the shadow already there: four
        // rows, three of them named shadow.
        QCOMPARE(rowNames(v).size(), 4); // clk and both shadows
        QCOMPARE(rowNames(v).count("shadow"), 3);
        QVERIFY(!rowNames(v).contains("busy"));
        // The two shadows are two signals.
        const int a = rowNames(v).indexOf("shadow", 1), b = rowNames(v).lastIndexOf("shadow");
        QVERIFY(SignalModel::elementAt(v.model, a)->id != SignalModel::elementAt(v.model, b)->id);
    }

    // A left drag pans the view by the pixels dragged, either way, and
    // places no cursor; a click still does.
    void dragPans_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("200 px to the left") << 400 << 200;
        QTest::newRow("200 px to the right") << 200 << 400;
        // Drags left while moving up 20 px; the vertical part must not change the horizontal pan.
        QTest::newRow("up and to the left") << 300 << 150;
    }
    void dragPans()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        WaveViewer v;
        // A wide window leaves room for drags up to x = 400, and the check waits until layout
        // gives the viewport more than 420 px.
        v.resize(1366, 768);
        QVERIFY(openShown(v));
        addTb(v);
        QWidget *vp = v.canvas->viewport();
        QTRY_VERIFY(vp->width() > 420);
        v.canvas->slotSetScale(0.02); // the dump is about 2000 px wide
        // Starting at 30000 leaves room to pan both ways.
        v.canvas->setStartTime(30000);
        const qint64 before = v.canvas->startTime();
        QCOMPARE(before, qint64(30000));
        const int y = 100, dy = QByteArray(QTest::currentDataTag()).startsWith("up") ? -20 : 0;
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
        const int steps = 20;
        // Twenty moves with the button held, so the gesture counts as a drag, not a click.
        for (int i = 1; i <= steps; ++i)
            mouseMoveHeld(vp, QPoint(from + (to - from) * i / steps, y + dy * i / steps));
        // The pan in pixels is the start-time change times the scale: dragging 200 px left at 0.02
        // must move the start from 30000 to 40000, within one pixel.
        const double panned = (before - v.canvas->startTime()) * v.canvas->scale;
        QVERIFY2(qAbs(panned - (to - from)) <= 1, qPrintable(QString::number(panned)));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(to, y + dy));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A drag places no cursor, so cursorTime keeps -1, and no row is selected.
        QCOMPARE(v.canvas->cursorTime, qint64(-1));
        QVERIFY(!v.selection->hasSelection());

        // A click is still a click, once a flick that the drag began has run out.
        qint64 seen = -1;
        // Polls every 60 ms, up to 100 times, until the start time stops changing, so the click is
        // not taken by a running flick.
        for (int i = 0; i < 100 && seen != v.canvas->startTime(); ++i) {
            seen = v.canvas->startTime();
            QTest::qWait(60);
        }
        click(vp, QPoint(300, 30 + 10));
        QCOMPARE(v.canvas->cursorTime, v.canvas->timeAtX(300));
        // y = 40 lies in row 0, so the click selects it and the cursor lands at timeAtX(300).
        QCOMPARE(v.selection->currentIndex().row(), 0);
    }

    // A wheel notch over the canvas scrolls by whole rows, and both views
    // stay on the same rows.
    void wheelOverTheCanvas()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        // Four adds of the eight tb rows give 32 rows, more than fit.
        for (int i = 0; i < 4; ++i)
            addTb(v);
        QCoreApplication::processEvents();
        QScrollBar *tableBar = v.table->view->verticalScrollBar();
        QScrollBar *canvasBar = v.canvas->verticalScrollBar();
        QCOMPARE(canvasBar->singleStep(), 35);
        QWidget *vp = v.canvas->viewport();
        const QPoint at(200, 200);
        // One notch down is a delta of -120; the canvas moves by wheelScrollLines rows of 35 px,
        // for example 3 lines give 105.
        QWheelEvent down(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &down);
        QCOMPARE(canvasBar->value(), 35 * QApplication::wheelScrollLines());
        QCOMPARE(tableBar->value(), canvasBar->value());
        // The canvas row under a point is still the table row beside it.
        click(vp, QPoint(50, 30 + 10));
        // After n rows are scrolled, row n is at the top, so a click at y = 40 selects it and the
        // table's top row is the same one.
        QCOMPARE(v.selection->currentIndex().row(), QApplication::wheelScrollLines());
        QCOMPARE(v.table->view->rowAt(10), QApplication::wheelScrollLines());
    }

    // With more rows than fit, the table and the canvas scroll together and
    // the canvas draws the rows the table shows.
    void scrollTogether()
    {
        WaveViewer v;
        QVERIFY(openShown(v));
        for (int i = 0; i < 4; ++i)
            addTb(v);
        QCOMPARE(v.model->rowCount(), 32);
        QCoreApplication::processEvents(); // the table lays out its rows later
        QScrollBar *tableBar = v.table->view->verticalScrollBar();
        QScrollBar *canvasBar = v.canvas->verticalScrollBar();
        QVERIFY(tableBar->maximum() > 0);
        QCOMPARE(canvasBar->maximum(), tableBar->maximum());
        // Setting either bar moves the other to the same value, both ways.
        canvasBar->setValue(35 * 5);
        QCOMPARE(tableBar->value(), 35 * 5);
        tableBar->setValue(35 * 7);
        QCOMPARE(canvasBar->value(), 35 * 7);
        int first = 0, last = 0;
        v.canvas->visibleRowRange(&first, &last);
        // At 245 px scrolled, the first row drawn is 7, or 6 if a partly hidden row above is
        // counted, and the last stays within a viewport of rows plus 3.
        QVERIFY(first >= 6 && first <= 7);
        QVERIFY(last - first <= v.canvas->viewport()->height() / 35 + 3);
        // The canvas row under a point is the table row beside it.
        const int y = 30 + 10;
        click(v.canvas->viewport(), QPoint(50, y));
        // After 7 rows are scrolled, y = 40 is row 7 on the canvas, and y - 30 = 10 is row 7 in
        // the table, which has no header offset.
        QCOMPARE(v.selection->currentIndex().row(), 7);
        QCOMPARE(v.table->view->rowAt(y - 30), 7);
    }
};

// Builds a QApplication and runs every private slot in order, with initTestCase first and
// cleanupTestCase last.
QTEST_MAIN(TestWaveViewer)
#include "tst_waveviewer.moc"
