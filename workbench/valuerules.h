#ifndef VALUERULES_H
#define VALUERULES_H

#include <QString>
#include <QStringList>

#include "parametertext.h"

// The forms of the texts the generator copies into the Verilog as they
// stand: a Datasize between brackets, a Parameters entry after "parameter"
// and inside an instance's #(...), a Time_Scale after "`timescale". Each
// test reads the syntax; where a form reads names, *names gets them (the
// caller knows the scope that must declare them).
class ValueRules
{
public:
    // A constant expression on one line: numbers in any Verilog form,
    // strings, names and their selects ("W[0]", "W[3:0]"), unary, binary
    // and conditional operators, round brackets, concatenations and
    // replications ("{2'b01, W}", "{8{1'b0}}"), the constant system
    // functions ($clog2, $signed, $pow ...) and calls of functions the Code
    // may declare ("f(4'b0011)"). Never ";", comments or line breaks.
    // *names gets the names it reads, the called ones left out.
    static bool isConstantExpression(const QString &text, QStringList *names = nullptr);
    // Empty or blank (one bit), a count of bits in decimal digits (white
    // space around them and a "+" before them allowed), a parameter name (a
    // count of bits, white space around it allowed), or two constant
    // expressions around the ":" of a range (VerilogLexer::rangeColon), on
    // one line and without braces or selects: the design that
    // places a block declares the width of a net the block drives with the
    // block's parameters put in as values, where they would not stand.
    static bool isDatasize(const QString &datasize, QStringList *names = nullptr);
    // What may stand before a parameter's name in iverilog's default mode:
    // nothing, integer, real, realtime or time, or logic or bool, signed or
    // unsigned and a range, each of them optional ("signed [3:0]").
    static bool isParameterDeclaration(const QString &declaration, QStringList *names = nullptr);

    enum class Entry {
        Sound,
        Form,     // not a declaration, a name, "=" and a constant expression
        Reserved, // the name is a word iverilog reserves
        Comment,  // a comment, which would take what the generator writes after it
    };
    // An entry of a Parameters text where it goes: declared (a "parameter"
    // line of a module, where its declaration stands too, on the first
    // entry of its statement only), or passed by an instance (the value
    // alone). *names gets the names its declaration and value read.
    static Entry parameterEntry(const ParameterText::Entry &entry, bool declared, QStringList *names = nullptr);
    // Unit "/" precision, each 1, 10 or 100 and one of s, ms, us, ns, ps,
    // fs, blanks allowed between, the precision not coarser than the unit
    // ("1ns/1ps"); a "//" comment may end the line. A blank text is none:
    // it would leave "`timescale" alone.
    static bool isTimeScale(const QString &text);
};

#endif
