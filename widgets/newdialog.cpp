/*
 * Builds the new-design dialog and checks its answers when OK is pressed. The getters read the
 * widgets at call time, and a count that is not an integer reads as 0. saveSetting checks the name
 * first, then the input, output and inout counts in that order. It stops at the first refusal and
 * shows it through showProblem; only a full pass sets *accepted and closes.
 */
#include "newdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "vybject.h"

// A null parent makes the dialog its own top-level window; each widget below is parented to it and
// deleted with it.
NewDialog::NewDialog(const QString &name, bool *accepted)
    : QDialog(nullptr)
    , nameLabel(new QLabel(this))
    , nameEdit(new QLineEdit(this))
    , typeLabel(new QLabel(this))
    , typeCombo(new QComboBox(this))
    , languageLabel(new QLabel(this))
    , languageCombo(new QComboBox(this))
    , inputLabel(new QLabel(this))
    , inputEdit(new QLineEdit(this))
    , outputLabel(new QLabel(this))
    , outputEdit(new QLineEdit(this))
    , inoutLabel(new QLabel(this))
    , inoutEdit(new QLineEdit(this))
    , okButton(new QPushButton(this))
    , cancelButton(new QPushButton(this))
    , problemLabel(new QLabel(this))
    , accepted(accepted)
{
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    typeCombo->setObjectName(QStringLiteral("typeCombo"));
    languageCombo->setObjectName(QStringLiteral("languageCombo"));
    inputEdit->setObjectName(QStringLiteral("inputEdit"));
    outputEdit->setObjectName(QStringLiteral("outputEdit"));
    inoutEdit->setObjectName(QStringLiteral("inoutEdit"));
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    problemLabel->setObjectName(QStringLiteral("problemLabel"));

    setWindowTitle(QCoreApplication::translate("Setting", "New Project Setting"));
    nameLabel->setText(tr("Module Name:"));
    typeLabel->setText(tr("Module Type:"));
    languageLabel->setText(tr("Language: "));
    inputLabel->setText(tr("Input Ports:"));
    outputLabel->setText(tr("Output Ports:"));
    inoutLabel->setText(tr("Inout Ports:"));
    nameEdit->setText(name);
    // Each count starts at 0, which passes countProblem and gives no ports of that kind.
    inputEdit->setText(QStringLiteral("0"));
    outputEdit->setText(QStringLiteral("0"));
    inoutEdit->setText(QStringLiteral("0"));
    inputEdit->setToolTip(tr("How many input ports do you want?"));
    outputEdit->setToolTip(tr("How many output ports do you want?"));
    inoutEdit->setToolTip(tr("How many inout ports do you want?"));
    okButton->setText(tr("&OK"));
    cancelButton->setText(tr("&Cancel"));

    auto *rows = new QVBoxLayout(this);
    // A stretch of 1 lets the field take the row's spare width; 0, used for the language combo and
    // the button row, leaves widths to the size hints.
    auto row = [rows](QWidget *left, QWidget *right, int stretch) {
        auto *line = new QHBoxLayout;
        line->addWidget(left);
        line->addWidget(right, stretch);
        rows->addLayout(line);
    };
    row(nameLabel, nameEdit, 1);
    row(typeLabel, typeCombo, 1);
    row(languageLabel, languageCombo, 0);
    row(inputLabel, inputEdit, 1);
    row(outputLabel, outputEdit, 1);
    row(inoutLabel, inoutEdit, 1);
    // Shown only when OK refused a value.
    problemLabel->setWordWrap(true);
    problemLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    problemLabel->hide();
    rows->addWidget(problemLabel);
    row(okButton, cancelButton, 0);
    resize(250, 200);

    typeCombo->addItems({QStringLiteral("module"), QStringLiteral("testbench"), QStringLiteral("constrain")});
    languageCombo->addItem(QStringLiteral("Verilog"));

    // connect with SIGNAL and SLOT strings returns false when a name does not match; Q_ASSERT
    // checks that only in debug builds, and Q_UNUSED silences release-build warnings.
    const bool ok = connect(okButton, SIGNAL(clicked()), this, SLOT(saveSetting()));
    const bool cancel = connect(cancelButton, SIGNAL(clicked()), this, SLOT(close()));
    Q_ASSERT(ok && cancel);
    Q_UNUSED(ok);
    Q_UNUSED(cancel);
}

QString NewDialog::moduleName() const
{
    return nameEdit->text();
}

QString NewDialog::moduleType() const
{
    return typeCombo->currentText();
}

QString NewDialog::language() const
{
    return languageCombo->currentText();
}

int NewDialog::count(const QLineEdit *edit)
{
    bool ok = false;
    // Base 10, so "010" gives 10, not octal 8. Empty text or text like "abc" fails to parse and
    // gives 0.
    const int n = edit->text().toInt(&ok, 10);
    return ok ? n : 0;
}

int NewDialog::inputCount() const
{
    return count(inputEdit);
}

int NewDialog::outputCount() const
{
    return count(outputEdit);
}

int NewDialog::inoutCount() const
{
    return count(inoutEdit);
}

QString NewDialog::countProblem(const QLabel *label, const QLineEdit *edit)
{
    // A number too long for an int would read as 0: it is too many as well.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\+?[0-9]+\\s*$"));
    bool ok = false;
    // With MaxPorts at 1000, "1200" parses and is over the limit, while "99999999999" fails to
    // parse but matches digits; both are refused.
    const int n = edit->text().toInt(&ok, 10);
    // The label starts the message: " 1200 " in the input field gives "Input Ports: 1200 is too
    // many: a new design takes at most 1000 ports of each kind."
    if ((ok && n > MaxPorts) || (!ok && digits.match(edit->text()).hasMatch()))
        return tr("%1 %2 is too many: a new design takes at most %3 ports of each kind.")
            .arg(label->text(), edit->text().trimmed())
            .arg(MaxPorts);
    return QString();
}

void NewDialog::showProblem(const QString &problem, QLineEdit *field)
{
    problemLabel->setText(problem);
    problemLabel->show();
    // Tall enough for the wrapped lines at the dialog's width.
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    // The dialog only grows here; a shorter message never shrinks it.
    if (needed > height())
        resize(width(), needed);
    field->setFocus();
    field->selectAll();
}

void NewDialog::saveSetting()
{
    // The Name of the new top block: refused there too, but said here.
    QString refusal = Vybject::nameRefusal(nameEdit->text(), tr("the new design"));
    // An empty text means the name passes; otherwise its first letter is capitalised, index 0
    // existing because the text is not empty, and a full stop ends it.
    if (!refusal.isEmpty()) {
        refusal[0] = refusal.at(0).toUpper();
        showProblem(refusal + QLatin1Char('.'), nameEdit);
        return;
    }
    const QPair<QLabel *, QLineEdit *> fields[] = {
        {inputLabel, inputEdit}, {outputLabel, outputEdit}, {inoutLabel, inoutEdit}};
    // Only the first bad count is shown and focused, input before output before inout, so later
    // ones surface on the next OK.
    for (const auto &field : fields) {
        const QString problem = countProblem(field.first, field.second);
        if (!problem.isEmpty()) {
            showProblem(problem, field.second);
            return;
        }
    }
    *accepted = true;
    close();
}
