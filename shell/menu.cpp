/*
 * Builds the main window's menu bar and tool bar from two tables: menuRows lists the menus in bar
 * order with the action words that begin a new section, and actionRows lists each action with its
 * menu word, icon, shortcut, tool tip and tool-bar flag. Every action is checkable and sits in one
 * exclusive group, whose triggered signal reaches checked, which emits send with the action's
 * text. recieve checks the action matching a word from elsewhere and emits send as well. Rows are
 * matched by translated text, so each action's menu word must equal some menu row's word.
 */
#include "menu.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSize>
#include <QToolBar>
#include <QtDebug>

namespace {

// The menus of the menu bar in order; an action names its menu by the word,
// and the listed action words open a new section of that menu.
struct MenuRow
{
    const char *title;
    const char *word;
    // Up to three section words; the unused slots are null.
    const char *sections[3];
};

// Index i of this table is index i of the menus list, since the menus are added in this order.
const MenuRow menuRows[] = {
    {QT_TRANSLATE_NOOP("Menu", "&File"), QT_TRANSLATE_NOOP("Menu", "file"),
     {QT_TRANSLATE_NOOP("Menu", "Save"), QT_TRANSLATE_NOOP("Menu", "Print"), QT_TRANSLATE_NOOP("Menu", "Quit")}},
    {QT_TRANSLATE_NOOP("Menu", "&Edit"), QT_TRANSLATE_NOOP("Menu", "edit"), {QT_TRANSLATE_NOOP("Menu", "Delete")}},
    {QT_TRANSLATE_NOOP("Menu", "&Tool"), QT_TRANSLATE_NOOP("Menu", "tools"), {QT_TRANSLATE_NOOP("Menu", "Module")}},
    {QT_TRANSLATE_NOOP("Menu", "&Setting"), QT_TRANSLATE_NOOP("Menu", "setting"), {}},
    {QT_TRANSLATE_NOOP("Menu", "&Build"), QT_TRANSLATE_NOOP("Menu", "build"), {QT_TRANSLATE_NOOP("Menu", "Wave")}},
    {QT_TRANSLATE_NOOP("Menu", "&View"), QT_TRANSLATE_NOOP("Menu", "view"), {QT_TRANSLATE_NOOP("Menu", "Zoomfull")}},
    {QT_TRANSLATE_NOOP("Menu", "&Window"), QT_TRANSLATE_NOOP("Menu", "window"), {}},
    {QT_TRANSLATE_NOOP("Menu", "&Help"), QT_TRANSLATE_NOOP("Menu", "help"), {}},
};

// The tool bar gets a separator right after these actions.
const char *const barBreaks[] = {QT_TRANSLATE_NOOP("Menu", "Saveas"), QT_TRANSLATE_NOOP("Menu", "Delete"),
                                 QT_TRANSLATE_NOOP("Menu", "Connect"), QT_TRANSLATE_NOOP("Menu", "Wave")};

// One action. The shortcut is a standard key, or, when that is
// UnknownKey, the key text (none when null).
struct ActionRow
{
    const char *word;
    const char *menuWord;
    const char *iconFile;
    QKeySequence::StandardKey standardKey;
    const char *keys;
    const char *toolTip;
    bool onToolBar;
};

// Marks rows whose shortcut comes from the key text, or none when that is null, as for Delete.
const QKeySequence::StandardKey Text = QKeySequence::UnknownKey;

// Alt with the underlined letter of a menu title opens that menu (Alt+F,
// Alt+S, Alt+V ...); an action bound to one of those would block both.
const ActionRow actionRows[] = {
    {QT_TRANSLATE_NOOP("Menu", "New"), "file", "New.png", QKeySequence::New, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Create a new file"), true},
    {QT_TRANSLATE_NOOP("Menu", "Open"), "file", "Open.png", QKeySequence::Open, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Open an exist file"), true},
    {QT_TRANSLATE_NOOP("Menu", "Save"), "file", "Save.png", QKeySequence::Save, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Save current module"), true},
    {QT_TRANSLATE_NOOP("Menu", "Saveas"), "file", "Saveas.png", Text, "Ctrl+Shift+S",
     QT_TRANSLATE_NOOP("Menu", "Save module as.."), true},
    {QT_TRANSLATE_NOOP("Menu", "Print"), "file", "Print.png", QKeySequence::Print, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Print the current document"), false},
    {QT_TRANSLATE_NOOP("Menu", "Quit"), "file", "Quit.png", QKeySequence::Quit, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Quit the project"), false},
    {QT_TRANSLATE_NOOP("Menu", "Copy"), "edit", "Copy.png", QKeySequence::Copy, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Copy to clip board"), true},
    {QT_TRANSLATE_NOOP("Menu", "Paste"), "edit", "Paste.png", QKeySequence::Paste, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Paste from clip board"), true},
    {QT_TRANSLATE_NOOP("Menu", "Cut"), "edit", "Cut.png", QKeySequence::Cut, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Cut an Object"), true},
    {QT_TRANSLATE_NOOP("Menu", "Delete"), "edit", "Delete.png", Text, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Delete an Object"), true},
    {QT_TRANSLATE_NOOP("Menu", "Select"), "tools", "Select.png", Text, "Alt+Shift+S",
     QT_TRANSLATE_NOOP("Menu", "Select an object"), true},
    {QT_TRANSLATE_NOOP("Menu", "Module"), "tools", "Module.png", Text, "Alt+M",
     QT_TRANSLATE_NOOP("Menu", "Create a Module"), true},
    {QT_TRANSLATE_NOOP("Menu", "Port"), "tools", "Port.png", Text, "Alt+P",
     QT_TRANSLATE_NOOP("Menu", "Add Port to Module"), true},
    {QT_TRANSLATE_NOOP("Menu", "Connect"), "tools", "Wire.png", Text, "Alt+C",
     QT_TRANSLATE_NOOP("Menu", "Connect two ports"), true},
    {QT_TRANSLATE_NOOP("Menu", "FPGA"), "setting", "FPGA.png", Text, "Alt+Shift+F",
     QT_TRANSLATE_NOOP("Menu", "FPGA Settings"), false},
    {QT_TRANSLATE_NOOP("Menu", "Refresh"), "build", "Refresh.png", Text, "F5",
     QT_TRANSLATE_NOOP("Menu", "Refresh module"), true},
    {QT_TRANSLATE_NOOP("Menu", "Compile"), "build", "Compile.png", Text, "F4",
     QT_TRANSLATE_NOOP("Menu", "Compile & Generate code"), true},
    {QT_TRANSLATE_NOOP("Menu", "Run"), "build", "Run.png", Text, "F6",
     QT_TRANSLATE_NOOP("Menu", "Run Simulation"), true},
    {QT_TRANSLATE_NOOP("Menu", "Wave"), "build", "Wave.png", Text, "F7",
     QT_TRANSLATE_NOOP("Menu", "Show waveform"), true},
    {QT_TRANSLATE_NOOP("Menu", "Waveview"), "view", "Waveform.png", Text, "Ctrl+W",
     QT_TRANSLATE_NOOP("Menu", "Show waveform window"), false},
    {QT_TRANSLATE_NOOP("Menu", "Codeview"), "view", "Codeview.png", Text, "Alt+Shift+V",
     QT_TRANSLATE_NOOP("Menu", "Full code view"), false},
    {QT_TRANSLATE_NOOP("Menu", "Zoomfull"), "view", "Zoomfull.png", Text, "Ctrl+F",
     QT_TRANSLATE_NOOP("Menu", "Zoom full to fit the scene"), true},
    {QT_TRANSLATE_NOOP("Menu", "Zoomin"), "view", "Zoomin.png", QKeySequence::ZoomIn, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Zoom in the scene"), true},
    {QT_TRANSLATE_NOOP("Menu", "Zoomout"), "view", "Zoomout.png", QKeySequence::ZoomOut, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Zoom out the scene"), true},
    {QT_TRANSLATE_NOOP("Menu", "Property"), "window", "Property.png", Text, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Show property window"), false},
    {QT_TRANSLATE_NOOP("Menu", "Output"), "window", "Output.png", Text, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Show output window"), false},
    {QT_TRANSLATE_NOOP("Menu", "Toolbox"), "window", "Toolbox.png", Text, "Ctrl+T",
     QT_TRANSLATE_NOOP("Menu", "Show toolbox window"), false},
    {QT_TRANSLATE_NOOP("Menu", "Help"), "help", "Help.png", Text, nullptr,
     QT_TRANSLATE_NOOP("Menu", "Help documentation"), false},
    {QT_TRANSLATE_NOOP("Menu", "About"), "help", "About.png", Text, nullptr,
     QT_TRANSLATE_NOOP("Menu", "About product"), false},
};

// Point size 12, weight 14.
QFont menuFont()
{
    return QFont(QStringLiteral("Arial"), 12, 14);
}

} // namespace

Menu::Menu(QMainWindow *window)
    : QObject(window), window(window)
{
    // With no window the group stays null, so recieve returns at once.
    if (!window)
        return;
    group = new QActionGroup(window);
    QMenuBar *bar = window->menuBar();
    // Added in table order, keeping the menus list aligned with menuRows.
    for (const MenuRow &row : menuRows)
        menus.append(bar->addMenu(tr(row.title)));
    toolBar = new QToolBar(tr("ToolBar"), window);
    bar->setFont(menuFont());
    toolBar->setIconSize(QSize(30, 30));
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    for (QMenu *menu : qAsConst(menus))
        menu->setFont(menuFont());
    createActions();
    // Only one action can be checked at a time, so the checked one shows the current command.
    group->setExclusive(true);
    group->setEnabled(true);
    if (!connect(group, SIGNAL(triggered(QAction*)), this, SLOT(checked(QAction*))))
        qWarning("Menu: actions not connected");
}

Menu::~Menu() = default;

void Menu::createActions()
{
    for (const ActionRow &row : actionRows) {
        // Stays empty when a row has neither a standard key nor key text.
        QKeySequence keys;
        if (row.standardKey != Text)
            keys = QKeySequence(row.standardKey);
        else if (row.keys)
            keys = QKeySequence(QString::fromLatin1(row.keys), QKeySequence::NativeText);
        // Words are translated here and compared with translated table words below, so both sides
        // use the same language.
        addMenuAction(tr(row.word), QString::fromLatin1(row.iconFile), tr(row.menuWord), tr(row.toolTip),
                      row.onToolBar, keys);
    }
}

void Menu::addMenuAction(const QString &word, const QString &iconFile, const QString &menuWord,
                         const QString &toolTip, bool onToolBar, const QKeySequence &shortcut)
{
    // Icons load from the ":/icons/" resource folder; the window owns the action.
    auto *action = new QAction(QIcon(QStringLiteral(":/icons/") + iconFile), word, window);
    // An empty sequence sets no shortcut.
    if (shortcut != QKeySequence())
        action->setShortcut(shortcut);
    action->setToolTip(toolTip);
    action->setCheckable(true);
    group->addAction(action);

    const QString text = action->text();
    for (int i = 0; i < menus.size(); ++i) {
        const MenuRow &row = menuRows[i];
        if (menuWord != tr(row.word))
            continue;
        // A separator goes before an action whose text is a section word: File reads New, Open,
        // then Save and Saveas, then Print, then Quit.
        for (const char *section : row.sections) {
            if (section && text == tr(section))
                menus.at(i)->addSeparator();
        }
        menus.at(i)->addAction(action);
        // Only the first menu with that word gets the action; a word matching no menu leaves it
        // off the menu bar.
        break;
    }

    if (onToolBar) {
        toolBar->addAction(action);
        // On the tool bar the separator comes after the listed action.
        for (const char *word : barBreaks) {
            if (text == tr(word))
                toolBar->addSeparator();
        }
    }
}

void Menu::checked(QAction *act)
{
    if (!act)
        return;
    // Keeps the triggered action checked before its text goes out.
    act->setChecked(true);
    Q_EMIT send(act->text());
}

void Menu::recieve(QString button)
{
    if (!group)
        return;
    // Unchecked first, so a word that matches no action leaves none checked.
    if (QAction *current = group->checkedAction())
        current->setChecked(false);
    const QList<QAction *> actions = group->actions();
    // Every action with that text is checked and sent, so duplicate texts send more than once.
    for (QAction *action : actions) {
        if (action->text() == button) {
            action->setChecked(true);
            Q_EMIT send(action->text());
        }
    }
}
