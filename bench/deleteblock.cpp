// Times deleting a placed block whose ports are all wired, as the Delete key
// does it in a shown canvas:
//
//   deleteblock [PORTS [RUNS]]   (defaults 1000 to 16000 ports, 3 runs)
//
// The design: a top block with PORTS output ports on its right edge and a
// child block with PORTS outputs, each wired to its own top port, as a
// design file gives them. For each size it prints the median over RUNS runs
// of making the wires, of the removal and of the repaint of the view that
// follows, and the time of both per port, which stays flat while the work
// grows linearly.

#include "benchtools.h"
#include "scene.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTextStream>

#include <vector>

namespace {

Vyport *outputPort(Vymodule *block, int i)
{
    auto *port = new Vyport(QString(), block);
    port->setPropertyValueAt(Vyport::NameRow, QStringLiteral("y%1").arg(i));
    port->setPropertyValue(QStringLiteral("Inout"), QStringLiteral("output"));
    port->side = QStringLiteral("right");
    return port;
}

struct Figures {
    double wiring = 0;
    double removal = 0;
    double repaint = 0;
};

Figures run(int ports)
{
    Scene scene(nullptr, nullptr);
    QGraphicsView view(&scene);
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();

    Vymodule *top = scene.topModule;
    auto *child = new Vymodule(QStringLiteral("wide"), 100, 100, top);
    child->setPos(200, 50);
    std::vector<Vyport *> outside;
    outside.reserve(ports);
    for (int i = 0; i < ports; ++i) {
        outside.push_back(outputPort(top, i));
        outputPort(child, i);
    }
    top->arrangePorts();
    child->arrangePorts();
    QCoreApplication::processEvents();

    Figures figures;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ports; ++i)
        new Vywire(child->ports.at(i), outside[i]);
    QCoreApplication::processEvents();
    figures.wiring = clock.nsecsElapsed() / 1e6;
    if (top->wires.size() != ports)
        QTextStream(stderr) << "expected " << ports << " wires, made " << top->wires.size() << "\n";

    clock.restart();
    scene.removeObject(child);
    figures.removal = clock.nsecsElapsed() / 1e6;
    clock.restart();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    figures.repaint = clock.nsecsElapsed() / 1e6;
    if (!top->wires.isEmpty() || !top->modules.isEmpty())
        QTextStream(stderr) << "the block or its wires stayed\n";
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenByDefault();
    QApplication app(argc, argv);
    std::vector<int> sizes{1000, 2000, 4000, 8000, 16000};
    if (argc > 1)
        sizes = {qMax(1, atoi(argv[1]))};
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 3;

    QTextStream out(stdout);
    out << "ports  wiring ms  removal ms  repaint ms  delete us/port   (median of " << runs << " runs)\n";
    for (int ports : sizes) {
        std::vector<double> wiring, removal, repaint, deletion;
        for (int i = 0; i < runs; ++i) {
            const Figures f = run(ports);
            wiring.push_back(f.wiring);
            removal.push_back(f.removal);
            repaint.push_back(f.repaint);
            deletion.push_back(f.removal + f.repaint);
        }
        out << QString::number(ports).rightJustified(5) << QString::number(median(wiring), 'f', 1).rightJustified(11)
            << QString::number(median(removal), 'f', 1).rightJustified(12)
            << QString::number(median(repaint), 'f', 1).rightJustified(12)
            << QString::number(median(deletion) * 1000 / ports, 'f', 1).rightJustified(16) << "\n";
        out.flush();
    }
    return 0;
}
