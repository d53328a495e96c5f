/*
 * Stores an element's value changes as a compact byte stream. Each change is a varint header,
 * holding the step from the previous time stamp and a 4-bit tag, followed by a payload that
 * depends on the tag. The stream is written into chunks that grow and never move. Times live in a
 * StampTable that clones share. Every 64th change leaves a checkpoint holding its position, the
 * stamp before it and its time, so reads start at the nearest checkpoint and walk forward.
 * ValueChange records are built only when asked for, remembered in made, and owned by a pool made
 * on first use.
 */
#include "changetrack.h"

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int blockShift = 6; // 64 changes between checkpoints
constexpr int blockSize = 1 << blockShift;

// Tags 0 to 5 are the scalar characters in scalarChars order and carry no payload. Number carries
// one varint. Utf8, Bits and Utf16 carry a count varint followed by bytes, packed bits or 2-byte
// units.
enum Tag : unsigned { Scalar0 = 0, Number = 6, Utf8 = 7, Bits = 8, Utf16 = 9 };
// A header of exactly 15 (tag 15, no step) is never a change: go on in the next chunk.
constexpr std::uint8_t jumpByte = 0x0f;
constexpr size_t firstChunk = 256;
constexpr size_t largestChunk = 65536;

const char scalarChars[] = "01xXzZ";

// Gives a single character's tag 0 to 5 by its position in scalarChars, or -1 when it is not one
// of them.
int scalarTag(QChar c)
{
    for (int i = 0; i < 6; ++i)
        if (c == QLatin1Char(scalarChars[i]))
            return i;
    return -1;
}

// Literals, so a scalar value costs no allocation and no reference count.
const QString &scalarText(unsigned tag)
{
    static const QString texts[6] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("x"),
                                     QStringLiteral("X"), QStringLiteral("z"), QStringLiteral("Z")};
    return texts[tag];
}

// Reads 7 bits per byte, low group first, until a byte lacks the 0x80 flag or 64 bits have been
// read, and advances p past what it read. Bytes 0xAC 0x02 give 44 + 2*128 = 300.
inline quint64 readVarint(const std::uint8_t *&p)
{
    quint64 v = 0;
    int shift = 0;
    std::uint8_t b;
    do {
        b = *p++;
        v |= quint64(b & 0x7f) << shift;
        shift += 7;
    } while ((b & 0x80) && shift < 64);
    return v;
}

// Uppercase hex with no leading zeros and at least one digit: 0 gives "0", and 255 gives "FF".
QString hexText(quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    int n = 1;
    while (n < 8 && (value >> (4 * n)) != 0)
        ++n;
    QString s(n, Qt::Uninitialized);
    QChar *out = s.data();
    for (int i = n - 1; i >= 0; --i, value >>= 4)
        out[i] = QLatin1Char(digits[value & 0xf]);
    return s;
}

} // namespace

ChangeTrack::ChangeTrack(std::shared_ptr<StampTable> stamps)
    : stamps(std::move(stamps))
{
}

ChangeTrack::~ChangeTrack()
{
    for (const Chunk &c : chunks)
        std::free(c.data);
}

// Copies every chunk byte for byte and re-bases out and limit to the same offsets in the new last
// chunk; checkpoints stay valid because they hold offsets, not pointers. The copy holds the
// original through base, because records listed in made may live in the original's pool.
std::shared_ptr<ChangeTrack> ChangeTrack::clone(const std::shared_ptr<ChangeTrack> &self) const
{
    auto copy = std::make_shared<ChangeTrack>(stamps);
    for (const Chunk &c : chunks) {
        Chunk d{static_cast<std::uint8_t *>(std::malloc(c.size)), c.size};
        if (!d.data)
            throw std::bad_alloc();
        std::memcpy(d.data, c.data, c.size);
        copy->chunks.push_back(d);
    }
    if (!chunks.empty()) {
        copy->out = copy->chunks.back().data + (out - chunks.back().data);
        copy->limit = copy->chunks.back().data + (limit - chunks.back().data);
    }
    copy->checkpoints = checkpoints;
    copy->count = count;
    copy->lastStamp = lastStamp;
    copy->made = made;
    copy->base = self;
    return copy;
}

