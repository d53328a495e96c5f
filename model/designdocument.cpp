#include "designdocument.h"

#include "globals.h"
#include "replacingfile.h"
#include "textsplitter.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QDebug>
#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>
#include <type_traits>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Sizes are whole numbers, written with every digit: the six-digit form
// writes a million as "1e+06".
QString wholeNumber(double value)
{
    if (!(std::abs(value) < 1e15))
        return number(value);
    return QString::number(qint64(value));
}

// Port fractions are written in the shortest form that reads back to the
// same double, so a port's place survives any number of save/open cycles.
QString fraction(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// What XML 1.0 can hold: tab, line feed, carriage return and the other
// characters from U+0020 on, without lone surrogates, U+FFFE and U+FFFF.
// The one place that decides it: the writer leaves the others out, and the
// reader drops them too, so a value reads as the next save writes it.
QString xmlText(const QString &value)
{
    const auto holds = [](ushort c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
    };
    const int n = value.size();
    int i = 0;
    while (i < n) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < n && value.at(i + 1).isLowSurrogate())
            i += 2;
        else if (holds(c.unicode()))
            ++i;
        else
            break;
    }
    if (i == n)
        return value;
    QString kept = value.left(i);
    kept.reserve(n);
    for (; i < n; ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < n && value.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += value.at(++i);
        } else if (holds(c.unicode())) {
            kept += c;
        }
    }
    return kept;
}

// XML has no way to hold most control characters, not even as references;
// written as they are they would leave a file that no longer parses.
QString xmlSafe(const QString &value, const QString &what)
{
    const QString kept = xmlText(value);
    if (kept.size() != value.size())
        qDebug().noquote() << QStringLiteral("Characters that a design file cannot hold were left out of ") + what;
    return kept;
}

// An attribute as the writer would write it again: a parser takes
// references such as "&#0;" that no file can hold.
QString valueOf(const QDomElement &element, const QString &name)
{
    return xmlText(element.attribute(name));
}

// A block's place: one that is no number a canvas can show reads as a
// missing one, 0.
double coordinate(const QDomElement &element, const QString &name)
{
    const double value = valueOf(element, name).toDouble();
    return std::isfinite(value) && std::abs(value) <= DesignDocument::MaximumCoordinate ? value : 0;
}

// A port's place along its block's edges, a fraction of the block's size;
// one that is no number reads as a missing one. A finite one however far
// off turns the port round the nearer corner.
double portFraction(const QDomElement &element, const QString &name)
{
    const double value = valueOf(element, name).toDouble();
    return std::isfinite(value) ? value : 0;
}

// A whole number however written ("1e+06" included), or false.
bool wholeSize(const QString &text, int *size)
{
    bool read = false;
    const double value = text.toDouble(&read);
    if (!read || !std::isfinite(value) || value != std::trunc(value) || std::abs(value) > INT_MAX)
        return false;
    *size = int(value);
    return true;
}

QString nameOf(QGraphicsItem *item)
{
    if (Vymodule *block = qgraphicsitem_cast<Vymodule *>(item))
        return block->name();
    if (Vyport *port = qgraphicsitem_cast<Vyport *>(item))
        return port->name();
    if (Vywire *wire = qgraphicsitem_cast<Vywire *>(item))
        return wire->name();
    return QString();
}

// The line of the first element nested deeper than limit, or 0. The stream
// reader keeps no recursion of its own, so it walks any depth safely; text
// it cannot read is left to the document parser to report.
int tooDeepAt(QXmlStreamReader &reader, int limit)
{
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > limit)
                return qMax(1, int(reader.lineNumber()));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return 0;
}

