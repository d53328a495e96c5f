/*
 * Builds a find-and-replace dialog of two horizontal rows, finding above replacing, stacked in one
 * vertical layout; it only creates and arranges the widgets and exposes them in public fields.
 */
#include "findreplace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplace::FindReplace()
    : QDialog(nullptr)
{
    setFont(QFont("Arial", 10));

    findLabel = new QLabel(tr("Find      :"), this);
    replaceLabel = new QLabel(tr("Replace with:"), this);
    findEdit = new QLineEdit(this);
    findEdit->setMaximumWidth(100);
    replaceEdit = new QLineEdit(this);
    replaceEdit->setMaximumWidth(100);
    findPreviousButton = new QPushButton(tr("Find Previous"), this);
    findNextButton = new QPushButton(tr("Find Next"), this);
    caseSensitiveBox = new QCheckBox(tr("Case Sensitive"), this);
    replaceButton = new QPushButton(tr("Replace   "), this);
    replaceFindButton = new QPushButton(tr("Replace & Find"), this);
    replaceAllButton = new QPushButton(tr("Replace All"), this);

    QHBoxLayout *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(findEdit);
    findRow->addWidget(findPreviousButton);
    findRow->addWidget(findNextButton);
    findRow->addWidget(caseSensitiveBox);
    findRow->setAlignment(Qt::AlignCenter);

    QHBoxLayout *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(replaceLabel);
    replaceRow->addWidget(replaceEdit);
    replaceRow->addWidget(replaceButton);
    replaceRow->addWidget(replaceFindButton);
    replaceRow->addWidget(replaceAllButton);

    QVBoxLayout *column = new QVBoxLayout;
    column->addLayout(findRow);
    column->addLayout(replaceRow);
    // setLayout hands both rows and the column to the dialog, which then owns and deletes them.
    setLayout(column);

    resize(300, 100);
    // With tristate on, the case box cycles through unchecked, partly checked and checked.
    caseSensitiveBox->setTristate(true);
}

FindReplace::~FindReplace() = default;
