#ifndef SIGNALSEARCH_H
#define SIGNALSEARCH_H

#include "changelist.h"
#include "valuechange.h"

#include <QList>
#include <QString>
#include <QStringList>

class Bus;
class Element;

// Index of the last change at or before t; -1 before the first change or on
// an empty list. Equal times give the last of them.
int findChangeIndex(const QList<ValueChange *> &changes, qint64 t);
// The same search confined to lo .. min(hi, n-1).
int findChangeIndexIn(const QList<ValueChange *> &changes, qint64 t, int lo, int hi);
// The same on an element's packed changes, without making records.
int findChangeIndex(const ChangeList &changes, qint64 t);
int findChangeIndexIn(const ChangeList &changes, qint64 t, int lo, int hi);

QList<int> indexesOf(const QStringList &list, const QString &s);
// Bit of a "b"-prefixed binary value, bit 0 rightmost, left-extended.
QString bitOfValue(const QString &value, int bit);
QString binaryToHex(const QString &value);
int indexOfText(const QList<const char *> &list, const char *s);
QList<int> indexesOfText(const QList<const char *> &list, const char *s);
// A new bus grouping the given waves; the caller owns it, not its members.
Bus *makeGroupBus(const QList<Element *> &elements, const QString &name);

#endif
