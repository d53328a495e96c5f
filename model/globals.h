#ifndef GLOBALS_H
#define GLOBALS_H

#include <QDir>
#include <QMap>
#include <QString>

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

#endif
