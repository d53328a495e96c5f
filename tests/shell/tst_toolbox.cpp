/*
 * Tests the library dock by driving a subclass that swaps its context menus, message boxes, drag
 * loop and library dialog for scripted answers it records. Each test writes model files into a
 * temporary project folder and a system data folder, points the globals projectDir, systemLibDir
 * and libraryMap at them, and builds a shown dock. Real mouse events then go through the window.
 * The checks cover pages, list entries, sent strings, clipboard text, files on disk and the
 * library pages kept in the settings. init resets the shared globals and the kept pages before
 * each test, and cleanup deletes the dock before the temporary folder that its pages show.
 */
#include <QtTest>
#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBox>

#include <csignal>
#include <sys/resource.h>

#include "designdocument.h"
#include "filestamp.h"
#include "globals.h"
#include "mousemove.h"
#include "platform.h"
#include "toolbox.h"
#include "tools.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"

namespace {

// Stands in for the dock's menus, message boxes, drag loop and dialog.
class TestBox : public ToolBox
{
public:
    // Built without a parent: the test owns the dock and deletes it in cleanup.
    TestBox() : ToolBox(nullptr) {}

    // Matched against each action's text exactly; when nothing matches, popup returns null, as
    // QMenu::exec does for a dismissed menu.
    QString choice;               // menu entry to take
    // Filled in menu order, submenus included, skipping separators and disabled actions.
    QStringList enabled;          // entries of the last menu that could be taken
    // The default button is stored as its integer value, so a test compares it with
    // QString::number(int(QMessageBox::No)).
    QStringList boxes;            // "Question|text|informative|default" per box
    // Returned only when the box offers it; otherwise ask reports NoButton.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // One string per drag that was started, with the offered actions as their integer flag value.
    QStringList drags;            // "text|width x height|actions"
    // Result of the library dialog; the name and folder below are handed out even when this is
    // false.
    bool libraryOk = false;
    QString libraryName;
    QString libraryFolder;

    // The menu position is ignored, and enabled is cleared so it describes only this menu.
    QAction *popup(QMenu *menu, const QPoint &) override
    {
        enabled.clear();
        return pick(menu);
    }
    // Records the box and answers it without showing anything.
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &, const QString &text,
                                    const QString &informative, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton byDefault) override
    {
        // Any icon other than Warning or Question is recorded as "Other".
        const QString kind = icon == QMessageBox::Warning ? "Warning" : icon == QMessageBox::Question ? "Question" : "Other";
        boxes << kind + "|" + text + "|" + informative + "|" + QString::number(int(byDefault));
        // With answer Yes and buttons Yes|No the result is Yes; with answer Cancel and buttons
        // Yes|No it is NoButton, as if no offered button was pressed.
        return buttons.testFlag(answer) ? answer : QMessageBox::NoButton;
    }
    // No drag loop runs: the drag is recorded and refused with IgnoreAction, so the dock sees a
    // drop that did nothing.
    Qt::DropAction drag(QDrag *drag, Qt::DropActions actions) override
    {
        const QSize size = drag->pixmap().size();
        drags << drag->mimeData()->text() + "|" + QString("%1x%2").arg(size.width()).arg(size.height()) + "|"
                     + QString::number(int(actions));
        drag->deleteLater(); // as the drag manager does
        return Qt::IgnoreAction;
    }
    // Both outputs are written before the result, so a cancelled dialog still hands over values
    // the dock must ignore.
    bool askLibrary(QString *name, QString *folder) override
    {
        *name = libraryName;
        *folder = libraryFolder;
        return libraryOk;
    }

private:
    // Walks submenus recursively; a submenu's own entry is never recorded, only its children, and
    // a later match overrides an earlier one.
    QAction *pick(QMenu *menu)
    {
        QAction *found = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->menu()) {
                if (QAction *inner = pick(action->menu()))
                    found = inner;
            } else if (!action->isSeparator() && action->isEnabled()) {
                enabled << action->text();
                if (action->text() == choice)
                    found = action;
            }
        }
        return found;
    }
};

// A model file: one input port, written as the design-file writer does.
void writeModel(const QString &path, const QString &name, const QString &type = "model",
                const QString &comment = QString(), const QString &code = QString())
{
    // The block lives on the stack; the port below is parented to it and goes with it at scope
    // end.
    Vymodule block(name, 160, 160);
    block.setName(name);
    block.setPropertyValue("Type", type);
    block.setPropertyValue("Comment", comment);
    block.setPropertyValue("Code", code);
    auto *port = new Vyport(QString(), &block);
    // The single port is named "a"; pasteNamesUnattachedWires looks for Name="a" in a pasted copy.
    port->setPropertyValueAt(Vyport::NameRow, "a");
    port->side = "left";
    // Parent folders are made first, so callers may write into folders that do not exist yet. A
    // failed QVERIFY returns only from this helper, and the calling test goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    DesignDocument writer(&block);
    QVERIFY2(writer.save(path), qPrintable(path));
}

