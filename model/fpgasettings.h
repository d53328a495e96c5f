#ifndef FPGASETTINGS_H
#define FPGASETTINGS_H

#include <QMap>
#include <QString>
#include <QStringList>

// The FPGA settings file: one QMap<QString, QString> in a QDataStream at
// dataDir + "/settings.dat". The dialog and the constraint writer both go
// through this one reader and one writer.
class FpgaSettings
{
public:
    // The data folder may be shared between users, so nothing larger than
    // this is read.
    static const qint64 maxFileSize = 64 * 1024;

    static QString filePath();

    // The map in the file. False, with an empty map, when the file is
    // missing, not a plain file, too large, unreadable or damaged.
    static bool read(QMap<QString, QString> *map);

    // Replaces the whole file through a temporary file, creating dataDir
    // when missing. False, with the reason in *error, when it failed; the
    // old file is then left as it was.
    static bool write(const QMap<QString, QString> &map, QString *error = nullptr);

    // The trimmed value of key, empty when absent.
    static QString value(const QMap<QString, QString> &map, const QString &key);

    // The names the FPGA dialog offers, index by index a vendor and its tool.
    static const QStringList &vendors();
    static const QStringList &tools();
    // True when the map's "Vendor:" and "Software:" are each absent, one of
    // those names or, for the tool, "ISE", which the constraint writer also
    // knows. Anything else, line breaks and all, would go into the header
    // of a constraint file: such settings count as none.
    static bool namesKnownTool(const QMap<QString, QString> &map);
};

#endif
