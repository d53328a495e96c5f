/*
 * names maps each item to its Name, and counts holds how many items carry each Name; insert,
 * rename and remove keep the two in step. When a Name's count reaches zero, dropped() erases every
 * run that covers it. So freeName, which skips past a run, never passes over a freed name.
 */
#include "nameindex.h"

void NameIndex::insert(const void *item, const QString &name)
{
    const auto at = names.find(item);
    if (at != names.end()) {
        if (*at == name)
            return;
        const QString old = *at;
        *at = name;
        if (--counts[old] == 0) {
            counts.remove(old);
            dropped(old);
        }
    } else {
        names.insert(item, name);
    }
    ++counts[name];
}

void NameIndex::rename(const void *item, const QString &name)
{
    if (names.contains(item))
        insert(item, name);
}

void NameIndex::remove(const void *item)
{
    const auto at = names.find(item);
    if (at == names.end())
        return;
    const QString old = *at;
    names.erase(at);
    if (--counts[old] == 0) {
        counts.remove(old);
        dropped(old);
    }
}

bool NameIndex::taken(const QString &name, const void *self) const
{
    const int count = counts.value(name);
    if (count == 0)
        return false;
    if (count > 1 || !self)
        return true;
    const auto own = names.constFind(self);
    // One holder is left: the name is taken unless that holder is self.
    return own == names.constEnd() || *own != name;
}

void NameIndex::dropped(const QString &name)
{
    // A stem may end in digits itself ("mux2" + 1 is "mux21"), so every run
    // whose stem starts the name is asked.
    for (auto run = runs.begin(); run != runs.end();) {
        bool holds = false;
        if (name.startsWith(run.key())) {
            const QString digits = name.mid(run.key().size());
            bool ok = false;
            const int n = digits.toInt(&ok);
            // The round trip keeps padded digits out: "mux07" is not "mux" + 7.
            holds = ok && QString::number(n) == digits && run->from <= n && n < run->to;
        }
        if (holds)
            run = runs.erase(run);
        else
            ++run;
    }
}