// Writes raw bytes, for files that are not designs the writer would produce.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Backdates the modification time by the given seconds; the file must be open for setFileTime to
// apply.
void age(const QString &path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// A file that cannot be opened yields "<unreadable>", which tells it apart from an empty comment.
QString commentOf(const QString &path)
{
    DesignDocument reader;
    if (!reader.open(path))
        return "<unreadable>";
    return reader.element.attribute("Comment");
}

// Entry texts in display order, which is the order the dock sorted them in.
QStringList entries(const Tools *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Folders and hidden entries count too, so a stray folder or leftover temporary file shows up in a
// comparison.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestToolBox : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Registered in init as the handler for file URLs, so a request to open a folder is recorded
    // here instead of reaching the desktop; it must be a slot because the handler is invoked by
    // name.
    void openUrl(const QUrl &url) { opened << url; }

private Q_SLOTS:
    // QtTest runs init before and cleanup after every test function, and once for each row of a
    // data-driven test.
    void init();
    void cleanup();

    void startsWithCurrentAndSystem();
    void loadsModelsSortedByName();
    // Each _data function fills the rows that the test function of the same name fetches.
    void gestures_data();
    void gestures();
    void contextMenus_data();
    void contextMenus();
    void paste_data();
    void paste();
    void pasteNamesUnattachedWires();
    void deleteModel_data();
    void deleteModel();
    void followsTheCurrentDesign();
    void recieve_data();
    void recieve();
    void addLibrary_data();
    void addLibrary();
    void addAfterRemove_data();
    void addAfterRemove();
    void keptInSettings();
    void restoreLibraries_data();
    void restoreLibraries();
    void removeLibrary();

private:
    // Finds a page by its title; null when no page has that title.
    Tools *page(const QString &name) const;
    QAbstractButton *title(const QString &name) const;
    void rightClick(QWidget *widget, QPoint pos);
    void openPage(const QString &name);
    bool makeBox();

    QTemporaryDir *tmp = nullptr;
    QString project; // a folder name that a hand-made URL breaks
    // A data folder under the temporary folder that does not exist until the dock makes it.
    QString system;
    TestBox *box = nullptr;
    // Every string the dock emits through send, in order.
    QStringList sent;
    QList<QUrl> opened;
};

void TestToolBox::init()
{
    tmp = new QTemporaryDir;
    QVERIFY(tmp->isValid());
    // A blank and a '#' in the project folder name check that folder URLs are built with
    // QUrl::fromLocalFile.
    project = tmp->path() + "/My #1 lib";
    system = tmp->path() + "/system/data";
    QVERIFY(QDir().mkpath(project));
    // The dock reads these globals, so each test points them at its own temporary folders.
    projectDir = QDir(project);
    systemLibDir = system;
    libraryMap.clear();
    // Clears the library pages kept by earlier runs, so only restoreLibraries sets them.
    Platform::setLibraryPages({});
    // Cleared so that Copy is checked against an empty clipboard.
    QApplication::clipboard()->clear();
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    sent.clear();
    opened.clear();
}

void TestToolBox::cleanup()
{
    // The dock goes first, while the folders its pages show still exist.
    delete box;
    box = nullptr;
    // Returns file URLs to the desktop, since the handler object outlives no test.
    QDesktopServices::unsetUrlHandler("file");
    libraryMap.clear();
    projectDir = QDir();
    delete tmp;
    tmp = nullptr;
}

// Returns null when no title matches or when the page is not a Tools list.
Tools *TestToolBox::page(const QString &name) const
{
    for (int i = 0; i < box->toolBox->count(); ++i) {
        if (box->toolBox->itemText(i) == name)
            return qobject_cast<Tools *>(box->toolBox->widget(i));
    }
    return nullptr;
}

// QToolBox makes one button per page; only a visible button with the exact text counts, so a
// hidden button left among the children is not picked.
QAbstractButton *TestToolBox::title(const QString &name) const
{
    for (QAbstractButton *button : box->toolBox->findChildren<QAbstractButton *>()) {
        if (button->text() == name && button->isVisible())
            return button;
    }
    return nullptr;
}

// Through the window, as the platform delivers it: the press reaches the
// widget under the pointer and brings the context menu with it.
void TestToolBox::rightClick(QWidget *widget, QPoint pos)
{
    // The widget's point is mapped into the dock's coordinates and clicked on the window, so the
    // press is routed to whatever lies under it; the widget must lie inside the dock.
    QTest::mouseClick(box->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(box, pos));
    // Lets work queued by the click, such as a rebuilt list, finish before the caller checks.
    QCoreApplication::processEvents();
}

void TestToolBox::openPage(const QString &name)
{
    // The page must exist: the lookup returns null for an unknown title.
    box->toolBox->setCurrentWidget(page(name));
    QCoreApplication::processEvents();
}

// Returns false when the send signal cannot be connected or the window is never exposed; callers
// wrap it in QVERIFY.
bool TestToolBox::makeBox()
{
    box = new TestBox;
    if (!connect(box, &ToolBox::send, this, [this](const QString &s) { sent << s; }))
        return false;
    // A 640 px tall dock gives the list a viewport over 350 px high, which gestures relies on.
    box->resize(260, 640);
    box->show();
    return QTest::qWaitForWindowExposed(box);
}

void TestToolBox::startsWithCurrentAndSystem()
{
    // The data folder must be absent here, so the later isDir check shows the dock made it.
    QVERIFY(!QFileInfo::exists(system));
    QVERIFY(makeBox());
    QCOMPARE(box->windowTitle(), QString("ToolBox"));
    QCOMPARE(box->toolBox->count(), 2);
    QCOMPARE(box->toolBox->itemText(0), QString("Current"));
    QCOMPARE(box->toolBox->itemText(1), QString("System"));
    // Of the two built-in pages, System starts open.
    QCOMPARE(box->toolBox->currentIndex(), 1);
    QCOMPARE(libraryMap.value("Current"), project);
    QCOMPARE(libraryMap.value("System"), system);
    // The System page makes the data folder on first start.
    QVERIFY(QFileInfo(system).isDir());
    QCOMPARE(page("System")->libraryName, QString("System"));
    QCOMPARE(page("Current")->dir.absolutePath(), project);
}

// Of the files written below, only a.model and b.model are listed. bench.model is a test bench,
// foreign.model holds no module, garbage.model cannot be parsed and other.txt has another suffix.
// folder.model is a folder, and mid.model lies outside the project.
void TestToolBox::loadsModelsSortedByName()
{
    // The entry shows the module's Name, so b.model is listed as Zeta and sorts after Alpha.
    writeModel(project + "/b.model", "Zeta", "model", "last letter");
    // Making b.model older shows that order follows names, not file times.
    age(project + "/b.model", 100);
    writeModel(project + "/a.model", "Alpha", "module", "first letter");
    writeModel(project + "/bench.model", "Bench", "testbench");
    writeText(project + "/foreign.model", "<?xml version='1.0'?><Foo Name='Foo' Type='model'/>");
    writeText(project + "/garbage.model", "\x01\x02 not xml <<<");
    writeModel(project + "/other.txt", "Text", "model");
    QVERIFY(QDir().mkpath(project + "/folder.model"));
    writeModel(tmp->path() + "/mid.model", "Mid", "model");
    QVERIFY(makeBox());

    Tools *list = page("Current");
    QCOMPARE(entries(list), (QStringList{"Alpha", "Zeta"}));
    // whatsThis carries the file name that a pick or drag refers to.
    QCOMPARE(list->item(0)->whatsThis(), QString("a.model"));
    QCOMPARE(list->item(0)->toolTip(), QString("first letter"));
    QCOMPARE(list->item(0)->font().family(), QString("Arial"));
    QCOMPARE(list->item(0)->font().pointSize(), 10);
    QVERIFY(!list->item(0)->icon().isNull());
    QCOMPARE(list->iconSize(), QSize(100, 50));
    QCOMPARE(list->sizeHint(), QSize(200, 400));

    // Descending from the dock's menu on the page title; a later entry
    // takes its place in that order.
    box->choice = "Descending";
    // The title menu of the open page holds Descending, which reverses the list at once.
    rightClick(title("Current"), QPoint(10, 5));
    QCOMPARE(entries(list), (QStringList{"Zeta", "Alpha"}));
    // A library named Up points at the temporary folder, so the clipboard reference "Up/mid.model"
    // resolves to the model written outside the project.
    libraryMap.insert("Up", tmp->path());
    QApplication::clipboard()->setText("Up/mid.model");
    box->choice = "Paste";
    openPage("Current");
    // Paste on an entry in the descending list: Mid is inserted between Zeta and Alpha, not
    // appended at the end.
    rightClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    QCOMPARE(entries(list), (QStringList{"Zeta", "Mid", "Alpha"}));
    // The pasted file is named after the module's Name "Mid", not after the source file
    // "mid.model".
    QCOMPARE(list->item(1)->whatsThis(), QString("Mid.model"));
    QCOMPARE(list->item(1)->sizeHint(), QSize(100, 60));
}

void TestToolBox::gestures_data()
{
    // The press point, in viewport coordinates; the release point is start plus delta.
    QTest::addColumn<QPoint>("start");   // in the viewport
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("duringFlick"); // pressed while a flick still runs
    QTest::addColumn<bool>("picks");
    QTest::addColumn<bool>("drags");
    // In practice 1 means the bar rose by exactly the 200 px dragged upward, and 2 means it fell
    // by 200 at release and kept falling afterwards.
    QTest::addColumn<int>("scroll"); // -1 up, 0 none, 1 down, 2 flicked further down

    // A still click picks the model and neither drags nor scrolls.
    QTest::newRow("click") << QPoint(60, 150) << QPoint(0, 0) << false << true << false << 0;
    // Moving 4 px across and 3 px down is still taken as a click.
    QTest::newRow("jitter is a click") << QPoint(60, 150) << QPoint(4, 3) << false << true << false << 0;
    // An upward vertical drag scrolls the list by its length and picks nothing.
    QTest::newRow("drag up 200 px picks nothing") << QPoint(60, 300) << QPoint(0, -200) << false << false << false << 1;
    // A mostly sideways move starts a drag of the model under the press instead of scrolling.
    QTest::newRow("sideways drags the model") << QPoint(40, 150) << QPoint(100, 20) << false << false << true << 0;
    QTest::newRow("sideways to the left") << QPoint(160, 150) << QPoint(-100, -10) << false << false << true << 0;
    // A quick downward drag scrolls and then flicks on after release.
    QTest::newRow("down flicks") << QPoint(60, 60) << QPoint(0, 200) << false << false << false << 2;
    // A sideways drag started during a running flick still drags, and the flick stops where it
    // was.
    QTest::newRow("sideways during a flick") << QPoint(40, 150) << QPoint(100, 0) << true << false << true << 0;
}

void TestToolBox::gestures()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, delta);
    QFETCH(bool, duringFlick);
    QFETCH(bool, picks);
    QFETCH(bool, drags);
    QFETCH(int, scroll);

    // Thirty models m00 to m29, zero-padded so name order matches number order, give the list room
    // to scroll.
    for (int i = 0; i < 30; ++i)
        writeModel(project + QString("/m%1.model").arg(i, 2, 10, QChar('0')), QString("m%1").arg(i, 2, 10, QChar('0')));
    QVERIFY(makeBox());
    openPage("Current");
    Tools *list = page("Current");
    QWidget *viewport = list->viewport();
    QScrollBar *bar = list->verticalScrollBar();
    // These checks make sure scrolling 200 px either way from 400 stays inside the bar's range.
    QVERIFY(viewport->height() > 350);
    QVERIFY(bar->maximum() > 800);
    bar->setValue(400);
    // Waits until the bar stops moving, polling every 40 ms for at most 200 polls, about 8
    // seconds.
    const auto settle = [bar] {
        int last = -1;
        for (int i = 0; i < 200 && bar->value() != last; ++i) {
            last = bar->value();
            QTest::qWait(40);
        }
    };

    // A fast 240 px downward drag in six 15 ms steps, released after only 30 ms, leaves a flick
    // still running.
    if (duringFlick) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
        for (int i = 1; i <= 6; ++i) {
            QTest::qWait(15);
            mouseMoveHeld(viewport, QPoint(60, 40 + 40 * i));
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, 280));
        QTest::qWait(30);
    }
    // Taken after any flick has started, so the later checks measure only the gesture below.
    const int before = bar->value();
    QListWidgetItem *under = list->itemAt(start);
    QVERIFY(under);
    // Picks and drags name a model as page title, a slash, then the file name.
    const QString reference = "Current/" + under->whatsThis();

    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    const int steps = 10;
    // The delta is split into ten steps 15 ms apart. For delta (4, 3) the first step is (0.4,
    // 0.3), which rounds to no move at all.
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(15);
        mouseMoveHeld(viewport, start + delta * i / steps);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start + delta);
    // Read at release, before any flick can carry the list further.
    const int atRelease = bar->value();
    QTest::qWait(20);
    QCoreApplication::processEvents();

    // A pick sends exactly one reference; any other gesture sends nothing.
    QCOMPARE(sent, picks ? QStringList{reference} : QStringList());
    // A drag carries the same reference as its text, a 50 by 50 image, and offers both copy and
    // move.
    QCOMPARE(box->drags, drags ? QStringList{reference + "|50x50|" + QString::number(int(Qt::CopyAction | Qt::MoveAction))}
                               : QStringList());
    // Read right after release; with a flick stopped by the drag, the bar must stay here.
    const int held = bar->value();
    settle();
    if (scroll == 0 && !duringFlick)
        QCOMPARE(bar->value(), before);
    if (scroll == 0 && duringFlick)
        QCOMPARE(bar->value(), held); // the drag stopped the flick
    if (scroll == 1)
        QCOMPARE(bar->value(), before + 200);
    if (scroll == 2) {
        QCOMPARE(atRelease, before - 200);
        // The flick must carry the list more than 20 px beyond where the release left it.
        QVERIFY2(bar->value() < atRelease - 20, qPrintable(QString::number(bar->value())));
    }

    // Whatever came before, a click picks the entry under it.
    sent.clear();
    // Any entry under this point will do, whatever the previous gesture scrolled to.
    const QPoint at(60, 200);
    QVERIFY(list->itemAt(at));
    const QString picked = "Current/" + list->itemAt(at)->whatsThis();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // QTRY_COMPARE keeps the event loop turning until the pick arrives or time runs out.
    QTRY_COMPARE(sent, QStringList{picked});
    // The click itself must not add a drag to any made before.
    QCOMPARE(box->drags.size(), drags ? 1 : 0);
}

