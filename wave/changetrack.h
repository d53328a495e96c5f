#ifndef CHANGETRACK_H
#define CHANGETRACK_H

#include "changepool.h"
#include "valuechange.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The time stamps of one dump, in file order; changes refer to them by index.
using StampTable = std::vector<qint64>;

// The value changes of one identifier code, packed: per change a varint of
// (stamp step << 4 | tag) and the value's payload, with a checkpoint every
// 64 changes for searching. Records are made only when asked for and then
// kept, so every element sharing the track sees the same record.
class ChangeTrack
{
public:
    explicit ChangeTrack(std::shared_ptr<StampTable> stamps);
    ~ChangeTrack();
    ChangeTrack(const ChangeTrack &) = delete;
    ChangeTrack &operator=(const ChangeTrack &) = delete;

    // A copy to write to; the records made so far stay shared with this one.
    std::shared_ptr<ChangeTrack> clone(const std::shared_ptr<ChangeTrack> &self) const;

    // Appending, with the index of the change's time in the stamp table.
    void appendScalar(quint32 stamp, char value)            // 0 1 x X z Z
    {
        const int tag = scalarTags[static_cast<unsigned char>(value)];
        if (tag >= 0 && count < maxChanges && limit - out >= 11 && (count & 63) != 0) {
            putVarint((quint64(stamp - lastStamp) << 4) | unsigned(tag));
            lastStamp = stamp;
            ++count;
        } else if (tag >= 0) {
            beginChange(stamp, unsigned(tag));
        }
    }
    void appendNumber(quint32 stamp, quint32 value);        // shown as hex
    void appendBits(quint32 stamp, const char *digits, int n); // 0/1 digits kept as written
    void appendText(quint32 stamp, const char *utf8, int n);
    void append(qint64 time, const QString &value);          // from outside the reader
    void appendRecord(ValueChange *record);                  // lists the caller's record
    void squeeze();

    int size() const { return count; }
    qint64 timeAt(int i) const;
    QString valueAt(int i) const;
    ValueChange *record(int i);
    // Records from .. to (inclusive), made in one walk.
    void records(int from, int to, QList<ValueChange *> &out);
    // Last index in lo .. min(hi, n-1) whose time is at or before t; -1 when
    // the range is empty or t lies before the time at lo.
    int search(qint64 t, int lo, int hi) const;

    static constexpr int maxChanges = 0x7ffffff0;

    class Walker;

private:
    // Changes never straddle chunks; a lone jump byte ends a chunk's data.
    struct Chunk
    {
        std::uint8_t *data;
        size_t size;
    };
    struct Checkpoint
    {
        quint32 chunk;    // where the block's first change lies
        quint32 offset;
        quint32 base;     // stamp of the change before the block
        qint64 time;      // of the block's first change, so searches leave the stamp table alone
    };
    struct Cursor
    {
        const std::uint8_t *p;
        quint32 chunk;
        quint32 stamp;
        int index;
    };

    // Room for a change of up to n bytes; false when the track is full.
    bool beginChange(quint32 stamp, unsigned tag, size_t payload = 0);
    void room(size_t n);
    void putVarint(quint64 v)
    {
        while (v >= 0x80) {
            *out++ = std::uint8_t(v | 0x80);
            v >>= 7;
        }
        *out++ = std::uint8_t(v);
    }
    static const signed char scalarTags[256];
    Cursor cursorAt(int block) const;
    // Stands on change i with its header read.
    Cursor cursorTo(int i, unsigned &tag) const;
    // Reads the change under the cursor; the payload is left for value().
    void readHeader(Cursor &c, unsigned &tag) const;
    void skipPayload(Cursor &c, unsigned tag) const;
    QString value(const std::uint8_t *payload, unsigned tag) const;
    qint64 timeOf(quint32 stamp) const;
    // The record of change i, whose header has been read; made once.
    ValueChange *recordFor(int i, quint32 stamp, const std::uint8_t *payload, unsigned tag);

    std::shared_ptr<StampTable> stamps;
    std::vector<Chunk> chunks;
    std::uint8_t *out = nullptr;     // next byte to write
    std::uint8_t *limit = nullptr;   // last byte of the chunk, kept for the jump
    std::vector<Checkpoint> checkpoints;
    int count = 0;
    quint32 lastStamp = 0;

    std::unordered_map<int, ValueChange *> made;
    std::unique_ptr<ChangePool> pool;
    std::shared_ptr<const ChangeTrack> base; // keeps records shared with a clone's origin
};

// Walks a track forward through lo .. hi for ascending times. Each step goes
// on from where the last one stopped and leaps over whole checkpoint blocks,
// so it costs the log of the changes it passes and at most one block walked,
// not their number.
class ChangeTrack::Walker
{
public:
    // Stands on change lo; 0 <= lo <= hi < size().
    Walker(ChangeTrack &track, int lo, int hi);

    int index() const { return current.index; }
    // Time of the change after index(); only while index() < hi.
    qint64 nextTime() const { return times[ahead.stamp]; }
    // Moves to the last change in index() .. hi whose time is at or before t.
    int seek(qint64 t);
    ValueChange *record() { return track.recordFor(current.index, current.stamp, current.payload, current.tag); }

private:
    struct Here
    {
        int index;
        quint32 stamp;
        unsigned tag;
        const std::uint8_t *payload;
    };
    // The change ahead becomes the current one; the next is read ahead.
    void take();

    ChangeTrack &track;
    const qint64 *times; // the stamp table does not grow while a walk lasts
    int hi;
    Here current;
    unsigned aheadTag = 0; // before ahead: the constructor sets both at once
    Cursor ahead;          // header of change index() + 1 read, while index() < hi
};

#endif
