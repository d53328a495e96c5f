/*
 * Tests the Property dock on its own. The dock wraps a QTableView with a Vycell delegate and is
 * fed, through set_model, the property models of a block, a port and a wire that init builds fresh
 * for every test. Each test clicks cells the way a user would and checks four things: which editor
 * opens and what text it starts with, what reaches the item when another cell is clicked or the
 * model changes, how ColorCombo handles named, unlisted and Custom colours, and whether anything
 * is left behind afterwards. The Custom item opens a modal QColorDialog, which DialogAnswer closes
 * from a timer. cleanup deletes the dock and the block, then flushes deferred deletes, so editors
 * closed with deleteLater never outlive their test.
 */
#include <QtTest>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

#include "colorcombo.h"
#include "model/sceneevents.h"
#include "property.h"
#include "vycell.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace {

// Two lines holding '<' and '>' check that a code editor keeps line breaks and markup-like
// characters as plain text; editors compares it with toPlainText.
const QString TwoLineCode = "assign m = a<b ? a : b;\nassign n = a>b ? a : b;";
// An HTML-looking comment that the QTextEdit must show as raw text; editors expects these exact
// characters back, not rendered markup.
const QString HtmlComment = "<b>keep</b> &amp; <i>this</i><br>";

// Answers the next modal colour dialog: picks the colour, or cancels when
// it is invalid.
class DialogAnswer : public QObject
{
    Q_OBJECT
public:
    // The dialog is modal, so setCurrentIndex on Custom does not return until it closes; only a
    // timer ticking inside the dialog's event loop can find and answer it. It polls every 10 ms.
    explicit DialogAnswer(const QColor &answer) : answer(answer)
    {
        timer.setInterval(10);
        if (!connect(&timer, SIGNAL(timeout()), this, SLOT(poll())))
            qFatal("DialogAnswer: timer not connected");
        timer.start();
    }
    // The count of dialogs handled. It never passes 1 because poll stops the timer at the first
    // dialog, so tests compare it with 1 to prove the dialog really opened.
    int answered = 0;

private Q_SLOTS:
    void poll()
    {
        // Until the dialog shows, the active modal widget is null or something else; those ticks
        // return and wait for the next one.
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before answering, so this object answers one dialog only;
        // customColour makes a new DialogAnswer for each round.
        timer.stop();
        ++answered;
        // An invalid colour, as made by QColor(), stands for pressing Cancel.
        if (answer.isValid()) {
            dialog->setCurrentColor(answer);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

private:
    QColor answer;
    QTimer timer;
};

} // namespace

class TestProperty : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dockSetup();
    void editors_data();
    void editors();
    void nameColumnEditor();
    void clickingLeavesValues();
    void typeRules();
    void namedColour_data();
    void namedColour();
    void customColour();
    void customCancelled_data();
    void customCancelled();
    void colourList();
    void typedTextSurvivesNewModel();
    void selectionModelsFreed();
    void deleteShownItem_data();
    void deleteShownItem();
    void nullModel();

private:
    QStandardItemModel *modelOf(const QString &item) const;
    QModelIndex valueIndex(QStandardItemModel *model, const QString &rowName) const;
    QWidget *clickCell(const QModelIndex &index);
    QWidget *openEditor(const QString &item, const QString &rowName);
    static QStringList values(QStandardItemModel *model);

    // deleteShownItem deletes wire and port itself and sets both to null; in every other test
    // cleanup only deletes dock and top.
    Property *dock = nullptr;
    QTableView *view = nullptr;
    Vymodule *top = nullptr;
    Vyport *port = nullptr;
    Vywire *wire = nullptr;
};

