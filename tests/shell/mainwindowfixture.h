#ifndef MAINWINDOWFIXTURE_H
#define MAINWINDOWFIXTURE_H

// The main window of a shell test, run in a temporary folder of its own:
// the folder is current and the project folder while a test runs, and the
// folder the program started in is current again after it. A test class
// derives from it beside QObject and calls it from its initTestCase, init
// and cleanup.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "design.h"
#include "globals.h"
#include "graph.h"
#include "output.h"
#include "scene.h"
#include "tab.h"
#include "textedit.h"
#include "vyicons.h"
#include "vymain.h"
#include "vymodule.h"

class MainWindowFixture
{
protected:
    enum class Until { Exposed, Active };

    // From initTestCase: the icons, and the folder to come back to.
    void startProgram()
    {
        vyInitIcons();
        startFolder = QDir::currentPath();
    }

    // From init: a new temporary folder, or the folder project inside it,
    // made current and the project folder. False when that fails.
    bool enterFolder(const QString &project = QString())
    {
        dir.reset(new QTemporaryDir);
        if (!dir->isValid())
            return false;
        const QString folder = project.isEmpty() ? dir->path() : dir->filePath(project);
        if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
            return false;
        projectDir = QDir(folder);
        return true;
    }

    // From cleanup: the window gone, the start folder current again, the
    // temporary folder removed.
    void leaveFolder()
    {
        window.reset();
        QDir::setCurrent(startFolder);
        dir.reset();
    }

    // A main window of the size every test sees, not shown yet.
    void makeWindow()
    {
        window.reset(new Vymain);
        window->resize(1366, 768);
    }

    // Shows the window, made first when there is none, and waits until it is
    // on screen or, with Until::Active, until it has the focus too.
    void showWindow(Until until = Until::Exposed)
    {
        if (!window)
            makeWindow();
        window->show();
        if (until == Until::Active)
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        else
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QString path(const QString &name) const { return dir->filePath(name); }
    Tab *tab() const { return window->tab; }
    Graph *view() const { return tab()->currentDesign()->graph; }
    Vymodule *top() const { return view()->scene->topModule; }
    QString console() const { return window->output->textEdit()->toPlainText(); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Vymain> window;
    QString startFolder;
};

#endif
