// Times opening and first showing a design whose drawn blocks sit one
// inside the other LEVELS deep: reading the file into a new tab of the
// document area, then the first paint of its canvas in a 1366 x 768 window.
//
//   nesting [levels [runs]]    (defaults 200 and 5)
//
// Prints the median of each phase over the runs.

#include "benchtools.h"
#include "design.h"
#include "graph.h"
#include "nesteddesign.h"
#include "tab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    offscreenByDefault();
    QApplication app(argc, argv);
    const int levels = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.model"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(nestedDesign(levels)) < 0)
        return 1;
    file.close();

    std::vector<double> opening;
    std::vector<double> painting;
    for (int run = 0; run < runs; ++run) {
        Tab tab;
        tab.resize(1366, 768);
        tab.show();
        QElapsedTimer timer;
        timer.start();
        if (!tab.openFile(path))
            return 1;
        opening.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        // Everything the view shows, painted once as the window would.
        tab.currentDesign()->graph->viewport()->grab();
        painting.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::printf("levels %d, runs %d: open %.4f s, first paint %.4f s, together %.4f s (medians)\n", levels, runs,
                median(opening), median(painting), median(opening) + median(painting));
    return 0;
}
