/*
 * Tests the Menu class on a bare QMainWindow: each of its 29 checkable actions with icon,
 * shortcut, tool tip and place in the menus and the tool bar; the menu and tool bar layout and
 * fonts; and how a choice travels. A choice made by a shortcut, a trigger or recieve leaves one
 * action checked in the exclusive group, and Menu emits send with that action's text. init builds
 * a fresh window and Menu for every test, and cleanup deletes the window. Its QPointer check
 * proves the Menu dies with the window. expectedActions is the one table both data functions read,
 * in the group's own order.
 */
#include <QtTest>
#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "menu.h"
#include "vyicons.h"

namespace {

// One expected action: word, icon file, menu title ("" for none), shortcut,
// tool tip and whether it stands on the tool bar.
struct Expected
{
    const char *word;
    const char *icon;
    const char *menu;
    // An empty sequence means the action has no shortcut, and shortcut_data gives it no row.
    QKeySequence keys;
    const char *tip;
    bool bar;
};

// The position in this list is the index the action has in the window's QActionGroup. actions()
// fetches the action by that index, so a reordering here must match Menu.
QList<Expected> expectedActions()
{
    return {
        {"New", "New.png", "&File", QKeySequence(QKeySequence::New), "Create a new file", true},
        {"Open", "Open.png", "&File", QKeySequence(QKeySequence::Open), "Open an exist file", true},
        {"Save", "Save.png", "&File", QKeySequence(QKeySequence::Save), "Save current module", true},
        {"Saveas", "Saveas.png", "&File", QKeySequence("Ctrl+Shift+S"), "Save module as..", true},
        {"Print", "Print.png", "&File", QKeySequence(QKeySequence::Print), "Print the current document", false},
        {"Quit", "Quit.png", "&File", QKeySequence(QKeySequence::Quit), "Quit the project", false},
        {"Copy", "Copy.png", "&Edit", QKeySequence(QKeySequence::Copy), "Copy to clip board", true},
        {"Paste", "Paste.png", "&Edit", QKeySequence(QKeySequence::Paste), "Paste from clip board", true},
        {"Cut", "Cut.png", "&Edit", QKeySequence(QKeySequence::Cut), "Cut an Object", true},
        {"Delete", "Delete.png", "&Edit", QKeySequence(), "Delete an Object", true},
        {"Select", "Select.png", "&Tool", QKeySequence("Alt+Shift+S"), "Select an object", true},
        {"Module", "Module.png", "&Tool", QKeySequence("Alt+M"), "Create a Module", true},
        {"Port", "Port.png", "&Tool", QKeySequence("Alt+P"), "Add Port to Module", true},
        {"Connect", "Wire.png", "&Tool", QKeySequence("Alt+C"), "Connect two ports", true},
        {"FPGA", "FPGA.png", "&Setting", QKeySequence("Alt+Shift+F"), "FPGA Settings", false},
        {"Refresh", "Refresh.png", "&Build", QKeySequence("F5"), "Refresh module", true},
        {"Compile", "Compile.png", "&Build", QKeySequence("F4"), "Compile & Generate code", true},
        {"Run", "Run.png", "&Build", QKeySequence("F6"), "Run Simulation", true},
        {"Wave", "Wave.png", "&Build", QKeySequence("F7"), "Show waveform", true},
        {"Waveview", "Waveform.png", "&View", QKeySequence("Ctrl+W"), "Show waveform window", false},
        {"Codeview", "Codeview.png", "&View", QKeySequence("Alt+Shift+V"), "Full code view", false},
        {"Zoomfull", "Zoomfull.png", "&View", QKeySequence("Ctrl+F"), "Zoom full to fit the scene", true},
        {"Zoomin", "Zoomin.png", "&View", QKeySequence(QKeySequence::ZoomIn), "Zoom in the scene", true},
        {"Zoomout", "Zoomout.png", "&View", QKeySequence(QKeySequence::ZoomOut), "Zoom out the scene", true},
        {"Property", "Property.png", "&Window", QKeySequence(), "Show property window", false},
        {"Output", "Output.png", "&Window", QKeySequence(), "Show output window", false},
        {"Toolbox", "Toolbox.png", "&Window", QKeySequence("Ctrl+T"), "Show toolbox window", false},
        {"Help", "Help.png", "&Help", QKeySequence(), "Help documentation", false},
        {"About", "About.png", "&Help", QKeySequence(), "About product", false},
    };
}

// The entries of a menu or tool bar as text, "|" for a separator.
QString entries(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    // For example, the Edit menu gives "Copy,Paste,Cut,|,Delete".
    return out.join(QLatin1Char(','));
}

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void actions_data();
    void actions();
    void menusAndToolBar();
    void shortcut_data();
    void shortcut();
    void menuMnemonic_data();
    void menuMnemonic();
    void chooseAndReceive();
    void withoutWindow();
    void windowOwnsMenu();

private:
    QAction *action(const QString &word) const;
    void showActive();

