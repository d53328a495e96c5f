#ifndef WAVE_H
#define WAVE_H

#include "element.h"

class Bus;

// A one-bit variable; with a parent bus it reads its bit from the bus.
class Wave : public Element
{
    Q_OBJECT
public:
    Wave(const QString &id, const QString &name, const QString &type, int width);

    bool isBusBit() const override;
    QList<ValueChange *> visibleChanges(double from, double to, double scale) const override;
    QString valueAt(qint64 time) const override;

    void setBus(Bus *bus);
    void setBitIndex(int index);

    Bus *parentBus = nullptr;   // not owned
    int bitIndex = 0;
};

#endif
