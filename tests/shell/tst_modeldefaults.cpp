// A design placing a model twice, the first one's output wired to the
// second one's input: the design declares that net with the width of the
// model's port, worked out from the model's defaults and the block's own
// Parameters. Through the main window, Codeview and Compile answer at once
// whatever those texts are; defaults that cannot be worked out are named in
// an Error and Compile compiles nothing, the others compile clean with
// iverilog -Wall.
#include <QtTest>

#include "codeeditor.h"
#include "filestamp.h"
#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/widthdesigns.h"
#include "vyport.h"

class TestModelDefaults : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void netWidth_data();
    void netWidth();
};

void TestModelDefaults::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestModelDefaults::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestModelDefaults::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

void TestModelDefaults::netWidth_data()
{
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<QString>("datasize");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("failed");      // the parameter named in the Error, or none
    QTest::addColumn<QString>("declaration"); // of the net between the two blocks
    QTest::newRow("a default naming itself three times") << "W=W+W+W" << "W-1:0" << "" << "W" << "";
    QTest::newRow("a default naming itself twice") << "W=W+W" << "W-1:0" << "" << "W" << "";
    QTest::newRow("defaults naming each other") << "W=D;D=W" << "W-1:0" << "" << "W" << "";
    QTest::newRow("a value of the block pasted past the bound")
        << "W=8" << repeated("W", 300, "+") + ":0" << "W=" + repeated("1", 2500, "+") << "W" << "";
    QTest::newRow("17 defaults, each naming the one before three times")
        << chainOfParameters() << "P16+7:0" << "" << "" << "wire [(0)+7:0] u0_y;";
    QTest::newRow("a default naming a value of the block")
        << "N=2;W=N*2" << "W-1:0" << "N=4" << "" << "wire [(8)-1:0] u0_y;";
    QTest::newRow("a sized default, kept as written") << "W=4'd8" << "W-1:0" << "" << "" << "wire [(4'd8)-1:0] u0_y;";
}

void TestModelDefaults::netWidth()
{
    QFETCH(QString, defaults);
    QFETCH(QString, datasize);
    QFETCH(QString, instance);
    QFETCH(QString, failed);
    QFETCH(QString, declaration);

    QVERIFY(writeModule(path("m.model"), "m", defaults, datasize));
    Vymodule *design = makeBlock("top");
    design->setPropertyValue("File", "Current/top.model");
    Vyport *in = makePort(design, "i", "input", "8");
    Vyport *out = makePort(design, "o", "output", "8");
    Vymodule *u[2];
    for (int n = 0; n < 2; ++n) {
        u[n] = makeModel(QString("u%1").arg(n), design, "m", "Current/m.model");
        u[n]->setPos(150 + 250 * n, 150);
        u[n]->setPropertyValue("Parameters", instance);
        makePort(u[n], "a", "input", datasize);
        makePort(u[n], "y", "output", datasize);
        u[n]->arrangePorts();
    }
    design->arrangePorts();
    makeWire(u[0]->findPort("y"), u[1]->findPort("a"));
    // The ends of the chain match the widths of the rows that compile.
    makeWire(in, u[0]->findPort("a"));
    makeWire(u[1]->findPort("y"), out);
    QVERIFY(DesignDocument(design).save(path("top.model")));
    delete design;

    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));

    menuAction(window.get(), "Codeview")->trigger();
    const QString code = tab()->codeWindow->toPlainText();
    QVERIFY2(code.contains("endmodule    //top"), qPrintable(code.left(2000)));
    QVERIFY2(code.size() < 20000, qPrintable(code.left(2000)));

    const int said = console().size();
    compileInWindow(window.get());
    const QString shown = console().mid(said);
    if (!failed.isEmpty()) {
        QVERIFY2(shown.contains("Error: parameter " + failed + " of block u0 can not be worked out for the width of net "),
                 qPrintable(shown.left(2000)));
        QVERIFY2(shown.contains("Error: the Verilog files of top were not all generated, nothing was compiled."),
                 qPrintable(shown.left(2000)));
        QVERIFY(!QFileInfo::exists(path("top.vvp")));
        return;
    }
    QVERIFY2(QFileInfo::exists(path("top.vvp")) && !shown.contains("rror"), qPrintable(shown));
    const QString generated = QString::fromUtf8(bytesOf(path("verilog/top.v")));
    QVERIFY2(generated.contains("\t" + declaration + "\n"), qPrintable(generated));
    QVERIFY2(code.contains("\t" + declaration + "\n"), qPrintable(code));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
}

QTEST_MAIN(TestModelDefaults)
#include "tst_modeldefaults.moc"
