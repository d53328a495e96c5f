/*
 * Main window of the waveform viewer: it builds one signal model with a single selection model
 * that both the waveform canvas and the signal table share, plus a dock tree of the file's scopes,
 * the actions, menus, tool bar and status bar. Opening a file tears things down in a fixed order:
 * the canvas lets go of the file, then group elements, model rows and tree items go, and only then
 * is the old VcdFile deleted and a new one loaded. The table's vertical scroll bar drives the
 * canvas's range and value, and the canvas's bar feeds back, so both views scroll row for row.
 * Sorting and row moves in the table are written back into the model's own row order.
 */
#include "waveviewer.h"

#include "element.h"
#include "flickcharm.h"
#include "signalmodel.h"
#include "tablewidget.h"
#include "textsplitter.h"
#include "treeitem.h"
#include "treewidget.h"
#include "vcdfile.h"
#include "vyicons.h"
#include "waveformviewer.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

#include <utility>
#include <vector>

namespace {

// Puts the shared selection model on a view and drops the one the view made
// for itself with its model.
void shareSelection(QAbstractItemView *view, QItemSelectionModel *selection)
{
    // Taken before the swap, and deleted later only when it differs from the shared one, so
    // calling this again with the same selection model never deletes the shared one.
    QItemSelectionModel *made = view->selectionModel();
    view->setSelectionModel(selection);
    if (made && made != selection)
        made->deleteLater();
}

} // namespace

WaveViewer::WaveViewer(QWidget *parent) : QMainWindow(parent)
{
    vyInitIcons();
    // Decoded once: every row of the tree shares them.
    signalIcon = QIcon(QStringLiteral(":/icons/Port.png"));
    scopeIcon = QIcon(QStringLiteral(":/icons/Module.png"));
    // Not parented: the destructor deletes it.
    charm = new FlickCharm;

    // Three columns: 0 holds names, 1 holds values at the cursor, and 2 is hidden in the table.
    model = new SignalModel(0, 3, this);
    model->setHeaderData(0, Qt::Horizontal, tr("Signals"), Qt::EditRole);
    model->setHeaderData(1, Qt::Horizontal, tr("Values"), Qt::EditRole);
    selection = new QItemSelectionModel(model, this);

    canvas = new WaveFormViewer(this);
    // setModel makes a new selection model for the view, so the shared one must be put on after
    // it, not before.
    canvas->setModel(model);
    shareSelection(canvas, selection);
    canvas->setAlternatingRowColors(true);
    canvas->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    canvas->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    canvas->setCursor(Qt::PointingHandCursor);
    // Like the table's, so that the two viewports end at the same height.
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    charm->attachTo(canvas);
    // The canvas reports a cursor move here, and the values column is refilled for that time.
    link(canvas, SIGNAL(signalSelectionPosChanged(qint64)), this, SLOT(slotSelectionPosChanged(qint64)));

    // Actions come first because createDockWindows puts deleteAction and groupAction on the
    // table's menu; createDockWindows makes the table that the splitter takes below, and it needs
    // the canvas made above.
    createActions();
    createDockWindows();
    createMenus();
    createToolBars();
    createStatusBar();

    splitter = new QSplitter(this);
    splitter->addWidget(table);
    splitter->addWidget(canvas);
    table->view->setAlternatingRowColors(true);
    table->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->view->setCursor(Qt::PointingHandCursor);
    charm->attachTo(table->view);
    // Initial widths in the ratio 20 to 100, table to canvas.
    splitter->setSizes(QList<int>() << 20 << 100);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    setWindowTitle(tr("Waveform"));
    setWindowOpacity(0.96);
    resize(800, 600);
}

WaveViewer::~WaveViewer()
{
    // The canvas is detached and the rows and tree items are gone before the file they point into
    // is deleted.
    canvas->setVcdFile(nullptr);
    clearGroups();
    deleteChildItems(rootItem);
    model->removeRows(0, model->rowCount());
    delete vcdFile;
    vcdFile = nullptr;
    delete charm;
    charm = nullptr;
}

