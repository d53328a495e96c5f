/*
 * Dialog for choosing an FPGA vendor and tool from the lists FpgaSettings supplies. It is preset
 * from the stored settings file and written back on OK. The two combo boxes are coupled: a change
 * of index in either one calls showIndex, which puts both on the same row, so row 0 of one always
 * goes with row 0 of the other. A successful save sets the caller's flag and closes the dialog. A
 * failed one leaves it open with the error shown.
 */
#include "fpgadialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include "fpgasettings.h"

namespace {
// A failed connection is only logged; the dialog still opens.
void checkConnect(bool connected, const char *what)
{
    if (!connected)
        qWarning("FPGADialog: connect failed: %s", what);
}
}

// saved may be null. It is only ever set to true, after a successful write, and never reset to
// false.
FPGADialog::FPGADialog(const QString &vendor, const QString &software, bool *saved)
    : QDialog(nullptr),
      vendorLabel(new QLabel(this)),
      vendorCombo(new QComboBox(this)),
      softwareLabel(new QLabel(this)),
      softwareCombo(new QComboBox(this)),
      okButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)),
      saved(saved),
      errorLabel(new QLabel(this))
{
    Q_UNUSED(vendor)
    Q_UNUSED(software)
    vendorLabel->setObjectName(QStringLiteral("vendorLabel"));
    vendorCombo->setObjectName(QStringLiteral("vendorCombo"));
    softwareLabel->setObjectName(QStringLiteral("softwareLabel"));
    softwareCombo->setObjectName(QStringLiteral("softwareCombo"));
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    errorLabel->setObjectName(QStringLiteral("errorLabel"));

    setWindowTitle(QCoreApplication::translate("FPGA Setting", "Configure FPGA settings"));
    vendorLabel->setText(tr("FPGA Vendor  :"));
    softwareLabel->setText(tr("FPGA Software:"));
    okButton->setText(tr("  &OK  "));
    cancelButton->setText(tr("&Cancel"));

    vendorCombo->setMaximumWidth(250);
    softwareCombo->setMaximumWidth(250);
    okButton->setMaximumWidth(300);
    cancelButton->setMaximumWidth(300);

    auto *vendorRow = new QHBoxLayout;
    vendorRow->addWidget(vendorLabel);
    vendorRow->addWidget(vendorCombo);
    auto *softwareRow = new QHBoxLayout;
    softwareRow->addWidget(softwareLabel);
    softwareRow->addWidget(softwareCombo);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    // Passing the dialog makes this its top layout, and the row layouts added to it are reparented
    // with it.
    auto *rows = new QVBoxLayout(this);
    for (QHBoxLayout *row : {vendorRow, softwareRow, buttonRow}) {
        row->setAlignment(Qt::AlignCenter);
        rows->addLayout(row);
    }
    errorLabel->setWordWrap(true);
    errorLabel->setAlignment(Qt::AlignCenter);
    // Shown only after a save fails.
    errorLabel->hide();
    rows->addWidget(errorLabel);

    resize(580, 300);

    // Filled before the connections, so the current index moving to 0 here does not yet call
    // showIndex.
    vendorCombo->addItems(FpgaSettings::vendors());
    softwareCombo->addItems(FpgaSettings::tools());

    // String-based connect only finds a misspelt signal or slot at run time and returns false
    // then.
    checkConnect(connect(okButton, SIGNAL(clicked()), this, SLOT(saveSetting())), "ok");
    checkConnect(connect(cancelButton, SIGNAL(clicked()), this, SLOT(close())), "cancel");
    // The slot names are crossed: the vendor list calls softwarechange and the tool list calls
    // vendorchange. Both only call showIndex.
    checkConnect(connect(vendorCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(softwarechange(int))),
                 "vendor list");
    checkConnect(connect(softwareCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(vendorchange(int))),
                 "software list");

    // Runs after the connections. Setting one combo re-enters showIndex through the other's
    // signal, and this stops because setting an index that is already current emits nothing.
    presetFromFile();
}

void FPGADialog::presetFromFile()
{
    QMap<QString, QString> map;
    // A missing or damaged file keeps the defaults, as the generator does.
    if (!FpgaSettings::read(&map))
        return;
    const QString vendor = FpgaSettings::value(map, QStringLiteral("Vendor:"));
    // A vendor other than these two leaves the combos as they are.
    if (vendor == QLatin1String("Xilinx"))
        showIndex(0);
    else if (vendor == QLatin1String("Altera"))
        showIndex(1);
    // A tool the lists do not hold ("ISE", none) follows the vendor, so that
    // confirming does not switch the vendor behind the user's back.
    const QString software = FpgaSettings::value(map, QStringLiteral("Software:"));
    // Checked after the vendor, so a known tool wins: Vendor Xilinx with Software Quartus ends
    // both combos on row 1.
    if (software == QLatin1String("Vivado"))
        showIndex(0);
    else if (software == QLatin1String("Quartus"))
        showIndex(1);
}

QString FPGADialog::vendor() const
{
    return vendorCombo->currentText();
}

QString FPGADialog::software() const
{
    return softwareCombo->currentText();
}

void FPGADialog::saveSetting()
{
    QMap<QString, QString> map;
    // Saved trimmed, under the same keys presetFromFile reads.
    map.insert(QStringLiteral("Vendor:"), vendorCombo->currentText().trimmed());
    map.insert(QStringLiteral("Software:"), softwareCombo->currentText().trimmed());
    QString error;
    // On failure the dialog stays open and saved is left untouched, so the user can retry or
    // cancel.
    if (!FpgaSettings::write(map, &error)) {
        errorLabel->setText(tr("Could not save the FPGA settings: %1").arg(error));
        errorLabel->show();
        qWarning() << "FPGA settings not saved:" << FpgaSettings::filePath() << error;
        return;
    }
    if (saved)
        *saved = true;
    close();
}

void FPGADialog::showIndex(int index)
{
    // Any index other than 1, including -1 from an emptied combo or 2, selects row 0.
    if (index == 1) {
        softwareCombo->setCurrentIndex(1);
        vendorCombo->setCurrentIndex(1);
    } else {
        softwareCombo->setCurrentIndex(0);
        vendorCombo->setCurrentIndex(0);
    }
}

void FPGADialog::softwarechange(int index)
{
    showIndex(index);
}

void FPGADialog::vendorchange(int index)
{
    showIndex(index);
}
