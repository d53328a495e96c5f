// Loads a VCD file with VcdFile::load and prints what it holds:
//   vcdload FILE  ->  "variables V changes C records R time F..L load S s"
// C counts list entries (a record shared by several variables counts once
// per variable), R the records of one variable per identifier code.
#include "element.h"
#include "vcdfile.h"

#include <QElapsedTimer>
#include <QSet>

#include <cstdio>

static void count(const Element *e, qint64 &variables, qint64 &changes)
{
    for (const Element *c : e->children) {
        if (c->kind == 1 || c->kind == 2) {
            ++variables;
            changes += c->changes.size();
        }
        count(c, variables, changes);
    }
}

static void countRecords(const Element *e, qint64 &records, QSet<QString> &seenIds)
{
    for (const Element *c : e->children) {
        if ((c->kind == 1 || c->kind == 2) && !seenIds.contains(c->id)) {
            seenIds.insert(c->id);
            records += c->changes.size();
        }
        countRecords(c, records, seenIds);
    }
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vcdload FILE\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    VcdFile file;
    file.load(QString::fromLocal8Bit(argv[1]));
    const double seconds = timer.nsecsElapsed() / 1e9;

    qint64 variables = 0, changes = 0, records = 0;
    count(file.root, variables, changes);
    QSet<QString> ids;
    countRecords(file.root, records, ids);
    std::printf("variables %lld changes %lld records %lld time %lld..%lld load %.3f s\n",
                static_cast<long long>(variables), static_cast<long long>(changes),
                static_cast<long long>(records), static_cast<long long>(file.firstTime),
                static_cast<long long>(file.lastTime), seconds);
    return 0;
}
