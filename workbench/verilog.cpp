#include "verilog.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include "designdocument.h"
#include "fpgasettings.h"
#include "globals.h"
#include "textsplitter.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace {

QString prop(const Vymodule *b, const char *name)
{
    return b->propertyValue(QLatin1String(name));
}

QString prop(const Vyport *p, const char *name)
{
    return p->propertyValue(QLatin1String(name));
}

QString prop(const Vywire *w, const char *name)
{
    return w->propertyValue(QLatin1String(name));
}

Vymodule *blockOf(const Vyport *port)
{
    return port ? qgraphicsitem_cast<Vymodule *>(port->parentItem()) : nullptr;
}

Vymodule *parentOf(const Vymodule *block)
{
    return block ? qgraphicsitem_cast<Vymodule *>(block->parentItem()) : nullptr;
}

// A port of the design's top block.
bool isTopPort(const Vyport *port)
{
    const Vymodule *b = blockOf(port);
    return b && !parentOf(b);
}

bool isInternal(const Vywire *wire)
{
    return !isTopPort(wire->fromPort) && !isTopPort(wire->toPort);
}

// The module a child block instantiates; a drawn block is defined under its
// own Name.
QString moduleNameOf(const Vymodule *child)
{
    const QString cls = prop(child, "Class");
    return cls == QLatin1String("module") ? child->name() : cls;
}

// Pieces of a nested block's Parameters. Empty pieces would give
// "parameter ;", and "A = 1" would fall apart at its blanks.
QStringList nestedParameters(const QString &parameters)
{
    TextSplitter splitter(QStringLiteral(",; "));
    splitter.split(parameters);
    QStringList pieces;
    for (int i = 0; i < splitter.count(); ++i) {
        const QString piece = splitter.part(i);
        if (piece.isEmpty())
            continue;
        if (!pieces.isEmpty() && (pieces.last().endsWith(QLatin1Char('=')) || piece.startsWith(QLatin1Char('='))))
            pieces.last() += piece;
        else
            pieces.append(piece);
    }
    return pieces;
}

// The wire (other than skip) last in list order with port at either end.
const Vywire *lastWireAt(const Vymodule *block, const Vyport *port, const Vywire *skip)
{
    const Vywire *found = nullptr;
    for (const Vywire *w : block->wires) {
        if (w != skip && (w->fromPort == port || w->toPort == port))
            found = w;
    }
    return found;
}

bool isInput(const Vyport *port)
{
    return prop(port, "Inout").toLower() == QLatin1String("input");
}

// A child input, which drives nothing itself, wired to an input of the
// design's top block.
bool fedByTopInput(const Vymodule *block, const Vyport *port)
{
    if (isTopPort(port) || !isInput(port))
        return false;
    for (const Vywire *w : block->wires) {
        const Vyport *other = w->fromPort == port ? w->toPort : w->toPort == port ? w->fromPort : nullptr;
        if (other && isTopPort(other) && isInput(other))
            return true;
    }
    return false;
}

enum class Tool { None, Ise, Vivado, Quartus };

// The constraint format of the current FPGA vendor and software.
Tool chosenTool()
{
    if (fpgaVendor == QLatin1String("Xilinx") && fpgaSoftware == QLatin1String("ISE"))
        return Tool::Ise;
    if (fpgaVendor == QLatin1String("Xilinx") && fpgaSoftware == QLatin1String("Vivado"))
        return Tool::Vivado;
    if (fpgaVendor == QLatin1String("Altera"))
        return Tool::Quartus;
    return Tool::None;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    return out.status() == QTextStream::Ok;
}

} // namespace

Verilog::Verilog(QObject *parent)
    : QObject(parent)
{
}

QString Verilog::width(const QString &datasize)
{
    TextSplitter splitter(QStringLiteral(":"));
    splitter.split(datasize);
    if (splitter.count() >= 2 || hasLetter(datasize))
        return QLatin1Char('[') + datasize + QStringLiteral("] ");
    const int n = datasize.toInt();
    if (n > 1)
        return QLatin1Char('[') + QString::number(n - 1) + QStringLiteral(":0] ");
    return QString();
}

void Verilog::declaration(QTextStream &out, const QString &datatype, const QString &datasize, const QString &name)
{
    const QString type = datatype.toLower();
    if (type == QLatin1String("wire") || type == QLatin1String("bool") || type.trimmed().isEmpty())
        out << "\twire ";
    else if (type == QLatin1String("reg") || type == QLatin1String("register"))
        out << "\treg ";
    else if (type == QLatin1String("int") || type == QLatin1String("integer"))
        out << "\tinteger ";
    else
        out << "\t" << type << " ";
    out << width(datasize) << name << ";\n";
}

