#include "valuerules.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "globals.h"
#include "veriloglexer.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The constant system functions of Verilog-2005 that iverilog works out
// in a parameter and a range, with their number of arguments.
int arityOf(const QString &function)
{
    static const QHash<QString, int> functions{
            {QStringLiteral("$clog2"), 1}, {QStringLiteral("$signed"), 1}, {QStringLiteral("$unsigned"), 1},
            {QStringLiteral("$rtoi"), 1},  {QStringLiteral("$itor"), 1},   {QStringLiteral("$ln"), 1},
            {QStringLiteral("$log10"), 1}, {QStringLiteral("$exp"), 1},    {QStringLiteral("$sqrt"), 1},
            {QStringLiteral("$pow"), 2},   {QStringLiteral("$floor"), 1},  {QStringLiteral("$ceil"), 1},
            {QStringLiteral("$sin"), 1},   {QStringLiteral("$cos"), 1},    {QStringLiteral("$tan"), 1},
            {QStringLiteral("$asin"), 1},  {QStringLiteral("$acos"), 1},   {QStringLiteral("$atan"), 1},
            {QStringLiteral("$atan2"), 2}, {QStringLiteral("$hypot"), 2},  {QStringLiteral("$sinh"), 1},
            {QStringLiteral("$cosh"), 1},  {QStringLiteral("$tanh"), 1},   {QStringLiteral("$asinh"), 1},
            {QStringLiteral("$acosh"), 1}, {QStringLiteral("$atanh"), 1},
    };
    return functions.value(function, 0);
}

// The length of the first of the operators (listed longest first) that
// begins the text at `at`, or 0.
int operatorAt(const QString &text, int at, const char *const *operators)
{
    for (const char *const *op = operators; *op; ++op) {
        const QLatin1String word(*op);
        if (text.midRef(at, word.size()) == word)
            return word.size();
    }
    return 0;
}

// Longest first, so that "**" is not read as two "*".
const char *const binaryOperators[] = {"===", "!==", "<<<", ">>>", "**", "==", "!=", "<=", ">=", "&&", "||", "<<",
                                       ">>", "~^", "^~", "+",  "-",  "*",  "/",  "%",  "<",  ">",  "&",  "|",
                                       "^",  nullptr};
const char *const unaryOperators[] = {"~&", "~|", "~^", "^~", "!", "~", "&", "|", "^", "+", "-", nullptr};
// Words of iverilog's own that begin like operators ("W--1" is not W - -1).
const char *const otherWords[] = {"&&&", "--", "++", "->", "*>", nullptr};

} // namespace

