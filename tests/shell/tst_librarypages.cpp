// Library pages through the main window as a user meets them: added with
// Add, back after a restart (one settings file for every window of the
// test), a design that places their models compiled and simulated by the
// real iverilog and vvp after the restart, the console telling how to add a
// page a design needs, and page names that cannot act as commands.
#include <QtTest>
#include <QAbstractButton>
#include <QProcess>
#include <QToolBox>

#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/useranswers.h"
#include "toolbox.h"
#include "tools.h"

namespace {

const QString examples = QStringLiteral(VY_TEST_DATA "/../../examples/counter_demo");

QString hint(const QString &reference, const QString &page)
{
    return reference + ": there is no library page named \"" + page + "\"; add its folder as a page named " + page
           + " with Add (right-click a page title in the ToolBox dock)";
}

} // namespace

class TestLibraryPages : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pagesComeBackAfterRestart();
    void unknownPageSaysHowToAddIt();
    void pageNamesAreNoCommands();

private:
    void start();
    QStringList titles() const;
    Tools *page(const QString &name) const;
    // A right click on a page's title, the menu and what it brings answered.
    void rightClickTitle(const QString &title, UserAnswers &answers);
    void addPage(const QString &name, const QString &folder);
    void waitForProcess(const QString &file);
};

void TestLibraryPages::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty() || QStandardPaths::findExecutable("vvp").isEmpty())
        QFAIL("iverilog and vvp are needed");
}

void TestLibraryPages::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
    QVERIFY(QDir(dir->path()).mkpath("demo/lib"));
    for (const char *file : {"top.model", "top_test.test", "lib/adder.model", "lib/counter.model", "lib/mux2.model"}) {
        const QString to = dir->filePath(QString("demo/") + file);
        QVERIFY(QFile::copy(examples + "/" + file, to));
        QVERIFY(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner));
    }
}

void TestLibraryPages::cleanup()
{
    leaveFolder();
    libraryMap.clear();
    Platform::setLibraryPages({});
}

// A window as main makes it; the one before it goes first, as at a restart.
void TestLibraryPages::start()
{
    window.reset();
    libraryMap.clear();
    projectDir = QDir(dir->path());
    showWindow(Until::Active);
}

QStringList TestLibraryPages::titles() const
{
    QStringList list;
    for (int i = 0; i < window->toolBox->toolBox->count(); ++i)
        list << window->toolBox->toolBox->itemText(i);
    return list;
}

Tools *TestLibraryPages::page(const QString &name) const
{
    for (Tools *list : window->toolBox->findChildren<Tools *>()) {
        if (list->libraryName == name)
            return list;
    }
    return nullptr;
}

void TestLibraryPages::rightClickTitle(const QString &title, UserAnswers &answers)
{
    QAbstractButton *button = nullptr;
    for (QAbstractButton *b : window->toolBox->toolBox->findChildren<QAbstractButton *>()) {
        if (b->text() == title && b->isVisible())
            button = b;
    }
    QVERIFY2(button, qPrintable(title));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      button->mapTo(window.get(), QPoint(10, button->height() / 2)));
    QTRY_VERIFY(answers.done());
}

void TestLibraryPages::addPage(const QString &name, const QString &folder)
{
    UserAnswers answers;
    answers.menu("Add");
    answers.addLibrary(name, folder);
    rightClickTitle("System", answers);
    QVERIFY(answers.boxes.isEmpty());
    QCOMPARE(titles().last(), name);
}

void TestLibraryPages::waitForProcess(const QString &file)
{
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(file) && process->state() == QProcess::NotRunning,
                              qPrintable(console()), 20000);
}

void TestLibraryPages::pagesComeBackAfterRestart()
{
    const QString lib = dir->filePath("demo/lib");
    const QString more = dir->filePath("more");
    const QString gone = dir->filePath("gone");
    start();
    addPage("lib", lib);
    addPage("gone", gone);
    addPage("more", more);
    QVERIFY(QFileInfo(gone).isDir());
    QCOMPARE(titles(), (QStringList{"Current", "System", "lib", "gone", "more"}));

    // The next start, with one of the folders away in between (a drive not
    // mounted yet): its page is left out, said, and kept.
    QVERIFY(QDir(gone).removeRecursively());
    start();
    QCOMPARE(titles(), (QStringList{"Current", "System", "lib", "more"}));
    QCOMPARE(window->toolBox->toolBox->currentIndex(), 1);
    QVERIFY2(console().contains("Warning: The library page gone is left out: its folder " + gone
                                + " is missing. The page is kept and comes back at the next start that finds its "
                                  "folder."),
             qPrintable(console()));
    QVERIFY(!QFileInfo::exists(gone));
    QVERIFY(!libraryMap.contains("gone"));
    QCOMPARE(libraryMap.value("lib"), lib);
    QCOMPARE(page("lib")->count(), 3);

    // The start after that finds the folder again, with a model in it: the
    // page is back in its place and shows the model.
    QVERIFY(QDir().mkpath(gone));
    QVERIFY(QFile::copy(dir->filePath("demo/lib/adder.model"), gone + "/adder.model"));
    start();
    QCOMPARE(titles(), (QStringList{"Current", "System", "lib", "gone", "more"}));
    QVERIFY2(!console().contains("left out"), qPrintable(console()));
    QCOMPARE(libraryMap.value("gone"), gone);
    QCOMPARE(page("gone")->count(), 1);

    // The example's test bench places "top", which places the lib models.
    window->openCommandLineFile(dir->filePath("demo/top_test.test"));
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QString("top_test"));
    QTest::keyClick(window.get(), Qt::Key_F4);
    waitForProcess(dir->filePath("demo/top_test.vvp"));
    QTest::keyClick(window.get(), Qt::Key_F6);
    waitForProcess(dir->filePath("demo/top_test.vcd"));
    QVERIFY2(console().contains("PASS") && !console().contains("FAIL") && !console().contains("Error"),
             qPrintable(console()));

    // Removed, a page stays away at the next start.
    for (const char *removed : {"more", "gone"}) {
        UserAnswers answers;
        answers.menu("Remove");
        rightClickTitle(removed, answers);
    }
    QCOMPARE(titles(), (QStringList{"Current", "System", "lib"}));
    start();
    QCOMPARE(titles(), (QStringList{"Current", "System", "lib"}));
    QVERIFY(!console().contains("not restored") && !console().contains("left out"));
}