void Verilog::portDeclarations(Vymodule *block, QTextStream &out)
{
    if (prop(block, "Type").toLower() != QLatin1String("testbench")) {
        if (!block->ports.isEmpty()) {
            out << "\t//---Ports declearation: generated by Vyrex---\n";
            for (const Vyport *port : qAsConst(block->ports)) {
                const QString inout = prop(port, "Inout").toLower();
                if (inout == QLatin1String("input"))
                    out << "\tinput ";
                else if (inout == QLatin1String("output"))
                    out << "\toutput ";
                else
                    out << "\tinout ";
                out << width(prop(port, "Datasize")) << port->name() << ";\n";
            }
        }
        out << "\n";
    }
    for (const Vyport *port : qAsConst(block->ports))
        declaration(out, prop(port, "Datatype"), prop(port, "Datasize"), port->name());
}

void Verilog::internalWires(Vymodule *block, QTextStream &out)
{
    struct Assign {
        QString target;
        QString source;
    };
    QList<Assign> assigns;
    for (const Vywire *w : qAsConst(block->wires)) {
        if (isInternal(w))
            continue;
        const Vyport *topEnd = isTopPort(w->fromPort) ? w->fromPort : w->toPort;
        const Vyport *inner = topEnd == w->fromPort ? w->toPort : w->fromPort;
        const Vywire *source = lastWireAt(block, inner, w);
        if (!source)
            continue;
        if (fedByTopInput(block, inner)) {
            // The input drives the net the instance connects at the inner
            // port, and every other top port there reads that net; an
            // assignment to the input itself would leave the net floating.
            const QString net = lastWireAt(block, inner, nullptr)->name();
            if (isInput(topEnd))
                assigns.append({net, topEnd->name()});
            else
                assigns.append({topEnd->name(), net});
        } else {
            assigns.append({topEnd->name(), source->name()});
        }
    }

    // Every name the text uses must be declared with its width, or the
    // compiler makes a one-bit net of it: a child output wired to two top
    // outputs is named only by wires that touch the top.
    QSet<QString> used;
    for (const Assign &a : qAsConst(assigns)) {
        used.insert(a.target);
        used.insert(a.source);
    }
    for (Vymodule *child : qAsConst(block->modules)) {
        for (Vyport *port : qAsConst(child->ports)) {
            const QString name = wireOfPort(port);
            if (!name.isEmpty())
                used.insert(name);
        }
    }
    QSet<QString> portNames;
    for (const Vyport *port : qAsConst(block->ports))
        portNames.insert(port->name());

    QSet<QString> declared;
    for (const Vywire *w : qAsConst(block->wires)) {
        const QString name = w->name();
        if (declared.contains(name))
            continue;
        if (isInternal(w) || (used.contains(name) && !portNames.contains(name))) {
            declaration(out, prop(w, "Datatype"), prop(w, "Datasize"), name);
            declared.insert(name);
        }
    }
    for (const Assign &a : qAsConst(assigns))
        out << "\tassign " << a.target << " = " << a.source << ";\n";
    out << "\n";
}

QString Verilog::wireOfPort(Vyport *port)
{
    const Vymodule *top = parentOf(blockOf(port));
    if (!top)
        return QString();
    QList<const Vywire *> at;
    for (const Vywire *w : top->wires) {
        if (w->fromPort == port || w->toPort == port)
            at.append(w);
    }
    if (at.isEmpty())
        return QString();
    if (at.size() == 1) {
        const Vywire *w = at.first();
        const Vyport *other = w->fromPort == port ? w->toPort : w->fromPort;
        return blockOf(other) == top ? other->name() : w->name();
    }
    return at.last()->name();
}

void Verilog::nestedModule(Vymodule *block, QTextStream &out)
{
    out << "module " << moduleNameOf(block) << "(";
    if (!block->ports.isEmpty() && prop(block, "Type") == QLatin1String("module")) {
        for (int i = 0; i < block->ports.size(); ++i)
            out << (i ? "," : "") << block->ports.at(i)->name();
    }
    out << ");\n";
    const QString parameters = prop(block, "Parameters");
    if (!parameters.isEmpty()) {
        for (const QString &piece : nestedParameters(parameters))
            out << "\tparameter " << piece << ";\n";
    }
    if (prop(block, "Type") != QLatin1String("model"))
        portDeclarations(block, out);
    internalWires(block, out);
    out << "endmodule    //" << prop(block, "Class") << "\n\n";
}

