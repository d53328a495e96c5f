/*
 * Lists one library folder as a page of model entries. Each entry shows a model's name and keeps
 * its file name in whatsThis; picking an entry emits clicked with a "library/file" reference. The
 * viewport carries a FlickCharm, but this list's own viewport filter sees plain left gestures
 * first and splits them into drags, which carry the reference out, and scrolls. The mouse handlers
 * swallow the press and release the charm replays after a scroll. The context menu opens, copies,
 * pastes and deletes model files. Its menus, message boxes and drags go through the ToolBox the
 * list sits in, when there is one.
 */
#include "tools.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QtDebug>

#include <memory>

#include "designdocument.h"
#include "globals.h"
#include "textsplitter.h"
#include "toolbox.h"
#include "vymodule.h"

namespace {

// String-based connections fail only at run time; this makes such a failure visible.
void checkConnect(bool connected, const char *what)
{
    if (!connected)
        qWarning("Tools: connect failed: %s", what);
}

// The last piece of a text cut at the given separators.
QString lastPiece(const QString &text, const QString &separators)
{
    // Returns an empty text when the splitter finds no pieces.
    TextSplitter splitter(separators);
    splitter.split(text);
    return splitter.count() > 0 ? splitter.part(splitter.count() - 1) : QString();
}

} // namespace

Tools::Tools(QString name, QString path, QWidget *parent)
    : QListWidget(parent), dir(path), libraryName(name)
{
    // An empty path stays the working folder, as QDir takes it. Any other missing folder is
    // created.
    if (!path.isEmpty() && !dir.exists())
        dir.mkpath(dir.absolutePath());

    // With sorting on, entries stay in name order however they are added.
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCursor(Qt::PointingHandCursor);
    charm.attachTo(this);
    // Installed after the charm, so it sees every viewport event first.
    viewport()->installEventFilter(this);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    // Turns a pick into the clicked(reference) signal.
    checkConnect(connect(this, SIGNAL(itemClicked(QListWidgetItem*)), this, SLOT(model_clicked(QListWidgetItem*))),
                 "itemClicked");
}

Tools::~Tools()
{
    // The viewport is a child and is destroyed only later, by the base class destructor; its
    // events must not reach eventFilter after this body.
    viewport()->removeEventFilter(this);
}

QSize Tools::sizeHint() const
{
    return QSize(200, 400);
}

QString Tools::reference(const QListWidgetItem *item) const
{
    // Example: library "Current" and file "and.model" give "Current/and.model". A null item gives
    // an empty text.
    return item ? libraryName + QLatin1Char('/') + item->whatsThis() : QString();
}

QListWidgetItem *Tools::addEntry(Vymodule *block, const QString &fileName)
{
    // The block is only read here. It stays owned by the caller, which may free it right after.
    auto *item = new QListWidgetItem(block->name());
    item->setIcon(QIcon(Vymodule::modelIcon(block)));
    item->setToolTip(block->propertyValue(QStringLiteral("Comment")));
    item->setWhatsThis(fileName);
    // Sorting is on: the entry goes to its place by name.
    addItem(item);
    return item;
}

QListWidgetItem *Tools::entryOf(const QString &fileName) const
{
    // The first entry whose stored file name matches, or null.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->whatsThis() == fileName)
            return item(i);
    }
    return nullptr;
}

// Existing entries are not cleared, so a reload must call clear() first, as ToolBox does.
void Tools::loadModels()
{
    // Oldest first: among equal names the time decides.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.model")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        // A link out of the folder names no model of this library.
        DesignDocument reader;
        if (!liesInsideFolder(file.absoluteFilePath(), dir.absolutePath()) || !reader.open(file.absoluteFilePath()))
            continue;
        // The model read here is freed once its entry is made. Only files whose Type is "model",
        // in any case, get an entry; other files are skipped silently.
        std::unique_ptr<Vymodule> block(reader.readModel(nullptr));
        if (block && block->propertyValue(QStringLiteral("Type")).toLower() == QLatin1String("model"))
            addEntry(block.get(), file.fileName())->setFont(QFont(QStringLiteral("Arial"), 10));
    }
    setIconSize(QSize(100, 50));
}

void Tools::setDirectory(QString path)
{
    // Only points the list at the folder. The entries stay until the caller clears and reloads
    // them.
    dir.setPath(path);
    if (!path.isEmpty() && !dir.exists())
        dir.mkpath(dir.absolutePath());
}

