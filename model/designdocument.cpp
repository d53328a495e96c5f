#include "designdocument.h"

#include "globals.h"
#include "textsplitter.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

#include <QDebug>
#include <QDomNode>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <cmath>

namespace {

const QString PathSeparators = QStringLiteral("#~@>.");

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Port fractions are written in the shortest form that reads back to the
// same double, so a port's place survives any number of save/open cycles.
QString fraction(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool xmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML has no way to hold most control characters, not even as references;
// written as they are they would leave a file that no longer parses.
QString xmlSafe(const QString &value, const QString &what)
{
    const QVector<uint> codes = value.toUcs4();
    bool clean = true;
    for (uint c : codes)
        clean = clean && xmlChar(c);
    if (clean)
        return value;
    QVector<uint> kept;
    for (uint c : codes) {
        if (xmlChar(c))
            kept.append(c);
    }
    qDebug().noquote() << QStringLiteral("Characters that a design file cannot hold were left out of ") + what;
    return QString::fromUcs4(kept.constData(), kept.size());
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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        failed(QStringLiteral("Failed to open file for writing."));
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << doc.toString(1);
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        failed(QStringLiteral("Failed to write file: ") + fileName + QStringLiteral(" (") + file.errorString()
               + QLatin1Char(')'));
        return false;
    }
    error.clear();
    return true;
}

bool DesignDocument::open(const QString &fileName)
{
    if (fileName.isEmpty()) {
        error = QStringLiteral("File name is empty.");
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        failed(QStringLiteral("Failed to open file for reading:") + fileName);
        return false;
    }
    QString message;
    int atLine = 0;
    int atColumn = 0;
    if (!doc.setContent(&file, false, &message, &atLine, &atColumn)) {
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
    // Names are read row by row: setting Type may rename row 6 before it is
    // reached, which is how a test bench finds its Time_Scale.
    for (int row = 1; row < item->propertyCount(); ++row) {
        const QString name = item->propertyNameAt(row);
        item->setPropertyValue(name, source.attribute(name));
    }
}

void DesignDocument::readModule(QGraphicsItem *parent, QDomElement element)
{
    auto *block = new Vymodule(element.attribute(QStringLiteral("Name")),
                               element.attribute(QStringLiteral("Width")).toInt(),
                               element.attribute(QStringLiteral("Height")).toInt(), parent);
    readProperties(block, element);
    block->moveBy(element.attribute(QStringLiteral("X")).toDouble(),
                  element.attribute(QStringLiteral("Y")).toDouble());
    block->update();
    if (!parent)
        root = block;

    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull())
            continue;
        if (child.tagName() == QLatin1String("Module"))
            readModule(block, child);
        else if (child.tagName() == QLatin1String("Port"))
            readPort(block, child);
    }
    // Wires last: their ends may lie anywhere in the subtree read above.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (!child.isNull() && child.tagName() == QLatin1String("Wire"))
            readWire(block, child);
    }
}

void DesignDocument::readPort(QGraphicsItem *parent, QDomElement element)
{
    auto *port = new Vyport(element.attribute(QStringLiteral("Name")), parent);
    // A new port is 20 by 20 already; the written size is not taken over.
    Vymodule *block = qgraphicsitem_cast<Vymodule *>(parent);
    const double pw = block ? block->rect.width() : 0;
    const double ph = block ? block->rect.height() : 0;
    const double half = 10;
    const double x = half + element.attribute(QStringLiteral("X")).toDouble() * pw;
    const double y = half + element.attribute(QStringLiteral("Y")).toDouble() * ph;
    // Round: the fraction times the block size lands a hair below a whole
    // number as often as above it, and the snap below truncates.
    port->setPos(std::round(x), std::round(y));
    port->side = element.attribute(QStringLiteral("Side"));
    readProperties(port, element);
    if (block)
        port->snapToSide(0, 0);
    port->setPropertyValueAt(Vyport::NameRow, element.attribute(QStringLiteral("Name")));
    if (!parent)
        root = port;
}

