#ifndef FILESTAMP_H
#define FILESTAMP_H

// What "not written" keeps of a file: its bytes and its modification time.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

#endif
