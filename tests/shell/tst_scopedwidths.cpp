// The width of each end of a wire is worked out where the block that
// declares the port stands: a port of the design in the design's own
// Parameters, a port of a drawn block in the block's, a port of a placed
// model in the model's defaults with the values its instance passes. Where
// both widths are known and differ, Compile refuses the wire with a numbered
// Error and starts nothing; widths that agree, written in other forms, pass
// and compile clean under iverilog -Wall; a width the check cannot work out
// passes, and iverilog judges it. Through the real window, real files in a
// temporary folder, real iverilog.
#include <QtTest>
#include <QSignalSpy>

#include "designdocument.h"
#include "model/examplebuilder.h"
#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/widthdesigns.h"
#include "vyport.h"

namespace {

// What the design of a row is made of.
struct Shape {
    QString topParameters;
    QString topDatasize; // of the design's ports i and o
    QString topCode;
    bool placed = false;      // u1 (and u2) placing m.model, or drawn blocks
    QString childParameters;  // of m.model, or of the drawn block u1
    QString childDatasize;    // of the ports a and y of u1 (and u2)
    QString childCode;        // besides "assign y = a;"
    QString instance;         // the Parameters of the placed u1, when not as placed
    QString second;           // the Parameters of u2 between u1 and o; none when empty
};

// A child of top: the drawn block, or m.model placed.
Vymodule *child(Vymodule *top, const QString &folder, const Shape &shape, const QString &name,
                const QString &parameters, double x)
{
    Vymodule *block = nullptr;
    if (shape.placed) {
        block = ExampleBuilder::place(top, folder + "/m.model", "Current/m.model", name, x, 150);
        if (block && !parameters.isNull())
            block->setPropertyValue("Parameters", parameters);
    } else {
        block = makeBlock(name, top);
        block->setPos(x, 150);
        block->setPropertyValue("Parameters", parameters);
        block->setPropertyValue("Code", shape.childCode + "assign y = a;");
        makePort(block, "a", "input", shape.childDatasize);
        makePort(block, "y", "output", shape.childDatasize);
        block->arrangePorts();
    }
    return block;
}

// top.model: i -> u1 -> (u2 ->) o, and m.model for the placed rows.
bool writeDesign(const QString &folder, const Shape &shape)
{
    if (shape.placed) {
        Vymodule *m = makeBlock("m");
        m->setPropertyValue("File", "Current/m.model");
        m->setPropertyValue("Parameters", shape.childParameters);
        m->setPropertyValue("Code", shape.childCode + "assign y = a;");
        makePort(m, "a", "input", shape.childDatasize);
        makePort(m, "y", "output", shape.childDatasize);
        m->arrangePorts();
        const bool written = DesignDocument(m).save(folder + "/m.model");
        delete m;
        if (!written)
            return false;
    }
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    top->setPropertyValue("Parameters", shape.topParameters);
    top->setPropertyValue("Code", shape.topCode);
    Vyport *i = makePort(top, "i", "input", shape.topDatasize);
    Vyport *o = makePort(top, "o", "output", shape.topDatasize);
    Vymodule *u1 = child(top, folder, shape, "u1",
                         shape.placed ? shape.instance : shape.childParameters, 150);
    Vymodule *u2 = shape.second.isEmpty() ? nullptr : child(top, folder, shape, "u2", shape.second, 350);
    bool written = u1 && (shape.second.isEmpty() || u2);
    if (written) {
        makeWire(i, u1->findPort("a"));
        if (u2) {
            makeWire(u1->findPort("y"), u2->findPort("a"), "u1_y");
            makeWire(u2->findPort("y"), o);
        } else {
            makeWire(u1->findPort("y"), o);
        }
        top->arrangePorts();
        written = DesignDocument(top).save(folder + "/top.model");
    }
    delete top;
    return written;
}

QString unequal(const QString &from, const QString &to)
{
    return "Port \"" + from + "\" and Port \"" + to + "\" Datasize are not equal.";
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class TestScopedWidths : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void widths_data();
    void widths();
};

void TestScopedWidths::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestScopedWidths::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
}

void TestScopedWidths::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

