/*
 * Hands out ValueChange slots from raw blocks that start at 64 records and double up to 65536.
 * Each record is constructed in place. The destructor destroys every record and frees every block
 * together.
 */
#include "changepool.h"

#include <new>
#include <utility>

namespace {
// Blocks grow so that a small tree stays small and a large dump needs few.
constexpr int firstBlock = 64;
constexpr int largestBlock = 65536;
}

ChangePool::ChangePool() = default;

ChangePool::~ChangePool()
{
    for (size_t b = 0; b < blocks.size(); ++b) {
        ValueChange *block = blocks[b];
        // Every block but the last was filled before the next one was opened, so only the last can
        // hold fewer than blockSize records.
        const int n = (b + 1 == blocks.size()) ? used : blockSize(int(b));
        for (int i = 0; i < n; ++i)
            block[i].~ValueChange();
        ::operator delete(static_cast<void *>(block));
    }
}

// Index 0 gives 64 and index 1 gives 128; from index 10 on, every block holds 65536.
int ChangePool::blockSize(int index)
{
    int size = firstBlock;
    while (index-- > 0 && size < largestBlock)
        size *= 2;
    return size;
}

ValueChange *ChangePool::slot()
{
    // used and capacity both start at 0, so the first call opens the first block.
    if (used == capacity) {
        capacity = blockSize(int(blocks.size()));
        blocks.push_back(static_cast<ValueChange *>(::operator new(sizeof(ValueChange) * size_t(capacity))));
        used = 0;
    }
    ++total;
    return blocks.back() + used++;
}

ValueChange *ChangePool::create(qint64 time, const QString &value)
{
    return new (slot()) ValueChange(time, value);
}

ValueChange *ChangePool::create(qint64 time, QString &&value)
{
    // Default-constructs the record, then moves the string in so that its data is not copied.
    ValueChange *c = new (slot()) ValueChange;
    c->time = time;
    c->value = std::move(value);
    return c;
}