// The same count by a plain walk over the markup, several times faster than
// the stream reader. Entities can hide elements from such a walk, so a text
// that declares any goes to the stream reader.
template <typename Text>
int tooDeepAt(const Text &text, int limit)
{
    using Char = typename std::decay<decltype(text.at(0))>::type;
    const int n = text.size();
    const auto at = [&text, n](int i) { return i < n ? text.at(i) : Char(0); };
    const auto startsAt = [&text](int i, const char *word) {
        for (int k = 0; word[k]; ++k) {
            if (i + k >= text.size() || text.at(i + k) != Char(word[k]))
                return false;
        }
        return true;
    };
    int depth = 0;
    int line = 1;
    // Moves i past the end mark, counting lines on the way.
    const auto skipPast = [&](int &i, const char *mark) {
        while (i < n && !startsAt(i, mark))
            line += text.at(i++) == Char('\n');
        i += int(qstrlen(mark));
    };
    for (int i = 0; i < n;) {
        const Char c = text.at(i);
        if (c == Char('\n'))
            ++line;
        if (c != Char('<')) {
            ++i;
            continue;
        }
        if (startsAt(i, "<!--")) {
            skipPast(i, "-->");
        } else if (startsAt(i, "<![CDATA[")) {
            skipPast(i, "]]>");
        } else if (at(i + 1) == Char('?')) {
            skipPast(i, "?>");
        } else if (at(i + 1) == Char('!')) {
            if (startsAt(i, "<!DOCTYPE")) {
                int close = i;
                skipPast(close, ">");
                const int subset = text.indexOf(Char('['), i);
                if (subset >= 0 && subset < close) {
                    QXmlStreamReader reader(text);
                    return tooDeepAt(reader, limit);
                }
                i = close;
            } else {
                skipPast(i, ">");
            }
        } else {
            const bool end = at(i + 1) == Char('/');
            bool quoted = false;
            Char quote = Char(0);
            bool empty = false;
            for (++i; i < n; ++i) {
                const Char k = text.at(i);
                line += k == Char('\n');
                if (quoted) {
                    quoted = k != quote;
                } else if (k == Char('"') || k == Char('\'')) {
                    quoted = true;
                    quote = k;
                } else if (k == Char('>')) {
                    empty = text.at(i - 1) == Char('/');
                    ++i;
                    break;
                }
            }
            if (end)
                --depth;
            else if (!empty && ++depth > limit)
                return line;
        }
    }
    return 0;
}

// Follows a path from block down through child blocks (see resolvePath);
// the finders look one Name up among a block's children.
template <typename FindModule, typename FindPort, typename FindWire>
QGraphicsItem *walkPath(QString path, Vymodule *block, FindModule findModule, FindPort findPort,
                        FindWire findWire)
{
    const QString &separators = DesignDocument::pathSeparators();
    TextSplitter splitter(separators);
    for (;;) {
        splitter.split(path);
        QStringList pieces = splitter.parts();
        // A path ending in a separator ends at an item with an empty Name.
        if (!path.isEmpty() && separators.contains(path.at(path.size() - 1)))
            pieces.append(QString());
        if (pieces.size() < 2)
            return block;
        if (!block)
            return nullptr;
        // The first piece names the block the path starts at; it is not compared.
        const QString rest = path.mid(pieces.at(0).size());
        const QChar separator = rest.at(0);
        const QString &next = pieces.at(1);
        if (separator == QLatin1Char('>'))
            return findPort(block, next);
        if (separator == QLatin1Char('~'))
            return findWire(block, next);
        if (separator != QLatin1Char('#'))
            return nullptr;
        Vymodule *child = findModule(block, next);
        if (!child || pieces.size() < 3)
            return child;
        path = rest.mid(1);
        block = child;
    }
}

QString tooLarge(const QString &fileName)
{
    return QStringLiteral("Failed to open file %1: it is larger than %2 MB, more than a design file holds.")
        .arg(fileName)
        .arg(DesignDocument::MaximumFileSize / (1024 * 1024));
}

// An attribute value escaped as the DOM's own writer escapes it.
QString escapedValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '>':
            out += i >= 2 && value.at(i - 1) == QLatin1Char(']') && value.at(i - 2) == QLatin1Char(']')
                       ? QLatin1String("&gt;")
                       : QLatin1String(">");
            break;
        case 0x9:
            out += QLatin1String("&#x9;");
            break;
        case 0xA:
            out += QLatin1String("&#xa;");
            break;
        case 0xD:
            out += QLatin1String("&#xd;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

DesignDocument::DesignDocument(Vybject *root)
    : doc(QStringLiteral("Vyrex"))
    , root(root)
{
}

void DesignDocument::failed(const QString &message, int atLine, int atColumn)
{
    error = message;
    line = atLine;
    column = atColumn;
    qDebug().noquote() << message;
}

bool DesignDocument::save(const QString &fileName)
{
    if (Vymodule *block = qgraphicsitem_cast<Vymodule *>(root))
        writeModule(block, nullptr);
    if (fileName.isEmpty()) {
        failed(QStringLiteral("File name is empty. Do not use empty file name!"));
        return false;
    }
    // All or nothing: the old file stays until the new text is complete.
    ReplacingFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        // A file kept from writing by its mode says so.
        const QString refused = ReplacingFile::refusal(fileName);
        failed(refused.isEmpty() ? QStringLiteral("Failed to open file for writing.")
                                 : QStringLiteral("Failed to open file for writing: ") + refused + QLatin1Char('.'));
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text();
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        failed(QStringLiteral("Failed to write file: ") + fileName + QStringLiteral(" (") + file.errorString()
               + QLatin1Char(')'));
        return false;
    }
    error.clear();
    return true;
}

