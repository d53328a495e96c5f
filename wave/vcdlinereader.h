#ifndef VCDLINEREADER_H
#define VCDLINEREADER_H

#include <memory>

class QIODevice;

// Reads a device in large blocks and hands out its lines in place, without
// the line end ("\n", "\r\n"). A line stays valid until the next call.
class VcdLineReader
{
public:
    explicit VcdLineReader(QIODevice *device, int blockSize = 4 << 20);
    ~VcdLineReader();

    // False once the input is used up (or cannot be read any further).
    bool next(const char *&line, int &length);

private:
    void makeRoom();

    QIODevice *device;
    int blockSize;
    std::unique_ptr<char[]> buffer;
    long long capacity = 0;
    long long begin = 0;   // start of the line being cut
    long long end = 0;     // end of the bytes read
    long long scan = 0;    // where the search for the line end goes on
    bool atEnd = false;
};

#endif
