/*
 * Tests TableWidget against a small hand-built scope tree. Each test builds a fresh Fixture
 * holding a three-column SignalModel, its selection model, the widget under test and a QTreeWidget
 * whose TreeItems point at Elements. Clicks are simulated by calling updateTableItem with a tree
 * item, and the model is then read back row by row. Other tests check how the view is set up, the
 * signal sent when the current row changes, the context menu and placeholder rows. Members are
 * built in declaration order (model, selection, table) and destroyed in reverse.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include "bus.h"
#include "signalmodel.h"
#include "tablewidget.h"
#include "treeitem.h"
#include "wave.h"

// A scope tree as the viewer builds it:
//   Waves
//     top (module): clk, data[7:0], sub (module): ready, empty (module)
//     other (module): rst
class TestTableWidget : public QObject
{
    Q_OBJECT

private:
    // Everything one test needs. The two top-level scopes are owned through unique_ptr. The raw
    // element and item pointers below are handed to addChild or to the tree and kept only for
    // lookups and comparisons.
    struct Fixture
    {
        // Zero rows, three columns: as rowContents reads them, column 0 is the name, column 1 the
        // value at time 0 and column 2 the element pointer.
        SignalModel model{0, 3};
        QItemSelectionModel selection{&model};
        // Needs model and selection built first, since it takes both by pointer; reordering these
        // members would pass it unconstructed objects.
        TableWidget table{"Signals", &model, &selection};
        QTreeWidget tree;
        std::unique_ptr<Element> top{new Element(0, "top", "name", "module", 0)};
        std::unique_ptr<Element> other{new Element(0, "other", "name", "module", 0)};
        Element *clk, *data, *sub, *ready, *empty, *rst;
        TreeItem *root, *topItem, *clkItem, *dataItem, *subItem, *readyItem, *emptyItem, *otherItem, *rstItem;

        Fixture()
        {
            // clk changes to "0" at 0 and to "1" at 5, so its value at time 0 is "0".
            clk = wave("!", "clk", {{0, "0"}, {5, "1"}});
            // data is an eight-bit Bus whose only change is A5 at time 0.
            data = new Bus("#", "data[7:0]", "reg", 8);
            data->addValue(0, "A5");
            sub = new Element(0, "sub", "name", "module", 0);
            ready = wave("$", "ready", {{3, "1"}});
            empty = new Element(0, "empty", "name", "module", 0);
            rst = wave("%", "rst", {{0, "1"}});
            top->addChild(clk);
            top->addChild(data);
            top->addChild(sub);
            sub->addChild(ready);
            top->addChild(empty);
            other->addChild(rst);

            // The root item has no element. The clicks test shows that updateTableItem on it adds
            // only the first scope below it.
            root = item(nullptr, nullptr, "Waves");
            topItem = item(root, top.get(), "top");
            clkItem = item(topItem, clk, "clk");
            dataItem = item(topItem, data, "data[7:0]");
            subItem = item(topItem, sub, "sub");
            readyItem = item(subItem, ready, "ready");
            emptyItem = item(topItem, empty, "empty");
            otherItem = item(root, other.get(), "other");
            rstItem = item(otherItem, rst, "rst");
            // Sets on the view the same selection model the table was given, so changes made
            // through f.selection reach the table's handlers.
            table.view->setSelectionModel(&selection);
        }
        // Builds a one-bit wire Wave and appends the (time, value) pairs in the order given, so
        // the caller lists them by rising time.
        static Element *wave(const char *id, const char *name, QVector<QPair<qint64, const char *>> changes)
        {
            Wave *w = new Wave(id, name, "wire", 1);
            for (const auto &c : changes)
                w->addValue(c.first, c.second);
            return w;
        }
        TreeItem *item(TreeItem *parent, Element *element, const QString &text)
        {
            // Items without a parent become top-level items of tree, so findItems with
            // MatchRecursive reaches every item.
            TreeItem *i = parent ? new TreeItem(parent) : new TreeItem(&tree);
            i->element = element;
            i->setText(0, text);
            return i;
        }
        // Column 0 text of every row, top to bottom, for comparing against expected row names.
        QStringList names() const
        {
            QStringList list;
            for (int row = 0; row < model.rowCount(); ++row)
                list << model.index(row, 0).data().toString();
            return list;
        }
    };

private Q_SLOTS:
    void view()
    {
        Fixture f;
        QTableView *view = f.table.view;
        QCOMPARE(view->model(), static_cast<QAbstractItemModel *>(&f.model));
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(view->minimumWidth(), 40);
        // The table is created without a parent widget.
        QVERIFY(!f.table.parent());
    }

    // A scope adds the signals below it depth first. A scope without children adds itself as one
    // row. A scope's name field holds "name" (its label is the second constructor argument). So
    // clicking top gives clk, data[7:0], ready (through sub) and "name" for empty.
    void clicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a wave adds one row") << QStringList{"clk"} << QStringList{"clk"};
        QTest::newRow("twice adds a duplicate") << QStringList{"clk", "clk"} << QStringList{"clk", "clk"};
        QTest::newRow("a bus") << QStringList{"data[7:0]"} << QStringList{"data[7:0]"};
        QTest::newRow("a scope adds its signals in tree order")
            << QStringList{"top"} << QStringList{"clk", "data[7:0]", "ready", "name"};
        QTest::newRow("a sub-scope") << QStringList{"sub"} << QStringList{"ready"};
        QTest::newRow("the root adds the first scope only")
            << QStringList{"Waves"} << QStringList{"clk", "data[7:0]", "ready", "name"};
        QTest::newRow("an empty scope adds itself") << QStringList{"empty"} << QStringList{"name"};
        QTest::newRow("rows are appended") << QStringList{"rst", "sub", "clk"} << QStringList{"rst", "ready", "clk"};
    }
    // Each click text must match exactly one tree item. Every click emits signalRowsInserted once,
    // duplicates included, and every row ends up 35 pixels high.
    void clicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, rows);
        Fixture f;
        QSignalSpy inserted(&f.table, SIGNAL(signalRowsInserted()));
        for (const QString &text : clicks) {
            const QList<QTreeWidgetItem *> found = f.tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            f.table.updateTableItem(found.first(), 0);
        }
        QCOMPARE(f.names(), rows);
        QCOMPARE(inserted.count(), clicks.size());
        for (int row = 0; row < f.model.rowCount(); ++row)
            QCOMPARE(f.table.view->rowHeight(row), 35);
    }

    // Column 2 keeps the pointer as a 64-bit number; column 1 the value at 0.
    void rowContents()
    {
        // Clicking top gives rows clk, data, ready, empty in that order. elementAt past the last
        // row, here row 4, yields nullptr. ready has no value at time 0 because its first change
        // is at 3, and the empty scope has no value at all.
        Fixture f;
        f.table.updateTableItem(f.topItem, 0);
        QCOMPARE(f.model.rowCount(), 4);
        const QVariant pointer = f.model.index(0, 2).data();
        QCOMPARE(int(pointer.type()), int(QVariant::LongLong));
        QCOMPARE(pointer.toLongLong(), SignalModel::pointerValue(f.clk));
        QCOMPARE(SignalModel::elementAt(&f.model, 0), f.clk);
        QCOMPARE(SignalModel::elementAt(&f.model, 1), f.data);
        QCOMPARE(SignalModel::elementAt(&f.model, 2), f.ready);
        QCOMPARE(SignalModel::elementAt(&f.model, 3), f.empty);
        QCOMPARE(SignalModel::elementAt(&f.model, 4), nullptr);
        QCOMPARE(f.model.index(0, 1).data().toString(), QString("0"));
        QCOMPARE(f.model.index(1, 1).data().toString(), QString("A5"));
        QCOMPARE(f.model.index(2, 1).data().toString(), QString()); // first change at 3
        QCOMPARE(f.model.index(3, 1).data().toString(), QString());
    }

    // Neither a null item nor a root item with no element and no children adds a row.
    void nothingToAdd()
    {
        Fixture f;
        f.table.updateTableItem(nullptr, 0);
        QTreeWidget lonely;
        TreeItem *bare = new TreeItem(&lonely); // a root without children or element
        f.table.updateTableItem(bare, 0);
        QCOMPARE(f.model.rowCount(), 0);
    }

    // With top added (four rows), making row 2 current emits signalUpdateView exactly once.
    void currentChangeUpdatesView()
    {
        Fixture f;
        f.table.updateTableItem(f.topItem, 0);
        QSignalSpy update(&f.table, SIGNAL(signalUpdateView()));
        f.selection.setCurrentIndex(f.model.index(2, 0), QItemSelectionModel::Select);
        QCOMPARE(update.count(), 1);
    }

    // A menu that runs its own event loop keeps sendEvent from returning until it closes. The
    // zero-time timer therefore does the check from inside that loop and closes the active popup
    // so the test can go on.
    void contextMenu()
    {
        Fixture f;
        QAction *action = f.table.menu->addAction("Delete Signal");
        f.table.resize(200, 200);
        f.table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.table));
        bool shown = false;
        QTimer::singleShot(0, this, [&]() {
            QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            shown = menu == f.table.menu && menu->actions().contains(action);
            if (menu)
                menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), f.table.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&f.table, &event);
        QVERIFY(event.isAccepted());
        QVERIFY(shown);
    }

    // Each call appends one row, for a scope (sub) as for a wave (clk). Columns 0 and 1 each hold
    // a single letter from G to P.
    void placeholderRows()
    {
        Fixture f;
        f.table.fillPlaceholderRow(f.subItem);
        f.table.fillPlaceholderRow(f.clkItem);
        QCOMPARE(f.model.rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                const QString text = f.model.index(row, col).data().toString();
                QCOMPARE(text.size(), 1);
                QVERIFY(text.at(0) >= QLatin1Char('G') && text.at(0) <= QLatin1Char('P'));
            }
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, the shown window and the popup menu need.
QTEST_MAIN(TestTableWidget)
#include "tst_tablewidget.moc"
