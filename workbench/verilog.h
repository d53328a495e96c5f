#ifndef VERILOG_H
#define VERILOG_H

#include <QObject>
#include <QString>
#include <QStringList>

class QTextStream;
class Vymodule;
class Vyport;

// Turns a design into Verilog text and ".v" files, and a pin-constraint
// design into the constraint file of the chosen FPGA tool. Keeps nothing
// from one call to the next; progress and problems go out through send().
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
    // and, recursively, of the files its child blocks refer to.
    void generateFile(const QString &reference);

    QString wireOfPort(Vyport *port);
    void declaration(QTextStream &out, const QString &datatype, const QString &datasize, const QString &name);
    void portDeclarations(Vymodule *block, QTextStream &out);
    void internalWires(Vymodule *block, QTextStream &out);
    void nestedModule(Vymodule *block, QTextStream &out);
    void instances(Vymodule *block, QTextStream &out);

    void includeLines(QTextStream &out, Vymodule *block);
    QString codeOnly(Vymodule *block);
    void readVerilog(const QString &text, Vymodule *block);

    // Pin constraints of a "constrain" design for fpgaVendor/fpgaSoftware.
    QString constraintText(Vymodule *top);
    int constraintHeaderLines(Vymodule *top);
    void writeConstraintFile(Vymodule *top);

    // "[msb:lsb] " for a Datasize, or nothing for a single bit.
    static QString width(const QString &datasize);

Q_SIGNALS:
    void send(QString msg);

private:
    void writeHead(Vymodule *block, QTextStream &out, bool countOnly);
    void generate(const QString &reference, QStringList &chain, QStringList &chainRefs);
};

#endif