bool WaveViewer::link(const QObject *sender, const char *signal, const QObject *receiver, const char *method)
{
    // Failures are counted in failedConnections and logged with both signatures, not just
    // returned.
    const bool ok = connect(sender, signal, receiver, method);
    if (!ok) {
        ++failedConnections;
        qWarning("WaveViewer: connect failed: %s -> %s", signal, method);
    }
    return ok;
}

void WaveViewer::createActions()
{
    // One row per action: the member to fill, an icon resource path (null for none), text,
    // shortcut, status tip and the slot that triggered() calls.
    struct Spec
    {
        QAction **field;
        const char *icon;
        QString text;
        QKeySequence shortcut;
        QString tip;
        const char *slot;
    };
    const Spec specs[] = {
        {&openAction, ":/icons/Open.png", tr("&Open VCD..."), QKeySequence(tr("Ctrl+O")),
         tr("Open an existing VCD file"), SLOT(open())},
        {&quitAction, ":/icons/Quit.png", tr("&Quit"), QKeySequence(tr("Ctrl+Q")), tr("Quit the application"),
         SLOT(close())},
        {&valuesAction, nullptr, tr("Show Values"), QKeySequence(), tr("Show or hide the values panel"),
         SLOT(valuesView())},
        {&zoomFullAction, ":/icons/Zoomfull.png", tr("Zoom &Full"), QKeySequence(tr("F")),
         tr("Zoom full to view all"), SLOT(zoomFullView())},
        {&zoomOutAction, ":/icons/Zoomout.png", tr("Zoom &Out"), QKeySequence(tr("O")), tr("Zoom Out"),
         SLOT(zoomOutView())},
        {&zoomInAction, ":/icons/Zoomin.png", tr("Zoom &In"), QKeySequence(tr("I")), tr("Zoom In"),
         SLOT(zoomInView())},
        {&refreshAction, ":/icons/Refresh.png", tr("Refresh"), QKeySequence(tr("F5")), tr("Reload VCD File"),
         SLOT(refreshView())},
        // Distinct keys: one shared sequence would be ambiguous and fire neither.
        {&backwardAction, ":/icons/Backward.png", tr("Backward"), QKeySequence(tr("Alt+Left")), tr("Move backward"),
         SLOT(backWard())},
        {&forwardAction, ":/icons/Forward.png", tr("Forward"), QKeySequence(tr("Alt+Right")), tr("Move forward"),
         SLOT(forWard())},
        {&deleteAction, ":/icons/Delete.png", tr("Delete Signal"), QKeySequence(QKeySequence::Delete),
         tr("Delete signals from signal window"), SLOT(deleteEdit())},
        {&groupAction, nullptr, tr("&Group"), QKeySequence(tr("Ctrl+U")), tr("Group wave to bus"),
         SLOT(slotGroupWave())},
    };
    for (const Spec &spec : specs) {
        // An entry with a null icon gets an action without one, e.g. the values and group actions.
        QAction *action = spec.icon ? new QAction(QIcon(QString::fromLatin1(spec.icon)), spec.text, this)
                                    : new QAction(spec.text, this);
        // An empty sequence, as for valuesAction, leaves the action with no shortcut.
        if (!spec.shortcut.isEmpty())
            action->setShortcut(spec.shortcut);
        action->setStatusTip(spec.tip);
        *spec.field = action;
    }
    // Starts checked because the values column starts shown; valuesView hides column 1 whenever it
    // is unchecked.
    valuesAction->setCheckable(true);
    valuesAction->setChecked(true);
    // A second pass, so that every field is set before any connection is made.
    for (const Spec &spec : specs)
        link(*spec.field, SIGNAL(triggered()), this, spec.slot);
}

void WaveViewer::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(openAction);
    fileMenu->addSeparator();
    fileMenu->addAction(quitAction);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addAction(groupAction);
    editMenu->addSeparator();
    editMenu->addAction(backwardAction);
    editMenu->addAction(forwardAction);
    editMenu->addSeparator();
    editMenu->addAction(deleteAction);

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addAction(valuesAction);
    viewMenu->addAction(refreshAction);
    viewMenu->addSeparator();
    viewMenu->addAction(zoomFullAction);
    viewMenu->addAction(zoomOutAction);
    viewMenu->addAction(zoomInAction);
}

