// The model files a build reads are judged by the rules that guard what the
// generator writes, as the open design is: a Datatype, a Datasize or a Name
// in a model file (or a model of a model) that the generator would write
// into a file iverilog refuses stops Compile and Run with a numbered Error
// naming the file and the item, before anything is written and before any
// process starts. The same files with everyday values compile clean under
// iverilog -Wall. Create Test reads no model file; the bench it makes is
// refused at its own build. Real files in a temporary folder, the real
// window, real iverilog.
#include <QtTest>
#include <QSignalSpy>

#include <memory>

#include "designdocument.h"
#include "platform.h"
#include "propertyowner.h"
#include "model/examplebuilder.h"
#include "shell/mainwindowfixture.h"
#include "shell/useranswers.h"
#include "shell/widthdesigns.h"
#include "vyport.h"

namespace {

// m.model: W=4, a W wide, y W-1:0, y follows a. n.model: the inverter of
// four bits, its output named like the module, as Verilog allows. k.model
// places n as u_n between its a and y.
bool writeModels(const QString &folder)
{
    if (!writeModule(folder + "/m.model", "m", "W=4", "W"))
        return false;
    Vymodule *n = makeBlock("n");
    n->setPropertyValue("File", "Current/n.model");
    n->setPropertyValue("Code", "always @(*) n = ~a;");
    makePort(n, "a", "input", "4");
    makePort(n, "n", "output", "3:0", "reg");
    n->arrangePorts();
    bool written = DesignDocument(n).save(folder + "/n.model");
    delete n;
    Vymodule *k = makeBlock("k");
    k->setPropertyValue("File", "Current/k.model");
    Vyport *a = makePort(k, "a", "input", "4");
    Vyport *y = makePort(k, "y", "output", "4");
    Vymodule *inner = ExampleBuilder::place(k, folder + "/n.model", "Current/n.model", "u_n", 200, 150);
    written = written && inner && inner->findPort("a") && inner->findPort("n");
    if (written) {
        makeWire(a, inner->findPort("a"));
        makeWire(inner->findPort("n"), y);
        k->arrangePorts();
        written = DesignDocument(k).save(folder + "/k.model");
    }
    delete k;
    return written;
}

// top.model: i -> u1 (m) -> u2 (k) -> o, all four bits.
bool writeTop(const QString &folder)
{
    Vymodule *top = makeBlock("top");
    top->setPropertyValue("File", "Current/top.model");
    Vyport *i = makePort(top, "i", "input", "4");
    Vyport *o = makePort(top, "o", "output", "4");
    Vymodule *u1 = ExampleBuilder::place(top, folder + "/m.model", "Current/m.model", "u1", 150, 150);
    Vymodule *u2 = ExampleBuilder::place(top, folder + "/k.model", "Current/k.model", "u2", 350, 150);
    bool written = u1 && u2;
    if (written) {
        makeWire(i, u1->findPort("a"));
        makeWire(u1->findPort("y"), u2->findPort("a"), "u1_y");
        makeWire(u2->findPort("y"), o);
        top->arrangePorts();
        written = DesignDocument(top).save(folder + "/top.model");
    }
    delete top;
    return written;
}

// An item of a design by its path ("m", "m>a").
QGraphicsItem *itemAt(Vymodule *top, const QString &path)
{
    return path == top->name() ? top : DesignDocument::resolvePath(path, top);
}

void setValue(QGraphicsItem *item, const QString &property, const QString &value)
{
    PropertyOwner *owner = PropertyOwner::ofItem(item);
    QVERIFY(owner);
    if (property == "Name")
        owner->setPropertyValueAt(0, value);
    else
        owner->setPropertyValue(property, value);
}

// "file|item|property|value": the value written into the file, as another
// program or an older version might have left it.
void editFile(const QString &folder, const QString &edit)
{
    const QStringList parts = edit.split('|');
    QCOMPARE(parts.size(), 4);
    const QString file = folder + "/" + parts.at(0);
    DesignDocument reader;
    QVERIFY(reader.open(file));
    reader.readModule(nullptr, reader.element);
    std::unique_ptr<Vymodule> top(qgraphicsitem_cast<Vymodule *>(reader.root));
    QVERIFY(top);
    QGraphicsItem *item = itemAt(top.get(), parts.at(1));
    QVERIFY2(item, qPrintable(parts.at(1)));
    setValue(item, parts.at(2), parts.at(3));
    QVERIFY(DesignDocument(top.get()).save(file));
}

QString inFile(const QString &file, const QString &error)
{
    return "In the model file " + file + ": " + error;
}

QString unknownType(const QString &path, const QString &value)
{
    return "Datatype \"" + value + "\" of \"" + path
           + "\" is not a data type the Verilog generator knows.\n\tPlease choose wire or reg.";
}

QString datasizeError(const QString &path, const QString &value)
{
    return "Datasize \"" + value + "\" of \"" + path + "\" is not a width or a range of constant expressions.\n\t"
           "Please give a number of bits, a parameter name, or a range such as 7:0 or WIDTH-1:0.";
}

QString sameName(const QString &path)
{
    return "Two objects using the same name:\"" + path + "\" and \"" + path
           + "\"\n\tPlease change name for one of them.";
}

} // namespace

