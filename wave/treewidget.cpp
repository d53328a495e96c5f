/*
 * A QTreeWidget whose only addition is passing the parent on.
 */
#include "treewidget.h"

TreeWidget::TreeWidget(QWidget *parent) : QTreeWidget(parent) {}
