// Times full repaints of the waveform canvas on a big dump:
//   viewerpaint FILE [REPEATS]
// Opens FILE in the viewer window (1366 x 768, offscreen unless a platform is
// set), lists every signal, and repaints the canvas REPEATS times (default 60)
// at Zoom Full, a mid zoom and the deepest zoom, with the rows scrolled to the
// top and to the middle. Prints the median, 90th percentile and worst time of
// each with the rows asked anew every time (cold), the median with the changes
// kept from the previous repaint (warm), how long asking the visible rows
// takes, and how many changes they drew per pixel column.
// VYREX_SHOTS=FOLDER also saves a picture of the window at each view.
#include "benchtools.h"
#include "element.h"
#include "tablewidget.h"
#include "treeitem.h"
#include "vcdfile.h"
#include "waveformviewer.h"
#include "waveviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    double median, p90, worst;
};

// Cold: every repaint asks the rows for their changes again, as after a
// scroll or zoom. Warm: the view stays, as for cursor and selection repaints.
Figures timeRepaints(WaveFormViewer *canvas, int repeats, bool cold)
{
    std::vector<double> ms;
    ms.reserve(repeats);
    canvas->viewport()->repaint(); // warm up
    for (int i = 0; i < repeats; ++i) {
        if (cold)
            canvas->clearTraceCache();
        QElapsedTimer timer;
        timer.start();
        canvas->viewport()->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], ms.back()};
}

// Changes drawn by the rows in view, per pixel column of the widest row,
// and the milliseconds that asking the rows for them takes.
void drawnChanges(WaveFormViewer *canvas, double *perColumn, int *rows, double *askMs)
{
    QElapsedTimer timer;
    timer.start();
    int first = 0, last = 0;
    canvas->visibleRowRange(&first, &last);
    const int w = canvas->viewport()->width();
    const double start = double(canvas->startTime());
    int worst = 0;
    for (Element *e : canvas->visibleElements(first, last)) {
        if (e)
            worst = std::max<int>(worst, e->visibleChanges(start, start + (w - 1) / canvas->scale, canvas->scale).size());
    }
    *askMs = timer.nsecsElapsed() / 1e6;
    *perColumn = double(worst) / w;
    *rows = last - first;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenByDefault();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewerpaint FILE [REPEATS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 60;

    WaveViewer viewer;
    viewer.resize(1366, 768);
    viewer.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    viewer.open(path);
    const double openSeconds = timer.nsecsElapsed() / 1e9;
    if (!viewer.vcdFile || !viewer.vcdFile->root) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }

    timer.restart();
    for (int i = 0; i < viewer.rootItem->childCount(); ++i)
        viewer.table->updateTableItem(viewer.rootItem->child(i), 0);
    QCoreApplication::processEvents();
    const double listSeconds = timer.nsecsElapsed() / 1e9;

    WaveFormViewer *canvas = viewer.canvas;
    const VcdFile *file = viewer.vcdFile;
    std::printf("file %s\n", argv[1]);
    std::printf("times %lld .. %lld, %d rows, canvas %d x %d\n", (long long)file->firstTime,
                (long long)file->lastTime, viewer.model->rowCount(), canvas->viewport()->width(),
                canvas->viewport()->height());
    std::printf("open %.2f s, list every signal %.2f s\n", openSeconds, listSeconds);

    viewer.zoomFullView();
    const double full = canvas->scale;
    const double mid = std::sqrt(full * WaveFormViewer::maxScale);
    const qint64 middle = file->firstTime + (file->lastTime - file->firstTime) / 2;

    struct Step
    {
        const char *name;
        double scale;
    };
    const Step steps[] = {{"zoom full", 0}, {"mid zoom", mid}, {"deepest zoom", WaveFormViewer::maxScale}};
    QScrollBar *rowsBar = viewer.table->view->verticalScrollBar();
    std::printf("%-13s %-7s %12s %10s %5s %10s | %-29s | %s\n", "zoom", "rows", "scale px/t", "changes/px", "rows",
                "ask rows", "cold: median  p90  worst", "warm: median");
    for (const Step &step : steps) {
        for (int scrolled = 0; scrolled < 2; ++scrolled) {
            if (step.scale == 0) {
                viewer.zoomFullView();
            } else {
                canvas->slotSetScale(step.scale);
                canvas->setStartTime(middle);
            }
            rowsBar->setValue(scrolled ? rowsBar->maximum() / 2 : 0);
            QCoreApplication::processEvents();
            double perColumn = 0, askMs = 0;
            int rows = 0;
            drawnChanges(canvas, &perColumn, &rows, &askMs);
            const Figures f = timeRepaints(canvas, repeats, true);
            const Figures warm = timeRepaints(canvas, repeats, false);
            // VYREX_SHOTS=folder keeps a picture of each view, with the
            // cursor near the right edge to show where its label goes. Under
            // an X server the screen is taken, as the user sees it.
            const QString shots = qEnvironmentVariable("VYREX_SHOTS");
            if (!shots.isEmpty()) {
                const qint64 cursor = canvas->cursorTime;
                canvas->cursorTime = canvas->timeAtX(canvas->viewport()->width() - 30);
                canvas->viewport()->repaint();
                QCoreApplication::processEvents();
                const QString shot = QString("%1/viewerpaint-%2-%3.png")
                                         .arg(shots, QString(step.name).replace(' ', '-'), scrolled ? "middle" : "top");
                if (QGuiApplication::platformName() != QLatin1String("xcb") ||
                    QProcess::execute(QStringLiteral("import"), {"-window", "root", shot}) != 0)
                    viewer.grab().save(shot);
                canvas->cursorTime = cursor;
            }
            std::printf("%-13s %-7s %12.4g %10.2f %5d %7.2f ms | %6.2f ms %6.2f ms %6.2f ms | %6.2f ms\n",
                        step.name, scrolled ? "middle" : "top", canvas->scale, perColumn, rows, askMs, f.median, f.p90,
                        f.worst, warm.median);
        }
    }
    return 0;
}
