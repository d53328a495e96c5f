#include "codeassignments.h"

#include <QStringList>
#include <QVector>

namespace {

struct Token {
    enum Kind { Word, Number, Symbol };
    Kind kind;
    QString text;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The rest of a line, and the lines a backslash at their end continues.
int endOfDirective(const QString &code, int i)
{
    while (i < code.size() && code.at(i) != QLatin1Char('\n'))
        ++i;
    while (i < code.size() && i > 0 && code.at(i - 1) == QLatin1Char('\\')) {
        ++i;
        while (i < code.size() && code.at(i) != QLatin1Char('\n'))
            ++i;
    }
    return i;
}

QVector<Token> tokens(const QString &code)
{
    static const QStringList longSymbols{"<<<", ">>>", "===", "!==", "<=", ">=", "==", "!=", "&&", "||",
                                         "<<",  ">>",  "**",  "->",  "+:", "-:", "~&", "~|", "~^", "^~"};
    QVector<Token> list;
    const int n = code.size();
    int i = 0;
    while (i < n) {
        const QChar c = code.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (code.midRef(i, 2) == QLatin1String("//")) {
            while (i < n && code.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (code.midRef(i, 2) == QLatin1String("/*")) {
            const int end = code.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n && code.at(i) != QLatin1Char('"') && code.at(i) != QLatin1Char('\n'))
                i += code.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
            list.append({Token::Symbol, QStringLiteral("\"\"")});
        } else if (c == QLatin1Char('`')) {
            int end = i + 1;
            while (end < n && isWordPart(code.at(end)))
                ++end;
            const QString directive = code.mid(i + 1, end - i - 1);
            // A macro's body is read where it is used, which this reading
            // does not do; its use stands for something unknown.
            if (directive == QLatin1String("define") || directive == QLatin1String("include")
                || directive == QLatin1String("timescale") || directive == QLatin1String("undef"))
                end = endOfDirective(code, end);
            static const QStringList plain{"define",    "undef", "timescale", "ifdef",          "ifndef",
                                           "else",      "elsif", "endif",     "default_nettype", "resetall",
                                           "celldefine", "endcelldefine", "line", "unconnected_drive",
                                           "nounconnected_drive"};
            list.append({Token::Symbol, plain.contains(directive) ? QStringLiteral("`") : QStringLiteral("``")});
            i = end;
        } else if (c == QLatin1Char('\\')) {
            while (i < n && !code.at(i).isSpace())
                ++i;
            list.append({Token::Symbol, QStringLiteral("\\")});
        } else if (isWordStart(c)) {
            const int start = i;
            while (i < n && isWordPart(code.at(i)))
                ++i;
            list.append({Token::Word, code.mid(start, i - start)});
        } else if (c.isDigit() || c == QLatin1Char('\'')) {
            const int start = i;
            while (i < n
                   && (code.at(i).isLetterOrNumber() || code.at(i) == QLatin1Char('_') || code.at(i) == QLatin1Char('\'')
                       || code.at(i) == QLatin1Char('.') || code.at(i) == QLatin1Char('?')))
                ++i;
            list.append({Token::Number, code.mid(start, i - start)});
        } else {
            QString symbol(c);
            for (const QString &s : longSymbols) {
                if (code.midRef(i, s.size()) == s) {
                    symbol = s;
                    break;
                }
            }
            i += symbol.size();
            list.append({Token::Symbol, symbol});
        }
    }
    return list;
}

bool isSymbol(const Token &t, const char *text)
{
    return t.kind == Token::Symbol && t.text == QLatin1String(text);
}

// Words after which a statement or a continuous assignment begins.
bool opensStatement(const Token &t)
{
    static const QStringList words{"assign",  "begin",       "end",       "else",         "endcase",
                                   "fork",    "join",        "initial",   "always",       "always_comb",
                                   "always_ff", "always_latch", "forever", "default",     "force"};
    return t.kind == Token::Word && words.contains(t.text);
}

// The index after the selects ("[3:0]", "[i][2]") that follow a name at i.
int afterSelects(const QVector<Token> &list, int i)
{
    while (i < list.size() && isSymbol(list.at(i), "[")) {
        int depth = 0;
        for (; i < list.size(); ++i) {
            if (isSymbol(list.at(i), "["))
                ++depth;
            else if (isSymbol(list.at(i), "]") && --depth == 0)
                break;
        }
        ++i;
    }
    return i;
}

// A concatenation of names, each with its selects, opening at i: "{a, b[1]}",
// "{{a, b}, c}". Its names go to *names; the index after its "}", or -1 for
// anything else (a replication, an expression), which assigns nothing.
// Nested braces are counted, not recursed into: a Code of any depth is
// read in one pass.
int concatenation(const QVector<Token> &list, int i, QStringList *names)
{
    int depth = 0;
    bool element = true; // a name or "{" comes next, else "," or "}"
    for (; i < list.size(); ++i) {
        const Token &t = list.at(i);
        if (element) {
            if (isSymbol(t, "{")) {
                ++depth;
            } else if (t.kind == Token::Word && depth > 0) {
                names->append(t.text);
                i = afterSelects(list, i + 1) - 1;
                element = false;
            } else {
                return -1;
            }
        } else if (isSymbol(t, ",")) {
            element = true;
        } else if (isSymbol(t, "}")) {
            if (--depth == 0)
                return i + 1;
        } else {
            return -1;
        }
    }
    return -1;
}

} // namespace

CodeAssignments::CodeAssignments(const QString &code)
{
    const QVector<Token> list = tokens(code);
    int nest = 0;          // open (, { and [
    int questions = 0;     // "?" whose ":" is still to come
    bool inAssign = false; // in a continuous assignment, outside brackets
    bool colonOpens = false;
    // Whether the token at i, outside brackets, begins a statement or one
    // assignment of a continuous assignment.
    auto starts = [&list, &colonOpens, &inAssign](int i) {
        if (i == 0)
            return true;
        const Token &before = list.at(i - 1);
        const Token *earlier = i >= 2 ? &list.at(i - 2) : nullptr;
        return isSymbol(before, ";") || isSymbol(before, ")") || opensStatement(before)
               || (isSymbol(before, ":") && colonOpens)
               // "@* y = a;", "#5 y = 1;", "@clk y = 1;"
               || (earlier && isSymbol(before, "*") && isSymbol(*earlier, "@"))
               || (earlier && before.kind != Token::Symbol && (isSymbol(*earlier, "#") || isSymbol(*earlier, "@")))
               // "assign a = 1, y = 2;"
               || (isSymbol(before, ",") && inAssign);
    };
    auto assigning = [&list](int j) {
        return j >= 0 && j < list.size() && (isSymbol(list.at(j), "=") || isSymbol(list.at(j), "<="));
    };
    for (int i = 0; i < list.size(); ++i) {
        const Token &t = list.at(i);
        macros = macros || isSymbol(t, "``");
        // "parameter [3:0] A = 1, B = A + 1;": the names before an "="
        // outside brackets, up to the ";".
        if (t.kind == Token::Word && (t.text == QLatin1String("parameter") || t.text == QLatin1String("localparam"))) {
            int depth = 0;
            for (int j = i + 1; j < list.size() && !(depth == 0 && isSymbol(list.at(j), ";")); ++j) {
                const Token &u = list.at(j);
                if (isSymbol(u, "(") || isSymbol(u, "[") || isSymbol(u, "{"))
                    ++depth;
                else if (isSymbol(u, ")") || isSymbol(u, "]") || isSymbol(u, "}"))
                    depth = qMax(0, depth - 1);
                else if (depth == 0 && u.kind == Token::Word && j + 1 < list.size() && isSymbol(list.at(j + 1), "="))
                    parameters.insert(u.text);
            }
        }
        if (t.kind == Token::Symbol) {
            if (isSymbol(t, "{") && nest == 0 && starts(i)) {
                // "{cout, sum} = a + b;": every name in it is assigned.
                QStringList names;
                if (assigning(concatenation(list, i, &names))) {
                    for (const QString &name : qAsConst(names))
                        targets.insert(name);
                }
            }
            if (isSymbol(t, "(") || isSymbol(t, "{") || isSymbol(t, "[")) {
                ++nest;
            } else if (isSymbol(t, ")") || isSymbol(t, "}") || isSymbol(t, "]")) {
                nest = qMax(0, nest - 1);
            } else if (isSymbol(t, "?")) {
                ++questions;
            } else if (isSymbol(t, ":")) {
                // A case item's colon, not a condition's nor a range's.
                colonOpens = nest == 0 && questions == 0;
                if (questions > 0 && nest == 0)
                    --questions;
            } else if (isSymbol(t, ";")) {
                questions = 0;
                inAssign = false;
            }
            continue;
        }
        if (t.kind == Token::Word && t.text == QLatin1String("assign") && nest == 0)
            inAssign = true;
        if (t.kind != Token::Word || nest > 0 || !starts(i))
            continue;
        // The name, any selects after it, then "=" or "<=".
        if (assigning(afterSelects(list, i + 1)))
            targets.insert(t.text);
    }
}