void WaveViewer::createToolBars()
{
    toolBar = addToolBar(tr("Tool Bar"));
    toolBar->addAction(openAction);
    toolBar->addAction(backwardAction);
    toolBar->addAction(forwardAction);
    toolBar->addAction(refreshAction);
    toolBar->addAction(deleteAction);
    toolBar->addSeparator();
    toolBar->addAction(zoomFullAction);
    toolBar->addAction(zoomInAction);
    toolBar->addAction(zoomOutAction);
    toolBar->setIconSize(QSize(40, 40));
}

void WaveViewer::createStatusBar()
{
    loadMessage = new QLabel(this);
    loadMessage->setObjectName(QStringLiteral("loadMessage"));
    // Wrapped, so that a long path makes the bar higher, not the window wider.
    loadMessage->setWordWrap(true);
    loadMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    loadMessage->hide();
    statusBar()->addWidget(loadMessage, 1);
    statusBar()->showMessage(tr("Ready"));
}

void WaveViewer::showLoadMessage()
{
    // An empty stop stamp means the load was not cut short, and no message is shown. vcdFile must
    // be non-null here, as open makes sure.
    if (vcdFile->stopStamp.isEmpty())
        return;
    const QString file = QDir::toNativeSeparators(vcdFile->path);
    // The last time read, written as a VCD time stamp, e.g. "#1200".
    const QString before = QStringLiteral("#") + QString::number(vcdFile->lastTime);
    QString text;
    // stopTimeRead tells a stamp that was read but goes back in time apart from one that could not
    // be read at all. The int arg fills %1 and the three strings then fill %2, %3 and %4.
    if (vcdFile->stopTimeRead)
        text = tr("Loading stopped at line %1 of %2: the time goes back from %3 to %4. "
                  "The changes from there on are not shown.")
                   .arg(vcdFile->stopLine)
                   .arg(file, before, vcdFile->stopStamp);
    else
        text = tr("Loading stopped at line %1 of %2: the time stamp %3 after %4 cannot be read as a time. "
                  "The changes from there on are not shown.")
                   .arg(vcdFile->stopLine)
                   .arg(file, vcdFile->stopStamp, before);
    loadMessage->setText(text);
    // A temporary message would hide the label.
    statusBar()->clearMessage();
    loadMessage->show();
}

