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

// A comment outside strings: it would take the rest of the line, or more.
bool hasComment(const QString &text)
{
    return VerilogLexer::outside(
                   text,
                   [&text](int i) {
                       return text.at(i) == QLatin1Char('/') && i + 1 < text.size()
                               && (text.at(i + 1) == QLatin1Char('/') || text.at(i + 1) == QLatin1Char('*'));
                   },
                   0, true)
            >= 0;
}

} // namespace

namespace {

// width: an expression of a width, which the parent of a block may declare
// again with the block's parameters put in as values: no braces or selects,
// which that would break.
bool readExpression(const QString &text, bool width, QStringList *names)
{
    // On one line, with blanks and tabs only: a number's form would take
    // any of Verilog's white space.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return VerilogLexer::isSpace(c) && !isBlank(c); }))
        return false;
    // Read as a sequence of operands and operators: a bracket, a call or a
    // brace opens a frame, a "?" waits in its frame for its ":". No
    // recursion, so that a text of any depth is read.
    enum class Kind { Bracket, Call, Braces, Select };
    struct Frame {
        Kind kind = Kind::Bracket;
        int arity = 0; // of a system function; 0 for any number of arguments
        int arguments = 1;
        int pending = 0;       // "?" without its ":"
        bool repeats = false;  // braces whose count has opened the braces it repeats
        bool repeated = false; // and those braces have closed: only "}" comes next
        bool part = false;     // a select's ":", "+:" or "-:" has come
    };
    std::vector<Frame> frames(1);
    bool operand = true; // an operand comes next
    bool unary = false;  // after a unary operator, whose operand is a primary
    const int n = text.size();
    int i = 0;
    auto skipBlanks = [&text, n](int at) {
        while (at < n && isBlank(text.at(at)))
            ++at;
        return at;
    };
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
            } else if (c == QLatin1Char('{') && !width) {
                Frame braces;
                braces.kind = Kind::Braces;
                frames.push_back(braces);
                ++i;
            } else if (c == QLatin1Char('"')) {
                const int end = VerilogLexer::stringEnd(text, i);
                if (end < 0)
                    return false;
                i = end;
                operand = false;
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
                i = skipBlanks(end);
                const bool call = i < n && text.at(i) == QLatin1Char('(');
                if (c == QLatin1Char('$')) {
                    const int arity = arityOf(word);
                    if (!arity || !call)
                        return false;
                } else if (!isVerilogIdentifier(word)) {
                    return false;
                }
                if (call) {
                    // A system function, or a constant function the Code
                    // may declare.
                    ++i;
                    Frame frame;
                    frame.kind = Kind::Call;
                    frame.arity = c == QLatin1Char('$') ? arityOf(word) : 0;
                    frames.push_back(frame);
                } else {
                    if (names)
                        names->append(word);
                    operand = false;
                    // A bit or part of a parameter: "W[0]", "W[3:0]", "W[i+:2]".
                    if (i < n && text.at(i) == QLatin1Char('[') && !width) {
                        Frame select;
                        select.kind = Kind::Select;
                        frames.push_back(select);
                        operand = true;
                        ++i;
                    }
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
        // After a replication's braces only the "}" of its count.
        if (frame.repeated && c != QLatin1Char('}'))
            return false;
        if (c == QLatin1Char(']')) {
            if (frame.kind != Kind::Select || frame.pending)
                return false;
            frames.pop_back();
            ++i;
        } else if (frame.kind == Kind::Select && !frame.pending && !frame.part
                   && (c == QLatin1Char(':') || text.midRef(i, 2) == QLatin1String("+:")
                       || text.midRef(i, 2) == QLatin1String("-:"))) {
            frame.part = true;
            operand = true;
            i += c == QLatin1Char(':') ? 1 : 2;
        } else if (c == QLatin1Char(')')) {
            if (frame.kind == Kind::Braces || frame.kind == Kind::Select || frames.size() < 2 || frame.pending
                || (frame.arity && frame.arguments != frame.arity))
                return false;
            frames.pop_back();
            ++i;
        } else if (c == QLatin1Char('}')) {
            if (frame.kind != Kind::Braces || frame.pending)
                return false;
            frames.pop_back();
            ++i;
            Frame &outer = frames.back();
            if (outer.repeats && !outer.repeated)
                outer.repeated = true;
        } else if (c == QLatin1Char('{')) {
            // "{4{1'b0}}": the count, then the braces it repeats.
            if (frame.kind != Kind::Braces || frame.repeats || frame.arguments != 1 || frame.pending)
                return false;
            frame.repeats = true;
            Frame braces;
            braces.kind = Kind::Braces;
            frames.push_back(braces);
            operand = true;
            ++i;
        } else if (c == QLatin1Char(',')) {
            if (frame.kind == Kind::Bracket || frame.kind == Kind::Select || frame.repeats || frame.pending
                || (frame.arity && frame.arguments >= frame.arity))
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

} // namespace

bool ValueRules::isConstantExpression(const QString &text, QStringList *names)
{
    return readExpression(text, false, names);
}

bool ValueRules::isDatasize(const QString &datasize, QStringList *names)
{
    if (datasize.trimmed().isEmpty())
        return true;
    const int colon = VerilogLexer::rangeColon(datasize);
    if (colon < 0) {
        // As the generator declares a width: n bits (white space around
        // them and a "+" before them allowed), or a parameter's count of
        // bits; it writes either anew. Any other expression would be a
        // SystemVerilog size.
        const QString bare = datasize.trimmed();
        QString digits = bare;
        if (digits.startsWith(QLatin1Char('+')))
            digits.remove(0, 1);
        bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), VerilogLexer::isDigit);
        if (number)
            datasize.toInt(&number);
        if (number)
            return true;
        if (datasize.contains(QLatin1Char(':')) || !isVerilogIdentifier(bare))
            return false;
        if (names)
            names->append(bare);
        return true;
    }
    // A range stands as written, inside a declaration's line.
    return readExpression(datasize.left(colon), true, names) && readExpression(datasize.mid(colon + 1), true, names);
}

bool ValueRules::isParameterDeclaration(const QString &declaration, QStringList *names)
{
    const int n = declaration.size();
    int i = 0;
    auto word = [&]() {
        while (i < n && VerilogLexer::isSpace(declaration.at(i)))
            ++i;
        int end = i;
        while (end < n && VerilogLexer::inName(declaration.at(end)))
            ++end;
        return declaration.mid(i, end - i);
    };
    auto take = [&](const QStringList &words) {
        const QString w = word();
        if (!words.contains(w))
            return false;
        i += w.size();
        return true;
    };
    // The types iverilog's default mode takes before a parameter's name.
    if (take({QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("realtime"), QStringLiteral("time")}))
        return word().isEmpty() && i == n;
    take({QStringLiteral("logic"), QStringLiteral("bool")});
    take({QStringLiteral("signed"), QStringLiteral("unsigned")});
    if (!word().isEmpty())
        return false;
    if (i == n)
        return true;
    // A range in brackets, which ends the declaration.
    QString range = declaration.mid(i).trimmed();
    if (!range.startsWith(QLatin1Char('[')) || !range.endsWith(QLatin1Char(']')))
        return false;
    range = range.mid(1, range.size() - 2);
    const int colon = VerilogLexer::rangeColon(range);
    return colon >= 0 && isConstantExpression(range.left(colon), names)
           && isConstantExpression(range.mid(colon + 1), names);
}

ValueRules::Entry ValueRules::parameterEntry(const ParameterText::Entry &entry, bool declared, QStringList *names)
{
    if (!entry.name.isEmpty() && isVerilogKeyword(entry.name))
        return Entry::Reserved;
    if (entry.name.isEmpty() || !entry.assigned)
        return Entry::Form;
    if (hasComment(entry.text))
        return Entry::Comment;
    // An instance passes the value only; the declaration stays with the
    // module, where it may stand on the first entry of its statement.
    if (declared) {
        if (!entry.opens && !entry.declaration.isEmpty())
            return Entry::Form;
        if (!isParameterDeclaration(entry.declaration, names))
            return Entry::Form;
    }
    return isConstantExpression(entry.value, names) ? Entry::Sound : Entry::Form;
}

bool ValueRules::isTimeScale(const QString &text)
{
    // The directive takes the rest of its line: a "//" comment may end it.
    const int comment = text.indexOf(QLatin1String("//"));
    if (comment >= 0) {
        const QString rest = text.mid(comment);
        if (std::any_of(rest.begin(), rest.end(), [](QChar c) { return VerilogLexer::isSpace(c) && !isBlank(c); }))
            return false;
        return isTimeScale(text.left(comment));
    }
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
