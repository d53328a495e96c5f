#include "toolbox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBox>
#include <QUrl>

#include "addlib.h"
#include "globals.h"
#include "platform.h"
#include "textsplitter.h"
#include "tools.h"

namespace {

void checkConnect(bool connected, const char *what)
{
    if (!connected)
        qWarning("ToolBox: connect failed: %s", what);
}

const QString CurrentLibrary = QStringLiteral("Current");
const QString SystemLibrary = QStringLiteral("System");

// The two pages every run starts with; they are never kept in the settings.
bool isBuiltIn(const QString &name)
{
    return name == CurrentLibrary || name == SystemLibrary;
}

} // namespace

ToolBox::ToolBox(QWidget *parent) : QDockWidget(parent), toolBox(new QToolBox(this))
{
    setWidget(toolBox);
    setFont(QFont(QStringLiteral("Arial"), 12, 14, false));
    setWindowTitle(QStringLiteral("ToolBox"));
    addLibrary(CurrentLibrary, projectDir.absolutePath());
    addLibrary(SystemLibrary, systemLibDir);
}

ToolBox::~ToolBox()
{
    // The pages leave the tool box quietly; they go with it.
    while (toolBox->count() > 0) {
        toolBox->widget(0)->blockSignals(true);
        toolBox->removeItem(0);
    }
}

Tools *ToolBox::page(int index) const
{
    return qobject_cast<Tools *>(toolBox->widget(index));
}

void ToolBox::addLibrary(QString name, QString path)
{
    // Absolute, so that references keep their folder whatever the working
    // folder; an empty path is the working folder, as the page shows it.
    const QString folder = QDir(path).absolutePath();
    auto *list = new Tools(name, folder, this);
    list->setFont(QFont(QStringLiteral("Arial"), 10));
    list->loadModels();
    toolBox->setCurrentIndex(toolBox->addItem(list, name));
    libraryMap.insert(name, folder);
    checkConnect(connect(list, SIGNAL(clicked(QString)), this, SLOT(model_clicked(QString))), "clicked");
}