void WaveViewer::createDockWindows()
{
    dock = new QDockWidget(tr("Workspace"), this);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    tree = new TreeWidget(this);
    tree->setToolTip(tr("Double click on signal can add to the wave window"));
    tree->setColumnCount(1);
    tree->setSortingEnabled(true);
    tree->setHeaderHidden(false);
    tree->setHeaderLabels(QStringList() << QStringLiteral("Untitled"));

    // The root item has no element; it stands for all the file's top scopes, which open adds under
    // it.
    rootItem = new TreeItem(tree);
    rootItem->element = nullptr;
    rootItem->setText(0, tr("Waves"));
    rootItem->setIcon(0, scopeIcon);

    dock->setWidget(tree);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    // The table works on the same model and selection as the canvas.
    table = new TableWidget(QStringLiteral("Signals"), model, selection);
    table->view->verticalHeader()->hide();
    table->menu->addAction(deleteAction);
    table->menu->addSeparator();
    table->menu->addAction(groupAction);
    // Column 2 stays in the model but is never shown in the table.
    table->view->setColumnHidden(2, true);
    shareSelection(table->view, selection);

    QHeaderView *header = table->view->horizontalHeader();
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    // Any header click rebuilds the model's row order in slotSorting.
    link(header, SIGNAL(sectionClicked(int)), this, SLOT(slotSorting(int)));

    link(table, SIGNAL(signalUpdateView()), canvas, SLOT(slotUpdate()));

    QHeaderView *rows = table->view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionsMovable(true);
    // Dragging a row header rewrites the model in that order in slotSectionMoved.
    link(rows, SIGNAL(sectionMoved(int,int,int)), this, SLOT(slotSectionMoved(int,int,int)));

    QScrollBar *tableBar = table->view->verticalScrollBar();
    // The table's bar leads: its range and value go to the canvas. The canvas's value comes back
    // to the table's bar, and setValue with an unchanged value emits nothing, so the pair settles.
    link(tableBar, SIGNAL(rangeChanged(int,int)), canvas, SLOT(slotSetRange(int,int)));
    link(tableBar, SIGNAL(valueChanged(int)), canvas, SLOT(setValue(int)));
    link(canvas->verticalScrollBar(), SIGNAL(valueChanged(int)), tableBar, SLOT(setValue(int)));

    // A row picked on the canvas is selected in the table too.
    link(canvas, SIGNAL(signalSelectChanged(int)), table->view, SLOT(selectRow(int)));
    link(table, SIGNAL(signalUpdateView()), canvas, SLOT(slotUpdate()));
    link(tree, SIGNAL(itemClicked(QTreeWidgetItem*,int)), table, SLOT(updateTableItem(QTreeWidgetItem*,int)));
    link(table, SIGNAL(signalRowsInserted()), canvas, SLOT(slotUpdate()));
    link(tree, SIGNAL(itemClicked(QTreeWidgetItem*,int)), this, SLOT(slotUpdateGraphView(QTreeWidgetItem*,int)));
    // Header height, row height and scroll step given to the canvas, which paints rows at these
    // heights to match the table.
    canvas->slotSynTable(30, 35, 35);

    // The table's header is as high as the canvas's ruler, so rows line up.
    header->setFixedHeight(canvas->headerHeight);
}

void WaveViewer::open()
{
    open(QString());
}

void WaveViewer::open(QString filename)
{
    QString name = filename;
    // A cancelled dialog gives an empty name: the old file is still dropped below, and the view
    // stays empty.
    if (name.isEmpty())
        name = QFileDialog::getOpenFileName(this, tr("Open File"), QDir::homePath(), tr("VCD Files(*.vcd)"));

    fileName = name;
    // The canvas reads the file while painting, so it is detached before anything it points into
    // goes.
    canvas->setVcdFile(nullptr);
    clearGroups();
    // Rows and tree items point into the old tree: drop them before it goes.
    clearSignals();
    deleteChildItems(rootItem);
    delete vcdFile;
    // From here vcdFile is never null, even when nothing is loaded, so the destructor and
    // showLoadMessage can use it.
    vcdFile = new VcdFile;
    loadMessage->hide();
    loadMessage->clear();

    if (name.isEmpty() || !QFileInfo::exists(name))
        return;

    // Loading may stop part way; showLoadMessage then tells where and why.
    vcdFile->load(name);
    showLoadMessage();
    TextSplitter splitter(QStringLiteral("/\\"));
    splitter.split(name);
    // The tree's header takes the last part of the split path.
    if (splitter.count() > 0)
        tree->setHeaderLabels(QStringList() << splitter.parts().last());
    // Given to the canvas even without a root, so it can still work out its time range from the
    // file.
    canvas->setVcdFile(vcdFile);
    if (!vcdFile->root)
        return;
    // The items are built apart from the tree and put in at once: an item
    // added to a shown tree costs a round of model signals of its own.
    QList<QTreeWidgetItem *> top;
    for (Element *child : vcdFile->root->children) {
        TreeItem *item = newTreeItem(child, nullptr);
        top << item;
        addTreeItems(child, item);
    }
    rootItem->addChildren(top);
    // All scopes start collapsed.
    setTreeExpanded(rootItem, false);
}

TreeItem *WaveViewer::newTreeItem(Element *element, QTreeWidgetItem *parent)
{
    // Without a parent the item is free, so open can gather top items and add them in one call.
    TreeItem *item = parent ? new TreeItem(parent) : new TreeItem;
    item->setText(0, TreeItem::label(element));
    item->setIcon(0, element->kind == Element::Scope ? scopeIcon : signalIcon);
    item->element = element;
    return item;
}

