// Times every path that makes many ports at once, through the main window
// as a user meets them:
//
//   manyports [PORTS [NEW [RUNS]]]   (defaults 10000, the New dialog's
//                                    largest count, and 3)
//
// - New: the New dialog answered with NEW inputs, NEW outputs and NEW
//   inouts, then with NEW inputs only; until the window has painted it.
// - A design of PORTS ports (half inputs on the left, half outputs on the
//   right) written to a file, then File > Open of that file: the read, the
//   tab, the library page that shows its folder, the first paint.
// - The same file read by the design-file reader alone, by a library page
//   (its folder loaded), placed as a model, refreshed after a change of
//   one port, and its top block copied and pasted as a block.
//
// Prints the median of each over RUNS runs. Runs in a settings and data
// folder of its own.

#include "benchtools.h"
#include "design.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "newdialog.h"
#include "scene.h"
#include "tab.h"
#include "toolbox.h"
#include "tools.h"
#include "vyicons.h"
#include "vymain.h"
#include "vymodule.h"
#include "vyport.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Seconds one call takes, the events it leaves behind included.
double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e9;
}

// Fills and confirms the New dialog once it is up.
void answerNew(int inputs, int outputs, int inouts)
{
    QTimer::singleShot(0, [=]() {
        auto *dialog = qobject_cast<NewDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return answerNew(inputs, outputs, inouts);
        const auto field = [dialog](const char *name) { return dialog->findChild<QLineEdit *>(QLatin1String(name)); };
        field("nameEdit")->setText(QStringLiteral("wide"));
        field("inputEdit")->setText(QString::number(inputs));
        field("outputEdit")->setText(QString::number(outputs));
        field("inoutEdit")->setText(QString::number(inouts));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        // A count above the dialog's limit is refused: no design is made.
        if (dialog->isVisible()) {
            QTextStream(stderr) << "New refused the counts\n";
            dialog->close();
        }
    });
}

bool writeDesign(const QString &path, int ports)
{
    Vymodule top(QStringLiteral("big"), 900, 600);
    top.setName(QStringLiteral("big"));
    for (int i = 0; i < ports; ++i) {
        auto *port = new Vyport(QString(), &top);
        const bool in = i < ports / 2;
        port->setPropertyValue(QStringLiteral("Inout"), in ? QStringLiteral("input") : QStringLiteral("output"));
        port->side = in ? QStringLiteral("left") : QStringLiteral("right");
    }
    top.arrangePorts();
    DesignDocument writer(&top);
    return writer.save(path);
}

void closeAllBut(Tab *tab, int keep)
{
    while (tab->count() > keep)
        tab->close_tab(tab->count() - 1);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("VYREX_DATA_DIR", home.filePath(QStringLiteral("data")).toLocal8Bit());
    offscreenByDefault();
    QApplication app(argc, argv);
    vyInitIcons();
    const int ports = argc > 1 ? qMax(2, atoi(argv[1])) : 10000;
    const int newCount = argc > 2 ? qMax(1, atoi(argv[2])) : NewDialog::MaxPorts;
    const int runs = argc > 3 ? qMax(1, atoi(argv[3])) : 3;

    QDir().mkpath(home.filePath(QStringLiteral("project")));
    QDir().mkpath(home.filePath(QStringLiteral("lib")));
    projectDir = QDir(home.filePath(QStringLiteral("project")));
    dataDir = home.filePath(QStringLiteral("data/"));
    systemLibDir = dataDir;
    const QString file = home.filePath(QStringLiteral("lib/big.model"));
    if (!writeDesign(file, ports))
        return 1;

    Vymain window;
    window.resize(1366, 768);
    window.show();
    QCoreApplication::processEvents();
    Tab *tab = window.tab;
    window.toolBox->addLibrary(QStringLiteral("lib"), home.filePath(QStringLiteral("lib")));

    std::vector<double> newAll, newInputs, opened, read, library, placed, refreshed, pasted;
    for (int run = 0; run < runs; ++run) {
        answerNew(newCount, newCount, newCount);
        newAll.push_back(timed([&] {
            tab->newDesign(QString());
            window.repaint();
        }));
        closeAllBut(tab, 1);
        answerNew(newCount, 0, 0);
        newInputs.push_back(timed([&] {
            tab->newDesign(QString());
            window.repaint();
        }));
        closeAllBut(tab, 1);

        opened.push_back(timed([&] {
            tab->openFile(file);
            window.repaint();
        }));
        closeAllBut(tab, 1);

        read.push_back(timed([&] {
            DesignDocument reader;
            reader.open(file);
            reader.readModule(nullptr, reader.element);
            delete reader.root;
        }));

        library.push_back(timed([&] {
            Tools list(QStringLiteral("lib"), home.filePath(QStringLiteral("lib")), nullptr);
            list.loadModels();
        }));

        Scene *scene = tab->currentDesign()->graph->scene;
        Vymodule *top = scene->topModule;
        placed.push_back(timed([&] { scene->addObject(QStringLiteral("lib/big.model"), top, 400, 300); }));
        Vymodule *model = top->modules.isEmpty() ? nullptr : top->modules.last();
        if (!model)
            return 1;
        refreshed.push_back(timed([&] { model->refreshFromFile(); }));

        scene->clearSelection();
        model->setSelected(true);
        tab->currentDesign()->graph->copy();
        model->setSelected(false);
        pasted.push_back(timed([&] { tab->currentDesign()->graph->paste(); }));
        while (!top->modules.isEmpty())
            scene->removeObject(top->modules.last());
    }

    QTextStream out(stdout);
    const auto line = [&](const char *what, const std::vector<double> &times) {
        out << QString::fromLatin1(what).leftJustified(52) << QString::number(median(times), 'f', 3) << " s\n";
    };
    out << "median of " << runs << " runs\n";
    line(qPrintable(QStringLiteral("New, %1 inputs, outputs and inouts").arg(newCount)), newAll);
    line(qPrintable(QStringLiteral("New, %1 inputs").arg(newCount)), newInputs);
    line(qPrintable(QStringLiteral("Open, a block of %1 ports").arg(ports)), opened);
    line("  the design-file reader alone", read);
    line("  a library page loading its folder", library);
    line("  placing it as a model", placed);
    line("  Refresh of the placed model", refreshed);
    line("  Paste of the placed model", pasted);
    return 0;
}
