// The whole application driven as a user drives it: a design drawn from the
// example library, its test bench, compiled and simulated by the real
// iverilog and vvp, and the dump shown in the waveform viewer.
#include <QtTest>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "codeeditor.h"
#include "design.h"
#include "element.h"
#include "globals.h"
#include "shell/menuaction.h"
#include "graph.h"
#include "mousemove.h"
#include "newdialog.h"
#include "output.h"
#include "property.h"
#include "scene.h"
#include "signalmodel.h"
#include "tab.h"
#include "textedit.h"
#include "toolbox.h"
#include "tools.h"
#include "treeitem.h"
#include "treewidget.h"
#include "vcdfile.h"
#include "vyicons.h"
#include "vymain.h"
#include "vymodule.h"
#include "vyport.h"
#include "waveviewer.h"

namespace {

const QString examples = QStringLiteral(VY_TEST_DATA "/../../examples/counter_demo");

} // namespace

// Answers the next modal dialog that comes up, once.
class ModalAnswer : public QObject
{
    Q_OBJECT
public:
    // The timer starts in the constructor, so the object must exist before the action that opens
    // the dialog. Polling every 20 ms still runs while the dialog's own modal loop spins, which is
    // how the answer reaches a dialog that blocks the trigger() call.
    explicit ModalAnswer(std::function<void(QWidget *)> answer)
        : answer(std::move(answer))
    {
        timer.setInterval(20);
        connect(&timer, SIGNAL(timeout()), this, SLOT(poll()));
        timer.start();
    }
    // Set just before the answer runs. Callers check it after trigger() returns, to prove a modal
    // widget was really seen rather than the action doing nothing.
    bool answered = false;

private Q_SLOTS:
    // The timer stops before the answer runs, so each object answers one dialog only. A further
    // modal opened by the answer is left unanswered.
    void poll()
    {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer.stop();
            answered = true;
            answer(w);
        }
    }

private:
    std::function<void(QWidget *)> answer;
    QTimer timer;
};

class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawCompileSimulateShow();
    void exampleProject();

private:
    QTemporaryDir dir;
    std::unique_ptr<Vymain> window;

    // These accessors look up the current design on every call, so they follow tab changes. Once
    // the test bench tab opens, top() returns the bench's block, not the adder design's.
    Tab *tab() const { return window->tab; }
    Graph *view() const { return tab()->currentDesign()->graph; }
    Vymodule *top() const { return view()->scene->topModule; }
    // Maps a point from the item's own coordinates to the scene, then to view widget coordinates,
    // which is what QTest mouse events on the viewport expect.
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        return view()->mapFromScene(item->mapToScene(local));
    }
    QPoint centreOf(const Vybject *item) const { return at(item, item->rect.center()); }
    QAction *action(const QString &text) const { return menuAction(window.get(), text); }
    Tools *page(const QString &library) const;
    void pick(const QString &library, const QString &model);
    void connectPorts(const Vyport *from, const Vyport *to);
    void saveThroughDialog(const QString &word, const QString &path);
    void waitForProcess(const QString &file);
    void shot(QWidget *widget, const QString &name);
};

// Finds a library page by its libraryName and returns null when none matches; pick() verifies the
// result.
Tools *TestEndToEnd::page(const QString &library) const
{
    for (Tools *list : window->toolBox->findChildren<Tools *>()) {
        if (list->libraryName == library)
            return list;
    }
    return nullptr;
}

// A click on the library entry, then one on the top block's free middle.
void TestEndToEnd::pick(const QString &library, const QString &model)
{
    Tools *list = page(library);
    QVERIFY(list);
    window->toolBox->toolBox->setCurrentWidget(list);
    // The list may fill after addLibrary returns, so this waits for the entry rather than failing
    // on the first look.
    QTRY_VERIFY(!list->findItems(model, Qt::MatchExactly).isEmpty());
    QListWidgetItem *item = list->findItems(model, Qt::MatchExactly).first();
    QVERIFY(!item->icon().isNull());
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    // The first click only arms placement: the tab records the pending model as
    // library/model.model, e.g. "lib/adder.model" or "Current/top.model".
    QTRY_COMPARE(tab()->pendingModel, library + "/" + model + ".model");
    const int before = top()->modules.size();
    const QRectF r = top()->rect;
    // The second click lands 40% across and 35% down inside the top block. For a block at (0,0)
    // sized 400×300 that is (160,105). Placement must add exactly one module and clear the pending
    // model.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      at(top(), QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.35)));
    QCOMPARE(top()->modules.size(), before + 1);
    QVERIFY(tab()->pendingModel.isEmpty());
}

