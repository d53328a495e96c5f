#include "element.h"

#include "changepool.h"
#include "changetrack.h"
#include "signalsearch.h"

#include <algorithm>
#include <cmath>

namespace {
// Window edges and sample steps stay far inside 64 bits, so f + g never wraps.
constexpr double timeLimit = 2305843009213693952.0; // 2^61

qint64 clampTime(double t)
{
    if (std::isnan(t))
        return 0;
    return qint64(std::max(-timeLimit, std::min(t, timeLimit)));
}
}

Element::Element()
    : kind(-1), id(QStringLiteral("id")), name(QStringLiteral("name")), type(QStringLiteral("type")), width(0)
{
}

Element::Element(int kind, const QString &id, const QString &name, const QString &type, int width)
    : kind(kind), id(id), name(name), type(type), width(width)
{
}

Element::Element(const Element &other)
    : QObject(), kind(other.kind), id(other.id), name(other.name), type(other.type), width(other.width),
      children(other.children), changes(other.changes), pools(other.pools), ownsChildren(false)
{
}

Element::~Element()
{
    if (!ownsChildren)
        return;
    // Scopes may nest as deep as the file says: each element hands its
    // children over before it goes, so no destructor runs inside another.
    std::vector<Element *> pending(children.begin(), children.end());
    children.clear();
    while (!pending.empty()) {
        Element *e = pending.back();
        pending.pop_back();
        if (e->ownsChildren)
            pending.insert(pending.end(), e->children.begin(), e->children.end());
        e->children.clear();
        delete e;
    }
}

bool Element::isBusBit() const
{
    return false;
}

QList<ValueChange *> Element::visibleChanges(double from, double to, double scale) const
{
    QList<ValueChange *> result;
    if (scale == 0 || std::isnan(scale) || std::isnan(from) || std::isnan(to))
        return result;
    const qint64 f = clampTime(from);
    const qint64 e = clampTime(to);
    const int i = changes.search(f, 0, changes.size() - 1);
    if (i < 0)
        return result;
    const int end = changes.search(e, i, changes.size());
    if (end < 0)
        return result;
    const double step = 1.0 / scale;
    const qint64 g = step >= timeLimit ? qint64(timeLimit) : (step <= -timeLimit ? -qint64(timeLimit) : qint64(step));
    if (g < 2)
        return changes.records(i, end);
    // Samples go forward only, so each search goes on from the last one.
    ChangeTrack::Walker walk(*changes.track(), i, end);
    int previous = walk.seek(f + g);
    result.append(walk.record());
    // Once the last change of the window is listed no later sample can add
    // one. Samples that would land on the change already listed are skipped:
    // the next one looked at is the first to reach the following change.
    qint64 t = f + g;
    while (previous != end) {
        const qint64 next = walk.nextTime();
        if (next >= e)
            break; // a sample reaching it would lie past the window
        t += next > t ? ((next - t + g - 1) / g) * g : g;
        if (t >= e)
            break;
        const int k = walk.seek(t);
        if (k != previous) {
            result.append(walk.record());
            previous = k;
        }
    }
    if (end != previous) {
        walk.seek(e);
        result.append(walk.record());
    }
    return result;
}

QString Element::valueAt(qint64 time) const
{
    const int i = changes.search(time, 0, changes.size() - 1);
    return i < 0 ? QString() : changes.valueOf(i);
}

void Element::addChange(ValueChange *change)
{
    changes.append(change);
}

void Element::addChild(Element *child)
{
    children.append(child);
}

void Element::addValue(qint64 time, const QString &value)
{
    changes.append(time, value);
}

void Element::sharePool(const std::shared_ptr<ChangePool> &pool)
{
    if (!pool)
        return;
    for (const auto &p : pools)
        if (p == pool)
            return;
    pools.push_back(pool);
}

QList<ValueChange *> Element::changesBetween(double from, double to) const
{
    QList<ValueChange *> result;
    if (std::isnan(from) || std::isnan(to))
        return result;
    int i = changes.search(clampTime(from), 0, changes.size() - 1);
    if (i < 0)
        i = 0;
    const int end = changes.search(clampTime(to), i, changes.size());
    return end < 0 ? result : changes.records(i, end);
}

int Element::findValue(int start, qint64 from, qint64 to, int count, const QString &text) const
{
    const int n = changes.size();
    if (count <= 0)
        return -1;
    for (; start >= 0 && start < n; ++start) {
        int k = start;
        while (k < n && changes.timeAt(k) < from)
            ++k;
        if (k >= n)
            return -1;
        if (to != -1 && changes.timeAt(k) > to)
            return -1;
        for (; k < n; ++k) {
            if (changes.valueOf(k) == text && --count == 0)
                return k;
        }
    }
    return -1;
}

ChangePool *Element::scratchPool() const
{
    if (!scratch)
        scratch.reset(new ChangePool);
    return scratch.get();
}

void Element::clearScratch() const
{
    scratch.reset();
}
