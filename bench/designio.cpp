// Times building, saving and opening a large design through the model API:
// BLOCKS child blocks of eight ports each (four inputs on the left, four
// outputs on the right), every output wired to the same-numbered input of
// the next block, so four wires per block.
//
//   designio [blocks [runs [copy]]]    (defaults 1000 and 5; copy: where to
//                                      leave a copy of the saved file)
//
// Prints the median of each phase over the runs, and whether the file read
// back saves to the same text with every wire in place.

#include "benchtools.h"
#include "designdocument.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

Vymodule *build(int blocks)
{
    auto *top = new Vymodule(QStringLiteral("top"), 200 * 40, 200 * (blocks / 40 + 2));
    std::vector<Vymodule *> made;
    made.reserve(blocks);
    for (int i = 0; i < blocks; ++i) {
        auto *block = new Vymodule(QStringLiteral("u%1").arg(i), 100, 120, top);
        block->setPos(50 + (i % 40) * 200, 50 + (i / 40) * 200);
        for (int k = 0; k < 8; ++k) {
            auto *port = new Vyport(QString(), block);
            const bool in = k < 4;
            port->setPropertyValueAt(Vyport::NameRow, (in ? QStringLiteral("a%1") : QStringLiteral("y%1")).arg(k % 4));
            port->setPropertyValue(QStringLiteral("Inout"), in ? QStringLiteral("input") : QStringLiteral("output"));
            port->side = in ? QStringLiteral("left") : QStringLiteral("right");
            port->setPos(in ? 0 : 100, 10 + (k % 4) * 25);
            port->snapToSide(0, 0);
        }
        made.push_back(block);
    }
    for (int i = 0; i < blocks; ++i) {
        Vymodule *next = made[(i + 1) % blocks];
        for (int k = 0; k < 4; ++k)
            new Vywire(made[i]->ports.at(4 + k), next->ports.at(k));
    }
    return top;
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    offscreenByDefault();
    QApplication app(argc, argv);
    const int blocks = argc > 1 ? qMax(2, atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.model"));
    const QString second = dir.filePath(QStringLiteral("second.model"));

    std::vector<double> buildTimes, saveTimes, openTimes, parseTimes;
    bool same = true;
    int wires = 0, ports = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<Vymodule> top(build(blocks));
        buildTimes.push_back(clock.nsecsElapsed() / 1e9);

        clock.restart();
        DesignDocument writer(top.get());
        if (!writer.save(first))
            return 1;
        saveTimes.push_back(clock.nsecsElapsed() / 1e9);
        ports = 0;
        for (Vymodule *block : qAsConst(top->modules))
            ports += block->ports.size();
        top.reset();

        clock.restart();
        DesignDocument reader;
        if (!reader.open(first))
            return 1;
        parseTimes.push_back(clock.nsecsElapsed() / 1e9);
        reader.readModule(nullptr, reader.element);
        std::unique_ptr<Vymodule> back(qgraphicsitem_cast<Vymodule *>(reader.root));
        openTimes.push_back(clock.nsecsElapsed() / 1e9);
        if (!back)
            return 1;
        wires = back->wires.size();

        DesignDocument again(back.get());
        if (!again.save(second))
            return 1;
        same = same && wires == blocks * 4 && fileText(first) == fileText(second);
    }

    if (argc > 3) {
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        QFile::copy(first, QString::fromLocal8Bit(argv[3]));
    }
    QTextStream out(stdout);
    out << "design: " << blocks << " blocks, " << ports << " ports, " << wires << " wires, "
        << fileText(first).size() / 1024 << " KB\n";
    out << "median of " << runs << " runs, seconds: build " << QString::number(median(buildTimes), 'f', 3)
        << ", save " << QString::number(median(saveTimes), 'f', 3) << ", open "
        << QString::number(median(openTimes), 'f', 3) << " (of which parsing " << QString::number(median(parseTimes), 'f', 3)
        << ")\n";
    out << "save, open, save gives the same file with every wire: " << (same ? "yes" : "NO") << "\n";
    return same ? 0 : 2;
}