void DesignDocument::readWire(QGraphicsItem *block, QDomElement element)
{
    Vymodule *owner = qgraphicsitem_cast<Vymodule *>(block);
    const QString fromPath = element.attribute(QStringLiteral("From"));
    const QString toPath = element.attribute(QStringLiteral("To"));
    Vyport *from = qgraphicsitem_cast<Vyport *>(resolvePath(fromPath, owner));
    Vyport *to = qgraphicsitem_cast<Vyport *>(resolvePath(toPath, owner));
    if (!from || !to) {
        // Names holding one of the path characters cannot be found again;
        // say which wire is lost instead of dropping it unseen.
        qDebug().noquote() << QStringLiteral("Wire %1 dropped: its end %2 is no port.")
                                  .arg(element.attribute(QStringLiteral("Name")), from ? toPath : fromPath);
        return;
    }
    auto *wire = new Vywire(from, to);
    for (int row = 0; row < wire->propertyCount() && row <= Vywire::DatasizeRow; ++row)
        wire->setPropertyValueAt(row, element.attribute(wire->propertyNameAt(row)));
}

Vymodule *DesignDocument::readModel(QGraphicsItem *parent)
{
    if (element.tagName().toLower() != QLatin1String("module"))
        return nullptr;
    const QString name = element.attribute(QStringLiteral("Name"));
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

QGraphicsItem *DesignDocument::resolvePath(const QString &path, Vymodule *block)
{
    TextSplitter splitter(PathSeparators);
    splitter.split(path);
    if (splitter.count() < 2)
        return block;
    if (!block)
        return nullptr;
    // The first piece names the block the path starts at; it is not compared.
    const QString rest = path.mid(splitter.part(0).size());
    const QChar separator = rest.at(0);
    const QString next = splitter.part(1);
    if (separator == QLatin1Char('>'))
        return block->findPort(next);
    if (separator == QLatin1Char('~'))
        return block->findWire(next);
    if (separator == QLatin1Char('#')) {
        Vymodule *child = block->findModule(next);
        if (!child)
            return nullptr;
        if (splitter.count() < 3)
            return child;
        return resolvePath(rest.mid(1), child);
    }
    return nullptr;
}

void DesignDocument::appendElement(QDomElement &child, QDomElement *parentElement, const QString &topParent)
{
    if (parentElement) {
        child.setAttribute(QStringLiteral("Parent"), parentElement->attribute(QStringLiteral("Name")));
        parentElement->appendChild(child);
    } else {
        child.setAttribute(QStringLiteral("Parent"), topParent);
        doc.appendChild(child);
    }
}

void DesignDocument::writeModule(Vymodule *block, QDomElement *parentElement)
{
    if (!block) {
        qDebug() << "block is not exist!";
        return;
    }
    QDomElement e = doc.createElement(QStringLiteral("Module"));
    e.setAttribute(QStringLiteral("Width"), number(block->rect.width()));
    e.setAttribute(QStringLiteral("Height"), number(block->rect.height()));
    e.setAttribute(QStringLiteral("X"), number(block->pos().x()));
    e.setAttribute(QStringLiteral("Y"), number(block->pos().y()));
    for (int row = 0; row < block->propertyCount(); ++row) {
        const QString name = block->propertyNameAt(row);
        e.setAttribute(name, xmlSafe(block->propertyValueAt(row), name + QStringLiteral(" of ") + block->name()));
    }

    for (Vymodule *child : qAsConst(block->modules))
        writeModule(child, &e);
    for (Vyport *port : qAsConst(block->ports)) {
        // The Port tool's hover preview is no part of the design.
        if (port != block->previewPort)
            writePort(port, &e);
    }
    for (Vywire *wire : qAsConst(block->wires))
        writeWire(wire, &e);
    appendElement(e, parentElement, QStringLiteral("0"));
}

void DesignDocument::writePort(Vyport *port, QDomElement *parentElement)
{
    if (!port) {
        qDebug() << "port is not exist!";
        return;
    }
    double w = port->rect.width();
    double h = port->rect.height();
    if (port->isHovered() && port->savedSize > 0) {
        // Hovering enlarges a port for the moment only; write its own size.
        w = port->savedSize;
        h = port->savedSize;
    }
    double pw = 0;
    double ph = 0;
    if (Vymodule *block = port->block()) {
        pw = block->rect.width();
        ph = block->rect.height();
    }
    const double x = pw != 0 ? (port->pos().x() - w / 2) / pw : 0;
    const double y = ph != 0 ? (port->pos().y() - h / 2) / ph : 0;

    QDomElement e = doc.createElement(QStringLiteral("Port"));
    e.setAttribute(QStringLiteral("Width"), number(w));
    e.setAttribute(QStringLiteral("Height"), number(h));
    e.setAttribute(QStringLiteral("X"), fraction(x));
    e.setAttribute(QStringLiteral("Y"), fraction(y));
    for (int row = 0; row < port->propertyCount(); ++row) {
        const QString name = port->propertyNameAt(row);
        e.setAttribute(name, xmlSafe(port->propertyValueAt(row), name + QStringLiteral(" of ") + port->name()));
    }
    e.setAttribute(QStringLiteral("Side"), xmlSafe(port->side, QStringLiteral("Side of ") + port->name()));
    appendElement(e, parentElement, QString());
}

void DesignDocument::writeWire(Vywire *wire, QDomElement *parentElement)
{
    if (!wire) {
        qDebug() << "Wire is not exist!";
        return;
    }
    QDomElement e = doc.createElement(QStringLiteral("Wire"));
    // The ends hold the ports' names: filtered alike, they still match.
    e.setAttribute(QStringLiteral("From"), xmlSafe(itemPath(wire->fromPort), QStringLiteral("From of ") + wire->name()));
    e.setAttribute(QStringLiteral("To"), xmlSafe(itemPath(wire->toPort), QStringLiteral("To of ") + wire->name()));
    for (int row = 0; row < wire->propertyCount(); ++row) {
        const QString name = wire->propertyNameAt(row);
        e.setAttribute(name, xmlSafe(wire->propertyValueAt(row), name + QStringLiteral(" of ") + wire->name()));
    }
    appendElement(e, parentElement, QString());
}

QString DesignDocument::toText(QGraphicsItem *item)
{
    if (!item)
        return QString();
    element = doc.createElement(QStringLiteral("Text"));
    doc.appendChild(element);
    if (Vymodule *block = qgraphicsitem_cast<Vymodule *>(item))
        writeModule(block, &element);
    else if (Vyport *port = qgraphicsitem_cast<Vyport *>(item))
        writePort(port, &element);
    return doc.toString(1);
}

QGraphicsItem *DesignDocument::fromText(const QString &text)
{
    QGraphicsItem *const given = root;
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

// Refresh lives here, beside the reader it is built on.
void Vymodule::refreshFromFile()
{
    const QString file = propertyValue(QStringLiteral("File"));
    if (propertyValue(QStringLiteral("Type")) == QLatin1String("model") && !file.isEmpty()) {
        TextSplitter splitter(QStringLiteral("/\\."));
        splitter.split(file);
        const QString page = splitter.part(0);
        // An unknown page has no folder; its path would point at the root
        // of the file system.
        if (!libraryMap.contains(page) || libraryMap.value(page).isEmpty()) {
            qDebug().noquote() << QStringLiteral("Refresh skipped: no library named ") + page;
        } else {
            const QString path = libraryMap.value(page) + file.mid(page.size());
            DesignDocument reader;
            reader.open(path);
            Vymodule *model = reader.readModel(nullptr);
            if (model) {
                QStringList seen;
                for (Vyport *source : qAsConst(model->ports)) {
                    const QString n = source->name();
                    if (Vyport *mine = findPort(n)) {
                        // The last row, Connect, stays with the placed block.
                        for (int row = 0; row <= mine->propertyCount() - 2; ++row)
                            mine->setPropertyValueAt(row, source->propertyValueAt(row));
                    } else {
                        auto *added = new Vyport(QString(), this);
                        added->setPropertyValueAt(Vyport::NameRow, n);
                        for (int row = 0; row < added->propertyCount(); ++row)
                            added->setPropertyValueAt(row, source->propertyValueAt(row));
                        added->side = source->side;
                        added->snapToSide(0, 0);
                        update();
                    }
                    seen.append(n);
                }
                for (int i = 0; i < ports.size();) {
                    const int before = ports.size();
                    if (!seen.contains(ports.at(i)->name())) {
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
}
