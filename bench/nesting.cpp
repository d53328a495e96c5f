// Times opening and first showing a design whose drawn blocks sit one
// inside the other LEVELS deep: reading the file into a new tab of the
// document area, then the first paint of its canvas in a 1366 x 768 window.
//
//   nesting [levels [runs]]    (defaults 200 and 5)
//
// Prints the median of each phase over the runs.

#include "design.h"
#include "graph.h"
#include "tab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each block 20 units smaller than its parent, 10 in from its top-left
// corner; the innermost one carries a port so that the chain ends in
// something drawn.
QByteArray nestedDesign(int levels)
{
    QByteArray text = "<!DOCTYPE Vyrex>\n";
    for (int i = 0; i < levels; ++i) {
        const int size = 20 * (levels - i) + 100;
        text += QStringLiteral("<Module Name=\"b%1\" Type=\"module\" Class=\"module\" Width=\"%2\" Height=\"%2\" X=\"%3\" "
                               "Y=\"%3\" Color=\"#d3d3d3\" Parent=\"%4\">\n")
                    .arg(i)
                    .arg(size)
                    .arg(i ? 10 : 0)
                    .arg(i ? QStringLiteral("b%1").arg(i - 1) : QStringLiteral("0"))
                    .toUtf8();
    }
    text += "<Port Name=\"p\" Inout=\"input\" Datatype=\"wire\" Datasize=\"1\" Side=\"left\" X=\"0\" Y=\"0.5\"/>\n";
    for (int i = 0; i < levels; ++i)
        text += "</Module>\n";
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