void ToolBox::removeLibrary(int index)
{
    QWidget *list = toolBox->widget(index);
    if (!list)
        return;
    if (ask(QMessageBox::Warning, tr("Warning"),
            tr("Remove this library will remove all the modules under this library.\nDo you still want to delete it?"),
            QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    libraryMap.remove(toolBox->itemText(index));
    takePage(index);
}

void ToolBox::takePage(int index)
{
    QWidget *list = toolBox->widget(index);
    if (!list)
        return;
    const QString name = toolBox->itemText(index);
    list->blockSignals(true);
    toolBox->removeItem(index);
    list->deleteLater();
    if (!hasPage(name))
        forgetPage(name);
}

bool ToolBox::hasPage(const QString &name) const
{
    for (int i = 0; i < toolBox->count(); ++i) {
        if (toolBox->itemText(i) == name)
            return true;
    }
    return false;
}

QString ToolBox::libraryNameProblem(const QString &name)
{
    // "/", "\" and "." end the page part of a reference; a blank would let
    // a page named "open lib" turn every pick into an open request.
    static const QRegularExpression space(QStringLiteral("\\s"));
    // A reference with no page part would name a library after all.
    if (name.isEmpty())
        return tr("A library name cannot be empty.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('.')))
        return tr("A library name cannot hold \"/\", \"\\\" or \".\".");
    if (name.contains(space))
        return tr("A library name cannot hold blanks.");
    return QString();
}

void ToolBox::keepPage(const QString &name, const QString &folder)
{
    if (isBuiltIn(name))
        return;
    QList<Platform::LibraryPage> kept = Platform::libraryPages();
    for (int i = kept.size() - 1; i >= 0; --i) {
        if (kept.at(i).name == name)
            kept.removeAt(i);
    }
    kept.append({name, folder});
    Platform::setLibraryPages(kept);
}

void ToolBox::forgetPage(const QString &name)
{
    QList<Platform::LibraryPage> kept = Platform::libraryPages();
    const int before = kept.size();
    for (int i = kept.size() - 1; i >= 0; --i) {
        if (kept.at(i).name == name)
            kept.removeAt(i);
    }
    if (kept.size() != before)
        Platform::setLibraryPages(kept);
}

void ToolBox::restoreLibraries()
{
    const int open = toolBox->currentIndex();
    const QList<Platform::LibraryPage> kept = Platform::libraryPages();
    QList<Platform::LibraryPage> restored;
    for (const Platform::LibraryPage &entry : kept) {
        QString reason = libraryNameProblem(entry.name);
        if (reason.isEmpty() && (isBuiltIn(entry.name) || hasPage(entry.name)))
            reason = tr("The library name %1 is already in use.").arg(entry.name);
        if (reason.isEmpty() && entry.folder.isEmpty())
            reason = tr("it names no folder.");
        // A folder away for a while (a drive not mounted yet) keeps its page:
        // only Remove forgets one.
        if (reason.isEmpty() && !QFileInfo(entry.folder).isDir()) {
            Q_EMIT message(tr("The library page %1 is left out: its folder %2 is missing. The page is kept and comes "
                              "back at the next start that finds its folder.")
                               .arg(entry.name, QDir::toNativeSeparators(entry.folder)),
                           -1);
            restored.append(entry);
            continue;
        }
        if (!reason.isEmpty()) {
            Q_EMIT message(tr("The library page %1 is not restored: %2").arg(entry.name, reason), -1);
            continue;
        }
        addLibrary(entry.name, entry.folder);
        restored.append({entry.name, libraryMap.value(entry.name)});
    }
    if (restored.size() != kept.size())
        Platform::setLibraryPages(restored);
    toolBox->setCurrentIndex(open);
}

void ToolBox::model_clicked(QString name)
{
    Q_EMIT send(name);
}

void ToolBox::recieve(QString name)
{
    // A design without a file has no folder to follow.
    if (name.isEmpty())
        return;
    const QString folder = QFileInfo(name).absolutePath();
    TextSplitter splitter(QStringLiteral("/\\"));
    splitter.split(name);
    const QString fileName = splitter.part(splitter.count() - 1);

    // "Current" always names the folder of the current design: Save writes
    // "Current/..." references and Compile reads them through the map.
    projectDir.setPath(folder);
    libraryMap.insert(CurrentLibrary, folder);

    Tools *current = nullptr;
    for (int i = 0; i < toolBox->count() && !current; ++i) {
        if (page(i) && page(i)->libraryName == CurrentLibrary)
            current = page(i);
    }
    for (int i = 0; i < toolBox->count(); ++i) {
        Tools *list = page(i);
        if (list && list->dir.absolutePath() == folder)
            list->updateModelEntry(fileName);
    }
    if (current && current->dir.absolutePath() != folder) {
        current->clear();
        current->setDirectory(folder);
        current->loadModels();
        toolBox->setCurrentWidget(current);
    }
}

int ToolBox::pageAt(const QPoint &pos) const
{
    // A page is a title button and a scroll area, in that order, in the
    // tool box's layout.
    QWidget *child = childAt(pos);
    while (child && child->parentWidget() != toolBox)
        child = child->parentWidget();
    if (!child || !toolBox->layout())
        return -1;
    const int at = toolBox->layout()->indexOf(child);
    return at >= 0 && at / 2 < toolBox->count() ? at / 2 : -1;
}

void ToolBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The page under the pointer, so that a right click on a title acts on
    // that library and not on the open one.
    int index = event->reason() == QContextMenuEvent::Keyboard ? -1 : pageAt(event->pos());
    if (index < 0)
        index = toolBox->currentIndex();

    QMenu menu(this);
    QAction *add = menu.addAction(QIcon(QStringLiteral(":/icons/New.png")), tr("Add"));
    QAction *open = menu.addAction(QIcon(QStringLiteral(":/icons/Open.png")), tr("Open"));
    QAction *reload = menu.addAction(QIcon(QStringLiteral(":/icons/Refresh.png")), tr("Reload"));
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/icons/Delete.png")), tr("Remove"));
    menu.addSeparator();
    QMenu *sort = menu.addMenu(QStringLiteral("Sort"));
    QAction *ascending = sort->addAction(tr("Ascending"));
    QAction *descending = sort->addAction(tr("Descending"));
    Tools *list = page(index);
    for (QAction *action : {open, reload, remove, ascending, descending})
        action->setEnabled(list != nullptr);
    sort->setEnabled(list != nullptr);

    QAction *chosen = popup(&menu, event->globalPos());
    event->accept();
    if (!chosen || !chosen->isEnabled())
        return;
    if (chosen == add) {
        addFromDialog();
    } else if (!list) {
        return;
    } else if (chosen == open) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(list->dir.absolutePath()));
    } else if (chosen == reload) {
        list->clear();
        list->loadModels();
    } else if (chosen == remove) {
        // Its map entry stays: references to the library still resolve
        // until the program ends; the next run no longer has the page.
        takePage(index);
    } else if (chosen == ascending) {
        list->sortItems(Qt::AscendingOrder);
    } else if (chosen == descending) {
        list->sortItems(Qt::DescendingOrder);
    }
}

void ToolBox::addFromDialog()
{
    QString name;
    QString folder;
    if (!askLibrary(&name, &folder))
        return;
    // The name of a page on show would repoint its references; the name of
    // a removed page is free again, and its references follow the new page.
    QString reason = libraryNameProblem(name);
    if (reason.isEmpty() && hasPage(name))
        reason = tr("The library name %1 is already in use.").arg(name);
    if (!reason.isEmpty()) {
        ask(QMessageBox::Warning, tr("Warning"), tr("The library %1 is not added.").arg(name), reason,
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    addLibrary(name, folder);
    keepPage(name, libraryMap.value(name));
}

QAction *ToolBox::popup(QMenu *menu, const QPoint &globalPos)
{
    return menu->exec(globalPos);
}

QMessageBox::StandardButton ToolBox::messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, const QString &informative,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setInformativeText(informative);
    box.setDefaultButton(byDefault);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton ToolBox::ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                         const QString &informative, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton byDefault)
{
    return messageBox(this, icon, title, text, informative, buttons, byDefault);
}

Qt::DropAction ToolBox::drag(QDrag *drag, Qt::DropActions actions)
{
    return drag->exec(actions);
}

bool ToolBox::askLibrary(QString *name, QString *folder)
{
    bool accepted = false;
    AddLib dialog(&accepted);
    dialog.exec();
    if (accepted) {
        *name = dialog.name();
        *folder = dialog.location();
    }
    return accepted;
}