void TestProperty::initTestCase()
{
    // The combo animation is turned off so the drop-down lists in the Type and colour tests open
    // and change without waiting for an effect.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestProperty::init()
{
    top = new Vymodule("top", 600, 400);
    top->setPropertyValue("Code", TwoLineCode);
    top->setPropertyValue("Comment", HtmlComment);
    // Color starts empty so the "block empty Color", "navy over empty" and "empty colour" rows
    // begin from a ColorCombo showing "".
    top->setPropertyValue("Color", "");
    top->setPropertyValue("Parameters", "<p>W = 8</p>");
    auto *child = new Vymodule("u1", 100, 100, top);
    port = new Vyport(QString(), top);
    port->setPropertyValue("Name", "a");
    // Inout starts empty; the port's Inout list ends with an empty item, which editors expects to
    // be the current one.
    port->setPropertyValue("Inout", "");
    port->setPropertyValue("Datatype", "integer");
    port->setPropertyValue("Color", "lightgray");
    port->setPropertyValue("Function", "x <= a<b;");
    // far is the output port on u1 at the wire's other end; editors expects the wire's Name to
    // read "u1_p0".
    auto *far = new Vyport(QString(), child);
    far->setPropertyValue("Inout", "output");
    wire = new Vywire(far, port);
    wire->setPropertyValue("Datatype", "tri");

    // The dock is shown and made active because clickCell sends real mouse clicks to the viewport,
    // and editors compares editor geometry with visualRect.
    dock = new Property;
    view = qobject_cast<QTableView *>(dock->widget());
    dock->resize(420, 480);
    dock->show();
    QApplication::setActiveWindow(dock);
    QVERIFY(QTest::qWaitForWindowActive(dock));
}

void TestProperty::cleanup()
{
    delete dock;
    delete top;
    dock = nullptr;
    view = nullptr;
    top = nullptr;
    // Editors closed by switching or clearing models are deleted later; flushing here keeps them
    // from reaching the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStandardItemModel *TestProperty::modelOf(const QString &item) const
{
    // Any name other than "port" or "wire" falls through to the block's model, which is how the
    // "top" rows reach it.
    if (item == "port")
        return port->propertyModel();
    if (item == "wire")
        return wire->propertyModel();
    return top->propertyModel();
}

QModelIndex TestProperty::valueIndex(QStandardItemModel *model, const QString &rowName) const
{
    // Rows are matched by exact text in column 0. A missing name gives an invalid index, so the
    // following editor check fails instead of a wrong cell being clicked.
    const QList<QStandardItem *> found = model->findItems(rowName, Qt::MatchExactly, 0);
    return found.isEmpty() ? QModelIndex() : model->index(found.first()->row(), 1);
}

// Clicks a cell as the user would; returns the editor that opened on it.
QWidget *TestProperty::clickCell(const QModelIndex &index)
{
    // The dock is only 480 pixels tall, so the cell is scrolled into view before its visualRect
    // centre is clicked.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    // Null when the click opened no editor. typeRules and clickingLeavesValues use this to tell
    // locked cells from editable ones.
    return view->indexWidget(index);
}

QWidget *TestProperty::openEditor(const QString &item, const QString &rowName)
{
    QStandardItemModel *model = modelOf(item);
    // The model is set before the lookup so the index belongs to the model the view is showing.
    dock->set_model(model);
    return clickCell(valueIndex(model, rowName));
}

QStringList TestProperty::values(QStandardItemModel *model)
{
    QStringList out;
    // Each row becomes "name=value" using the EditRole value, so comparing two snapshots catches a
    // change to any row.
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->item(row, 0)->text() + "=" + model->item(row, 1)->data(Qt::EditRole).toString();
    return out;
}

void TestProperty::dockSetup()
{
    QCOMPARE(dock->windowTitle(), QString("Property"));
    QVERIFY(view);
    QCOMPARE(view->parent(), dock);
    // Every edit trigger is on, so a single click opens an editor; clickCell depends on this.
    QCOMPARE(view->editTriggers(), QAbstractItemView::AllEditTriggers);
    QCOMPARE(dock->baseSize(), QSize(100, 200));
    QVERIFY(view->verticalHeader()->isHidden());
    QVERIFY(view->horizontalHeader()->stretchLastSection());
    QVERIFY(view->alternatingRowColors());
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(dock->font().family(), QString("Arial"));
    QCOMPARE(dock->font().pointSize(), 12);
    QCOMPARE(view->font().pointSize(), 9);
    QCOMPARE(view->font().weight(), int(QFont::Bold));
    // The dock owns its cell delegate.
    auto *cell = qobject_cast<Vycell *>(view->itemDelegate());
    QVERIFY(cell);
    QCOMPARE(cell->parent(), dock);
    // The view has no model until set_model is called.
    QVERIFY(!view->model());
}

void TestProperty::editors_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QStringList>("items"); // a drop-down list's items; empty otherwise
    QTest::addColumn<QString>("shown");     // the text the editor opens with

    const QStringList none;
    QTest::newRow("block Name") << "top" << "Name" << "QLineEdit" << none << "top";
    QTest::newRow("block Type") << "top" << "Type" << "QComboBox"
                                << QStringList{"module", "model", "testbench", "constrain"} << "module";
    QTest::newRow("block Class") << "top" << "Class" << "QLineEdit" << none << "module";
    QTest::newRow("block Comment") << "top" << "Comment" << "QTextEdit" << none << HtmlComment;
    QTest::newRow("block File") << "top" << "File" << "QLineEdit" << none << "";
    QTest::newRow("block Code") << "top" << "Code" << "QTextEdit" << none << TwoLineCode;
    QTest::newRow("block Parameters") << "top" << "Parameters" << "QTextEdit" << none << "<p>W = 8</p>";
    QTest::newRow("block empty Color") << "top" << "Color" << "ColorCombo" << none << "";
    QTest::newRow("block Include") << "top" << "Include" << "QLineEdit" << none << "";
    QTest::newRow("port Name") << "port" << "Name" << "QLineEdit" << none << "a";
    QTest::newRow("port empty Inout") << "port" << "Inout" << "QComboBox"
                                      << QStringList{"input", "output", "inout", ""} << "";
    QTest::newRow("port Datatype integer") << "port" << "Datatype" << "QComboBox"
                                           << QStringList{"wire", "reg", "integer"} << "integer";
    QTest::newRow("port Datasize") << "port" << "Datasize" << "QLineEdit" << none << "1";
    QTest::newRow("port Function") << "port" << "Function" << "QTextEdit" << none << "x <= a<b;";
    QTest::newRow("port Color lightgray") << "port" << "Color" << "ColorCombo" << none << "lightgray";
    QTest::newRow("wire Name") << "wire" << "Name" << "QLineEdit" << none << "u1_p0";
    QTest::newRow("wire Datatype tri") << "wire" << "Datatype" << "QComboBox"
                                       << QStringList{"wire", "reg", "tri"} << "tri";
    QTest::newRow("wire Datasize") << "wire" << "Datasize" << "QLineEdit" << none << "1";
}

void TestProperty::editors()
{
    QFETCH(QString, item);
    QFETCH(QString, row);
    QFETCH(QString, editor);
    QFETCH(QStringList, items);
    QFETCH(QString, shown);

    // The index is taken before the click so the editor's geometry can be compared with the cell's
    // rectangle.
    const QModelIndex index = valueIndex(modelOf(item), row);
    QWidget *opened = openEditor(item, row);
    QVERIFY(opened);
    QCOMPARE(QString(opened->metaObject()->className()), editor);
    QCOMPARE(opened->font().family(), QString("Arial"));
    QCOMPARE(opened->font().pointSize(), 12);
    QCOMPARE(opened->font().weight(), 14);
    QCOMPARE(opened->geometry(), view->visualRect(index));

    // Text editors are checked by their text and colour lists by their current text. Anything else
    // must be a plain drop-down and is checked item by item.
    if (auto *line = qobject_cast<QLineEdit *>(opened)) {
        QCOMPARE(line->text(), shown);
    } else if (auto *text = qobject_cast<QTextEdit *>(opened)) {
        QCOMPARE(text->toPlainText(), shown);
    } else if (auto *colours = qobject_cast<ColorCombo *>(opened)) {
        QCOMPARE(colours->currentText(), shown);
    } else {
        auto *list = qobject_cast<QComboBox *>(opened);
        QVERIFY(list);
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        QCOMPARE(texts, items);
        QCOMPARE(list->currentText(), shown);
    }
}

void TestProperty::nameColumnEditor()
{
    // Name cells of the design items are locked; a model that leaves one
    // open gets a one-line editor there, even in a row that picks another.
    QStandardItemModel model(0, 2);
    // QStandardItems are editable by default, so this name cell stays open to editing, unlike the
    // locked Name cells of design items.
    model.appendRow({new QStandardItem("Code"), new QStandardItem("x")});
    dock->set_model(&model);
    QWidget *opened = clickCell(model.index(0, 0));
    QVERIFY(qobject_cast<QLineEdit *>(opened));
    QCOMPARE(qobject_cast<QLineEdit *>(opened)->text(), QString("Code"));
    // Ctrl+A selects the whole name, so the typed word replaces "Code" instead of being added to
    // it.
    QTest::keyClick(opened, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(opened, "Note");
    // Clicking the value cell commits the name editor, and the model then holds "Note".
    clickCell(model.index(0, 1));
    QCOMPARE(model.item(0, 0)->text(), QString("Note"));
    dock->set_model(nullptr);
}

void TestProperty::clickingLeavesValues()
{
    // For each item, every value cell is clicked and the model is then cleared; no value may
    // change as a result.
    for (const QString item : {"top", "port", "wire"}) {
        QStandardItemModel *model = modelOf(item);
        const QStringList before = values(model);
        dock->set_model(model);
        int opened = 0, editable = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 1);
            editable += (model->flags(index) & Qt::ItemIsEditable) ? 1 : 0;
            opened += clickCell(index) ? 1 : 0;
        }
        // Only editable cells open an editor, and every editable one does; at least three must be
        // editable for each item.
        QCOMPARE(opened, editable);
        QVERIFY(opened >= 3);
        dock->set_model(nullptr);
        QCOMPARE(values(model), before);
    }
}

