#include "platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString Platform::dataDirectory()
{
    QString dir = qEnvironmentVariable("VYREX_DATA_DIR");
    if (dir.isEmpty()) {
#ifdef Q_OS_WIN
        dir = QStringLiteral("C:/ProgramData/Vyrex/");
#else
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        dir = base + QStringLiteral("/Vyrex/");
#endif
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString Platform::resolveProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A name with a folder part ("bin/iverilog") is tried under the working
    // folder first; a bare name only ever comes from the PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo local(QDir::current(), program);
        if (local.isFile() && local.isExecutable())
            return local.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QFileInfo(program).fileName());
}

static QSettings &webSettings()
{
    static QSettings settings(QStringLiteral("Vyrex"), QStringLiteral("Vyrex"));
    return settings;
}

QString Platform::webAddress(const QString &key)
{
    webSettings().sync();
    return webSettings().value(QStringLiteral("web/") + key).toString();
}

void Platform::setWebAddress(const QString &key, const QString &address)
{
    webSettings().setValue(QStringLiteral("web/") + key, address);
    webSettings().sync();
}
