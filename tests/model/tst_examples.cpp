/*
 * Checks the committed counter_demo example project against ExampleBuilder and against the loaders
 * that read it back. init maps the "Current" page and the builder's library page into libraryMap
 * before each test, so references such as "Current/top.model" and the children's "lib/..." files
 * resolve to the project on disk. The writer is compared file by file with the committed tree.
 * Then the three library models, the top design, the test bench and a refresh from file are read
 * and checked port by port and wire by wire.
 */
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "designdocument.h"
#include "designtree.h"
#include "examplebuilder.h"
#include "globals.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

// The example project is written by ExampleBuilder. To write it anew:
//   VYREX_WRITE_EXAMPLES=<repo>/examples/counter_demo ./tst_examples regenerate

namespace {

// VY_TEST_DATA is a string literal joined at compile time to the relative path, so the project is
// found from the test data folder wherever the build runs.
const QString Project = QStringLiteral(VY_TEST_DATA "/../../examples/counter_demo");

using namespace DesignTree;

// Counts the Wire elements anywhere below the root of the XML file, as the reference for how many
// wires a loader must return. It gives -1 when the file cannot be opened or parsed, which no wire
// list size can equal.
int wireElements(const QString &path)
{
    QDomDocument doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return -1;
    return doc.documentElement().elementsByTagName("Wire").count();
}

// Port names in the order the block holds them, so the comparisons also check port order.
QStringList portNames(const Vymodule *block)
{
    QStringList names;
    for (Vyport *p : block->ports)
        names << p->name();
    return names;
}

// Renders a wire as "from -> to" item paths, e.g. "top>clk -> top#u_cnt>clk" for the clock wire of
// top.
QString connection(Vywire *w)
{
    return DesignDocument::itemPath(w->fromPort) + " -> " + DesignDocument::itemPath(w->toPort);
}

} // namespace

class TestExamples : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void regenerate();
    void writerGivesTheCommittedFiles_data();
    void writerGivesTheCommittedFiles();
    void libraryModels_data();
    void libraryModels();
    void topDesign();
    void testBench();
    void refreshChangesNothing();
};

// Runs before every test function; clearing first drops any page a previous test may have left
// behind.
void TestExamples::init()
{
    libraryMap.clear();
    libraryMap["Current"] = Project;
    libraryMap[ExampleBuilder::LibraryPage] = Project + "/lib";
}

// writeProject reports success with an empty string, so any message it returns fails the
// comparison and is shown in the output.
void TestExamples::regenerate()
{
    const QString target = qEnvironmentVariable("VYREX_WRITE_EXAMPLES");
    if (target.isEmpty())
        QSKIP("set VYREX_WRITE_EXAMPLES to a folder to write the example project there");
    QCOMPARE(ExampleBuilder::writeProject(target), QString());
}

void TestExamples::writerGivesTheCommittedFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : ExampleBuilder::files())
        QTest::newRow(qPrintable(file)) << file;
}

// Each row writes the whole project into a fresh temporary folder but compares only its own file,
// so a mismatch names the file it is in.
void TestExamples::writerGivesTheCommittedFiles()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    QCOMPARE(ExampleBuilder::writeProject(dir.path()), QString());
    QCOMPARE(fileTree(dir.filePath(file)), fileTree(Project + '/' + file));
}

void TestExamples::libraryModels_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("adder") << "adder" << QStringList{"a", "b", "sum"};
    QTest::newRow("counter") << "counter" << QStringList{"clk", "rst", "q"};
    QTest::newRow("mux2") << "mux2" << QStringList{"a", "b", "sel", "y"};
}

// Reads each library file twice: as a design, where it is a module with its own non-blank Code,
// and through DesignDocument as the model the library list and canvas use, where Type becomes
// "model" and Class the file name. Both views must list the same ports in the same order.
void TestExamples::libraryModels()
{
    QFETCH(QString, file);
    QFETCH(QStringList, ports);
    const QString path = Project + "/lib/" + file + ".model";

    Vymodule *design = readDesign(path);
    QVERIFY(design);
    QCOMPARE(design->name(), file);
    QCOMPARE(design->propertyValue("Type"), QString("module"));
    QVERIFY(!design->propertyValue("Code").trimmed().isEmpty());
    QCOMPARE(portNames(design), ports);
    delete design;

    // What the library list shows and the canvas places.
    DesignDocument d;
    QVERIFY(d.open(path));
    Vymodule *model = d.readModel(nullptr);
    QVERIFY(model);
    QCOMPARE(model->propertyValue("Type"), QString("model"));
    QCOMPARE(model->propertyValue("Class"), file);
    QCOMPARE(portNames(model), ports);
    // Output ports must sit on the right side of the placed model and every other direction on the
    // left.
    for (Vyport *p : model->ports)
        QVERIFY2(p->side == (p->propertyValue("Inout") == "output" ? "right" : "left"), qPrintable(p->name()));
    delete model;
}

