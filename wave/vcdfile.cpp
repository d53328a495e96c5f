#include "vcdfile.h"

#include "bus.h"
#include "changetrack.h"
#include "element.h"
#include "textsplitter.h"
#include "vcdcodetable.h"
#include "vcdlinereader.h"
#include "wave.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <vector>

namespace {

// A decimal number as the whole text, or 0 when it is none or does not fit.
qint64 decimal64(const char *p, int n)
{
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
    return negative ? qint64(0 - value) : qint64(value);
}

int decimal32(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int tokenEnd(const char *p, int from, int n)
{
    while (from < n && p[from] != ' ' && p[from] != '\t')
        ++from;
    return from;
}

constexpr size_t maxStamps = 0xfffffff0u;

class Loader
{
public:
    Loader(VcdFile &file, VcdLineReader &reader)
        : file(file), reader(reader), stamps(std::make_shared<StampTable>()), splitter(QStringLiteral(" \t"))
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

private:
    bool nextLine()
    {
        return reader.next(line, length);
    }

    QString lineText() const
    {
        return QString::fromUtf8(line, length);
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

    void readVariable()
    {
        const QString type = splitter.part(1);
        const int size = decimal32(splitter.part(2));
        const QString code = splitter.part(3);
        QString name = splitter.part(4);
        if (splitter.part(5) != QLatin1String("$end"))
            name += splitter.part(5);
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
            file.waves.append(wave);
            file.waveIds.append(code);
        }
    }

    void readTimescale()
    {
        QString value;
        if (splitter.count() >= 2) {
            value = splitter.part(1);
        } else {
            if (!nextLine())
                return;
            splitter.split(lineText().trimmed());
            value = splitter.part(0);
            // The line after the value is taken as it comes: when the value
            // line already held $end it may be a $scope, and a lone $end is
            // passed over anyway.
        }
        QString digits, unit;
        for (const QChar c : value) {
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
        if (!nextLine())
            return false;
        splitter.split(lineText().trimmed());
        for (;;) {
            const QString t0 = splitter.part(0);
            if (t0 == QLatin1String("$enddefinitions"))
                break;
            if (t0 == QLatin1String("$var")) {
                readVariable();
            } else if (t0 == QLatin1String("$scope")) {
                Element *scope = new Element;
                scope->kind = Element::Scope;
                scope->type = splitter.part(1);
                scope->id = splitter.part(2);
                declare(scope);
                stack.append(scope);
            } else if (t0 == QLatin1String("$upscope")) {
                if (stack.size() > 1)
                    stack.removeLast();
            } else if (t0 == QLatin1String("$timescale")) {
                readTimescale();
            }
            if (!nextLine())
                return false;
            splitter.split(lineText());
        }
        // Pass over everything up to the first time stamp.
        for (;;) {
            if (!nextLine() || length == 0)
                return false;
            if (line[0] == '#')
                break;
        }
        file.firstTime = decimal64(line + 1, tokenEnd(line, 1, length) - 1);
        stamps->push_back(file.firstTime);
        return true;
    }

    void readValues()
    {
        qint64 now = file.firstTime;
        do {
            if (length == 0)
                break;
            const char c = line[0];
            switch (c) {
            case '#': {
                const qint64 t = decimal64(line + 1, tokenEnd(line, 1, length) - 1);
                // Times only grow; a stamp going back would leave the lists
                // out of order, so reading stops before it.
                if (t < now || stamps->size() >= maxStamps) {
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
                const int end0 = tokenEnd(line, 1, length);
                const int start1 = end0 < length ? end0 + 1 : length;
                const int end1 = tokenEnd(line, start1, length);
                const VcdCodeTable::Entry *entry = codes.find(line + start1, end1 - start1);
                if (!entry || !entry->buses)
                    break;
                if (c == 'b' || c == 'B')
                    appendVector(entry->buses.get(), line + 1, end0 - 1);
                else
                    entry->buses->appendText(stamp, line, end0);
                break;
            }
            case '0':
            case '1':
            case 'x':
            case 'X':
            case 'z':
            case 'Z': {
                const int end0 = tokenEnd(line, 1, length);
                const VcdCodeTable::Entry *entry = codes.find(line + 1, end0 - 1);
                if (entry && entry->waves)
                    entry->waves->appendScalar(stamp, c);
                break;
            }
            default:
                break;
            }
        } while (nextLine());
        file.lastTime = now;
    }

    // Binary digits that fit in 32 bits become upper-case hex; anything else
    // (x, z, wider values, no digits) stays as written.
    void appendVector(ChangeTrack *track, const char *d, int n)
    {
        int k = 0;
        while (k < n && d[k] == '0')
            ++k;
        quint32 value = 0;
        bool binary = n > 0;
        for (int j = k; j < n; ++j) {
            const char ch = d[j];
            if (ch != '0' && ch != '1') {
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
    VcdLineReader &reader;
    std::shared_ptr<StampTable> stamps;
    quint32 stamp = 0; // index of the current time in stamps
    TextSplitter splitter;
    VcdCodeTable codes;
    std::vector<ChangeTrack *> tracks;
    QList<Element *> stack;
    const char *line = nullptr;
    int length = 0;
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

    VcdLineReader reader(&device);
    Loader loader(*this, reader);
    loader.run();
}
