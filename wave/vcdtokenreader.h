#ifndef VCDTOKENREADER_H
#define VCDTOKENREADER_H

#include <memory>

class QIODevice;

// Reads a device in large blocks and hands out its tokens in place: runs of
// bytes between white space (blank, tab, line ends, vertical tab, form feed).
// Line breaks mean nothing more than any other white space. A token stays
// valid until the next call.
class VcdTokenReader
{
public:
    explicit VcdTokenReader(QIODevice *device, int blockSize = 4 << 20);
    ~VcdTokenReader();

    // False once the input is used up (or cannot be read any further).
    bool next(const char *&token, int &length)
    {
        // Most tokens of a dump are a few bytes long and lie inside the block.
        const char *data = buffer.get();
        long long i = scan;
        while (i < end && isSpace(data[i]))
            ++i;
        if (i < end) {
            long long j = i + 1;
            while (j < end && !isSpace(data[j]))
                ++j;
            if (j < end) {
                token = data + i;
                const long long n = j - i;
                length = n > 0x7fffffff ? 0x7fffffff : int(n);
                last = i;
                scan = j + 1;
                return true;
            }
        }
        scan = i;
        return nextSlow(token, length);
    }

    // The next token, with the one before it kept in place: `previous` is
    // where that one stands now (it moves when the buffer does).
    bool nextKeeping(const char *&token, int &length, const char *&previous)
    {
        pinned = last;
        const bool got = next(token, length);
        previous = buffer.get() + pinned;
        pinned = -1;
        return got;
    }

    // Where in the file the token handed out last begins.
    long long offset() const
    {
        return dropped + last;
    }

    static bool isSpace(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u <= ' ' && (u == ' ' || (u >= '\t' && u <= '\r'));
    }

private:
    bool nextSlow(const char *&token, int &length);
    // Keeps the bytes from scan on, with room for a block after them.
    void makeRoom();

    QIODevice *device;
    int blockSize;
    std::unique_ptr<char[]> buffer;
    long long capacity = 0;
    long long end = 0;     // end of the bytes read
    long long scan = 0;    // where the next token is looked for
    long long last = 0;    // start of the token handed out last
    long long pinned = -1; // start of a token to keep while the buffer moves
    long long dropped = 0; // bytes of the file moved out in front of the buffer
    bool atEnd = false;
};

#endif
