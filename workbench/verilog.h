#ifndef VERILOG_H
#define VERILOG_H

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "parametertext.h"

class QTextStream;
class Vymodule;
class Vyport;
class Vywire;

// Turns a design into Verilog text and ".v" files, and a pin-constraint
// design into the constraint file of the chosen FPGA tool. Keeps nothing
// from one call to the next but the files the last generateFile wrote and
// read; progress and problems go out through send().
class Verilog : public QObject
{
    Q_OBJECT
public:
    explicit Verilog(QObject *parent = nullptr);

    QString moduleText(Vymodule *block);
    // Line breaks in front of the first line of the block's Code in its
    // ".v" file.
    int headerLines(Vymodule *block);
    // Writes the ".v" file of a library reference ("Current/adder.model")
    // and, recursively, of the files its child blocks refer to. False when
    // it stopped on an error or a file could not be written; the reason for
    // every file it did not write has been sent.
    bool generateFile(const QString &reference);
    // The ".v" files the last generateFile wrote, each once.
    QStringList writtenFiles() const { return written; }
    // The design files the last generateFile read, each once.
    QStringList readFiles() const { return sources; }
    // The ".v" files generateFile would write for a reference, each once,
    // read from the design files as they stand: a Compile asks about them
    // before it touches the folder. Two design files that would be written
    // into one file are an Error sent, and set *shared.
    QStringList targetFiles(const QString &reference, bool *shared = nullptr);
    // Files at the places of generated files that are the user's now (edited
    // since Compile wrote them): generateFile writes over none of them.
    void keepFiles(const QStringList &paths);
    // True, with the Error sent, when a target may not be written: it would
    // lie outside the verilog folder (a folder on its way is a link that
    // leads out), a folder on its way is no folder, or what lies at its
    // place is not the generator's to write over: a link, a file it did not
    // write, one kept, or one whose mode grants no one writing.
    bool targetTaken(const QString &target);
    // True for a file that generateFile wrote: a regular file, not a link,
    // holding the line in front of the Code and ending in the endmodule line.
    static bool isGeneratedFile(const QString &path);

    QString wireOfPort(Vyport *port);
    void declaration(QTextStream &out, const QString &datatype, const QString &datasize, const QString &name);
    void portDeclarations(Vymodule *block, QTextStream &out);
    void internalWires(Vymodule *block, QTextStream &out);
    void nestedModule(Vymodule *block, QTextStream &out);
    void instances(Vymodule *block, QTextStream &out);

    void includeLines(QTextStream &out, Vymodule *block);
    QString codeOnly(Vymodule *block);
    void readVerilog(const QString &text, Vymodule *block);

    // Pin constraints of a "constrain" design for the FPGA tool of the
    // settings file, which both read first.
    QString constraintText(Vymodule *top);
    int constraintHeaderLines(Vymodule *top);
    // True only when the constraint file was written.
    bool writeConstraintFile(Vymodule *top);

    // "[msb:lsb] " for a Datasize, or nothing for a single bit.
    static QString width(const QString &datasize);
    // A Datasize written with the parameters of its block ("W-1:0" with
    // "W=4;", a bare "W" with "W=8") in numbers ("3:0", "7:0"), for a
    // design that declares none of them. One that cannot be worked out is
    // kept as written when it names none of the parameters; otherwise the
    // result is empty and *unresolved names where the working out stopped.
    static QString numericDatasize(const QString &datasize, const QString &parameters,
                                   QString *unresolved = nullptr);
    // The bits a port of a design or of one of its blocks is declared with,
    // worked out in the scope of the block that declares the port: the
    // design's own Parameters, or the defaults of the block's module with
    // the values its instance passes (those in the design's Parameters).
    // False when a name is none of those parameters (a Code may declare it),
    // a defparam of the design's Code may change them, the evaluator has no
    // value, or the port is an integer.
    static bool declaredBits(const Vyport *port, qint64 *bits);
    // The word a Datatype is declared with, for the words the generator
    // knows, lower-cased and trimmed ("Register" gives "reg", an empty one
    // "wire"), a net or variable word followed by "signed" too ("wire
    // signed"); empty for any other word.
    static QString declarationWord(const QString &datatype);
    // Declared reg or integer: only procedural Code can drive it.
    static bool declaresVariable(const QString &datatype);
    // The entries of a Parameters text, each trimmed, as ParameterText reads
    // them (cut at ";", and at "," outside brackets and strings); empty ones
    // are none.
    static QStringList parameterEntries(const QString &parameters);
    // The entries of a child block's Parameters its instance passes by name
    // (".W(8)"): those that do not only repeat a default of the module it
    // instantiates. Their values stand in the parent's scope. *known is
    // false when the model file of a placed block can not be read (then
    // every entry is passed).
    static QList<ParameterText::Entry> instanceEntries(const Vymodule *child, bool *known = nullptr);
    // The parameters of a child block whose values the design that places it
    // puts in where it declares a net by the width of the child's port; any
    // other name of that width stands in the design's scope. *known as for
    // instanceEntries.
    static QSet<QString> childParameters(const Vymodule *child, bool *known = nullptr);
    // The wires whose Datatype the text declares: the first wire of each
    // net that internalWires declares under its own name.
    static QList<const Vywire *> declaredWires(const Vymodule *block);

Q_SIGNALS:
    void send(QString msg);

private:
    // A module written into a ".v" file during one generateFile.
    struct Definition {
        QString text;
        QString file;
        bool top = false;
    };

    void writeHead(Vymodule *block, QTextStream &out, bool countOnly);
    // placedBy: the block whose File the reference is, null for the design
    // Compile starts from.
    bool generate(const QString &reference, QStringList &chain, QStringList &chainRefs,
                  const Vymodule *placedBy = nullptr);
    // The design files a generation reaches from a reference, each read
    // once and handed to visit with the reference that reached it first (a
    // file that does not parse as a null block).
    void forEachDesign(const QString &reference, QSet<QString> &visited,
                       const std::function<void(const QString &, const Vymodule *)> &visit);
    bool checkDefinitions(Vymodule *top, const QString &file, QSet<QString> *elsewhere);
    QString nestedText(Vymodule *block);
    // The module a child block instantiates.
    QString moduleName(const Vymodule *child) const;

    // Live only while generateFile runs: module name -> where it was written,
    // the drawn modules the current file leaves to an earlier one, the names
    // of its drawn blocks that another module had taken already, and the
    // time scale of the test bench the generation started from.
    QHash<QString, Definition> defined;
    QSet<QString> definedElsewhere;
    QHash<const Vymodule *, QString> ownNames;
    QSet<QString> designNames; // the own names of the designs and models reached
    QString timeScale;
    bool stopped = false;
    QStringList written;
    QStringList sources;
    // Of one generateFile: each target, and the design file (canonical and
    // as reached) it was written from.
    QHash<QString, QPair<QString, QString>> targetSources;
    QSet<QString> kept;
};

#endif
