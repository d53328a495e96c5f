/*
 * Tree items that carry an Element pointer. elementOf recovers that pointer from any
 * QTreeWidgetItem, and operator< sorts items by their element's label with a locale-aware compare.
 */
#include "treeitem.h"

#include "element.h"

TreeItem::TreeItem() = default;

TreeItem::TreeItem(QTreeWidget *tree) : QTreeWidgetItem(tree) {}

TreeItem::TreeItem(QTreeWidgetItem *parent) : QTreeWidgetItem(parent) {}

Element *TreeItem::elementOf(const QTreeWidgetItem *item)
{
    // A plain QTreeWidgetItem fails the cast, which yields null.
    const TreeItem *treeItem = dynamic_cast<const TreeItem *>(item);
    return treeItem ? treeItem->element : nullptr;
}

const QString &TreeItem::label(const Element *element)
{
    return element->kind == Element::Scope ? element->id : element->name;
}

bool TreeItem::operator<(const QTreeWidgetItem &other) const
{
    const Element *theirs = elementOf(&other);
    // If either side lacks an element, QTreeWidgetItem's own text comparison decides.
    if (!element || !theirs)
        return QTreeWidgetItem::operator<(other);
    return label(element).localeAwareCompare(label(theirs)) < 0;
}
