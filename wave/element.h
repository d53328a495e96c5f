#ifndef ELEMENT_H
#define ELEMENT_H

#include "changelist.h"
#include "valuechange.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class ChangePool;

// A node of a loaded dump: the root (kind -1), a scope (0), a vector
// variable called a bus (1) or a one-bit variable called a wave (2).
// An element owns its children. Its changes are shared with every element
// of the same identifier code.
class Element : public QObject
{
    Q_OBJECT
public:
    enum Kind { Unset = -1, Scope = 0, BusKind = 1, WaveKind = 2 };

    Element();
    Element(int kind, const QString &id, const QString &name, const QString &type, int width);
    // The copy lists the same children and records; it does not own the
    // children, so destroying both never destroys a child twice.
    Element(const Element &other);
    ~Element() override;

    virtual bool isBusBit() const;
    // The changes to draw for the window from .. to at scale pixels per time
    // unit, thinned to about one change per pixel.
    virtual QList<ValueChange *> visibleChanges(double from, double to, double scale) const;
    // The value in effect at a time; empty before the first change.
    virtual QString valueAt(qint64 time) const;

    // Lists a record made elsewhere (by a pool this element shares, see
    // sharePool, or one that outlives the element).
    void addChange(ValueChange *change);
    void addChild(Element *child);
    // Makes a record of this element's own and appends it.
    void addValue(qint64 time, const QString &value);
    // Keeps the pool alive as long as this element lives.
    void sharePool(const std::shared_ptr<ChangePool> &pool);

    QList<ValueChange *> changesBetween(double from, double to) const;
    int findValue(int start, qint64 from, qint64 to, int count, const QString &text) const;

    int kind;
    QString id;      // identifier code; a scope keeps its name here
    QString name;    // reference name; "name" for scopes and the root
    QString type;    // variable or scope type
    int width;
    QList<Element *> children;       // owned
    ChangeList changes;              // ascending by time, shared per identifier code

protected:
    // Records built for a returned list (groups); valid until the next call.
    ChangePool *scratchPool() const;
    void clearScratch() const;

private:
    std::vector<std::shared_ptr<ChangePool>> pools;
    mutable std::unique_ptr<ChangePool> scratch;
    bool ownsChildren = true;
};

#endif
