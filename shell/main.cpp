// Vyrex start-up: the look, the folders, the main window and the file named
// on the command line.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>

#include "globals.h"
#include "platform.h"
#include "vyicons.h"
#include "vymain.h"

// Sets the style, fonts and folders before any window exists, then shows the main window and opens
// the file named on the command line.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vyInitIcons();

    app.setStyleSheet(Vymain::styleSheet());

    // Point size 12, weight 14, not italic.
    const QFont font(QStringLiteral("Arial"), 12, 14, false);
    QApplication::setFont(font);

    projectDir = QDir(QDir::homePath());
    dataDir = Platform::dataDirectory();
    systemLibDir = dataDir;
    // Creates the home folder when it is missing.
    if (!projectDir.exists())
        projectDir.mkpath(projectDir.absolutePath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vyrex.png")));

    Vymain window;
    window.setFont(font);
    window.resize(1366, 768);
    window.show();
    // Runs after show(), so the window is visible while the file loads.
    window.openCommandLineFile(Vymain::commandLineFile(QCoreApplication::arguments()));
    return app.exec();
}
