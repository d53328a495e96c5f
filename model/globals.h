#ifndef GLOBALS_H
#define GLOBALS_H

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

#include "log.h"

// Program-wide state. It lives in memory only and is lost at exit.
extern QDir projectDir;                      // the project folder
extern QString dataDir;                      // holds the FPGA settings file
extern QString systemLibDir;                 // folder of the "System" library page
extern QMap<QString, QString> libraryMap;    // library page name -> folder
extern QString fpgaVendor;
extern QString fpgaSoftware;
extern QString fpgaLocation;
extern QString fpgaSpeed;
extern Log appLog;

// True when the text holds a letter: ASCII A-Z, a-z, or a Unicode letter
// at code 128 and above. Tells a symbolic width from a number.
bool hasLetter(const QString &text);

// A name the generated Verilog can use as it is: [A-Za-z_][A-Za-z0-9_$]*
// and no Verilog-2005 keyword nor a word iverilog reserves beside them in
// its default mode (bool, logic, wone, wreal). Names of designs, blocks, ports and nets
// become module names, file names and command-line words, so every check
// of a name uses this one test.
bool isVerilogIdentifier(const QString &name);
bool isVerilogKeyword(const QString &word);

// A line break or carriage return in a text that must stay one line (a
// line of a list file, a word of a command line).
bool holdsLineBreak(const QString &text);
// The absolute, cleaned form of a path, links not followed; empty for an
// empty path.
QString cleanAbsolutePath(const QString &path);

// A library reference "Page/folder/file.model" names a file below the folder
// that libraryMap gives the page. resolveLibraryReference gives that file's
// path, or an empty string with the reason when the reference is empty, its
// page is unknown or mapped to no folder, or its rest would leave the folder
// ("..", rooted, a drive, or a link to a file outside it).
enum class ReferenceError { None, Empty, UnknownLibrary, Escapes };
QString resolveLibraryReference(const QString &reference, ReferenceError *error = nullptr);
// Why the resolver refused a reference, as the commands report it after a
// word of their own ("Refresh skipped: ", "Open skipped: "); empty for None.
QString libraryReferenceProblem(const QString &reference, ReferenceError error);
// The page part of a reference: the text before its first "/", "\" or ".".
QString libraryOfReference(const QString &reference);
// True when path, every link on the way followed, lies inside folder (itself
// followed too). A path that is not there counts as inside: nothing is read.
bool liesInsideFolder(const QString &path, const QString &folder);
// What every user of a reference says when its page is unknown: the
// reference, the missing page by name and how to add it.
QString unknownLibraryText(const QString &reference);

#endif