void TestToolBox::contextMenus_data()
{
    QTest::addColumn<QString>("openPage");
    // "empty" is a point below the last entry; "title:" targets the title button of the named
    // page.
    QTest::addColumn<QString>("target"); // "Beta", "empty", or "title:<page>"
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("clipboard");
    // Empty when nothing is handed to the desktop.
    QTest::addColumn<QString>("opened");    // folder handed to the desktop, <P> the project
    QTest::addColumn<QStringList>("pages");

    // Menu of a list, all enabled on an entry.
    const QStringList listAll{"Open", "Copy", "Paste", "Delete"};
    // Menu of a page title, all enabled.
    const QStringList dockAll{"Add", "Open", "Reload", "Remove", "Ascending", "Descending"};
    const QStringList both{"Current", "System"};
    // The menu acts on the entry under the pointer, Beta, not on the current entry, Alpha; Open
    // sends "open" with the model's full path.
    QTest::newRow("Open on B with A current") << "Current" << "Beta" << "Open" << listAll
                                              << QStringList{"open <P>/b.model"} << "" << "" << both;
    QTest::newRow("Copy on B with A current") << "Current" << "Beta" << "Copy" << listAll << QStringList()
                                              << "Current/b.model" << "" << both;
    // Right-clicking below the entries leaves only Paste enabled, so the Open choice finds nothing
    // to take.
    QTest::newRow("empty space offers Paste only")
        << "Current" << "empty" << "Open" << QStringList{"Paste"} << QStringList() << "" << "" << both;
    // The System page holds no models, so again only Paste is enabled.
    QTest::newRow("empty page offers Paste only")
        << "System" << "empty" << "Delete" << QStringList{"Paste"} << QStringList() << "" << "" << both;
    // A title's menu works on its own page even while another page is open; Open hands the project
    // folder to the desktop.
    QTest::newRow("Open on the title of a closed page")
        << "System" << "title:Current" << "Open" << dockAll << QStringList() << "" << "<P>" << both;
    // Remove on the Current title leaves only System.
    QTest::newRow("Remove on the title of a closed page")
        << "System" << "title:Current" << "Remove" << dockAll << QStringList() << "" << "" << QStringList{"System"};
}