void TestEndToEnd::connectPorts(const Vyport *from, const Vyport *to)
{
    // Requires the Connect tool to be active. The drag runs from the driving port to the driven
    // one, which is why callers pass outputs as from.
    QCOMPARE(tab()->toolWord, QStringLiteral("Connect"));
    const int before = top()->wires.size();
    const QPoint a = centreOf(from);
    const QPoint b = centreOf(to);
    // The press, two held moves (the midpoint, then the target) and the release make a real drag.
    // Exactly one new wire must result, and the console text is printed if none appears.
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, a);
    mouseMoveHeld(view()->viewport(), (a + b) / 2);
    mouseMoveHeld(view()->viewport(), b);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY2(top()->wires.size() == before + 1, qPrintable(window->output->textEdit()->toPlainText()));
}

void TestEndToEnd::saveThroughDialog(const QString &word, const QString &path)
{
    // Any modal that is not a file dialog is closed, so the test cannot hang on an unexpected
    // prompt. A file dialog gets the path selected and is accepted.
    ModalAnswer answer([path](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        if (!files) {
            w->close();
            return;
        }
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
    action(word)->trigger();
    QVERIFY(answer.answered);
    // The save must leave the file on disk, not just close the dialog.
    QVERIFY(QFileInfo(path).isFile());
}

void TestEndToEnd::waitForProcess(const QString &file)
{
    QProcess *process = window->output->childProcess();
    // Both conditions are needed: the output file can appear while the tool is still running. The
    // wait allows up to 20 s and shows the console if it times out.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(file) && process->state() == QProcess::NotRunning,
                              qPrintable(window->output->textEdit()->toPlainText()), 20000);
}

void TestEndToEnd::shot(QWidget *widget, const QString &name)
{
    // Screenshots are taken only when VYREX_SHOTS names a folder; otherwise this returns without
    // checking anything.
    const QString folder = qEnvironmentVariable("VYREX_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(QDir(folder).filePath(name)));
}

void TestEndToEnd::initTestCase()
{
    vyInitIcons();
    // The look main gives the program, for the screenshots.
    const QString skin = Vymain::styleSheet();
    QVERIFY(skin.contains("#888888"));
    qApp->setStyleSheet(skin);
    QApplication::setFont(QFont("Arial", 12, 14, false));
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("lib"));
    // The three library models are copied into the temporary lib folder and made owner read/write,
    // so the copies are writable whatever the mode of the example files.
    for (const char *model : {"adder.model", "counter.model", "mux2.model"}) {
        const QString to = dir.filePath(QString("lib/") + model);
        QVERIFY(QFile::copy(examples + "/lib/" + model, to));
        QVERIFY(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner));
    }
    // Both the working directory and projectDir point at the temporary folder, so the generated
    // .vvp and .vcd files land there.
    QVERIFY(QDir::setCurrent(dir.path()));
    projectDir = QDir(dir.path());
    if (QStandardPaths::findExecutable("iverilog").isEmpty() || QStandardPaths::findExecutable("vvp").isEmpty())
        QFAIL("iverilog and vvp are needed");
}

