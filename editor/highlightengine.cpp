/*
 * Stores single-line and multi-line highlighting rules and applies them to one line at a time.
 * highlightLine reports each coloured range to a sink, and formatLine gathers those ranges into
 * one format per character. The integer state returned for a line is passed back as previousState
 * for the next line.
 */
#include "highlightengine.h"

void HighlightEngine::addRule(const QRegExp &pattern, const QTextCharFormat &format)
{
    highlightRules.append(HighlightRule{pattern, format});
}

void HighlightEngine::addRules(const QStringList &patterns, const QTextCharFormat &format)
{
    for (const QString &entry : patterns)
        addRule(QRegExp(entry, Qt::CaseSensitive, QRegExp::RegExp), format);
}

void HighlightEngine::addMultiLineRule(const QRegExp &start, const QRegExp &end, const QTextCharFormat &format)
{
    multiLineRules.append(MultiLineRule{start, end, format});
}

int HighlightEngine::highlightLine(const QString &text, int previousState, const FormatSink &sink) const
{
    for (const HighlightRule &rule : highlightRules) {
        // The stored patterns are copied before searching, because indexIn records match data and
        // this method is const.
        QRegExp pattern(rule.pattern);
        int index = pattern.indexIn(text, 0, QRegExp::CaretAtZero);
        while (index >= 0) {
            const int length = pattern.matchedLength();
            sink(index, length, rule.format);
            // An empty match would never move on.
            index = pattern.indexIn(text, index + qMax(length, 1), QRegExp::CaretAtZero);
        }
    }

    // One state serves all span rules: the last rule's outcome is what the
    // line keeps, and an open line opens every rule on the next one.
    int state = OutsideSpan;
    for (const MultiLineRule &rule : multiLineRules) {
        state = OutsideSpan;
        QRegExp start(rule.start);
        QRegExp end(rule.end);
        int startIndex = 0;
        if (previousState != InsideSpan)
            startIndex = start.indexIn(text, 0, QRegExp::CaretAtZero);
        while (startIndex >= 0) {
            // The end is searched from the start match itself, so "/*/"
            // closes its own span.
            const int endIndex = end.indexIn(text, startIndex, QRegExp::CaretAtZero);
            int spanLength;
            if (endIndex < 0) {
                state = InsideSpan;
                spanLength = text.length() - startIndex;
            } else {
                spanLength = endIndex - startIndex + end.matchedLength();
            }
            sink(startIndex, spanLength, rule.format);
            startIndex = start.indexIn(text, startIndex + qMax(spanLength, 1), QRegExp::CaretAtZero);
        }
    }
    return state;
}

QVector<QTextCharFormat> HighlightEngine::formatLine(const QString &text, int previousState, int *state) const
{
    QVector<QTextCharFormat> formats(text.length());
    const int result = highlightLine(text, previousState, [&formats](int start, int length, const QTextCharFormat &format) {
        const int from = qMax(start, 0);
        // Each range is clipped to the line, so a sink call reaching past either end changes
        // nothing outside it.
        const int to = qMin(start + length, formats.size());
        for (int i = from; i < to; ++i)
            formats[i] = format;
    });
    if (state)
        *state = result;
    return formats;
}