void TestScopedWidths::widths_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("verdict");    // refused, clean, or warned: iverilog -Wall says bits differ
    QTest::addColumn<QStringList>("errors"); // of a refused one

    const QStringList both{unequal("top>i", "top#u1>a"), unequal("top#u1>y", "top>o")};
    auto drawn = [](const QString &topParameters, const QString &topDatasize, const QString &childParameters,
                    const QString &childDatasize) {
        Shape s;
        s.topParameters = topParameters;
        s.topDatasize = topDatasize;
        s.childParameters = childParameters;
        s.childDatasize = childDatasize;
        return s;
    };
    auto placed = [&drawn](const QString &topParameters, const QString &topDatasize, const QString &defaults,
                           const QString &childDatasize, const QString &instance = QString()) {
        Shape s = drawn(topParameters, topDatasize, defaults, childDatasize);
        s.placed = true;
        s.instance = instance;
        return s;
    };

    QTest::newRow("a drawn block with a WIDTH of its own, narrower")
        << drawn("WIDTH=16", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0") << "refused" << both;
    QTest::newRow("a placed model whose default is narrower")
        << placed("WIDTH=16", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0") << "refused" << both;
    QTest::newRow("the instance passes the design's WIDTH to ports in numbers")
        << placed("WIDTH=16", "7:0", "WIDTH=8", "WIDTH-1:0", "WIDTH=WIDTH") << "refused" << both;
    QTest::newRow("the instance sets what a default is worked out from")
        << placed("", "7:0", "N=4;W=N*2", "W-1:0", "N=8;W=N*2") << "refused" << both;
    Shape between = drawn("", "7:0", "W=8", "W-1:0");
    between.second = "W=16";
    QTest::newRow("between two drawn blocks") << between << "refused"
                                              << QStringList{unequal("top#u1>y", "top#u2>a"),
                                                             unequal("top#u2>y", "top>o")};

    QTest::newRow("the design's parameter against numbers") << drawn("WIDTH=8", "WIDTH-1:0", "", "7:0") << "clean"
                                                            << QStringList();
    QTest::newRow("numbers against a drawn block's parameter") << drawn("", "7:0", "WIDTH=8", "WIDTH-1:0")
                                                               << "clean" << QStringList();
    QTest::newRow("one WIDTH in both, one value") << drawn("WIDTH=8", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0")
                                                  << "clean" << QStringList();
    QTest::newRow("a bare name against a count of bits") << drawn("W=8", "W", "", "8") << "clean" << QStringList();
    QTest::newRow("an override that makes the widths agree")
        << placed("WIDTH=16", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0", "WIDTH=16") << "clean" << QStringList();
    QTest::newRow("an override naming the design's parameter")
        << placed("WIDTH=16", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0", "WIDTH=WIDTH") << "clean" << QStringList();
    QTest::newRow("a default worked out from another")
        << placed("", "7:0", "N=4;W=N*2", "W-1:0") << "clean" << QStringList();
    QTest::newRow("a width by $clog2 and powers") << placed("D=256", "$clog2(D)-1:0", "N=2", "N**3-1:0") << "clean"
                                                  << QStringList();
    Shape agreeing = placed("W=16", "W-1:0", "W=8", "W-1:0", "W=16");
    agreeing.second = "W=16";
    QTest::newRow("between two placed models set alike") << agreeing << "clean" << QStringList();

    Shape fromCode = placed("N=16", "7:0", "", "N-1:0");
    fromCode.childCode = "localparam N = 8;\n";
    QTest::newRow("a width from the model's Code") << fromCode << "clean" << QStringList();
    Shape defparam = placed("WIDTH=16", "WIDTH-1:0", "WIDTH=8", "WIDTH-1:0");
    defparam.topCode = "defparam u1.WIDTH = 16;";
    QTest::newRow("a defparam in the design's Code") << defparam << "clean" << QStringList();
    Shape local = drawn("", "L", "", "7:0");
    local.topCode = "localparam L = 16;";
    QTest::newRow("a width from the design's Code, iverilog judges") << local << "warned" << QStringList();
}

void TestScopedWidths::widths()
{
    QFETCH(Shape, shape);
    QFETCH(QString, verdict);
    QFETCH(QStringList, errors);

    QVERIFY(writeDesign(dir->path(), shape));
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    QSignalSpy started(window->output->childProcess(), &QProcess::started);
    const int said = console().size();
    compileInWindow(window.get());
    const QString shown = console().mid(said);

    if (verdict == "refused") {
        for (int k = 0; k < errors.size(); ++k) {
            const QString line = QString("Error %1:").arg(k + 1) + errors.at(k);
            QVERIFY2(shown.contains(line), qPrintable(line + "\n---\n" + shown));
        }
        QVERIFY2(!shown.contains(QString("Error %1:").arg(errors.size() + 1)), qPrintable(shown));
        QCOMPARE(started.count(), 0);
        QVERIFY(!QFileInfo::exists(path("verilog")));
        return;
    }
    QCOMPARE(started.count(), 1);
    QVERIFY2(QFileInfo::exists(path("top.vvp")) && !shown.contains("rror"), qPrintable(shown));
    const QString warnings = wallWarnings(dir->path());
    const QString listing = "\n" + verilogListing(path("verilog"));
    if (verdict == "clean")
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings + listing));
    else
        QVERIFY2(warnings.contains("expects 8 bits, got 16"), qPrintable(warnings + listing));
}

QTEST_MAIN(TestScopedWidths)
#include "tst_scopedwidths.moc"
