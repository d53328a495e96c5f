/*
 * Finds changes by time, either by binary search over a list of records or by handing off to the
 * packed list's own search. It also picks bits out of binary value strings, turns them into hex,
 * finds C strings in lists and builds group buses.
 */
#include "signalsearch.h"

#include "bus.h"
#include "element.h"

#include <cstring>

int findChangeIndex(const QList<ValueChange *> &changes, qint64 t)
{
    return findChangeIndexIn(changes, t, 0, changes.size() - 1);
}

int findChangeIndexIn(const QList<ValueChange *> &changes, qint64 t, int lo, int hi)
{
    const int upper = qMin(hi, changes.size() - 1);
    if (upper < 0)
        return -1;
    if (lo < 0)
        lo = 0;
    // Past this point the answer lies in lo .. upper, and the last change is handled at once.
    if (lo > upper || t < changes.at(lo)->time)
        return -1;
    if (t >= changes.at(upper)->time)
        return upper;
    hi = upper;
    int mid = lo + (hi - lo) / 2;
    // Keeps time at lo <= t < time at hi and stops when hi is lo + 1, where mid equals lo. For
    // times 0, 10, 20, 30 and t = 25: mid 1, lo 1; mid 2, lo 2; mid stays 2, so the result is 2. A
    // time equal to t moves lo right, so the last of equal times wins.
    while (lo < mid) {
        if (t < changes.at(mid)->time)
            hi = mid;
        else
            lo = mid;
        mid = lo + (hi - lo) / 2;
    }
    return mid;
}

int findChangeIndex(const ChangeList &changes, qint64 t)
{
    return changes.search(t, 0, changes.size() - 1);
}

int findChangeIndexIn(const ChangeList &changes, qint64 t, int lo, int hi)
{
    return changes.search(t, lo, hi);
}

QList<int> indexesOf(const QStringList &list, const QString &s)
{
    QList<int> result;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) == s)
            result.append(i);
    return result;
}

QString bitOfValue(const QString &value, int bit)
{
    // The first character is the prefix; the rest holds the digits, with bit 0 rightmost.
    const QString rest = value.mid(1);
    const int n = rest.size();
    if (bit >= 0 && bit <= n - 1)
        return QString(rest.at(n - 1 - bit));
    // Beyond the width, a leading x or z repeats and anything else, even 1, gives 0. For "b1x0",
    // bit 1 is "x" and bit 5 is "0".
    if (n == 0)
        return QStringLiteral("0");
    const QChar left = rest.at(0);
    if (left == QLatin1Char('x') || left == QLatin1Char('X'))
        return QStringLiteral("x");
    if (left == QLatin1Char('z') || left == QLatin1Char('Z'))
        return QStringLiteral("z");
    return QStringLiteral("0");
}

QString binaryToHex(const QString &value)
{
    if (value.contains(QLatin1Char('x'), Qt::CaseInsensitive)
        || value.contains(QLatin1Char('z'), Qt::CaseInsensitive))
        return value;
    bool ok = false;
    // An unparsable or over-64-bit value fails and comes back unchanged; "b1010" becomes "ha".
    const quint64 number = value.mid(1).toULongLong(&ok, 2);
    if (!ok)
        return value;
    return QLatin1Char('h') + QString::number(number, 16);
}

int indexOfText(const QList<const char *> &list, const char *s)
{
    // A null entry or a null s never matches.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) && s && std::strcmp(list.at(i), s) == 0)
            return i;
    return -1;
}

QList<int> indexesOfText(const QList<const char *> &list, const char *s)
{
    QList<int> result;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) && s && std::strcmp(list.at(i), s) == 0)
            result.append(i);
    return result;
}

Bus *makeGroupBus(const QList<Element *> &elements, const QString &name)
{
    // The bus's width is the number of members, and its id and type are fixed strings.
    Bus *bus = new Bus(QStringLiteral("id"), name, QStringLiteral("type"), elements.size());
    for (Element *e : elements)
        bus->addMember(e);
    return bus;
}