bool ValueRules::isConstantExpression(const QString &text)
{
    // On one line, with blanks and tabs only: a number's form would take
    // any of Verilog's white space.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return VerilogLexer::isSpace(c) && !isBlank(c); }))
        return false;
    // Read as a sequence of operands and operators: a bracket or a call
    // opens a frame, a "?" waits in its frame for its ":". No recursion, so
    // that a text of any depth is read.
    struct Frame {
        int arity = 0; // of a call; 0 for a plain bracket
        int arguments = 1;
        int pending = 0; // "?" without its ":"
    };
    std::vector<Frame> frames(1);
    bool operand = true; // an operand comes next
    bool unary = false;  // after a unary operator, whose operand is a primary
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (operatorAt(text, i, otherWords))
            return false;
        Frame &frame = frames.back();
        const bool afterUnary = unary;
        unary = false;
        if (operand) {
            if (c == QLatin1Char('(')) {
                frames.emplace_back();
                ++i;
            } else if (VerilogLexer::isDigit(c) || c == QLatin1Char('\'')) {
                const int length = VerilogLexer::number(text, i).length;
                if (!length)
                    return false;
                i += length;
                operand = false;
            } else if (VerilogLexer::startsName(c) || c == QLatin1Char('$')) {
                int end = i + 1;
                while (end < n && VerilogLexer::inName(text.at(end)))
                    ++end;
                const QString word = text.mid(i, end - i);
                i = end;
                if (c == QLatin1Char('$')) {
                    const int arity = arityOf(word);
                    while (i < n && isBlank(text.at(i)))
                        ++i;
                    if (!arity || i >= n || text.at(i) != QLatin1Char('('))
                        return false;
                    ++i;
                    Frame call;
                    call.arity = arity;
                    frames.push_back(call);
                } else {
                    if (!isVerilogIdentifier(word))
                        return false;
                    operand = false;
                }
            } else {
                const int length = operatorAt(text, i, unaryOperators);
                if (!length || afterUnary)
                    return false;
                i += length;
                unary = true;
            }
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (frames.size() < 2 || frame.pending || (frame.arity && frame.arguments != frame.arity))
                return false;
            frames.pop_back();
            ++i;
        } else if (c == QLatin1Char(',')) {
            if (!frame.arity || frame.pending || frame.arguments >= frame.arity)
                return false;
            ++frame.arguments;
            operand = true;
            ++i;
        } else if (c == QLatin1Char('?')) {
            ++frame.pending;
            operand = true;
            ++i;
        } else if (c == QLatin1Char(':')) {
            if (!frame.pending)
                return false;
            --frame.pending;
            operand = true;
            ++i;
        } else {
            const int length = operatorAt(text, i, binaryOperators);
            if (!length)
                return false;
            i += length;
            operand = true;
        }
    }
    return !operand && frames.size() == 1 && !frames.back().pending;
}

bool ValueRules::isDatasize(const QString &datasize)
{
    if (datasize.trimmed().isEmpty())
        return true;
    // The range's ":" stands outside the brackets, where a conditional's
    // ":" could not tell from it.
    int colon = -1;
    int depth = 0;
    for (int i = 0; i < datasize.size(); ++i) {
        const QChar c = datasize.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(':') && depth == 0 && colon >= 0)
            return false;
        else if (c == QLatin1Char(':') && depth == 0)
            colon = i;
    }
    if (colon < 0) {
        // As the generator declares a width: n bits (blanks around them
        // allowed), or a parameter's count of bits. Any other expression
        // would be a SystemVerilog size.
        int from = 0;
        int to = datasize.size();
        while (from < to && isBlank(datasize.at(from)))
            ++from;
        while (to > from && isBlank(datasize.at(to - 1)))
            --to;
        const QString digits = datasize.mid(from, to - from);
        bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), VerilogLexer::isDigit);
        if (number)
            digits.toInt(&number);
        return number || isVerilogIdentifier(datasize);
    }
    return isConstantExpression(datasize.left(colon)) && isConstantExpression(datasize.mid(colon + 1));
}

bool ValueRules::isParameterEntry(const QString &entry, QString *name)
{
    const int equals = entry.indexOf(QLatin1Char('='));
    if (equals < 0 || entry.indexOf(QLatin1Char('='), equals + 1) >= 0)
        return false;
    const QString left = entry.left(equals).trimmed();
    if (!isVerilogIdentifier(left))
        return false;
    if (name)
        *name = left;
    return isConstantExpression(entry.mid(equals + 1));
}

bool ValueRules::isTimeScale(const QString &text)
{
    static const QRegularExpression form(
            QStringLiteral("\\A[ \\t]*(1|10|100)[ \\t]*(s|ms|us|ns|ps|fs)[ \\t]*/"
                           "[ \\t]*(1|10|100)[ \\t]*(s|ms|us|ns|ps|fs)[ \\t]*\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // Powers of ten below a second.
    static const QHash<QString, int> units{{QStringLiteral("s"), 0},    {QStringLiteral("ms"), -3},
                                           {QStringLiteral("us"), -6},  {QStringLiteral("ns"), -9},
                                           {QStringLiteral("ps"), -12}, {QStringLiteral("fs"), -15}};
    const int unit = m.captured(1).size() - 1 + units.value(m.captured(2));
    const int precision = m.captured(3).size() - 1 + units.value(m.captured(4));
    return precision <= unit;
}
