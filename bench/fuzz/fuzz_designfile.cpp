// libFuzzer entry for the design-file reader and writer: every input is
// opened as a design file, as File > Open reads it, saved, opened and saved
// again. What must hold besides no crash, leak or hang:
// - the two saves are the same bytes, and the second open attaches every
//   wire of the first save and names none as lost;
// - every "Wire" element the first open reads is either kept or named in
//   its unattachedWires(), so nothing is dropped unseen;
// - every block stands at a finite place no further from its parent's origin
//   than DesignDocument::MaximumCoordinate, every port at a finite place.
#include "designdocument.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QApplication>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

QString scratch(const char *what)
{
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("vyrex-fuzz-%1-%2.model").arg(getpid()).arg(QLatin1String(what)));
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The "Wire" elements readModule reads: those of the root and of every
// "Module" reached through "Module" children.
int wireElements(const QDomElement &root)
{
    int count = 0;
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        const QDomElement e = pending.back();
        pending.pop_back();
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("Module"))
                pending.push_back(c);
            else if (c.tagName() == QLatin1String("Wire"))
                ++count;
        }
    }
    return count;
}

bool onCanvas(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= DesignDocument::MaximumCoordinate
           && std::abs(p.y()) <= DesignDocument::MaximumCoordinate;
}

void checkPlaces(const Vymodule *top)
{
    std::vector<const Vymodule *> pending{top};
    while (!pending.empty()) {
        const Vymodule *b = pending.back();
        pending.pop_back();
        check(onCanvas(b->pos()) && std::isfinite(b->rect.width()) && std::isfinite(b->rect.height()));
        for (const Vyport *p : b->ports)
            check(std::isfinite(p->pos().x()) && std::isfinite(p->pos().y()));
        for (const Vymodule *c : b->modules)
            pending.push_back(c);
    }
}

struct Opened
{
    std::unique_ptr<Vymodule> top;
    int elements = 0;
    QStringList lost; // the wires left out
    QStringList said; // everything for the console
};

// As File > Open: a file whose root is no "Module" is no design.
Opened openDesign(const QString &path)
{
    Opened out;
    DesignDocument reader;
    if (!reader.open(path) || reader.element.tagName().compare(QLatin1String("Module"), Qt::CaseInsensitive) != 0)
        return out;
    out.elements = wireElements(reader.element);
    reader.readModule(nullptr, reader.element);
    out.top.reset(qgraphicsitem_cast<Vymodule *>(reader.root));
    out.lost = reader.unattachedWires();
    out.said = reader.warnings();
    return out;
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // The reader's debug lines would cost more than the reading.
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString input = scratch("in");
    static const QString first = scratch("first");
    static const QString second = scratch("second");
    {
        QFile out(input);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    Opened one = openDesign(input);
    if (!one.top)
        return 0;
    check(one.top->wires.size() + one.lost.size() == one.elements);
    checkPlaces(one.top.get());
    check(DesignDocument(one.top.get()).save(first));

    Opened two = openDesign(first);
    check(bool(two.top));
    check(two.said.isEmpty());
    check(two.top->wires.size() == one.top->wires.size());
    checkPlaces(two.top.get());
    check(DesignDocument(two.top.get()).save(second));
    check(readBytes(first) == readBytes(second));
    return 0;
}
