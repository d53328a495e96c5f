#include "verilog.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include "compilerecord.h"
#include "constantexpression.h"
#include "designdocument.h"
#include "fpgasettings.h"
#include "globals.h"
#include "netlist.h"
#include "parametertext.h"
#include "replacingfile.h"
#include "textsplitter.h"
#include "veriloglexer.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"

namespace {

// Written into every generated file; Compile knows its own files by it.
const char *const CodeStartLine = "\t//----Code starts here: integrated by Vyrex-----";
const char *const EndLine = "endmodule    //";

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

// The module a child block instantiates; a drawn block is defined under its
// own Name.
QString moduleNameOf(const Vymodule *child)
{
    const QString cls = prop(child, "Class");
    return cls == QLatin1String("module") ? child->name() : cls;
}

// NAME=value entries of a Parameters text, name and value trimmed; other
// pieces are left out.
QMap<QString, QString> namedValues(const QString &parameters)
{
    return ParameterText(parameters).values();
}

// Names in a Verilog text, with the digits of a based literal ("8'hFF")
// left out.
const QRegularExpression &namePattern()
{
    static const QRegularExpression name(QStringLiteral("(?<![A-Za-z0-9_$'])[A-Za-z_][A-Za-z0-9_$]*"));
    return name;
}

// The digits of a based literal written apart from its base ("'h FF").
bool afterBase(const QString &text, int at)
{
    while (at > 0 && text.at(at - 1).isSpace())
        --at;
    if (at < 2 || !QStringLiteral("bBoOdDhH").contains(text.at(at - 1)))
        return false;
    --at;
    if (text.at(at - 1) == QLatin1Char('s') || text.at(at - 1) == QLatin1Char('S'))
        --at;
    return at > 0 && text.at(at - 1) == QLatin1Char('\'');
}

// The Parameters of the design file a placed block refers to; *read is
// false when the file can not be read.
QString modelParameters(const Vymodule *child, bool *read = nullptr)
{
    if (read)
        *read = false;
    const QString path = resolveLibraryReference(prop(child, "File"));
    if (path.isEmpty())
        return QString();
    const std::unique_ptr<Vymodule> model = DesignDocument::readDesign(path);
    if (read)
        *read = model != nullptr;
    return model ? prop(model.get(), "Parameters") : QString();
}

// The defaults of the module a child block instantiates: a drawn block's
// module carries the block's own Parameters, a placed one those of its
// file. *known is false when that file can not be read.
QMap<QString, QString> moduleDefaults(const Vymodule *child, bool *known = nullptr)
{
    if (known)
        *known = true;
    if (prop(child, "Type") == QLatin1String("module"))
        return namedValues(prop(child, "Parameters"));
    if (!prop(child, "File").isEmpty())
        return namedValues(modelParameters(child, known));
    return {};
}

// The values an instance of child passes, by name. Placing a model copies
// its defaults into the block, but an instance's values stand in the
// parent's scope, where a default naming another of the module's
// parameters cannot be bound: one that only repeats the module's own
// default is left to the module, which works it out from the other values
// itself. An entry without a name or value passes nothing.
QList<ParameterText::Entry> instanceOverrides(const Vymodule *child, const QMap<QString, QString> &defaults,
                                              bool *leftOut = nullptr)
{
    if (leftOut)
        *leftOut = false;
    QList<ParameterText::Entry> overrides;
    for (const ParameterText::Entry &entry : ParameterText(prop(child, "Parameters")).entries) {
        if (entry.name.isEmpty() || !entry.assigned)
            continue;
        const auto own = defaults.constFind(entry.name);
        if (own == defaults.constEnd() || *own != entry.value)
            overrides.append(entry);
        else if (leftOut)
            *leftOut = true;
    }
    return overrides;
}

// A child's parameters as a declaration in its parent sees them: the
// instance's own values belong to the parent's scope and stand as written;
// the defaults of the child's module belong to its own scope and may name
// more of its parameters.
struct ChildParameters {
    QMap<QString, QString> instance;
    QMap<QString, QString> defaults;
    QHash<QString, QString> worked; // a default, in the parent's scope
    QSet<QString> busy;
    qint64 budget = 1 << 20; // characters the texts may still grow by
    QString failed;          // the parameter that could not be worked out
    QSet<QString> unbound;   // names of the child's scope it has no parameter for
};

bool workedDefault(const QString &name, ChildParameters &scope, int depth, QString *value);

// Replaces the names of a child's parameters in text (written in the
// child's scope) by their values in parentheses. False, with the parameter
// named, for one that depends on itself, nests too deep or would make the
// text grow past the budget.
bool childScope(const QString &text, ChildParameters &scope, QString *result, int depth = 0)
{
    QString out;
    int done = 0;
    QRegularExpressionMatchIterator it = namePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (afterBase(text, m.capturedStart()))
            continue;
        const QString word = m.captured();
        QString value;
        if (scope.instance.contains(word)) {
            value = QLatin1Char('(') + scope.instance.value(word) + QLatin1Char(')');
        } else if (!scope.defaults.contains(word)) {
            // The child's Code may declare it; the parent's scope has not.
            scope.unbound.insert(word);
            continue;
        } else if (!workedDefault(word, scope, depth + 1, &value)) {
            return false;
        }
        scope.budget -= value.size();
        if (scope.budget < 0) {
            if (scope.failed.isEmpty())
                scope.failed = word;
            return false;
        }
        out += text.midRef(done, m.capturedStart() - done);
        out += value;
        done = m.capturedEnd();
    }
    out += text.midRef(done);
    *result = out;
    return true;
}