// Ensures n bytes fit before limit, which stops one byte short of the chunk's end so that a jump
// byte always has room. When they do not fit, the old chunk is closed with that byte and a new
// chunk of at least n + 1 bytes is opened.
void ChangeTrack::room(size_t n)
{
    if (out && size_t(limit - out) >= n)
        return;
    if (out)
        *out = jumpByte;
    // Chunks grow up to a fixed size and never move, so nothing is copied
    // and the heap stays in one piece while a dump is read.
    size_t size = chunks.empty() ? firstChunk : std::min(chunks.back().size * 2, largestChunk);
    size = std::max(size, n + 1);
    Chunk c{static_cast<std::uint8_t *>(std::malloc(size)), size};
    if (!c.data)
        throw std::bad_alloc();
    chunks.push_back(c);
    out = c.data;
    limit = c.data + size - 1;
}

const signed char ChangeTrack::scalarTags[256] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    0,  1,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // '0' '1'
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, 3,  -1, 5,  -1, -1, -1, -1, -1, // 'X' 'Z'
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, 2,  -1, 4,  -1, -1, -1, -1, -1, // 'x' 'z'
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

// Writes the header of change number count, or returns false and writes nothing once maxChanges is
// reached. The checkpoint is taken after room, so it points into the chunk that holds this header.
// It saves lastStamp from before this change, because the header stores only the step from it.
// Example: previous stamp 4, stamp 6 and tag 1 give the header (2<<4)|1 = 33, one byte.
bool ChangeTrack::beginChange(quint32 stamp, unsigned tag, size_t payload)
{
    if (count >= maxChanges)
        return false;
    room(11 + payload);
    if ((count & (blockSize - 1)) == 0)
        checkpoints.push_back({quint32(chunks.size() - 1), quint32(out - chunks.back().data), lastStamp, timeOf(stamp)});
    putVarint((quint64(stamp - lastStamp) << 4) | tag);
    lastStamp = stamp;
    ++count;
    return true;
}

void ChangeTrack::appendNumber(quint32 stamp, quint32 value)
{
    if (!beginChange(stamp, Number, 5))
        return;
    putVarint(value);
}

// Packs one bit per digit, first digit in the high bit of the first byte, so "101" is stored as
// n=3 followed by the byte 0xA0. Only a '1' digit sets a bit, and value decodes every clear bit as
// '0'.
void ChangeTrack::appendBits(quint32 stamp, const char *digits, int n)
{
    const size_t packed = (size_t(n) + 7) / 8;
    if (!beginChange(stamp, Bits, 10 + packed))
        return;
    putVarint(quint64(n));
    std::memset(out, 0, packed);
    for (int i = 0; i < n; ++i)
        if (digits[i] == '1')
            out[i >> 3] |= std::uint8_t(0x80u >> (i & 7));
    out += packed;
}

void ChangeTrack::appendText(quint32 stamp, const char *utf8, int n)
{
    if (!beginChange(stamp, Utf8, 10 + size_t(n)))
        return;
    putVarint(quint64(n));
    if (n)
        std::memcpy(out, utf8, size_t(n));
    out += n;
}

// The time joins the shared stamp table unless it equals the last entry, so times must come in
// non-decreasing order across all tracks sharing the table; the stamp is the time's index there. A
// one-character value among 01xXzZ is stored as its tag alone, and anything else as its UTF-16
// units.
void ChangeTrack::append(qint64 time, const QString &value)
{
    if (stamps->empty() || stamps->back() != time)
        stamps->push_back(time);
    const quint32 stamp = quint32(stamps->size() - 1);
    const int scalar = value.size() == 1 ? scalarTag(value.at(0)) : -1;
    if (scalar >= 0) {
        beginChange(stamp, unsigned(scalar));
        return;
    }
    const size_t n = size_t(value.size()) * sizeof(QChar);
    if (!beginChange(stamp, Utf16, 10 + n))
        return;
    putVarint(quint64(value.size()));
    if (n)
        std::memcpy(out, value.constData(), n);
    out += n;
}

// The caller's record is registered for the new index only if the change was stored, so record(i)
// then returns that object instead of building another.
void ChangeTrack::appendRecord(ValueChange *record)
{
    const int before = count;
    append(record->time, record->value);
    if (count > before)
        made[count - 1] = record;
}

