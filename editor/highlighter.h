/*
 * Declares a QSyntaxHighlighter that owns one HighlightEngine. The add methods fill that engine,
 * engine() exposes it read-only, and highlightBlock hands each block to it. Nothing here calls
 * rehighlight(), so blocks already formatted keep their old formats until Qt highlights them
 * again.
 */
#ifndef HIGHLIGHTER_H
#define HIGHLIGHTER_H

#include <QSyntaxHighlighter>

#include "highlightengine.h"

// Hooks a HighlightEngine onto a text document. Belongs to the document.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit Highlighter(QTextDocument *parent);
    ~Highlighter() override;

    void addRule(const QRegExp &pattern, const QTextCharFormat &format);
    void addRules(const QStringList &patterns, const QTextCharFormat &format);
    void addMultiLineRule(const QRegExp &start, const QRegExp &end, const QTextCharFormat &format);

    void addVerilogRules();
    void addConsoleRules();
    void addSystemCRules();

    const HighlightEngine &engine() const { return rules; }

protected:
    void highlightBlock(const QString &text) override;

private:
    HighlightEngine rules;
};

#endif
