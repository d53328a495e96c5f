// Times working out widths from hostile Parameters texts: Create Test's
// Verilog::numericDatasize on a module's own parameters, and the module
// text of a design whose placed model has such defaults (the width of a
// net driven by the model, in the design's scope).
//
//   widths [CASE [RUNS]]    (every case, 3 runs)
//
// Prints, per case, the median time, what came out (cut to 40 characters)
// and the peak memory of the process so far. Run one case per process to
// see its own memory.

#include "benchtools.h"
#include "designdocument.h"
#include "globals.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Case {
    const char *name;
    std::function<QString()> run;
};

QString repeated(const QString &text, int times, const QString &between = QString())
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << text;
    return parts.join(between);
}

// P0=1; P1=P0*0+P0*0+P0*0; ... P16, each naming the one before three times.
QString chain(int levels)
{
    QString text = QStringLiteral("P0=1;");
    for (int i = 1; i <= levels; ++i) {
        const QString before = QStringLiteral("P") + QString::number(i - 1) + QStringLiteral("*0");
        text += QStringLiteral("P%1=").arg(i) + repeated(before, 3, QStringLiteral("+")) + QLatin1Char(';');
    }
    return text;
}

// A design holding a placed model whose output port is Datasize wide and
// whose defaults are the model file's Parameters; the placed block keeps
// none of its own, so every name of the width is a default. The net to a
// second placed block is declared in the design with that width.
QString placedModelText(const QString &folder, const QString &defaults, const QString &datasize)
{
    {
        Vymodule model(QStringLiteral("m"), 100, 100);
        model.setPropertyValue(QStringLiteral("Parameters"), defaults);
        auto *y = new Vyport(QString(), &model);
        y->setPropertyValueAt(Vyport::NameRow, QStringLiteral("y"));
        y->setPropertyValue(QStringLiteral("Inout"), QStringLiteral("output"));
        y->setPropertyValue(QStringLiteral("Datasize"), datasize);
        auto *a = new Vyport(QString(), &model);
        a->setPropertyValueAt(Vyport::NameRow, QStringLiteral("a"));
        a->setPropertyValue(QStringLiteral("Inout"), QStringLiteral("input"));
        a->setPropertyValue(QStringLiteral("Datasize"), datasize);
        DesignDocument document(&model);
        if (!document.save(folder + QStringLiteral("/m.model")))
            return QStringLiteral("(model not written)");
    }
    libraryMap.insert(QStringLiteral("Current"), folder);
    Vymodule top(QStringLiteral("top"), 600, 400);
    Vymodule *blocks[2];
    for (int i = 0; i < 2; ++i) {
        blocks[i] = new Vymodule(QStringLiteral("u%1").arg(i), 100, 100, &top);
        blocks[i]->setPropertyValueAt(Vymodule::NameRow, QStringLiteral("u%1").arg(i));
        blocks[i]->setPropertyValue(QStringLiteral("Type"), QStringLiteral("model"));
        blocks[i]->setPropertyValue(QStringLiteral("Class"), QStringLiteral("m"));
        blocks[i]->setPropertyValue(QStringLiteral("File"), QStringLiteral("Current/m.model"));
        for (const char *name : {"a", "y"}) {
            auto *p = new Vyport(QString(), blocks[i]);
            p->setPropertyValueAt(Vyport::NameRow, QLatin1String(name));
            p->setPropertyValue(QStringLiteral("Inout"), QLatin1String(*name == 'a' ? "input" : "output"));
            p->setPropertyValue(QStringLiteral("Datasize"), datasize);
        }
    }
    auto *wire = new Vywire(blocks[0]->findPort(QStringLiteral("y")), blocks[1]->findPort(QStringLiteral("a")));
    wire->setPropertyValue(QStringLiteral("Name"), QStringLiteral("n"));
    Verilog verilog;
    const QString text = verilog.moduleText(&top);
    // The net's declaration is what the case is about.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1String(" n;"))) {
            const QString shown = line.trimmed();
            return (shown.size() > 22 ? shown.left(19) + QStringLiteral("...") : shown) + QStringLiteral(" (")
                   + QString::number(line.size()) + QStringLiteral(" chars)");
        }
    }
    return QStringLiteral("(no declaration of n, ") + QString::number(text.size()) + QStringLiteral(" chars)");
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenByDefault();
    QApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const int deep = 100000;
    const QString power = repeated(QStringLiteral("1**2147483647"), 10, QStringLiteral("+"));

    const std::vector<Case> cases = {
        {"chain17", [] { return Verilog::numericDatasize(QStringLiteral("P16+7:0"), chain(16)); }},
        {"self", [] { return Verilog::numericDatasize(QStringLiteral("W-1:0"), QStringLiteral("W=W+W+W")); }},
        {"power10", [&] { return Verilog::numericDatasize(QStringLiteral("W-1:0"), QStringLiteral("W=") + power); }},
        {"brackets100k",
         [&] {
             const QString w = repeated(QStringLiteral("("), deep) + QLatin1Char('8') + repeated(QStringLiteral(")"), deep);
             return Verilog::numericDatasize(QStringLiteral("W-1:0"), QStringLiteral("W=") + w);
         }},
        {"minus100k",
         [&] {
             const QString w = repeated(QStringLiteral("-("), deep) + QLatin1Char('8') + repeated(QStringLiteral(")"), deep);
             return Verilog::numericDatasize(QStringLiteral("W-1:0"), QStringLiteral("W=") + w);
         }},
        {"powers100k",
         [&] {
             return Verilog::numericDatasize(QStringLiteral("W-1:0"),
                                             QStringLiteral("W=") + repeated(QStringLiteral("2"), deep, QStringLiteral("**")));
         }},
        {"sum100k",
         [&] {
             return Verilog::numericDatasize(QStringLiteral("W-1:0"),
                                             QStringLiteral("W=") + repeated(QStringLiteral("1"), deep, QStringLiteral("+")));
         }},
        {"model-self3", [&] { return placedModelText(dir.path(), QStringLiteral("W=W+W+W"), QStringLiteral("W")); }},
        {"model-self2", [&] { return placedModelText(dir.path(), QStringLiteral("W=W+W"), QStringLiteral("W")); }},
        {"model-chain17", [&] { return placedModelText(dir.path(), chain(16), QStringLiteral("P16+7:0")); }},
    };

    bool any = false;
    for (const Case &c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.name))
            continue;
        any = true;
        std::vector<double> times;
        QString result;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            result = c.run();
            times.push_back(timer.nsecsElapsed() / 1e9);
        }
        if (result.size() > 40)
            result = result.left(37) + QStringLiteral("...");
        std::printf("%-14s %10.6f s  %-44s peak %ld KB\n", c.name, median(times), qPrintable(result), peakKilobytes());
        std::fflush(stdout);
    }
    if (!any) {
        std::fprintf(stderr, "no case named %s\n", qPrintable(only));
        return 1;
    }
    return 0;
}