QString DesignDocument::text() const
{
    // A document read from a file, not written here, has no order of its own.
    if (written.isEmpty())
        return doc.toString(1);
    QString out;
    int next = 0;
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The document type is no child of the document; it comes first.
        if (out.isEmpty())
            out += QStringLiteral("<!DOCTYPE ") + doc.doctype().name() + QStringLiteral(">\n");
        writeNode(node, 0, &next, &out);
    }
    return out;
}

// The text of one node as QDomDocument::toString(1) writes it, the
// attributes of an element in the order they were set.
void DesignDocument::writeNode(const QDomNode &node, int depth, int *next, QString *out) const
{
    const QDomElement e = node.toElement();
    if (e.isNull()) {
        QTextStream stream(out);
        node.save(stream, 1);
        return;
    }
    // The writers make the elements in document order, so they are met here
    // in the order of their records.
    QStringList names;
    if (*next < written.size() && written.at(*next).element == e)
        names = written.at((*next)++).names;
    const QDomNamedNodeMap attributes = e.attributes();
    QStringList others;
    for (int i = 0; i < attributes.count(); ++i)
        others << attributes.item(i).nodeName();
    others.sort();
    names += others;

    const QString indent(depth, QLatin1Char(' '));
    *out += indent + QLatin1Char('<') + e.tagName();
    QSet<QString> done;
    for (const QString &name : qAsConst(names)) {
        if (done.contains(name) || !e.hasAttribute(name))
            continue;
        done.insert(name);
        *out += QLatin1Char(' ') + name + QStringLiteral("=\"") + escapedValue(e.attribute(name)) + QLatin1Char('"');
    }
    if (!e.hasChildNodes()) {
        *out += QStringLiteral("/>\n");
        return;
    }
    *out += QStringLiteral(">\n");
    for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(child, depth + 1, next, out);
    *out += indent + QStringLiteral("</") + e.tagName() + QStringLiteral(">\n");
}

std::unique_ptr<Vymodule> DesignDocument::readDesign(const QString &fileName)
{
    DesignDocument document;
    if (!QFileInfo(fileName).isFile() || !refusal(fileName).isEmpty() || !document.open(fileName)
        || document.element.tagName().compare(QStringLiteral("Module"), Qt::CaseInsensitive) != 0)
        return nullptr;
    document.readModule(nullptr, document.element);
    return std::unique_ptr<Vymodule>(qgraphicsitem_cast<Vymodule *>(document.root));
}

QString DesignDocument::refusal(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    if (!info.isFile())
        return QStringLiteral("Failed to open file %1: it is not a regular file.").arg(fileName);
    if (info.size() > MaximumFileSize)
        return tooLarge(fileName);
    return QString();
}

bool DesignDocument::open(const QString &fileName)
{
    if (fileName.isEmpty()) {
        error = QStringLiteral("File name is empty.");
        return false;
    }
    const QString refused = refusal(fileName);
    if (!refused.isEmpty()) {
        failed(refused);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        failed(QStringLiteral("Failed to open file for reading:") + fileName);
        return false;
    }
    // Never more than the limit, whatever the file has become since. The
    // buffer starts at the file's size: one of the limit's size for every
    // file would cost far more than reading a small design.
    QByteArray text = file.read(qMin(file.size(), qint64(MaximumFileSize)) + 1);
    while (text.size() <= MaximumFileSize && !file.atEnd()) {
        const QByteArray more = file.read(qMin<qint64>(1024 * 1024, MaximumFileSize + 1 - text.size()));
        if (more.isEmpty())
            break;
        text += more;
    }
    if (text.size() > MaximumFileSize) {
        failed(tooLarge(fileName));
        return false;
    }
    if (const int deep = tooDeepAt(text, MaximumDepth)) {
        failed(QStringLiteral("Failed to open file %1: elements are nested deeper than %2 levels at line %3.")
                   .arg(fileName)
                   .arg(MaximumDepth)
                   .arg(deep),
               deep);
        return false;
    }
    QString message;
    int atLine = 0;
    int atColumn = 0;
    if (!doc.setContent(text, false, &message, &atLine, &atColumn)) {
        failed(QStringLiteral("Failed to parse file %1 at line %2, column %3: %4")
                   .arg(fileName)
                   .arg(atLine)
                   .arg(atColumn)
                   .arg(message),
               atLine, atColumn);
        return false;
    }
    element = doc.documentElement();
    error.clear();
    return true;
}