    QMainWindow *window = nullptr;
    // A QPointer, so cleanup and windowOwnsMenu can see the Menu destroyed along with its parent
    // window.
    QPointer<Menu> menu;
};

void TestMenu::initTestCase()
{
    // Called once for the whole run, before init builds the first Menu.
    vyInitIcons();
}

void TestMenu::init()
{
    window = new QMainWindow;
    // The window is the Menu's parent; cleanup relies on that to delete the Menu.
    menu = new Menu(window);
}

void TestMenu::cleanup()
{
    delete window;
    window = nullptr;
    // A Menu still alive here would mean the window did not own it.
    QVERIFY(menu.isNull());
}

QAction *TestMenu::action(const QString &word) const
{
    // Takes the first QActionGroup under the window and matches the exact text. Returns nullptr
    // when no action has that text.
    const QList<QAction *> all = window->findChild<QActionGroup *>()->actions();
    for (QAction *a : all) {
        if (a->text() == word)
            return a;
    }
    return nullptr;
}

void TestMenu::showActive()
{
    window->resize(800, 300);
    window->show();
    QApplication::setActiveWindow(window);
    // Shortcuts and Alt mnemonics only reach an active window, so shortcut and menuMnemonic call
    // this first.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestMenu::actions_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("bar");
    const QList<Expected> all = expectedActions();
    for (int i = 0; i < all.size(); ++i) {
        const Expected &e = all.at(i);
        // The row index becomes "order": row "New" checks the group's action 0, and row "About"
        // checks action 28.
        QTest::newRow(e.word) << i << QString(e.icon) << QString(e.menu) << e.keys << QString(e.tip) << e.bar;
    }
}

void TestMenu::actions()
{
    QFETCH(int, order);
    QFETCH(QString, icon);
    QFETCH(QString, menu);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, tip);
    QFETCH(bool, bar);
    const QString word = QString::fromLatin1(QTest::currentDataTag());

    QActionGroup *group = window->findChild<QActionGroup *>();
    QVERIFY(group);
    // Table count: 6 File, 4 Edit, 4 Tool, 1 Setting, 4 Build, 5 View, 3 Window and 2 Help actions
    // make 29.
    QCOMPARE(group->actions().size(), 29);
    QAction *a = group->actions().at(order);
    QCOMPARE(a->text(), word);
    QCOMPARE(a->parent(), window);
    QVERIFY(a->isCheckable());
    QVERIFY(!a->isChecked());
    QCOMPARE(a->toolTip(), tip);
    QCOMPARE(a->shortcut(), keys);
    QVERIFY(QFile::exists(":/icons/" + icon));
    QVERIFY(!a->icon().isNull());
    // A non-null QIcon can still fail to render; a 30x30 pixmap, the tool bar's icon size, shows
    // the image loads.
    QVERIFY(!a->icon().pixmap(30, 30).isNull());

    QStringList inMenus;
    // Every menu title holding the action is collected. An action in two menus, or in none when
    // one is expected, then fails the single-title comparison.
    for (QAction *title : window->menuBar()->actions()) {
        if (title->menu()->actions().contains(a))
            inMenus << title->text();
    }
    QCOMPARE(inMenus, menu.isEmpty() ? QStringList() : QStringList(menu));
    QCOMPARE(window->findChild<QToolBar *>()->actions().contains(a), bar);
}

void TestMenu::menusAndToolBar()
{
    const QList<QPair<QString, QString>> expected = {
        {"&File", "New,Open,|,Save,Saveas,|,Print,|,Quit"},
        {"&Edit", "Copy,Paste,Cut,|,Delete"},
        {"&Tool", "Select,|,Module,Port,Connect"},
        {"&Setting", "FPGA"},
        {"&Build", "Refresh,Compile,Run,|,Wave"},
        {"&View", "Waveview,Codeview,|,Zoomfull,Zoomin,Zoomout"},
        {"&Window", "Property,Output,Toolbox"},
        {"&Help", "Help,About"},
    };
    const QList<QAction *> titles = window->menuBar()->actions();
    QCOMPARE(titles.size(), expected.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(titles.at(i)->text(), expected.at(i).first);
        QMenu *m = titles.at(i)->menu();
        QCOMPARE(entries(m->actions()), expected.at(i).second);
        // Each drop-down menu and the menu bar itself are checked for the same font.
        QCOMPARE(m->font().family(), QString("Arial"));
        QCOMPARE(m->font().pointSize(), 12);
        QCOMPARE(m->font().weight(), 14);
    }
    QCOMPARE(window->menuBar()->font().family(), QString("Arial"));
    QCOMPARE(window->menuBar()->font().pointSize(), 12);
    QCOMPARE(window->menuBar()->font().weight(), 14);

    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    QCOMPARE(bars.size(), 1);
    QToolBar *bar = bars.first();
    QCOMPARE(bar->windowTitle(), QString("ToolBar"));
    QCOMPARE(bar->iconSize(), QSize(30, 30));
    QCOMPARE(window->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(entries(bar->actions()), QString("New,Open,Save,Saveas,|,Copy,Paste,Cut,Delete,|,Select,Module,Port,"
                                              "Connect,|,Refresh,Compile,Run,Wave,|,Zoomfull,Zoomin,Zoomout"));
}

void TestMenu::shortcut_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // Only actions with a shortcut get a row, so Delete, Property, Output, Help and About have
    // none, leaving 24 rows.
    for (const Expected &e : expectedActions()) {
        if (!e.keys.isEmpty())
            QTest::newRow(e.word) << e.keys;
    }
}

