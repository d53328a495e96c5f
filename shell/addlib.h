#ifndef ADDLIB_H
#define ADDLIB_H

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The "Add Library" dialog: a name and a folder. Run modally; *accepted
// becomes true only through OK, and the caller then reads the two fields.
class AddLib : public QDialog
{
    Q_OBJECT
public:
    explicit AddLib(bool *accepted);
    ~AddLib() override;

    QString name() const;
    QString location() const;

    QLabel *nameLabel;
    QLineEdit *nameEdit;
    QLabel *locationLabel;
    QLineEdit *locationEdit;
    QPushButton *browseButton;
    QPushButton *okButton;
    QPushButton *cancelButton;
    bool *accepted;

public Q_SLOTS:
    void create();
    void browse();

protected:
    // The folder chooser; tests stand in for it.
    virtual QString askFolder(const QString &caption, const QString &start);
};

#endif