void DesignDocument::readProperties(Vybject *item, const QDomElement &source)
{
    // The item's rules run once at the end and once right after Type, not
    // after every row: a design of thousands of ports opens that much faster.
    const auto applyRules = [item]() {
        if (Vymodule *block = qgraphicsitem_cast<Vymodule *>(item))
            block->showupdates();
        else if (Vyport *port = qgraphicsitem_cast<Vyport *>(item))
            port->showupdates();
    };
    QStandardItemModel *rows = item->propertyModel();
    const bool wasBlocked = rows->blockSignals(true);
    // Names are read row by row: setting Type may rename row 6 before it is
    // reached, which is how a test bench finds its Time_Scale. The item is
    // new, so no two of its rows share a name and each is set by its place.
    for (int row = 1; row < item->propertyCount(); ++row) {
        const QString name = item->propertyNameAt(row);
        item->setPropertyValueAt(row, valueOf(source, name));
        if (name == QLatin1String("Type"))
            applyRules();
    }
    rows->blockSignals(wasBlocked);
    applyRules();
}

void DesignDocument::readModule(QGraphicsItem *parent, QDomElement element)
{
    QString name = valueOf(element, QStringLiteral("Name"));
    // A size that is missing or no whole number is the default one: read as
    // 0, it would send the ports to other sides at every save and open. The
    // root of a file is a design; a block of clipboard text is drawn into one.
    // Nothing read (no element) is an empty block.
    const bool design = element == element.ownerDocument().documentElement();
    const auto size = [&element](const QString &attribute, int byDefault) {
        int value = 0;
        return wholeSize(valueOf(element, attribute), &value) || element.isNull() ? value : byDefault;
    };
    const int width = size(QStringLiteral("Width"), design ? Vymodule::DesignWidth : Vymodule::BlockSize);
    const int height = size(QStringLiteral("Height"), design ? Vymodule::DesignHeight : Vymodule::BlockSize);
    // The design's Name starts every item path the writer writes; one that
    // the paths cut would lose at the next open the wires this open keeps
    // (the reader does not compare that first piece). A child's Name stays
    // as it is, and the wires through it are named below as not attached.
    if (design && !parent && !Vybject::nameProblem(name).isEmpty()) {
        QString plain = name;
        for (const QChar c : pathSeparators())
            plain.replace(c, QLatin1Char('_'));
        renamed << Vybject::nameRefusal(name, QStringLiteral("the design")) + QStringLiteral("; it takes the Name \"")
                       + plain + QStringLiteral("\".");
        name = plain;
    }
    auto *block = new Vymodule(name, width, height, parent);
    // An empty Name stays empty: a made-up one would lose the wires whose
    // paths run through this block. The block's rules run in readProperties
    // and do not look at the Name.
    {
        const QSignalBlocker quiet(block->propertyModel());
        block->setNameAsRead(name);
    }
    readProperties(block, element);
    block->moveBy(coordinate(element, QStringLiteral("X")), coordinate(element, QStringLiteral("Y")));
    block->update();
    if (!parent)
        root = block;

    ++readDepth;
    QList<Vyport *> ports;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull())
            continue;
        if (child.tagName() == QLatin1String("Module"))
            readModule(block, child);
        else if (child.tagName() == QLatin1String("Port"))
            ports << placePort(block, child);
    }
    // Seated once the block holds them all: a block too small for its ports
    // would turn them to other sides, and its fractions of nothing would
    // lose their places at the next save.
    block->holdPorts(ports);
    for (Vyport *port : qAsConst(ports))
        port->snapToSide(0, 0);
    // Wires last: their ends may lie anywhere in the subtree read above.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (!child.isNull() && child.tagName() == QLatin1String("Wire"))
            readWire(block, child);
    }
    // The name index holds only blocks of the design being read.
    if (--readDepth == 0) {
        keepWiresFoundFromTop(block);
        nameIndex.clear();
    }
}