void TestProperty::typeRules()
{
    QStandardItemModel *model = top->propertyModel();
    auto *types = qobject_cast<QComboBox *>(openEditor("top", "Type"));
    QVERIFY(types);
    types->setFocus();
    // Two Down presses from "module" reach "testbench", following the list order module, model,
    // testbench, constrain.
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentText(), QString("testbench"));
    // Clicking the Name cell commits the Type editor to the block.
    clickCell(valueIndex(model, "Name"));
    QCOMPARE(top->propertyValue("Type"), QString("testbench"));
    // A testbench shows the Parameters row as Time_Scale, and it is still edited in one line.
    QCOMPARE(top->propertyNameAt(Vymodule::ParametersRow), QString("Time_Scale"));
    // The renamed row is edited in one line.
    QVERIFY(qobject_cast<QLineEdit *>(clickCell(valueIndex(model, "Time_Scale"))));

    types = qobject_cast<QComboBox *>(clickCell(valueIndex(model, "Type")));
    QVERIFY(types);
    types->setFocus();
    // One Up from "testbench" gives "model".
    QTest::keyClick(types, Qt::Key_Up);
    QCOMPARE(types->currentText(), QString("model"));
    clickCell(valueIndex(model, "Name"));
    QCOMPARE(top->propertyNameAt(Vymodule::ParametersRow), QString("Parameters"));
    QCOMPARE(valueModes(model, 2, 5), QString("RRRR"));
    // Locked cells open no editor.
    for (int row = 2; row <= 5; ++row)
        QVERIFY(!clickCell(model->index(row, 1)));
    // Locking rows 2 to 5 keeps their values: Class, Comment, File and Code are still as init set
    // them.
    QCOMPARE(values(model).mid(2, 4), QStringList({"Class=module", "Comment=" + HtmlComment, "File=",
                                                    "Code=" + TwoLineCode}));
}

