#include "vcdfile.h"

#include "bus.h"
#include "changetrack.h"
#include "element.h"
#include "vcdcodetable.h"
#include "vcdtokenreader.h"
#include "wave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// A decimal number as the whole text, or 0 when it is none or does not fit
// (*ok tells which).
qint64 decimal64(const char *p, int n, bool *ok = nullptr)
{
    if (ok)
        *ok = false;
    if (n <= 0)
        return 0;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
        --n;
        if (n <= 0)
            return 0;
    }
    quint64 value = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (int i = 0; i < n; ++i) {
        const unsigned d = unsigned(static_cast<unsigned char>(p[i])) - '0';
        if (d > 9)
            return 0;
        if (value > (limit - d) / 10)
            return 0;
        value = value * 10 + d;
    }
    if (ok)
        *ok = true;
    return negative ? qint64(0 - value) : qint64(value);
}

// The line, counted from 1, on which the byte at offset stands.
qint64 lineAt(QIODevice &device, qint64 offset)
{
    qint64 line = 1;
    if (!device.seek(0))
        return 0;
    std::vector<char> block(1 << 20);
    while (offset > 0) {
        const qint64 got = device.read(block.data(), std::min<qint64>(offset, qint64(block.size())));
        if (got <= 0)
            return 0;
        line += std::count(block.data(), block.data() + got, '\n');
        offset -= got;
    }
    return line;
}

