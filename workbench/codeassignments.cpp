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
            list.append({Token::Symbol, QStringLiteral("`")});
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

} // namespace

CodeAssignments::CodeAssignments(const QString &code)
{
    const QVector<Token> list = tokens(code);
    int nest = 0;          // open (, { and [
    int questions = 0;     // "?" whose ":" is still to come
    bool inAssign = false; // in a continuous assignment, outside brackets
    bool colonOpens = false;
    for (int i = 0; i < list.size(); ++i) {
        const Token &t = list.at(i);
        if (t.kind == Token::Symbol) {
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
        if (t.kind != Token::Word || nest > 0)
            continue;

        bool starts = i == 0;
        if (!starts) {
            const Token &before = list.at(i - 1);
            const Token *earlier = i >= 2 ? &list.at(i - 2) : nullptr;
            starts = isSymbol(before, ";") || isSymbol(before, ")") || opensStatement(before)
                     || (isSymbol(before, ":") && colonOpens)
                     // "@* y = a;", "#5 y = 1;", "@clk y = 1;"
                     || (earlier && isSymbol(before, "*") && isSymbol(*earlier, "@"))
                     || (earlier && before.kind != Token::Symbol
                         && (isSymbol(*earlier, "#") || isSymbol(*earlier, "@")))
                     // "assign a = 1, y = 2;"
                     || (isSymbol(before, ",") && inAssign);
        }
        if (!starts)
            continue;
        // The name, any selects after it, then "=" or "<=".
        int j = i + 1;
        while (j < list.size() && isSymbol(list.at(j), "[")) {
            int depth = 0;
            for (; j < list.size(); ++j) {
                if (isSymbol(list.at(j), "["))
                    ++depth;
                else if (isSymbol(list.at(j), "]") && --depth == 0)
                    break;
            }
            ++j;
        }
        if (j < list.size() && (isSymbol(list.at(j), "=") || isSymbol(list.at(j), "<=")))
            targets.insert(t.text);
    }
}
