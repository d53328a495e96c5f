/*
 * Tests how DesignDocument writes Vymodule, Vyport and Vywire trees to design files and clipboard
 * text, and how it reads them back. The anonymous-namespace helpers build trees in three ways: by
 * hand (addPort, Sample), the way the canvas builds them (seatedPort, the builder functions), or
 * from literal XML text. The tests then round-trip them through files in QTemporaryDir folders.
 * Most tests save with saveDesign, read with readDesign or with open followed by readModule, and
 * compare fileTree results, port places, wire ends or reader warnings. init empties libraryMap
 * before every test, so library pages set by the refresh tests never carry over. main also serves
 * as a child run that saves one file again, which sameBytesInEveryRun uses.
 */
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "designdocument.h"
#include "designtree.h"
#include "globals.h"
#include "mousemove.h"
#include "specialfile.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Folder of the fixture designs, built from the VY_TEST_DATA macro at compile time; the trailing
// slash lets a fixture name be appended directly, as in Designs + "full.model".
const QString Designs = QStringLiteral(VY_TEST_DATA "/designs/");

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content; readModel's "empty file" row writes exactly such an empty array.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The QVERIFY here returns only from this helper on failure: the running test is marked failed but
// its caller goes on. The QFile closes, and so flushes, when it leaves scope at the end.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using namespace DesignTree;

// The temporary document is built around top and freed on return; top itself stays the caller's to
// delete, which every caller does after the save.
bool saveDesign(Vymodule *top, const QString &path)
{
    DesignDocument d(top);
    return d.save(path);
}

// Places a port at a raw local position and side with no snapping, unlike seatedPort. It names the
// port with setNameAsRead, which namesThatCutPaths shows is the one setter that accepts names such
// as "a.b".
Vyport *addPort(Vymodule *block, const QString &name, const QString &side, double x, double y,
                const QString &inout = QStringLiteral("input"))
{
    // Made with an empty name and the block as parent; the tests later free only the top block, so
    // each port is left for its block to delete.
    auto *p = new Vyport(QString(), block);
    // As a design file gives it, a Name such as a.b included.
    p->setNameAsRead(name);
    p->setPropertyValue("Inout", inout);
    p->side = side;
    p->setPos(x, y);
    return p;
}

// A snapshot of one port's side and local position, kept by value so it can be compared after the
// original items have been deleted and read back from a file.
struct Place
{
    QString side;
    QPointF pos;
};

// Lists the ports in block->ports order; callers compare entries index by index, so a read-back
// design must keep its ports in the same order.
QList<Place> places(const Vymodule *block)
{
    QList<Place> out;
    for (Vyport *p : block->ports)
        out.append({p->side, p->pos()});
    return out;
}

// Formats entry i for QVERIFY2 failure messages, for example "port 3 left (-10, 4)"; i must be a
// valid index of list.
QString describe(const QList<Place> &list, int i)
{
    return QString("port %1 %2 (%3, %4)").arg(i).arg(list[i].side).arg(list[i].pos.x()).arg(list[i].pos.y());
}

// A small design: top (300 x 200) holding u1 (160 x 160) holding inner,
// a port clk on u1, a port x on inner, a port p on top and a wire w.
struct Sample
{
    // The dotted port "a.b" can only be named through addPort's setNameAsRead; the resolvePath,
    // droppedWireIsReported and namesThatCutPaths tests rely on it. The wire w runs from p on the
    // top block to clk on u1.
    Sample()
    {
        top = new Vymodule("top", 300, 200);
        u1 = new Vymodule("u1", 160, 160, top);
        inner = new Vymodule("inner", 60, 60, u1);
        clk = addPort(u1, "clk", "left", -10, 40);
        dotted = addPort(u1, "a.b", "left", -10, 80);
        x = addPort(inner, "x", "right", 50, 20, "output");
        p = addPort(top, "p", "left", -10, 50);
        wire = new Vywire(p, clk);
        wire->setPropertyValueAt(Vywire::NameRow, "w");
    }
    // Deleting top alone frees the whole tree, so members that a test deletes itself must be
    // nulled or left out of the tree before this runs.
    ~Sample() { delete top; }
    // Maps a data-row key to its item; an unknown key, the empty one included, gives nullptr
    // through QMap::value, which the itemPath and resolvePath rows use for "no item".
    QGraphicsItem *byKey(const QString &key) const
    {
        const QMap<QString, QGraphicsItem *> items{{"top", top}, {"u1", u1}, {"inner", inner}, {"clk", clk},
                                                   {"x", x},     {"p", p},   {"wire", wire}, {"dotted", dotted}};
        return items.value(key);
    }
    Vymodule *top;
    Vymodule *u1;
    Vymodule *inner;
    Vyport *clk;
    Vyport *dotted;
    Vyport *x;
    Vyport *p;
    Vywire *wire;
};

// Designs built through the API the way the canvas builds them, for the
// save, open, save table.
Vyport *seatedPort(Vymodule *block, const QString &side, double x, double y, const QString &inout = "input")
{
    auto *p = new Vyport(QString(), block);
    p->setPropertyValue("Inout", inout);
    p->side = side;
    p->setPos(x, y);
    // A snap with zero drag seats the port on its side the way the canvas does after placing a
    // port; addPort leaves this step out and keeps the raw place.
    p->snapToSide(0, 0);
    return p;
}

// Wires every port of the child blocks to a port of its own down the
// left edge of the top block.
void wireToTop(Vymodule *top)
{
    // Gathers the ports of the direct child blocks in modules order. Port i then gets a new
    // left-edge top port at y = 30 + 25 * i, so the fourth end (i = 3) is wired from y 105.
    QList<Vyport *> ends;
    for (Vymodule *b : top->modules)
        ends += b->ports;
    for (int i = 0; i < ends.size(); ++i)
        new Vywire(seatedPort(top, "left", -10, 30 + 25 * i), ends[i]);
}

// Three unnamed blocks with three output ports each, then deletions and additions that reuse
// counts; the data row expects Name="module4" and Name="p3" among the written names.
Vymodule *repeatedAutoNames()
{
    auto *top = new Vymodule("top", 600, 400);
    QList<Vymodule *> blocks;
    for (int i = 0; i < 3; ++i) {
        auto *b = new Vymodule(QString(), 100, 100, top);
        b->setPos(100 + 150 * i, 100);
        for (int k = 0; k < 3; ++k)
            seatedPort(b, "right", 90, 20 + 25 * k, "output");
        blocks.append(b);
    }
    // Counts repeat after deletions; the names must not.
    delete blocks[1]->ports.first();
    seatedPort(blocks[1], "left", -10, 70);
    // The first block and its ports are gone before wireToTop runs, so only ports of the surviving
    // blocks get wires.
    delete blocks[0];
    auto *again = new Vymodule(QString(), 100, 100, top);
    again->setPos(100, 250);
    seatedPort(again, "left", -10, 40);
    seatedPort(again, "left", -10, 60);
    wireToTop(top);
    return top;
}

// Copies u1 to clipboard text once and pastes it twice into top. The data row expects the written
// file to hold Name="u2" and Name="u3", so the pasted copies do not keep the taken name u1.
Vymodule *pastedBlock()
{
    auto *top = new Vymodule("top", 600, 400);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    u1->setPos(50, 50);
    seatedPort(u1, "right", 90, 30, "output");
    seatedPort(u1, "left", -10, 50);
    // This document serves only to produce the text; each paste below uses a reader of its own,
    // and adopt then hands the read block to top.
    DesignDocument clip;
    const QString text = clip.toText(u1);
    for (int i = 0; i < 2; ++i) {
        DesignDocument paste;
        auto *copy = qgraphicsitem_cast<Vymodule *>(paste.fromText(text));
        // The position is set after adopt, so (200 + 150 * i, 200) is in top's coordinates: (200,
        // 200) and then (350, 200).
        top->adopt(copy);
        copy->setPos(200 + 150 * i, 200);
    }
    wireToTop(top);
    return top;
}

// Block c (100 x 100) gets two ports on each side, dragged 500 past each end of that side; block
// crowd gets four left ports at y 5, 15, 25 and 35. The data row expects Side="top" and
// Side="bottom" in the written file.
Vymodule *portsAtCorners()
{
    auto *top = new Vymodule("top", 600, 400);
    auto *c = new Vymodule("c", 100, 100, top);
    c->setPos(200, 100);
    // Dragged past both ends of every side.
    const struct { const char *side; double x, y, dx, dy; } drags[] = {
        {"left", -10, 40, 0, -500}, {"left", -10, 40, 0, 500}, {"right", 90, 40, 0, -500},
        {"right", 90, 40, 0, 500}, {"top", 40, -10, -500, 0}, {"top", 40, -10, 500, 0},
        {"bottom", 40, 90, -500, 0}, {"bottom", 40, 90, 500, 0}};
    // Each port is seated first and then snapped with its drag offset; for example the first left
    // port, at y 40, is pulled by dy -500, far above the block's top edge.
    for (const auto &d : drags)
        seatedPort(c, d.side, d.x, d.y)->snapToSide(d.dx, d.dy);
    // A crowded side: the last port arrangePorts places turns the corner.
    auto *crowd = new Vymodule("crowd", 100, 60, top);
    crowd->setPos(400, 250);
    for (int i = 0; i < 4; ++i)
        seatedPort(crowd, "left", -10, 5 + 10 * i);
    crowd->arrangePorts();
    wireToTop(top);
    return top;
}

// "became" turns into a model before its ports get the Connect values P12 and sum. "left" gets
// Connect "gone" while it is a model and is then turned back into a module. builtDesignsComeBack
// then checks that "gone" is absent from the written bytes.
Vymodule *typeChangeWithConnect()
{
    auto *top = new Vymodule("top", 600, 400);
    auto *became = new Vymodule("became", 100, 100, top);
    became->setPos(100, 100);
    Vyport *a = seatedPort(became, "left", -10, 30);
    Vyport *y = seatedPort(became, "right", 90, 30, "output");
    // Type is made model before the Connect values are set; connectKeptFromFile shows that a port
    // of a plain module has no Connect row (hasConnectRow) until its block becomes a model.
    became->setPropertyValue("Type", "model");
    a->setPropertyValue("Connect", "P12");
    y->setPropertyValue("Connect", "sum");
    auto *left = new Vymodule("left", 100, 100, top);
    left->setPos(300, 100);
    left->setPropertyValue("Type", "model");
    Vyport *b = seatedPort(left, "left", -10, 30);
    b->setPropertyValue("Connect", "gone");
    // Leaving model mode takes the Connect row with it, which is why the written file is expected
    // to hold no "gone".
    left->setPropertyValue("Type", "module");
    new Vywire(y, seatedPort(top, "right", 590, 30));
    new Vywire(seatedPort(top, "left", -10, 30), a);
    new Vywire(seatedPort(top, "left", -10, 60), b);
    return top;
}

// Repeats the design with empty names. The block's name is cleared explicitly, because
// repeatedAutoNames shows that blocks made with an empty name get automatic ones. The port is
// cleared through its Name row. The data row expects Name="" in the file.
Vymodule *emptyNames()
{
    auto *top = new Vymodule("top", 600, 400);
    auto *nameless = new Vymodule(QString(), 100, 100, top);
    nameless->setName(QString());
    nameless->setPos(100, 100);
    seatedPort(nameless, "left", -10, 30);
    auto *u1 = new Vymodule("u1", 100, 100, top);
    u1->setPos(300, 100);
    Vyport *blank = seatedPort(u1, "left", -10, 30);
    blank->setPropertyValueAt(Vyport::NameRow, QString());
    wireToTop(top);
    return top;
}

