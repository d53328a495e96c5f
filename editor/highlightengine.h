#ifndef HIGHLIGHTENGINE_H
#define HIGHLIGHTENGINE_H

#include <QStringList>
#include <QVector>
#include <functional>

#include "highlightrule.h"

// Colours one line of text from ordered regular-expression rules. Knows
// nothing of documents or widgets, so the rule sets can be checked alone.
class HighlightEngine
{
public:
    // Line state: 1 when the line ends inside a multi-line span, else 0.
    enum { OutsideSpan = 0, InsideSpan = 1 };

    using FormatSink = std::function<void(int start, int length, const QTextCharFormat &format)>;

    void addRule(const QRegExp &pattern, const QTextCharFormat &format);
    void addRules(const QStringList &patterns, const QTextCharFormat &format);
    void addMultiLineRule(const QRegExp &start, const QRegExp &end, const QTextCharFormat &format);

    // Rule sets; each is meant for an empty engine.
    void addVerilogRules();
    void addConsoleRules();
    void addSystemCRules();

    // Runs both passes over one line. Every format goes to sink in the
    // order it is set; a later one replaces an earlier one where they
    // overlap. Returns the state the line ends in.
    int highlightLine(const QString &text, int previousState, const FormatSink &sink) const;

    // The same, collected into one format per character.
    QVector<QTextCharFormat> formatLine(const QString &text, int previousState, int *state = nullptr) const;

    const QVector<HighlightRule> &singleLineRules() const { return highlightRules; }
    const QVector<MultiLineRule> &spanRules() const { return multiLineRules; }

private:
    QVector<HighlightRule> highlightRules;
    QVector<MultiLineRule> multiLineRules;
};

#endif
