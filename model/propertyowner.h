#ifndef PROPERTYOWNER_H
#define PROPERTYOWNER_H

#include <QString>

class QGraphicsItem;
class QStandardItemModel;
class QStandardItem;

// The property table of a design item: rows of (name, value) text cells.
// Blocks, ports and wires all read and write their properties through this,
// so the rules for duplicate names and out-of-range rows live in one place.
class PropertyOwner
{
public:
    PropertyOwner();
    virtual ~PropertyOwner();

    PropertyOwner(const PropertyOwner &) = delete;
    PropertyOwner &operator=(const PropertyOwner &) = delete;

    // A new model of one row with both cells created and the two headers.
    // The owner given hears of every change of the Name value (row 0),
    // through nameCellChanged, whether the model's signals are blocked or not.
    static QStandardItemModel *createModel(PropertyOwner *owner = nullptr);

    // The property owner (model) of a block, port or wire; null for any
    // other item, and for null.
    static PropertyOwner *ofItem(QGraphicsItem *item);
    static QStandardItemModel *modelOf(QGraphicsItem *item);

    QStandardItemModel *propertyModel() const { return model; }
    int propertyCount() const;

    QString propertyNameAt(int row) const;
    QString propertyValueAt(int row) const;
    QString propertyValue(const QString &name) const;
    void setPropertyValueAt(int row, const QString &value);
    void setPropertyNameAt(int row, const QString &name);
    void setPropertyValue(const QString &name, const QString &value);
    void setPropertyMode(int row, const QString &mode);
    void lockPropertyName(int row);
    void addProperty(const QString &name, const QString &value);
    QString name() const;
    // Sets the Name past acceptsName, as a constructor takes it from its
    // caller and a reader from a design file: a file from elsewhere is shown
    // as it is.
    void setNameAsRead(const QString &name);

    // The Name value changed; the index of the block it sits in follows.
    virtual void nameCellChanged() {}
    // Asked by the Name cell before its text changes; false keeps the old Name.
    bool mayBeNamed(const QString &text);

protected:
    // Whether the Name may become text: every change of the Name cell, typed
    // in the dock or set by code, passes here.
    virtual bool acceptsName(const QString &text);

    QStandardItemModel *model = nullptr;

private:
    QStandardItem *cell(int row, int column) const;
    static void setText(QStandardItem *item, const QString &text);
    static void setCellFlags(QStandardItem *item, int flags);

    bool settingAsRead = false;
};

#endif