// Every wire by the scene places of its two ends.
QStringList connections(const Vymodule *top)
{
    // Each wire is given by the scene places of its two port centres, so the list ignores names
    // and only geometry has to survive a save and open.
    QStringList out;
    for (const Vywire *w : top->wires) {
        const QPointF from = w->fromPort->mapToScene(w->fromPort->rect.center());
        const QPointF to = w->toPort->mapToScene(w->toPort->rect.center());
        out << QString("(%1, %2) -> (%3, %4)").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
    }
    // Sorted so that a reader which lists the wires in another order still compares equal.
    out.sort();
    return out;
}

using Builder = Vymodule *(*)();

// A file of depth nested blocks.
QByteArray nested(int depth, const QByteArray &code = "")
{
    // Builds depth nested Module elements, each with a Code attribute, on the line after the
    // doctype. Each level adds about 59 bytes, so 200,000 levels is roughly 11.8 MB. The
    // "<!DOCTYPE Vyrex>\n" prefix is 17 bytes, which deepClipboardTextRefused strips with mid(17).
    const QByteArray open = "<Module Name=\"m\" Width=\"100\" Height=\"100\" Code=\"" + code + "\">";
    return "<!DOCTYPE Vyrex>\n" + open.repeated(depth) + QByteArray("</Module>").repeated(depth) + '\n';
}

} // namespace

// QtTest runs the private slots in their declared order; each xyz_data slot supplies the rows that
// xyz reads with QFETCH, and init runs before every test function and row.
class TestDesignDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void writtenForm();
    void numberFormats();
    void controlCharactersLeftOut();
    void controlCharacterInANameKeepsTheWire();
    void portPositions_data();
    void portPositions();
    void itemPath_data();
    void itemPath();
    void resolvePath_data();
    void resolvePath();
    void droppedWireIsReported();
    void namesThatCutPaths_data();
    void namesThatCutPaths();
    void readModel_data();
    void readModel();
    void fromText_data();
    void fromText();
    void fromTextLeavesTheGivenRoot();
    void farPortStaysOnItsBlock_data();
    void farPortStaysOnItsBlock();
    void clipboardRoundTrip();
    void hoverAndPreviewNotWritten();
    void refreshRenamedPort();
    void refreshKeepsOtherBlocks();
    void refreshUnknownPage();
    void parseError();
    void unwritablePath();
    void failedWriteKeepsOldFile();
    void builtDesignsComeBack_data();
    void builtDesignsComeBack();
    void repeatedNameIsReported_data();
    void repeatedNameIsReported();
    void connectKeptFromFile();
    void readItemsReportEdits();
    void deepNestingRefused_data();
    void deepNestingRefused();
    void deepClipboardTextRefused();
    void onlyRegularFilesRead_data();
    void onlyRegularFilesRead();
    void attributeOrder_data();
    void attributeOrder();
    void sameBytesInEveryRun();
    void missingSizeIsTheDefault_data();
    void missingSizeIsTheDefault();
    void fileFromElsewhereComesBack_data();
    void fileFromElsewhereComesBack();
};

void TestDesignDocument::init()
{
    // libraryMap maps library page names to folders (refreshRenamedPort sets "Lib"); it is cleared
    // so a page added by one test cannot resolve a File path in another.
    libraryMap.clear();
}

void TestDesignDocument::roundTrip_data()
{
    // The expected file equals the fixture when it already holds every attribute; sparse.model
    // lacks some and has no doctype, so its first save is compared with sparse.expected.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("design with nesting, non-ASCII and multi-line values") << "full.model" << "full.model";
    QTest::newRow("test bench with time scale") << "bench.test" << "bench.test";
    QTest::newRow("missing attributes, no doctype") << "sparse.model" << "sparse.expected";
}

void TestDesignDocument::roundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both outputs go into the same temporary folder, named by prefix, for example firstfull.model
    // and secondfull.model.
    const QString first = dir.filePath("first" + fixture);
    const QString second = dir.filePath("second" + fixture);

    Vymodule *top = readDesign(Designs + fixture);
    QVERIFY(top);
    QVERIFY(saveDesign(top, first));
    delete top;
    // The first save is compared with the expected fixture through fileTree rather than byte by
    // byte.
    QCOMPARE(fileTree(first), fileTree(Designs + expected));

    const QByteArray bytes = readBytes(first);
    // The written text starts with the doctype line and goes straight to the root Module, with no
    // XML declaration line.
    QVERIFY(bytes.startsWith("<!DOCTYPE Vyrex>\n<Module "));
    // full.model's Code holds "\r\n" (see writtenForm), so the writer must put a carriage return
    // into the file in some other form than a raw CR byte.
    QVERIFY(!bytes.contains("\r"));

    // Second cycle: what the writer itself wrote must read back and write the same tree again, so
    // the form is stable from the first save onward.
    top = readDesign(first);
    QVERIFY(top);
    QVERIFY(saveDesign(top, second));
    delete top;
    QCOMPARE(fileTree(second), fileTree(first));
}

void TestDesignDocument::writtenForm()
{
    // Checks the values themselves after reading, including the non-ASCII, multi-line Comment, the
    // Code with tab, CR LF, angle brackets and quotes, and a fractional top position.
    Vymodule *top = readDesign(Designs + "full.model");
    QVERIFY(top);
    // The values come back into the items unchanged, not only into the file.
    QCOMPARE(top->propertyValue("Comment"), QString::fromUtf8("Zähler für Ströme ✓ 計数器\nsecond line"));
    QCOMPARE(top->propertyValue("Code"), QString("\n\tassign y = a & en;\r\n\t// <done> \"quoted\"\n"));
    QCOMPARE(top->pos(), QPointF(12.5, -7));
    QCOMPARE(top->modules.size(), 2);
    QCOMPARE(top->ports.size(), 4);
    QCOMPARE(top->wires.size(), 4);
    Vymodule *u1 = top->findModule("u1");
    QVERIFY(u1);
    QCOMPARE(u1->pos(), QPointF(60, 50));
    QCOMPARE(u1->rect, QRectF(0, 0, 160, 160));
    // u1 shows nine property rows after reading.
    QCOMPARE(u1->propertyCount(), 9);
    QCOMPARE(u1->findPort("y")->propertyValue("Connect"), QString("sum_out"));
    QCOMPARE(u1->findPort("a")->propertyValue("Function"), QString("first\n\toperand"));
    QCOMPARE(u1->findPort("a")->pos(), QPointF(-10, 40));
    QCOMPARE(top->findPort("q")->pos(), QPointF(250, 290));
    QCOMPARE(top->findPort("en")->pos(), QPointF(100, -10));
    Vywire *wire = top->findWire("enable");
    QVERIFY(wire);
    QCOMPARE(wire->fromPort, top->findPort("en"));
    QCOMPARE(wire->toPort, top->findModule("u2")->findPort("d"));
    QCOMPARE(wire->propertyValue("Datatype"), QString("reg"));
    // A wire's From end may reach a port two block levels down, here inside u2's child inner.
    QCOMPARE(top->findWire("inner_k")->fromPort, top->findModule("u2")->findModule("inner")->findPort("k"));
    delete top;

    Vymodule *bench = readDesign(Designs + "bench.test");
    QVERIFY(bench);
    // In a test bench, row 6 is Time_Scale, where a module has Parameters (compare BenchOrder and
    // ModuleOrder further down).
    QCOMPARE(bench->propertyNameAt(6), QString("Time_Scale"));
    QCOMPARE(bench->propertyValueAt(6), QString("1ns/1ps"));
    delete bench;
}

void TestDesignDocument::numberFormats()
{
    auto *top = new Vymodule("top", 160, 200);
    top->setPos(1234567.8, -0.5);
    auto *child = new Vymodule("child", 100, 100, top);
    child->setPos(30, 40);
    addPort(top, "l", "left", -10, 50);

    DesignDocument d(top);
    QTemporaryDir dir;
    // Saving also fills d.doc, so the written attributes can be inspected in the DOM after the
    // file is written.
    QVERIFY(d.save(dir.filePath("n.model")));
    const QDomElement root = d.doc.documentElement();
    QCOMPARE(root.attribute("Width"), QString("160"));
    // The top block's X of 1234567.8 is expected as "1.23457e+06", six significant digits, while
    // the whole-number Width 160 is written as plain "160".
    QCOMPARE(root.attribute("X"), QString("1.23457e+06"));
    QCOMPARE(root.attribute("Y"), QString("-0.5"));
    // The root block's Parent is written as "0", and a child's Parent as the Name of its block,
    // "top" here.
    QCOMPARE(root.attribute("Parent"), QString("0"));
    const QDomElement c = root.firstChildElement("Module");
    QCOMPARE(c.attribute("Parent"), QString("top"));
    // Port places are written as fractions of the block's size, not in pixels, as the expected
    // values -0.125 and 0.2 show.
    const QDomElement p = root.firstChildElement("Port");
    QCOMPARE(p.attribute("Parent"), QString("top"));
    QCOMPARE(p.attribute("X"), QString("-0.125")); // x = -W/2 gives -W/PW
    QCOMPARE(p.attribute("Y"), QString("0.2"));
    delete top;

    // A size written with a fraction is no whole number: the block takes
    // the width of a block drawn on the canvas.
    DesignDocument r;
    // The clipboard form wraps the block in a Text element; fromText returns the block it reads,
    // kept in r.root.
    QVERIFY(r.fromText("<Text><Module Name=\"m\" Width=\"160.5\" Height=\"80\"/></Text>"));
    auto *m = qgraphicsitem_cast<Vymodule *>(r.root);
    QVERIFY(m);
    QCOMPARE(m->rect, QRectF(0, 0, Vymodule::BlockSize, 80));
    delete m;
}

void TestDesignDocument::controlCharactersLeftOut()
{
    // A form feed pasted into the code must not leave a file that no longer opens.
    Vymodule top("top", 100, 100);
    // The value mixes a form feed, U+0001 and U+FFFF, which XML cannot hold, with a tab, CR LF, é
    // and a character outside the BMP. The expected result keeps only the second group.
    top.setPropertyValue("Code", QString("a\fb") + QChar(1) + "c\td\r\n" + QChar(0xFFFF) + QString::fromUtf8("é😀"));
    QTemporaryDir dir;
    // One debug message is expected, naming the property and the block whose value lost
    // characters.
    QTest::ignoreMessage(QtDebugMsg, "Characters that a design file cannot hold were left out of Code of top");
    QVERIFY(saveDesign(&top, dir.filePath("c.model")));
    Vymodule *back = readDesign(dir.filePath("c.model"));
    QVERIFY(back);
    QCOMPARE(back->propertyValue("Code"), QString("abc\td\r\n") + QString::fromUtf8("é😀"));
    delete back;
}

void TestDesignDocument::controlCharacterInANameKeepsTheWire()
{
    // The wire ends carry the port's name too; they must not break the file.
    auto *top = new Vymodule("top", 300, 200);
    // The port's name holds U+0002, and the wire's From end repeats that name. Two messages are
    // expected, and after reading both the port and the wire end hold "ab", so the wire still
    // finds its port.
    Vyport *a = addPort(top, QString("a") + QChar(2) + "b", "left", -10, 50);
    auto *child = new Vymodule("u1", 100, 100, top);
    Vyport *c = addPort(child, "c", "left", -10, 40);
    auto *w = new Vywire(a, c);
    w->setPropertyValueAt(Vywire::NameRow, "w");
    QTemporaryDir dir;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Characters that a design file cannot hold were left out"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Characters that a design file cannot hold were left out"));
    QVERIFY(saveDesign(top, dir.filePath("n.model")));
    delete top;
    Vymodule *back = readDesign(dir.filePath("n.model"));
    QVERIFY(back);
    QVERIFY(back->findPort("ab"));
    QCOMPARE(back->wires.size(), 1);
    QCOMPARE(back->wires[0]->fromPort, back->findPort("ab"));
    delete back;
}