Vyport *DesignDocument::placePort(QGraphicsItem *parent, const QDomElement &element)
{
    const QString name = valueOf(element, QStringLiteral("Name"));
    auto *port = new Vyport(name, parent);
    // A new port is 20 by 20 already; the written size is not taken over.
    Vymodule *block = qgraphicsitem_cast<Vymodule *>(parent);
    const double pw = block ? block->rect.width() : 0;
    const double ph = block ? block->rect.height() : 0;
    const double half = 10;
    const double x = half + portFraction(element, QStringLiteral("X")) * pw;
    const double y = half + portFraction(element, QStringLiteral("Y")) * ph;
    // Round: the fraction times the block size lands a hair below a whole
    // number as often as above it, and the snap truncates.
    port->setPos(std::round(x), std::round(y));
    port->side = valueOf(element, QStringLiteral("Side"));
    // A Connect value in the file is kept, whatever the block's Type.
    if (element.hasAttribute(QStringLiteral("Connect")))
        port->syncConnectRow(true);
    readProperties(port, element);
    // The port's rules ran in readProperties and do not look at the Name.
    {
        const QSignalBlocker quiet(port->propertyModel());
        port->setNameAsRead(name);
    }
    // The file's Name is the one a later rename starts from, so that the
    // wires named after the port follow it.
    port->keepNameAsKnown();
    return port;
}

void DesignDocument::readPort(QGraphicsItem *parent, QDomElement element)
{
    Vyport *port = placePort(parent, element);
    if (port->block())
        port->snapToSide(0, 0);
    if (!parent)
        root = port;
}

void DesignDocument::readWire(QGraphicsItem *block, QDomElement element)
{
    Vymodule *owner = qgraphicsitem_cast<Vymodule *>(block);
    const QString fromPath = valueOf(element, QStringLiteral("From"));
    const QString toPath = valueOf(element, QStringLiteral("To"));
    const QString name = valueOf(element, QStringLiteral("Name"));
    bool ambiguous = false;
    Vyport *from = resolveEnd(fromPath, owner, &ambiguous);
    Vyport *to = ambiguous ? nullptr : resolveEnd(toPath, owner, &ambiguous);
    const QString fault = from ? toPath : fromPath;
    if (ambiguous) {
        // Taking one of the same-named items would move the wire.
        qDebug().noquote() << QStringLiteral("Wire %1: its end %2 is ambiguous").arg(name, fault);
        unattached << QStringLiteral("the wire \"%1\" from %2 to %3 is not attached: its end %4 names more than one "
                                     "port.")
                          .arg(name, fromPath, toPath, fault);
        return;
    }
    if (!from || !to) {
        // Names holding one of the path characters cannot be found again;
        // say which wire is lost instead of dropping it unseen.
        qDebug().noquote() << QStringLiteral("Wire %1 dropped: its end %2 is no port.").arg(name, fault);
        unattached << QStringLiteral("the wire \"%1\" from %2 to %3 is not attached: its end %4 names no port.")
                          .arg(name, fromPath, toPath, fault);
        return;
    }
    auto *wire = new Vywire(from, to);
    // A wire's only rule is a repaint, which joining the design has asked for.
    const QSignalBlocker quiet(wire->propertyModel());
    for (int row = 0; row < wire->propertyCount() && row <= Vywire::DatasizeRow; ++row)
        wire->setPropertyValueAt(row, valueOf(element, wire->propertyNameAt(row)));
    // Found from a child block, where its Names may be unique when they are
    // not from the top, which is where the writer starts its ends.
    if (owner && owner->parentBlock())
        foundInside.append({wire, fromPath, toPath});
}

void DesignDocument::keepWiresFoundFromTop(Vymodule *top)
{
    const QVector<FoundInside> found = foundInside;
    foundInside.clear();
    for (const FoundInside &f : found) {
        Vywire *wire = f.wire;
        if (!wire)
            continue;
        for (Vyport *end : {wire->fromPort, wire->toPort}) {
            const QString path = itemPath(end);
            bool ambiguous = false;
            if (resolveEnd(path, top, &ambiguous) == end)
                continue;
            unattached << QStringLiteral("the wire \"%1\" from %2 to %3 is not attached: its end %4 names %5.")
                              .arg(wire->name(), f.from, f.to, path,
                                   ambiguous ? QStringLiteral("more than one port") : QStringLiteral("no port"));
            delete wire;
            break;
        }
    }
}

Vymodule *DesignDocument::readModel(QGraphicsItem *parent)
{
    if (element.tagName().toLower() != QLatin1String("module"))
        return nullptr;
    const QString name = valueOf(element, QStringLiteral("Name"));
    auto *block = new Vymodule(name, 160, 160, parent);
    readProperties(block, element);
    block->setPropertyValue(QStringLiteral("Class"), name);
    if (block->propertyValue(QStringLiteral("Type")) != QLatin1String("testbench"))
        block->setModelMode(true);
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (!child.isNull() && child.tagName() == QLatin1String("Port"))
            readPort(block, child);
    }
    if (!parent)
        root = block;
    return block;
}

