/*
 * Tests the property table a Vybject owns: a two-column QStandardItemModel of name and value
 * cells, read and written by name or by row, with an edit mode per value cell, plus the static
 * lookups that find the owner and model of a graphics item. Data rows encode each call as a kind
 * and an argument joined by a colon, so one body covers reads by name, by row and of names. Writes
 * are judged both by the values that follow and by the count of itemChanged signals, which shows
 * that unchanged text and out-of-range rows emit nothing.
 */
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <QGraphicsRectItem>

#include "focus.h"
#include "vybject.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

// Together with the registration in initTestCase, lets QSignalSpy record the QStandardItem pointer
// carried by itemChanged.
Q_DECLARE_METATYPE(QStandardItem *)

namespace {
// The smallest concrete Vybject: a 100 by 50 box with the given name and a paint that draws
// nothing.
class Item : public Vybject
{
public:
    explicit Item(const QString &name) : Vybject(100, 50, name) {}
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};
}

class TestPropertyOwner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QStandardItem *>(); }
    void newModel();
    void reads_data();
    void reads();
    void writes_data();
    void writes();
    void modes_data();
    void modes();
    void lockName();
    void ofItem_data();
    void ofItem();
};

void TestPropertyOwner::newModel()
{
    Item item("u1");
    QStandardItemModel *m = item.propertyModel();
    QVERIFY(m);
    // A new owner has only the Name row, holding the name given to the constructor.
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::EditRole).toString(), QString("Property"));
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QString("Value"));
    QVERIFY(m->item(0, 0));
    QVERIFY(m->item(0, 1));
    QCOMPARE(item.propertyNameAt(0), QString("Name"));
    QCOMPARE(item.name(), QString("u1"));
    // 65536 is QGraphicsItem::UserType, the type the base reports.
    QCOMPARE(item.type(), 65536);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    // The base builds four corner handles and no shadow.
    QCOMPARE(item.handles.size(), 4);
    QVERIFY(!item.shadow);
}

// Rows: Name=u1, X=a, Y=y, X=b
static void fill(Item &item)
{
    // X appears twice on purpose: reads by name take the later row, writes by name change both.
    item.addProperty("X", "a");
    item.addProperty("Y", "y");
    item.addProperty("X", "b");
}

void TestPropertyOwner::reads_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // With two X rows the value of the later one, row 3, is returned.
    QTest::newRow("last duplicate wins") << "value:X" << "b";
    QTest::newRow("missing name") << "value:Z" << "";
    QTest::newRow("names are case-sensitive") << "value:name" << "";
    QTest::newRow("no trimming") << "value: X" << "";
    // Rows count from 0 with Name first, so row 2 is Y and the name at row 3 is X.
    QTest::newRow("by row") << "at:2" << "y";
    QTest::newRow("name at row") << "nameat:3" << "X";
    // Row 4 equals the row count; reads past either end give an empty string.
    QTest::newRow("row count") << "at:4" << "";
    QTest::newRow("beyond") << "at:100" << "";
    QTest::newRow("negative") << "at:-1" << "";
    QTest::newRow("name negative") << "nameat:-1" << "";
}

void TestPropertyOwner::reads()
{
    QFETCH(QString, what);
    QFETCH(QString, expected);
    Item item("u1");
    fill(item);
    const QString kind = what.section(':', 0, 0);
    // section(':', 1) keeps everything after the first colon, so "at:-1" yields "-1" and toInt
    // gives -1.
    const QString arg = what.section(':', 1);
    QString got;
    if (kind == "value")
        got = item.propertyValue(arg);
    else if (kind == "at")
        got = item.propertyValueAt(arg.toInt());
    else
        got = item.propertyNameAt(arg.toInt());
    QCOMPARE(got, expected);
}

void TestPropertyOwner::writes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("after"); // values of rows 0..3
    QTest::addColumn<int>("emitted");
    // Rows 1 and 3 both change to c, so itemChanged fires twice.
    QTest::newRow("by name sets every match") << "value" << "X" << "c" << QStringList{"u1", "c", "y", "c"} << 2;
    // Writing by an unknown name adds no row and emits nothing.
    QTest::newRow("missing name adds nothing") << "value" << "Z" << "c" << QStringList{"u1", "a", "y", "b"} << 0;
    QTest::newRow("by row") << "at" << "2" << "q" << QStringList{"u1", "a", "q", "b"} << 1;
    // Row 2 already holds y; the same text causes no change signal.
    QTest::newRow("same text emits nothing") << "at" << "2" << "y" << QStringList{"u1", "a", "y", "b"} << 0;
    QTest::newRow("row count") << "at" << "4" << "q" << QStringList{"u1", "a", "y", "b"} << 0;
    QTest::newRow("negative row") << "at" << "-1" << "q" << QStringList{"u1", "a", "y", "b"} << 0;
    // A name write emits once and leaves every value as it was.
    QTest::newRow("name cell") << "nameat" << "2" << "W" << QStringList{"u1", "a", "y", "b"} << 1;
    QTest::newRow("name cell out of range") << "nameat" << "9" << "W" << QStringList{"u1", "a", "y", "b"} << 0;
}