void TestExamples::topDesign()
{
    const QString path = Project + "/top.model";
    Vymodule *top = readDesign(path);
    QVERIFY(top);
    QCOMPARE(top->name(), QString("top"));
    QCOMPARE(top->propertyValue("Type"), QString("module"));
    QCOMPARE(portNames(top), QStringList({"clk", "rst", "x", "sel", "y"}));
    QStringList children;
    for (Vymodule *m : top->modules)
        children << m->name() + ':' + m->propertyValue("Class") + ':' + m->propertyValue("File") + ':'
                        + m->propertyValue("Type");
    // Each entry is name:Class:File:Type; File stays relative to the project and resolves through
    // the pages set in init.
    QCOMPARE(children, QStringList({"u_cnt:counter:lib/counter.model:model", "u_add:adder:lib/adder.model:model",
                                    "u_mux:mux2:lib/mux2.model:model"}));
    for (Vymodule *m : top->modules) {
        // A child placed at its position with its own size must lie wholly inside the top block's
        // rectangle.
        QVERIFY(top->rect.contains(QRectF(m->pos(), m->rect.size())));
        for (Vyport *p : m->ports)
            QCOMPARE(p->propertyNameAt(Vyport::ConnectRow), QString("Connect"));
    }
    // Every wire of the file came back.
    QCOMPARE(top->wires.size(), wireElements(path));
    QStringList wires;
    for (Vywire *w : top->wires)
        wires << w->name() + ' ' + connection(w) + ' ' + w->propertyValue("Datasize");
    // The input x fans out to two wires that share the name top_x, one to the adder and one to the
    // mux. Datasize is 1 for clock, reset and select and 8 for the data wires.
    QCOMPARE(wires, QStringList({"top_clk top>clk -> top#u_cnt>clk 1", "top_rst top>rst -> top#u_cnt>rst 1",
                                 "u_cnt_q top#u_cnt>q -> top#u_add>a 8", "top_x top>x -> top#u_add>b 8",
                                 "top_x top>x -> top#u_mux>a 8", "u_add_sum top#u_add>sum -> top#u_mux>b 8",
                                 "top_sel top>sel -> top#u_mux>sel 1", "u_mux_y top#u_mux>y -> top>y 8"}));
    delete top;
}

void TestExamples::testBench()
{
    const QString path = Project + "/top_test.test";
    Vymodule *bench = readDesign(path);
    QVERIFY(bench);
    QCOMPARE(bench->name(), QString("top_test"));
    QCOMPARE(bench->propertyValue("Type"), QString("testbench"));
    QCOMPARE(bench->propertyValue("Time_Scale"), QString("1ns/1ps"));
    QVERIFY(bench->propertyValue("Code").contains("$display(\"PASS\")"));
    QCOMPARE(portNames(bench), QStringList({"clk", "rst", "x", "sel", "y"}));
    for (Vyport *p : bench->ports)
        QCOMPARE(p->propertyValue("Datatype"), QString(p->propertyValue("Inout") == "input" ? "reg" : "wire"));
    QCOMPARE(bench->modules.size(), 1);
    Vymodule *dut = bench->modules[0];
    QCOMPARE(dut->name(), QString("dut"));
    QCOMPARE(dut->propertyValue("Class"), QString("top"));
    // The device under test points at the top design through the "Current" page mapped in init.
    QCOMPARE(dut->propertyValue("File"), QString("Current/top.model"));
    QCOMPARE(portNames(dut), portNames(bench));
    QCOMPARE(bench->wires.size(), 5);
    // The count is checked both as a fixed 5 and against the file's Wire elements; the last wire
    // carries the dut's y output back to the bench port.
    QCOMPARE(bench->wires.size(), wireElements(path));
    QCOMPARE(connection(bench->wires.last()), QString("top_test#dut>y -> top_test>y"));
    delete bench;
}

void TestExamples::refreshChangesNothing()
{
    // The placed models resolve through their library references.
    Vymodule *top = readDesign(Project + "/top.model");
    QVERIFY(top);
    QStringList before;
    for (Vymodule *m : top->modules)
        before << m->name() + ' ' + portNames(m).join(',');
    const int wires = top->wires.size();
    // Rereads the top design and then each placed child from its file; child names, their port
    // lists and the top wire count must equal what the first load gave.
    top->refreshFromFile();
    for (Vymodule *m : top->modules)
        m->refreshFromFile();
    QStringList after;
    for (Vymodule *m : top->modules)
        after << m->name() + ' ' + portNames(m).join(',');
    QCOMPARE(after, before);
    QCOMPARE(top->wires.size(), wires);
    delete top;
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
