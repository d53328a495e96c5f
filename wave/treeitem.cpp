#include "treeitem.h"

TreeItem::TreeItem(QTreeWidget *tree) : QTreeWidgetItem(tree) {}

TreeItem::TreeItem(QTreeWidgetItem *parent) : QTreeWidgetItem(parent) {}

Element *TreeItem::elementOf(const QTreeWidgetItem *item)
{
    const TreeItem *treeItem = dynamic_cast<const TreeItem *>(item);
    return treeItem ? treeItem->element : nullptr;
}