void TestToolBox::contextMenus()
{
    QFETCH(QString, openPage);
    QFETCH(QString, target);
    QFETCH(QString, choice);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, sent);
    QFETCH(QString, clipboard);
    QFETCH(QString, opened);
    QFETCH(QStringList, pages);
    // Placeholders become the real project path only now, since it is made in init.
    for (QString &s : sent)
        s.replace("<P>", project);
    opened.replace("<P>", project);

    writeModel(project + "/a.model", "Alpha");
    writeModel(project + "/b.model", "Beta");
    QVERIFY(makeBox());
    this->openPage(openPage);
    Tools *list = page(openPage);
    // Making Alpha current shows that a right-click elsewhere does not act on the current entry.
    if (list->count() > 0)
        list->setCurrentRow(0);

    box->choice = choice;
    if (target.startsWith("title:")) {
        rightClick(title(target.mid(6)), QPoint(10, 5));
    } else if (target == "empty") {
        // Only two entries are listed, so a point 5 px above the viewport's bottom is empty; the
        // check confirms it.
        const QPoint below(60, list->viewport()->height() - 5);
        QVERIFY(!list->itemAt(below));
        rightClick(list->viewport(), below);
        // A right-click on empty space leaves the current entry as it was, Alpha, or none on an
        // empty page.
        QCOMPARE(list->currentItem() ? list->currentItem()->text() : QString(), QString(list->count() ? "Alpha" : ""));
    } else {
        rightClick(list->viewport(), list->visualItemRect(list->findItems(target, Qt::MatchExactly).value(0)).center());
    }
    QCOMPARE(box->enabled, enabled);
    QCOMPARE(this->sent, sent);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // The URL must equal the one QUrl::fromLocalFile makes for the folder.
    QCOMPARE(this->opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(opened)});
    if (!this->opened.isEmpty())
        QCOMPARE(this->opened.first().toLocalFile(), project);
    QStringList titles;
    for (int i = 0; i < box->toolBox->count(); ++i)
        titles << box->toolBox->itemText(i);
    QCOMPARE(titles, pages);
    QCOMPARE(libraryMap.value("Current"), project); // Remove keeps references resolving
}

void TestToolBox::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("fault"); // "folder": Other.model is a folder; "full": writing fails
    QTest::addColumn<QStringList>("boxes"); // kind|text of each box
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries"); // text:tool tip
    QTest::addColumn<QString>("alphaComment");

    const int yes = QMessageBox::Yes;
    const int cancel = QMessageBox::Cancel;
    // Asked only when the pasted module's Name is already a model in the target folder.
    const QString ask = "Question|The model already exist!";
    // <S> stands for the system folder and %1 for the source file name.
    const QString refused = "Warning|The model <S>/%1 is not pasted.";
    const QStringList alone{"Alpha.model"};
    const QStringList old{"Alpha:old"};
    // src.model names its module Alpha, so pasting it meets the existing Alpha.model.
    QTest::newRow("overwrite, Yes") << "System/src.model" << yes << "" << QStringList{ask} << alone
                                    << QStringList{"Alpha:new"} << "new";
    QTest::newRow("overwrite, Cancel") << "System/src.model" << cancel << "" << QStringList{ask} << alone << old << "old";
    // After Yes, the write fails: a second box says so and the old file stays.
    QTest::newRow("overwrite, the write fails")
        << "System/src.model" << yes << "full" << QStringList{ask, "Warning|The model <P>/Alpha.model is not written."}
        << alone << old << "old";
    QTest::newRow("new model") << "System/other.model" << yes << "" << QStringList()
                               << QStringList{"Alpha.model", "Other.model"} << QStringList{"Alpha:old", "Other:"} << "old";
    // A test bench is written into the folder but not listed.
    QTest::newRow("test bench is written, not listed")
        << "System/bench.model" << yes << "" << QStringList() << QStringList{"Alpha.model", "Bench.model"} << old << "old";
    // Names that are empty or that hold a slash or a backslash, or that reach a parent with "..",
    // are refused with a reason.
    QTest::newRow("empty Name") << "System/noname.model" << yes << "" << QStringList{refused.arg("noname.model")}
                                << alone << old << "old";
    QTest::newRow("Name a/b") << "System/slash.model" << yes << "" << QStringList{refused.arg("slash.model")} << alone
                              << old << "old";
    QTest::newRow("Name ../x") << "System/up.model" << yes << "" << QStringList{refused.arg("up.model")} << alone << old
                               << "old";
    QTest::newRow("Name ..\\x") << "System/back.model" << yes << "" << QStringList{refused.arg("back.model")} << alone
                                << old << "old";
    QTest::newRow("unparsable source") << "System/broken.model" << yes << ""
                                       << QStringList{refused.arg("broken.model")} << alone << old << "old";
    QTest::newRow("source holds no module") << "System/foreign.model" << yes << ""
                                            << QStringList{refused.arg("foreign.model")} << alone << old << "old";
    QTest::newRow("target is a folder") << "System/other.model" << yes << "folder"
                                        << QStringList{refused.arg("other.model")} << QStringList{"Alpha.model", "Other.model"}
                                        << old << "old";
    // References that cannot be pasted show no box and change nothing: an unknown library, a path
    // leaving its library, a missing file, text that is no reference.
    QTest::newRow("unknown library") << "Nowhere/src.model" << yes << "" << QStringList() << alone << old << "old";
    // "System/../src.model" would reach the temporary folder's src.model, whose comment is
    // "outside".
    QTest::newRow("leaves the library") << "System/../src.model" << yes << "" << QStringList() << alone << old << "old";
    QTest::newRow("missing source") << "System/none.model" << yes << "" << QStringList() << alone << old << "old";
    QTest::newRow("no model text") << "hello" << yes << "" << QStringList() << alone << old << "old";
}

