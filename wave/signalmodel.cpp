/*
 * Builds viewer rows of name, value and element pointer, and turns the pointer column back into an
 * element. The pointer goes through quintptr into qint64, so one integer column holds it on 32-
 * and 64-bit builds alike.
 */
#include "signalmodel.h"

#include "element.h"

SignalModel::SignalModel(int rows, int columns, QObject *parent) : QStandardItemModel(rows, columns, parent) {}

void SignalModel::insertSignal(int row, Element *element, qint64 time)
{
    QList<QStandardItem *> items;
    QStandardItem *name = new QStandardItem;
    name->setData(element->name, Qt::EditRole);
    QStandardItem *value = new QStandardItem;
    value->setData(element->valueAt(time), Qt::EditRole);
    QStandardItem *pointer = new QStandardItem;
    pointer->setData(pointerValue(element), Qt::EditRole);
    items << name << value << pointer;
    insertRow(row, items);
}

Element *SignalModel::elementAt(const QAbstractItemModel *model, int row)
{
    if (!model || row < 0 || row >= model->rowCount() || model->columnCount() <= ElementColumn)
        return nullptr;
    // A missing or non-numeric cell reads as 0, which casts back to a null element.
    const qint64 value = model->index(row, ElementColumn).data(Qt::DisplayRole).toLongLong();
    return reinterpret_cast<Element *>(static_cast<quintptr>(value));
}

qint64 SignalModel::pointerValue(const Element *element)
{
    return static_cast<qint64>(reinterpret_cast<quintptr>(element));
}
