#ifndef VCDCODETABLE_H
#define VCDCODETABLE_H

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ChangeTrack;

// Identifier code to the change tracks of the variables that carry it (one
// for its one-bit variables, one for its vectors), looked up straight from
// the bytes of a value line. One- and two-byte codes (what simulators write
// for a few thousand variables) go through flat tables.
class VcdCodeTable
{
public:
    struct Entry
    {
        std::shared_ptr<ChangeTrack> waves;
        std::shared_ptr<ChangeTrack> buses;
    };

    VcdCodeTable();
    ~VcdCodeTable();

    Entry &insert(const char *code, int length);
    const Entry *find(const char *code, int length) const
    {
        int index;
        if (length == 1)
            index = one[static_cast<unsigned char>(code[0])];
        else if (length == 2)
            index = two.empty() ? 0 : two[static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1])];
        else
            index = findLong(code, length);
        return index ? &entries[size_t(index - 1)] : nullptr;
    }

private:
    int findLong(const char *code, int length) const;

    std::deque<Entry> entries;
    int one[256];
    std::vector<int> two;
    std::deque<std::string> keys;
    std::unordered_map<std::string_view, int> longer;
};

#endif
