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

// Where a folder really is, every link on the way followed; for one that
// is not there yet, where its nearest folder that is there really is, and
// the rest of the path below that. Empty when a link on the way leads to
// nothing.
QString realFolder(const QString &path)
{
    QString at = cleanAbsolutePath(path);
    QString rest;
    for (;;) {
        const QFileInfo info(at);
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty())
                return QString();
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        }
        const QString above = info.absolutePath();
        if (above == at)
            return at;
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        at = above;
    }
}

// The relative form of a path below a folder, or empty for one that is not.
QString below(const QString &folder, const QString &path)
{
    const QString relative = QDir::cleanPath(QDir(folder).relativeFilePath(path));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String(".")
        || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
        return QString();
    return relative;
}

const QByteArray ProgramWord = "program";
const QByteArray SourceWord = "source";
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
    const QString absolute = cleanAbsolutePath(path);
    const QString relative = below(folder, absolute);
    if (relative.isEmpty() || relative == fileName() || holdsLineBreak(relative))
        return QString();
    // A file lies where the folder that holds it really is: a link below the
    // folder may lead anywhere. The file's own name is not followed, so that
    // a link in the folder is one of the folder's entries (and no file of
    // Compile's).
    const QString real = realFolder(folder);
    const QString holder = realFolder(QFileInfo(absolute).absolutePath());
    if (real.isEmpty() || holder.isEmpty())
        return QString();
    if (holder != real && below(real, holder).isEmpty())
        return QString();
    return relative;
}

namespace {
// Only a regular file of the folder is Compile's to remove or write over: a
// link is never followed, a folder never emptied.
bool isPlainFileInside(const CompileRecord &record, const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && !record.relativePath(path).isEmpty();
}
} // namespace

CompileRecord::Contents CompileRecord::read() const
{
    Contents contents;
    if (!usable())
        return contents;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    // One line per file Compile wrote: its digest, a blank, its path below
    // the folder. Then for each program a line "program", a blank and its
    // path from the folder, and one line per design file it was built from:
    // "source", its digest and its full path, a blank between each.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const QByteArray text = line.endsWith('\n') ? line.chopped(1) : line;
        const int blank = text.indexOf(' ');
        if (blank <= 0)
            continue;
        const QByteArray word = text.left(blank);
        const QString rest = QString::fromUtf8(text.mid(blank + 1));
        if (word == ProgramWord) {
            contents.programs.append({rest, {}});
        } else if (word == SourceWord) {
            const int second = rest.indexOf(QLatin1Char(' '));
            if (second > 0 && !contents.programs.isEmpty() && QDir::isAbsolutePath(rest.mid(second + 1)))
                contents.programs.last().sources.append({rest.mid(second + 1), rest.left(second).toLatin1()});
        } else {
            const QString relative = relativePath(folder + QLatin1Char('/') + rest);
            if (!relative.isEmpty())
                contents.files.append({relative, word});
        }
    }
    return contents;
}

bool CompileRecord::removeRecorded(QString *failed) const
{
    for (const Entry &entry : read().files) {
        const QString file = folder + QLatin1Char('/') + entry.first;
        // A file made read-only is the user's "keep this", whatever it holds.
        if (!isPlainFileInside(*this, file) || digestOf(file) != entry.second
            || !ReplacingFile::refusal(file).isEmpty())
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
    for (const Entry &entry : read().files) {
        const QString file = folder + QLatin1Char('/') + entry.first;
        if (isPlainFileInside(*this, file) && digestOf(file) != entry.second)
            changed << file;
    }
    return changed;
}

void CompileRecord::add(const QString &path)
{
    const QString relative = relativePath(path);
    if (relative.isEmpty() || !isPlainFileInside(*this, path))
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

QString CompileRecord::programKey(const QString &program) const
{
    const QString key = QDir::cleanPath(QDir(folder).relativeFilePath(cleanAbsolutePath(program)));
    return holdsLineBreak(key) ? QString() : key;
}

void CompileRecord::setSources(const QString &program, const QStringList &designFiles)
{
    const QString key = programKey(program);
    if (key.isEmpty())
        return;
    Program entry{key, {}};
    for (const QString &file : designFiles) {
        const QString path = cleanAbsolutePath(file);
        if (!holdsLineBreak(path))
            entry.sources.append({path, digestOf(path)});
    }
    built.erase(std::remove_if(built.begin(), built.end(), [&key](const Program &p) { return p.path == key; }),
                built.end());
    built.append(entry);
}

QString CompileRecord::changedSource(const QString &program, bool *known) const
{
    const QString key = programKey(program);
    const Contents contents = read();
    for (const Program &entry : contents.programs) {
        if (entry.path != key || key.isEmpty())
            continue;
        if (known)
            *known = true;
        for (const Entry &source : entry.sources) {
            // A file that cannot be read now holds no text it was built from.
            if (source.second.isEmpty() || digestOf(source.first) != source.second)
                return source.first;
        }
        return QString();
    }
    if (known)
        *known = false;
    return QString();
}

bool CompileRecord::write() const
{
    if (!usable())
        return false;
    const Contents before = read();
    QList<Entry> entries = written;
    for (const Entry &entry : before.files) {
        const bool again = std::any_of(written.cbegin(), written.cend(),
                                       [&entry](const Entry &w) { return w.first == entry.first; });
        if (!again && isPlainFileInside(*this, folder + QLatin1Char('/') + entry.first))
            entries.append(entry);
    }
    QList<Program> programs;
    for (const Program &program : before.programs) {
        const bool again = std::any_of(built.cbegin(), built.cend(),
                                       [&program](const Program &p) { return p.path == program.path; });
        if (!again && QFileInfo(folder + QLatin1Char('/') + program.path).isFile())
            programs.append(program);
    }
    for (const Program &program : built) {
        if (!program.sources.isEmpty())
            programs.append(program);
    }
    QByteArray text;
    for (const Entry &entry : qAsConst(entries))
        text += entry.second + ' ' + entry.first.toUtf8() + '\n';
    for (const Program &program : qAsConst(programs)) {
        text += ProgramWord + ' ' + program.path.toUtf8() + '\n';
        for (const Entry &source : program.sources)
            text += SourceWord + ' ' + source.second + ' ' + source.first.toUtf8() + '\n';
    }
    ReplacingFile file(path());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