int decimal32(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

constexpr size_t maxStamps = 0xfffffff0u;

template <int N>
bool is(const char *token, int length, const char (&word)[N])
{
    return length == N - 1 && std::memcmp(token, word, N - 1) == 0;
}

class Loader
{
public:
    Loader(VcdFile &file, VcdTokenReader &reader)
        : file(file), reader(reader), stamps(std::make_shared<StampTable>())
    {
    }

    void run()
    {
        if (readHeader())
            readValues();
        for (ChangeTrack *t : tracks)
            t->squeeze();
        stamps->shrink_to_fit();
    }

    long long stopOffset = -1; // where in the file a time stamp went back

private:
    bool next()
    {
        return reader.next(token, length);
    }

    QString text() const
    {
        return QString::fromUtf8(token, length);
    }

    bool atEnd() const
    {
        return is(token, length, "$end");
    }

    // A keyword that can only begin a declaration: one met inside another
    // declaration means that declaration lost its $end.
    bool startsDeclaration() const
    {
        return is(token, length, "$var") || is(token, length, "$scope") || is(token, length, "$upscope") ||
               is(token, length, "$timescale") || is(token, length, "$enddefinitions");
    }

    // Reads the tokens of a declaration up to its $end; the first `fixed`
    // are taken whatever they are (an identifier code may look like a
    // keyword). Returns false at the end of the file. `pending` tells that
    // the current token already begins the next command.
    bool readCommand(QStringList &parts, int fixed)
    {
        pending = false;
        while (next()) {
            if (atEnd())
                return true;
            if (parts.size() >= fixed && startsDeclaration()) {
                pending = true;
                return true;
            }
            // Nothing declares more than a few tokens; the rest of an
            // overlong command is passed over.
            if (parts.size() < 64)
                parts << text();
        }
        return false;
    }

    // Passes over the text of a $comment, $date, $version or unknown command.
    bool skipCommand()
    {
        while (next()) {
            if (atEnd())
                return true;
        }
        return false;
    }

    void declare(Element *element)
    {
        stack.last()->addChild(element);
    }

    // Every variable of one code and kind lists the same changes.
    void share(Element *element, std::shared_ptr<ChangeTrack> &slot)
    {
        if (!slot) {
            slot = std::make_shared<ChangeTrack>(stamps);
            tracks.push_back(slot.get());
        }
        element->changes = ChangeList(slot);
    }

    // type size code reference [range...]
    void declareVariable(const QStringList &parts)
    {
        const QString type = parts.value(0);
        const int size = decimal32(parts.value(1));
        const QString code = parts.value(2);
        // A range written apart from the name joins it: data [7:0] is data[7:0].
        QString name;
        for (int i = 3; i < parts.size(); ++i)
            name += parts.at(i);
        const QByteArray key = code.toUtf8();
        VcdCodeTable::Entry &entry = codes.insert(key.constData(), key.size());
        // vvp declares reals with size 1; they still carry "r" values.
        if (size > 1 || type == QLatin1String("real") || type == QLatin1String("realtime")) {
            Bus *bus = new Bus(code, name, type, size);
            declare(bus);
            share(bus, entry.buses);
        } else {
            Wave *wave = new Wave(code, name, type, size);
            declare(wave);
            share(wave, entry.waves);
            if (size == 0)
                emptyTakers.insert(entry.waves.get());
            file.waves.append(wave);
            file.waveIds.append(code);
        }
    }

    // The number and the unit may stand in one token or apart: 1ns, 1 ns.
    void setTimescale(const QStringList &parts)
    {
        QString digits, unit;
        for (const QChar c : parts.join(QString())) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
            else
                unit += c;
        }
        file.timescaleNumber = decimal32(digits);
        file.timescaleUnit = unit;
    }

    // False when the file ends before the value section.
    bool readHeader()
    {
        stack.append(file.root);
        pending = false;
        for (;;) {
            if (!pending && !next())
                return false;
            pending = false;
            if (is(token, length, "$enddefinitions")) {
                // A time stamp before its $end starts the values all the same.
                while (next()) {
                    if (atEnd())
                        return true;
                    if (token[0] == '#') {
                        pending = true;
                        return true;
                    }
                }
                return false;
            } else if (is(token, length, "$var")) {
                QStringList parts;
                const bool more = readCommand(parts, 3);
                declareVariable(parts);
                if (!more)
                    return false;
            } else if (is(token, length, "$scope")) {
                QStringList parts;
                const bool more = readCommand(parts, 2);
                Element *scope = new Element;
                scope->kind = Element::Scope;
                scope->type = parts.value(0);
                scope->id = parts.value(1);
                declare(scope);
                stack.append(scope);
                if (!more)
                    return false;
            } else if (is(token, length, "$upscope")) {
                if (stack.size() > 1)
                    stack.removeLast();
                QStringList parts;
                if (!readCommand(parts, 0))
                    return false;
            } else if (is(token, length, "$timescale")) {
                QStringList parts;
                const bool more = readCommand(parts, 0);
                setTimescale(parts);
                if (!more)
                    return false;
            } else if (length > 0 && token[0] == '$' && !atEnd()) {
                // $date, $version, $comment and commands of other tools.
                if (!skipCommand())
                    return false;
            }
            // Anything else between commands is passed over.
        }
    }

    // The time of the changes that follow; before the first time stamp
    // that is time 0.
    void stampNeeded()
    {
        if (stamps->empty()) {
            stamps->push_back(0);
            stamp = 0;
            file.firstTime = 0;
        }
    }

    void readValues()
    {
        qint64 now = 0;
        while (pending || next()) {
            pending = false;
            const char c = token[0];
            switch (c) {
            case '#': {
                const qint64 t = decimal64(token + 1, length - 1);
                if (stamps->empty()) {
                    stamps->push_back(t);
                    stamp = 0;
                    file.firstTime = t;
                    now = t;
                    break;
                }
                // Times only grow; a stamp going back would leave the lists
                // out of order, so reading stops before it, and says where.
                if (t < now) {
                    stopAtStamp();
                    file.lastTime = now;
                    return;
                }
                if (stamps->size() >= maxStamps) {
                    file.lastTime = now;
                    return;
                }
                if (t != now) {
                    stamps->push_back(t);
                    stamp = quint32(stamps->size() - 1);
                }
                now = t;
                break;
            }
            case 'b':
            case 'B':
            case 'r':
            case 'R': {
                // The value token, then the identifier code.
                const int valueLength = length;
                stampNeeded();
                const char *v = nullptr;
                if (!reader.nextKeeping(token, length, v))
                    break;
                const VcdCodeTable::Entry *entry = codes.find(token, length);
                if (!entry)
                    break;
                if (entry->waves && (c == 'b' || c == 'B'))
                    appendBit(entry->waves.get(), v + 1, valueLength - 1);
                if (!entry->buses)
                    break;
                if (c == 'b' || c == 'B')
                    appendVector(entry->buses.get(), v + 1, valueLength - 1);
                else
                    entry->buses->appendText(stamp, v, valueLength);
                break;
            }
            case '0':
            case '1':
            case 'x':
            case 'X':
            case 'z':
            case 'Z': {
                stampNeeded();
                const VcdCodeTable::Entry *entry = codes.find(token + 1, length - 1);
                if (entry && entry->waves)
                    entry->waves->appendScalar(stamp, c);
                break;
            }
            case '$':
                // The dump commands and their $end only frame changes; a
                // comment's text is no change.
                if (is(token, length, "$comment") && !skipCommand()) {
                    file.lastTime = now;
                    return;
                }
                break;
            default:
                break;
            }
        }
        file.lastTime = now;
    }

    // Some tools write the digits after a "0b" prefix: b0b0101 is b0101.
    // Looked for only where plain digits fail, so that they cost nothing more.
    static bool zeroBPrefixed(const char *d, int n)
    {
        if (n < 3 || d[0] != '0' || d[1] != 'b')
            return false;
        const char c = d[2];
        return c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z';
    }

    // The current token is a time stamp going back.
    void stopAtStamp()
    {
        stopOffset = reader.offset();
        bool number = false;
        decimal64(token + 1, length - 1, &number);
        file.stopTimeRead = number;
        // Shown to the user: a cut-off stamp of the file may be very long.
        const int shown = std::min(length, 40);
        file.stopStamp = QString::fromUtf8(token, shown);
        if (shown < length)
            file.stopStamp += QChar(0x2026);
    }

    // Many tools write one-bit variables in vector form too: b1, bx, and
    // b01 with leading zeros give the last digit like a scalar line; a wider
    // value is no bit and is dropped. A variable declared 0 bits wide is
    // written as b with no digits: that is its change, with an empty value.
    void appendBit(ChangeTrack *track, const char *d, int n, bool stripped = false)
    {
        if (n == 0) {
            if (emptyTakers.count(track))
                track->appendText(stamp, d, 0);
            return;
        }
        for (int k = 0; k < n - 1; ++k) {
            if (d[k] != '0') {
                if (k == 1 && !stripped && zeroBPrefixed(d, n))
                    appendBit(track, d + 2, n - 2, true);
                return;
            }
        }
        track->appendScalar(stamp, d[n - 1]);
    }

    // Binary digits that fit in 32 bits become upper-case hex; anything else
    // (x, z, wider values, no digits) stays as written.
    void appendVector(ChangeTrack *track, const char *d, int n, bool stripped = false)
    {
        int k = 0;
        while (k < n && d[k] == '0')
            ++k;
        quint32 value = 0;
        bool binary = n > 0;
        for (int j = k; j < n; ++j) {
            const char ch = d[j];
            if (ch != '0' && ch != '1') {
                if (j == 1 && !stripped && zeroBPrefixed(d, n)) {
                    appendVector(track, d + 2, n - 2, true);
                    return;
                }
                binary = false;
                break;
            }
            value = (value << 1) | quint32(ch - '0');
        }
        if (binary && n - k <= 32)
            track->appendNumber(stamp, value);
        else if (binary)
            track->appendBits(stamp, d, n);
        else
            track->appendText(stamp, d, n);
    }

    VcdFile &file;
    VcdTokenReader &reader;
    std::shared_ptr<StampTable> stamps;
    quint32 stamp = 0; // index of the current time in stamps
    VcdCodeTable codes;
    std::vector<ChangeTrack *> tracks;
    // Tracks of variables declared 0 bits wide; kept apart from the code
    // table, whose entries every value line looks up and which stay small.
    std::unordered_set<const ChangeTrack *> emptyTakers;
    QList<Element *> stack;
    const char *token = nullptr;
    int length = 0;
    bool pending = false; // the current token begins the next command
};

} // namespace

VcdFile::VcdFile() = default;

VcdFile::~VcdFile()
{
    delete root;
}

void VcdFile::open(const QString &filename)
{
    load(filename);
}

void VcdFile::load(const QString &filename)
{
    if (!filename.isEmpty())
        path = filename;
    QFile device(path);
    // Only regular files: a folder cannot be read, and a pipe or a device
    // would block or never end.
    if (!QFileInfo(path).isFile() || !device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // The viewer walks the tree of whatever it loaded.
        if (!root)
            root = new Element;
        return;
    }
    delete root;
    root = new Element;
    waves.clear();
    waveIds.clear();
    timescaleNumber = 1;
    timescaleUnit.clear();
    firstTime = 0;
    lastTime = 0;

    stopLine = 0;
    stopTimeRead = false;
    stopStamp.clear();

    VcdTokenReader reader(&device);
    Loader loader(*this, reader);
    loader.run();
    // Counted only here: keeping count while reading would slow every load.
    if (loader.stopOffset >= 0)
        stopLine = lineAt(device, loader.stopOffset);
}
