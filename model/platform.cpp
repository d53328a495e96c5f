/*
 * Gathers what depends on the platform: the data folder, the lookup of a program, and the web
 * addresses and library pages. The addresses and pages are kept in one QSettings file that every
 * settings function here shares.
 */
#include "platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString Platform::dataDirectory()
{
    // A variable that is set but empty counts as unset.
    QString dir = qEnvironmentVariable("VYREX_DATA_DIR");
    if (dir.isEmpty()) {
#ifdef Q_OS_WIN
        dir = QStringLiteral("C:/ProgramData/Vyrex/");
#else
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        dir = base + QStringLiteral("/Vyrex/");
#endif
    }
    // The ending slash is added to an override too, so callers can append a file name directly.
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
    // Only the file name is searched on the PATH: when "bin/iverilog" is missing from the working
    // folder, the search falls back to "iverilog" anywhere on the PATH.
    return QStandardPaths::findExecutable(QFileInfo(program).fileName());
}

// The program's settings file (~/.config/Vyrex/Vyrex.conf on Linux).
static QSettings &settings()
{
    static QSettings file(QStringLiteral("Vyrex"), QStringLiteral("Vyrex"));
    return file;
}

QString Platform::webAddress(const QString &key)
{
    // Reading after sync picks up what another running copy of the program wrote since this one
    // last read.
    settings().sync();
    return settings().value(QStringLiteral("web/") + key).toString();
}

void Platform::setWebAddress(const QString &key, const QString &address)
{
    settings().setValue(QStringLiteral("web/") + key, address);
    settings().sync();
}

QList<Platform::LibraryPage> Platform::libraryPages()
{
    settings().sync();
    QList<LibraryPage> pages;
    // The stored count, zero when the group is absent, bounds the loop; endArray closes the group
    // so later keys are not read inside it.
    const int count = settings().beginReadArray(QStringLiteral("libraries"));
    for (int i = 0; i < count; ++i) {
        settings().setArrayIndex(i);
        pages.append({settings().value(QStringLiteral("name")).toString(),
                      settings().value(QStringLiteral("folder")).toString()});
    }
    settings().endArray();
    return pages;
}

void Platform::setLibraryPages(const QList<LibraryPage> &pages)
{
    // The whole group is written anew: a shorter list leaves no old entries.
    settings().remove(QStringLiteral("libraries"));
    settings().beginWriteArray(QStringLiteral("libraries"), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        settings().setArrayIndex(i);
        settings().setValue(QStringLiteral("name"), pages.at(i).name);
        settings().setValue(QStringLiteral("folder"), pages.at(i).folder);
    }
    settings().endArray();
    settings().sync();
}
