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
#include <vector>

static void walk(const Element *root, const VcdFile &file)
{
    // A stack, not recursion: inputs may nest scopes deep.
    std::vector<const Element *> pending{root};
    while (!pending.empty()) {
        const Element *e = pending.back();
        pending.pop_back();
        for (const Element *c : e->children) {
            if (c->kind != 0) {
                c->valueAt(file.firstTime);
                c->valueAt(file.lastTime);
                // As the canvas asks: about 1000 pixels over the whole span, and
                // a zoomed-in window at the start.
                const double span = double(file.lastTime) - double(file.firstTime) + 1;
                c->visibleChanges(double(file.firstTime), double(file.lastTime), 1000.0 / span);
                c->visibleChanges(double(file.firstTime), double(file.firstTime) + 100, 10.0);
                c->visibleChanges(double(file.firstTime), 1e300, 1e-300);
                if (!c->changes.isEmpty()) {
                    c->changes.first();
                    c->changes.last();
                }
            }
            pending.push_back(c);
        }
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
