#ifndef DESIGNDOCUMENT_H
#define DESIGNDOCUMENT_H

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QGraphicsItem;
class Vybject;
class Vymodule;
class Vyport;
class Vywire;

// Reads and writes design files (".model", ".test", ".const") and the
// clipboard text of one copied block or port. One instance serves one save,
// one open with its readings, or one clipboard conversion.
class DesignDocument
{
public:
    explicit DesignDocument(Vybject *root = nullptr);

    // Both report success; a failure leaves the reason in errorString()
    // (and, for a file that does not parse, errorLine() and errorColumn()).
    bool save(const QString &fileName);
    bool open(const QString &fileName);

    void readModule(QGraphicsItem *parent, QDomElement element);
    void readPort(QGraphicsItem *parent, QDomElement element);
    void readWire(QGraphicsItem *block, QDomElement element);
    Vymodule *readModel(QGraphicsItem *parent);

    static QString itemPath(QGraphicsItem *item);
    static QGraphicsItem *resolvePath(const QString &path, Vymodule *block);
    // The characters that cut item paths: "#", "~", "@", ">" and ".".
    static const QString &pathSeparators();

    void writeModule(Vymodule *block, QDomElement *parentElement);
    void writePort(Vyport *port, QDomElement *parentElement);
    void writeWire(Vywire *wire, QDomElement *parentElement);

    QString toText(QGraphicsItem *item);

    // The design-file text of doc, as QDomDocument::toString(1) writes it
    // but with the attributes of every element written here in the order
    // they were set (property rows, then geometry): the same design always
    // gives the same bytes.
    QString text() const;
    QGraphicsItem *fromText(const QString &text);

    // Files and clipboard texts nested deeper than this are refused: no real
    // hierarchy comes near it, and the recursive reader and writer would run
    // out of stack long before a parser limit.
    static const int MaximumDepth = 1000;
    // A design file is read whole, and only a regular file no larger than
    // this is: a pipe would wait for a writer for ever, a device such as
    // /dev/zero would never end. The largest real designs are a few MB.
    static const qint64 MaximumFileSize = 64 * 1024 * 1024;
    // A block's place further from its parent's origin than this is beyond
    // any canvas and reads as a missing one: some ten thousand screens, and
    // at the deepest zoom still within the view's whole-pixel scroll range.
    static constexpr double MaximumCoordinate = 1e7;

    // Why open() refuses the file before reading it: not a regular file
    // (through links), or larger than MaximumFileSize. Empty for a file it
    // reads, and for a missing one, whose failure open() reports itself.
    static QString refusal(const QString &fileName);
    // The top block of a design file as the builds read it, or null when
    // the file is no regular file, is refused, does not parse, or holds no
    // "Module". Callers that say why read the file themselves.
    static std::unique_ptr<Vymodule> readDesign(const QString &fileName);

    QString errorString() const { return error; }
    // One line per wire that a reading left out because an end names no
    // port, or more than one: the wire, its two ends and the end at fault.
    QStringList unattachedWires() const { return unattached; }
    // Every line a reading has for the console: a Name it had to replace,
    // then each wire it left out.
    QStringList warnings() const { return renamed + unattached; }
    int errorLine() const { return line; }
    int errorColumn() const { return column; }

    QDomDocument doc;
    QGraphicsItem *root = nullptr;
    QDomElement element;

private:
    // The children of one block by Name while a design is read; a Name
    // that two siblings share maps to null.
    struct Names {
        QHash<QString, Vymodule *> modules;
        QHash<QString, Vyport *> ports;
    };
    const Names &namesOf(Vymodule *block);
    Vyport *resolveEnd(const QString &path, Vymodule *block, bool *ambiguous);

    void readProperties(Vybject *item, const QDomElement &source);
    // A port as the file places it, not yet seated on its block's edge.
    Vyport *placePort(QGraphicsItem *parent, const QDomElement &element);
    // Leaves out, and names, each wire found from inside a child block whose
    // ends the next open, starting from the top, would not find again.
    void keepWiresFoundFromTop(Vymodule *top);
    struct FoundInside {
        QPointer<Vywire> wire;
        QString from;
        QString to;
    };
    // An element of the writers and its attribute names in the order set.
    struct Written {
        QDomElement element;
        QStringList names;
    };
    QDomElement createElement(const QString &tag);
    void setAttribute(QDomElement &e, const QString &name, const QString &value);
    void writeNode(const QDomNode &node, int depth, int *next, QString *out) const;
    // Sets the "Parent" attribute; attachElement then puts the element in
    // place once its children are written.
    void appendElement(QDomElement &child, QDomElement *parentElement, const QString &topParent);
    void attachElement(QDomElement &child, QDomElement *parentElement);
    void failed(const QString &message, int atLine = 0, int atColumn = 0);

    QString error;
    QStringList unattached;
    QStringList renamed;
    QVector<FoundInside> foundInside;
    int line = 0;
    int column = 0;
    int readDepth = 0;
    QHash<Vymodule *, Names> nameIndex;
    QVector<Written> written;
};

#endif