// Every place that resolves a reference names the missing page and how to
// add it; with the page added as it says, the design compiles.
void TestLibraryPages::unknownPageSaysHowToAddIt()
{
    start();
    window->openCommandLineFile(dir->filePath("demo/top.model"));
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QString("top"));
    Graph *view = tab()->currentDesign()->graph;
    Vymodule *top = view->scene->topModule;
    QCOMPARE(top->modules.size(), 3);

    QTest::keyClick(window.get(), Qt::Key_F4);
    QTRY_VERIFY2(console().contains("Error: " + hint("lib/counter.model", "lib") + ", then compile again."),
                 qPrintable(console()));
    QVERIFY(!console().contains("is not exist"));

    Vymodule *adder = top->findModule("u_add");
    QVERIFY(adder);
    const QPoint centre = view->mapFromScene(adder->mapToScene(adder->rect.center()));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY2(console().contains("Open skipped: " + hint("lib/adder.model", "lib")), qPrintable(console()));
    QCOMPARE(tab()->count(), 1);

    menuAction(window.get(), "Refresh")->trigger();
    for (const char *model : {"lib/counter.model", "lib/adder.model", "lib/mux2.model"})
        QVERIFY2(console().contains("Refresh skipped: " + hint(model, "lib")), qPrintable(console()));
    QCOMPARE(top->modules.size(), 3);

    // A pick from a page of another run, placed by a click on the canvas
    // where the design itself is the topmost item.
    QPoint free;
    for (int y = 20; y < 400 && free.isNull(); y += 20) {
        for (int x = 40; x < 660 && free.isNull(); x += 20) {
            const QPoint at = view->mapFromScene(top->mapToScene(QPointF(x, y)));
            const QList<QGraphicsItem *> under = view->items(at);
            if (!under.isEmpty() && under.first() == top)
                free = at;
        }
    }
    QVERIFY(!free.isNull());
    tab()->recieve_tool("lib/adder.model");
    menuAction(window.get(), "Select")->trigger();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, free);
    QVERIFY2(console().contains("Add model fail: " + hint("lib/adder.model", "lib")), qPrintable(console()));
    QCOMPARE(top->modules.size(), 3);

    addPage("lib", dir->filePath("demo/lib"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const int said = console().count("there is no library page");
    QTest::keyClick(window.get(), Qt::Key_F4);
    waitForProcess(dir->filePath("demo/top.vvp"));
    QCOMPARE(console().count("there is no library page"), said);
    QVERIFY2(console().contains("Generating " + dir->filePath("demo/verilog/adder.v")), qPrintable(console()));
}

// A page named "open lib" would turn each pick into an open request: Add
// refuses the name and says why; the picks of other pages stay picks.
void TestLibraryPages::pageNamesAreNoCommands()
{
    start();
    const int tabs = tab()->count();
    {
        UserAnswers answers;
        answers.menu("Add");
        answers.addLibrary("open lib", dir->filePath("demo/lib"));
        answers.messageBox("OK");
        rightClickTitle("System", answers);
        QCOMPARE(answers.boxes, QStringList{"The library open lib is not added.|A library name cannot hold blanks."});
    }
    QCOMPARE(titles(), (QStringList{"Current", "System"}));
    QVERIFY(!libraryMap.contains("open lib"));
    QVERIFY(Platform::libraryPages().isEmpty());

    addPage("openlib", dir->filePath("demo/lib"));
    Tools *list = page("openlib");
    window->toolBox->toolBox->setCurrentWidget(list);
    QTRY_COMPARE(list->count(), 3);
    QListWidgetItem *item = list->findItems("adder", Qt::MatchExactly).value(0);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    QTRY_COMPARE(tab()->pendingModel, QString("openlib/adder.model"));
    QCOMPARE(tab()->count(), tabs);
}

QTEST_MAIN(TestLibraryPages)
#include "tst_librarypages.moc"
