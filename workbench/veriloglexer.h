#ifndef VERILOGLEXER_H
#define VERILOGLEXER_H

#include <QString>
#include <QStringRef>

#include <functional>

// Verilog text as every reader of constant expressions in the workbench
// reads it: the classes of its characters and the form of a number
// literal. What a reader accepts of a form (a real, x digits) is its own.
class VerilogLexer
{
public:
    // A number literal as written, in parts that point into the text.
    struct Number {
        int length = 0; // 0: no number
        bool isReal = false;
        bool isBased = false;  // a "'" and a base
        QStringRef size;       // the digits before the "'"; empty when unsized
        bool isSigned = false; // "'s"
        int base = 10;         // 2, 8, 10 or 16
        // The value: after the base its digits, "_", x and z; else all of
        // the number.
        QStringRef digits;
    };

    // The number at `at` in any Verilog form: 12, 1_000, 1.5, 2e3, 8'hFF,
    // 'b1, 4'sd7, 8 'h FF, 4'bx01z, 'dz. White space may stand before the
    // "'" of a size and after the base. None where a form lacks its digits,
    // a size is of no bits, or a name's character or a digit follows
    // ("8a", "4'b102").
    static Number number(const QString &text, int at);

    // The end of the string literal whose opening quote stands at `at`:
    // the index after its closing quote, or -1 when a line break or the
    // end of the text comes first. A backslash escapes the next character.
    static int stringEnd(const QString &text, int at);

    // The first index at or after `from` whose character stands outside
    // strings and outside round, square and curly brackets (inside them
    // too when inBrackets) and for which stop is true; -1 when there is
    // none, or a string left open comes first.
    static int outside(const QString &text, const std::function<bool(int)> &stop, int from = 0,
                       bool inBrackets = false);

    // The ":" of a range ("W>1 ? W-1 : 0 : 0"): the first outside brackets,
    // braces and strings that no "?" before it takes, or -1.
    static int rangeColon(const QString &text);

    // The value of a digit in a base, or -1 (x and z too).
    static int digitValue(QChar c, int base);

    static bool isDigit(QChar c);
    // Blank, tab, line break, carriage return, form feed, vertical tab.
    static bool isSpace(QChar c);
    static bool startsName(QChar c);
    // Also a digit or "$".
    static bool inName(QChar c);
};

#endif
