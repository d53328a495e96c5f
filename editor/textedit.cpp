/*
 * A console widget built on QTextEdit. Messages become "|>" lines, appended as plain text except
 * for a fetched page, which may be rich text, and the view scrolls to the end after each one.
 * Return on a "|<" line emits the typed text through send and opens a new prompt. The constructor
 * installs its own Highlighter with the console rules.
 */
#include "textedit.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "highlighter.h"

TextEdit::TextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setFont(QFont("Arial", 10));
    setTextColor(QColor(50, 50, 50));
    appendPlain(tr("|>Welcome to use Vyrex!"));
    Highlighter *highlighter = new Highlighter(document());
    highlighter->addConsoleRules();
}

TextEdit::~TextEdit() = default;

void TextEdit::receive(QString msg)
{
    display(msg, false);
}

void TextEdit::receivePage(const QString &msg)
{
    display(msg, true);
}

void TextEdit::receiveLines(const QString &lines)
{
    QString text = lines;
    // Prefixes every line, not just the first: "a\nb" becomes "|>a\n|>b".
    text.replace(QLatin1Char('\n'), QStringLiteral("\n|>"));
    appendPlain(QStringLiteral("|>") + text);
    scrollToEnd();
}

void TextEdit::display(const QString &msg, bool mayBeRich)
{
    // A message that is exactly "clear" empties the console and adds no line.
    if (msg == QLatin1String("clear"))
        clear();
    else if (mayBeRich)
        append(QStringLiteral("|>") + msg);
    else
        appendPlain(QStringLiteral("|>") + msg);
    scrollToEnd();
}

// QTextEdit::append() guesses rich text; compiler output such as "a<b"
// must stay text. Same paragraph rules otherwise: "\n" starts a paragraph.
void TextEdit::appendPlain(const QString &text)
{
    QTextDocument *doc = document();
    const QTextCursor current = textCursor();
    QTextCursor end(doc);
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    // A new block is added only when the document already has text, so the first line leaves no
    // empty line above it. The new text takes the cursor's block and character formats.
    if (!doc->isEmpty())
        end.insertBlock(current.blockFormat(), current.charFormat());
    else
        end.setCharFormat(current.charFormat());
    end.insertText(text);
    end.endEditBlock();
}

void TextEdit::scrollToEnd()
{
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->maximum());
}

TextEdit &TextEdit::print(const QString &text)
{
    appendPlain(QStringLiteral("|>") + text);
    return *this;
}

TextEdit &TextEdit::print(int n)
{
    return print(QString::number(n));
}

void TextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Return never inserts a newline itself; the line under the cursor decides what happens. A
    // line without "|<" gets a fresh prompt, and a "|<" with nothing after it changes nothing.
    const QString line = textCursor().block().text().trimmed();
    if (!line.startsWith(QLatin1String("|<"))) {
        appendPlain(QStringLiteral("|<"));
    } else {
        const QString rest = line.mid(2);
        if (!rest.isEmpty()) {
            Q_EMIT send(rest);
            appendPlain(QStringLiteral("|<"));
        }
    }
    scrollToEnd();
}
