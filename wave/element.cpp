#include "element.h"

#include "changepool.h"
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
    if (ownsChildren)
        qDeleteAll(children);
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
    const int i = findChangeIndex(changes, f);
    if (i < 0)
        return result;
    const int end = findChangeIndexIn(changes, e, i, changes.size());
    if (end < 0)
        return result;
    const double step = 1.0 / scale;
    const qint64 g = step >= timeLimit ? qint64(timeLimit) : (step <= -timeLimit ? -qint64(timeLimit) : qint64(step));
    if (g < 2) {
        result.reserve(end - i + 1);
        for (int k = i; k <= end; ++k)
            result.append(changes.at(k));
        return result;
    }
    int previous = findChangeIndexIn(changes, f + g, i, end);
    result.append(changes.at(previous));
    // Once the last change of the window is listed no later sample can add one.
    for (qint64 t = f + 2 * g; t < e && previous != end; t += g) {
        const int k = findChangeIndexIn(changes, t, previous, end);
        if (k != previous) {
            result.append(changes.at(k));
            previous = k;
        }
    }
    if (end != previous)
        result.append(changes.at(end));
    return result;
}

QString Element::valueAt(qint64 time) const
{
    const int i = findChangeIndex(changes, time);
    return i < 0 ? QString() : changes.at(i)->value;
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
    if (!ownPool) {
        ownPool = std::make_shared<ChangePool>();
        pools.push_back(ownPool);
    }
    changes.append(ownPool->create(time, value));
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
    int i = findChangeIndex(changes, clampTime(from));
    if (i < 0)
        i = 0;
    const int end = findChangeIndexIn(changes, clampTime(to), i, changes.size());
    for (int k = i; end >= 0 && k <= end; ++k)
        result.append(changes.at(k));
    return result;
}

int Element::findValue(int start, qint64 from, qint64 to, int count, const QString &text) const
{
    const int n = changes.size();
    if (count <= 0)
        return -1;
    for (; start >= 0 && start < n; ++start) {
        int k = start;
        while (k < n && changes.at(k)->time < from)
            ++k;
        if (k >= n)
            return -1;
        if (to != -1 && changes.at(k)->time > to)
            return -1;
        for (; k < n; ++k) {
            if (changes.at(k)->value == text && --count == 0)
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
