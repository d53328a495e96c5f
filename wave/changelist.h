#ifndef CHANGELIST_H
#define CHANGELIST_H

#include "valuechange.h"

#include <QList>
#include <QString>

#include <iterator>
#include <memory>

class ChangeTrack;

// The value changes of an element, ascending by time, read like a list of
// record pointers. Elements with the same identifier code share one packed
// track, so they list the very same records; a record is made when it is
// first asked for and lives as long as the last element sharing it.
class ChangeList
{
public:
    ChangeList();
    explicit ChangeList(std::shared_ptr<ChangeTrack> track);
    ~ChangeList();
    ChangeList(const ChangeList &other);
    ChangeList &operator=(const ChangeList &other);

    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    ValueChange *at(int i) const;      // null out of range
    ValueChange *operator[](int i) const { return at(i); }
    ValueChange *value(int i) const { return at(i); }
    ValueChange *first() const { return at(0); }
    ValueChange *last() const { return at(size() - 1); }

    // Time and value of a change without making its record.
    qint64 timeAt(int i) const;
    QString valueOf(int i) const;
    // Last index in lo .. min(hi, n-1) at or before t (see findChangeIndexIn).
    int search(qint64 t, int lo, int hi) const;
    // Records from .. to, inclusive.
    QList<ValueChange *> records(int from, int to) const;
    QList<ValueChange *> toList() const { return records(0, size() - 1); }

    void append(ValueChange *record);                 // lists the caller's record
    void append(qint64 time, const QString &value);   // makes a record of its own

    bool sharesTrackWith(const ChangeList &other) const;
    bool operator==(const ChangeList &other) const;
    bool operator!=(const ChangeList &other) const { return !(*this == other); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ValueChange *;
        using difference_type = int;
        using pointer = ValueChange *const *;
        using reference = ValueChange *;
        const_iterator(const ChangeList *list, int i) : list(list), i(i) {}
        ValueChange *operator*() const { return list->at(i); }
        const_iterator &operator++() { ++i; return *this; }
        const_iterator &operator--() { --i; return *this; }
        const_iterator operator+(int n) const { return const_iterator(list, i + n); }
        int operator-(const const_iterator &o) const { return i - o.i; }
        bool operator==(const const_iterator &o) const { return i == o.i && list == o.list; }
        bool operator!=(const const_iterator &o) const { return !(*this == o); }
    private:
        const ChangeList *list;
        int i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    std::shared_ptr<ChangeTrack> track() const { return d; }

private:
    ChangeTrack *writable();

    std::shared_ptr<ChangeTrack> d;
};

#endif