void WaveViewer::addTreeItems(Element *element, QTreeWidgetItem *parent)
{
    // Scopes may nest as deep as the file says: a stack, not recursion.
    std::vector<std::pair<Element *, QTreeWidgetItem *>> pending{{element, parent}};
    while (!pending.empty()) {
        // Items are made in child order when pushed, so the tree keeps the file's order; only the
        // walk runs back to front.
        const auto [scope, scopeItem] = pending.back();
        pending.pop_back();
        // Null entries and kinds at or above WaveKind have no children to walk.
        if (!scope || scope->kind >= Element::WaveKind)
            continue;
        for (Element *child : scope->children) {
            // Generate blocks are "begin" scopes: they hold the design's signals.
            // Tasks, functions and fork blocks are left out with all below them.
            if (child->kind == Element::Scope && child->type != QLatin1String("module") &&
                child->type != QLatin1String("begin"))
                continue;
            // Signals are added too, and are skipped when popped because of their kind.
            pending.emplace_back(child, newTreeItem(child, scopeItem));
        }
    }
}

void WaveViewer::deleteChildItems(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // An item deletes its children from its own destructor, one call deeper
    // per level: deep trees go leaf by leaf instead. Taken out of the tree
    // first, so that no deletion tells the view.
    const QList<QTreeWidgetItem *> taken = item->takeChildren();
    // Worked through a top item A with children B and C: go down to C, the last child, take it and
    // delete it, back at A go down to B and delete it, then A is a leaf whose parent is null after
    // takeChildren, so it is deleted and the loop ends.
    for (QTreeWidgetItem *top : taken) {
        QTreeWidgetItem *at = top;
        while (at) {
            if (at->childCount() > 0) {
                at = at->child(at->childCount() - 1);
                continue;
            }
            QTreeWidgetItem *parent = at->parent();
            if (parent)
                parent->takeChild(parent->childCount() - 1);
            delete at;
            at = parent;
        }
    }
}

void WaveViewer::setTreeExpanded(QTreeWidgetItem *item, bool expanded)
{
    std::vector<QTreeWidgetItem *> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem *at = pending.back();
        pending.pop_back();
        if (!at || at->childCount() == 0)
            continue;
        // Only items with children are set; leaves are skipped, and the starting item is set too.
        at->setExpanded(expanded);
        for (int i = 0; i < at->childCount(); ++i)
            pending.push_back(at->child(i));
    }
}

void WaveViewer::clearGroups()
{
    // The group elements are owned here and deleted with the list.
    qDeleteAll(groups);
    groups.clear();
}

void WaveViewer::clearSignals()
{
    // The scroll bar is reset before the rows go, so that the views do not keep an offset past the
    // new end.
    canvas->verticalScrollBar()->setValue(0);
    model->removeRows(0, model->rowCount());
    clearGroups();
    canvas->slotUpdate();
}

void WaveViewer::removeGroup(Element *element)
{
    // Only elements made for groups are deleted; those of the file are left to the file.
    if (!groups.contains(element))
        return;
    groups.removeAll(element);
    delete element;
}

void WaveViewer::deleteRow(int row)
{
    // The element is read before its row is removed.
    removeGroup(SignalModel::elementAt(model, row));
    model->removeRow(row);
}

void WaveViewer::deleteEdit()
{
    int row = 0;
    while (row < model->rowCount()) {
        // After a delete the next row moves into this index, so the index only goes up when the
        // row stays.
        if (selection->isRowSelected(row, QModelIndex()))
            deleteRow(row);
        else
            ++row;
    }
    canvas->slotUpdate();
}

void WaveViewer::backWard()
{
    // The table's cursor time follows the canvas's after the step.
    canvas->slotPosChange(-5);
    table->cursorTime = canvas->cursorTime;
}