void Verilog::instances(Vymodule *block, QTextStream &out)
{
    out << "\t//---Module instantiation---\n";
    for (Vymodule *child : qAsConst(block->modules)) {
        out << "\t" << moduleNameOf(child) << " ";
        const QString parameters = prop(child, "Parameters");
        if (!parameters.isEmpty()) {
            TextSplitter pieces(QStringLiteral(";"));
            pieces.split(parameters);
            QStringList values;
            for (int i = 0; i < pieces.count(); ++i) {
                TextSplitter parts(QStringLiteral("="));
                parts.split(pieces.part(i));
                if (parts.count() == 2)
                    values.append(parts.part(1));
            }
            // Only written values are separated; a piece without a value
            // must not leave a stray comma.
            out << "#(" << values.join(QLatin1Char(',')) << ") ";
        }
        out << child->name() << "(";
        bool first = true;
        for (Vyport *port : qAsConst(child->ports)) {
            QString connection = wireOfPort(port);
            if (connection.isEmpty())
                connection = prop(port, "Connect");
            if (connection.isEmpty()) {
                Q_EMIT send(QStringLiteral("Warning: port ") + port->name() + QStringLiteral(" on model ") +
                            child->name() + QStringLiteral(" is not connected, please double check."));
                continue;
            }
            out << (first ? "" : ",") << "\n\t\t." << port->name() << "(" << connection << ")";
            first = false;
        }
        out << ");\n\n";
    }
}

void Verilog::writeHead(Vymodule *block, QTextStream &out, bool countOnly)
{
    const QString type = prop(block, "Type");
    const QString comment = prop(block, "Comment").trimmed();
    if (!comment.isEmpty()) {
        // A "*/" inside the text would end the comment early.
        QString safe = comment;
        safe.replace(QLatin1String("*/"), QLatin1String("* /"));
        out << "/*" << safe << "*/\n\n";
    }

    const QString timeScale = prop(block, "Time_Scale");
    if (type == QLatin1String("testbench") && !timeScale.isEmpty())
        out << "`timescale " << timeScale << "\n";

    // A module name is defined once, however many drawn blocks share it.
    QSet<QString> defined;
    for (Vymodule *child : qAsConst(block->modules)) {
        if (prop(child, "Type") != QLatin1String("module"))
            continue;
        const QString name = moduleNameOf(child);
        if (defined.contains(name))
            continue;
        defined.insert(name);
        nestedModule(child, out);
    }

    out << "module " << block->name() << "(";
    if (!block->ports.isEmpty() && type == QLatin1String("module")) {
        const char *first = countOnly ? "\n" : "\n\t";
        const char *next = countOnly ? ",\n" : ",\n\t";
        for (int i = 0; i < block->ports.size(); ++i)
            out << (i ? next : first) << block->ports.at(i)->name();
    }
    out << ");\n\n";

    const QString parameters = prop(block, "Parameters");
    if (!parameters.isEmpty()) {
        out << (countOnly ? "\t//----Parameters-----\n" : "\t//----Parameters:: generated by Vyrex-----\n");
        QString flat = parameters.trimmed();
        flat.remove(QLatin1Char('\n'));
        const QStringList pieces = flat.split(QLatin1Char(';'));
        for (int i = 0; i + 1 < pieces.size(); ++i)
            out << "\tparameter " << pieces.at(i) << ";\n";
        out << "\n";
    }

    if (type != QLatin1String("model"))
        portDeclarations(block, out);
    internalWires(block, out);
    out << (countOnly ? "\t//----Code starts here-----\n" : "\t//----Code starts here: integrated by Vyrex-----\n");
}

QString Verilog::moduleText(Vymodule *block)
{
    if (!block)
        return QString();
    QString text;
    QTextStream out(&text);
    writeHead(block, out, false);
    QString code = prop(block, "Code");
    code.replace(QLatin1Char('\n'), QLatin1String("\n\t"));
    out << "\t" << code << "\n";
    if (prop(block, "Type").toLower() == QLatin1String("testbench")) {
        out << "\tinitial begin\n";
        out << "\t\t$dumpfile (\"" << projectDir.absolutePath() << "/" << block->name() << ".vcd\");\n";
        out << "\t\t$dumpvars;\n";
        out << "\tend\n";
    }
    if (!block->modules.isEmpty())
        instances(block, out);
    out << "endmodule    //" << block->name() << "\n";
    out.flush();
    return text;
}

