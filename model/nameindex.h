#ifndef NAMEINDEX_H
#define NAMEINDEX_H

#include <QHash>
#include <QString>

// The Names of the child blocks and ports of one block, so that a free
// automatic name is found without reading every sibling: a block of ten
// thousand ports is built, read or pasted in time linear in their number.
// Items are keys only; the index never reads them.
class NameIndex
{
public:
    // An item joins with its Name, or changes its Name; a rename of an item
    // that is not in the index is ignored.
    void insert(const void *item, const QString &name);
    void rename(const void *item, const QString &name);
    void remove(const void *item);
    bool contains(const void *item) const { return names.contains(item); }

    // True when an item other than self carries the name.
    bool taken(const QString &name, const void *self = nullptr) const;

    // stem + number when taken() says it is free and reserved() does not
    // hold it, else stem + the next number above it that is free.
    template <typename Reserved>
    QString freeName(const QString &stem, int number, const void *self, Reserved reserved);

    // Forgets what the searches learned; the names stay.
    void forgetRuns() { runs.clear(); }

private:
    void dropped(const QString &name);

    QHash<const void *, QString> names;
    QHash<QString, int> counts;
    // For a stem: stem + from .. stem + (to - 1) were all taken when last
    // searched, so the next search may start at to. A run goes when one of
    // its names is freed.
    struct Run {
        int from;
        int to;
    };
    QHash<QString, Run> runs;
};

template <typename Reserved>
QString NameIndex::freeName(const QString &stem, int number, const void *self, Reserved reserved)
{
    const auto isFree = [&](int n) {
        const QString name = stem + QString::number(n);
        return !taken(name, self) && !reserved(name);
    };
    if (isFree(number))
        return stem + QString::number(number);
    // What a run says holds for every item; it cannot tell self apart.
    const bool useRuns = self == nullptr;
    int n = number + 1;
    const auto found = runs.constFind(stem);
    if (useRuns && found != runs.constEnd() && found->from <= n && n < found->to)
        n = found->to;
    while (!isFree(n))
        ++n;
    if (useRuns) {
        // Only a few stems are searched in a block: the block's own automatic
        // names and the models placed into it.
        if (found == runs.constEnd() && runs.size() >= 16)
            runs.clear();
        Run run{number, n};
        const auto old = runs.constFind(stem);
        if (old != runs.constEnd() && old->from <= number && number <= old->to)
            run.from = old->from;
        runs.insert(stem, run);
    }
    return stem + QString::number(n);
}

#endif
