#ifndef TREEITEM_H
#define TREEITEM_H

#include <QTreeWidgetItem>

class Element;

// An item of the viewer's scope tree with the element it shows (null for
// the root "Waves" only); the element belongs to the loaded file.
class TreeItem : public QTreeWidgetItem
{
public:
    TreeItem(); // not in a tree yet
    explicit TreeItem(QTreeWidget *tree);
    explicit TreeItem(QTreeWidgetItem *parent);

    Element *element = nullptr;

    // The order of the texts, read from the elements: with many rows the
    // tree's sort spends its time going through the items' data instead.
    bool operator<(const QTreeWidgetItem &other) const override;

    // The element of any tree item, null for items that carry none.
    static Element *elementOf(const QTreeWidgetItem *item);
    // The text an item shows for an element: a scope's name, a variable's.
    static const QString &label(const Element *element);
};

#endif
