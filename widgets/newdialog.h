#ifndef NEWDIALOG_H
#define NEWDIALOG_H

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name, type and port counts of a new design. Run modally:
// *accepted becomes true only through OK; the caller reads the answers after.
class NewDialog : public QDialog
{
    Q_OBJECT
public:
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
    bool *accepted;
};

#endif
