// Outputs a design's Code drives through a concatenation, "assign {cout,
// sum} = a + b;", through the main window. On a net a child's output drives
// too, Compile refuses the design with the numbered Error of two drivers
// and starts no compiler. On a net of its own the assigned output leads and
// the one drawn beside it follows: the bench compiles clean with iverilog
// -Wall and simulates to the sum.
#include <QtTest>
#include <QSignalSpy>

#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/widthdesigns.h"

class TestConcatenatedOutputs : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void secondDriverRefused();
    void followerSimulates();

private:
    // add.model: inputs a and b, outputs copy, sum and cout, the Code's
    // concatenation driving cout and sum; copy and cout both feed the
    // input of a placed carry model u1, whose output is y. With a second
    // driver, a second carry model u2 drives cout from the input ci.
    bool writeAdder(bool secondDriver);
};

void TestConcatenatedOutputs::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty() || QStandardPaths::findExecutable("vvp").isEmpty())
        QFAIL("iverilog and vvp are needed");
}

void TestConcatenatedOutputs::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
    QVERIFY(writeModule(path("carry.model"), "carry", "", "1"));
}

void TestConcatenatedOutputs::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

bool TestConcatenatedOutputs::writeAdder(bool secondDriver)
{
    Vymodule *add = makeBlock("add");
    add->setPropertyValue("File", "Current/add.model");
    add->setPropertyValue("Code", "assign {cout, sum} = a + b;");
    makePort(add, "a", "input", "4");
    makePort(add, "b", "input", "4");
    Vyport *copy = makePort(add, "copy", "output", "1");
    makePort(add, "sum", "output", "4");
    Vyport *cout = makePort(add, "cout", "output", "1");
    Vyport *y = makePort(add, "y", "output", "1");
    Vymodule *u1 = makeModel("u1", add, "carry", "Current/carry.model");
    Vyport *in = makePort(u1, "a", "input", "1");
    // copy first on the net: without the Code's reading it would lead.
    makeWire(copy, in);
    makeWire(cout, in);
    makeWire(makePort(u1, "y", "output", "1"), y);
    if (secondDriver) {
        Vymodule *u2 = makeModel("u2", add, "carry", "Current/carry.model");
        makeWire(makePort(add, "ci", "input", "1"), makePort(u2, "a", "input", "1"));
        makeWire(makePort(u2, "y", "output", "1"), cout);
    }
    add->arrangePorts();
    const bool saved = DesignDocument(add).save(path("add.model"));
    delete add;
    return saved;
}

void TestConcatenatedOutputs::secondDriverRefused()
{
    QVERIFY(writeAdder(true));
    showWindow(Until::Active);
    window->openCommandLineFile(path("add.model"));
    QCOMPARE(top()->name(), QString("add"));
    QSignalSpy sent(tab(), SIGNAL(send_msg(QString)));
    const int said = console().size();
    compileInWindow(window.get());
    const QString shown = console().mid(said);
    QVERIFY2(shown.contains("Error 1:Ports \"add#u2>y\" and \"add>cout\" drive one net, which can have only one "
                            "driver.\n\tPlease remove a wire, so that one port drives the net."),
             qPrintable(shown));
    for (const QList<QVariant> &call : qAsConst(sent))
        QVERIFY2(!call.value(0).toString().startsWith('<'), qPrintable(call.value(0).toString()));
    QVERIFY(!QFileInfo::exists(path("add.vvp")));
    QVERIFY(!QFileInfo::exists(path("verilog/add.v")));
}

void TestConcatenatedOutputs::followerSimulates()
{
    QVERIFY(writeAdder(false));
    Vymodule *tb = makeBlock("tb", nullptr, "testbench");
    tb->setPropertyValue("File", "Current/tb.test");
    Vymodule *u = makeModel("u", tb, "add", "Current/add.model");
    for (const char *name : {"a", "b"})
        makeWire(makePort(tb, name, "input", "4", "reg"), makePort(u, name, "input", "4"));
    for (const QString name : {"copy", "sum", "cout", "y"}) {
        const QString width = name == "sum" ? "4" : "1";
        makeWire(makePort(u, name, "output", width), makePort(tb, name, "output", width));
    }
    const QString show = "\t#1 $display(\"sum=%b cout=%b copy=%b y=%b\", sum, cout, copy, y);\n";
    tb->setPropertyValue("Code", "initial begin\n\ta = 4'd9; b = 4'd8;\n" + show + "\ta = 4'd3; b = 4'd4;\n" + show
                                         + "\t$finish;\nend");
    tb->arrangePorts();
    QVERIFY(DesignDocument(tb).save(path("tb.test")));
    delete tb;

    showWindow(Until::Active);
    window->openCommandLineFile(path("tb.test"));
    QCOMPARE(top()->name(), QString("tb"));
    compileInWindow(window.get());
    QVERIFY2(QFileInfo::exists(path("tb.vvp")) && !console().contains("rror"), qPrintable(console()));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));

    const int said = console().size();
    menuAction(window.get(), "Run")->trigger();
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY_WITH_TIMEOUT(console().mid(said).contains("sum=0111") && process->state() == QProcess::NotRunning,
                             30000);
    const QString shown = console().mid(said);
    QVERIFY2(shown.contains("sum=0001 cout=1 copy=1 y=1") && shown.contains("sum=0111 cout=0 copy=0 y=0"),
             qPrintable(shown + "\n" + verilogListing(path("verilog"))));
}

QTEST_MAIN(TestConcatenatedOutputs)
#include "tst_concatenatedoutputs.moc"
