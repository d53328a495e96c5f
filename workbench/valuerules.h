#ifndef VALUERULES_H
#define VALUERULES_H

#include <QString>

// The forms of the texts the generator copies into the Verilog as they
// stand: a Datasize between brackets, a Parameters entry after "parameter"
// and inside an instance's #(...), a Time_Scale after "`timescale". Each
// test reads the syntax only; the names in a text are not looked up.
class ValueRules
{
public:
    // A constant expression on one line: numbers in any Verilog form,
    // names, unary, binary and conditional operators, round brackets and
    // the constant system functions ($clog2, $signed, $pow ...). Never ";",
    // brackets, braces, quotes, comments or line breaks.
    static bool isConstantExpression(const QString &text);
    // Empty or blank (one bit), a count of bits in decimal digits (blanks
    // around them allowed), a parameter name (a count of bits), or two
    // constant expressions around the one ":" of a range outside round
    // brackets.
    static bool isDatasize(const QString &datasize);
    // NAME = constant expression, blanks around them allowed, no other "=":
    // an instance cuts its entries at "=" (so "A==B" would be lost there).
    // *name gets the name when there is one.
    static bool isParameterEntry(const QString &entry, QString *name = nullptr);
    // Unit "/" precision, each 1, 10 or 100 and one of s, ms, us, ns, ps,
    // fs, blanks allowed between, the precision not coarser than the unit
    // ("1ns/1ps"). A blank text is none: it would leave "`timescale" alone.
    static bool isTimeScale(const QString &text);
};

#endif
