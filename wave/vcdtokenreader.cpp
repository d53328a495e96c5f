/*
 * Supplies the slow path of the inline next(). nextSlow finishes a token that runs into the end of
 * the bytes read. Before each block is read, it calls makeRoom to move spent bytes out of the
 * buffer, and dropped keeps offset() a position in the file.
 */
#include "vcdtokenreader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

VcdTokenReader::VcdTokenReader(QIODevice *device, int blockSize)
    : device(device), blockSize(blockSize)
{
    // A small file needs no large buffer.
    const qint64 size = device->isSequential() ? -1 : device->size();
    // A 1000-byte file is read in one 65536-byte block, while a sequential device keeps the given
    // block size.
    if (size >= 0 && size < blockSize)
        this->blockSize = int(std::max<qint64>(size + 1, 65536));
}

VcdTokenReader::~VcdTokenReader() = default;

void VcdTokenReader::makeRoom()
{
    // Bytes before scan are spent, but a pinned earlier token must survive the move, so it limits
    // what is dropped.
    const long long keep = pinned >= 0 ? std::min(pinned, scan) : scan;
    if (keep > 0) {
        std::memmove(buffer.get(), buffer.get() + keep, size_t(end - keep));
        end -= keep;
        scan -= keep;
        dropped += keep;
        if (pinned >= 0)
            pinned -= keep;
    }
    if (capacity - end >= blockSize)
        return;
    // A token longer than a block makes the buffer grow by doubling, so even
    // one huge token is read in linear time.
    long long wanted = capacity < 1 ? blockSize : capacity * 2;
    while (wanted - end < blockSize)
        wanted *= 2;
    std::unique_ptr<char[]> bigger(new char[size_t(wanted)]);
    if (end > 0)
        std::memcpy(bigger.get(), buffer.get(), size_t(end));
    buffer = std::move(bigger);
    capacity = wanted;
}

bool VcdTokenReader::nextSlow(const char *&token, int &length)
{
    long long searched = 0; // bytes of a cut token already known not to be white space
    for (;;) {
        const char *data = buffer.get();
        while (scan < end && isSpace(data[scan]))
            ++scan;
        if (scan < end) {
            // Skips the bytes of a cut token that an earlier pass already checked; the byte at
            // scan is not white space, hence at least 1.
            long long j = scan + std::max(1LL, searched);
            while (j < end && !isSpace(data[j]))
                ++j;
            // A token that touches the end of the bytes read may go on in the next block, unless
            // the input has ended.
            if (j < end || atEnd) {
                token = data + scan;
                last = scan;
                const long long n = j - scan;
                length = n > 0x7fffffff ? 0x7fffffff : int(n);
                scan = j < end ? j + 1 : j;
                return true;
            }
            searched = j - scan;
        } else {
            searched = 0;
            if (atEnd)
                return false;
        }
        makeRoom();
        const qint64 got = device->read(buffer.get() + end, blockSize);
        // Zero and an error both end the input, so a failing device stops the loop.
        if (got <= 0)
            atEnd = true;
        else
            end += got;
    }
}