QString DesignDocument::itemPath(QGraphicsItem *item)
{
    if (!item)
        return QString();
    QGraphicsItem *up = item->parentItem();
    if (!up)
        return nameOf(item);
    QString separator = QStringLiteral("~");
    if (qgraphicsitem_cast<Vymodule *>(item))
        separator = QStringLiteral("#");
    else if (qgraphicsitem_cast<Vyport *>(item))
        separator = QStringLiteral(">");
    return itemPath(up) + separator + nameOf(item);
}

const QString &DesignDocument::pathSeparators()
{
    static const QString separators = QStringLiteral("#~@>.");
    return separators;
}

QGraphicsItem *DesignDocument::resolvePath(const QString &path, Vymodule *block)
{
    return walkPath(
        path, block, [](Vymodule *b, const QString &name) { return b->findModule(name); },
        [](Vymodule *b, const QString &name) { return b->findPort(name); },
        [](Vymodule *b, const QString &name) { return b->findWire(name); });
}

const DesignDocument::Names &DesignDocument::namesOf(Vymodule *block)
{
    auto known = nameIndex.constFind(block);
    if (known != nameIndex.constEnd())
        return *known;
    Names names;
    for (Vymodule *child : qAsConst(block->modules)) {
        const QString name = child->name();
        names.modules.insert(name, names.modules.contains(name) ? nullptr : child);
    }
    const QList<Vyport *> ports = block->realPorts();
    for (Vyport *port : ports) {
        const QString name = port->name();
        names.ports.insert(name, names.ports.contains(name) ? nullptr : port);
    }
    return *nameIndex.insert(block, names);
}

// A wire end: the port the path names, or null when it names none or, with
// *ambiguous set, more than one.
Vyport *DesignDocument::resolveEnd(const QString &path, Vymodule *block, bool *ambiguous)
{
    const auto lookUp = [ambiguous](const auto &table, const QString &name) {
        const auto found = table.constFind(name);
        if (found == table.constEnd())
            return decltype(found.value())(nullptr);
        *ambiguous = *ambiguous || !found.value();
        return found.value();
    };
    QGraphicsItem *end = walkPath(
        path, block, [&](Vymodule *b, const QString &name) { return lookUp(namesOf(b).modules, name); },
        [&](Vymodule *b, const QString &name) { return lookUp(namesOf(b).ports, name); },
        [](Vymodule *, const QString &) { return static_cast<Vywire *>(nullptr); });
    return qgraphicsitem_cast<Vyport *>(end);
}

QDomElement DesignDocument::createElement(const QString &tag)
{
    QDomElement e = doc.createElement(tag);
    written.append({e, QStringList()});
    return e;
}

void DesignDocument::setAttribute(QDomElement &e, const QString &name, const QString &value)
{
    e.setAttribute(name, value);
    // Set before the element's children are made: it is the last one made.
    if (!written.isEmpty() && written.last().element == e)
        written.last().names.append(name);
}

void DesignDocument::appendElement(QDomElement &child, QDomElement *parentElement, const QString &topParent)
{
    // Last of the element's attributes, before its children are written.
    setAttribute(child, QStringLiteral("Parent"),
                 parentElement ? parentElement->attribute(QStringLiteral("Name")) : topParent);
}

void DesignDocument::attachElement(QDomElement &child, QDomElement *parentElement)
{
    if (parentElement)
        parentElement->appendChild(child);
    else
        doc.appendChild(child);
}

void DesignDocument::writeModule(Vymodule *block, QDomElement *parentElement)
{
    if (!block) {
        qDebug() << "block is not exist!";
        return;
    }
    // Attributes in one order, property rows then geometry, so that the same
    // design always gives the same file.
    QDomElement e = createElement(QStringLiteral("Module"));
    for (int row = 0; row < block->propertyCount(); ++row) {
        const QString name = block->propertyNameAt(row);
        setAttribute(e, name, xmlSafe(block->propertyValueAt(row), name + QStringLiteral(" of ") + block->name()));
    }
    setAttribute(e, QStringLiteral("Width"), wholeNumber(block->rect.width()));
    setAttribute(e, QStringLiteral("Height"), wholeNumber(block->rect.height()));
    setAttribute(e, QStringLiteral("X"), number(block->pos().x()));
    setAttribute(e, QStringLiteral("Y"), number(block->pos().y()));
    appendElement(e, parentElement, QStringLiteral("0"));

    for (Vymodule *child : qAsConst(block->modules))
        writeModule(child, &e);
    // The Port tool's hover preview is no part of the design.
    const QList<Vyport *> ports = block->realPorts();
    for (Vyport *port : ports)
        writePort(port, &e);
    for (Vywire *wire : qAsConst(block->wires))
        writeWire(wire, &e);
    attachElement(e, parentElement);
}

