#ifndef SPECIALFILE_H
#define SPECIALFILE_H

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

#include "designdocument.h"
#include "fifo.h"

// Something at a path that a design reader must not read as a file, by
// kind: "fifo" a named pipe (see Fifo), "zero" a link to /dev/zero,
// "folder" a folder, "huge" a file that starts with text and is one byte
// over the largest design file. Where this system cannot have the kind,
// missing says why and the test skips.
class SpecialFile
{
public:
    SpecialFile(const QString &kind, const QString &path, const QByteArray &text = QByteArray())
    {
        if (kind == QLatin1String("fifo")) {
            fifo.reset(new Fifo(path));
            made = fifo->made;
            if (!made)
                missing = QStringLiteral("no named pipes here");
        } else if (kind == QLatin1String("zero")) {
            if (QFileInfo::exists(QStringLiteral("/dev/zero")))
                made = QFile::link(QStringLiteral("/dev/zero"), path);
            else
                missing = QStringLiteral("no /dev/zero here");
        } else if (kind == QLatin1String("folder")) {
            made = QDir().mkdir(path);
        } else if (kind == QLatin1String("huge")) {
            QFile file(path);
            made = file.open(QIODevice::WriteOnly) && file.write(text) > 0
                   && file.resize(DesignDocument::MaximumFileSize + 1);
        }
    }

    bool made = false;
    QString missing;

private:
    std::unique_ptr<Fifo> fifo;
};

#endif