int Verilog::headerLines(Vymodule *block)
{
    if (!block)
        return 0;
    QString text;
    QTextStream out(&text);
    writeHead(block, out, true);
    out.flush();
    return text.count(QLatin1Char('\n'));
}

void Verilog::generateFile(const QString &reference)
{
    QStringList chain;
    QStringList chainRefs;
    generate(reference, chain, chainRefs);
}

void Verilog::generate(const QString &reference, QStringList &chain, QStringList &chainRefs)
{
    if (reference.isEmpty()) {
        Q_EMIT send(QStringLiteral("Please specify the verilog file name"));
        return;
    }
    TextSplitter splitter(QStringLiteral("/\\."));
    splitter.split(reference);
    const QString library = splitter.part(0);
    const QString relative = reference.mid(library.size());
    const QString suffix = splitter.part(splitter.count() - 1);

    // The target must stay inside the verilog folder.
    TextSplitter folders(QStringLiteral("/\\"));
    folders.split(relative);
    bool escapes = folders.parts().contains(QStringLiteral(".."));
    QString inner = relative;
    while (inner.startsWith(QLatin1Char('/')) || inner.startsWith(QLatin1Char('\\')))
        inner.remove(0, 1);
    if (QDir::isAbsolutePath(inner) || QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(inner).hasMatch())
        escapes = true;
    if (!relative.startsWith(QLatin1Char('/')) && !relative.startsWith(QLatin1Char('\\')))
        escapes = true;
    if (escapes) {
        Q_EMIT send(QStringLiteral("Error: file ") + reference +
                    QStringLiteral(" would be generated outside the verilog folder, it is not generated."));
        return;
    }

    const QString verilogDir = projectDir.absolutePath() + QStringLiteral("/verilog");
    QDir().mkpath(verilogDir);

    const QString source = libraryMap.value(library) + relative;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        Q_EMIT send(QStringLiteral("Error: file ") + source +
                    QStringLiteral(" is not exist! Please make sure your model name is same as your file name."));
        return;
    }

    // A file met again on its own path would be generated without end.
    const QString canonical = sourceInfo.canonicalFilePath();
    const int seen = chain.indexOf(canonical);
    if (seen >= 0) {
        const QStringList cycle = chainRefs.mid(seen) << reference;
        Q_EMIT send(QStringLiteral("Error: model files refer to each other in a cycle: ") +
                    cycle.join(QStringLiteral(" -> ")) + QStringLiteral(", generation stopped there."));
        return;
    }

    DesignDocument document;
    document.open(source);
    document.readModule(nullptr, document.element);
    Vymodule *top = qgraphicsitem_cast<Vymodule *>(document.root);

    QString stem = relative;
    const QString ending = QLatin1Char('.') + suffix;
    if (!suffix.isEmpty() && stem.endsWith(ending))
        stem.chop(ending.size());
    const QString target = verilogDir + stem + QStringLiteral(".v");
    Q_EMIT send(QStringLiteral("Generating ") + target + QStringLiteral("..."));
    writeText(target, moduleText(top) + QLatin1Char('\n'));

    if (top) {
        chain.append(canonical);
        chainRefs.append(reference);
        QStringList files;
        for (const Vymodule *child : qAsConst(top->modules)) {
            const QString file = prop(child, "File");
            if (!file.isEmpty())
                files.append(file);
        }
        for (const QString &file : qAsConst(files))
            generate(file, chain, chainRefs);
        chain.removeLast();
        chainRefs.removeLast();
    }
    delete top;
}

void Verilog::includeLines(QTextStream &out, Vymodule *block)
{
    TextSplitter splitter(QStringLiteral(",;"));
    splitter.split(prop(block, "Include"));
    for (int i = 0; i < splitter.count(); ++i) {
        const QString file = splitter.part(i).trimmed();
        if (!file.isEmpty())
            out << "`include \"" << file << "\"\n";
    }
    out << "\n";
}

QString Verilog::codeOnly(Vymodule *block)
{
    if (!block)
        return QString();
    return prop(block, "Code").trimmed() + QLatin1Char('\n');
}