void WaveViewer::forWard()
{
    canvas->slotPosChange(5);
    table->cursorTime = canvas->cursorTime;
}

void WaveViewer::valuesView()
{
    table->view->setColumnHidden(1, !valuesAction->isChecked());
}

void WaveViewer::zoomFullView()
{
    canvas->slotSetZoom(WaveFormViewer::ZoomFull);
}

void WaveViewer::zoomOutView()
{
    canvas->slotSetZoom(WaveFormViewer::ZoomOut);
}

void WaveViewer::zoomInView()
{
    canvas->slotSetZoom(WaveFormViewer::ZoomIn);
}

void WaveViewer::refreshView()
{
    table->slotRowsInserted();
    canvas->slotUpdate();
}

void WaveViewer::slotUpdateGraphView(QTreeWidgetItem *item, int col)
{
    Q_UNUSED(item)
    Q_UNUSED(col)
    canvas->slotUpdate();
}

void WaveViewer::slotSelectionPosChanged(qint64 pos)
{
    table->cursorTime = pos;
    for (int row = 0; row < model->rowCount(); ++row) {
        const Element *element = SignalModel::elementAt(model, row);
        // Rows without an element keep whatever value they had.
        if (element)
            model->setData(model->index(row, 1), element->valueAt(pos), Qt::EditRole);
    }
}

void WaveViewer::restoreTableView()
{
    // Putting the model back makes the view create a new selection model, so the shared one is set
    // again.
    table->view->setModel(model);
    shareSelection(table->view, selection);
    QHeaderView *header = table->view->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    table->slotRowsInserted();
}

void WaveViewer::slotSorting(int)
{
    // A proxy that sorts on column 0 in the header's direction, case-sensitive and not
    // locale-aware.
    QSortFilterProxyModel *proxy = new QSortFilterProxyModel;
    proxy->setSourceModel(model);
    proxy->setSortCaseSensitivity(Qt::CaseSensitive);
    proxy->setSortLocaleAware(false);
    table->view->setModel(proxy);
    proxy->sort(0, table->view->horizontalHeader()->sortIndicatorOrder());

    const int rows = proxy->rowCount();
    // The sorted rows are copied out first: the proxy sorts over model, so writing model while
    // reading the proxy could move rows under the loop.
    QStandardItemModel *sorted = new QStandardItemModel(rows, 3);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 3; ++col)
            sorted->setData(sorted->index(row, col), proxy->index(row, col).data(Qt::EditRole), Qt::EditRole);
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 3; ++col)
            model->setData(model->index(row, col), sorted->index(row, col).data(Qt::EditRole), Qt::EditRole);
    }
    // The view drops the proxy here, before the proxy is deleted.
    restoreTableView();
    delete proxy;
    delete sorted;
}

void WaveViewer::slotSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    Q_UNUSED(logicalIndex)
    Q_UNUSED(oldVisualIndex)
    Q_UNUSED(newVisualIndex)
    QHeaderView *rowsHeader = table->view->verticalHeader();
    const int rows = model->rowCount();
    QStandardItemModel *ordered = new QStandardItemModel(rows, 3);
    for (int visual = 0; visual < rows; ++visual) {
        // The header gives the logical row shown at each visual place, so the copy holds the rows
        // as the user sees them.
        const int logical = rowsHeader->logicalIndex(visual);
        for (int col = 0; col < 3; ++col)
            ordered->setData(ordered->index(visual, col), model->index(logical, col).data(Qt::EditRole),
                             Qt::EditRole);
    }
    // Written back so that the model's own row order matches what was shown, which the canvas then
    // paints.
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 3; ++col)
            model->setData(model->index(row, col), ordered->index(row, col).data(Qt::EditRole), Qt::EditRole);
    }
    // Passing through another model resets the header's section order.
    table->view->setModel(ordered);
    restoreTableView();
    delete ordered;
}

void WaveViewer::slotGroupWave()
{
    QInputDialog::getText(this, tr("Set name for new group signals"), tr("New signal group:"), QLineEdit::Normal,
                          tr("Signal"));
}
