// libFuzzer entry: every input is written to a file and read with
// VcdFile::load, then every variable is searched and thinned, so the packed
// change store is walked too.
#include "element.h"
#include "vcdfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

static void walk(const Element *e, const VcdFile &file)
{
    for (const Element *c : e->children) {
        if (c->kind != 0) {
            c->valueAt(file.firstTime);
            c->valueAt(file.lastTime);
            c->visibleChanges(double(file.firstTime), double(file.lastTime), 1.0);
            c->visibleChanges(double(file.firstTime), double(file.lastTime) + 1e6, 0.001);
            if (!c->changes.isEmpty()) {
                c->changes.first();
                c->changes.last();
            }
        }
        walk(c, file);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path = QDir(QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : QDir::tempPath())
                                    .filePath(QStringLiteral("vyrex-fuzz-%1.vcd").arg(getpid()));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char *>(data), qint64(size));
    out.close();

    VcdFile file;
    file.load(path);
    if (file.root)
        walk(file.root, file);
    return 0;
}