void Verilog::readVerilog(const QString &text, Vymodule *block)
{
    if (!block)
        return;
    QString body = text;
    body.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    body.remove(QRegularExpression(QStringLiteral("`[^\n]*")));
    body.remove(QRegularExpression(QStringLiteral("/\\*[^\n]*?\\*/")));
    body.remove(QRegularExpression(QStringLiteral("\\bendmodule\\b")));
    body = body.trimmed();

    const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
    const QRegularExpression range(QStringLiteral("\\[([^\\]]*)\\]"));
    const QStringList nets{QStringLiteral("wire"), QStringLiteral("reg"), QStringLiteral("tri"),
                           QStringLiteral("wor"), QStringLiteral("wand"), QStringLiteral("supply0"),
                           QStringLiteral("supply1")};
    const QStringList directions{QStringLiteral("input"), QStringLiteral("output"), QStringLiteral("inout")};

    auto portNamed = [block](const QString &name) {
        Vyport *port = block->findPort(name);
        if (!port) {
            port = new Vyport(QString(), block);
            port->setPropertyValueAt(Vyport::NameRow, name);
        }
        return port;
    };

    QStringList parameters;
    QStringList code;
    const QStringList statements = body.split(QLatin1Char(';'));
    for (int i = 0; i < statements.size(); ++i) {
        const QString statement = statements.at(i).trimmed();
        if (statement.isEmpty())
            continue;
        const bool terminated = i + 1 < statements.size();
        QString rest = statement;
        QString sizeText = QStringLiteral("1");
        const QRegularExpressionMatch bits = range.match(rest);
        if (bits.hasMatch()) {
            sizeText = bits.captured(1).trimmed().remove(QLatin1Char(' '));
            rest.remove(bits.capturedStart(), bits.capturedLength());
        }
        QStringList words = rest.split(blanks, Qt::SkipEmptyParts);
        const QString keyword = words.value(0);

        if (keyword == QLatin1String("module")) {
            const int open = statement.indexOf(QLatin1Char('('));
            const QString head = open < 0 ? statement.mid(6) : statement.mid(6, open - 6);
            block->setPropertyValueAt(Vymodule::NameRow, head.trimmed());
            QStringList names;
            if (open >= 0) {
                const int close = statement.lastIndexOf(QLatin1Char(')'));
                const QString list = statement.mid(open + 1, (close < 0 ? statement.size() : close) - open - 1);
                for (const QString &item : list.split(QLatin1Char(','))) {
                    const QStringList parts = item.split(blanks, Qt::SkipEmptyParts);
                    if (!parts.isEmpty())
                        names.append(parts.last());
                }
            }
            block->setPropertyValue(QStringLiteral("Type"),
                                    names.isEmpty() ? QStringLiteral("testbench") : QStringLiteral("module"));
            for (const QString &name : qAsConst(names))
                portNamed(name);
        } else if (keyword == QLatin1String("parameter")) {
            parameters.append(statement.mid(9).trimmed() + QLatin1Char(';'));
        } else if (directions.contains(keyword)) {
            words.removeFirst();
            QString datatype;
            if (!words.isEmpty() && nets.contains(words.first()))
                datatype = words.takeFirst();
            for (const QString &name : qAsConst(words)) {
                Vyport *port = portNamed(name);
                port->setPropertyValue(QStringLiteral("Inout"), keyword);
                port->setPropertyValue(QStringLiteral("Datasize"), sizeText);
                if (!datatype.isEmpty())
                    port->setPropertyValue(QStringLiteral("Datatype"), datatype);
            }
        } else if (nets.contains(keyword) && words.size() > 1 &&
                   std::all_of(words.begin() + 1, words.end(),
                               [block](const QString &n) { return block->findPort(n) != nullptr; })) {
            for (int k = 1; k < words.size(); ++k)
                block->findPort(words.at(k))->setPropertyValue(QStringLiteral("Datatype"), keyword);
        } else {
            code.append(statement + (terminated ? QStringLiteral(";") : QString()));
        }
    }
    if (!parameters.isEmpty())
        block->setPropertyValue(QStringLiteral("Parameters"), parameters.join(QString()));
    block->setPropertyValue(QStringLiteral("Code"), code.join(QLatin1Char('\n')));

    for (Vyport *port : qAsConst(block->ports)) {
        port->side = port->propertyValue(QStringLiteral("Inout")) == QLatin1String("input") ? QStringLiteral("left")
                                                                                          : QStringLiteral("right");
    }
    block->arrangePorts();
}

