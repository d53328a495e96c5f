#ifndef HIGHLIGHTRULE_H
#define HIGHLIGHTRULE_H

#include <QRegExp>
#include <QTextCharFormat>

// Every match of pattern gets format.
struct HighlightRule
{
    QRegExp pattern;
    QTextCharFormat format;
};

// A span from a start match to an end match, possibly in a later line.
struct MultiLineRule
{
    QRegExp start;
    QRegExp end;
    QTextCharFormat format;
};

#endif