void TestEndToEnd::drawCompileSimulateShow()
{
    window.reset(new Vymain);
    window->resize(1366, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // The copied folder must show all three models on its page.
    window->toolBox->addLibrary("lib", dir.filePath("lib"));
    QTRY_COMPARE(page("lib")->count(), 3);

    // New "top": two inputs and one output, through the dialog.
    {
        ModalAnswer answer([](QWidget *w) {
            auto *dialog = qobject_cast<NewDialog *>(w);
            if (!dialog) {
                w->close();
                return;
            }
            // The answer assumes the first three line edits are the name, the input count and the
            // output count, in that order.
            const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
            edits.at(0)->setText("top");
            edits.at(1)->setText("2");
            edits.at(2)->setText("1");
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == "&OK")
                    button->click();
            }
        });
        action("New")->trigger();
        QVERIFY(answer.answered);
    }
    // After New there are two tabs, and the new design sits at index 1.
    QCOMPARE(tab()->count(), 2);
    QCOMPARE(tab()->tabText(1), QStringLiteral("top"));
    const QList<Vyport *> ports = top()->realPorts();
    QCOMPARE(ports.size(), 3);
    // All three ports are 8 bits wide, so 23 + 19 = 42 fits in the sum without overflow.
    for (Vyport *port : ports)
        port->setPropertyValue("Datasize", "8");
    QList<Vyport *> inputs, outputs;
    for (Vyport *port : ports)
        (port->propertyValue("Inout") == "input" ? inputs : outputs) << port;
    QCOMPARE(inputs.size(), 2);
    QCOMPARE(outputs.size(), 1);

    // The adder from the library page, wired with Connect drags.
    pick("lib", "adder");
    // The adder is the only module placed so far, hence first().
    Vymodule *adder = top()->modules.first();
    QCOMPARE(adder->propertyValue("Class"), QStringLiteral("adder"));
    const QList<Vyport *> adderPorts = adder->realPorts();
    QCOMPARE(adderPorts.size(), 3);
    action("Connect")->trigger();
    // Both inputs feed the adder's first two ports, and its third port drives the output. This
    // relies on the order that realPorts() returns.
    connectPorts(inputs.at(0), adderPorts.at(0));
    connectPorts(inputs.at(1), adderPorts.at(1));
    connectPorts(adderPorts.at(2), outputs.at(0));

    saveThroughDialog("Saveas", dir.filePath("top.model"));
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QStringLiteral("top"));
    QCOMPARE(top()->name(), QStringLiteral("top"));

    // Its test bench, with "top" placed from the "Current" page and wired.
    view()->scene->createTestAction->trigger();
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QStringLiteral("top_test"));
    QCOMPARE(top()->propertyValue("Type"), QStringLiteral("testbench"));
    const QList<Vyport *> benchPorts = top()->realPorts();
    QCOMPARE(benchPorts.size(), 3);
    pick("Current", "top");
    Vymodule *dut = top()->modules.first();
    const QList<Vyport *> dutPorts = dut->realPorts();
    QCOMPARE(dutPorts.size(), 3);
    action("Connect")->trigger();
    // Ports are matched by name. When the bench port is an "output", the design's port drives it;
    // otherwise the bench port drives the design's port. This gives three wires.
    for (int i = 0; i < 3; ++i) {
        const bool out = benchPorts.at(i)->propertyValue("Inout") == "output";
        Vyport *match = nullptr;
        for (Vyport *p : dutPorts) {
            if (p->name() == benchPorts.at(i)->name())
                match = p;
        }
        QVERIFY(match);
        if (out)
            connectPorts(match, benchPorts.at(i));
        else
            connectPorts(benchPorts.at(i), match);
    }
    QCOMPARE(top()->wires.size(), 3);

    // Time_Scale in the dock: the bench's block selected, its cell edited.
    action("Select")->trigger();
    const QRectF r = top()->rect;
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      at(top(), QPointF(r.left() + 30, r.bottom() - 30)));
    QTableView *table = window->property->findChild<QTableView *>();
    QCOMPARE(table->model(), static_cast<QAbstractItemModel *>(top()->propertyModel()));
    QCOMPARE(top()->propertyNameAt(Vymodule::ParametersRow), QStringLiteral("Time_Scale"));
    // Making the Parameters value cell current opens a line editor in it. Moving to the Comment
    // row afterwards commits the typed text, after which Time_Scale reads back as "1ns/1ps".
    table->setCurrentIndex(table->model()->index(Vymodule::ParametersRow, 1));
    QLineEdit *cell = table->findChild<QLineEdit *>();
    QVERIFY(cell);
    cell->setText("1ns/1ps");
    table->setCurrentIndex(table->model()->index(Vymodule::CommentRow, 1));
    QCOMPARE(top()->propertyValue("Time_Scale"), QStringLiteral("1ns/1ps"));

    // The stimulus typed on the Code page.
    Design *bench = tab()->currentDesign();
    // Page 1 is the Code page. Each line is typed and ended with Return, as a user would do it.
    bench->setCurrentIndex(1);
    CodeEditor *editor = bench->editor;
    editor->setFocus();
    const QString a = inputs.at(0)->name();
    const QString b = inputs.at(1)->name();
    const QString sum = outputs.at(0)->name();
    // The stimulus sets a = 23 and b = 19 at time 0, prints the sum at 10 ns and finishes at 15
    // ns.
    const QStringList lines = {"initial begin", a + " = 8'd23;", b + " = 8'd19;",
                               "#10 $display(\"sum = %0d at %0t\", " + sum + ", $time);", "#5 $finish;", "end"};
    for (const QString &line : lines) {
        QTest::keyClicks(editor, line);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QVERIFY(editor->toPlainText().contains("8'd19;"));

    saveThroughDialog("Save", dir.filePath("top_test.test"));
    // After saving, the typed code is held in the block's Code property.
    QVERIFY(top()->propertyValue("Code").contains("8'd23;"));
    bench->setCurrentIndex(0);

    // F4, F6, F7 as keys on the window, active again after the dialogs.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QString vvp = dir.filePath("top_test.vvp");
    const QString vcd = dir.filePath("top_test.vcd");
    // F4 must produce the .vvp file and F6 the .vcd file. The console must then show both
    // "Generating" and the simulator's "VCD info" line.
    QTest::keyClick(window.get(), Qt::Key_F4);
    waitForProcess(vvp);
    QTest::keyClick(window.get(), Qt::Key_F6);
    waitForProcess(vcd);
    const QString console = window->output->textEdit()->toPlainText();
    QVERIFY2(console.contains("Generating") && console.contains("VCD info"), qPrintable(console));
    // %t prints in the finest precision of the design: 10 ns as 10000 ps.
    QVERIFY2(console.contains("sum = 42 at 10000"), qPrintable(console));
    QTest::keyClick(window.get(), Qt::Key_F7);
    WaveViewer *viewer = tab()->waveViewer;
    QTRY_VERIFY(viewer && viewer->isVisible());
    // Canonical paths are compared so that relative paths or symlinks in the temporary path do not
    // cause a false mismatch.
    QCOMPARE(QFileInfo(viewer->fileName).canonicalFilePath(), QFileInfo(vcd).canonicalFilePath());
    QVERIFY(viewer->vcdFile && viewer->vcdFile->root);
    QCOMPARE(viewer->vcdFile->timescaleUnit, QStringLiteral("ps"));

    // The bench's signals as rows; the sum's value at the time it printed.
    QTreeWidgetItem *scope = nullptr;
    // The top_test scope is located and clicked, which fills the signal model with the bench's
    // signals. processEvents lets that click take effect before the rows are read.
    for (int i = 0; i < viewer->rootItem->childCount(); ++i) {
        if (viewer->rootItem->child(i)->text(0) == "top_test")
            scope = viewer->rootItem->child(i);
    }
    QVERIFY(scope);
    viewer->tree->scrollToItem(scope);
    QTest::mouseClick(viewer->tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      viewer->tree->visualItemRect(scope).center());
    QCoreApplication::processEvents();
    int row = -1;
    for (int i = 0; i < viewer->model->rowCount(); ++i) {
        // A prefix match still finds the row if its label carries text after the signal's name.
        if (viewer->model->index(i, 0).data().toString().startsWith(sum))
            row = i;
    }
    QVERIFY2(row >= 0, "the sum has no row");
    const Element *signal = SignalModel::elementAt(viewer->model, row);
    bool ok = false;
    QVERIFY(signal);
    // 10 ns is 10000 steps of 1 ps; 42 is hex 2A.
    QCOMPARE(signal->valueAt(10000).toInt(&ok, 16), 42);
    QVERIFY(ok);
    // Both inputs are set at time 0, so the sum already reads 42 at time 0.
    QCOMPARE(signal->valueAt(0).toInt(&ok, 16), 42);

    window->toolBox->toolBox->setCurrentWidget(page("lib"));
    shot(window.get(), "endtoend-window.png");
    shot(viewer, "endtoend-viewer.png");
    viewer->hide();
}

