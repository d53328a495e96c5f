/*
 * Collects a library name and a folder. OK sets the caller's flag through the accepted pointer and
 * closes; Cancel only closes, leaving the flag as the caller set it. Browse asks for a folder
 * through the overridable askFolder and writes the answer into the location field unless it is
 * empty. The caller reads name() and location() afterwards.
 */
#include "addlib.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Only warns; the dialog still opens with that button dead.
void checkConnect(bool connected, const char *what)
{
    if (!connected)
        qWarning("AddLib: connect failed: %s", what);
}
}

// No parent window; every child widget is parented to the dialog, which deletes them.
AddLib::AddLib(bool *accepted)
    : QDialog(nullptr),
      nameLabel(new QLabel(tr("Library Name:"), this)),
      nameEdit(new QLineEdit(this)),
      locationLabel(new QLabel(tr("Location:"), this)),
      locationEdit(new QLineEdit(this)),
      browseButton(new QPushButton(tr("&Browse..."), this)),
      okButton(new QPushButton(tr("&OK"), this)),
      cancelButton(new QPushButton(tr("&Cancel"), this)),
      accepted(accepted)
{
    setWindowTitle(tr("Add Library"));
    // The name field is wider than the location field, which shares its row with Browse.
    nameEdit->setFixedWidth(420);
    locationEdit->setFixedWidth(350);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameEdit, 1);
    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(locationLabel);
    locationRow->addWidget(locationEdit, 1);
    locationRow->addWidget(browseButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto *rows = new QVBoxLayout(this);
    rows->addLayout(nameRow);
    rows->addLayout(locationRow);
    rows->addLayout(buttonRow);
    resize(450, 200);

    checkConnect(connect(okButton, SIGNAL(clicked()), this, SLOT(create())), "ok");
    checkConnect(connect(cancelButton, SIGNAL(clicked()), this, SLOT(close())), "cancel");
    checkConnect(connect(browseButton, SIGNAL(clicked()), this, SLOT(browse())), "browse");
}

AddLib::~AddLib() = default;

QString AddLib::name() const
{
    return nameEdit->text();
}

QString AddLib::location() const
{
    return locationEdit->text();
}

void AddLib::create()
{
    // A null pointer means nobody is told; the dialog still closes.
    if (accepted)
        *accepted = true;
    close();
}

void AddLib::browse()
{
    const QString folder = askFolder(tr("Locate Library"), QDir::currentPath());
    // An empty answer means the chooser was cancelled, so the typed location stays.
    if (!folder.isEmpty())
        locationEdit->setText(folder);
}

QString AddLib::askFolder(const QString &caption, const QString &start)
{
    // ShowDirsOnly lists folders only, starting at start.
    return QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
}