void TestProperty::namedColour_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A typed colour name is stored as its hex name, for example red becomes "#ff0000".
    QTest::newRow("red over a name") << "port" << "red" << "#ff0000";
    QTest::newRow("navy over empty") << "top" << "navy" << "#000080";
}

void TestProperty::namedColour()
{
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto *colours = qobject_cast<ColorCombo *>(openEditor(item, "Color"));
    QVERIFY(colours);
    colours->setFocus();
    QTest::keyClicks(colours, typed);
    QCOMPARE(colours->currentText(), typed);
    // Clearing the model commits the open colour editor, so the stored value can be read
    // afterwards.
    dock->set_model(nullptr);
    QStandardItemModel *model = modelOf(item);
    QCOMPARE(model->data(valueIndex(model, "Color")).toString(), stored);
}

void TestProperty::customColour()
{
    QStandardItemModel *model = port->propertyModel();
    auto *colours = qobject_cast<ColorCombo *>(openEditor("port", "Color"));
    QVERIFY(colours);
    // The Custom item is found by its data; colourList shows it sits right after the 148 named
    // colours.
    const int custom = colours->findData(int(ColorCombo::CustomItem));
    QCOMPARE(custom, 148);
    const int before = colours->count();
    const QColor picked(0x12, 0x34, 0x56);

    // Two rounds pick the same colour. The second must reuse the entry the first added, so the
    // count grows by one only.
    for (int round = 0; round < 2; ++round) {
        DialogAnswer answer(picked);
        // This call returns only after the modal dialog closes, answered by this round's
        // DialogAnswer.
        colours->setCurrentIndex(custom);
        QCOMPARE(answer.answered, 1);
        QCOMPARE(colours->count(), before + 1); // added once only
        QCOMPARE(colours->currentText(), QString("#123456"));
        QCOMPARE(colours->color(), picked);
    }
    clickCell(valueIndex(model, "Name"));
    QCOMPARE(port->propertyValue("Color"), QString("#123456"));
}

