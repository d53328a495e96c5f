/*
 * Fills a combo box with every named colour, each item holding its QColor in the decoration role,
 * then a "Custom" item marked by CustomItem in the user role. setColor and setValue pick or append
 * an item and record openedIndex, which choiceChanged compares against and a cancelled colour
 * dialog returns to. Picking "Custom" opens the colour dialog seeded with lastColor.
 */
#include "colorcombo.h"

#include <QColorDialog>
#include <QtDebug>

ColorCombo::ColorCombo(QWidget *parent)
    : QComboBox(parent)
{
    const QStringList names = QColor::colorNames();
    for (const QString &name : names) {
        // Inserted at the end, so count() - 1 is the new item for setItemData.
        insertItem(count(), name);
        setItemData(count() - 1, QColor(name), Qt::DecorationRole);
    }
    addItem(tr("Custom"), int(CustomItem));
    // Connected last, so filling the list opens no dialog.
    if (!connect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(currentChanged(int))))
        qWarning("ColorCombo: selection not connected");
}

QColor ColorCombo::color() const
{
    const int index = currentIndex();
    if (index < 0)
        return QColor();
    return itemData(index, Qt::DecorationRole).value<QColor>();
}

void ColorCombo::setColor(const QColor &color)
{
    lastColor = color;
    // findData gives -1 when no item has that colour, which clears the selection until the new
    // item is added.
    setCurrentIndex(findData(color, Qt::DecorationRole, Qt::MatchExactly));
    if (currentIndex() < 0) {
        addItem(color.name());
        setItemData(count() - 1, color, Qt::DecorationRole);
        setCurrentIndex(count() - 1);
    }
    openedIndex = currentIndex();
}

void ColorCombo::setValue(const QString &text)
{
    if (QColor::isValidColor(text)) {
        setColor(QColor(text));
        return;
    }
    // An invalid lastColor lets the colour dialog start from its own default.
    lastColor = QColor();
    addItem(text);
    setCurrentIndex(count() - 1);
    openedIndex = currentIndex();
}

bool ColorCombo::choiceChanged() const
{
    return currentIndex() != openedIndex;
}

void ColorCombo::currentChanged(int index)
{
    // Only the Custom item reacts; the selection changes made below re-enter here on another item
    // and return at once.
    if (index < 0 || itemData(index, Qt::UserRole) != QVariant(int(CustomItem)))
        return;
    const QColor chosen = QColorDialog::getColor(lastColor, this);
    if (chosen.isValid()) {
        // A colour already listed is reselected, not added twice.
        if (findData(chosen, Qt::DecorationRole, Qt::MatchExactly) < 0) {
            addItem(chosen.name());
            setItemData(count() - 1, chosen, Qt::DecorationRole);
        }
        setCurrentIndex(findData(chosen, Qt::DecorationRole, Qt::MatchExactly));
    } else {
        // Back to the colour the list was opened with.
        setCurrentIndex(openedIndex);
    }
}
