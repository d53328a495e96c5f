/*
 * Gives a bus its value and its change list. A bus with no member waves falls back to Element's
 * behaviour for its own recorded changes. A grouped bus builds both from its members at query
 * time, merging their change times and reading every member at each of those times. splitIntoBits
 * makes one child wave per bit from a ranged name.
 */
#include "bus.h"

#include "changepool.h"
#include "signalsearch.h"
#include "wave.h"

#include <limits>

Bus::Bus(const QString &id, const QString &name, const QString &type, int width)
    : Element(BusKind, id, name, type, width)
{
}

bool Bus::isBusBit() const
{
    return false;
}

// Member 0 is the rightmost character: with members w0="1", w1="0" and w2="0", the value is
// "b001".
QString Bus::valueAt(qint64 time) const
{
    if (members.isEmpty())
        return Element::valueAt(time);
    QString value = QStringLiteral("b");
    for (int i = members.size() - 1; i >= 0; --i)
        value += members.at(i)->valueAt(time);
    return value;
}

// Members are queried with the same window and scale, and each merged time becomes a scratch-pool
// record holding the whole bus value at that time.
QList<ValueChange *> Bus::visibleChanges(double from, double to, double scale) const
{
    if (members.isEmpty())
        return Element::visibleChanges(from, to, scale);
    clearScratch();

    // Merge the members' change times into one ascending list of distinct times.
    QList<QList<ValueChange *>> lists;
    for (const Wave *m : members)
        lists.append(m->visibleChanges(from, to, scale));
    QList<int> heads;
    for (int i = 0; i < lists.size(); ++i)
        heads.append(0);
    QList<qint64> times;
    for (;;) {
        qint64 smallest = std::numeric_limits<qint64>::max();
        bool any = false;
        for (int i = 0; i < lists.size(); ++i) {
            if (heads.at(i) < lists.at(i).size()) {
                smallest = qMin(smallest, lists.at(i).at(heads.at(i))->time);
                any = true;
            }
        }
        if (!any)
            break;
        // Every list whose head equals the smallest time moves on, so a time shared by several
        // members is kept once: {0,5,9} and {0,7} merge to {0,5,7,9}.
        for (int i = 0; i < lists.size(); ++i)
            if (heads.at(i) < lists.at(i).size() && lists.at(i).at(heads.at(i))->time == smallest)
                ++heads[i];
        times.append(smallest);
    }

    // Keep the window, with the last time at or before its left edge.
    int first = 0;
    // With times {0,5,7,9}, from=6 and to=8, first is 1 and the result holds 5 and 7, while 9 lies
    // past to. When no time is at or before from, first stays 0.
    for (int i = 0; i < times.size(); ++i)
        if (double(times.at(i)) <= from)
            first = i;
    QList<ValueChange *> result;
    for (int i = first; i < times.size() && double(times.at(i)) <= to; ++i)
        result.append(scratchPool()->create(times.at(i), valueAt(times.at(i))));
    return result;
}

void Bus::addMember(Element *element)
{
    // The kind check is what makes the static_cast to Wave valid; null and other kinds are dropped
    // without notice.
    if (element && element->kind == WaveKind)
        members.append(static_cast<Wave *>(element));
}

void Bus::splitIntoBits()
{
    // Names without a closing bracket get no children.
    if (!name.endsWith(QLatin1Char(']')))
        return;
    const int open = name.lastIndexOf(QLatin1Char('['));
    const int close = name.lastIndexOf(QLatin1Char(']'));
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    const QString base = open >= 0 ? name.left(open) : name.left(close);
    // The lower bound is the text after the last colon. For data[7:0], base is data and lower is
    // 0, so an 8-wide bus makes data[0] to data[7] with bit indexes 0 to 7.
    const int lower = name.mid(colon + 1, close - colon - 1).toInt();
    for (int i = 0; i < width; ++i) {
        Wave *w = new Wave(QStringLiteral("id"), base + QLatin1Char('[') + QString::number(qint64(lower) + i) + QLatin1Char(']'), type, 1);
        w->setBus(this);
        w->setBitIndex(i);
        addChild(w);
    }
}
