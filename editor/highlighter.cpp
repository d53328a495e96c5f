/*
 * Forwards each rule set-up call to its HighlightEngine member. For every text block Qt asks it to
 * highlight, it runs the engine over that block's text, applies each span the engine reports with
 * setFormat, and stores the engine's returned state so the next block can continue a multi-line
 * rule.
 */
#include "highlighter.h"

Highlighter::Highlighter(QTextDocument *parent)
    : QSyntaxHighlighter(parent)
{
}

Highlighter::~Highlighter() = default;

void Highlighter::addRule(const QRegExp &pattern, const QTextCharFormat &format)
{
    rules.addRule(pattern, format);
}

void Highlighter::addRules(const QStringList &patterns, const QTextCharFormat &format)
{
    rules.addRules(patterns, format);
}

void Highlighter::addMultiLineRule(const QRegExp &start, const QRegExp &end, const QTextCharFormat &format)
{
    rules.addMultiLineRule(start, end, format);
}

void Highlighter::addVerilogRules()
{
    rules.addVerilogRules();
}

void Highlighter::addConsoleRules()
{
    rules.addConsoleRules();
}

void Highlighter::addSystemCRules()
{
    rules.addSystemCRules();
}

void Highlighter::highlightBlock(const QString &text)
{
    // The previous block's state goes in and the new state comes out. Qt re-highlights the
    // following block whenever this state changes, which is how a span opened in one line reaches
    // later lines.
    const int state = rules.highlightLine(text, previousBlockState(),
                                          [this](int start, int length, const QTextCharFormat &format) {
                                              setFormat(start, length, format);
                                          });
    setCurrentBlockState(state);
}
