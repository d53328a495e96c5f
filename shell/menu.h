#ifndef MENU_H
#define MENU_H

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;

// The commands of the main window: every action, the menus of the menu bar
// and the tool bar. An action does no work itself; it sends its word, and
// the document area acts on it. The actions are exclusive, so the checked
// one shows the current tool or command.
class Menu : public QObject
{
    Q_OBJECT
public:
    // Builds everything on the window and becomes its child, so the window
    // deletes it; with a null window nothing is built and the caller owns it.
    explicit Menu(QMainWindow *window);
    ~Menu() override;

Q_SIGNALS:
    void send(QString act);

public Q_SLOTS:
    void checked(QAction *act);
    void recieve(QString button);

private:
    void addMenuAction(const QString &word, const QString &iconFile, const QString &menuWord,
                       const QString &toolTip, bool onToolBar, const QKeySequence &shortcut);
    void createActions();

    QActionGroup *group = nullptr;
    QList<QMenu *> menus;
    QToolBar *toolBar = nullptr;
    QMainWindow *window = nullptr;
};

#endif
