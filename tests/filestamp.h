#ifndef FILESTAMP_H
#define FILESTAMP_H

// What "not written" keeps of a file: its bytes and its modification time;
// and what a file written over keeps: its mode.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Stamp {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const Stamp &other) const { return bytes == other.bytes && modified == other.modified; }
};

inline Stamp stampOf(const QString &path)
{
    return {bytesOf(path), QFileInfo(path).lastModified()};
}

// Back-dated, so that any rewrite shows in the modification time.
inline bool backDate(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// The permission bits as chmod sets them, through links; -1 for no file.
inline int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

#endif
