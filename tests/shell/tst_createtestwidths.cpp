// Create Test of a module whose ports use its own parameters, written with
// hostile Parameters texts, through the main window as a user meets it:
// each answers at once. Every bench made has the module's widths in numbers
// and compiles under iverilog -Wall with the module placed in it; one whose
// width cannot be worked out is not made, and the Error says where the
// working out stopped.
#include <QtTest>
#include <QListWidget>
#include <QToolBox>

#include "codeeditor.h"
#include "mousemove.h"
#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/useranswers.h"
#include "shell/widthdesigns.h"
#include "toolbox.h"
#include "tools.h"
#include "vyport.h"

class TestCreateTestWidths : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refused_data();
    void refused();
    void benchCompiles_data();
    void benchCompiles();

private:
    QPoint at(const QGraphicsItem *item, QPointF local) const
    {
        return view()->mapFromScene(item->mapToScene(local));
    }
    void openModule(const QString &parameters, const QString &datasize);
    void place(const QString &model);
    void connect(const Vyport *from, const Vyport *to);
};

void TestCreateTestWidths::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestCreateTestWidths::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestCreateTestWidths::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

// acc.model opened from the folder.
void TestCreateTestWidths::openModule(const QString &parameters, const QString &datasize)
{
    QVERIFY(writeModule(path("acc.model"), "acc", parameters, datasize));
    showWindow(Until::Active);
    window->openCommandLineFile(path("acc.model"));
    QCOMPARE(top()->name(), QString("acc"));
}

// A click on the model in the "Current" page, then one on the canvas.
void TestCreateTestWidths::place(const QString &model)
{
    Tools *current = nullptr;
    for (Tools *list : window->toolBox->findChildren<Tools *>()) {
        if (list->libraryName == "Current")
            current = list;
    }
    QVERIFY(current);
    window->toolBox->toolBox->setCurrentWidget(current);
    QTRY_VERIFY(!current->findItems(model, Qt::MatchExactly).isEmpty());
    QListWidgetItem *item = current->findItems(model, Qt::MatchExactly).first();
    current->scrollToItem(item);
    QTest::mouseClick(current->viewport(), Qt::LeftButton, Qt::NoModifier, current->visualItemRect(item).center());
    QTRY_COMPARE(tab()->pendingModel, "Current/" + model + ".model");
    const QRectF r = top()->rect;
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      at(top(), QPointF(r.center().x(), r.top() + r.height() * 0.3)));
    QCOMPARE(top()->modules.size(), 1);
}

// A Connect drag from one port to the other.
void TestCreateTestWidths::connect(const Vyport *from, const Vyport *to)
{
    menuAction(window.get(), "Connect")->trigger();
    const int wires = top()->wires.size();
    const QPoint a = at(from, from->rect.center());
    const QPoint b = at(to, to->rect.center());
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, a);
    mouseMoveHeld(view()->viewport(), b);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY2(top()->wires.size() == wires + 1, qPrintable(console()));
}

void TestCreateTestWidths::refused_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("datasize");
    QTest::addColumn<QString>("stopped");
    const QString brackets = repeated("(", 100000) + "8" + repeated(")", 100000);
    QTest::newRow("a parameter naming itself") << "W=W+W+W" << "W-1:0" << "W";
    QTest::newRow("100,000 brackets") << "W=" + brackets << "W-1:0" << "W";
    QTest::newRow("a width of 100,000 brackets")
        << "W=8" << repeated("(", 100000) + "W-1" + repeated(")", 100000) + ":0" << "W";
    // iverilog gives the port 33 bits: N is worked out wide enough to lose
    // no bit, and $clog2 of a negative number is its width.
    QTest::newRow("$clog2 of a parameter of operators below zero") << "N=0-1" << "$clog2(N)-1:0" << "N";
}

