/*
 * Presents a shared ChangeTrack as a list. Reads go straight to the track and answer 0, null, an
 * empty string or -1 when there is no track or the index is out of range. Every append goes
 * through writable, which creates a track on first use and copies a shared one before it is
 * changed.
 */
#include "changelist.h"

#include "changetrack.h"

ChangeList::ChangeList() = default;

ChangeList::ChangeList(std::shared_ptr<ChangeTrack> track)
    : d(std::move(track))
{
}

ChangeList::~ChangeList() = default;
ChangeList::ChangeList(const ChangeList &other) = default;
ChangeList &ChangeList::operator=(const ChangeList &other) = default;

int ChangeList::size() const
{
    return d ? d->size() : 0;
}

ValueChange *ChangeList::at(int i) const
{
    // The track builds the record on first request and keeps it, so repeated calls return the same
    // pointer.
    return d && i >= 0 && i < d->size() ? d->record(i) : nullptr;
}

qint64 ChangeList::timeAt(int i) const
{
    return d && i >= 0 && i < d->size() ? d->timeAt(i) : 0;
}

QString ChangeList::valueOf(int i) const
{
    return d && i >= 0 && i < d->size() ? d->valueAt(i) : QString();
}

int ChangeList::search(qint64 t, int lo, int hi) const
{
    return d ? d->search(t, lo, hi) : -1;
}

QList<ValueChange *> ChangeList::records(int from, int to) const
{
    QList<ValueChange *> out;
    if (d)
        d->records(from, to, out);
    return out;
}

ChangeTrack *ChangeList::writable()
{
    // A fresh track gets a stamp table of its own, while a clone keeps sharing the original's
    // table.
    if (!d)
        d = std::make_shared<ChangeTrack>(std::make_shared<StampTable>());
    else if (d.use_count() > 1)
        d = d->clone(d); // another element lists these changes too
    return d.get();
}

void ChangeList::append(ValueChange *record)
{
    if (record)
        writable()->appendRecord(record);
}

void ChangeList::append(qint64 time, const QString &value)
{
    writable()->append(time, value);
}

bool ChangeList::sharesTrackWith(const ChangeList &other) const
{
    return d && d == other.d;
}

bool ChangeList::operator==(const ChangeList &other) const
{
    // Lists on different tracks count as equal only when each index yields the very same record
    // object, as when both appended the same caller records. The comparison builds records on both
    // sides.
    if (d == other.d)
        return true;
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}
