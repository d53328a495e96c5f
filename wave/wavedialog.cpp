/*
 * Builds a fixed-size modal dialog with one colour tab and OK and Cancel buttons wired to accept
 * and reject. slotAccept hides the dialog and emits signalOK.
 */
#include "wavedialog.h"

#include "generaltab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

WaveDialog::WaveDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setFixedSize(250, 500);
    setWindowTitle(tr("Wave Option"));

    tabs = new QTabWidget(this);
    tabs->addTab(new GeneralTab(tabs), tr("Change Color"));

    QPushButton *okButton = new QPushButton(tr("&OK"), this);
    QPushButton *cancelButton = new QPushButton(tr("&Cancel"), this);
    // A string-based connect fails only at run time, so a failure is logged.
    if (!connect(okButton, SIGNAL(clicked()), this, SLOT(accept())))
        qWarning("WaveDialog: connect failed for accept()");
    if (!connect(cancelButton, SIGNAL(clicked()), this, SLOT(reject())))
        qWarning("WaveDialog: connect failed for reject()");

    QHBoxLayout *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

void WaveDialog::slotAccept()
{
    hide();
    Q_EMIT signalOK();
}