// The example project as its README tells to use it, in a copy.
void TestEndToEnd::exampleProject()
{
    // The whole example project, including its lib folder, is copied to a fresh temporary folder,
    // so compiling never writes into the examples.
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    QVERIFY(QDir(copy.path()).mkpath("lib"));
    for (const char *file : {"top.model", "top_test.test", "lib/adder.model", "lib/counter.model", "lib/mux2.model"}) {
        QVERIFY(QFile::copy(examples + "/" + file, copy.filePath(file)));
        QVERIFY(QFile::setPermissions(copy.filePath(file), QFile::ReadOwner | QFile::WriteOwner));
    }
    window.reset(new Vymain);
    window->resize(1366, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->toolBox->addLibrary("lib", copy.filePath("lib"));
    // Opening the bench file directly gives a single tab, with no New dialog involved.
    window->openCommandLineFile(copy.filePath("top_test.test"));
    QCOMPARE(tab()->count(), 1);
    QCOMPARE(tab()->tabText(0), QStringLiteral("top_test"));

    QTest::keyClick(window.get(), Qt::Key_F4);
    waitForProcess(copy.filePath("top_test.vvp"));
    QTest::keyClick(window.get(), Qt::Key_F6);
    waitForProcess(copy.filePath("top_test.vcd"));
    const QString console = window->output->textEdit()->toPlainText();
    // The bench's own checks decide the result: the console must contain "PASS" and no "FAIL".
    QVERIFY2(console.contains("PASS") && !console.contains("FAIL"), qPrintable(console));
    QTest::keyClick(window.get(), Qt::Key_F7);
    QTRY_VERIFY(tab()->waveViewer && tab()->waveViewer->isVisible());
    QVERIFY(tab()->waveViewer->fileName.endsWith("top_test.vcd"));
    tab()->waveViewer->hide();
    // The window is destroyed before the copied folder goes out of scope at the end of this
    // function.
    window.reset();
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
