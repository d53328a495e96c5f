/*
 * Builds the colour page: each row gets a caption, a swatch label and a "Set color" button wired
 * to its own numbered slot, and each slot passes its row to chooseColor. rowEntries maps a row to
 * the entry of colors it edits and shows, so chooseColor and paintEvent both go through it;
 * entries no row maps to are never touched here.
 */
#include "generaltab.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Entry of colors for each row, in row order; every value must stay below colorCount.
const int rowEntries[GeneralTab::rowCount] = {3, 4, 5, 6, 14, 17, 2, 0};
}

int GeneralTab::colorEntryOfRow(int row)
{
    // There is no range check, so row must lie in 0 .. rowCount - 1.
    return rowEntries[row];
}

GeneralTab::GeneralTab(QWidget *parent) : QWidget(parent)
{
    const QString labels[rowCount] = {tr("Bus X Color"),  tr("Wave X Color"), tr("Bus Z Color"),
                                      tr("Wave Z Color"), tr("ForeColor 1"),  tr("ForeColor 2"),
                                      tr("Text Color"),   tr("Background color")};
    const char *slotNames[rowCount] = {SLOT(slotColorButton1()), SLOT(slotColorButton2()), SLOT(slotColorButton3()),
                                   SLOT(slotColorButton4()), SLOT(slotColorButton5()), SLOT(slotColorButton6()),
                                   SLOT(slotColorButton7()), SLOT(slotColorButton8())};

    QGridLayout *grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    // Each row takes two grid rows, caption above swatch and button: for k = 3 the caption goes to
    // grid row 4 and the swatch and button to row 5, so the rows fill grid rows 0 .. 15 and the
    // row height caption lands on 16.
    for (int k = 1; k <= rowCount; ++k) {
        grid->addWidget(new QLabel(labels[k - 1], this), 2 * k - 2, 0);
        swatches[k - 1] = new QLabel(this);
        grid->addWidget(swatches[k - 1], 2 * k - 1, 0);
        QPushButton *button = new QPushButton(tr("Set color"), this);
        grid->addWidget(button, 2 * k - 1, 1);
        // A misspelt slot name shows up only at run time, when connect returns false and the
        // button does nothing, so it is logged.
        if (!connect(button, SIGNAL(clicked()), this, slotNames[k - 1]))
            qWarning("GeneralTab: connect failed for %s", slotNames[k - 1]);
    }
    grid->addWidget(new QLabel(tr("Row Height"), this), 16, 0);

    rowHeightBox = new QSpinBox(this);
    rowHeightBox->setRange(30, 120);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(rowHeightBox);
}

void GeneralTab::chooseColor(int row)
{
    QColor &color = colors[rowEntries[row]];
    const QColor chosen = QColorDialog::getColor(color, this);
    // A cancelled dialog returns an invalid colour, which leaves the entry as it was.
    if (chosen.isValid())
        color = chosen;
}

void GeneralTab::slotColorButton1() { chooseColor(0); }
void GeneralTab::slotColorButton2() { chooseColor(1); }
void GeneralTab::slotColorButton3() { chooseColor(2); }
void GeneralTab::slotColorButton4() { chooseColor(3); }
void GeneralTab::slotColorButton5() { chooseColor(4); }
void GeneralTab::slotColorButton6() { chooseColor(5); }
void GeneralTab::slotColorButton7() { chooseColor(6); }
void GeneralTab::slotColorButton8() { chooseColor(7); }

void GeneralTab::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Each swatch is a child of this widget, so its geometry is already in this widget's
    // coordinates.
    for (int row = 0; row < rowCount; ++row)
        painter.fillRect(swatches[row]->geometry(), QBrush(colors[rowEntries[row]], Qt::SolidPattern));
}