void DesignDocument::writePort(Vyport *port, QDomElement *parentElement)
{
    if (!port) {
        qDebug() << "port is not exist!";
        return;
    }
    // Hovering enlarges a port for the moment only; write its own size.
    const double w = port->ownSize().width();
    const double h = port->ownSize().height();
    double pw = 0;
    double ph = 0;
    if (Vymodule *block = port->block()) {
        pw = block->rect.width();
        ph = block->rect.height();
    }
    const double x = pw != 0 ? (port->pos().x() - w / 2) / pw : 0;
    const double y = ph != 0 ? (port->pos().y() - h / 2) / ph : 0;

    QDomElement e = createElement(QStringLiteral("Port"));
    for (int row = 0; row < port->propertyCount(); ++row) {
        const QString name = port->propertyNameAt(row);
        setAttribute(e, name, xmlSafe(port->propertyValueAt(row), name + QStringLiteral(" of ") + port->name()));
    }
    setAttribute(e, QStringLiteral("Width"), number(w));
    setAttribute(e, QStringLiteral("Height"), number(h));
    setAttribute(e, QStringLiteral("X"), fraction(x));
    setAttribute(e, QStringLiteral("Y"), fraction(y));
    setAttribute(e, QStringLiteral("Side"), xmlSafe(port->side, QStringLiteral("Side of ") + port->name()));
    appendElement(e, parentElement, QString());
    attachElement(e, parentElement);
}

void DesignDocument::writeWire(Vywire *wire, QDomElement *parentElement)
{
    if (!wire) {
        qDebug() << "Wire is not exist!";
        return;
    }
    QDomElement e = createElement(QStringLiteral("Wire"));
    for (int row = 0; row < wire->propertyCount(); ++row) {
        const QString name = wire->propertyNameAt(row);
        setAttribute(e, name, xmlSafe(wire->propertyValueAt(row), name + QStringLiteral(" of ") + wire->name()));
    }
    // The ends hold the ports' names: filtered alike, they still match.
    setAttribute(e, QStringLiteral("From"), xmlSafe(itemPath(wire->fromPort), QStringLiteral("From of ") + wire->name()));
    setAttribute(e, QStringLiteral("To"), xmlSafe(itemPath(wire->toPort), QStringLiteral("To of ") + wire->name()));
    appendElement(e, parentElement, QString());
    attachElement(e, parentElement);
}

QString DesignDocument::toText(QGraphicsItem *item)
{
    if (!item)
        return QString();
    element = createElement(QStringLiteral("Text"));
    doc.appendChild(element);
    if (Vymodule *block = qgraphicsitem_cast<Vymodule *>(item))
        writeModule(block, &element);
    else if (Vyport *port = qgraphicsitem_cast<Vyport *>(item))
        writePort(port, &element);
    return text();
}

QGraphicsItem *DesignDocument::fromText(const QString &text)
{
    QGraphicsItem *const given = root;
    if (const int deep = tooDeepAt(text, MaximumDepth)) {
        error = QStringLiteral("Elements are nested deeper than %1 levels.").arg(MaximumDepth);
        line = deep;
        column = 0;
        return nullptr;
    }
    QString message;
    int atLine = 0;
    int atColumn = 0;
    if (!doc.setContent(text, false, &message, &atLine, &atColumn)) {
        error = message;
        line = atLine;
        column = atColumn;
        return nullptr;
    }
    element = doc.documentElement();
    if (element.tagName() != QLatin1String("Text"))
        return root;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull())
            continue;
        // Only the last item is handed back; an earlier one read here would be
        // lost. A root given to the constructor is the caller's and stays.
        QGraphicsItem *previous = root;
        if (child.tagName() == QLatin1String("Module"))
            readModule(nullptr, child);
        else if (child.tagName() == QLatin1String("Port"))
            readPort(nullptr, child);
        if (previous && previous != root && previous != given)
            delete previous;
    }
    return root;
}

