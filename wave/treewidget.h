#ifndef TREEWIDGET_H
#define TREEWIDGET_H

#include <QTreeWidget>

// The scope tree of the waveform viewer.
class TreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TreeWidget(QWidget *parent = nullptr);
};

#endif