void ChangeTrack::squeeze()
{
    checkpoints.shrink_to_fit();
    if (chunks.empty())
        return;
    // The last chunk keeps its data and the byte for a later jump.
    Chunk &last = chunks.back();
    // Keeping 12 bytes past out leaves limit 11 bytes ahead of out.
    const size_t keep = size_t(out - last.data) + 12;
    if (keep >= last.size)
        return;
    // If realloc fails, the chunk stays as it was. If it moves the data, out and limit are
    // re-based, and checkpoints need no change because they store offsets.
    if (void *shrunk = std::realloc(last.data, keep)) {
        const size_t at = size_t(out - last.data);
        last.data = static_cast<std::uint8_t *>(shrunk);
        last.size = keep;
        out = last.data + at;
        limit = last.data + keep - 1;
    }
}

// The cursor's stamp starts at the stamp before the block's first change, because readHeader adds
// each header's step to it.
ChangeTrack::Cursor ChangeTrack::cursorAt(int block) const
{
    const Checkpoint &cp = checkpoints[size_t(block)];
    return Cursor{chunks[cp.chunk].data + cp.offset, cp.chunk, cp.base, block << blockShift};
}

// A jump byte sends the cursor to the start of the next chunk before the header is read.
void ChangeTrack::readHeader(Cursor &c, unsigned &tag) const
{
    if (*c.p == jumpByte)
        c.p = chunks[++c.chunk].data;
    const quint64 v = readVarint(c.p);
    tag = unsigned(v & 0xf);
    c.stamp += quint32(v >> 4);
}

// Moves p past the payload of tag; scalar tags have none, so p stays put.
void ChangeTrack::skipPayload(Cursor &c, unsigned tag) const
{
    switch (tag) {
    case Number:
        readVarint(c.p);
        break;
    case Utf8:
        c.p += readVarint(c.p);
        break;
    case Bits:
        c.p += (readVarint(c.p) + 7) / 8;
        break;
    case Utf16:
        c.p += readVarint(c.p) * sizeof(QChar);
        break;
    default:
        break;
    }
}

// Decodes the payload at p without moving any cursor. Number values come back as hex text.
QString ChangeTrack::value(const std::uint8_t *p, unsigned tag) const
{
    switch (tag) {
    case Number:
        return hexText(quint32(readVarint(p)));
    case Utf8: {
        const int n = int(readVarint(p));
        return QString::fromUtf8(reinterpret_cast<const char *>(p), n);
    }
    case Bits: {
        const int n = int(readVarint(p));
        QString s(n, Qt::Uninitialized);
        QChar *out = s.data();
        for (int i = 0; i < n; ++i)
            out[i] = QLatin1Char((p[i >> 3] & (0x80u >> (i & 7))) ? '1' : '0');
        return s;
    }
    case Utf16: {
        const int n = int(readVarint(p));
        QString s(n, Qt::Uninitialized);
        if (n)
            std::memcpy(static_cast<void *>(s.data()), p, size_t(n) * sizeof(QChar));
        return s;
    }
    default:
        return tag < 6 ? scalarText(tag) : QString();
    }
}

qint64 ChangeTrack::timeOf(quint32 stamp) const
{
    return (*stamps)[stamp];
}

// Starts at the checkpoint of i's block and skips at most 63 earlier changes; i must be below
// count.
ChangeTrack::Cursor ChangeTrack::cursorTo(int i, unsigned &tag) const
{
    Cursor c = cursorAt(i >> blockShift);
    for (;;) {
        readHeader(c, tag);
        if (c.index == i)
            return c;
        skipPayload(c, tag);
        ++c.index;
    }
}

qint64 ChangeTrack::timeAt(int i) const
{
    unsigned tag;
    return timeOf(cursorTo(i, tag).stamp);
}

QString ChangeTrack::valueAt(int i) const
{
    unsigned tag;
    const Cursor c = cursorTo(i, tag);
    return value(c.p, tag);
}

// Creates the pool on first use. A record built here lives as long as that pool.
ValueChange *ChangeTrack::recordFor(int i, quint32 stamp, const std::uint8_t *payload, unsigned tag)
{
    const auto found = made.find(i);
    if (found != made.end())
        return found->second;
    if (!pool)
        pool.reset(new ChangePool);
    ValueChange *r = pool->create(timeOf(stamp), value(payload, tag));
    made.emplace(i, r);
    return r;
}

// Checking made first spares the walk when the record already exists.
ValueChange *ChangeTrack::record(int i)
{
    const auto found = made.find(i);
    if (found != made.end())
        return found->second;
    unsigned tag;
    const Cursor c = cursorTo(i, tag);
    return recordFor(i, c.stamp, c.p, tag);
}

