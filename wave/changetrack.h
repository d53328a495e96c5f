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
        quint32 stamp;    // stamp of the block's first change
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
    // Reads the change under the cursor; the payload is left for value().
    void readHeader(Cursor &c, unsigned &tag) const;
    void skipPayload(Cursor &c, unsigned tag) const;
    QString value(const std::uint8_t *payload, unsigned tag) const;
    qint64 timeOf(quint32 stamp) const;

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

#endif
