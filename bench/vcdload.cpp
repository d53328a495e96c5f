// Loads a VCD file with VcdFile::load and prints what it holds:
//   vcdload FILE  ->  "variables V changes C records R time F..L load S s"
// C counts list entries (a record shared by several variables counts once
// per variable), R the records of one variable per identifier code.
#include "element.h"
#include "vcdfile.h"

#include <QElapsedTimer>
#include <QSet>

#include <cstdio>
#include <vector>

// Every element below root in file order, without recursion: scopes may
// nest deep.
static std::vector<const Element *> descendants(const Element *root)
{
    std::vector<const Element *> all, pending(root->children.crbegin(), root->children.crend());
    while (!pending.empty()) {
        const Element *e = pending.back();
        pending.pop_back();
        all.push_back(e);
        pending.insert(pending.end(), e->children.crbegin(), e->children.crend());
    }
    return all;
}

static void count(const std::vector<const Element *> &all, qint64 &variables, qint64 &changes, qint64 &records)
{
    QSet<QString> seenIds;
    for (const Element *c : all) {
        if (c->kind == 1 || c->kind == 2) {
            ++variables;
            changes += c->changes.size();
            if (!seenIds.contains(c->id)) {
                seenIds.insert(c->id);
                records += c->changes.size();
            }
        }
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
    count(descendants(file.root), variables, changes, records);
    std::printf("variables %lld changes %lld records %lld time %lld..%lld load %.3f s\n",
                static_cast<long long>(variables), static_cast<long long>(changes),
                static_cast<long long>(records), static_cast<long long>(file.firstTime),
                static_cast<long long>(file.lastTime), seconds);
    return 0;
}
