#include "replacingfile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// A mode in the familiar octal form, from Qt's owner, group and other bits.
QString octal(QFileDevice::Permissions p)
{
    const int bits = int(p);
    const int mode = ((bits >> 12) & 7) * 64 + ((bits >> 4) & 7) * 8 + (bits & 7);
    return QString::number(mode, 8).rightJustified(4, QLatin1Char('0'));
}
} // namespace

ReplacingFile::ReplacingFile(const QString &name)
    : QSaveFile(name)
{
}

QString ReplacingFile::refusal(const QString &path)
{
    // Through links, as the file is written through them.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QString();
    // The owner, group and other bits alone: Qt's "user" bits say what the
    // one running may do, and root may do anything.
    const QFileDevice::Permissions p = info.permissions();
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther))
        return QString();
    return QStringLiteral("the file grants no write permission (mode ") + octal(p) + QLatin1Char(')');
}

bool ReplacingFile::open(OpenMode openMode)
{
    const QString path = fileName();
    const QString why = refusal(path);
    if (!why.isEmpty()) {
        setErrorString(why);
        return false;
    }
    replaces = false;
#ifdef Q_OS_UNIX
    struct stat old;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        replaces = true;
        mode = old.st_mode & 07777;
        owner = old.st_uid;
        group = old.st_gid;
    }
#else
    const QFileInfo info(path);
    if (info.isFile()) {
        replaces = true;
        mode = unsigned(info.permissions());
    }
#endif
    return QSaveFile::open(openMode);
}

bool ReplacingFile::commit()
{
    // QSaveFile copies the old mode as the writer's rights read it, so that
    // root's own are added (0444 came back 0644); the old mode is set here on
    // the new file before it takes the old one's place.
    if (replaces && isOpen()) {
        // Written out first: a write by anyone but root clears set-id bits.
        flush();
#ifdef Q_OS_UNIX
        const int fd = handle();
        if (fd >= 0) {
            // The owner first: a change of owner clears set-id bits. Only
            // root may give a file away, others at most keep its group; what
            // is refused stays the writer's, as it would without this.
            const bool kept = ::fchown(fd, owner, group) == 0 || ::fchown(fd, uid_t(-1), group) == 0;
            Q_UNUSED(kept);
            ::fchmod(fd, mode);
        }
#else
        setPermissions(QFileDevice::Permissions(int(mode)) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser
                                                              | QFileDevice::ExeUser));
#endif
    }
    return QSaveFile::commit();
}