void TestDesignDocument::portPositions_data()
{
    // The block sizes include odd ones such as 61 x 97 and 701 x 449, whose fractions do not
    // divide evenly.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("50 x 50") << 50 << 50;
    QTest::newRow("61 x 97") << 61 << 97;
    QTest::newRow("100 x 100") << 100 << 100;
    QTest::newRow("123 x 170") << 123 << 170;
    QTest::newRow("160 x 160") << 160 << 160;
    QTest::newRow("333 x 211") << 333 << 211;
    QTest::newRow("701 x 449") << 701 << 449;
}

void TestDesignDocument::portPositions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    auto *top = new Vymodule("top", width, height);
    // Every whole-number place along every edge.
    for (int y = 1; y < height - 20; ++y) {
        addPort(top, "l", "left", -10, y);
        addPort(top, "r", "right", width - 10, y, "output");
    }
    for (int x = 1; x < width - 20; ++x) {
        addPort(top, "t", "top", x, -10);
        addPort(top, "b", "bottom", x, height - 10, "output");
    }
    const QList<Place> before = places(top);
    QTemporaryDir dir;
    QVERIFY(saveDesign(top, dir.filePath("a.model")));
    delete top;

    // Every file written after it holds the same tree as the first.
    const QString written = fileTree(dir.filePath("a.model"));
    // Reads a.model and writes b.model, then reads b and writes c, then reads c and writes d; each
    // read must give every port's side and place as before, and each write the same tree as the
    // first.
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QString in = dir.filePath(QString("%1.model").arg(QChar('a' + cycle)));
        const QString out = dir.filePath(QString("%1.model").arg(QChar('b' + cycle)));
        top = readDesign(in);
        QVERIFY(top);
        const QList<Place> after = places(top);
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after[i].side == before[i].side && after[i].pos == before[i].pos,
                     qPrintable(describe(before, i) + " came back as " + describe(after, i)));
        QVERIFY(saveDesign(top, out));
        delete top;
        QCOMPARE(fileTree(out), written);
    }

    // Files written with six significant digits still read back in place.
    QDomDocument old;
    QFile f(dir.filePath("a.model"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(old.setContent(&f));
    for (QDomElement p = old.documentElement().firstChildElement("Port"); !p.isNull();
         p = p.nextSiblingElement("Port")) {
        p.setAttribute("X", QString::number(p.attribute("X").toDouble(), 'g', 6));
        p.setAttribute("Y", QString::number(p.attribute("Y").toDouble(), 'g', 6));
    }
    // Written with one-space indentation; only the attribute values differ from a.model.
    writeBytes(dir.filePath("old.model"), old.toString(1).toUtf8());
    top = readDesign(dir.filePath("old.model"));
    QVERIFY(top);
    const QList<Place> after = places(top);
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(after[i].side == before[i].side && after[i].pos == before[i].pos,
                 qPrintable(describe(before, i) + " read from a six-digit file as " + describe(after, i)));
    delete top;
}

void TestDesignDocument::itemPath_data()
{
    // The rows give the path grammar. The top block's name comes first, '#' leads to a child
    // block, '>' to a port and '~' to a wire. An empty key maps to nullptr, whose path is empty.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("path");
    QTest::newRow("top block alone") << "top" << "top";
    QTest::newRow("child block") << "u1" << "top#u1";
    QTest::newRow("port of a child") << "clk" << "top#u1>clk";
    QTest::newRow("port two levels down") << "x" << "top#u1#inner>x";
    QTest::newRow("port of the top") << "p" << "top>p";
    QTest::newRow("wire") << "wire" << "top~w";
    QTest::newRow("no item") << "" << "";
}

void TestDesignDocument::itemPath()
{
    QFETCH(QString, item);
    QFETCH(QString, path);
    Sample s;
    QCOMPARE(DesignDocument::itemPath(s.byKey(item)), path);
}

void TestDesignDocument::resolvePath_data()
{
    // Beyond the rows that mirror itemPath: an empty path gives the top block, the first piece is
    // never compared, pieces after a port are ignored, and '@', '.' or a missing name give no
    // item. The port named "a.b" cannot be reached either.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("block name alone") << "top" << "top";
    QTest::newRow("empty path") << "" << "top";
    QTest::newRow("port of the top") << "top>p" << "p";
    QTest::newRow("wire") << "top~w" << "wire";
    QTest::newRow("child block") << "top#u1" << "u1";
    QTest::newRow("port of a child") << "top#u1>clk" << "clk";
    QTest::newRow("two levels down") << "top#u1#inner>x" << "x";
    QTest::newRow("first piece not compared") << "other>p" << "p";
    QTest::newRow("pieces after a port ignored") << "top>p>q" << "p";
    QTest::newRow("missing block") << "top#nope>clk" << "";
    QTest::newRow("missing port") << "top#u1>nope" << "";
    QTest::newRow("missing wire") << "top~nope" << "";
    QTest::newRow("at sign") << "top@u1" << "";
    QTest::newRow("dot") << "top.u1" << "";
    QTest::newRow("name holding a dot") << "top#u1>a.b" << "";
}

void TestDesignDocument::resolvePath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    Sample s;
    // byKey("") gives nullptr, so the rows that resolve to nothing compare against a null pointer.
    QCOMPARE(DesignDocument::resolvePath(path, s.top), s.byKey(expected));
}

void TestDesignDocument::droppedWireIsReported()
{
    Sample s;
    // A wire from x to the port named "a.b": it saves, but its end path top#u1>a.b cannot be
    // resolved when read.
    auto *bad = new Vywire(s.x, s.dotted);
    bad->setPropertyValueAt(Vywire::NameRow, "lost");
    QTemporaryDir dir;
    QVERIFY(saveDesign(s.top, dir.filePath("d.model")));

    // The reader logs the drop while readModule runs, so the expected message must be set up
    // before that call.
    QTest::ignoreMessage(QtDebugMsg, "Wire lost dropped: its end top#u1>a.b is no port.");
    DesignDocument reader;
    QVERIFY(reader.open(dir.filePath("d.model")));
    // open and then readModule, rather than readDesign, so the reader object is still at hand to
    // ask for unattachedWires afterwards; the read tree is found in reader.root.
    reader.readModule(nullptr, reader.element);
    auto *top = qgraphicsitem_cast<Vymodule *>(reader.root);
    QVERIFY(top);
    QCOMPARE(reader.unattachedWires(), QStringList{"the wire \"lost\" from top#u1#inner>x to top#u1>a.b is not "
                                                   "attached: its end top#u1>a.b names no port."});
    // The rest of the design is read.
    QCOMPARE(top->wires.size(), 1);
    QCOMPARE(top->wires[0]->name(), QString("w"));
    QVERIFY(top->findModule("u1")->findPort("a.b"));
    delete top;
}

void TestDesignDocument::namesThatCutPaths_data()
{
    // One row per path separator, each row named by the character itself.
    QTest::addColumn<QChar>("character");
    for (const char *c : {".", "#", "~", "@", ">"})
        QTest::newRow(c) << QChar::fromLatin1(*c);
}

// A block or port refuses a Name that cuts item paths, however it is set,
// so that a design saved and opened again keeps every wire; only a reader
// gives it one, as the file holds it. A wire's Name is in no path.
void TestDesignDocument::namesThatCutPaths()
{
    QFETCH(QChar, character);
    const QString name = QString("en") + character + "b";
    Sample s;
    // Removing the "a.b" port first means the only cut characters in the saved design are in the
    // name this test gives the wire.
    delete s.dotted;
    s.dotted = nullptr;
    // A second wire from x to clk, so the saved design holds two wires, w first; after reading,
    // wires.at(0) is w and wires.at(1) keeps its automatic name.
    auto *second = new Vywire(s.x, s.clk);
    QStandardItemModel *cells = s.clk->propertyModel();
    // The edit goes through the property model as the property table would send it; setData
    // reports success, yet the port keeps the name clk.
    QVERIFY(cells->setData(cells->index(Vyport::NameRow, 1), name, Qt::EditRole));
    QCOMPARE(s.clk->name(), QString("clk"));
    s.clk->setPropertyValue("Name", name);
    QCOMPARE(s.clk->name(), QString("clk"));
    s.u1->setName(name);
    QCOMPARE(s.u1->name(), QString("u1"));
    s.top->setPropertyValueAt(Vymodule::NameRow, name);
    QCOMPARE(s.top->name(), QString("top"));
    s.wire->setPropertyValueAt(Vywire::NameRow, name);
    QCOMPARE(s.wire->name(), name);

    QTemporaryDir dir;
    QVERIFY(saveDesign(s.top, dir.filePath("kept.model")));
    // The wire's name holds a separator, yet both wires come back, since a wire's Name is in no
    // path.
    std::unique_ptr<Vymodule> back(readDesign(dir.filePath("kept.model")));
    QVERIFY(back);
    QCOMPARE(back->wires.size(), 2);
    QCOMPARE(back->wires.at(0)->name(), name);
    QCOMPARE(back->wires.at(1)->name(), second->name());

    // setNameAsRead takes the name as a file gives it. nameProblem returns a non-empty explanation
    // for the name with a separator and an empty one for "en_b".
    s.clk->setNameAsRead(name);
    QCOMPARE(s.clk->name(), name);
    QVERIFY(!Vybject::nameProblem(name).isEmpty());
    QVERIFY(Vybject::nameProblem("en_b").isEmpty());
}

void TestDesignDocument::readModel_data()
{
    // opens is open's result, gives whether readModel returns a block, type the Type it should
    // show, and ports how many ports it should have. Note the upper-case root tag: its lower-case
    // "port" child is skipped, leaving one port.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("gives");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("ports");

    QTest::newRow("module file") << readBytes(Designs + "full.model") << true << true << "model" << 4;
    QTest::newRow("test bench") << readBytes(Designs + "bench.test") << true << true << "testbench" << 2;
    QTest::newRow("capital root tag")
        << QByteArray("<MODULE Name=\"up\" Type=\"module\" Width=\"90\" Height=\"50\" X=\"5\" Y=\"5\">"
                      "<Port Name=\"i\" Side=\"left\" X=\"-0.2\" Y=\"0.5\"/><port Name=\"skipped\"/></MODULE>")
        << true << true << "model" << 1;
    QTest::newRow("clipboard root") << QByteArray("<Text><Module Name=\"m\"/></Text>") << true << false << "" << 0;
    QTest::newRow("garbage") << QByteArray("not a design <<<") << false << false << "" << 0;
    QTest::newRow("empty file") << QByteArray() << false << false << "" << 0;
}

void TestDesignDocument::readModel()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QFETCH(bool, gives);
    QFETCH(QString, type);
    QFETCH(int, ports);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.model");
    writeBytes(path, content);

    // The holder block receives the read model as a child, as a canvas block would when a library
    // model is placed.
    auto *holder = new Vymodule("holder", 400, 400);
    DesignDocument d;
    if (!opens)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to parse file .*m.model at line"));
    QCOMPARE(d.open(path), opens);
    // Called even when open failed; then it must return nullptr, and the "clipboard root" row
    // shows a Text root gives nothing either.
    Vymodule *model = d.readModel(holder);
    QCOMPARE(model != nullptr, gives);
    if (model) {
        QCOMPARE(model->parentItem(), holder);
        QCOMPARE(holder->modules, QList<Vymodule *>{model});
        // The placed model takes 160 x 160 at (0, 0) whatever the file says; the upper-case row's
        // Width 90, Height 50 and place (5, 5) are not used.
        QCOMPARE(model->rect, QRectF(0, 0, 160, 160));
        QCOMPARE(model->pos(), QPointF(0, 0));
        QCOMPARE(model->propertyValue("Type"), type);
        // Class is expected to equal the placed block's name.
        QCOMPARE(model->propertyValue("Class"), model->name());
        QCOMPARE(model->ports.size(), ports);
        QVERIFY(model->modules.isEmpty());
        QVERIFY(model->wires.isEmpty());
        // Model mode locks Class to Code; a test bench keeps them editable.
        const bool locked = type == "model";
        // Rows ClassRow through CodeRow are locked for a model but stay editable for a test bench.
        for (int row = Vymodule::ClassRow; row <= Vymodule::CodeRow; ++row)
            QCOMPARE(model->propertyModel()->item(row, 1)->isEditable(), !locked);
        for (Vyport *p : model->ports)
            QCOMPARE(p->propertyCount(), locked ? 7 : 6);
    }
    delete holder;
}

