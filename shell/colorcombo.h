#ifndef COLORCOMBO_H
#define COLORCOMBO_H

#include <QColor>
#include <QComboBox>

// A drop-down list of the named colours with a swatch each, and "Custom"
// at the end, which opens the colour dialog.
class ColorCombo : public QComboBox
{
    Q_OBJECT
public:
    // User data of the "Custom" item.
    enum { CustomItem = 1024 };

    explicit ColorCombo(QWidget *parent = nullptr);

    // The colour of the current item; invalid for "Custom" or an item without one.
    QColor color() const;
    // Selects the first item of that colour, adding one when none holds it.
    void setColor(const QColor &color);
    // Shows a stored colour text: a colour name or #rrggbb selects its colour;
    // any other text (empty too) gets an item of its own, without a swatch,
    // so that it is kept unless the user picks a colour.
    void setValue(const QString &text);
    // True once the current item differs from the one setColor or setValue chose.
    bool choiceChanged() const;

private Q_SLOTS:
    void currentChanged(int index);

private:
    QColor lastColor;
    int openedIndex = -1;
};

#endif