// Clamps the range to the existing changes and walks from the checkpoint of from's block, so
// changes before from are only skipped: from=70 starts at 64 and skips 64 to 69.
void ChangeTrack::records(int from, int to, QList<ValueChange *> &out)
{
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    if (from > to)
        return;
    out.reserve(out.size() + to - from + 1);
    Cursor c = cursorAt(from >> blockShift);
    unsigned tag;
    for (; c.index <= to; ++c.index) {
        readHeader(c, tag);
        if (c.index >= from)
            out.append(recordFor(c.index, c.stamp, c.p, tag));
        skipPayload(c, tag);
    }
}

// Returns -1 when the range is empty or t is before lo's time, and upper when t is at or after
// upper's time. Otherwise t lies before upper's time, so the walk stops short of upper. Example:
// with times 0, 10, 20, 30 and t=25, the result is 2.
int ChangeTrack::search(qint64 t, int lo, int hi) const
{
    const int upper = std::min(hi, count - 1);
    if (upper < 0)
        return -1;
    lo = std::max(lo, 0);
    if (lo > upper || t < timeAt(lo))
        return -1;
    if (t >= timeAt(upper))
        return upper;
    // The last block starting at or before t, then a walk inside it.
    int first = lo >> blockShift;
    int last = upper >> blockShift;
    while (first < last) {
        // mid is rounded up so that first = mid always moves and the loop ends.
        const int mid = first + (last - first + 1) / 2;
        if (checkpoints[size_t(mid)].time <= t)
            first = mid;
        else
            last = mid - 1;
    }
    Cursor c = cursorAt(first);
    unsigned tag;
    int found = lo;
    for (; c.index < upper; ++c.index) {
        readHeader(c, tag);
        if (c.index >= lo) {
            if (timeOf(c.stamp) > t)
                break;
            found = c.index;
        }
        skipPayload(c, tag);
    }
    return found;
}

// Walks lo .. hi forward. current is the change in effect, and ahead is the next header, already
// read, so its time can be checked before its payload. The walker keeps the stamp table's data
// pointer, so it relies on nothing being appended to that table while it is in use.
ChangeTrack::Walker::Walker(ChangeTrack &track, int lo, int hi)
    : track(track), times(track.stamps->data()), hi(hi), ahead(track.cursorTo(lo, aheadTag))
{
    take();
}

void ChangeTrack::Walker::take()
{
    current = Here{ahead.index, ahead.stamp, aheadTag, ahead.p};
    // At hi, ahead is not advanced and stays equal to current, which seek checks first.
    if (current.index < hi) {
        track.skipPayload(ahead, aheadTag);
        ++ahead.index;
        track.readHeader(ahead, aheadTag);
    }
}

// Returns the index of the last change at or before t, moving only forward, so successive calls
// need non-decreasing t. When the next change is not yet due, the walker stays put.
int ChangeTrack::Walker::seek(qint64 t)
{
    if (current.index >= hi || times[ahead.stamp] > t)
        return current.index;
    // The change ahead is due. When later blocks start at or before t, leap
    // to the last of them: gallop, then halve.
    const std::vector<Checkpoint> &points = track.checkpoints;
    const int lastBlock = hi >> blockShift;
    const int block = ahead.index >> blockShift;
    if (block < lastBlock && points[size_t(block + 1)].time <= t) {
        int lo = block + 1;
        int step = 1;
        // Doubles the step over checkpoints while they start at or before t, then halves the
        // bracket, so a leap over many blocks costs a few checkpoint reads instead of a walk
        // through every change.
        while (step <= lastBlock - lo && points[size_t(lo + step)].time <= t) {
            lo += step;
            step *= 2;
        }
        int top = std::min(lastBlock, lo + step - 1);
        while (lo < top) {
            const int mid = lo + (top - lo + 1) / 2;
            if (points[size_t(mid)].time <= t)
                lo = mid;
            else
                top = mid - 1;
        }
        // The leap lands on a block's first change, whose time is at or before t, so the loop
        // below takes it at once.
        ahead = track.cursorAt(lo);
        track.readHeader(ahead, aheadTag);
    }
    do
        take();
    while (current.index < hi && times[ahead.stamp] <= t);
    return current.index;
}