void TestDesignDocument::fromText_data()
{
    // itemType 0 stands for no item. Rows show a doctype before Text is allowed, two items return
    // the last, and a design root, an empty Text, plain text and lower-case tags all give nothing.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("name");
    QTest::newRow("block") << "<!DOCTYPE Vyrex><Text><Module Name=\"m\" Type=\"module\" Width=\"100\" Height=\"80\" X=\"3\""
                              " Y=\"4\" Parent=\"\"><Port Name=\"a\" Side=\"right\" X=\"0.9\" Y=\"0.25\"/></Module></Text>"
                           << int(Vymodule::Type) << "m";
    QTest::newRow("port") << "<Text><Port Name=\"clk\" Inout=\"input\" Side=\"left\" X=\"0\" Y=\"0\"/></Text>"
                          << int(Vyport::Type) << "clk";
    QTest::newRow("two items: the last one, nothing leaks")
            << "<Text><Port Name=\"a\" Side=\"left\" X=\"0\" Y=\"0\"/><Port Name=\"clk\" Side=\"left\" X=\"0\" Y=\"0\"/></Text>"
            << int(Vyport::Type) << "clk";
    QTest::newRow("design file root") << "<!DOCTYPE Vyrex><Module Name=\"m\"/>" << 0 << "";
    QTest::newRow("empty Text") << "<Text/>" << 0 << "";
    QTest::newRow("garbage") << "Current/adder.model" << 0 << "";
    QTest::newRow("lower-case tags") << "<Text><module Name=\"m\"/></Text>" << 0 << "";
}

void TestDesignDocument::fromText()
{
    QFETCH(QString, text);
    QFETCH(int, itemType);
    QFETCH(QString, name);
    DesignDocument d;
    QGraphicsItem *item = d.fromText(text);
    // A null result counts as type 0, so the rows expecting nothing need no separate branch.
    QCOMPARE(item ? item->type() : 0, itemType);
    if (!item)
        return;
    // The returned item has no parent and belongs to the caller, who deletes it in each branch
    // below.
    QVERIFY(!item->parentItem());
    if (auto *m = qgraphicsitem_cast<Vymodule *>(item)) {
        QCOMPARE(m->name(), name);
        QCOMPARE(m->pos(), QPointF(3, 4));
        QCOMPARE(m->ports.size(), 1);
        QCOMPARE(m->ports[0]->side, QString("right"));
        QCOMPARE(m->ports[0]->pos(), QPointF(90, 30));
        delete m;
    } else if (auto *p = qgraphicsitem_cast<Vyport *>(item)) {
        QCOMPARE(p->name(), name);
        // A Port at X 0, Y 0 with no block around it comes back at (10, 10).
        QCOMPARE(p->pos(), QPointF(10, 10)); // no block to place it on
        QCOMPARE(p->side, QString("left"));
        delete p;
    }
}

void TestDesignDocument::fromTextLeavesTheGivenRoot()
{
    // Only items read from the text are the reader's to free.
    auto *mine = new Vymodule("mine", 100, 100);
    // QPointer goes null if the watched object is deleted, so it shows whether fromText freed the
    // document's existing root.
    QPointer<Vymodule> alive(mine);
    DesignDocument d(mine);
    QGraphicsItem *item = d.fromText("<Text><Port Name=\"a\"/><Port Name=\"b\"/></Text>");
    QVERIFY(alive);
    // Two ports are read and the second, b, is returned; the given root mine is neither returned
    // nor deleted and stays the caller's to delete.
    QVERIFY(item && item != mine);
    QCOMPARE(qgraphicsitem_cast<Vyport *>(item)->name(), QString("b"));
    delete item;
    delete mine;
}

void TestDesignDocument::farPortStaysOnItsBlock_data()
{
    // X and Y are fractions written as text; 1e12 or -1e12 puts the port far past one end of its
    // side, and seated is the side it should end up on.
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("seated");
    QTest::newRow("left, far down") << "left" << "-0.1" << "1e12" << "bottom";
    QTest::newRow("top, far right") << "top" << "1e12" << "-0.1" << "right";
    QTest::newRow("left, far up") << "left" << "-0.1" << "-1e12" << "top";
}

void TestDesignDocument::farPortStaysOnItsBlock()
{
    // A place far beyond the block turns the port round the nearer corner.
    QFETCH(QString, side);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, seated);
    DesignDocument d;
    const QString text = QString("<Text><Module Name=\"m\" Width=\"100\" Height=\"100\"><Port Name=\"p\" Side=\"%1\""
                                 " X=\"%2\" Y=\"%3\"/></Module></Text>").arg(side, x, y);
    auto *m = qgraphicsitem_cast<Vymodule *>(d.fromText(text));
    QVERIFY(m);
    QCOMPARE(m->ports.size(), 1);
    QCOMPARE(m->ports[0]->side, seated);
    // The port must stay within the 100 x 100 block grown by 20 on every side, the band where
    // ports sit, for example at x -10.
    QVERIFY(QRectF(-20, -20, 140, 140).contains(m->ports[0]->pos()));
    delete m;
}

void TestDesignDocument::clipboardRoundTrip()
{
    Sample s;
    s.u1->setPropertyValue("Code", "a\n\tb");
    DesignDocument out;
    const QString text = out.toText(s.u1);
    // The clipboard text is the doctype line followed by a Text root element, and out.element is
    // left on that Text element.
    QVERIFY(text.startsWith("<!DOCTYPE Vyrex>\n<Text>"));
    QCOMPARE(out.element.tagName(), QString("Text"));
    QDomDocument parsed;
    QVERIFY(parsed.setContent(text));
    const QDomElement block = parsed.documentElement().firstChildElement();
    QCOMPARE(block.tagName(), QString("Module"));
    // The copied block's Parent is empty since it is the root of the text; its child's Parent is
    // "u1".
    QCOMPARE(block.attribute("Parent"), QString(""));
    QCOMPARE(block.firstChildElement("Module").attribute("Parent"), QString("u1"));
    QVERIFY(block.firstChildElement("Wire").isNull()); // wires live in the top block

    DesignDocument in;
    auto *copy = qgraphicsitem_cast<Vymodule *>(in.fromText(text));
    QVERIFY(copy);
    QCOMPARE(copy->name(), QString("u1"));
    QCOMPARE(copy->propertyValue("Code"), QString("a\n\tb"));
    QCOMPARE(copy->ports.size(), 2);
    QCOMPARE(copy->modules.size(), 1);
    // Inner's port x comes back at (50, 20), where Sample placed it.
    QCOMPARE(copy->modules[0]->ports[0]->pos(), QPointF(50, 20));
    // Writing the read copy again gives the same textTree as the first text, so the clipboard form
    // is stable like the file form.
    QCOMPARE(textTree(DesignDocument().toText(copy)), textTree(text));
    delete copy;

    DesignDocument portOut;
    const QString portText = portOut.toText(s.p);
    QDomDocument portParsed;
    QVERIFY(portParsed.setContent(portText));
    QCOMPARE(portParsed.documentElement().firstChildElement("Port").attribute("Parent"), QString(""));
    // A null item gives an empty string, and a wire alone gives an empty Text element, because
    // wires are written only by the top block.
    QCOMPARE(DesignDocument().toText(nullptr), QString());
    QCOMPARE(DesignDocument().toText(s.wire), QString("<!DOCTYPE Vyrex>\n<Text/>\n"));
}

void TestDesignDocument::hoverAndPreviewNotWritten()
{
    // The scene's owner must outlive the scene; it is declared first, so it is destroyed after the
    // scene.
    QObject area; // the scene's owner carries the tool word
    area.setProperty("toolWord", "Port");
    QGraphicsScene scene(&area);
    auto *top = new Vymodule("top", 300, 200);
    scene.addItem(top);
    Vyport *port = addPort(top, "clk", "left", -10, 37);
    QGraphicsView view(&scene);
    view.resize(600, 500);
    view.show();
    // Waits until the view is on screen so the synthetic mouse moves reach the viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.centerOn(top);

    // Over the block with the Port tool: a preview port follows the pointer.
    QTest::mouseMove(view.viewport(), view.mapFromScene(top->mapToScene(QPointF(150, 100))));
    QTest::mouseMove(view.viewport(), view.mapFromScene(top->mapToScene(QPointF(290, 100))));
    QVERIFY(top->previewPort);
    QCOMPARE(top->ports.size(), 2);
    QCOMPARE(top->realPorts(), QList<Vyport *>{port});
    // Over the port itself: it is drawn enlarged.
    QTest::mouseMove(view.viewport(), view.mapFromScene(port->mapToScene(QPointF(5, 10))));
    QVERIFY(port->isHovered());
    QCOMPARE(port->rect.size(), QSizeF(30, 30));
    QCOMPARE(port->pos(), QPointF(-10, 37));

    // Saved in the middle of the hover and the preview: the file must hold only clk, at its normal
    // 20 x 20 size.
    DesignDocument d(top);
    QTemporaryDir dir;
    QVERIFY(d.save(dir.filePath("h.model")));
    const QDomElement root = d.doc.documentElement();
    QDomElement written = root.firstChildElement("Port");
    QCOMPARE(written.attribute("Name"), QString("clk"));
    QCOMPARE(written.attribute("Width"), QString("20"));
    QCOMPARE(written.attribute("Height"), QString("20"));
    QVERIFY(written.nextSiblingElement("Port").isNull());

    Vymodule *back = readDesign(dir.filePath("h.model"));
    QVERIFY(back);
    QCOMPARE(back->ports.size(), 1);
    QCOMPARE(back->ports[0]->pos(), QPointF(-10, 37));
    QCOMPARE(back->ports[0]->rect.size(), QSizeF(20, 20));
    delete back;
}

namespace {
// Writes a library model named adder with the given ports (name, inout, size).
void writeAdder(const QString &path, const QList<QStringList> &ports)
{
    // Ports are placed 30 apart from y 30: outputs on the right at x 150 of the 160-wide block,
    // inputs on the left at -10. p.value(3) gives an empty Function when an entry lists only three
    // fields.
    Vymodule model("adder", 160, 160);
    int y = 30;
    for (const QStringList &p : ports) {
        Vyport *port = addPort(&model, p[0], p[1] == "output" ? "right" : "left", p[1] == "output" ? 150 : -10, y,
                               p[1]);
        port->setPropertyValue("Datasize", p[2]);
        port->setPropertyValue("Function", p.value(3));
        y += 30;
    }
    QVERIFY(saveDesign(&model, path));
}
} // namespace