void TestProperty::customCancelled_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");
    QTest::newRow("named colour") << "port" << "lightgray";
    QTest::newRow("empty colour") << "top" << "";
}

void TestProperty::customCancelled()
{
    QFETCH(QString, item);
    QFETCH(QString, shown);
    QStandardItemModel *model = modelOf(item);
    const QStringList before = values(model);
    auto *colours = qobject_cast<ColorCombo *>(openEditor(item, "Color"));
    QVERIFY(colours);
    const int opened = colours->currentIndex();
    // A colour picked first, then Custom cancelled: back to the opened one.
    colours->setCurrentIndex(colours->findText("red"));
    DialogAnswer answer{QColor()};
    colours->setCurrentIndex(colours->findData(int(ColorCombo::CustomItem)));
    QCOMPARE(answer.answered, 1);
    QCOMPARE(colours->currentIndex(), opened);
    QCOMPARE(colours->currentText(), shown);
    dock->set_model(nullptr);
    // After the commit, the cancelled pick has left every value as it was.
    QCOMPARE(values(model), before);
}

void TestProperty::colourList()
{
    ColorCombo colours;
    const QStringList names = QColor::colorNames();
    // Qt's 148 colour names plus the Custom item make 149 entries.
    QCOMPARE(names.size(), 148);
    QCOMPARE(colours.count(), 149);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(colours.itemText(i), names.at(i));
        QCOMPARE(colours.itemData(i, Qt::DecorationRole).value<QColor>(), QColor(names.at(i)));
    }
    QCOMPARE(colours.itemText(148), QString("Custom"));
    QCOMPARE(colours.itemData(148, Qt::UserRole), QVariant(1024));
    QVERIFY(!colours.itemData(148, Qt::DecorationRole).isValid());

    // The first item of a colour wins; an unlisted one is added by its hex name.
    colours.setColor(QColor("#d3d3d3"));
    QCOMPARE(colours.currentText(), QString("lightgray"));
    // A colour with no name is appended as its hex name, taking the count from 149 to 150.
    colours.setColor(QColor(1, 2, 3));
    QCOMPARE(colours.count(), 150);
    QCOMPARE(colours.currentText(), QString("#010203"));
    QCOMPARE(colours.color().name(), QString("#010203"));
}