void Tools::updateModelEntry(QString fileName)
{
    // Only files whose last piece is "model" count. Any old entry for the file goes first, so
    // saving again never doubles it, and a file that is no longer a model leaves no entry.
    if (lastPiece(fileName, QStringLiteral("/\\.")) == QLatin1String("model")) {
        if (QListWidgetItem *old = entryOf(fileName))
            delete takeItem(row(old));
        DesignDocument reader;
        if (liesInsideFolder(dir.absoluteFilePath(fileName), dir.absolutePath())
            && reader.open(dir.absoluteFilePath(fileName))) {
            std::unique_ptr<Vymodule> block(reader.readModel(nullptr));
            if (block && block->propertyValue(QStringLiteral("Type")).toLower() == QLatin1String("model"))
                addEntry(block.get(), fileName)->setSizeHint(QSize(100, 60));
        }
    }
    viewport()->update();
}

void Tools::model_clicked(QListWidgetItem *item)
{
    // Null items, which itemClicked should not produce, emit nothing.
    if (item)
        Q_EMIT clicked(reference(item));
}

// Plain left gestures on the viewport, seen before the charm: it would take
// them all as scrolling. Held back until the pointer has gone the start-drag
// distance; then mostly sideways from an entry drags the model out, anything
// else scrolls. True when the event is taken here.
bool Tools::viewportMouse(QMouseEvent *event)
{
    // Gestures with Control, Shift or other modifiers are left entirely to the charm and the list.
    if (event->modifiers() != Qt::NoModifier)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The charm's replayed clicks are posted, never spontaneous.
        if (event->button() != Qt::LeftButton || !event->spontaneous())
            return false;
        // Records the gesture's start and returns false, so the charm and the list still see the
        // press.
        gesture = Pressed;
        pressPos = event->pos();
        pressIndex = indexAt(pressPos);
        dropReplay = false;
        dragStarted = false;
        return false;
    case QEvent::MouseMove: {
        if (event->buttons() != Qt::LeftButton)
            return false;
        // Once a drag has run, its remaining moves are swallowed.
        if (gesture == Dragged)
            return true;
        if (gesture != Pressed)
            return false;
        const QPoint moved = event->pos() - pressPos;
        // Small jitter is swallowed, so the charm does not begin to scroll. Example, with a
        // start-drag distance of 10: a move of (5,3) sums to 8 and is swallowed; (12,4) from an
        // entry drags; (3,12) scrolls.
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return true;
        QListWidgetItem *item = itemFromIndex(pressIndex);
        if (item && qAbs(moved.x()) > qAbs(moved.y())) {
            gesture = Dragged;
            // Whatever the charm made of the press, it stands still now.
            charm.stop(this);
            // QDrag::exec blocks until the drop ends.
            dragModel(item);
            return true;
        }
        // From here until the release, moves pass on to the charm unchanged.
        gesture = Scrolling;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton)
            return false;
        const Gesture was = gesture;
        if (was == Dragged) {
            // The release that ended the drag, handed back by some platforms:
            // to the charm it would be a click.
            gesture = NoGesture;
            return true;
        }
        // Replayed releases, which are posted and not spontaneous, pass through without ending the
        // gesture.
        if (!event->spontaneous())
            return false;
        gesture = NoGesture;
        // After a scroll, the press the charm replays at pressPos must not select an entry;
        // mousePressEvent swallows it.
        dropReplay = was == Scrolling;
        return false;
    }
    default:
        return false;
    }
}

bool Tools::eventFilter(QObject *object, QEvent *event)
{
    // Only the viewport's press, move and release events go to viewportMouse; all others go to the
    // base filter.
    if (object == viewport()) {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
            && viewportMouse(static_cast<QMouseEvent *>(event)))
            return true;
    }
    return QListWidget::eventFilter(object, event);
}

void Tools::mousePressEvent(QMouseEvent *event)
{
    // A replayed left press exactly at pressPos after a scroll is swallowed. droppingRelease then
    // swallows its matching release too.
    if (dropReplay && !event->spontaneous() && event->button() == Qt::LeftButton && event->pos() == pressPos) {
        dropReplay = false;
        droppingRelease = true;
        event->accept();
        return;
    }
    // Presses the filter passed on still set the start point for the drag that mouseMoveEvent may
    // begin.
    if (event->button() == Qt::LeftButton) {
        pressPos = event->pos();
        dragStarted = false;
    }
    QListWidget::mousePressEvent(event);
}