void TestDesignDocument::refreshRenamedPort()
{
    QTemporaryDir lib;
    // The page name Lib now maps to the temporary folder, so the File value "Lib/adder.model"
    // names the file just written.
    libraryMap["Lib"] = lib.path();
    const QString file = lib.filePath("adder.model");
    writeAdder(file, {{"a", "input", "8"}, {"b", "input", "8"}, {"y", "output", "8"}});

    auto *top = new Vymodule("top", 600, 400);
    DesignDocument placing;
    QVERIFY(placing.open(file));
    // readModel places the library model inside top as a block; File and the name adder1 are set
    // afterwards, as the canvas does when placing one.
    Vymodule *block = placing.readModel(top);
    QVERIFY(block);
    block->setPropertyValue("File", "Lib/adder.model");
    block->setName("adder1");
    Vyport *t = addPort(top, "t", "left", -10, 50);
    Vyport *u = addPort(top, "u", "left", -10, 100);
    new Vywire(t, block->findPort("a"));
    new Vywire(u, block->findPort("b"));
    block->findPort("a")->setPropertyValue("Connect", "sig_a");
    // Two wires: t to a first, then u to b.
    QCOMPARE(top->wires.size(), 2);

    // The library model's port b became c, and a got narrower.
    writeAdder(file, {{"a", "input", "4", "low half"}, {"c", "input", "8"}, {"y", "output", "8"}});
    // The wire on b is read before the refresh, because refreshing deletes it together with b; it
    // is wires[1], having been made second.
    const QString lostWire = top->wires[1]->name();
    QCOMPARE(block->refreshFromFile(),
             (QStringList{"Refresh changed the port a of adder1: Datasize from \"8\" to \"4\", Function from \"\" "
                          "to \"low half\".",
                          "Refresh added the port c to adder1, not connected.",
                          "Refresh removed the port b of adder1 with its wire " + lostWire + "."}));

    QStringList names;
    for (Vyport *p : block->ports)
        names << p->name();
    // Kept ports keep their order and the added port c comes last.
    QCOMPARE(names, QStringList({"a", "y", "c"}));
    QVERIFY(!block->findPort("b"));
    QCOMPARE(top->wires.size(), 1); // b went with its wire
    QCOMPARE(top->wires[0]->toPort, block->findPort("a"));
    Vyport *a = block->findPort("a");
    // Connect is not in the library file, so a keeps the value given on the canvas while taking
    // the new Datasize and Function.
    QCOMPARE(a->propertyValue("Connect"), QString("sig_a"));
    QCOMPARE(a->propertyValue("Datasize"), QString("4"));
    QCOMPARE(a->propertyValue("Function"), QString("low half"));
    Vyport *c = block->findPort("c");
    QCOMPARE(c->propertyCount(), 7);
    QCOMPARE(c->propertyValue("Connect"), QString());
    QCOMPARE(c->propertyValue("Inout"), QString("input"));
    // The ports are laid out again: inputs on the left, evenly spaced.
    QCOMPARE(a->side, QString("left"));
    QCOMPARE(c->side, QString("left"));
    QCOMPARE(block->findPort("y")->side, QString("right"));
    // step 160 / 4: the new port comes below a, as in the model; the one
    // right port gets step 160 / 3.
    QCOMPARE(a->pos(), QPointF(-10, 40));
    QCOMPARE(c->pos(), QPointF(-10, 80));
    // 160 / 3 is about 53.3, yet the expected place is 53.
    QCOMPARE(block->findPort("y")->pos(), QPointF(150, 53));
    delete top;
}

void TestDesignDocument::refreshKeepsOtherBlocks()
{
    // A block of Type module is not read again, only laid out.
    auto *top = new Vymodule("top", 120, 120);
    // The File names a page that is never read, because this block keeps its default Type.
    top->setPropertyValue("File", "Current/top.model");
    Vyport *p = addPort(top, "out", "right", 110, 30, "output");
    top->refreshFromFile();
    QCOMPARE(top->ports, QList<Vyport *>{p});
    // The port moves from y 30 to 40, one step of 120 / 3 on a side that holds one port.
    QCOMPARE(p->pos(), QPointF(110, 40)); // laid out: step 120 / 3
    QCOMPARE(p->side, QString("right"));
    delete top;
}

void TestDesignDocument::refreshUnknownPage()
{
    auto *top = new Vymodule("top", 600, 400);
    auto *block = new Vymodule("adder1", 160, 160, top);
    block->setPropertyValue("Type", "model");
    block->setPropertyValue("File", "Nowhere/adder.model");
    addPort(block, "a", "left", -10, 30);
    // The same text is logged as a debug message and returned as the refresh result.
    const char *unknown = "Refresh skipped: Nowhere/adder.model: there is no library page named \"Nowhere\"; add "
                          "its folder as a page named Nowhere with Add (right-click a page title in the ToolBox dock)";
    QTest::ignoreMessage(QtDebugMsg, unknown);
    QCOMPARE(block->refreshFromFile(), QStringList{unknown});
    // A skipped refresh leaves the block's ports as they were.
    QCOMPARE(block->ports.size(), 1);
    QCOMPARE(block->ports[0]->name(), QString("a"));

    // A known page whose file is gone reads nothing either.
    QTemporaryDir lib;
    libraryMap["Lib"] = lib.path();
    block->setPropertyValue("File", "Lib/adder.model");
    // The page Lib now exists but its folder holds no adder.model, so the refresh is skipped with
    // the open failure as its reason.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Failed to open file for reading:" + lib.path() + "/adder.model"));
    QCOMPARE(block->refreshFromFile(),
             QStringList{"Refresh skipped: Failed to open file for reading:" + lib.path() + "/adder.model"});
    QCOMPARE(block->ports.size(), 1);
    delete top;
}

void TestDesignDocument::parseError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.model");
    const QByteArray bytes("<!DOCTYPE Vyrex>\n<Module Name=\"top\" Width=\"100\">\n <Port Name=\"a\">\n</Module>\n");
    writeBytes(path, bytes);

    DesignDocument d;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to parse file .*broken.model at line 4, column"));
    QVERIFY(!d.open(path));
    QCOMPARE(d.errorLine(), 4);
    QVERIFY(d.errorColumn() > 0);
    QVERIFY(!d.errorString().isEmpty());
    // After a failed open, element is null and readModel(nullptr) gives no block.
    QVERIFY(d.element.isNull());
    QVERIFY(!d.readModel(nullptr));
    // A failed read leaves the file's bytes unchanged.
    QCOMPARE(readBytes(path), bytes);
    // Reading on regardless gives an empty block, never the file's content.
    d.readModule(nullptr, d.element);
    auto *empty = qgraphicsitem_cast<Vymodule *>(d.root);
    QVERIFY(empty);
    QCOMPARE(empty->name(), QString());
    QCOMPARE(empty->rect, QRectF());
    QCOMPARE(empty->propertyValue("Code"), QString());
    QVERIFY(empty->ports.isEmpty());
    delete empty;

    DesignDocument missing;
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Failed to open file for reading:" + dir.filePath("none.model")));
    QVERIFY(!missing.open(dir.filePath("none.model")));
    // An empty path fails to open too.
    QVERIFY(!DesignDocument().open(QString()));
}

void TestDesignDocument::unwritablePath()
{
    QTemporaryDir dir;
    // "plain" is a file, so a path below it cannot be created; the save must fail and leave the
    // file as it was.
    writeBytes(dir.filePath("plain"), "a file, not a folder");
    Vymodule top("top", 100, 100);

    DesignDocument below(&top);
    QTest::ignoreMessage(QtDebugMsg, "Failed to open file for writing.");
    QVERIFY(!below.save(dir.filePath("plain/top.model")));
    QVERIFY(!below.errorString().isEmpty());
    QCOMPARE(readBytes(dir.filePath("plain")), QByteArray("a file, not a folder"));

    DesignDocument folder(&top);
    QTest::ignoreMessage(QtDebugMsg, "Failed to open file for writing.");
    // A folder's own path cannot be written as a file either.
    QVERIFY(!folder.save(dir.path()));

    DesignDocument unnamed(&top);
    QTest::ignoreMessage(QtDebugMsg, "File name is empty. Do not use empty file name!");
    QVERIFY(!unnamed.save(QString()));

    // The same block then saves to an ordinary path, so the failures above came from the paths and
    // not from the block.
    DesignDocument good(&top);
    QVERIFY(good.save(dir.filePath("top.model")));
}

void TestDesignDocument::failedWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath("top.model");
    const QByteArray old("<!DOCTYPE Vyrex>\n<Module Name=\"old\"/>\n");
    writeBytes(path, old);

    Vymodule top("top", 100, 100);
    // 4000 bytes of Code make the file larger than the 512-byte limit set below.
    top.setPropertyValue("Code", QString(4000, 'x'));
    // A file-size limit makes the write fail half way, as a full disk would.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 512;
    // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
    // the process.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    DesignDocument d(&top);
    const bool saved_ok = d.save(path);
    // The limit and the old handler are restored before any check that could return early, so
    // later tests run without the 512-byte cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!saved_ok);
    QVERIFY(d.errorString().startsWith("Failed to write file: "));
    QCOMPARE(readBytes(path), old);
    // Apart from the old file, the folder is empty: the failed save leaves no other file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"top.model"});
#else
    QSKIP("needs a file-size limit");
#endif
}

// Registering the function-pointer type lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Builder)

void TestDesignDocument::builtDesignsComeBack_data()
{
    // Each row gives a builder function and texts that the first saved file must hold.
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QStringList>("written"); // texts the first file must hold
    QTest::newRow("repeated auto names after deletions")
        << Builder(&repeatedAutoNames) << QStringList{"Name=\"module4\"", "Name=\"p3\""};
    QTest::newRow("pasted block") << Builder(&pastedBlock) << QStringList{"Name=\"u2\"", "Name=\"u3\""};
    QTest::newRow("ports at all four corners") << Builder(&portsAtCorners) << QStringList{"Side=\"top\"", "Side=\"bottom\""};
    QTest::newRow("Type change with Connect values")
        << Builder(&typeChangeWithConnect) << QStringList{"Connect=\"P12\"", "Connect=\"sum\""};
    QTest::newRow("empty Name") << Builder(&emptyNames) << QStringList{"Name=\"\""};
}

void TestDesignDocument::builtDesignsComeBack()
{
    QFETCH(Builder, build);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString first = dir.filePath("first.model");
    const QString second = dir.filePath("second.model");
    Vymodule *top = build();
    // Wire geometry is recorded before saving; the same sorted list must come back after reading,
    // so every wire still joins the same two places.
    const QStringList wires = connections(top);
    QVERIFY(!wires.isEmpty());
    QVERIFY(saveDesign(top, first));
    delete top;
    const QByteArray bytes = readBytes(first);
    QVERIFY(!bytes.contains("gone")); // the Connect row left with "model"
    for (const QString &text : written)
        QVERIFY2(bytes.contains(text.toUtf8()), qPrintable(text));

    top = readDesign(first);
    QVERIFY(top);
    QCOMPARE(connections(top), wires);
    QVERIFY(saveDesign(top, second));
    delete top;
    QCOMPARE(fileTree(second), fileTree(first));
}

void TestDesignDocument::repeatedNameIsReported_data()
{
    QTest::addColumn<QString>("children"); // of u1, or of the top block for "twin"
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("wires");
    // The template's %1 is the port name and %2 its Y fraction. In the second row, the text closes
    // u1 early and opens another u1, giving two blocks u1 that each hold a port a.
    const QString port = "<Port Name=\"%1\" Side=\"left\" X=\"-0.1\" Y=\"%2\"/>";
    QTest::newRow("two ports share a name")
        << port.arg("a").arg(0.2) + port.arg("a").arg(0.5) << "Wire w: its end top#u1>a is ambiguous" << 1;
    QTest::newRow("two blocks share a name")
        << port.arg("a").arg(0.2) + "</Module><Module Name=\"u1\" Width=\"100\" Height=\"100\">" + port.arg("a").arg(0.5)
        << "Wire w: its end top#u1>a is ambiguous" << 1;
}

