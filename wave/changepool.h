#ifndef CHANGEPOOL_H
#define CHANGEPOOL_H

#include "valuechange.h"

#include <vector>

// Allocates value change records in large blocks and destroys them all at
// once. Elements hold a shared reference to the pools their records live in,
// so a record goes with the last element that can list it.
class ChangePool
{
public:
    ChangePool();
    ~ChangePool();
    ChangePool(const ChangePool &) = delete;
    ChangePool &operator=(const ChangePool &) = delete;

    ValueChange *create(qint64 time, const QString &value);
    ValueChange *create(qint64 time, QString &&value);
    qint64 count() const { return total; }

private:
    ValueChange *slot();
    static int blockSize(int index);

    std::vector<ValueChange *> blocks;
    int used = 0;       // records used in the last block
    int capacity = 0;   // size of the last block
    qint64 total = 0;
};

#endif