void Tools::mouseMoveEvent(QMouseEvent *event)
{
    // dragStarted limits each press to one drag, even after the blocking drag returns while the
    // button is still down.
    if ((event->buttons() & Qt::LeftButton) && !dragStarted
        && (event->pos() - pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        if (QListWidgetItem *item = itemAt(pressPos))
            dragModel(item);
    }
    // The list's own drag would carry item data instead of the reference.
    if (dragStarted && (event->buttons() & Qt::LeftButton))
        return;
    QListWidget::mouseMoveEvent(event);
}

void Tools::mouseReleaseEvent(QMouseEvent *event)
{
    if (droppingRelease && !event->spontaneous() && event->button() == Qt::LeftButton) {
        droppingRelease = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void Tools::dragModel(QListWidgetItem *item)
{
    // Set first, so the move events that arrive during the blocking drag do not start a second
    // one.
    dragStarted = true;
    auto *mime = new QMimeData;
    // The drag carries the same reference as a pick, for example "Current/and.model".
    mime->setText(reference(item));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(item->icon().pixmap(50, 50));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Through the dock, so a test can stand in for the blocking exec.
    if (ToolBox *dock = box())
        dock->drag(drag, actions);
    else
        drag->exec(actions);
}

void Tools::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering and moving follow one rule.
    dragMoveEvent(event);
}

// Only another library list's entry is taken, as a move (which then does
// nothing); the list's own entries and outside drags are refused.
void Tools::dragMoveEvent(QDragMoveEvent *event)
{
    // A drag from another program has no source, and one from this list has itself as source; both
    // are refused.
    auto *source = qobject_cast<Tools *>(event->source());
    if (source && source != this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void Tools::dropEvent(QDropEvent *event)
{
    // Models are moved between libraries by Copy and Paste, not by dropping.
    Q_UNUSED(event)
}

ToolBox *Tools::box() const
{
    // The nearest ToolBox among the ancestors, or null when the list sits outside one; then the
    // menus and boxes run directly.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *dock = qobject_cast<ToolBox *>(up))
            return dock;
    }
    return nullptr;
}

QAction *Tools::popup(QMenu *menu, const QPoint &globalPos)
{
    if (ToolBox *dock = box())
        return dock->popup(menu, globalPos);
    return menu->exec(globalPos);
}

QMessageBox::StandardButton Tools::ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                       const QString &informative, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton byDefault)
{
    if (ToolBox *dock = box())
        return dock->ask(icon, title, text, informative, buttons, byDefault);
    return ToolBox::messageBox(this, icon, title, text, informative, buttons, byDefault);
}

void Tools::warn(const QString &text, const QString &informative)
{
    // A single-button warning box, routed like ask().
    ask(QMessageBox::Warning, tr("Warning"), text, informative, QMessageBox::Ok, QMessageBox::Ok);
}

void Tools::contextMenuEvent(QContextMenuEvent *event)
{
    // The entry under the pointer, not the current one: a right click on
    // empty space leaves the previous entry current.
    QListWidgetItem *item =
        event->reason() == QContextMenuEvent::Keyboard ? currentItem() : itemAt(event->pos());
    // Opened from the keyboard, the menu appears at the current entry's centre instead of at the
    // pointer.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard && item)
        at = viewport()->mapToGlobal(visualItemRect(item).center());

    QMenu menu(this);
    QAction *open = menu.addAction(QIcon(QStringLiteral(":/icons/Open.png")), tr("Open"));
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/icons/Copy.png")), tr("Copy"));
    QAction *paste = menu.addAction(QIcon(QStringLiteral(":/icons/Paste.png")), tr("Paste"));
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/icons/Delete.png")), tr("Delete"));
    // Paste stays enabled without an entry: it needs only the clipboard.
    for (QAction *action : {open, copy, remove})
        action->setEnabled(item != nullptr);

    QAction *chosen = popup(&menu, at);
    if (chosen && !chosen->isEnabled())
        chosen = nullptr;
    // Open is enabled only with an entry, so item is set here. The text starts "open ", which a
    // pick reference cannot, because library names hold no blanks.
    if (chosen == open)
        Q_EMIT clicked(QStringLiteral("open ") + dir.absolutePath() + QLatin1Char('/') + item->whatsThis());
    else if (chosen == copy)
        copyModel(item);
    else if (chosen == paste)
        pasteModel();
    else if (chosen == remove)
        deleteModel(item);
    viewport()->update();
    event->accept();
}

void Tools::copyModel(QListWidgetItem *item)
{
    // The clipboard gets the reference, not the path, so pasting in another list resolves it
    // through the library map.
    if (item)
        QApplication::clipboard()->setText(reference(item));
}

void Tools::pasteModel()
{
    const QString text = QApplication::clipboard()->text();
    // Only a clipboard text whose last piece is "model" is taken, for example "Current/and.model".
    // Other texts are ignored without a word.
    if (lastPiece(text, QStringLiteral("./\\")).toLower() != QLatin1String("model"))
        return;
    // A reference that resolves to nothing, or to no file, ends the paste silently.
    const QString source = resolveLibraryReference(text);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;

    const QString refused = tr("The model %1 is not pasted.").arg(source);
    DesignDocument reader;
    if (!reader.open(source)) {
        warn(refused, reader.errorString());
        return;
    }
    if (reader.element.tagName().toLower() != QLatin1String("module")) {
        warn(refused, tr("The file holds no module."));
        return;
    }
    reader.readModule(nullptr, reader.element);
    // Owns the tree read above, so every return below frees it. block points into it.
    std::unique_ptr<QGraphicsItem> root(reader.root);
    auto *block = qgraphicsitem_cast<Vymodule *>(reader.root);
    if (!block)
        return;

    // The copy is named after the model; its name must stay a file name
    // inside this folder.
    const QString name = block->name();
    // The model's name becomes the file name: "and" is written as "and.model" in this folder. A
    // name with "/" or "\" is refused, since it would reach outside.
    if (name.isEmpty()) {
        warn(refused, tr("The model has no name."));
        return;
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        warn(refused, tr("The model's name %1 holds \"/\" or \"\\\".").arg(name));
        return;
    }
    const QString fileName = name + QStringLiteral(".model");
    const QString target = dir.absolutePath() + QLatin1Char('/') + fileName;
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        warn(refused, tr("%1 is a folder.").arg(target));
        return;
    }
    // Overwriting needs a Yes. Cancel, or closing the box, keeps the old file.
    if (targetInfo.exists()
        && ask(QMessageBox::Question, QString(), tr("The model already exist!"), tr("Do you want to overwrite?"),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;

    // The old file stays until the new one is complete.
    DesignDocument writer(block);
    // On failure, the list and the target file stay as they were.
    if (!writer.save(target)) {
        warn(tr("The model %1 is not written.").arg(target), writer.errorString());
        return;
    }
    // The copy holds the design as read, without the wires it cannot attach.
    if (ToolBox *dock = box()) {
        // Each note from the reader goes to the dock's console at level -1.
        for (const QString &lost : reader.warnings())
            Q_EMIT dock->message(lost, -1);
    }
    // A model pasted over an existing file replaces its entry, never adds a second.
    if (QListWidgetItem *old = entryOf(fileName))
        delete takeItem(row(old));
    // Testbench models are written to the folder but get no entry.
    if (block->propertyValue(QStringLiteral("Type")) != QLatin1String("testbench"))
        addEntry(block, fileName)->setSizeHint(QSize(100, 60));
    viewport()->update();
}

void Tools::deleteModel(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = dir.absolutePath() + QLatin1Char('/') + item->whatsThis();
    // The box defaults to No, and it shows the file's full path as its detail text.
    if (ask(QMessageBox::Question, tr("Delete"), tr("Do you want to delete the model %1?").arg(item->text()), path,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QFile file(path);
    // A file already gone is as good as deleted.
    if (!file.remove() && file.exists()) {
        warn(tr("The model file %1 is not deleted.").arg(path), file.errorString());
        return;
    }
    // The entry goes only once its file is gone.
    delete takeItem(row(item));
}

void Tools::setIconHeight(int height)
{
    // Only the height changes; icons keep a width of 100.
    setIconSize(QSize(100, height));
    viewport()->update();
}
