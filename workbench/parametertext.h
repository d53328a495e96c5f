#ifndef PARAMETERTEXT_H
#define PARAMETERTEXT_H

#include <QList>
#include <QMap>
#include <QString>

// The one reading of a Parameters text, for every place that writes or
// reads it: the module head and a drawn block's module write its
// statements as "parameter" lines, an instance's #(...) passes its
// entries by name, the width evaluator works its values out, and the
// check judges each of them where it goes.
//
// A ";" outside a string ends a statement, a "," outside brackets and
// strings an entry of it, as in "[1:0] IDLE = 2'b00, RUN = 2'b01; W = 8".
// An entry is a declaration (only the first of a statement may have one:
// "integer", "signed [3:0]"), a name, "=" and a value. Empty statements
// and entries are nothing.
class ParameterText
{
public:
    struct Entry {
        QString text;        // as written, trimmed
        QString name;        // empty when nothing names it
        QString value;       // after the first "=" outside brackets and strings, trimmed
        QString declaration; // what stands before the name, trimmed
        bool assigned = false; // holds that "="
        bool opens = false;    // the first entry of its statement
        // The declaration of its statement, which the entries after the
        // first share ("[1:0]" for RUN above).
        QString type;
        int statement = 0;
    };
    struct Statement {
        QString text;       // between two ";", as written
        QList<int> entries; // indexes into entries, none for a blank one
        bool loose = false; // a "," with no entry before or after it
    };

    explicit ParameterText(const QString &parameters);

    QList<Statement> statements;
    QList<Entry> entries;

    // NAME -> value of each entry with a name and a value; a later entry of
    // a name wins.
    QMap<QString, QString> values() const;
    // NAME -> the declaration of its statement, for the names that have one.
    QMap<QString, QString> types() const;
    // A statement as a "parameter" line writes it: as written, or, when a
    // "," stands loose in it, without the commas at its ends and, when one
    // stands between two others, its entries joined again.
    QString statementText(int statement) const;
};

#endif
