// Times opening a dump of many signals, or of deeply nested scopes, in the
// reader alone and in the viewer window, with the peak memory of each:
//   vieweropen dump wide N [PER_SCOPE] FILE   writes N one-bit signals, PER_SCOPE
//                                             (default 1000) to a module below top
//   vieweropen dump deep N FILE               writes N nested module scopes, one
//                                             one-bit signal in each
//   vieweropen load FILE                      VcdFile::load only
//   vieweropen view FILE                      WaveViewer::open in a shown window
//                                             (offscreen unless a platform is set)
// Run load and view in separate processes: the peak memory (VmHWM) is the
// process's own. view prints the figures of the window before the open too,
// so the part of the dump can be told from the part of Qt.
#include "benchtools.h"
#include "element.h"
#include "treewidget.h"
#include "vcdfile.h"
#include "waveviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Peak and current resident memory in MB, from the kernel's own account.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Identifier codes as simulators make them: printable characters from '!',
// shortest first.
QByteArray code(qint64 n)
{
    QByteArray c;
    do {
        c.append(char('!' + n % 94));
        n /= 94;
    } while (n-- > 0);
    return c;
}

bool writeWide(const char *path, qint64 n, qint64 perScope)
{
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "$timescale 1ns $end\n$scope module top $end\n");
    for (qint64 i = 0; i < n; ++i) {
        if (i % perScope == 0) {
            if (i > 0)
                std::fprintf(f, "$upscope $end\n");
            std::fprintf(f, "$scope module m%lld $end\n", static_cast<long long>(i / perScope));
        }
        std::fprintf(f, "$var wire 1 %s s%lld $end\n", code(i).constData(), static_cast<long long>(i));
    }
    std::fprintf(f, "$upscope $end\n$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n");
    for (qint64 i = 0; i < n; ++i)
        std::fprintf(f, "0%s\n", code(i).constData());
    std::fprintf(f, "$end\n");
    // Every signal toggles a few times, each at its own phase.
    for (int t = 1; t <= 4; ++t) {
        std::fprintf(f, "#%d\n", t * 10);
        for (qint64 i = 0; i < n; ++i)
            if ((i + t) % 2 == 0)
                std::fprintf(f, "%c%s\n", t % 4 < 2 ? '1' : '0', code(i).constData());
    }
    return std::fclose(f) == 0;
}

bool writeDeep(const char *path, qint64 n)
{
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "$timescale 1ns $end\n");
    for (qint64 i = 0; i < n; ++i)
        std::fprintf(f, "$scope module l%lld $end\n$var wire 1 %s s $end\n", static_cast<long long>(i),
                     code(i).constData());
    for (qint64 i = 0; i < n; ++i)
        std::fprintf(f, "$upscope $end\n");
    std::fprintf(f, "$enddefinitions $end\n#0\n");
    for (qint64 i = 0; i < n; ++i)
        std::fprintf(f, "%c%s\n", i % 2 ? '1' : '0', code(i).constData());
    return std::fclose(f) == 0;
}

// Variables and scopes of the tree, without recursion.
void countTree(const Element *root, qint64 &variables, qint64 &scopes)
{
    std::vector<const Element *> stack{root};
    while (!stack.empty()) {
        const Element *e = stack.back();
        stack.pop_back();
        for (const Element *c : e->children) {
            if (c->kind == Element::Scope)
                ++scopes;
            else
                ++variables;
            stack.push_back(c);
        }
    }
}

int usage()
{
    std::fprintf(stderr, "usage: vieweropen dump wide N [PER_SCOPE] FILE | dump deep N FILE | load FILE | view FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "dump") == 0) {
        const qint64 n = QByteArray(argv[3]).toLongLong();
        const char *path = argv[argc - 1];
        bool ok = false;
        if (std::strcmp(argv[2], "wide") == 0 && (argc == 5 || argc == 6))
            ok = writeWide(path, n, argc == 6 ? qMax<qint64>(1, QByteArray(argv[4]).toLongLong()) : 1000);
        else if (std::strcmp(argv[2], "deep") == 0 && argc == 5)
            ok = writeDeep(path, n);
        else
            return usage();
        if (!ok)
            std::fprintf(stderr, "cannot write %s\n", path);
        return ok ? 0 : 1;
    }
    if (argc != 3)
        return usage();
    const QString path = QString::fromLocal8Bit(argv[2]);

    if (std::strcmp(argv[1], "load") == 0) {
        QElapsedTimer timer;
        timer.start();
        VcdFile file;
        file.load(path);
        const double seconds = timer.nsecsElapsed() / 1e9;
        qint64 variables = 0, scopes = 0;
        countTree(file.root, variables, scopes);
        std::printf("load: variables %lld scopes %lld  %.3f s  peak %.1f MB\n", static_cast<long long>(variables),
                    static_cast<long long>(scopes), seconds, statusMb("VmHWM"));
        return 0;
    }
    if (std::strcmp(argv[1], "view") != 0)
        return usage();

    offscreenByDefault();
    QApplication app(argc, argv);
    WaveViewer *viewer = new WaveViewer;
    viewer->resize(1366, 768);
    viewer->show();
    QCoreApplication::processEvents();
    const double before = statusMb("VmHWM");

    QElapsedTimer timer;
    timer.start();
    viewer->open(path);
    const double opened = timer.nsecsElapsed() / 1e9;
    // What the open leaves for the event loop (a pending sort, the layout of
    // the tree, the first paint) belongs to it too.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    viewer->tree->viewport()->repaint();
    const double shown = timer.nsecsElapsed() / 1e9;
    const double peak = statusMb("VmHWM");

    qint64 items = 0;
    for (QTreeWidgetItemIterator it(viewer->tree); *it; ++it)
        ++items;
    std::printf("view: tree items %lld  open %.3f s  shown %.3f s  peak %.1f MB (window before %.1f MB)\n",
                static_cast<long long>(items), opened, shown, peak, before);
    std::fflush(stdout);

    // A click on the top scope lists every signal below it as rows.
    if (qEnvironmentVariableIsSet("VYREX_ADD_ROWS") && viewer->tree->topLevelItem(0)->childCount() > 0) {
        QTreeWidgetItem *top = viewer->tree->topLevelItem(0)->child(0);
        timer.restart();
        Q_EMIT viewer->tree->itemClicked(top, 0);
        const double added = timer.nsecsElapsed() / 1e9;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        viewer->repaint();
        std::printf("view: rows %d  added %.3f s  shown %.3f s  peak %.1f MB\n", viewer->model->rowCount(), added,
                    timer.nsecsElapsed() / 1e9, statusMb("VmHWM"));
    }

    timer.restart();
    delete viewer;
    std::printf("view: closed in %.3f s\n", timer.nsecsElapsed() / 1e9);
    return 0;
}
