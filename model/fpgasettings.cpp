/*
 * Keeps the FPGA tool settings as one serialized string map in settings.dat under dataDir. read()
 * takes only a regular file no larger than maxFileSize whose bytes deserialize to exactly one map,
 * and otherwise reports failure with the map left empty. write() creates the folder, streams the
 * map into a ReplacingFile, cancels on a stream error and otherwise commits. namesKnownTool()
 * checks the trimmed "Vendor:" and "Software:" entries against the vendor and tool lists.
 */
#include "fpgasettings.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "globals.h"
#include "replacingfile.h"

QString FpgaSettings::filePath()
{
    return dataDir + QStringLiteral("/settings.dat");
}

bool FpgaSettings::read(QMap<QString, QString> *map)
{
    // Cleared first so that every failure below leaves an empty map.
    map->clear();
    const QFileInfo info(filePath());
    // A FIFO or device would block or never end; only plain files are read.
    if (!info.isFile() || info.size() > maxFileSize)
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(maxFileSize + 1);
    file.close();
    if (bytes.size() > maxFileSize)
        return false;

    QDataStream in(bytes);
    QMap<QString, QString> found;
    in >> found;
    // Anything short, corrupt or trailing means the file is not ours.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *map = found;
    return true;
}

bool FpgaSettings::write(const QMap<QString, QString> &map, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString path = filePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder ") + folder);

    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QDataStream out(&file);
    out << map;
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return fail(QStringLiteral("cannot write ") + path);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QString FpgaSettings::value(const QMap<QString, QString> &map, const QString &key)
{
    return map.value(key).trimmed();
}

const QStringList &FpgaSettings::vendors()
{
    static const QStringList names = {QStringLiteral("Xilinx"), QStringLiteral("Altera")};
    return names;
}

const QStringList &FpgaSettings::tools()
{
    static const QStringList names = {QStringLiteral("Vivado"), QStringLiteral("Quartus")};
    return names;
}

bool FpgaSettings::namesKnownTool(const QMap<QString, QString> &map)
{
    const QString vendor = value(map, QStringLiteral("Vendor:"));
    const QString tool = value(map, QStringLiteral("Software:"));
    // An empty entry counts as known, and "ISE" is accepted as a tool though tools() does not list
    // it.
    return (vendor.isEmpty() || vendors().contains(vendor))
        && (tool.isEmpty() || tools().contains(tool) || tool == QLatin1String("ISE"));
}