void TestDesignDocument::repeatedNameIsReported()
{
    // Files written before names were kept apart may hold twins; a wire
    // to a twin is left out and said so, never moved to the other one.
    QFETCH(QString, children);
    QFETCH(QString, message);
    QFETCH(int, wires);
    // The children are placed in u1, followed by u9 with port b and a top port i. Wire w ends at
    // top#u1>a, which names twins, while wire ok ends at the distinct top#u9>b.
    const QString text = "<!DOCTYPE Vyrex>\n<Module Name=\"top\" Width=\"400\" Height=\"400\">"
                         "<Module Name=\"u1\" Width=\"100\" Height=\"100\">" + children + "</Module>"
                         "<Module Name=\"u9\" Width=\"100\" Height=\"100\">"
                         "<Port Name=\"b\" Side=\"left\" X=\"-0.1\" Y=\"0.2\"/></Module>"
                         "<Port Name=\"i\" Side=\"left\" X=\"-0.025\" Y=\"0.2\"/>"
                         "<Wire Name=\"w\" From=\"top>i\" To=\"top#u1>a\"/>"
                         "<Wire Name=\"ok\" From=\"top>i\" To=\"top#u9>b\"/></Module>\n";
    QTemporaryDir dir;
    writeBytes(dir.filePath("twins.model"), text.toUtf8());
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    DesignDocument reader;
    QVERIFY(reader.open(dir.filePath("twins.model")));
    reader.readModule(nullptr, reader.element);
    auto *top = qgraphicsitem_cast<Vymodule *>(reader.root);
    QVERIFY(top);
    QCOMPARE(top->wires.size(), wires);
    // Only ok is kept; w is reported in unattachedWires and not attached to either twin.
    QCOMPARE(top->wires[0]->name(), QString("ok"));
    QCOMPARE(reader.unattachedWires(), QStringList{"the wire \"w\" from top>i to top#u1>a is not attached: its end "
                                                   "top#u1>a names more than one port."});
    delete top;
}

void TestDesignDocument::connectKeptFromFile()
{
    // A port of a plain module with a Connect value (written before the row
    // followed the Type) keeps it, and a block turned into a model later
    // shows it.
    const QString text = "<!DOCTYPE Vyrex>\n<Module Name=\"top\" Width=\"400\" Height=\"400\">"
                         "<Module Name=\"u1\" Type=\"module\" Width=\"100\" Height=\"100\">"
                         "<Port Name=\"a\" Side=\"left\" X=\"-0.1\" Y=\"0.2\" Connect=\"P7\"/>"
                         "<Port Name=\"b\" Side=\"left\" X=\"-0.1\" Y=\"0.5\"/></Module></Module>\n";
    QTemporaryDir dir;
    writeBytes(dir.filePath("c.model"), text.toUtf8());
    Vymodule *top = readDesign(dir.filePath("c.model"));
    QVERIFY(top);
    Vymodule *u1 = top->findModule("u1");
    QCOMPARE(u1->findPort("a")->propertyValue("Connect"), QString("P7"));
    // The file gave a a Connect value, so it keeps one though u1 is a plain module; b got none and
    // has no Connect row.
    QVERIFY(!u1->findPort("b")->hasConnectRow());
    u1->setPropertyValue("Type", "model");
    QCOMPARE(u1->findPort("a")->propertyValue("Connect"), QString("P7"));
    // Once u1 is a model, b gains the Connect row and a keeps P7.
    QVERIFY(u1->findPort("b")->hasConnectRow());
    delete top;
}

void TestDesignDocument::readItemsReportEdits()
{
    // The reader and the constructors fill the property models quietly; each
    // model must report edits afterwards, or the property table and the
    // item's own rules would miss them.
    std::unique_ptr<Vymodule> top(readDesign(Designs + "full.model"));
    QVERIFY(top);
    // The blocks list grows while it is walked by index, so blocks at every depth are visited.
    // Each block contributes its ports and then itself; wires come from the top block, which holds
    // all of them.
    QList<PropertyOwner *> items;
    QList<Vymodule *> blocks{top.get()};
    for (int i = 0; i < blocks.size(); ++i) {
        blocks += blocks[i]->modules;
        for (Vyport *port : qAsConst(blocks[i]->ports))
            items << port;
        items << blocks[i];
    }
    for (Vywire *wire : qAsConst(top->wires))
        items << wire;
    QCOMPARE(items.size(), 16); // 4 blocks, 8 ports, 4 wires
    for (PropertyOwner *item : qAsConst(items)) {
        // Uses the string-based SIGNAL form; isValid confirms that the model has this signal.
        QSignalSpy spy(item->propertyModel(), SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>)));
        QVERIFY(spy.isValid());
        const QString name = item->name() + "_2";
        // The new value adds "_2", which holds no separator, so a name check cannot refuse the
        // edit.
        item->setPropertyValueAt(0, name);
        QVERIFY2(!spy.isEmpty(), qPrintable(name));
    }
}

void TestDesignDocument::deepNestingRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("opens");
    // The failure messages the test expects name 1000 levels. The 200,000-level row is about 11.8
    // MB, under the 64 MB limit of onlyRegularFilesRead, so its depth is what refuses it.
    const int limit = DesignDocument::MaximumDepth;
    QTest::newRow("at the limit") << nested(limit) << true;
    QTest::newRow("one level too deep") << nested(limit + 1) << false;
    QTest::newRow("200,000 levels") << nested(200000) << false;
    // "<Module>" repeated twice the limit, to be placed where markup is not elements: a comment, a
    // CDATA section and a processing instruction.
    const QByteArray starts = QByteArray(2 * limit, 'x').replace("x", "<Module>");
    // The Code value holds "a > b/>" once per level, and a single-quoted Function holds "/>";
    // inside quotes neither ends a tag, so the file opens.
    QTest::newRow("marks in quotes, comments and CDATA do not nest")
        << "<!DOCTYPE Vyrex>\n<Module Name=\"top\" Code=\"" + QByteArray(limit, 'x').replace("x", "a > b/>")
               + "\"><!--" + starts + "--><Port Name=\"p\" Function='x /> y'/><![CDATA[" + starts
               + "]]><?note " + starts + "?></Module>\n"
        << true;
    // Twice the limit of Port siblings at one level: the limit is on depth, not on the number of
    // elements.
    QTest::newRow("many siblings") << "<!DOCTYPE Vyrex>\n<Module>" + QByteArray(2 * limit, 'x').replace("x", "<Port/>\n")
                                          + "</Module>\n"
                                   << true;
    // Each Code value holds "/>", which must not be taken as closing its tag, so the nesting is
    // still one level too deep.
    QTest::newRow("a quoted /> ends no tag") << nested(limit + 1, "/>") << false;
    QByteArray subset = nested(limit + 1);
    // An internal DTD subset in the doctype must not change the depth count.
    QTest::newRow("declarations in the doctype")
        << subset.replace("<!DOCTYPE Vyrex>", "<!DOCTYPE Vyrex [<!ELEMENT Module ANY>]>") << false;
}

void TestDesignDocument::deepNestingRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath("deep.model");
    writeBytes(path, text);
    DesignDocument d;
    if (!opens)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to open file .*deep.model: elements are nested "
                                                            "deeper than 1000 levels at line 2"));
    QCOMPARE(d.open(path), opens);
    QCOMPARE(d.element.isNull(), !opens);
    if (!opens) {
        QVERIFY(d.errorString().contains("nested deeper than 1000 levels"));
        QCOMPARE(d.errorLine(), 2);
        return;
    }
    // What opens also saves and opens again.
    d.readModule(nullptr, d.element);
    auto *top = qgraphicsitem_cast<Vymodule *>(d.root);
    QVERIFY(saveDesign(top, dir.filePath("again.model")));
    delete top;
    top = readDesign(dir.filePath("again.model"));
    QVERIFY(top);
    delete top;
}

void TestDesignDocument::deepClipboardTextRefused()
{
    // The Text wrapper is one level of its own.
    const QByteArray body = nested(DesignDocument::MaximumDepth).mid(17);
    DesignDocument deep;
    QVERIFY(!deep.fromText("<Text>" + QString::fromUtf8(body) + "</Text>"));
    QVERIFY(deep.errorString().contains("nested deeper than 1000 levels"));
    DesignDocument fits;
    QGraphicsItem *item = fits.fromText("<Text>" + QString::fromUtf8(nested(999).mid(17)) + "</Text>");
    QVERIFY(qgraphicsitem_cast<Vymodule *>(item));
    delete item;
}

void TestDesignDocument::onlyRegularFilesRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the file opens
    QTest::newRow("pipe") << "fifo" << "it is not a regular file.";
    QTest::newRow("link to /dev/zero") << "zero" << "it is not a regular file.";
    QTest::newRow("folder") << "folder" << "it is not a regular file.";
    QTest::newRow("over the limit") << "huge" << "it is larger than 64 MB, more than a design file holds.";
    QTest::newRow("many megabytes") << "large" << "";
    QTest::newRow("link to a design") << "link" << "";
}

// A design file is read only when it is a regular file within the limit:
// a pipe or a device would block the window or never end.
void TestDesignDocument::onlyRegularFilesRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.model");
    const QByteArray design = "<!DOCTYPE Vyrex>\n<Module Name=\"top\" Width=\"100\" Height=\"100\"/>\n";
    // SpecialFile makes the pipe, the device link, the folder or the over-size file; missing says
    // what this platform lacks, and the row is then skipped.
    std::unique_ptr<SpecialFile> special;
    if (kind == "large") {
        // A big design file: 12 MB of text inside one Code value.
        QByteArray text = design;
        // 12 MB of Code: large, but below the 64 MB limit, so it must open.
        text.replace("/>", " Code=\"" + QByteArray(12 * 1024 * 1024, 'x') + "\"/>");
        writeBytes(path, text);
    } else if (kind == "link") {
        writeBytes(dir.filePath("real.model"), design);
        // A symbolic link to a regular design file is accepted.
        QVERIFY(QFile::link(dir.filePath("real.model"), path));
    } else {
        special.reset(new SpecialFile(kind, path, design));
        if (!special->missing.isEmpty())
            QSKIP(qPrintable(special->missing));
        QVERIFY(special->made);
    }

    QElapsedTimer timer;
    timer.start();
    DesignDocument d;
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Failed to open file " + path + ": " + reason));
    QCOMPARE(d.open(path), reason.isEmpty());
    // Open must come back within 20 seconds, so a pipe cannot hold up the test.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    if (!reason.isEmpty()) {
        QCOMPARE(d.errorString(), "Failed to open file " + path + ": " + reason);
        QVERIFY(d.element.isNull());
        return;
    }
    d.readModule(nullptr, d.element);
    std::unique_ptr<Vymodule> top(qgraphicsitem_cast<Vymodule *>(d.root));
    QVERIFY(top);
    QCOMPARE(top->name(), QString("top"));
}

void TestDesignDocument::missingSizeIsTheDefault_data()
{
    QTest::addColumn<QString>("width"); // the attribute as written; "-" leaves it out
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("design");   // the size of the design, else of its block u1
    QTest::addColumn<QSizeF>("size");
    // BlockSize is the size a block takes where its Width or Height is missing, not a number or
    // has a fraction.
    const int b = Vymodule::BlockSize;
    QTest::newRow("block without Height") << "160" << "-" << false << QSizeF(160, b);
    QTest::newRow("block without Width") << "-" << "120" << false << QSizeF(b, 120);
    QTest::newRow("block without either") << "-" << "-" << false << QSizeF(b, b);
    QTest::newRow("block with a Height that is no number") << "160" << "tall" << false << QSizeF(160, b);
    QTest::newRow("block with an empty Height") << "160" << "" << false << QSizeF(160, b);
    QTest::newRow("block with a fraction") << "160" << "80.5" << false << QSizeF(160, b);
    QTest::newRow("design without Height") << "400" << "-" << true << QSizeF(400, Vymodule::DesignHeight);
    QTest::newRow("design without either")
        << "-" << "-" << true << QSizeF(Vymodule::DesignWidth, Vymodule::DesignHeight);
}

