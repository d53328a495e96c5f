#ifndef COMMANDPARSER_H
#define COMMANDPARSER_H

#include <QString>
#include <QStringList>

// Parses a typed command into verb, object, preposition and argument.
class CommandParser
{
public:
    CommandParser();

    void parse(const QString &command);

    QString verb;
    QString object;
    QString preposition;
    QString argument;

private:
    QStringList verbs;
    QStringList prepositions;
};

#endif
