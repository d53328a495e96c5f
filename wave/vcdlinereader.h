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
    bool next(const char *&line, int &length)
    {
        // Most lines of a dump are a few bytes long: look for the end by hand.
        const char *data = buffer.get();
        long long i = scan;
        const long long stop = end < scan + 64 ? end : scan + 64;
        for (; i < stop; ++i) {
            if (data[i] == '\n') {
                line = data + begin;
                long long n = i - begin;
                begin = scan = i + 1;
                while (n > 0 && line[n - 1] == '\r')
                    --n;
                length = n > 0x7fffffff ? 0x7fffffff : int(n);
                return true;
            }
        }
        scan = i;
        return nextSlow(line, length);
    }

private:
    bool nextSlow(const char *&line, int &length);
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