void TestToolBox::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(int, answer);
    QFETCH(QString, fault);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(QString, alphaComment);

    writeModel(project + "/Alpha.model", "Alpha", "model", "old");
    QVERIFY(makeBox());
    // The sources are written after the dock is built; the paste reads them by reference.
    writeModel(system + "/src.model", "Alpha", "model", "new");
    writeModel(system + "/other.model", "Other");
    writeModel(system + "/bench.model", "Bench", "testbench");
    writeModel(system + "/noname.model", "");
    writeModel(system + "/slash.model", "a/b");
    writeModel(system + "/up.model", "../x");
    writeModel(system + "/back.model", "..\\x");
    writeText(system + "/broken.model", "<Module Name='x'");
    writeText(system + "/foreign.model", "<?xml version='1.0'?><Foo Name='Foo'/>");
    // If the path outside the library were followed, this file's comment "outside" would replace
    // Alpha's.
    writeModel(tmp->path() + "/src.model", "Alpha", "model", "outside");
    // A non-empty folder named Other.model sits where the paste wants to write, so the write
    // cannot succeed.
    if (fault == "folder")
        QVERIFY(QDir().mkpath(project + "/Other.model/inner"));
    openPage("Current");
    Tools *list = page("Current");

    QApplication::clipboard()->setText(clipboard);
    box->answer = QMessageBox::StandardButton(answer);
    box->choice = "Paste";
    // Kept so the file size limit can be put back right after the paste.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    if (fault == "full") {
        // Files may grow to 16 bytes: the new text cannot be written.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // The click lands 5 px above the viewport's bottom, below the only entry.
    rightClick(list->viewport(), QPoint(60, list->viewport()->height() - 5));
    // Restored before anything else writes, or the checks below could not read and write files.
    setrlimit(RLIMIT_FSIZE, &saved);

    QStringList shown;
    for (const QString &b : box->boxes)
        shown << b.section('|', 0, 1).replace(system, "<S>").replace(project, "<P>");
    QCOMPARE(shown, boxes);
    for (const QString &b : box->boxes) {
        // The overwrite question always has this informative text with Yes as default; any other
        // box must give a reason.
        if (b.startsWith("Question"))
            QCOMPARE(b, QString("Question|The model already exist!|Do you want to overwrite?|%1").arg(int(QMessageBox::Yes)));
        else
            QVERIFY2(!b.section('|', 2, 2).isEmpty(), qPrintable(b)); // a reason is given
    }
    // The whole project folder is compared, so any extra file or a name escaping into a subfolder
    // shows up.
    QCOMPARE(::files(project), files);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text() + ":" + list->item(i)->toolTip();
    QCOMPARE(listed, entries);
    QCOMPARE(commentOf(project + "/Alpha.model"), alphaComment);
    // The Name "../x" must not produce a file one level up, in the temporary folder.
    QVERIFY(!QFileInfo::exists(tmp->path() + "/x.model"));
    // The temporary folder holds exactly what init and this test made.
    QCOMPARE(::files(tmp->path()), (QStringList{"My #1 lib", "src.model", "system"}));
}

// A model file from elsewhere may hold a wire whose end names no port:
// the copy is the design as read, without it, and the console says which.
void TestToolBox::pasteNamesUnattachedWires()
{
    writeModel(system + "/lost.model", "Lost");
    // bytesOf reads the model as written, so a wire can be spliced in before the closing tag.
    QByteArray text = bytesOf(system + "/lost.model");
    text.insert(text.lastIndexOf("</Module>"), "<Wire Name=\"lost\" From=\"Lost>a\" To=\"Lost#gone>x\"/>");
    writeText(system + "/lost.model", text);
    QVERIFY(makeBox());
    openPage("Current");
    Tools *list = page("Current");
    // Records the console messages the dock emits during the paste.
    QSignalSpy said(box, &ToolBox::message);

    QApplication::clipboard()->setText("System/lost.model");
    box->choice = "Paste";
    rightClick(list->viewport(), QPoint(60, list->viewport()->height() - 5));

    // The paste still succeeds and no box is shown.
    QCOMPARE(entries(list), QStringList{"Lost"});
    QVERIFY(box->boxes.isEmpty());
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.at(0).at(0).toString(), QString("the wire \"lost\" from Lost>a to Lost#gone>x is not attached: its "
                                                  "end Lost#gone>x names no port."));
    // The console message carries level -1.
    QCOMPARE(said.at(0).at(1).toInt(), -1);
    const QByteArray copy = bytesOf(project + "/Lost.model");
    // The copy keeps port a and drops the wire; the check is case-sensitive, so the module name
    // "Lost" does not count as "lost".
    QVERIFY2(copy.contains("Name=\"a\"") && !copy.contains("lost"), copy.constData());
}

void TestToolBox::deleteModel_data()
{
    QTest::addColumn<int>("answer");
    // Both faults remove a.model after the page has listed it, so the entry for Alpha is still
    // shown.
    QTest::addColumn<QString>("fault"); // "gone": the file went already; "stuck": it cannot be removed
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("Yes") << int(QMessageBox::Yes) << "" << false << QStringList{"Beta"} << QStringList{"b.model"};
    QTest::newRow("No") << int(QMessageBox::No) << "" << false << QStringList{"Alpha", "Beta"}
                        << QStringList{"a.model", "b.model"};
    // A file that is already gone is not reported: its entry just goes.
    QTest::newRow("file already gone") << int(QMessageBox::Yes) << "gone" << false << QStringList{"Beta"}
                                       << QStringList{"b.model"};
    // A folder in the file's place cannot be removed by QFile; a warning follows and both entries
    // stay.
    QTest::newRow("file cannot be deleted") << int(QMessageBox::Yes) << "stuck" << true << QStringList{"Alpha", "Beta"}
                                            << QStringList{"a.model", "b.model"};
}