// A default worked out once per scope. One that is a plain integer stands
// as its number, so that defaults naming defaults do not paste their texts
// into each other.
bool workedDefault(const QString &name, ChildParameters &scope, int depth, QString *value)
{
    const auto found = scope.worked.constFind(name);
    if (found != scope.worked.constEnd()) {
        *value = *found;
        return true;
    }
    QString text;
    bool ok = !scope.busy.contains(name) && depth <= ConstantExpression::NestingLimit;
    if (ok) {
        scope.busy.insert(name);
        ok = childScope(scope.defaults.value(name), scope, &text, depth);
        scope.busy.remove(name);
    }
    if (!ok) {
        if (scope.failed.isEmpty())
            scope.failed = name;
        return false;
    }
    ConstantExpression::Value number;
    if (ConstantExpression().value(text, &number) && number.width == 32 && number.isSigned)
        text = QString::number(number.number);
    *value = QLatin1Char('(') + text + QLatin1Char(')');
    scope.worked.insert(name, *value);
    return true;
}

// A width written for a port of child, as the parent's net declares it;
// the width as the child writes it, with the parameter named in *failed,
// when one of them cannot be worked out. The names of the child's scope
// that are none of its parameters stand as written, and go to *unbound.
QString widthInParent(const QString &datasize, const Vymodule *child, QString *failed,
                      QSet<QString> *unbound = nullptr)
{
    const QString width = Verilog::width(datasize);
    if (!hasLetter(width))
        return width;
    ChildParameters scope;
    scope.defaults = moduleDefaults(child);
    for (const ParameterText::Entry &value : instanceOverrides(child, scope.defaults))
        scope.instance.insert(value.name, value.value);
    QString result;
    const bool worked = childScope(width, scope, &result);
    if (unbound)
        *unbound = scope.unbound;
    if (worked)
        return result;
    *failed = scope.failed;
    return width;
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

// The FPGA tool of the settings file, or Xilinx Vivado without one (or with
// names no FPGA tool has).
void readFpgaSettings()
{
    QMap<QString, QString> settings;
    if (FpgaSettings::read(&settings) && FpgaSettings::namesKnownTool(settings)) {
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
}

// The Code of a block as its module carries it after the code banner: every
// line indented by a tab; an empty Code gives a line holding a tab.
void writeCode(QTextStream &out, const Vymodule *block)
{
    QString code = prop(block, "Code");
    code.replace(QLatin1Char('\n'), QLatin1String("\n\t"));
    out << "\t" << code << "\n";
}

// The folder of the generated Verilog below the project folder.
QString verilogFolder()
{
    return projectDir.absolutePath() + QStringLiteral("/verilog");
}

// The ".v" file of a library reference in the verilog folder: the part
// after the library name, its suffix replaced (Current/adder.model gives
// adder.v, Current/sub/tick.model gives sub/tick.v).
QString targetOf(const QString &reference)
{
    QString stem = reference.mid(libraryOfReference(reference).size());
    TextSplitter splitter(QStringLiteral("/\\."));
    splitter.split(reference);
    const QString ending = QLatin1Char('.') + splitter.part(splitter.count() - 1);
    if (ending.size() > 1 && stem.endsWith(ending))
        stem.chop(ending.size());
    return QDir::cleanPath(verilogFolder() + stem + QStringLiteral(".v"));
}

// The folders from the verilog folder down to the one that holds a target,
// each once, outermost first.
QStringList foldersOnTheWay(const QString &folder, const QString &target)
{
    QStringList folders;
    const QString relative = QDir(folder).relativeFilePath(QFileInfo(target).absolutePath());
    if (relative == QLatin1String(".") || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
        || QDir::isAbsolutePath(relative))
        return folders;
    QString at = folder;
    for (const QString &piece : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + piece;
        folders << at;
    }
    return folders;
}

// The folders a target lies in, made where they are missing, each a folder
// of its own made in a real folder; the reason when one could not be made.
// What is there already has been asked about (Verilog::targetTaken).
QString makeFoldersFor(const QString &target)
{
    for (const QString &folder : foldersOnTheWay(verilogFolder(), target)) {
        const QFileInfo info(folder);
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink())
            return folder + QStringLiteral(" is not a folder");
        if (!QDir().mkdir(folder))
            return QStringLiteral("the folder ") + folder + QStringLiteral(" can not be made");
    }
    return QString();
}

// A file written over keeps its mode, and one whose mode forbids writing
// is not written, as for every file the tool replaces. The reason of a
// failure in why.
bool writeText(const QString &path, const QString &text, QString *why = nullptr)
{
    ReplacingFile file(path);
    auto fail = [&file, why](const QString &reason) {
        if (why)
            *why = reason.isEmpty() ? QStringLiteral("it could not be written") : reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

// Two design files that one ".v" file would hold: the second would write
// over the first, and the build would go on without it.
QString sharedTargetText(const QString &first, const QString &second, const QString &target)
{
    return QStringLiteral("Error: the design files ") + first + QStringLiteral(" and ") + second
           + QStringLiteral(" would both be generated as ") + target
           + QStringLiteral(", one over the other; please rename one of them, then compile again.");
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
    // A bare name is a count of bits; "[W]" alone would be a SystemVerilog size.
    if (splitter.count() < 2 && isVerilogIdentifier(datasize.trimmed()))
        return QLatin1Char('[') + datasize.trimmed() + QStringLiteral("-1:0] ");
    if (splitter.count() >= 2 || hasLetter(datasize))
        return QLatin1Char('[') + datasize + QStringLiteral("] ");
    const int n = datasize.toInt();
    if (n > 1)
        return QLatin1Char('[') + QString::number(n - 1) + QStringLiteral(":0] ");
    return QString();
}

namespace {

// "\twire " and the like for a Datatype; a word the generator does not
// know stands as written, lower-cased (the check refuses it).
QString keyword(const QString &datatype)
{
    const QString word = Verilog::declarationWord(datatype);
    return QLatin1Char('\t') + (word.isEmpty() ? datatype.toLower() : word) + QLatin1Char(' ');
}

} // namespace

QString Verilog::declarationWord(const QString &datatype)
{
    // The Verilog-2005 net types iverilog declares stand for themselves.
    static const QHash<QString, QString> words{
            {QString(), QStringLiteral("wire")},
            {QStringLiteral("wire"), QStringLiteral("wire")},
            {QStringLiteral("bool"), QStringLiteral("wire")},
            {QStringLiteral("reg"), QStringLiteral("reg")},
            {QStringLiteral("register"), QStringLiteral("reg")},
            {QStringLiteral("int"), QStringLiteral("integer")},
            {QStringLiteral("integer"), QStringLiteral("integer")},
            {QStringLiteral("tri"), QStringLiteral("tri")},
            {QStringLiteral("tri0"), QStringLiteral("tri0")},
            {QStringLiteral("tri1"), QStringLiteral("tri1")},
            {QStringLiteral("triand"), QStringLiteral("triand")},
            {QStringLiteral("trior"), QStringLiteral("trior")},
            {QStringLiteral("wand"), QStringLiteral("wand")},
            {QStringLiteral("wor"), QStringLiteral("wor")},
            {QStringLiteral("supply0"), QStringLiteral("supply0")},
            {QStringLiteral("supply1"), QStringLiteral("supply1")},
            {QStringLiteral("uwire"), QStringLiteral("uwire")},
    };
    const QString word = datatype.simplified().toLower();
    // A net or a variable of signed values, as a signed shift needs.
    const QLatin1String sign(" signed");
    if (word.endsWith(sign)) {
        const QString base = words.value(word.left(word.size() - sign.size()));
        return base.isEmpty() || base == QLatin1String("integer") ? QString() : base + sign;
    }
    return words.value(word);
}

bool Verilog::declaresVariable(const QString &datatype)
{
    const QString word = declarationWord(datatype);
    return word == QLatin1String("reg") || word == QLatin1String("reg signed") || word == QLatin1String("integer");
}

QStringList Verilog::parameterEntries(const QString &parameters)
{
    QStringList texts;
    for (const ParameterText::Entry &entry : ParameterText(parameters).entries)
        texts << entry.text;
    return texts;
}

QList<ParameterText::Entry> Verilog::instanceEntries(const Vymodule *child, bool *known)
{
    return instanceOverrides(child, moduleDefaults(child, known));
}

QString Verilog::numericDatasize(const QString &datasize, const QString &parameters, QString *unresolved)
{
    if (!hasLetter(datasize))
        return datasize;
    const ParameterText text(parameters);
    const QMap<QString, QString> names = text.values();
    ConstantExpression scope(names, text.types());
    const int colon = VerilogLexer::rangeColon(datasize);
    qint64 msb = 0;
    qint64 lsb = 0;
    if (colon >= 0 && scope.value(datasize.left(colon), &msb) && scope.value(datasize.mid(colon + 1), &lsb))
        return QString::number(msb) + QLatin1Char(':') + QString::number(lsb);
    if (colon < 0) {
        // A bare name is a count of bits, declared [W-1:0] as width() does;
        // another expression is a count of bits too.
        const bool name = isVerilogIdentifier(datasize.trimmed());
        if (scope.value(name ? datasize.trimmed() + QStringLiteral("-1") : datasize, &msb))
            return name ? QString::number(msb) + QStringLiteral(":0") : QString::number(msb);
    }
    // Kept as written it would name parameters the bench does not declare.
    QString named = names.contains(scope.missing()) ? scope.missing() : QString();
    QRegularExpressionMatchIterator it = namePattern().globalMatch(datasize);
    while (named.isEmpty() && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (names.contains(m.captured()) && !afterBase(datasize, m.capturedStart()))
            named = scope.missing().isEmpty() ? m.captured() : scope.missing();
    }
    if (named.isEmpty())
        return datasize;
    if (unresolved)
        *unresolved = named;
    return QString();
}

bool Verilog::declaredBits(const Vyport *port, qint64 *bits)
{
    const Vymodule *block = blockOf(port);
    if (!block)
        return false;
    // An integer has bits of its own, whatever its Datasize says.
    if (declarationWord(prop(port, "Datatype")) == QLatin1String("integer"))
        return false;
    const QString datasize = prop(port, "Datasize");
    QString declared = width(datasize);
    const Vymodule *parent = parentOf(block);
    if (parent && hasLetter(declared)) {
        // A defparam in the parent's Code may set the block's parameters.
        static const QRegularExpression defparam(QStringLiteral("\\bdefparam\\b"));
        if (defparam.match(prop(parent, "Code")).hasMatch())
            return false;
        QString failed;
        QSet<QString> unbound;
        declared = widthInParent(datasize, block, &failed, &unbound);
        if (!failed.isEmpty() || !unbound.isEmpty())
            return false;
    }
    if (declared.isEmpty()) {
        *bits = 1;
        return true;
    }
    // "[msb:lsb] ", its names those of the scope the port stands in.
    TextSplitter range(QStringLiteral(":"));
    range.split(declared.mid(1, declared.size() - 3));
    ConstantExpression scope(namedValues(prop(parent ? parent : block, "Parameters")));
    qint64 msb = 0;
    qint64 lsb = 0;
    if (range.count() != 2 || !scope.value(range.part(0), &msb) || !scope.value(range.part(1), &lsb))
        return false;
    *bits = qAbs(msb - lsb) + 1;
    return true;
}

void Verilog::declaration(QTextStream &out, const QString &datatype, const QString &datasize, const QString &name)
{
    out << keyword(datatype) << width(datasize) << name << ";\n";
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
    const Netlist netlist(block);
    // One declaration per net that instances connect through its name.
    for (const Vywire *w : declaredWires(block)) {
        const Netlist::Net *net = netlist.netOf(w->fromPort);
        const Vyport *driver = net->driver;
        const QString datasize = prop(driver, "Datasize");
        QString failed;
        const QString width = netlist.onBlock(driver) ? Verilog::width(datasize)
                                                      : widthInParent(datasize, blockOf(driver), &failed);
        if (!failed.isEmpty()) {
            Q_EMIT send(QStringLiteral("Error: parameter ") + failed + QStringLiteral(" of block ")
                        + blockOf(driver)->name() + QStringLiteral(" can not be worked out for the width of net ")
                        + net->name + QStringLiteral(": it names itself, nests too deep or grows too long. Please "
                                                     "give it a plain value."));
            stopped = true;
        }
        out << keyword(prop(w, "Datatype")) << width << net->name << ";\n";
    }

    // Every port of the block on a net reads the hub, or, as the driver,
    // feeds the net's name.
    QSet<const Vyport *> done;
    for (const Vywire *w : qAsConst(block->wires)) {
        const Netlist::Net *net = netlist.netOf(w->fromPort);
        if (!net)
            continue;
        for (const Vyport *p : {static_cast<const Vyport *>(w->fromPort), static_cast<const Vyport *>(w->toPort)}) {
            if (!netlist.onBlock(p) || done.contains(p))
                continue;
            done.insert(p);
            if (p->name() == net->source) {
                if (net->named && net->source != net->name)
                    out << "\tassign " << net->name << " = " << net->source << ";\n";
            } else if (p->name() != net->hub) {
                out << "\tassign " << p->name() << " = " << net->hub << ";\n";
            }
        }
    }
    out << "\n";
}

QSet<QString> Verilog::childParameters(const Vymodule *child, bool *known)
{
    QSet<QString> names;
    const QMap<QString, QString> defaults = moduleDefaults(child, known);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        names.insert(it.key());
    for (const ParameterText::Entry &entry : instanceOverrides(child, defaults))
        names.insert(entry.name);
    return names;
}

QList<const Vywire *> Verilog::declaredWires(const Vymodule *block)
{
    const Netlist netlist(block);
    QSet<QString> names;
    for (const Vyport *port : qAsConst(block->ports))
        names.insert(port->name());
    QList<const Vywire *> wires;
    for (const Vywire *w : qAsConst(block->wires)) {
        const Netlist::Net *net = netlist.netOf(w->fromPort);
        if (!net || !net->named || names.contains(net->name))
            continue;
        names.insert(net->name);
        wires << net->wires.first();
    }
    return wires;
}

QString Verilog::wireOfPort(Vyport *port)
{
    const Vymodule *top = parentOf(blockOf(port));
    if (!top)
        return QString();
    return Netlist(top).connection(port);
}

void Verilog::nestedModule(Vymodule *block, QTextStream &out)
{
    out << "module " << moduleName(block) << "(";
    if (!block->ports.isEmpty() && prop(block, "Type") == QLatin1String("module")) {
        for (int i = 0; i < block->ports.size(); ++i)
            out << (i ? "," : "") << block->ports.at(i)->name();
    }
    out << ");\n";
    const ParameterText parameters(prop(block, "Parameters"));
    for (int i = 0; i < parameters.statements.size(); ++i) {
        if (!parameters.statements.at(i).entries.isEmpty())
            out << "\tparameter " << parameters.statementText(i).trimmed() << ";\n";
    }
    if (prop(block, "Type") != QLatin1String("model"))
        portDeclarations(block, out);
    internalWires(block, out);
    out << CodeStartLine << "\n";
    writeCode(out, block);
    out << "endmodule    //" << prop(block, "Class") << "\n\n";
}

void Verilog::instances(Vymodule *block, QTextStream &out)
{
    const Netlist netlist(block);
    out << "\t//---Module instantiation---\n";
    for (Vymodule *child : qAsConst(block->modules)) {
        out << "\t" << moduleName(child) << " ";
        QStringList values;
        bool leftOut = false;
        for (const ParameterText::Entry &value : instanceOverrides(child, moduleDefaults(child), &leftOut))
            values.append(QLatin1Char('.') + value.name + QLatin1Char('(') + value.value + QLatin1Char(')'));
        // Only written values are separated; a piece without a value
        // must not leave a stray comma.
        if (!values.isEmpty() || (!leftOut && !prop(child, "Parameters").isEmpty()))
            out << "#(" << values.join(QLatin1Char(',')) << ") ";
        out << child->name() << "(";
        bool first = true;
        for (Vyport *port : qAsConst(child->ports)) {
            QString connection = netlist.connection(port);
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
    // Every file of one compile runs on the time scale of its test bench; a
    // file without one would take whatever the file before it left. The
    // line is taken from the blank line after the module head, so that the
    // Code keeps its line numbers.
    const bool bench = type == QLatin1String("testbench");
    const bool scaled = !bench && !timeScale.isEmpty();
    if (scaled)
        out << "`timescale " << timeScale << "\n";
    const QString comment = prop(block, "Comment").trimmed();
    if (!comment.isEmpty()) {
        // A "*/" inside the text would end the comment early.
        QString safe = comment;
        safe.replace(QLatin1String("*/"), QLatin1String("* /"));
        out << "/*" << safe << "*/\n\n";
    }

    const QString ownScale = prop(block, "Time_Scale");
    if (bench && !ownScale.isEmpty())
        out << "`timescale " << ownScale << "\n";

    // A module name is defined once, however many drawn blocks share it.
    // One that an earlier file of this generation holds stays as comment
    // lines, so that the Code keeps its line numbers.
    QSet<QString> written;
    for (Vymodule *child : qAsConst(block->modules)) {
        if (prop(child, "Type") != QLatin1String("module"))
            continue;
        const QString name = moduleName(child);
        if (written.contains(name))
            continue;
        written.insert(name);
        if (!definedElsewhere.contains(name)) {
            nestedModule(child, out);
            continue;
        }
        QStringList lines = nestedText(child).split(QLatin1Char('\n'));
        for (QString &line : lines) {
            if (!line.isEmpty())
                line.prepend(QLatin1String("//"));
        }
        out << lines.join(QLatin1Char('\n'));
    }

    out << "module " << block->name() << "(";
    if (!block->ports.isEmpty() && type == QLatin1String("module")) {
        const char *first = countOnly ? "\n" : "\n\t";
        const char *next = countOnly ? ",\n" : ",\n\t";
        for (int i = 0; i < block->ports.size(); ++i)
            out << (i ? next : first) << block->ports.at(i)->name();
    }
    out << (scaled ? ");\n" : ");\n\n");

    const QString parameters = prop(block, "Parameters");
    if (!parameters.isEmpty()) {
        out << (countOnly ? "\t//----Parameters-----\n" : "\t//----Parameters:: generated by Vyrex-----\n");
        QString flat = parameters.trimmed();
        flat.remove(QLatin1Char('\n'));
        const ParameterText statements(flat);
        for (int i = 0; i < statements.statements.size(); ++i) {
            // "W=8" without a final ";" is a parameter too; an empty
            // statement is none.
            if (!statements.statements.at(i).entries.isEmpty())
                out << "\tparameter " << statements.statementText(i) << ";\n";
        }
        out << "\n";
    }

    if (type != QLatin1String("model"))
        portDeclarations(block, out);
    internalWires(block, out);
    out << (countOnly ? "\t//----Code starts here-----" : CodeStartLine) << "\n";
}

QString Verilog::moduleText(Vymodule *block)
{
    if (!block)
        return QString();
    QString text;
    QTextStream out(&text);
    writeHead(block, out, false);
    writeCode(out, block);
    if (prop(block, "Type").toLower() == QLatin1String("testbench")) {
        out << "\tinitial begin\n";
        out << "\t\t$dumpfile (\"" << projectDir.absolutePath() << "/" << block->name() << ".vcd\");\n";
        out << "\t\t$dumpvars;\n";
        out << "\tend\n";
    }
    if (!block->modules.isEmpty())
        instances(block, out);
    out << EndLine << block->name() << "\n";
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

bool Verilog::generateFile(const QString &reference)
{
    QStringList chain;
    QStringList chainRefs;
    defined.clear();
    definedElsewhere.clear();
    ownNames.clear();
    timeScale.clear();
    stopped = false;
    written.clear();
    sources.clear();
    targetSources.clear();
    QSet<QString> visited;
    designNames.clear();
    forEachDesign(reference, visited, [this](const QString &, const Vymodule *top) {
        if (top)
            designNames.insert(top->name());
    });
    const bool ok = generate(reference, chain, chainRefs);
    defined.clear();
    ownNames.clear();
    designNames.clear();
    timeScale.clear();
    targetSources.clear();
    return ok && !stopped;
}

QString Verilog::nestedText(Vymodule *block)
{
    QString text;
    QTextStream out(&text);
    nestedModule(block, out);
    out.flush();
    return text;
}

QString Verilog::moduleName(const Vymodule *child) const
{
    return ownNames.value(child, moduleNameOf(child));
}

// What cannot be read is left to generate() to report.
void Verilog::forEachDesign(const QString &reference, QSet<QString> &visited,
                            const std::function<void(const QString &, const Vymodule *)> &visit)
{
    ReferenceError why = ReferenceError::None;
    const QString source = resolveLibraryReference(reference, &why);
    const QFileInfo info(source);
    if (reference.isEmpty() || why != ReferenceError::None || !info.isFile()
        || !DesignDocument::refusal(source).isEmpty())
        return;
    const QString canonical = info.canonicalFilePath();
    if (visited.contains(canonical))
        return;
    visited.insert(canonical);
    const std::unique_ptr<Vymodule> top = DesignDocument::readDesign(source);
    visit(reference, top.get());
    if (!top)
        return;
    for (const Vymodule *child : qAsConst(top->modules)) {
        const QString file = prop(child, "File");
        if (!file.isEmpty())
            forEachDesign(file, visited, visit);
    }
}

QStringList Verilog::targetFiles(const QString &reference, bool *shared)
{
    QStringList targets;
    QHash<QString, QString> reachedBy;
    QSet<QString> visited;
    if (shared)
        *shared = false;
    // Each design file is visited once: a file reached twice is no second
    // source of its target.
    forEachDesign(reference, visited, [&](const QString &reached, const Vymodule *) {
        const QString target = targetOf(reached);
        const QString source = resolveLibraryReference(reached);
        if (!targets.contains(target)) {
            targets << target;
            reachedBy.insert(target, source);
            return;
        }
        Q_EMIT send(sharedTargetText(reachedBy.value(target), source, target));
        if (shared)
            *shared = true;
    });
    return targets;
}

void Verilog::keepFiles(const QStringList &paths)
{
    kept.clear();
    for (const QString &path : paths)
        kept.insert(QDir::cleanPath(path));
}

bool Verilog::targetTaken(const QString &target)
{
    const QString folder = verilogFolder();
    const QStringList folders = foldersOnTheWay(folder, target);
    // A folder on the way that is a link may lead out of the project, and
    // what is written through it lands among the files of another.
    if (CompileRecord(folder).relativePath(target).isEmpty()) {
        const auto link = std::find_if(folders.cbegin(), folders.cend(),
                                       [](const QString &f) { return QFileInfo(f).isSymLink(); });
        if (link == folders.cend())
            Q_EMIT send(QStringLiteral("Error: ") + target + QStringLiteral(" lies outside the verilog folder ") + folder
                        + QStringLiteral(", it is not written."));
        else
            Q_EMIT send(QStringLiteral("Error: ") + target + QStringLiteral(" lies outside the verilog folder: ") + *link
                        + QStringLiteral(" is a link, Compile does not write through it; please make ") + *link
                        + QStringLiteral(" a folder of its own, then compile again."));
        return true;
    }
    for (const QString &on : folders) {
        const QFileInfo info(on);
        if ((info.exists() || info.isSymLink()) && !info.isDir()) {
            Q_EMIT send(QStringLiteral("Error: ") + target + QStringLiteral(" can not be written: ") + on
                        + QStringLiteral(" is not a folder, it is not written over; please move it away, then compile "
                                         "again."));
            return true;
        }
    }
    // Compile leaves the user's own files and links in the folder; writing
    // over one would lose it, or reach through the link out of the project.
    const QFileInfo info(target);
    if (!info.isSymLink() && !info.exists())
        return false;
    if (!info.isSymLink() && kept.contains(QDir::cleanPath(target))) {
        Q_EMIT send(QStringLiteral("Error: ") + target
                    + QStringLiteral(" was changed since Compile wrote it, it is not written over; please move or "
                                     "rename it (your text in it is kept), then compile again."));
        return true;
    }
    if (info.isSymLink() || !isGeneratedFile(target)) {
        Q_EMIT send(QStringLiteral("Error: ") + target
                    + QStringLiteral(" is not a file the generator wrote (a file of your own or a link), it is not "
                                     "written over; please move or rename it, then compile again."));
        return true;
    }
    // A mode that grants no one writing is the user's "keep this".
    const QString refused = ReplacingFile::refusal(target);
    if (!refused.isEmpty()) {
        Q_EMIT send(QStringLiteral("Error: ") + target + QStringLiteral(" is kept as it is: ") + refused
                    + QStringLiteral(", it is not written over; please move or rename it, then compile again."));
        return true;
    }
    return false;
}

// All files of one generation are compiled together: a drawn module is
// written once. A drawn block whose name a design or model of the
// generation has, or that differs from one drawn before under the same
// name, gets a name of its own after its design; a design's or model's own
// name never changes.
bool Verilog::checkDefinitions(Vymodule *top, const QString &file, QSet<QString> *elsewhere)
{
    auto conflict = [this, &file](const QString &block, const QString &name, const QString &other) {
        Q_EMIT send(QStringLiteral("Error: block ") + block + QStringLiteral(" in ") + file +
                    QStringLiteral(" defines module ") + name + QStringLiteral(" differently from ") + other +
                    QStringLiteral(", please give one of them another name."));
        return false;
    };
    ownNames.clear();
    for (Vymodule *child : qAsConst(top->modules)) {
        if (prop(child, "Type") != QLatin1String("module"))
            continue;
        const QString plain = moduleNameOf(child);
        QString name = plain;
        auto qualified = [top, &plain](int n) {
            return top->name() + QLatin1Char('_') + plain + (n > 1 ? QLatin1Char('_') + QString::number(n) : QString());
        };
        for (int n = 1;; ++n) {
            if (designNames.contains(name)) {
                name = qualified(n);
                continue;
            }
            ownNames.insert(child, name);
            const QString text = nestedText(child);
            const auto found = defined.constFind(name);
            if (found == defined.constEnd()) {
                defined.insert(name, Definition{text, file, false});
                break;
            }
            if (found->top && name == plain)
                return conflict(child->name(), name, found->file);
            if (!found->top && found->text == text) {
                if (found->file != file)
                    elsewhere->insert(name);
                break;
            }
            name = qualified(n);
        }
    }
    const auto found = defined.constFind(top->name());
    if (found != defined.constEnd() && !found->top)
        return conflict(top->name(), top->name(), found->file);
    if (found == defined.constEnd())
        defined.insert(top->name(), Definition{QString(), file, true});
    return true;
}

bool Verilog::generate(const QString &reference, QStringList &chain, QStringList &chainRefs,
                       const Vymodule *placedBy)
{
    if (stopped)
        return false;
    if (reference.isEmpty()) {
        Q_EMIT send(QStringLiteral("Please specify the verilog file name"));
        return false;
    }
    ReferenceError why = ReferenceError::None;
    const QString source = resolveLibraryReference(reference, &why);
    const QString library = libraryOfReference(reference);
    if (why == ReferenceError::UnknownLibrary && !library.isEmpty()) {
        Q_EMIT send(QStringLiteral("Error: ") + unknownLibraryText(reference) + QStringLiteral(", then compile again."));
        return false;
    }
    if (why == ReferenceError::Escapes || why == ReferenceError::UnknownLibrary) {
        Q_EMIT send(QStringLiteral("Error: ") + libraryReferenceProblem(reference, why) +
                    QStringLiteral(", it is not generated."));
        return false;
    }
    const QString verilogDir = verilogFolder();
    if (!QFileInfo(verilogDir).isSymLink())
        QDir().mkpath(verilogDir);

    // A model file that cannot be read has no module to write: the block
    // that places it is named, and nothing is written for it.
    const QString placed = placedBy ? QStringLiteral("Error: block ") + placedBy->name() + QStringLiteral(" in ")
                                              + parentOf(placedBy)->name() + QStringLiteral(" names the model file ")
                                              + source + QStringLiteral(", which ")
                                    : QString();
    const QString nothing = QStringLiteral("; nothing is generated for it.");
    // A reader's reason ends in a full stop of its own.
    auto reason = [](QString text) {
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    const QFileInfo sourceInfo(source);
    if (why != ReferenceError::None || !sourceInfo.exists()) {
        if (placedBy)
            Q_EMIT send(placed + QStringLiteral("does not exist") + nothing
                        + QStringLiteral("\n\tPlease make sure your model name is same as your file name."));
        else
            Q_EMIT send(QStringLiteral("Error: file ") + source
                        + QStringLiteral(" is not exist! Please make sure your model name is same as your file name."));
        return false;
    }
    const QString refused = DesignDocument::refusal(source);
    if (!refused.isEmpty()) {
        Q_EMIT send(placedBy ? placed + QStringLiteral("can not be read: ") + reason(refused) + nothing
                             : QStringLiteral("Error: ") + refused);
        return false;
    }

    // A file met again on its own path would be generated without end.
    const QString canonical = sourceInfo.canonicalFilePath();
    const int seen = chain.indexOf(canonical);
    if (seen >= 0) {
        const QStringList cycle = chainRefs.mid(seen) << reference;
        Q_EMIT send(QStringLiteral("Error: model files refer to each other in a cycle: ") +
                    cycle.join(QStringLiteral(" -> ")) + QStringLiteral(", generation stopped there."));
        return false;
    }

    DesignDocument document;
    if (!document.open(source)) {
        Q_EMIT send((placedBy ? placed : QStringLiteral("Error: file ") + source + QStringLiteral(" "))
                    + QStringLiteral("can not be read: ") + reason(document.errorString())
                    + (placedBy ? nothing : QStringLiteral("; it is not generated.")));
        return false;
    }
    const QString root = document.element.tagName();
    if (root.compare(QStringLiteral("Module"), Qt::CaseInsensitive) != 0) {
        Q_EMIT send((placedBy ? placed : QStringLiteral("Error: file ") + source + QStringLiteral(" "))
                    + QStringLiteral("is not a design file: its root element is \"") + root
                    + QStringLiteral("\", not \"Module\"")
                    + (placedBy ? nothing : QStringLiteral("; it is not generated.")));
        return false;
    }
    document.readModule(nullptr, document.element);
    std::unique_ptr<Vymodule> top(qgraphicsitem_cast<Vymodule *>(document.root));
    // The instance names the block's Class; the file defines the module
    // under its own Name, which a rename in the model's own design changed.
    const QString instanced = placedBy ? moduleNameOf(placedBy) : QString();
    if (top && placedBy && prop(placedBy, "Type") != QLatin1String("module") && instanced != top->name()) {
        Q_EMIT send(QStringLiteral("Error: block ") + placedBy->name() + QStringLiteral(" in ")
                    + parentOf(placedBy)->name() + QStringLiteral(" is of Class ") + prop(placedBy, "Class")
                    + QStringLiteral(", but its model file ") + source + QStringLiteral(" holds the module ")
                    + top->name() + nothing
                    + QStringLiteral("\n\tPlease Refresh the block to take the module its file holds, or "
                                     "rename the model back to ")
                    + instanced + QStringLiteral("."));
        return false;
    }

    if (chain.isEmpty() && top && prop(top.get(), "Type") == QLatin1String("testbench"))
        timeScale = prop(top.get(), "Time_Scale").trimmed();
    QSet<QString> elsewhere;
    if (top && !checkDefinitions(top.get(), canonical, &elsewhere)) {
        stopped = true;
        return false;
    }

    // A file met twice in one generation is written again; another file
    // with the same target would write over it.
    const QString target = targetOf(reference);
    const auto first = targetSources.constFind(target);
    if (first != targetSources.constEnd() && first->first != canonical) {
        Q_EMIT send(sharedTargetText(first->second, source, target));
        stopped = true;
        return false;
    }
    if (!written.contains(target) && targetTaken(target))
        return false;
    targetSources.insert(target, {canonical, source});
    bool known = false;
    for (const QString &read : qAsConst(sources))
        known = known || QFileInfo(read).canonicalFilePath() == canonical;
    if (!known)
        sources << source;
    Q_EMIT send(QStringLiteral("Generating ") + target + QStringLiteral("..."));
    // The file's module is generated without them: the file says more than the Verilog.
    for (const QString &lost : document.warnings())
        Q_EMIT send(QStringLiteral("Warning: ") + lost);
    // The module of a drawn block carries its ports and Code, nothing drawn
    // inside it.
    for (const Vymodule *child : top ? top->modules : QList<Vymodule *>()) {
        if (prop(child, "Type") == QLatin1String("module") && !child->modules.isEmpty())
            Q_EMIT send(QStringLiteral("Warning: block ") + child->name() + QStringLiteral(" in ") + top->name()
                        + QStringLiteral(" holds blocks of its own, which the module generated for it leaves out; "
                                         "double-click it to make it a design of its own and draw them there."));
    }
    definedElsewhere = elsewhere;
    // Only a file written whole is Compile's: one it could not write stays
    // the user's, unrecorded.
    QString failure = makeFoldersFor(target);
    bool ok = failure.isEmpty() && writeText(target, moduleText(top.get()) + QLatin1Char('\n'), &failure);
    if (ok && !written.contains(target))
        written.append(target);
    if (!ok)
        Q_EMIT send(QStringLiteral("Error: ") + target + QStringLiteral(" can not be written: ") + failure
                    + QStringLiteral("; it is not generated."));
    definedElsewhere.clear();
    ownNames.clear();

    if (top) {
        chain.append(canonical);
        chainRefs.append(reference);
        for (const Vymodule *child : qAsConst(top->modules)) {
            const QString file = prop(child, "File");
            if (!file.isEmpty() && !generate(file, chain, chainRefs, child))
                ok = false;
        }
        chain.removeLast();
        chainRefs.removeLast();
    }
    return ok && !stopped;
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

namespace {
// A value as a word of a constraint line. The design-rule check lets only
// plain names through; this keeps any other from ending the line or the
// command, or starting a command of its own, in the FPGA tool.
QString constraintWord(QString value)
{
    for (QChar &c : value) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(';') || c == QLatin1Char('[')
            || c == QLatin1Char(']'))
            c = QLatin1Char('_');
    }
    return value;
}
} // namespace

QString Verilog::constraintText(Vymodule *top)
{
    if (!top || prop(top, "Type") != QLatin1String("constrain"))
        return QString();
    // The text (and the Code page's offset) follow the file the writer reads.
    readFpgaSettings();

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
        // One bit wherever the Verilog declares one bit.
        const bool single = width(prop(port, "Datasize")).isEmpty();
        const QString pinName = constraintWord(pin->name());
        const QString portName = constraintWord(port->name());
        const QString bit = constraintWord(w->name());
        switch (tool) {
        case Tool::Ise:
            text += QStringLiteral("NET \"") + portName +
                    (single ? QString() : QLatin1Char('<') + bit + QLatin1Char('>')) + QStringLiteral("\" LOC = \"") +
                    pinName + QStringLiteral("\" ;\n");
            break;
        case Tool::Vivado: {
            // Braces keep Tcl from reading "[0]" as a command.
            const QString target = single ? portName + QStringLiteral("]\n")
                                          : QLatin1Char('{') + portName + QLatin1Char('[') + bit + QStringLiteral("]}]\n");
            const QString datatype = prop(pin, "Datatype");
            const QString standard = (datatype == QLatin1String("wire") || datatype == QLatin1String("reg") ||
                                      datatype == QLatin1String("LVCMOS33"))
                                         ? QStringLiteral("LVCMOS33")
                                         : constraintWord(datatype.trimmed());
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

bool Verilog::writeConstraintFile(Vymodule *top)
{
    if (!top)
        return false;
    const QString folder = projectDir.absolutePath() + QStringLiteral("/constrain");
    QDir().mkpath(folder);

    readFpgaSettings();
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
        return false;
    }

    const QString name = top->name();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        Q_EMIT send(QStringLiteral("Error: the design name ") + name +
                    QStringLiteral(" cannot name a constraint file in the constrain folder, please rename it."));
        return false;
    }
    // Through a link the file would be written over whatever it leads to.
    const QString target = folder + QLatin1Char('/') + name + suffix;
    for (const QString &step : {folder, target}) {
        if (QFileInfo(step).isSymLink()) {
            Q_EMIT send(QStringLiteral("Error: ") + step
                        + QStringLiteral(" is a link, the constraint file is not written through it; please make it "
                                         "one of its own, then compile again."));
            return false;
        }
    }
    if (QFileInfo::exists(target) && !QFileInfo(target).isFile()) {
        Q_EMIT send(QStringLiteral("Error: ") + target
                    + QStringLiteral(" is not a file, the constraint file is not written over it; please move it "
                                     "away, then compile again."));
        return false;
    }
    return writeText(target, constraintText(top) + QLatin1Char('\n') + prop(top, "Code"));
}

bool Verilog::isGeneratedFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool codeStart = false;
    QByteArray last;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        codeStart = codeStart || line == QByteArray(CodeStartLine).trimmed();
        if (!line.isEmpty())
            last = line;
    }
    return codeStart && last.startsWith(EndLine);
}
