/*
 * Reads Verilog numbers, names and strings in a QString, and finds characters that stand outside
 * strings and brackets. number() reads a decimal, real or based literal at a position with the
 * help of isDigit, isSpace, digitValue and inName; when the text there is no literal, it returns a
 * default Number. outside() scans for the first character a predicate picks, skipping strings
 * through stringEnd and bracketed text by depth. rangeColon builds on outside to find the colon of
 * a range, passing over the colons of ?: conditionals.
 */
#include "veriloglexer.h"

#include <algorithm>

namespace {

// The x and z digits in either case, which a based literal may hold in place of digits.
bool isUnknown(QChar c)
{
    const ushort u = c.unicode();
    return u == 'x' || u == 'X' || u == 'z' || u == 'Z';
}

// The end of the digits and "_" from `at` on.
template <typename Digit>
int digitsEnd(const QString &text, int at, Digit isDigit)
{
    while (at < text.size() && (isDigit(text.at(at)) || text.at(at) == QLatin1Char('_')))
        ++at;
    return at;
}

} // namespace

// Worked examples: "8'hFF" gives size "8", base 16, digits "FF" and length 5; "1.5e3" gives a real
// with digits "1.5e3" and length 5.
VerilogLexer::Number VerilogLexer::number(const QString &text, int at)
{
    const int n = text.size();
    Number number;
    // A literal that runs straight into a name character, as in "12ab", is no number at all.
    // Otherwise length counts from at to end.
    auto endsAt = [&text, at, n, &number](int end) {
        if (end < n && inName(text.at(end)))
            return Number();
        number.length = end - at;
        return number;
    };
    int i = at;
    if (i < n && isDigit(text.at(i))) {
        i = digitsEnd(text, i, isDigit);
        // A real: digits on both sides of the point, an exponent or both.
        if (i + 1 < n && text.at(i) == QLatin1Char('.') && isDigit(text.at(i + 1))) {
            i = digitsEnd(text, i + 1, isDigit);
            number.isReal = true;
        }
        if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
            int j = i + 1;
            if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
                ++j;
            // An "e" with no digit after it, as in "1e" or "2e+", makes the whole text no number.
            if (j >= n || !isDigit(text.at(j)))
                return Number();
            i = digitsEnd(text, j, isDigit);
            number.isReal = true;
        }
        // Spaces may stand between a size and its quote, so "8 'h1" reads with size "8".
        int quote = i;
        while (quote < n && isSpace(text.at(quote)))
            ++quote;
        // Reals and unsized decimals end here, and digits then holds the whole text, point and
        // exponent included.
        if (number.isReal || quote >= n || text.at(quote) != QLatin1Char('\'')) {
            number.digits = text.midRef(at, i - at);
            return endsAt(i);
        }
        number.size = text.midRef(at, i - at);
        // A size of no bits is none.
        if (std::all_of(number.size.begin(), number.size.end(),
                        [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('_'); }))
            return Number();
        i = quote;
    }
    // This point is reached after a size, or at an unsized based literal such as "'b101".
    if (i >= n || text.at(i) != QLatin1Char('\''))
        return Number();
    ++i;
    if (i < n && (text.at(i) == QLatin1Char('s') || text.at(i) == QLatin1Char('S'))) {
        number.isSigned = true;
        ++i;
    }
    if (i >= n)
        return Number();
    switch (text.at(i).unicode()) {
    case 'b':
    case 'B':
        number.base = 2;
        break;
    case 'o':
    case 'O':
        number.base = 8;
        break;
    case 'd':
    case 'D':
        number.base = 10;
        break;
    case 'h':
    case 'H':
        number.base = 16;
        break;
    default:
        return Number();
    }
    number.isBased = true;
    ++i;
    while (i < n && isSpace(text.at(i)))
        ++i;
    // A digit first. x and z stand for digits, but a decimal value is
    // digits or one x or z.
    const int base = number.base;
    auto digit = [base](QChar c) { return digitValue(c, base) >= 0 || (base != 10 && isUnknown(c)); };
    const int from = i;
    // In a decimal, x or z stands alone: "4'dx" gives digits "x". In "'dxx", endsAt meets the
    // second x and rejects the number.
    if (i < n && base == 10 && isUnknown(text.at(i))) {
        ++i;
        while (i < n && text.at(i) == QLatin1Char('_'))
            ++i;
    } else if (i < n && digit(text.at(i))) {
        i = digitsEnd(text, i, digit);
    } else {
        return Number();
    }
    number.digits = text.midRef(from, i - from);
    return endsAt(i);
}

int VerilogLexer::digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int d = -1;
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    // A letter or digit at or above the base is rejected, so '9' in base 8 gives -1; a character
    // that is no digit stays at -1 too.
    return d < base ? d : -1;
}

bool VerilogLexer::isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool VerilogLexer::isSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

bool VerilogLexer::startsName(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool VerilogLexer::inName(QChar c)
{
    return startsName(c) || isDigit(c) || c.unicode() == '$';
}

int VerilogLexer::stringEnd(const QString &text, int at)
{
    // The scan starts after the opening quote at `at`. A backslash skips the next character, so \"
    // does not close the string. A newline before the closing quote, or the end of the text, gives
    // -1.
    for (int i = at + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            return i + 1;
        if (c == QLatin1Char('\n'))
            return -1;
        if (c == QLatin1Char('\\'))
            ++i;
    }
    return -1;
}

// Depth counts brackets of every kind without matching their kinds, and a closer at depth 0 is
// ignored. With inBrackets, no brackets are tracked, so stop sees every character outside strings.
// A string with no end gives -1.
int VerilogLexer::outside(const QString &text, const std::function<bool(int)> &stop, int from, bool inBrackets)
{
    int depth = 0;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const int end = stringEnd(text, i);
            if (end < 0)
                return -1;
            i = end - 1;
        } else if (!inBrackets && (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))) {
            ++depth;
        } else if (!inBrackets && (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))) {
            if (depth > 0)
                --depth;
        } else if (depth == 0 && stop(i)) {
            return i;
        }
    }
    return -1;
}

int VerilogLexer::rangeColon(const QString &text)
{
    int pending = 0; // "?" still waiting for their ":"
    // Each ":" first closes a pending "?". In "c?2:1:0", the first colon closes the "?", so the
    // colon at index 5 is returned.
    return outside(text, [&text, &pending](int i) {
        if (text.at(i) == QLatin1Char('?'))
            ++pending;
        else if (text.at(i) == QLatin1Char(':') && pending)
            --pending;
        else
            return text.at(i) == QLatin1Char(':');
        return false;
    });
}
