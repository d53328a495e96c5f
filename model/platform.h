#ifndef PLATFORM_H
#define PLATFORM_H

#include <QList>
#include <QString>

// What differs between the desktop platforms, kept in one place.
class Platform
{
public:
    // Folder of the FPGA settings and the system library, ending in "/".
    // "C:/ProgramData/Vyrex/" on Windows; elsewhere the standard data
    // location with a "Vyrex" folder. VYREX_DATA_DIR overrides both.
    static QString dataDirectory();

    // The program a command line names: "bin/NAME" under the working folder
    // when that file exists, else NAME as found on the PATH. Empty when
    // neither exists.
    static QString resolveProgram(const QString &program);

    // A web address the system uses ("site", "suggest", "search", "help"),
    // read from the settings; empty when none is set.
    static QString webAddress(const QString &key);
    static void setWebAddress(const QString &key, const QString &address);

    // The library pages the user added, in the order added, kept in the
    // settings from one run to the next.
    struct LibraryPage {
        QString name;
        QString folder;
    };
    static QList<LibraryPage> libraryPages();
    static void setLibraryPages(const QList<LibraryPage> &pages);
};

#endif