void TestToolBox::deleteModel()
{
    QFETCH(int, answer);
    QFETCH(QString, fault);
    QFETCH(bool, warned);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, files);

    writeModel(project + "/a.model", "Alpha");
    writeModel(project + "/b.model", "Beta");
    QVERIFY(makeBox());
    openPage("Current");
    Tools *list = page("Current");
    // The file is removed after the dock is built, so the page still shows Alpha.
    if (!fault.isEmpty())
        QVERIFY(QFile::remove(project + "/a.model"));
    if (fault == "stuck")
        QVERIFY(QDir().mkpath(project + "/a.model/inside"));

    box->answer = QMessageBox::StandardButton(answer);
    box->choice = "Delete";
    // Item 0 is Alpha, whose file is a.model.
    rightClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    QVERIFY(box->boxes.size() >= 1);
    // The question names the module, and its informative text is the full path of the file.
    QVERIFY2(box->boxes.first().startsWith("Question|Do you want to delete the model Alpha?|" + project + "/a.model|"),
             qPrintable(box->boxes.first()));
    // No is the default button, so a hasty Enter keeps the file.
    QVERIFY(box->boxes.first().endsWith("|" + QString::number(int(QMessageBox::No))));
    QCOMPARE(box->boxes.size(), warned ? 2 : 1);
    if (warned)
        QVERIFY(box->boxes.last().startsWith("Warning|The model file " + project + "/a.model is not deleted.|"));
    QCOMPARE(::entries(list), entries);
    QCOMPARE(::files(project), files);
}

void TestToolBox::followsTheCurrentDesign()
{
    // Open a design from the System page, then compile it: "Current/x.model"
    // must be read from the design's own folder.
    writeModel(project + "/x.model", "x", "module", "", "// written in the old project");
    QVERIFY(makeBox());
    writeModel(system + "/x.model", "x", "module", "", "// written in the system folder");
    writeModel(system + "/y.model", "y", "model");
    // Receiving a design saved in the system folder moves projectDir and the Current library
    // there.
    box->recieve(system + "/x.model");

    QCOMPARE(projectDir.absolutePath(), system);
    QCOMPARE(libraryMap.value("Current"), system);
    QCOMPARE(libraryMap.value("System"), system);
    QCOMPARE(page("Current")->dir.absolutePath(), system);
    // The Current page now lists the system folder, y included.
    QCOMPARE(entries(page("Current")), (QStringList{"x", "y"}));
    // The System page shows the folder too: the saved file's entry is refreshed.
    QCOMPARE(entries(page("System")), (QStringList{"x"}));
    // Current becomes the open page.
    QCOMPARE(box->toolBox->currentWidget(), page("Current"));

    Verilog verilog;
    QStringList messages;
    QVERIFY(connect(&verilog, &Verilog::send, this, [&](const QString &m) { messages << m; }));
    // The Current reference resolves through libraryMap, which now points at the system folder.
    verilog.generateFile("Current/x.model");
    QCOMPARE(messages, QStringList{"Generating " + system + "/verilog/x.v..."});
    QFile generated(system + "/verilog/x.v");
    QVERIFY(generated.open(QIODevice::ReadOnly));
    QVERIFY(generated.readAll().contains("written in the system folder"));
    // Nothing is generated in the old project.
    QVERIFY(!QFileInfo::exists(project + "/verilog"));
}

void TestToolBox::recieve_data()
{
    // The saved design's path; empty for a design not yet saved to a file.
    QTest::addColumn<QString>("path");      // <N> a folder no page shows, <P> the project
    QTest::addColumn<bool>("removeCurrent"); // the Current page was removed first
    QTest::addColumn<QString>("folder");    // projectDir and the Current library afterwards
    QTest::addColumn<QStringList>("current"); // entries of the Current page
    QTest::addColumn<QString>("open");      // the open page

    // With no file nothing moves, the Current page keeps its first list and System stays open.
    QTest::newRow("a design without file moves nothing") << "" << false << "<P>" << QStringList{"Alpha", "Proj"} << "System";
    // A folder no page showed: Current follows it, lists New and opens.
    QTest::newRow("a new folder") << "<N>/n.model" << false << "<N>" << QStringList{"New"} << "Current";
    // The folder does not exist yet and is made, so Current follows it with no entries.
    QTest::newRow("a new folder not yet made") << "<N>/deeper/n.model" << false << "<N>/deeper" << QStringList() << "Current";
    // p.model was rewritten as a test bench after the page listed it: the reloaded page drops Proj
    // and System stays open.
    QTest::newRow("saved as a test bench") << "<P>/p.model" << false << "<P>" << QStringList{"Alpha"} << "System";
    // With Current removed, projectDir and the Current library still follow, but no page shows it.
    QTest::newRow("Current removed: no page follows") << "<N>/n.model" << true << "<N>" << QStringList() << "System";
}

void TestToolBox::recieve()
{
    QFETCH(QString, path);
    QFETCH(bool, removeCurrent);
    QFETCH(QString, folder);
    QFETCH(QStringList, current);
    QFETCH(QString, open);
    const QString fresh = tmp->path() + "/new";
    // Placeholders in both path and folder become real paths.
    for (QString *s : {&path, &folder}) {
        s->replace("<N>", fresh);
        s->replace("<P>", project);
    }

    writeModel(project + "/a.model", "Alpha");
    writeModel(project + "/p.model", "Proj");
    QVERIFY(makeBox());
    // Written after the dock is built, so only a reload can show these changes.
    writeModel(fresh + "/n.model", "New");
    writeModel(project + "/p.model", "Proj", "testbench");
    if (removeCurrent) {
        box->choice = "Remove";
        rightClick(title("Current"), QPoint(10, 5));
        QVERIFY(!page("Current"));
    }

    // The dock is told which file the current design is saved in.
    box->recieve(path);
    QCOMPARE(projectDir.absolutePath(), folder);
    QCOMPARE(libraryMap.value("Current"), folder);
    // With Current removed there is no page to check.
    if (page("Current")) {
        QCOMPARE(page("Current")->dir.absolutePath(), folder);
        QCOMPARE(entries(page("Current")), current);
    }
    QCOMPARE(page("System")->dir.absolutePath(), system);
    QCOMPARE(box->toolBox->itemText(box->toolBox->currentIndex()), open);
    // The folder exists afterwards, even when it had to be made.
    QVERIFY(QFileInfo(folder).isDir());
}