// No bench that names a parameter it does not declare: the Error names the
// port and where the working out stopped, shortened, and no tab is added.
// The module compiles as it is: the compiler answers whatever the text, and
// so does the program.
void TestCreateTestWidths::refused()
{
    QFETCH(QString, parameters);
    QFETCH(QString, datasize);
    QFETCH(QString, stopped);
    openModule(parameters, datasize);
    compileInWindow(window.get());
    const int tabs = tab()->count();
    const int said = console().size();
    view()->scene->createTestAction->trigger();
    QCOMPARE(tab()->count(), tabs);
    QCOMPARE(top()->name(), QString("acc"));
    const QString shown = console().mid(said);
    QVERIFY2(shown.contains("Error: the width ")
                 && shown.contains(" of port a can not be worked out from the Parameters of acc (stopped at " + stopped
                                   + "), so no test bench was made"),
             qPrintable(shown.left(2000)));
    QVERIFY2(shown.size() < 1000, qPrintable(shown.left(2000)));
}

void TestCreateTestWidths::benchCompiles_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("datasize");
    QTest::addColumn<QString>("bench");
    QTest::newRow("17 parameters, each naming the one before three times")
        << chainOfParameters() << "P16+7:0" << "7:0";
    QTest::newRow("ten powers of one to 2147483647")
        << "W=" + repeated("1**2147483647", 10, "+") << "W-1:0" << "9:0";
    QTest::newRow("powers grouped left to right") << "W=2**3**2" << "W-1:0" << "63:0";
    QTest::newRow("$clog2 of minus one") << "N=-1" << "$clog2(N)-1:0" << "31:0";
    QTest::newRow("a parameter of operators below zero") << "N=0-1;W=N*(0-8)" << "W+N:0" << "7:0";
    QTest::newRow("$clog2 of operators below zero in a parameter") << "N=$clog2(0-1)" << "N-1:0" << "31:0";
    QTest::newRow("parameters separated by commas") << "WIDTH=8, DEPTH=4" << "WIDTH*DEPTH-1:0" << "31:0";
    QTest::newRow("sized and based literals")
        << "A=8'd8; B='hFF; C=4'b1010; D=1_000" << "A+B+C+D-1:0" << "1272:0";
    QTest::newRow("a condition of comparisons")
        << "DEPTH=16;LOG=(DEPTH <= 2) ? 1 : $clog2(DEPTH)" << "LOG-1:0" << "3:0";
    QTest::newRow("a type and a range before the name") << "[7:0] W = 8'd12; integer N = 4" << "W-N-1:0" << "7:0";
    QTest::newRow("a condition in a bound") << "W=8" << "W > 1 ? W - 1 : 0 : 0" << "7:0";
    QTest::newRow("a string beside the widths") << "W=8; INIT_FILE = \"mem.hex\"" << "W-1:0" << "7:0";
}

// The bench has the module's widths in numbers and compiles; with the
// module placed and wired in it, iverilog -Wall finds no width that differs.
void TestCreateTestWidths::benchCompiles()
{
    QFETCH(QString, parameters);
    QFETCH(QString, datasize);
    QFETCH(QString, bench);
    openModule(parameters, datasize);
    view()->scene->createTestAction->trigger();
    QCOMPARE(top()->name(), QString("acc_test[*]"));
    Vyport *a = top()->findPort("a");
    Vyport *y = top()->findPort("y");
    QVERIFY(a && y);
    QCOMPARE(a->propertyValue("Datasize"), bench);
    QCOMPARE(y->propertyValue("Datasize"), bench);

    place("acc");
    if (QTest::currentTestFailed())
        return;
    Vymodule *dut = top()->modules.first();
    connect(a, dut->findPort("a"));
    connect(dut->findPort("y"), y);
    // The stimulus typed on the Code page.
    Design *design = tab()->currentDesign();
    design->setCurrentIndex(1);
    design->editor->setFocus();
    QTest::keyClicks(design->editor, "initial #1 $finish;");
    design->setCurrentIndex(0);
    {
        UserAnswers answers;
        answers.file(path("acc_test.test"));
        menuAction(window.get(), "Save")->trigger();
        QVERIFY(answers.done());
    }
    compileInWindow(window.get());
    QVERIFY2(QFileInfo::exists(path("acc_test.vvp")) && !console().contains("rror"), qPrintable(console()));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog")).left(4000)));
}

QTEST_MAIN(TestCreateTestWidths)
#include "tst_createtestwidths.moc"
