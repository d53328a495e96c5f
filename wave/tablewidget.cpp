/*
 * Shows signal rows in a QTableView over a model and selection that it shares but does not own.
 * updateTableItem turns a tree item into rows appended at the model's end: one row for a bus or a
 * childless element, else one per leaf that collectLeafItems finds. appendSignalRow writes each
 * row, through SignalModel::insertSignal when the model is one, else as name, value and pointer
 * columns. slotRowsInserted then resets the row heights and emits signalRowsInserted. A change of
 * the current index is passed on as signalUpdateView.
 */
#include "tablewidget.h"

#include "element.h"
#include "signalmodel.h"
#include "treeitem.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

// model and selection are set before build runs, so build gives the view this model and connects
// to this selection.
TableWidget::TableWidget(QString title, QStandardItemModel *model, QItemSelectionModel *selection)
    : QWidget(nullptr), model(model), selection(selection)
{
    Q_UNUSED(title)
    build();
}

// model and selection stay null here, so build sets no model on the view and connects nothing.
TableWidget::TableWidget(QWidget *parent) : QWidget(parent)
{
    build();
}

void TableWidget::build()
{
    view = new QTableView(this);
    if (model)
        view->setModel(model);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumWidth(40);
    // New rows come at the right height before the explicit pass below.
    view->verticalHeader()->setDefaultSectionSize(rowHeight);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    menu = new QMenu(this);
    // A string-based connect is checked only at run time; it returns false when a signature does
    // not match, and only a warning follows.
    if (selection &&
        !connect(selection, SIGNAL(currentChanged(QModelIndex,QModelIndex)), this,
                 SLOT(slotSelectChange(QModelIndex,QModelIndex))))
        qWarning("TableWidget: connect failed for currentChanged");
}

void TableWidget::slotSelectChange(QModelIndex curent, QModelIndex previous)
{
    Q_UNUSED(curent)
    Q_UNUSED(previous)
    Q_EMIT signalUpdateView();
}

// Sets the height of every row, old and new alike, so each call costs time in proportion to the
// whole table.
void TableWidget::slotRowsInserted()
{
    if (model) {
        const int rows = model->rowCount();
        for (int row = 0; row < rows; ++row)
            view->setRowHeight(row, rowHeight);
    }
    Q_EMIT signalRowsInserted();
}

void TableWidget::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    menu->exec(event->globalPos());
}

// Items are visited depth first with an explicit stack. Example: A has B (a signal) and C (a scope
// holding D and E); C then B are pushed, B is popped as a leaf, C pushes E then D, and the result
// is B, D, E. An item that carries no element but has children is walked into like a scope.
QList<QTreeWidgetItem *> TableWidget::collectLeafItems(QTreeWidgetItem *item)
{
    QList<QTreeWidgetItem *> leaves;
    if (item->childCount() == 0) {
        leaves << item;
        return leaves;
    }
    // Scopes may nest as deep as the file says: a stack, not recursion. The
    // children go on it last first, so they come off in the tree's order.
    std::vector<QTreeWidgetItem *> pending;
    auto pushChildren = [&pending](QTreeWidgetItem *parent) {
        for (int i = parent->childCount() - 1; i >= 0; --i)
            pending.push_back(parent->child(i));
    };
    pushChildren(item);
    while (!pending.empty()) {
        QTreeWidgetItem *child = pending.back();
        pending.pop_back();
        const Element *element = TreeItem::elementOf(child);
        // A non-scope element ends the descent even when tree items sit below it.
        if ((element && element->kind != Element::Scope) || child->childCount() == 0)
            leaves << child; // a signal, or a scope with nothing below it
        else
            pushChildren(child);
    }
    return leaves;
}

// A tree item that carries no element adds no row.
void TableWidget::appendSignalRow(int row, QTreeWidgetItem *item)
{
    Element *element = TreeItem::elementOf(item);
    if (!element)
        return;
    SignalModel *signalModel = qobject_cast<SignalModel *>(model);
    if (signalModel) {
        signalModel->insertSignal(row, element, valueTime());
        return;
    }
    // The fallback fills three columns: name, value at valueTime() (the cursor time, else 0), and
    // the pointer value.
    model->insertRow(row);
    model->setData(model->index(row, 0), element->name, Qt::EditRole);
    model->setData(model->index(row, 1), element->valueAt(valueTime()), Qt::EditRole);
    model->setData(model->index(row, 2), SignalModel::pointerValue(element), Qt::EditRole);
}

void TableWidget::updateTableItem(QTreeWidgetItem *item, int col)
{
    Q_UNUSED(col)
    if (!item || !model)
        return;
    // Rows always go after the last existing row.
    int row = model->rowCount();
    const Element *element = TreeItem::elementOf(item);
    if (element && (element->kind == Element::BusKind || element->children.isEmpty())) {
        appendSignalRow(row, item);
    } else {
        if (item->childCount() == 0)
            return;
        // For an item without an element, leaves are taken from its first child only.
        const QList<QTreeWidgetItem *> leaves = element ? collectLeafItems(item) : collectLeafItems(item->child(0));
        for (QTreeWidgetItem *leaf : leaves) {
            // row advances only for leaves that carry an element, so the rows stay contiguous.
            if (TreeItem::elementOf(leaf))
                appendSignalRow(row++, leaf);
        }
    }
    // Runs even when no row was added, so the heights are reset and signalRowsInserted is emitted
    // anyway.
    slotRowsInserted();
}

// Appends one row per non-scope element below item, depth first and in tree order, each holding
// one random character in columns 0 and 1. An item without an element is skipped together with its
// whole subtree, so an element-less root adds nothing.
void TableWidget::fillPlaceholderRow(QTreeWidgetItem *item)
{
    if (!model)
        return;
    std::vector<QTreeWidgetItem *> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem *at = pending.back();
        pending.pop_back();
        const Element *element = TreeItem::elementOf(at);
        if (!element)
            continue;
        if (element->kind != Element::Scope) {
            const int row = model->rowCount();
            model->insertRow(row);
            for (int col = 0; col < 2; ++col) {
                // One character chosen at random from a range of ten code points.
                const QChar letter(80 - QRandomGenerator::global()->bounded(10));
                model->setData(model->index(row, col), QString(letter), Qt::EditRole);
            }
            continue;
        }
        for (int i = at->childCount() - 1; i >= 0; --i)
            pending.push_back(at->child(i));
    }
}