void TestToolBox::addLibrary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("added");

    QTest::newRow("a new library") << "Lib" << "<T>/lib" << true;
    // An empty folder resolves through QDir to the working folder.
    QTest::newRow("an empty folder is the working folder") << "Here" << "" << true;
    // A relative folder resolves against the working folder, and the stored path is absolute.
    QTest::newRow("a relative folder") << "Rel" << "rel" << true;
    // Names already taken, Current included, are refused.
    QTest::newRow("a used name") << "System" << "<T>/lib" << false;
    QTest::newRow("Current is used") << "Current" << "<T>/lib" << false;
    // A dot, a slash or a backslash in a name is refused.
    QTest::newRow("a dot") << "my.lib" << "<T>/lib" << false;
    QTest::newRow("a slash") << "my/lib" << "<T>/lib" << false;
    QTest::newRow("a backslash") << "my\\lib" << "<T>/lib" << false;
    // A pick would read "open lib/z.model": an open request, not a model.
    QTest::newRow("a blank") << "open lib" << "<T>/lib" << false;
    QTest::newRow("a tab") << "my\tlib" << "<T>/lib" << false;
    // "/x.model" would resolve into its folder: a reference without a page.
    QTest::newRow("an empty name") << "" << "<T>/lib" << false;
}

void TestToolBox::addLibrary()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(bool, added);
    folder.replace("<T>", tmp->path());

    QVERIFY(makeBox());
    // Taken before Add, so a refused library can be shown to change nothing.
    const QMap<QString, QString> before = libraryMap;
    box->libraryOk = true;
    box->libraryName = name;
    box->libraryFolder = folder;
    box->choice = "Add";
    // Add is taken from the System title's menu.
    rightClick(title("System"), QPoint(10, 5));

    if (added) {
        const QString absolute = QDir(folder).absolutePath();
        QCOMPARE(box->toolBox->count(), 3);
        QCOMPARE(box->toolBox->itemText(2), name);
        // The new page comes last and is opened.
        QCOMPARE(box->toolBox->currentIndex(), 2);
        QCOMPARE(libraryMap.value(name), absolute);
        QVERIFY(QDir::isAbsolutePath(libraryMap.value(name)));
        // The added page is kept in the settings with its absolute folder.
        QCOMPARE(Platform::libraryPages().size(), 1);
        QCOMPARE(Platform::libraryPages().first().name, name);
        QCOMPARE(Platform::libraryPages().first().folder, absolute);
        QCOMPARE(page(name)->dir.absolutePath(), absolute);
        QVERIFY(QFileInfo(absolute).isDir());
        QVERIFY(box->boxes.isEmpty());
        // Its models are picked with its name.
        writeModel(absolute + "/z.model", "Zed");
        // Reload picks up z.model, written after the page was made.
        box->choice = "Reload";
        rightClick(title(name), QPoint(10, 5));
        QCOMPARE(entries(page(name)), QStringList{"Zed"});
        QTest::mouseClick(page(name)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          page(name)->visualItemRect(page(name)->item(0)).center());
        // A pick names the model with the library's name, and resolveLibraryReference maps it back
        // to the file.
        QTRY_COMPARE(sent, QStringList{name + "/z.model"});
        QCOMPARE(resolveLibraryReference(sent.first()), absolute + "/z.model");
        QVERIFY(QFile::remove(absolute + "/z.model"));
        // With an empty folder the library is the working folder itself, which is left in place.
        if (!folder.isEmpty())
            QDir().rmdir(absolute);
    } else {
        QCOMPARE(box->toolBox->count(), 2);
        QCOMPARE(libraryMap, before);
        QVERIFY(Platform::libraryPages().isEmpty());
        // A refused library shows one warning naming it.
        QCOMPARE(box->boxes.size(), 1);
        QVERIFY(box->boxes.first().startsWith("Warning|The library " + name + " is not added.|"));
    }

    // A dialog closed without OK adds nothing.
    box->libraryOk = false;
    box->libraryName = "Other";
    box->choice = "Add";
    // Counted here because a successful row left three pages.
    const int pages = box->toolBox->count();
    rightClick(title("System"), QPoint(10, 5));
    QCOMPARE(box->toolBox->count(), pages);
    QVERIFY(!libraryMap.contains("Other"));
}

void TestToolBox::addAfterRemove_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a page of the user") << "Lib";
    QTest::newRow("Current") << "Current";
}

// The name of a removed page is free again; a new "Current" follows the
// current design as the first one did.
void TestToolBox::addAfterRemove()
{
    QFETCH(QString, name);
    const QString first = tmp->path() + "/first";
    const QString second = tmp->path() + "/second";
    writeModel(second + "/s.model", "Second");
    QVERIFY(makeBox());
    box->libraryOk = true;
    box->choice = "Add";
    // Current is built in, so only a user page has to be added first.
    if (name != "Current") {
        box->libraryName = name;
        box->libraryFolder = first;
        rightClick(title("System"), QPoint(10, 5));
        QVERIFY(page(name));
    }
    box->choice = "Remove";
    rightClick(title(name), QPoint(10, 5));
    QVERIFY(!page(name));
    // Removing the page also forgets it in the settings.
    QVERIFY(Platform::libraryPages().isEmpty());

    box->libraryName = name;
    box->libraryFolder = second;
    box->choice = "Add";
    rightClick(title("System"), QPoint(10, 5));
    // The name freed by Remove is accepted again without a warning.
    QVERIFY2(box->boxes.isEmpty(), qPrintable(box->boxes.join("; ")));
    QVERIFY(page(name));
    QCOMPARE(entries(page(name)), QStringList{"Second"});
    // The library now points at the second folder.
    QCOMPARE(libraryMap.value(name), second);
    QCOMPARE(resolveLibraryReference(name + "/s.model"), second + "/s.model");
    if (name == "Current") {
        // Never kept: every run starts with its own "Current".
        QVERIFY(Platform::libraryPages().isEmpty());
        const QString fresh = tmp->path() + "/fresh";
        writeModel(fresh + "/f.model", "Fresh");
        // The re-added Current follows the received design as the built-in one did.
        box->recieve(fresh + "/f.model");
        QCOMPARE(page(name)->dir.absolutePath(), fresh);
        QCOMPARE(entries(page(name)), QStringList{"Fresh"});
    } else {
        QCOMPARE(Platform::libraryPages().size(), 1);
        QCOMPARE(Platform::libraryPages().first().folder, second);
    }
}

