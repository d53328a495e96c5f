/*
 * Lets a one-bit variable stand for one bit of a bus. With a parent bus set, its values are cut
 * from the bus's values at bitIndex; otherwise Element's own changes are used.
 */
#include "wave.h"

#include "bus.h"
#include "changepool.h"
#include "signalsearch.h"

Wave::Wave(const QString &id, const QString &name, const QString &type, int width)
    : Element(WaveKind, id, name, type, width)
{
}

bool Wave::isBusBit() const
{
    return parentBus != nullptr;
}

QList<ValueChange *> Wave::visibleChanges(double from, double to, double scale) const
{
    if (!parentBus)
        return Element::visibleChanges(from, to, scale);
    clearScratch();
    QList<ValueChange *> result;
    const QList<ValueChange *> busChanges = parentBus->visibleChanges(from, to, scale);
    QString previous;
    for (const ValueChange *c : busChanges) {
        const QString bit = bitOfValue(c->value, bitIndex);
        // Only bus changes that alter this bit become records, and the first change is always
        // kept.
        if (result.isEmpty() || bit != previous) {
            result.append(scratchPool()->create(c->time, bit));
            previous = bit;
        }
    }
    return result;
}

QString Wave::valueAt(qint64 time) const
{
    if (parentBus)
        return bitOfValue(parentBus->valueAt(time), bitIndex);
    return Element::valueAt(time);
}

void Wave::setBus(Bus *bus)
{
    parentBus = bus;
}

void Wave::setBitIndex(int index)
{
    bitIndex = index;
}