QString Verilog::constraintText(Vymodule *top)
{
    if (!top || prop(top, "Type") != QLatin1String("constrain"))
        return QString();
    if (fpgaVendor.isEmpty())
        fpgaVendor = QStringLiteral("Xilinx");

    const Tool tool = chosenTool();

    QString text = QStringLiteral("#This file is generated by Vyrex!\n");
    text += QStringLiteral("#Pin Assignment for ") + fpgaVendor + QStringLiteral(" FPGA with Software ") +
            fpgaSoftware + QStringLiteral(".\n");
    if (tool == Tool::None)
        return text;

    for (const Vywire *w : qAsConst(top->wires)) {
        const Vyport *pin = nullptr;
        const Vyport *port = nullptr;
        if (isTopPort(w->fromPort)) {
            pin = w->fromPort;
            port = w->toPort;
        } else if (isTopPort(w->toPort)) {
            pin = w->toPort;
            port = w->fromPort;
        } else {
            continue;
        }
        bool isNumber = false;
        const bool single = prop(port, "Datasize").toInt(&isNumber) == 1 && isNumber;
        const QString pinName = pin->name();
        const QString portName = port->name();
        const QString bit = w->name();
        switch (tool) {
        case Tool::Ise:
            text += QStringLiteral("NET \"") + portName +
                    (single ? QString() : QLatin1Char('<') + bit + QLatin1Char('>')) + QStringLiteral("\" LOC = \"") +
                    pinName + QStringLiteral("\" ;\n");
            break;
        case Tool::Vivado: {
            const QString target = single ? portName + QStringLiteral("]\n")
                                          : portName + QLatin1Char('[') + bit + QStringLiteral("]]\n");
            const QString datatype = prop(pin, "Datatype");
            const QString standard = (datatype == QLatin1String("wire") || datatype == QLatin1String("reg") ||
                                      datatype == QLatin1String("LVCMOS33"))
                                         ? QStringLiteral("LVCMOS33")
                                         : datatype.trimmed();
            text += QStringLiteral("set_property PACKAGE_PIN ") + pinName + QStringLiteral(" [get_ports ") + target;
            text += QStringLiteral("set_property IOSTANDARD ") + standard + QStringLiteral(" [get_ports ") + target;
            break;
        }
        case Tool::Quartus:
            text += QStringLiteral("set_location_assignment PIN_") + pinName + QStringLiteral(" -to ") + portName +
                    (single ? QString() : QLatin1Char('[') + bit + QLatin1Char(']')) + QLatin1Char('\n');
            break;
        case Tool::None:
            break;
        }
    }
    return text;
}

int Verilog::constraintHeaderLines(Vymodule *top)
{
    return constraintText(top).count(QLatin1Char('\n'));
}

void Verilog::writeConstraintFile(Vymodule *top)
{
    if (!top)
        return;
    const QString folder = projectDir.absolutePath() + QStringLiteral("/constrain");
    QDir().mkpath(folder);

    QMap<QString, QString> settings;
    if (FpgaSettings::read(&settings)) {
        fpgaVendor = FpgaSettings::value(settings, QStringLiteral("Vendor:"));
        fpgaSoftware = FpgaSettings::value(settings, QStringLiteral("Software:"));
        fpgaLocation = FpgaSettings::value(settings, QStringLiteral("Location:"));
        fpgaSpeed = FpgaSettings::value(settings, QStringLiteral("Speed:"));
    } else {
        fpgaVendor = QStringLiteral("Xilinx");
        fpgaSoftware = QStringLiteral("Vivado");
        fpgaLocation.clear();
        fpgaSpeed.clear();
    }
    if (fpgaVendor.isEmpty())
        fpgaVendor = QStringLiteral("Xilinx");

    QString suffix;
    switch (chosenTool()) {
    case Tool::Ise:
        suffix = QStringLiteral(".ucf");
        break;
    case Tool::Vivado:
        suffix = QStringLiteral(".xdc");
        break;
    case Tool::Quartus:
        suffix = QStringLiteral(".qsf");
        break;
    case Tool::None:
        return;
    }

    const QString name = top->name();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        Q_EMIT send(QStringLiteral("Error: the design name ") + name +
                    QStringLiteral(" cannot name a constraint file in the constrain folder, please rename it."));
        return;
    }
    writeText(projectDir.absolutePath() + QStringLiteral("/constrain/") + name + suffix,
              constraintText(top) + QLatin1Char('\n') + prop(top, "Code"));
}
