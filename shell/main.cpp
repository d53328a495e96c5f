// Vyrex start-up. The design window is not built yet; until it is, the
// program opens the waveform viewer, with a ".vcd" file named on the command
// line shown in it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>

#include "globals.h"
#include "platform.h"
#include "textsplitter.h"
#include "vyicons.h"
#include "waveviewer.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vyInitIcons();

    QFile skin(QStringLiteral(":/icons/skin.qss"));
    if (skin.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = skin.readAll();
        const int end = bytes.indexOf('\0');
        app.setStyleSheet(QString::fromLatin1(end < 0 ? bytes : bytes.left(end)));
        skin.close();
    }

    const QFont font(QStringLiteral("Arial"), 12, 14, false);
    QApplication::setFont(font);

    projectDir = QDir(QDir::homePath());
    dataDir = Platform::dataDirectory();
    systemLibDir = dataDir;
    if (!projectDir.exists())
        projectDir.mkpath(projectDir.absolutePath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vyrex.png")));

    WaveViewer viewer;
    viewer.setFont(font);
    viewer.resize(1366, 768);
    viewer.show();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2) {
        TextSplitter splitter(QStringLiteral("./\\"));
        splitter.split(arguments.at(1));
        if (splitter.part(splitter.count() - 1).toLower() == QLatin1String("vcd"))
            viewer.open(arguments.at(1));
    }
    return app.exec();
}