class TestModelFileValues : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refused_data();
    void refused();
    void everydayFilesCompile();
    void createTestReadsNoModelFile();

private:
    // The command from the menu: what it added to the console; *started
    // counts the processes the console started.
    QString command(const QString &word, int *started);
};

void TestModelFileValues::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestModelFileValues::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
    QVERIFY(writeModels(dir->path()));
    QVERIFY(writeTop(dir->path()));
}

void TestModelFileValues::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

QString TestModelFileValues::command(const QString &word, int *started)
{
    QSignalSpy spy(window->output->childProcess(), &QProcess::started);
    const int said = console().size();
    menuAction(window.get(), word)->trigger();
    *started = spy.count();
    return console().mid(said);
}

void TestModelFileValues::refused_data()
{
    QTest::addColumn<QStringList>("edits");  // "file|item|property|value", into the files
    QTest::addColumn<QString>("typed");      // "file|item|property|value", in the file's open tab
    QTest::addColumn<QString>("command");    // Compile or Run
    QTest::addColumn<QStringList>("errors"); // Error 1, 2 ...; <F> the project folder

    const QString m = "<F>/m.model";
    const QString n = "<F>/n.model";
    QTest::newRow("a port Datatype wier") << QStringList{"m.model|m>a|Datatype|wier"} << QString() << "Compile"
                                          << QStringList{inFile(m, unknownType("m>a", "wier"))};
    QTest::newRow("a range 3 downto 0") << QStringList{"m.model|m>y|Datasize|3 downto 0"} << QString() << "Compile"
                                        << QStringList{inFile(m, datasizeError("m>y", "3 downto 0"))};
    QTest::newRow("two ports of one Name") << QStringList{"m.model|m>y|Name|a"} << QString() << "Compile"
                                           << QStringList{inFile(m, sameName("m>a"))};
    QTest::newRow("two ports of one Name in a model of a model")
        << QStringList{"n.model|n>n|Name|a"} << QString() << "Compile" << QStringList{inFile(n, sameName("n>a"))};
    QTest::newRow("a port Datatype wier in a model of a model, at Run")
        << QStringList{"n.model|n>a|Datatype|wier"} << QString() << "Run"
        << QStringList{inFile(n, unknownType("n>a", "wier"))};
    QTest::newRow("the numbers run on through the files")
        << QStringList{"m.model|m>a|Datatype|wier", "m.model|m>y|Datasize|3 downto 0", "n.model|n>a|Datatype|wier"}
        << QString() << "Compile"
        << QStringList{inFile(m, unknownType("m>a", "wier")), inFile(m, datasizeError("m>y", "3 downto 0")),
                       inFile(n, unknownType("n>a", "wier"))};
    QTest::newRow("after an Error of the open design")
        << QStringList{"top.model|top>i|Datatype|foo", "m.model|m>a|Datatype|wier"} << QString() << "Compile"
        << QStringList{unknownType("top>i", "foo"), inFile(m, unknownType("m>a", "wier"))};
    QTest::newRow("a model file's names before its values")
        << QStringList{"m.model|m>a|Datatype|wier", "m.model|m>y|Name|a"} << QString() << "Compile"
        << QStringList{inFile(m, sameName("m>a"))};
    QTest::newRow("a model open in a tab, changed there") << QStringList() << "m.model|m>a|Datatype|wier"
                                                          << "Compile"
                                                          << QStringList{inFile(m, unknownType("m>a", "wier"))};
}