namespace {
// The console's line for a port that Refresh removed with its wires.
QString removedPortLine(const Vyport *port, const QString &block)
{
    QStringList names;
    for (const Vywire *wire : port->attachedWires()) {
        if (!names.contains(wire->name()))
            names << wire->name();
    }
    const QString line = QStringLiteral("Refresh removed the port ") + port->name() + QStringLiteral(" of ") + block;
    if (names.isEmpty())
        return line + QStringLiteral(", which had no wires.");
    return line + (names.size() == 1 ? QStringLiteral(" with its wire ") : QStringLiteral(" with its wires "))
           + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}
} // namespace

// Refresh lives here, beside the reader it is built on.
QStringList Vymodule::refreshFromFile()
{
    QStringList lines;
    const QString file = propertyValue(QStringLiteral("File"));
    if (propertyValue(QStringLiteral("Type")) == QLatin1String("model") && !file.isEmpty()) {
        // The reference is resolved as placing resolves it: an unknown page
        // has no folder, and nothing outside the page's folder is read.
        ReferenceError why = ReferenceError::None;
        const QString path = resolveLibraryReference(file, &why);
        DesignDocument reader;
        if (why != ReferenceError::None) {
            lines << QStringLiteral("Refresh skipped: ") + libraryReferenceProblem(file, why);
            qDebug().noquote() << lines.last();
        } else if (!reader.open(path)) {
            lines << QStringLiteral("Refresh skipped: ") + reader.errorString();
        } else {
            Vymodule *model = reader.readModel(nullptr);
            if (model) {
                // The instance names the Class: a model renamed in its own
                // file is the module the file now holds.
                const QString held = model->name();
                if (!held.isEmpty() && held != propertyValue(QStringLiteral("Class"))) {
                    lines << QStringLiteral("Refresh set the Class of ") + name() + QStringLiteral(" to ") + held
                                 + QStringLiteral(", the module its file holds; it was ")
                                 + propertyValue(QStringLiteral("Class")) + QLatin1Char('.');
                    setPropertyValue(QStringLiteral("Class"), held);
                }
                // By Name, the last of a Name as findPort has it, and the Names
                // of the file: a model of many ports refreshes in linear time.
                QHash<QString, Vyport *> own;
                for (Vyport *port : qAsConst(ports))
                    own.insert(port->name(), port);
                QSet<QString> seen;
                for (Vyport *source : qAsConst(model->ports)) {
                    const QString n = source->name();
                    if (Vyport *mine = own.value(n)) {
                        // The last row, Connect, stays with the placed block.
                        QStringList changed;
                        for (int row = 0; row <= mine->propertyCount() - 2; ++row) {
                            const QString before = mine->propertyValueAt(row);
                            const QString after = source->propertyValueAt(row);
                            if (before == after)
                                continue;
                            changed << mine->propertyNameAt(row) + QStringLiteral(" from \"") + before
                                           + QStringLiteral("\" to \"") + after + QLatin1Char('"');
                            mine->setPropertyValueAt(row, after);
                        }
                        if (!changed.isEmpty())
                            lines << QStringLiteral("Refresh changed the port ") + n + QStringLiteral(" of ") + name()
                                         + QStringLiteral(": ") + changed.join(QStringLiteral(", ")) + QLatin1Char('.');
                    } else if (!nameProblem(n).isEmpty()) {
                        // Its wires would be lost at the next open.
                        lines << QStringLiteral("Refresh left out a port: ")
                                     + nameRefusal(n, DesignDocument::itemPath(source)) + QLatin1Char('.');
                    } else {
                        auto *added = new Vyport(QString(), this);
                        added->setPropertyValueAt(Vyport::NameRow, n);
                        for (int row = 0; row < added->propertyCount(); ++row)
                            added->setPropertyValueAt(row, source->propertyValueAt(row));
                        // On the model's side, where the model has it along
                        // that side: the layout below seats it there, among
                        // the ports that stay in the model's order. Seated
                        // from the block's corner it would turn onto the top
                        // edge, which the layout gives to the inputs.
                        added->side = source->side;
                        added->setPos(source->pos().x() * rect.width() / model->rect.width(),
                                      source->pos().y() * rect.height() / model->rect.height());
                        own.insert(n, added);
                        update();
                        lines << QStringLiteral("Refresh added the port ") + n + QStringLiteral(" to ") + name()
                                     + QStringLiteral(", not connected.");
                    }
                    seen.insert(n);
                }
                for (int i = 0; i < ports.size();) {
                    const int before = ports.size();
                    if (!seen.contains(ports.at(i)->name())) {
                        lines << removedPortLine(ports.at(i), name());
                        removePort(i);
                        update();
                    }
                    if (ports.size() == before)
                        ++i;
                }
                delete model;
            }
        }
    }
    arrangePorts();
    return lines;
}
