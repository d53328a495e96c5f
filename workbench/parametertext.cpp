/*
 * Parses parameter text into statements split at semicolons and entries split at commas, skipping
 * separators inside strings and, for commas, inside brackets. Each entry keeps its name, its
 * declaration, any value after its first "=", and the type of its statement's opening entry.
 * Entries sit in one flat list and each statement holds their indices in it. values() and types()
 * read that list, and statementText() gives a statement back without stray commas.
 */
#include "parametertext.h"

#include <QStringList>

#include "veriloglexer.h"

namespace {

// The pieces of text between the separators that stand outside strings
// (and, for entries, outside brackets). An unclosed string runs to the end.
QStringList cut(const QString &text, QChar separator, bool outsideBrackets)
{
    QStringList pieces;
    int start = 0;
    for (;;) {
        const int at = VerilogLexer::outside(
                text, [&text, separator](int i) { return text.at(i) == separator; }, start, !outsideBrackets);
        if (at < 0)
            break;
        pieces << text.mid(start, at - start);
        start = at + 1;
    }
    // The rest after the last separator always ends the list, so n separators give n+1 pieces and
    // empty text gives one empty piece.
    pieces << text.mid(start);
    return pieces;
}

// The first "=" outside brackets and strings, or -1.
int assignmentAt(const QString &entry)
{
    return VerilogLexer::outside(entry, [&entry](int i) { return entry.at(i) == QLatin1Char('='); });
}

} // namespace

ParameterText::ParameterText(const QString &parameters)
{
    const QStringList pieces = cut(parameters, QLatin1Char(';'), false);
    for (int s = 0; s < pieces.size(); ++s) {
        Statement statement;
        statement.text = pieces.at(s);
        const QStringList parts = cut(statement.text, QLatin1Char(','), true);
        QString type;
        for (int k = 0; k < parts.size(); ++k) {
            const QString text = parts.at(k).trimmed();
            if (text.isEmpty()) {
                // An empty part among several is a stray comma, as in "A = 1,, B = 2"; a lone
                // empty statement, such as the one after a final ";", stays unflagged.
                statement.loose = statement.loose || parts.size() > 1;
                continue;
            }
            Entry entry;
            entry.text = text;
            entry.statement = s;
            const int equals = assignmentAt(text);
            entry.assigned = equals >= 0;
            const QString left = (equals >= 0 ? text.left(equals) : text).trimmed();
            if (entry.assigned)
                entry.value = text.mid(equals + 1).trimmed();
            // The name ends what stands before the "=".
            int from = left.size();
            while (from > 0 && VerilogLexer::inName(left.at(from - 1)))
                --from;
            while (from < left.size() && !VerilogLexer::startsName(left.at(from)))
                ++from;
            if (from < left.size() && (from == 0 || !VerilogLexer::inName(left.at(from - 1)))) {
                entry.name = left.mid(from);
                entry.declaration = left.left(from).trimmed();
            } else {
                entry.declaration = left;
            }
            entry.opens = statement.entries.isEmpty();
            if (entry.opens)
                type = entry.declaration;
            // Later entries take the opening entry's declaration, so in "parameter A = 1, B = 2"
            // B's type is "parameter".
            entry.type = type;
            statement.entries << entries.size();
            entries << entry;
        }
        statements << statement;
    }
}

QMap<QString, QString> ParameterText::values() const
{
    QMap<QString, QString> named;
    for (const Entry &entry : entries) {
        // A name assigned twice keeps its last value.
        if (!entry.name.isEmpty() && entry.assigned)
            named.insert(entry.name, entry.value);
    }
    return named;
}

QMap<QString, QString> ParameterText::types() const
{
    QMap<QString, QString> typed;
    for (const Entry &entry : entries) {
        if (!entry.name.isEmpty() && entry.assigned && !entry.type.isEmpty())
            typed.insert(entry.name, entry.type);
        else if (!entry.name.isEmpty() && entry.assigned)
            typed.remove(entry.name);
    }
    return typed;
}

QString ParameterText::statementText(int statement) const
{
    const Statement &s = statements.at(statement);
    if (!s.loose)
        return s.text;
    // Commas at the ends were separators once and go; one between two
    // others leaves the entries joined again.
    QString text = s.text.trimmed();
    while (text.startsWith(QLatin1Char(',')))
        text = text.mid(1).trimmed();
    while (text.endsWith(QLatin1Char(',')))
        text = text.left(text.size() - 1).trimmed();
    // ",A = 1," comes back as "A = 1". An empty part still in the middle rebuilds the text from
    // its entries, so "A = 1,, B = 2" comes back as "A = 1, B = 2".
    const QStringList parts = cut(text, QLatin1Char(','), true);
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty()) {
            QStringList texts;
            for (int e : s.entries)
                texts << entries.at(e).text;
            return texts.join(QStringLiteral(", "));
        }
    }
    return text;
}
