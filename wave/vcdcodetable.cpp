/*
 * Maps identifier codes to entries by storing index plus one in a table chosen by the code's
 * length: 256 slots for one byte, 65536 slots (allocated on first use) for two bytes, and a hash
 * map for longer codes. Zero means absent. Entries live in a deque, so references that insert
 * returns stay valid as more are added.
 */
#include "vcdcodetable.h"

#include "changetrack.h"

VcdCodeTable::VcdCodeTable()
{
    // Zero marks every one-byte code as absent.
    for (int &i : one)
        i = 0;
}

VcdCodeTable::~VcdCodeTable() = default;

int VcdCodeTable::findLong(const char *code, int length) const
{
    const auto it = longer.find(std::string_view(code, size_t(length)));
    return it == longer.end() ? 0 : it->second;
}

VcdCodeTable::Entry &VcdCodeTable::insert(const char *code, int length)
{
    int *slot = nullptr;
    if (length == 1) {
        slot = &one[static_cast<unsigned char>(code[0])];
    } else if (length == 2) {
        if (two.empty())
            two.assign(65536, 0);
        slot = &two[size_t(static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]))];
    } else {
        const int found = findLong(code, length);
        if (found)
            return entries[size_t(found - 1)];
        // Map keys are views into keys; a deque's push at the back never moves existing strings,
        // so the views stay valid.
        keys.emplace_back(code, size_t(length));
        entries.emplace_back();
        // After emplace_back, size() equals the new entry's index plus one.
        longer.emplace(std::string_view(keys.back()), int(entries.size()));
        return entries.back();
    }
    if (!*slot) {
        entries.emplace_back();
        *slot = int(entries.size());
    }
    return entries[size_t(*slot - 1)];
}
