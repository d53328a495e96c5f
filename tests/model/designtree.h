#ifndef DESIGNTREE_H
#define DESIGNTREE_H

// Helpers of the design-file tests: a file's parsed tree as comparable text,
// and a design read back from a file.

#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QStringList>

#include "designdocument.h"
#include "vymodule.h"

namespace DesignTree {

inline QString visible(QString text)
{
    return text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
}

inline void dumpElement(const QDomElement &e, int depth, QString &out)
{
    QStringList attrs;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attrs << a.name() + "=\"" + visible(a.value()) + '"';
    }
    attrs.sort();
    out += QString(depth, ' ') + '<' + e.tagName() + ' ' + attrs.join(' ') + ">\n";
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        dumpElement(c, depth + 1, out);
}

// The parsed tree as text: files of other writers may order attributes
// otherwise, so files are compared by their trees.
inline QString tree(const QDomDocument &doc)
{
    QString out = "doctype " + doc.doctype().name() + '\n';
    dumpElement(doc.documentElement(), 0, out);
    return out;
}

inline QString fileTree(const QString &path)
{
    QDomDocument doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return "unreadable " + path;
    return tree(doc);
}

inline QString textTree(const QString &text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return "unreadable";
    return tree(doc);
}

// The whole design of a file, as Open builds it; null when it does not open.
inline Vymodule *readDesign(const QString &path)
{
    DesignDocument d;
    if (!d.open(path))
        return nullptr;
    d.readModule(nullptr, d.element);
    return qgraphicsitem_cast<Vymodule *>(d.root);
}

} // namespace DesignTree

#endif