void TestPropertyOwner::writes()
{
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(QString, value);
    QFETCH(QStringList, after);
    QFETCH(int, emitted);
    Item item("u1");
    fill(item);
    QSignalSpy spy(item.propertyModel(), SIGNAL(itemChanged(QStandardItem*)));
    QVERIFY(spy.isValid());
    if (op == "value")
        item.setPropertyValue(arg, value);
    else if (op == "at")
        item.setPropertyValueAt(arg.toInt(), value);
    else
        item.setPropertyNameAt(arg.toInt(), value);
    // No write, in range or not, changes the row count from four.
    QCOMPARE(item.propertyCount(), 4);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(item.propertyValueAt(row), after.at(row));
    if (op == "nameat" && emitted)
        QCOMPARE(item.propertyNameAt(arg.toInt()), value);
    QCOMPARE(spy.count(), emitted);
}

void TestPropertyOwner::modes_data()
{
    QTest::addColumn<QStringList>("modes"); // applied in order to row 1
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("emitted");
    // The flags of a new QStandardItem, which an unrecognised mode word leaves in place.
    const int defaults = int(QStandardItem().flags());
    QTest::newRow("readonly") << QStringList{"readonly"} << 0 << 1;
    QTest::newRow("ReadOnly any case") << QStringList{"ReadOnly"} << 0 << 1;
    // 35 is Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled, 1 + 2 + 32; mode words
    // match in any case.
    QTest::newRow("readwrite is exactly 35") << QStringList{"readonly", "READWRITE"} << 35 << 2;
    QTest::newRow("readwrite on a new cell") << QStringList{"readwrite"} << 35 << 1;
    // The second readonly finds the flags already 0 and emits nothing.
    QTest::newRow("twice emits once") << QStringList{"readonly", "readonly"} << 0 << 1;
    QTest::newRow("other word") << QStringList{"locked"} << defaults << 0;
    // An unrecognised word after readonly keeps the flags at 0 and emits nothing more.
    QTest::newRow("other word keeps readonly") << QStringList{"readonly", "write"} << 0 << 1;
}

void TestPropertyOwner::modes()
{
    QFETCH(QStringList, modes);
    QFETCH(int, flags);
    QFETCH(int, emitted);
    Item item("u1");
    item.addProperty("X", "a");
    // Read before any change, because modes must touch only the value cell of the row.
    const int nameFlags = int(item.propertyModel()->item(1, 0)->flags());
    QSignalSpy spy(item.propertyModel(), SIGNAL(itemChanged(QStandardItem*)));
    for (const QString &m : modes)
        item.setPropertyMode(1, m);
    item.setPropertyMode(7, "readonly"); // out of range: nothing
    item.setPropertyMode(-1, "readonly");
    QCOMPARE(int(item.propertyModel()->item(1, 1)->flags()), flags);
    QCOMPARE(int(item.propertyModel()->item(1, 0)->flags()), nameFlags);
    QCOMPARE(spy.count(), emitted);
}

void TestPropertyOwner::lockName()
{
    Item item("u1");
    item.addProperty("X", "a");
    item.lockPropertyName(1);
    item.lockPropertyName(5);
    // lockPropertyName clears every flag of row 1's name cell while its value cell stays editable;
    // row 5 does not exist and is skipped.
    QCOMPARE(int(item.propertyModel()->item(1, 0)->flags()), 0);
    QVERIFY(item.propertyModel()->item(1, 1)->flags() & Qt::ItemIsEditable);
}

void TestPropertyOwner::ofItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name"); // of the owner found, or "-" for none
    QTest::newRow("block") << "block" << "u1";
    QTest::newRow("port") << "port" << "a";
    // The wire is expected to report u1_a, both from name() and from the value cell of row 0.
    QTest::newRow("wire") << "wire" << "u1_a";
    QTest::newRow("item base") << "base" << "base";
    // The handle is a child item of u1, yet no owner is found for it.
    QTest::newRow("corner handle") << "handle" << "-";
    QTest::newRow("plain item") << "plain" << "-";
    QTest::newRow("null") << "null" << "-";
}

void TestPropertyOwner::ofItem()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    Vymodule top("top", 300, 300);
    auto *u1 = new Vymodule("u1", 100, 100, &top);
    auto *a = new Vyport(QString(), u1);
    a->setPropertyValueAt(Vyport::NameRow, "a");
    a->setPropertyValue("Inout", "output");
    auto *wire = new Vywire(a, new Vyport("b", &top));
    Item base("base");
    QGraphicsRectItem plain;
    const QMap<QString, QGraphicsItem *> items{{"block", u1},   {"port", a},       {"wire", wire},
                                               {"base", &base}, {"plain", &plain}, {"null", nullptr},
                                               {"handle", static_cast<QGraphicsItem *>(u1->handles.first())}};
    QGraphicsItem *given = items.value(item);
    // ofItem and modelOf must agree: both null, or the owner and that owner's own model.
    PropertyOwner *owner = PropertyOwner::ofItem(given);
    QStandardItemModel *model = PropertyOwner::modelOf(given);
    if (name == "-") {
        QVERIFY(!owner);
        QVERIFY(!model);
        return;
    }
    QVERIFY(owner);
    QCOMPARE(owner->name(), name);
    QCOMPARE(model, owner->propertyModel());
    QCOMPARE(model->item(0, 1)->text(), name);
}

QTEST_MAIN(TestPropertyOwner)
#include "tst_propertyowner.moc"
