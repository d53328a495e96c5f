#include "compilerecord.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "globals.h"
#include "replacingfile.h"

namespace {
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// Only a regular file of the folder is Compile's to remove: a link is
// never followed, a folder never emptied.
bool isPlainFileInside(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && liesInsideFolder(path, folder);
}
} // namespace

CompileRecord::CompileRecord(const QString &folder)
    : folder(QDir(folder).absolutePath())
{
}

QString CompileRecord::fileName()
{
    return QStringLiteral(".vyrex-written");
}

QString CompileRecord::path() const
{
    return folder + QLatin1Char('/') + fileName();
}

bool CompileRecord::usable() const
{
    const QFileInfo info(path());
    return !info.isSymLink() && (!info.exists() || info.isFile());
}

QString CompileRecord::relativePath(const QString &path) const
{
    const QString relative = QDir::cleanPath(QDir(folder).relativeFilePath(path));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String(".")
        || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) || relative == fileName()
        || relative.contains(QLatin1Char('\n')) || relative.contains(QLatin1Char('\r')))
        return QString();
    return relative;
}

QList<CompileRecord::Entry> CompileRecord::read() const
{
    QList<Entry> entries;
    if (!usable())
        return entries;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // One line per file: its digest, a blank, its path below the folder.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const int blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        const QString relative = relativePath(folder + QLatin1Char('/')
                                              + QString::fromUtf8(line.mid(blank + 1)).remove(QLatin1Char('\n')));
        if (!relative.isEmpty())
            entries.append({relative, line.left(blank)});
    }
    return entries;
}

bool CompileRecord::removeRecorded(QString *failed) const
{
    for (const Entry &entry : read()) {
        const QString file = folder + QLatin1Char('/') + entry.first;
        if (!isPlainFileInside(file, folder) || digestOf(file) != entry.second)
            continue;
        if (!QFile::remove(file)) {
            if (failed)
                *failed = file;
            return false;
        }
    }
    return true;
}

QStringList CompileRecord::changedFiles() const
{
    QStringList changed;
    for (const Entry &entry : read()) {
        const QString file = folder + QLatin1Char('/') + entry.first;
        if (isPlainFileInside(file, folder) && digestOf(file) != entry.second)
            changed << file;
    }
    return changed;
}

void CompileRecord::add(const QString &path)
{
    const QString relative = relativePath(QFileInfo(path).absoluteFilePath());
    if (relative.isEmpty() || !isPlainFileInside(path, folder))
        return;
    const QByteArray digest = digestOf(path);
    if (digest.isEmpty())
        return;
    for (Entry &entry : written) {
        if (entry.first == relative) {
            entry.second = digest;
            return;
        }
    }
    written.append({relative, digest});
}

bool CompileRecord::write() const
{
    if (!usable())
        return false;
    QList<Entry> entries = written;
    for (const Entry &entry : read()) {
        const bool again = std::any_of(written.cbegin(), written.cend(),
                                       [&entry](const Entry &w) { return w.first == entry.first; });
        if (!again && isPlainFileInside(folder + QLatin1Char('/') + entry.first, folder))
            entries.append(entry);
    }
    QByteArray text;
    for (const Entry &entry : qAsConst(entries))
        text += entry.second + ' ' + entry.first.toUtf8() + '\n';
    ReplacingFile file(path());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
