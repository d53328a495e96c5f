#ifndef FPGADIALOG_H
#define FPGADIALOG_H

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// Chooses the FPGA vendor and its tool; the two lists always stand at the
// same index. Run modally: *saved becomes true only when OK wrote the file.
class FPGADialog : public QDialog
{
    Q_OBJECT
public:
    // vendor and software are not used: the dialog presets itself from the
    // settings file.
    FPGADialog(const QString &vendor, const QString &software, bool *saved);

    QString vendor() const;
    QString software() const;

public Q_SLOTS:
    void saveSetting();
    void softwarechange(int index);
    void vendorchange(int index);

private:
    void presetFromFile();
    void showIndex(int index);

    QLabel *vendorLabel;
    QComboBox *vendorCombo;
    QLabel *softwareLabel;
    QComboBox *softwareCombo;
    QPushButton *okButton;
    QPushButton *cancelButton;
    bool *saved;
    QLabel *errorLabel; // why the last save failed; hidden until then
};

#endif