void TestMenu::shortcut()
{
    QFETCH(QKeySequence, keys);
    const QString word = QString::fromLatin1(QTest::currentDataTag());
    showActive();
    QSignalSpy sent(menu.data(), SIGNAL(send(QString)));
    QSignalSpy triggered(window->findChild<QActionGroup *>(), SIGNAL(triggered(QAction*)));

    // Only the first chord is pressed. Alt+M gives Qt::ALT | Qt::Key_M; masking splits it into
    // Qt::Key_M and Qt::AltModifier, which keyClick takes separately.
    const int k = keys[0];
    const auto modifiers = Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask);
    QTest::keyClick(window, Qt::Key(k & ~Qt::KeyboardModifierMask), modifiers);

    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.at(0).at(0).value<QAction *>(), action(word));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), word);
    QVERIFY(action(word)->isChecked());
    // A shortcut chooses the action without leaving a menu popup open.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestMenu::menuMnemonic_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    // Plain Alt with the letter after "&" opens that menu. Select, FPGA and Codeview use Alt+Shift
    // with S, F and V, so these three Alt letters stay free for the mnemonics.
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "&File";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << "&Setting";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "&View";
}

void TestMenu::menuMnemonic()
{
    QFETCH(int, key);
    QFETCH(QString, title);
    showActive();
    QSignalSpy sent(menu.data(), SIGNAL(send(QString)));
    QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QMenu *opened = qobject_cast<QMenu *>(popup);
    QVERIFY(opened);
    QCOMPARE(opened->menuAction()->text(), title);
    // Opening a menu is not a choice, so nothing is sent.
    QCOMPARE(sent.count(), 0);
    // Closed so the next row starts without a popup.
    opened->close();
}

void TestMenu::chooseAndReceive()
{
    QSignalSpy sent(menu.data(), SIGNAL(send(QString)));
    QActionGroup *group = window->findChild<QActionGroup *>();
    // The group is exclusive, so one action checked unchecks the rest; checkedCount below confirms
    // one at a time.
    QVERIFY(group->isExclusive());
    QVERIFY(!group->checkedAction());

    // Chosen twice: still checked, sent each time.
    for (int round = 1; round <= 2; ++round) {
        action("Module")->trigger();
        QCOMPARE(group->checkedAction(), action("Module"));
        QCOMPARE(sent.count(), round);
        QCOMPARE(sent.last().at(0).toString(), QString("Module"));
    }
    int checkedCount = 0;
    for (QAction *a : group->actions())
        checkedCount += a->isChecked();
    QCOMPARE(checkedCount, 1);

    sent.clear();
    // recieve both checks the named action and emits send, as the count of one shows.
    menu->recieve("Select");
    QCOMPARE(group->checkedAction(), action("Select"));
    QVERIFY(!action("Module")->isChecked());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QString("Select"));

    sent.clear();
    // An unknown word leaves no action checked, not even Select from just before, and sends
    // nothing.
    menu->recieve("Snapshot");
    QVERIFY(!group->checkedAction());
    QCOMPARE(sent.count(), 0);

    // Case matters.
    menu->recieve("select");
    QVERIFY(!group->checkedAction());
    QCOMPARE(sent.count(), 0);
}

void TestMenu::withoutWindow()
{
    // Without a window, Menu builds no children, so recieve finds no action and sends nothing.
    Menu bare(nullptr);
    QVERIFY(!bare.parent());
    QVERIFY(bare.children().isEmpty());
    QSignalSpy sent(&bare, SIGNAL(send(QString)));
    bare.recieve("Select");
    QCOMPARE(sent.count(), 0);
}

void TestMenu::windowOwnsMenu()
{
    QCOMPARE(menu->parent(), window);
    // The window is deleted here instead of in cleanup, to watch the QPointer go null.
    delete window;
    window = nullptr;
    QVERIFY(menu.isNull());
    // Builds a new window and Menu, so cleanup still has a window to delete and a menu to see
    // destroyed.
    init();
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
