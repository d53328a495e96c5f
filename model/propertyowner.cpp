/*
 * Holds each design item's property table in a QStandardItemModel of text rows, with row 0
 * carrying the Name. Every read or write goes through cell(), which ignores rows out of range. The
 * Name value cell is a NameCell that asks its owner before a change and tells it afterwards by
 * direct call, so blocked model signals never hide a rename. setNameAsRead lets through a Name
 * that acceptsName would refuse.
 */
#include "propertyowner.h"

#include "vybject.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {
const int ReadWriteFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled; // 35

// The Name value cell: every change of its text, from the dock or from code
// that keeps the model quiet, reaches the owner.
class NameCell : public QStandardItem
{
public:
    explicit NameCell(PropertyOwner *owner) : owner(owner) {}

    // Both display and edit roles carry the text; other roles pass straight through. A differing
    // text that the owner refuses is dropped. nameCellChanged follows only when the stored text
    // actually changed, so setting the same text is silent.
    void setData(const QVariant &value, int role) override
    {
        if (role != Qt::EditRole && role != Qt::DisplayRole) {
            QStandardItem::setData(value, role);
            return;
        }
        const QString before = data(Qt::EditRole).toString();
        if (owner && value.toString() != before && !owner->mayBeNamed(value.toString()))
            return;
        QStandardItem::setData(value, role);
        if (owner && data(Qt::EditRole).toString() != before)
            owner->nameCellChanged();
    }

private:
    PropertyOwner *owner;
};
}

PropertyOwner::PropertyOwner() = default;

PropertyOwner::~PropertyOwner()
{
    delete model;
}

QStandardItemModel *PropertyOwner::createModel(PropertyOwner *owner)
{
    auto *m = new QStandardItemModel(1, 2);
    // Nobody can listen to a model not handed out yet.
    const QSignalBlocker quiet(m);
    m->setItem(0, 0, new QStandardItem);
    m->setItem(0, 1, new NameCell(owner));
    m->setHeaderData(1, Qt::Horizontal, QObject::tr("Value"), Qt::EditRole);
    m->setHeaderData(0, Qt::Horizontal, QObject::tr("Property"), Qt::EditRole);
    return m;
}

PropertyOwner *PropertyOwner::ofItem(QGraphicsItem *item)
{
    if (!item)
        return nullptr;
    switch (item->type()) {
    case Vybject::Type:
        // The type() value alone chooses the class, so each of the four Types must differ from
        // every other item type in the scene.
        return static_cast<Vybject *>(item);
    case Vymodule::Type:
        return static_cast<Vymodule *>(item);
    case Vyport::Type:
        return static_cast<Vyport *>(item);
    case Vywire::Type:
        return static_cast<Vywire *>(item);
    default:
        return nullptr;
    }
}

QStandardItemModel *PropertyOwner::modelOf(QGraphicsItem *item)
{
    PropertyOwner *owner = ofItem(item);
    return owner ? owner->propertyModel() : nullptr;
}

int PropertyOwner::propertyCount() const
{
    return model ? model->rowCount() : 0;
}

QStandardItem *PropertyOwner::cell(int row, int column) const
{
    if (!model || row < 0 || row >= model->rowCount())
        return nullptr;
    QStandardItem *item = model->item(row, column);
    if (!item) {
        // Rows added behind our back (the dock, a copy) may lack a cell.
        item = new QStandardItem;
        model->setItem(row, column, item);
    }
    return item;
}

void PropertyOwner::setText(QStandardItem *item, const QString &text)
{
    // Equal text is not written again, so the model emits nothing and a Name cell is not asked.
    if (item && item->data(Qt::EditRole).toString() != text)
        item->setData(text, Qt::EditRole);
}

void PropertyOwner::setCellFlags(QStandardItem *item, int flags)
{
    if (item && int(item->flags()) != flags)
        item->setFlags(Qt::ItemFlags(flags));
}

QString PropertyOwner::propertyNameAt(int row) const
{
    QStandardItem *item = cell(row, 0);
    return item ? item->data(Qt::EditRole).toString() : QString();
}

QString PropertyOwner::propertyValueAt(int row) const
{
    QStandardItem *item = cell(row, 1);
    return item ? item->data(Qt::EditRole).toString() : QString();
}

QString PropertyOwner::propertyValue(const QString &name) const
{
    QString result;
    for (int row = 0; row < propertyCount(); ++row) {
        // Every row is scanned, and the last row with the name wins.
        if (propertyNameAt(row) == name)
            result = propertyValueAt(row);
    }
    return result;
}

void PropertyOwner::setPropertyValueAt(int row, const QString &value)
{
    setText(cell(row, 1), value);
}

void PropertyOwner::setPropertyNameAt(int row, const QString &name)
{
    setText(cell(row, 0), name);
}

void PropertyOwner::setPropertyValue(const QString &name, const QString &value)
{
    for (int row = 0; row < propertyCount(); ++row) {
        // Every row with the name gets the value.
        if (propertyNameAt(row) == name)
            setPropertyValueAt(row, value);
    }
}

void PropertyOwner::setPropertyMode(int row, const QString &mode)
{
    const QString m = mode.toLower();
    // Case is ignored; any other mode leaves the cell's flags as they are.
    if (m == QLatin1String("readonly"))
        setCellFlags(cell(row, 1), Qt::NoItemFlags);
    else if (m == QLatin1String("readwrite"))
        setCellFlags(cell(row, 1), ReadWriteFlags);
}

void PropertyOwner::lockPropertyName(int row)
{
    setCellFlags(cell(row, 0), Qt::NoItemFlags);
}

void PropertyOwner::addProperty(const QString &name, const QString &value)
{
    // Without a model the property is dropped.
    if (!model)
        return;
    QList<QStandardItem *> row;
    row << new QStandardItem(name) << new QStandardItem(value);
    model->appendRow(row);
}

QString PropertyOwner::name() const
{
    // Row 0 is the Name; cell() gives null for an empty model, which yields an empty Name.
    return model ? propertyValueAt(0) : QString();
}

void PropertyOwner::setNameAsRead(const QString &name)
{
    // The flag makes mayBeNamed accept whatever the Name cell is asked during this one write.
    settingAsRead = true;
    setPropertyValueAt(0, name);
    settingAsRead = false;
}

bool PropertyOwner::mayBeNamed(const QString &text)
{
    return settingAsRead || acceptsName(text);
}

bool PropertyOwner::acceptsName(const QString &)
{
    return true;
}