// A file from elsewhere without a block's size: the block takes the default
// one, and its ports keep their sides and places through two saves and opens.
void TestDesignDocument::missingSizeIsTheDefault()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, design);
    QFETCH(QSizeF, size);
    // When given is true the row's width and height are written, leaving out any "-"; otherwise
    // the fixed w and h are used. The two calls pass design and !design, so only one of the two
    // blocks gets the row's values.
    const auto sized = [&](bool given, const QString &w, const QString &h) {
        if (!given)
            return QString(" Width=\"%1\" Height=\"%2\"").arg(w, h);
        return (width == "-" ? QString() : " Width=\"" + width + "\"")
               + (height == "-" ? QString() : " Height=\"" + height + "\"");
    };
    const QString ports = "<Port Name=\"l\" Side=\"left\" X=\"-0.1\" Y=\"0.3\"/>"
                          "<Port Name=\"r\" Side=\"right\" X=\"0.9\" Y=\"0.5\"/>"
                          "<Port Name=\"t\" Side=\"top\" X=\"0.4\" Y=\"-0.1\"/>"
                          "<Port Name=\"b\" Side=\"bottom\" X=\"0.6\" Y=\"0.9\"/>";
    const QString text = "<!DOCTYPE Vyrex>\n<Module Name=\"top\"" + sized(design, "900", "600") + ">"
                         "<Module Name=\"u1\" X=\"200\" Y=\"150\"" + sized(!design, "160", "120") + ">" + ports
                         + "</Module>" + ports + "</Module>\n";
    QTemporaryDir dir;
    writeBytes(dir.filePath("0.model"), text.toUtf8());
    QList<Place> first;
    // Trip n reads n.model and writes (n+1).model, so the file from trip 0 is read again twice.
    for (int trip = 0; trip <= 2; ++trip) {
        std::unique_ptr<Vymodule> top(readDesign(dir.filePath(QString::number(trip) + ".model")));
        QVERIFY(top);
        Vymodule *block = design ? top.get() : top->findModule("u1");
        QVERIFY(block);
        QCOMPARE(block->rect.size(), size);
        const QList<Place> now = places(block);
        QCOMPARE(now.size(), 4);
        if (trip == 0) {
            first = now;
            // Sides are checked against the file only on the first read; later trips are compared
            // with that first read.
            QCOMPARE(now.at(0).side + now.at(1).side + now.at(2).side + now.at(3).side,
                     QString("left") + "right" + "top" + "bottom");
        }
        for (int i = 0; i < now.size(); ++i)
            QVERIFY2(now.at(i).side == first.at(i).side && now.at(i).pos == first.at(i).pos,
                     qPrintable(describe(now, i) + " was " + describe(first, i)));
        QVERIFY(saveDesign(top.get(), dir.filePath(QString::number(trip + 1) + ".model")));
    }
}

namespace {
// The attribute names of every start tag of a written text, in their order,
// one "Tag: names" line per element.
QStringList startTags(const QString &text)
{
    // Matches start tags of the four element names with double-quoted attributes and keeps the
    // attribute names in order; for example <Port Name="a" Side="left"/> gives "Port: Name Side".
    // A tag with no attributes gives "Text: ".
    static const QRegularExpression tag(QStringLiteral("<(Module|Port|Wire|Text)((?:\\s+[A-Za-z_]+=\"[^\"]*\")*)\\s*/?>"));
    static const QRegularExpression attribute(QStringLiteral("([A-Za-z_]+)=\"[^\"]*\""));
    QStringList lines;
    QRegularExpressionMatchIterator tags = tag.globalMatch(text);
    while (tags.hasNext()) {
        const QRegularExpressionMatch m = tags.next();
        QStringList names;
        QRegularExpressionMatchIterator attributes = attribute.globalMatch(m.captured(2));
        while (attributes.hasNext())
            names << attributes.next().captured(1);
        lines << m.captured(1) + ": " + names.join(' ');
    }
    return lines;
}

// The bench order has Time_Scale where modules have Parameters, and a model's port adds Connect
// after Color.
const QString ModuleOrder = "Module: Name Type Class Comment File Code Parameters Color Include Width Height X Y Parent";
const QString BenchOrder = "Module: Name Type Class Comment File Code Time_Scale Color Include Width Height X Y Parent";
const QString PortOrder = "Port: Name Inout Datatype Datasize Function Color Width Height X Y Side Parent";
const QString ModelPortOrder =
    "Port: Name Inout Datatype Datasize Function Color Connect Width Height X Y Side Parent";
const QString WireOrder = "Wire: Name Datatype Datasize From To Parent";
} // namespace

void TestDesignDocument::attributeOrder_data()
{
    QTest::addColumn<QString>("fixture"); // empty: the clipboard text of a block
    QTest::addColumn<QStringList>("tags");
    // Sixteen tags, matching the four blocks, eight ports and four wires counted in
    // readItemsReportEdits.
    QTest::newRow("design with nesting") << "full.model"
                                         << QStringList{ModuleOrder, ModuleOrder, ModelPortOrder, ModelPortOrder,
                                                        ModuleOrder, ModuleOrder, PortOrder, PortOrder,
                                                        PortOrder, PortOrder, PortOrder, PortOrder,
                                                        WireOrder, WireOrder, WireOrder, WireOrder};
    QTest::newRow("test bench") << "bench.test"
                                << QStringList{BenchOrder, ModuleOrder, ModelPortOrder, ModelPortOrder, PortOrder,
                                               PortOrder, WireOrder, WireOrder};
    QTest::newRow("clipboard text of a block")
        << "" << QStringList{"Text: ", ModuleOrder, ModuleOrder, PortOrder, PortOrder, PortOrder};
}

// Property rows first, in their order, then the geometry: written twice, a
// design gives the same bytes.
void TestDesignDocument::attributeOrder()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, tags);
    QString text;
    QString again;
    if (fixture.isEmpty()) {
        Sample s;
        // Two separate writes of one block must give the same text.
        text = DesignDocument().toText(s.u1);
        again = DesignDocument().toText(s.u1);
    } else {
        std::unique_ptr<Vymodule> top(readDesign(Designs + fixture));
        QVERIFY(top);
        QTemporaryDir dir;
        // The same tree is saved twice, and both files must have the same bytes.
        QVERIFY(saveDesign(top.get(), dir.filePath("first")));
        QVERIFY(saveDesign(top.get(), dir.filePath("second")));
        text = QString::fromUtf8(readBytes(dir.filePath("first")));
        again = QString::fromUtf8(readBytes(dir.filePath("second")));
        // The file reads back as it was.
        QCOMPARE(fileTree(dir.filePath("first")), fileTree(Designs + fixture));
    }
    QCOMPARE(startTags(text), tags);
    QCOMPARE(again, text);
}

// Each program run hashes with a seed of its own; the file must not follow
// it. Two runs of this program, on two seeds, write one design file.
void TestDesignDocument::sameBytesInEveryRun()
{
    QTemporaryDir dir;
    QByteArray written;
    // Two child runs of this program with QT_HASH_SEED 1 and 2 each save full.model again; their
    // bytes, and this process's own save, must be equal.
    for (const char *seed : {"1", "2"}) {
        const QString target = dir.filePath(QString("run%1.model").arg(seed));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_HASH_SEED", seed);
        environment.insert("VY_SAVE_AGAIN", Designs + "full.model|" + target);
        run.setProcessEnvironment(environment);
        // The child's output goes straight to this test's output.
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same test binary with no arguments; VY_SAVE_AGAIN sends main down the
        // save-again branch.
        run.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        const QByteArray bytes = readBytes(target);
        QVERIFY(bytes.startsWith("<!DOCTYPE Vyrex>\n<Module Name=\"top\" Type=\"module\""));
        // The first run only sets written; the second is compared with it.
        if (!written.isEmpty())
            QCOMPARE(bytes, written);
        written = bytes;
    }
    std::unique_ptr<Vymodule> top(readDesign(Designs + "full.model"));
    QVERIFY(top);
    QVERIFY(saveDesign(top.get(), dir.filePath("here.model")));
    QCOMPARE(readBytes(dir.filePath("here.model")), written);
}

namespace {
// One fact of a design, asked as "path:what": the item at the path (its
// first piece is not compared) and its "side", "pos", "size", "rows" or the
// value of a property.
QString fact(Vymodule *top, const QString &key)
{
    // Splits at the last colon, so the path is all that comes before it; an unresolvable path
    // gives no owner and the fact "none".
    const int colon = key.lastIndexOf(':');
    QGraphicsItem *item = DesignDocument::resolvePath(key.left(colon), top);
    const PropertyOwner *owner = PropertyOwner::ofItem(item);
    if (!owner)
        return "none";
    const QString what = key.mid(colon + 1);
    if (what == "side")
        return qgraphicsitem_cast<Vyport *>(item) ? qgraphicsitem_cast<Vyport *>(item)->side : "no port";
    if (what == "pos")
        return QString("(%1, %2)").arg(item->pos().x()).arg(item->pos().y());
    if (what == "size")
        return QString("%1x%2").arg(item->boundingRect().width(), 0, 'f', 0).arg(item->boundingRect().height(), 0, 'f', 0);
    if (what == "rows")
        return QString::number(owner->propertyCount());
    return owner->propertyValue(what);
}

// Names in top->wires order, so a test also checks the order of the kept wires.
QStringList wireNames(const Vymodule *top)
{
    QStringList names;
    for (const Vywire *w : top->wires)
        names << w->name();
    return names;
}

// Shared ending of the refusal warnings, reused when building the expected console lines.
const QString Cut = "and a design file finds the ends of its wires by paths that \"#\", \"~\", \"@\", \">\" and \".\" cut";
} // namespace

