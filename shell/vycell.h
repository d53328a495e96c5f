#ifndef VYCELL_H
#define VYCELL_H

#include <QStyledItemDelegate>

// The editor of a property cell, chosen by the name of its row: multi-line
// text for code and comments, a drop-down list for the fixed words, the
// colour list for colours and one line for everything else.
class Vycell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit Vycell(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

#endif
