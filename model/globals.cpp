#include "globals.h"

QDir projectDir;
QString dataDir;
QString systemLibDir;
QMap<QString, QString> libraryMap;
QString fpgaVendor;
QString fpgaSoftware;
QString fpgaLocation;
QString fpgaSpeed;
Log appLog;

bool hasLetter(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            return true;
        if (u >= 128 && c.isLetter())
            return true;
    }
    return false;
}
