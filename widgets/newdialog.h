#ifndef NEWDIALOG_H
#define NEWDIALOG_H

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name, type and port counts of a new design. Run modally:
// *accepted becomes true only through OK; the caller reads the answers after.
// OK refuses a count above MaxPorts, and a name no block may carry, and
// says so in the dialog.
class NewDialog : public QDialog
{
    Q_OBJECT
public:
    // The most ports of one kind a new design starts with.
    static const int MaxPorts = 1000;

    NewDialog(const QString &name, bool *accepted);

    QString moduleName() const;
    QString moduleType() const;
    QString language() const;
    int inputCount() const;
    int outputCount() const;
    int inoutCount() const;

public Q_SLOTS:
    void saveSetting();

private:
    static int count(const QLineEdit *edit);
    // Why a count field cannot be taken, or an empty text.
    static QString countProblem(const QLabel *label, const QLineEdit *edit);
    // Shows why OK was refused and puts the focus on the field at fault.
    void showProblem(const QString &problem, QLineEdit *field);

    QLabel *nameLabel;
    QLineEdit *nameEdit;
    QLabel *typeLabel;
    QComboBox *typeCombo;
    QLabel *languageLabel;
    QComboBox *languageCombo;
    QLabel *inputLabel;
    QLineEdit *inputEdit;
    QLabel *outputLabel;
    QLineEdit *outputEdit;
    QLabel *inoutLabel;
    QLineEdit *inoutEdit;
    QPushButton *okButton;
    QPushButton *cancelButton;
    QLabel *problemLabel;
    bool *accepted;
};

#endif
