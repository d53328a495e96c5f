#ifndef SIGNALMODEL_H
#define SIGNALMODEL_H

#include <QStandardItemModel>

class Element;

// The rows the viewer shows: name, value at the cursor, and the element
// itself in the hidden column 2, kept as a 64-bit number so that a pointer
// survives on every platform.
class SignalModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, ValueColumn = 1, ElementColumn = 2 };

    SignalModel(int rows, int columns, QObject *parent = nullptr);

    // Inserts a row for the element at row (name, value at time 0, pointer).
    // A row for the element, its value read at `time`.
    void insertSignal(int row, Element *element, qint64 time = 0);

    // The element of a row of any model laid out like this one; null when
    // the row or its pointer is missing.
    static Element *elementAt(const QAbstractItemModel *model, int row);
    static qint64 pointerValue(const Element *element);
};

#endif