void TestProperty::typedTextSurvivesNewModel()
{
    auto *line = qobject_cast<QLineEdit *>(openEditor("top", "Name"));
    QVERIFY(line);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, "renamed");
    // Another design's tab became current: the dock gets its model.
    dock->set_model(port->propertyModel());
    QCOMPARE(top->name(), QString("renamed"));
    QCOMPARE(view->model(), port->propertyModel());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once deferred deletes run, no line editor from the old model is left in the dock.
    QVERIFY(dock->findChildren<QLineEdit *>().isEmpty());

    // A code editor left open keeps its lines too.
    auto *code = qobject_cast<QTextEdit *>(openEditor("port", "Function"));
    QVERIFY(code);
    code->moveCursor(QTextCursor::End);
    // The appended text holds markup-like characters that must be stored verbatim.
    QTest::keyClicks(code, " // <b>");
    dock->set_model(wire->propertyModel());
    QCOMPARE(port->propertyValue("Function"), QString("x <= a<b; // <b>"));
}

void TestProperty::selectionModelsFreed()
{
    // Each model change may create a new selection model; after five rounds and a flush, only the
    // view's current one may remain.
    for (int i = 0; i < 5; ++i) {
        dock->set_model(top->propertyModel());
        dock->set_model(port->propertyModel());
        dock->set_model(nullptr);
    }
    dock->set_model(wire->propertyModel());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QItemSelectionModel *> left = dock->findChildren<QItemSelectionModel *>();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first(), view->selectionModel());
    // Selecting still works with the one kept.
    clickCell(wire->propertyModel()->index(0, 1));
    QCOMPARE(view->currentIndex(), wire->propertyModel()->index(0, 1));
}

void TestProperty::deleteShownItem_data()
{
    QTest::addColumn<bool>("settle");
    // Two orders are tested: the table is left to settle before the flush, or another model is set
    // at once while the editor is still pending.
    QTest::newRow("table settles first") << true;
    QTest::newRow("next model at once") << false;
}

void TestProperty::deleteShownItem()
{
    QFETCH(bool, settle);
    auto *code = qobject_cast<QTextEdit *>(openEditor("port", "Function"));
    QVERIFY(code);
    QTest::keyClicks(code, "typed");
    // Deleting the shown port while a typed edit is pending must clear the view's model at once.
    delete wire;
    wire = nullptr;
    delete port;
    port = nullptr;
    QVERIFY(!view->model());
    if (!settle) {
        dock->set_model(top->propertyModel());
        QCOMPARE(view->model()->rowCount(), 9);
        dock->set_model(nullptr);
    }
    // A short wait lets queued work from the deletion run before deferred deletes are flushed.
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view->model());
    QVERIFY(dock->findChildren<QTextEdit *>().isEmpty());
    // A click on the now empty view must not reach the freed model.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // The dock goes on with the next model.
    dock->set_model(top->propertyModel());
    QCOMPARE(view->model()->rowCount(), 9);
    QVERIFY(qobject_cast<QLineEdit *>(clickCell(valueIndex(top->propertyModel(), "Class"))));
}

void TestProperty::nullModel()
{
    dock->set_model(top->propertyModel());
    // Two header sections, one for names and one for values, appear only while a model is set.
    QCOMPARE(view->horizontalHeader()->count(), 2);
    dock->set_model(nullptr);
    QVERIFY(!view->model());
    QCOMPARE(view->horizontalHeader()->count(), 0);
    // The models stay with their items.
    QCOMPARE(top->propertyModel()->rowCount(), 9);
}

QTEST_MAIN(TestProperty)
#include "tst_property.moc"
