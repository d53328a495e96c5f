#ifndef TREEITEM_H
#define TREEITEM_H

#include <QTreeWidgetItem>

class Element;

// An item of the viewer's scope tree with the element it shows (null for
// the root "Waves" only); the element belongs to the loaded file.
class TreeItem : public QTreeWidgetItem
{
public:
    explicit TreeItem(QTreeWidget *tree);
    explicit TreeItem(QTreeWidgetItem *parent);

    Element *element = nullptr;

    // The element of any tree item, null for items that carry none.
    static Element *elementOf(const QTreeWidgetItem *item);
};

#endif