// The files stay as they are; the command says why it stops, writes
// nothing and starts nothing.
void TestModelFileValues::refused()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(QStringList, errors);

    for (const QString &edit : qAsConst(edits))
        editFile(dir->path(), edit);
    showWindow(Until::Active);
    if (!typed.isEmpty()) {
        const QStringList parts = typed.split('|');
        window->openCommandLineFile(path(parts.at(0)));
        QCOMPARE(top()->name(), QString("m"));
        setValue(itemAt(top(), parts.at(1)), parts.at(2), parts.at(3));
        QVERIFY(tab()->currentDesign()->isChanged());
        // Beside it, as Open does: the start-up design alone gives way.
        QVERIFY(tab()->openFile(path("top.model")));
    } else {
        window->openCommandLineFile(path("top.model"));
    }
    QCOMPARE(top()->name(), QString("top"));

    int started = -1;
    const QString shown = this->command(command, &started);
    for (int k = 0; k < errors.size(); ++k) {
        const QString line = QString("Error %1:").arg(k + 1) + QString(errors.at(k)).replace("<F>", dir->path());
        QVERIFY2(shown.contains(line), qPrintable(line + "\n---\n" + shown));
    }
    QVERIFY2(!shown.contains(QString("Error %1:").arg(errors.size() + 1)), qPrintable(shown));
    QCOMPARE(started, 0);
    QVERIFY(!QFileInfo::exists(path("verilog")));
    QVERIFY(!QFileInfo::exists(path("top.vvp")));
    if (!typed.isEmpty())
        QVERIFY2(shown.contains("Saved " + path("m.model") + "."), qPrintable(shown));
}

// The files as written: Compile generates each model once and compiles
// them clean under iverilog -Wall.
void TestModelFileValues::everydayFilesCompile()
{
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    compileInWindow(window.get());
    QVERIFY2(QFileInfo::exists(path("top.vvp")) && !console().contains("rror"), qPrintable(console()));
    for (const QString &file : QStringList{"top.v", "m.v", "k.v", "n.v"})
        QVERIFY2(QFileInfo::exists(path("verilog/") + file), qPrintable(file));
    const QString warnings = wallWarnings(dir->path());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
}

// A bench copies the ports of the module in its tab: Create Test makes it
// whatever the model files hold. The bench's build, with the module placed
// in it, reads them through the module's file and refuses the one that is
// wrong, two files down.
void TestModelFileValues::createTestReadsNoModelFile()
{
    editFile(dir->path(), "n.model|n>a|Datatype|wier");
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
    const int tabs = tab()->count();
    const int said = console().size();
    view()->scene->createTestAction->trigger();
    QCOMPARE(tab()->count(), tabs + 1);
    QCOMPARE(top()->name(), QString("top_test[*]"));
    QVERIFY2(!console().mid(said).contains("rror"), qPrintable(console().mid(said)));
    QVERIFY(ExampleBuilder::place(top(), path("top.model"), "Current/top.model", "dut", 250, 150));

    UserAnswers answers;
    answers.file(path("top_test.test"));
    int started = -1;
    const QString shown = command("Compile", &started);
    QVERIFY(answers.done());
    const QString error = "Error 1:" + inFile(path("n.model"), unknownType("n>a", "wier"));
    QVERIFY2(shown.contains(error), qPrintable(error + "\n---\n" + shown));
    QVERIFY2(!shown.contains("Error 2:"), qPrintable(shown));
    QCOMPARE(started, 0);
    QVERIFY(!QFileInfo::exists(path("verilog")));
}

QTEST_MAIN(TestModelFileValues)
#include "tst_modelfilevalues.moc"
