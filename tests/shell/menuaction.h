#ifndef MENUACTION_H
#define MENUACTION_H

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// The action of the window's menus that carries the word; null when none.
inline QAction *menuAction(QMainWindow *window, const QString &text)
{
    for (QAction *bar : window->menuBar()->actions()) {
        if (!bar->menu())
            continue;
        for (QAction *a : bar->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
    }
    return nullptr;
}

#endif
