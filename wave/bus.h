#ifndef BUS_H
#define BUS_H

#include "element.h"

class Wave;

// A vector variable, or a group whose value is made of member waves.
class Bus : public Element
{
    Q_OBJECT
public:
    Bus(const QString &id, const QString &name, const QString &type, int width);

    bool isBusBit() const override;
    QList<ValueChange *> visibleChanges(double from, double to, double scale) const override;
    QString valueAt(qint64 time) const override;

    // Only waves (kind 2) become members; they are not owned.
    void addMember(Element *element);
    // For a name like data[7:0], one child wave per bit.
    void splitIntoBits();

    QList<Wave *> members;
};

#endif
