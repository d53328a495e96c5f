/*
 * Splits a QIODevice into lines held in one buffer, where begin is the start of the unread line,
 * scan is how far a newline has been searched for, and end is the count of bytes filled. A
 * returned line points into the buffer and loses its trailing carriage returns; a later call may
 * move or replace that buffer. A final line without a newline is still returned.
 */
#include "vcdlinereader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

VcdLineReader::VcdLineReader(QIODevice *device, int blockSize)
    : device(device), blockSize(blockSize)
{
    // A small file needs no large buffer.
    const qint64 size = device->isSequential() ? -1 : device->size();
    // Example: a 10000-byte file with a 1048576-byte block gets a block of 65536 bytes, and a
    // 200000-byte file gets 200001.
    if (size >= 0 && size < blockSize)
        this->blockSize = int(std::max<qint64>(size + 1, 65536));
}

VcdLineReader::~VcdLineReader() = default;

void VcdLineReader::makeRoom()
{
    // The unread partial line moves to the front so that new data can follow it.
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, size_t(end - begin));
        end -= begin;
        scan -= begin;
        begin = 0;
    }
    if (capacity - end >= blockSize)
        return;
    // A line longer than a block makes the buffer grow by doubling, so even
    // one huge line is read in linear time.
    long long wanted = capacity < 1 ? blockSize : capacity * 2;
    // Example: with capacity 1048576, end 1048576 and block 1048576, doubling gives 2097152, which
    // leaves one block free, so the loop stops.
    while (wanted - end < blockSize)
        wanted *= 2;
    std::unique_ptr<char[]> bigger(new char[size_t(wanted)]);
    if (end > 0)
        std::memcpy(bigger.get(), buffer.get(), size_t(end));
    buffer = std::move(bigger);
    capacity = wanted;
}

bool VcdLineReader::nextSlow(const char *&line, int &length)
{
    for (;;) {
        if (scan < end) {
            const char *start = buffer.get() + scan;
            const void *nl = std::memchr(start, '\n', size_t(end - scan));
            if (nl) {
                const char *lineEnd = static_cast<const char *>(nl);
                line = buffer.get() + begin;
                long long n = lineEnd - line;
                // The next search starts just past the newline.
                begin = scan = (lineEnd - buffer.get()) + 1;
                while (n > 0 && line[n - 1] == '\r')
                    --n;
                length = n > 0x7fffffff ? 0x7fffffff : int(n);
                return true;
            }
            scan = end;
        }
        if (atEnd) {
            if (begin >= end)
                return false;
            line = buffer.get() + begin;
            long long n = end - begin;
            begin = scan = end;
            while (n > 0 && line[n - 1] == '\r')
                --n;
            length = n > 0x7fffffff ? 0x7fffffff : int(n);
            return true;
        }
        makeRoom();
        const qint64 got = device->read(buffer.get() + end, blockSize);
        // A read error counts as the end of input, just as zero bytes read does.
        if (got <= 0)
            atEnd = true;
        else
            end += got;
    }
}
