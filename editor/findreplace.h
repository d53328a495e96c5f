#ifndef FINDREPLACE_H
#define FINDREPLACE_H

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Find-and-replace form: one row for finding, one for replacing. The
// controls are not wired to anything yet.
class FindReplace : public QDialog
{
    Q_OBJECT
public:
    FindReplace();
    ~FindReplace() override;

    QLabel *findLabel;
    QLabel *replaceLabel;
    QLineEdit *findEdit;
    QLineEdit *replaceEdit;
    QPushButton *findPreviousButton;
    QPushButton *findNextButton;
    QCheckBox *caseSensitiveBox;
    QPushButton *replaceButton;
    QPushButton *replaceFindButton;
    QPushButton *replaceAllButton;
};

#endif
