#ifndef TABLEWIDGET_H
#define TABLEWIDGET_H

#include <QItemSelectionModel>
#include <QList>
#include <QWidget>

class QMenu;
class QStandardItemModel;
class QTableView;
class QTreeWidgetItem;

// The signal table of the waveform viewer: names and values of the rows
// that the canvas draws, sharing its selection model.
class TableWidget : public QWidget
{
    Q_OBJECT

public:
    TableWidget(QString title, QStandardItemModel *model, QItemSelectionModel *selection);
    explicit TableWidget(QWidget *parent = nullptr);

    // The signal items below a tree item, in tree order.
    QList<QTreeWidgetItem *> collectLeafItems(QTreeWidgetItem *item);
    void fillPlaceholderRow(QTreeWidgetItem *item);

    QStandardItemModel *model = nullptr;       // not owned
    QItemSelectionModel *selection = nullptr;  // not owned
    QTableView *view = nullptr;
    int rowHeight = 35;
    // The time of the canvas cursor, -1 for none: new rows show their value
    // there, like the rows beside them, else at time 0.
    qint64 cursorTime = -1;
    QMenu *menu = nullptr;

Q_SIGNALS:
    void signalSelectChange(QModelIndex curent, QItemSelectionModel::SelectionFlags);
    void signalRowsInserted();
    void signalUpdateView();

public Q_SLOTS:
    void slotSelectChange(QModelIndex curent, QModelIndex previous);
    void slotRowsInserted();
    void updateTableItem(QTreeWidgetItem *item, int col);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void build();
    void appendSignalRow(int row, QTreeWidgetItem *item);
    qint64 valueTime() const { return cursorTime >= 0 ? cursorTime : 0; }
};

#endif