// Add keeps a page in the settings, in order; Remove (menu or warning box)
// forgets it; pages added by the program itself are not kept.
void TestToolBox::keptInSettings()
{
    QVERIFY(makeBox());
    // Added by the program, not through the menu, so it is not kept.
    box->addLibrary("Made", tmp->path() + "/made");
    QVERIFY(Platform::libraryPages().isEmpty());
    box->libraryOk = true;
    box->choice = "Add";
    for (const QString &name : QStringList{"A", "B", "C"}) {
        box->libraryName = name;
        box->libraryFolder = tmp->path() + "/" + name;
        rightClick(title("System"), QPoint(10, 5));
    }
    // Lists kept pages as name=last folder component, in kept order.
    const auto kept = [] {
        QStringList names;
        for (const Platform::LibraryPage &entry : Platform::libraryPages())
            names << entry.name + "=" + QFileInfo(entry.folder).fileName();
        return names;
    };
    QCOMPARE(kept(), (QStringList{"A=A", "B=B", "C=C"}));
    box->choice = "Remove";
    rightClick(title("B"), QPoint(10, 5));
    QCOMPARE(kept(), (QStringList{"A=A", "C=C"}));
    box->answer = QMessageBox::Yes;
    // Removal through the warning box, answered Yes, forgets the page too.
    box->removeLibrary(box->toolBox->indexOf(page("A")));
    QCOMPARE(kept(), QStringList{"C=C"});
    box->choice = "Remove";
    // Made was never kept, so removing it leaves the settings as they were.
    rightClick(title("Made"), QPoint(10, 5));
    QCOMPARE(kept(), QStringList{"C=C"});
}

void TestToolBox::restoreLibraries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");  // <T> the temporary folder
    QTest::addColumn<QString>("message"); // empty: restored
    // Whether the page stays in the settings afterwards.
    QTest::addColumn<bool>("kept");       // left out, but kept in the settings
    const QString inUse = "The library page %1 is not restored: The library name %1 is already in use.";
    const QString missing = "The library page Lib is left out: its folder %1 is missing. The page is kept and "
                            "comes back at the next start that finds its folder.";
    // A page whose folder exists comes back, even with blanks and '#' in the folder name.
    QTest::newRow("restored") << "Lib" << "<T>/lib" << "" << true;
    QTest::newRow("a folder with blanks") << "Lib" << "<T>/my lib #1" << "" << true;
    // A missing folder or a file in its place leaves the page out but kept; nothing is created.
    QTest::newRow("its folder is missing") << "Lib" << "<T>/gone" << missing.arg("<T>/gone") << true;
    QTest::newRow("a file, not a folder") << "Lib" << "<T>/lib/a.model" << missing.arg("<T>/lib/a.model") << true;
    // An entry without a folder, or whose name is blank, empty or built in, is reported and
    // forgotten.
    QTest::newRow("no folder") << "Lib" << "" << "The library page Lib is not restored: it names no folder." << false;
    QTest::newRow("a blank in the name")
        << "open lib" << "<T>/lib" << "The library page open lib is not restored: A library name cannot hold blanks."
        << false;
    QTest::newRow("no name")
        << "" << "<T>/lib" << "The library page  is not restored: A library name cannot be empty." << false;
    QTest::newRow("a built-in name") << "System" << "<T>/lib" << inUse.arg("System") << false;
    // Two kept entries share the name Twice: the first comes back, the second is reported as in
    // use.
    QTest::newRow("twice") << "Twice" << "<T>/lib" << inUse.arg("Twice") << true;
}

// What an earlier run kept comes back after Current and System; a page
// whose folder is missing is left out and kept; what cannot come back is
// said and forgotten, and the pages after it still come.
void TestToolBox::restoreLibraries()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    folder.replace("<T>", tmp->path());
    message.replace("<T>", tmp->path());
    // Makes the lib folder, and gives the "a file, not a folder" row a real file.
    writeModel(tmp->path() + "/lib/a.model", "Alpha");
    QVERIFY(QDir().mkpath(tmp->path() + "/my lib #1"));
    QVERIFY(QDir().mkpath(tmp->path() + "/last"));
    // Every row's page is followed by Last, so a failure must not stop the pages after it.
    QList<Platform::LibraryPage> pages{{name, folder}, {"Last", tmp->path() + "/last"}};
    if (name == "Twice")
        pages.prepend({name, tmp->path() + "/last"});
    Platform::setLibraryPages(pages);

    QVERIFY(makeBox());
    QStringList messages;
    QVERIFY(connect(box, &ToolBox::message, this, [&](const QString &text, int level) {
        messages << QString::number(level) + "|" + text;
    }));
    // Called by the test after the dock is built, so the message signal is connected first.
    box->restoreLibraries();
    // Restored pages do not take the open page from System.
    QCOMPARE(box->toolBox->currentIndex(), 1); // System stays open
    QStringList titles;
    for (int i = 0; i < box->toolBox->count(); ++i)
        titles << box->toolBox->itemText(i);
    QStringList restored;
    if (message.isEmpty()) {
        QCOMPARE(messages, QStringList());
        QCOMPARE(titles, (QStringList{"Current", "System", name, "Last"}));
        QCOMPARE(libraryMap.value(name), folder);
        restored << name;
    } else {
        // Each problem is one console message at level -1.
        QCOMPARE(messages, QStringList{"-1|" + message});
        if (name == "Twice")
            QCOMPARE(titles, (QStringList{"Current", "System", "Twice", "Last"}));
        else
            QCOMPARE(titles, (QStringList{"Current", "System", "Last"}));
        if (kept)
            restored << name;
        if (kept && name != "Twice")
            QCOMPARE(Platform::libraryPages().value(0).folder, folder);
        if (name == "System")
            QCOMPARE(libraryMap.value("System"), system);
    }
    restored << "Last";
    QStringList names;
    for (const Platform::LibraryPage &entry : Platform::libraryPages())
        names << entry.name;
    // The kept entries in order: what came back or was kept, then Last.
    QCOMPARE(names, restored);
    if (folder.endsWith("gone"))
        QVERIFY(!QFileInfo::exists(folder));
}

void TestToolBox::removeLibrary()
{
    QVERIFY(makeBox());
    box->answer = QMessageBox::No;
    // Page 1 is System; with No, nothing goes but the warning box is recorded.
    box->removeLibrary(1);
    QCOMPARE(box->toolBox->count(), 2);
    QVERIFY(libraryMap.contains("System"));
    // The warning has no informative text and offers Yes as default.
    QCOMPARE(box->boxes, QStringList{"Warning|Remove this library will remove all the modules under this library.\n"
                                     "Do you still want to delete it?||"
                                     + QString::number(int(QMessageBox::Yes))});

    box->answer = QMessageBox::Yes;
    // With Yes, System is removed and dropped from libraryMap.
    box->removeLibrary(1);
    QCOMPARE(box->toolBox->count(), 1);
    QCOMPARE(box->toolBox->itemText(0), QString("Current"));
    QVERIFY(!libraryMap.contains("System"));
    QVERIFY(libraryMap.contains("Current"));
    // An index past the last page shows no box and removes nothing.
    box->removeLibrary(5); // no such page
    QCOMPARE(box->boxes.size(), 2);
}

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