void TestDesignDocument::fileFromElsewhereComesBack_data()
{
    QTest::addColumn<QString>("text");       // the file, after its document type
    QTest::addColumn<QStringList>("facts");  // "path:what=value", at the first open and every later one
    QTest::addColumn<QStringList>("wires");  // the wires kept
    QTest::addColumn<QStringList>("said");   // the console's lines of the first open
    QTest::addColumn<QStringList>("written"); // texts the first save holds

    // Two ports, p on the left and an output q on the right; wired adds a wire between them, its
    // '>' written as &gt;.
    const QString two = "<Port Name=\"p\" Side=\"left\" X=\"-0.1\" Y=\"0.25\"/>"
                        "<Port Name=\"q\" Side=\"right\" X=\"0.85\" Y=\"0.5\" Inout=\"output\"/>";
    const QString wired = two + "<Wire Name=\"w\" From=\"top&gt;p\" To=\"top&gt;q\"/>";
    // Wraps attributes and content in one top Module element; the doctype is added by the test
    // itself.
    const auto design = [](const QString &attributes, const QString &inside) {
        return "<Module " + attributes + ">" + inside + "</Module>\n";
    };

    // Characters XML cannot hold, which a parser takes as references: the
    // first open shows what the writer will write.
    QTest::newRow("NUL in a Type and a Side")
        << design("Name=\"top\" Type=\"mo&#0;del\" Width=\"200\" Height=\"200\"", wired)
        << QStringList{"top:Type=model", "top>p:side=left", "top>p:pos=(-10, 60)", "top>p:rows=7"}
        << QStringList{"w"} << QStringList() << QStringList{"Type=\"model\""};
    // The reference is dropped from the Type, leaving a test bench whose Time_Scale is kept and
    // written.
    QTest::newRow("NUL in testbench")
        << design("Name=\"top\" Type=\"t&#0;estbench\" Time_Scale=\"1ns/1ps\" Parameters=\"W=8\" Width=\"200\" "
                  "Height=\"200\"", wired)
        << QStringList{"top:Type=testbench", "top:Time_Scale=1ns/1ps", "top>p:rows=6"} << QStringList{"w"}
        << QStringList() << QStringList{"Time_Scale=\"1ns/1ps\""};
    // U+0001 in the port name and in the wire's end drops from both, so the wire still finds p;
    // the same happens to the wire name's U+001B.
    QTest::newRow("a control character in a port's Name and its wire's end")
        << design("Name=\"top\" Width=\"200\" Height=\"200\"",
                  "<Port Name=\"p&#1;\" Side=\"left\" X=\"-0.1\" Y=\"0.25\"/>"
                  "<Port Name=\"q\" Side=\"right\" X=\"0.85\" Y=\"0.5\" Inout=\"output\"/>"
                  "<Wire Name=\"w&#x1b;\" From=\"top&gt;p&#1;\" To=\"top&gt;q\"/>")
        << QStringList{"top>p:Name=p"} << QStringList{"w"} << QStringList() << QStringList();
    // Lone surrogates, U+FFFE and U+FFFF are dropped while the character outside the BMP is kept.
    QTest::newRow("lone surrogates, U+FFFE and U+FFFF in a Comment")
        << design("Name=\"top\" Comment=\"a&#xD800;b&#xFFFE;c&#xFFFF;d&#xDC00;" + QString::fromUtf8("😀") + "\" Width=\"200\" Height=\"200\"",
                  wired)
        << QStringList{"top:Comment=abcd" + QString::fromUtf8("😀")} << QStringList{"w"} << QStringList()
        << QStringList{"Comment=\"abcd" + QString::fromUtf8("😀") + "\""};

    // The design's Name starts every wire end the writer writes.
    const QString renamed = "the Name \"%1\" of the design is refused: it holds \"%2\", " + Cut
                            + "; it takes the Name \"%3\".";
    // "a.b" becomes a_b, and the wire ends are written from the new name.
    QTest::newRow("a design Name holding a dot")
        << design("Name=\"a.b\" Width=\"200\" Height=\"200\"", wired) << QStringList{"top:Name=a_b"}
        << QStringList{"w"} << QStringList{renamed.arg("a.b", ".", "a_b")} << QStringList{"From=\"a_b>p\""};
    // The warning names ">" as the cutting character though "#" follows it; every such character
    // becomes "_", giving u_1_x.
    QTest::newRow("a design Name holding \">\" and \"#\"")
        << design("Name=\"u&gt;1#x\" Width=\"200\" Height=\"200\"", wired) << QStringList{"top:Name=u_1_x"}
        << QStringList{"w"} << QStringList{renamed.arg("u>1#x", ">", "u_1_x")} << QStringList();

    // Blocks smaller than their ports, and sizes the six-digit form wrote.
    const QString in = "<Port Name=\"i\" Side=\"left\" X=\"-0.06666666666666667\" Y=\"0.25\"/>"
                       "<Wire Name=\"w\" From=\"top&gt;i\" To=\"top#u1&gt;a\"/>";
    // A Height of 0 comes back as a block of 100 x 31 with both ports at y 10, and the first save
    // writes Height="31".
    QTest::newRow("a block of Height 0")
        << design("Name=\"top\" Width=\"300\" Height=\"200\"",
                  "<Module Name=\"u1\" Width=\"100\" Height=\"0\" X=\"50\" Y=\"50\">"
                  "<Port Name=\"a\" Side=\"left\" X=\"-0.2\" Y=\"0\"/>"
                  "<Port Name=\"y\" Side=\"right\" X=\"0.8\" Y=\"0\" Inout=\"output\"/></Module>" + in)
        << QStringList{"top#u1:size=100x31", "top#u1>a:side=left", "top#u1>a:pos=(-10, 10)", "top#u1>y:side=right",
                       "top#u1>y:pos=(90, 10)"}
        << QStringList{"w"} << QStringList() << QStringList{"Height=\"31\""};
    // A 1 x 5 block comes back as 34 x 61, with its three ports moved onto its sides.
    QTest::newRow("a block of Width 1 and Height 5")
        << design("Name=\"top\" Width=\"300\" Height=\"200\"",
                  "<Module Name=\"u1\" Width=\"1\" Height=\"5\" X=\"50\" Y=\"50\">"
                  "<Port Name=\"a\" Side=\"left\" X=\"-20\" Y=\"4\"/>"
                  "<Port Name=\"t\" Side=\"top\" X=\"3\" Y=\"-4\"/>"
                  "<Port Name=\"y\" Side=\"right\" X=\"-10\" Y=\"6\" Inout=\"output\"/></Module>" + in)
        << QStringList{"top#u1:size=34x61", "top#u1>a:side=left", "top#u1>a:pos=(-10, 30)", "top#u1>t:side=top",
                       "top#u1>t:pos=(13, -10)", "top#u1>y:side=right", "top#u1>y:pos=(24, 40)"}
        << QStringList{"w"} << QStringList() << QStringList();
    // The exponent forms 1e+06 and 2e+06 read as whole sizes, and the first save writes 1000000 in
    // full digits.
    QTest::newRow("a size of a million, written 1e+06 before")
        << design("Name=\"top\" Width=\"1000000\" Height=\"1e+06\"",
                  "<Module Name=\"u1\" Width=\"2e+06\" Height=\"100\" X=\"50\" Y=\"50\">"
                  "<Port Name=\"a\" Side=\"left\" X=\"-0.00001\" Y=\"0.2\"/></Module>" + in)
        << QStringList{"top:size=1000000x1000000", "top#u1:size=2000000x100", "top#u1>a:pos=(-10, 30)"}
        << QStringList{"w"} << QStringList() << QStringList{"Width=\"1000000\" Height=\"1000000\""};
    // A size written as 1.23457e+06 reads as 1234570 and is written back as that whole number.
    QTest::newRow("sizes of six digits, written before")
        << design("Name=\"top\" Width=\"1.23457e+06\" Height=\"600\"", two)
        << QStringList{"top:size=1234570x600"} << QStringList() << QStringList()
        << QStringList{"Width=\"1234570\""};

    // A wire written inside a child block: its ends from the top are where
    // the next open looks for them.
    const QString inner = "<Port Name=\"a\" Side=\"left\" X=\"-0.2\" Y=\"0.2\"/>"
                          "<Port Name=\"b\" Side=\"right\" X=\"0.8\" Y=\"0.4\" Inout=\"output\"/>";
    const QString inside = "<Wire Name=\"w\" From=\"u1&gt;b\" To=\"u1&gt;a\"/>";
    const QString block = "<Module Name=\"%1\" Width=\"100\" Height=\"100\" X=\"%2\" Y=\"50\">%3</Module>";
    // Two sibling blocks named u1: the wire inside the first one names its ends from u1, and from
    // the top top#u1>b names more than one port, so the wire is dropped and reported.
    QTest::newRow("a wire inside a child whose Name a sibling shares")
        << design("Name=\"top\" Width=\"400\" Height=\"300\"",
                  block.arg("u1", "50", inner + inside) + block.arg("u1", "250", inner))
        << QStringList{"top:Name=top"} << QStringList()
        << QStringList{"the wire \"w\" from u1>b to u1>a is not attached: its end top#u1>b names more than one port."}
        << QStringList();
    // With the sibling named u2 the wire is kept and written with ends taken from the top,
    // top#u1>b and top#u1>a.
    QTest::newRow("a wire inside a child of a Name of its own")
        << design("Name=\"top\" Width=\"400\" Height=\"300\"",
                  block.arg("u1", "50", inner + inside) + block.arg("u2", "250", inner))
        << QStringList{"top#u1>a:side=left"} << QStringList{"w"} << QStringList()
        << QStringList{"From=\"top#u1>b\" To=\"top#u1>a\""};
    // The inner wire's ends are sought as top#u.1#c>b, which names no port because of the dot in
    // u.1.
    QTest::newRow("a wire inside a child of a block whose Name holds a dot")
        << design("Name=\"top\" Width=\"400\" Height=\"300\"",
                  block.arg("u.1", "50", block.arg("c", "10", inner + "<Wire Name=\"w\" From=\"c&gt;b\" To=\"c&gt;a\"/>")))
        << QStringList() << QStringList()
        << QStringList{"the wire \"w\" from c>b to c>a is not attached: its end top#u.1#c>b names no port."}
        << QStringList();

    // Places that are no numbers a canvas can show read as missing ones.
    QTest::newRow("a design at nan, inf")
        << design("Name=\"top\" Width=\"200\" Height=\"200\" X=\"nan\" Y=\"inf\"", wired)
        << QStringList{"top:pos=(0, 0)"} << QStringList{"w"} << QStringList() << QStringList{"X=\"0\" Y=\"0\""};
    // X values of 1e300, -inf and -10000001 read as 0, while Y of -1e7 is kept and NaN becomes 0.
    QTest::newRow("blocks at 1e300, -inf and past the canvas")
        << design("Name=\"top\" Width=\"400\" Height=\"300\"",
                  block.arg("u1", "1e300", inner) + block.arg("u2", "-inf", inner).replace("Y=\"50\"", "Y=\"-1e7\"")
                      + block.arg("u3", "-10000001", inner).replace("Y=\"50\"", "Y=\"NaN\""))
        << QStringList{"top#u1:pos=(0, 50)", "top#u2:pos=(0, -1e+07)", "top#u3:pos=(0, 0)"} << QStringList()
        << QStringList() << QStringList();
    // Port p at NaN stays on the left at (-10, 10); q on the bottom at -inf, inf comes to (10,
    // 190).
    QTest::newRow("port places of nan and inf")
        << design("Name=\"top\" Width=\"200\" Height=\"200\"",
                  "<Port Name=\"p\" Side=\"left\" X=\"nan\" Y=\"nan\"/>"
                  "<Port Name=\"q\" Side=\"bottom\" X=\"-inf\" Y=\"inf\"/>")
        << QStringList{"top>p:side=left", "top>p:pos=(-10, 10)", "top>q:side=bottom", "top>q:pos=(10, 190)"}
        << QStringList() << QStringList() << QStringList();
}

// A file from elsewhere opens as every later open shows it: saved, opened
// and saved again it gives the same bytes, and each wire it holds is either
// kept or named in the console at the first open.
void TestDesignDocument::fileFromElsewhereComesBack()
{
    QFETCH(QString, text);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, wires);
    QFETCH(QStringList, said);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    // The doctype line is added here so each row's text starts at its root element.
    writeBytes(dir.filePath("0.model"), "<!DOCTYPE Vyrex>\n" + text.toUtf8());
    QByteArray first;
    for (int trip = 0; trip <= 2; ++trip) {
        DesignDocument reader;
        QVERIFY(reader.open(dir.filePath(QString::number(trip) + ".model")));
        reader.readModule(nullptr, reader.element);
        std::unique_ptr<Vymodule> top(qgraphicsitem_cast<Vymodule *>(reader.root));
        QVERIFY(top);
        // Warnings are expected only at the first open; files this program wrote must open with
        // none.
        QCOMPARE(reader.warnings(), trip == 0 ? said : QStringList());
        QCOMPARE(wireNames(top.get()), wires);
        for (const QString &f : facts) {
            const int is = f.indexOf('=');
            // Each fact is "path:what=value", split at its first '='.
            QCOMPARE(fact(top.get(), f.left(is)), f.mid(is + 1));
        }
        const QString out = dir.filePath(QString::number(trip + 1) + ".model");
        QVERIFY(saveDesign(top.get(), out));
        // The first save's bytes must hold every listed text, and each later save must equal them
        // byte for byte.
        if (trip == 0) {
            first = readBytes(out);
            for (const QString &t : written)
                QVERIFY2(first.contains(t.toUtf8()), qPrintable(t + " not in\n" + first));
        } else {
            QCOMPARE(readBytes(out), first);
        }
    }
}

// With VY_SAVE_AGAIN set to "from|to" the program is another run that reads
// one design file and writes it again, and does nothing else.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Splitting gives two pieces only when the variable holds exactly one '|'; unset, it gives one
    // empty piece and the tests run.
    const QStringList again = qEnvironmentVariable("VY_SAVE_AGAIN").split('|');
    if (again.size() == 2) {
        std::unique_ptr<Vymodule> top(readDesign(again.at(0)));
        // Exits 0 only when the file both reads and saves; sameBytesInEveryRun checks this exit
        // code.
        return top && saveDesign(top.get(), again.at(1)) ? 0 : 1;
    }
    // Fixes the logical DPI at 96, so sizes computed from it do not differ from one screen to
    // another.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDesignDocument test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_designdocument.moc"
