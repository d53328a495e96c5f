/*
 * Gives a QPlainTextEdit a gutter of line numbers that sits in a left viewport margin. The gutter
 * width follows the block count plus lineNumberOffset. The view's updateRequest signal scrolls or
 * repaints the gutter, and lineNumberAreaPaintEvent draws one right-aligned number per visible
 * block. showGeneratedFile loads a file read-only and appends a banner comment.
 */
#include "codeeditor.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTextBlock>
#include <QTextStream>

#include "highlighter.h"
#include "linenumberarea.h"

CodeEditor::CodeEditor(QWidget *parent)
    : QPlainTextEdit(parent)
    , lineNumberArea(new LineNumberArea(this))
    , lineNumberOffset(0)
{
    // Block count changes resize the margin, and updateRequest keeps the gutter in step with
    // scrolling and redraws; the asserts only catch a misspelt signature in debug builds.
    bool ok = connect(this, SIGNAL(blockCountChanged(int)), this, SLOT(updateLineNumberAreaWidth(int)));
    Q_ASSERT(ok);
    ok = connect(this, SIGNAL(updateRequest(QRect,int)), this, SLOT(updateLineNumberArea(QRect,int)));
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    // Sets the margin once now, since blockCountChanged only fires on later edits.
    updateLineNumberAreaWidth(0);

    QFont editorFont("Arial", 12, 14);
    editorFont.setPointSize(11);
    setFont(editorFont);

    Highlighter *highlighter = new Highlighter(document());
    highlighter->addVerilogRules();

    setTabStopDistance(20);
    setMinimumSize(800, 600);
}

CodeEditor::~CodeEditor() = default;

int CodeEditor::lineNumberAreaWidth()
{
    // Counts the digits of the highest shown number, floored at one for a negative offset; with
    // 120 blocks and offset 0, n goes 120, 12, 1, so digits is 3 and the width is 3 pixels plus
    // three digit widths.
    int n = blockCount() + lineNumberOffset;
    if (n <= 0)
        n = 1;
    int digits = 1;
    while (n > 9) {
        n /= 10;
        ++digits;
    }
    return 3 + digits * fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void CodeEditor::updateLineNumberAreaWidth(int newBlockCount)
{
    Q_UNUSED(newBlockCount);
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    if (dy)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());

    // An update covering the whole viewport may come with a change in line count, so the margin
    // width is recomputed.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    // The gutter fills the left margin for the full contents height, so it has to be placed again
    // on every resize.
    lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);

    QTextBlock block = firstVisibleBlock();
    // Block numbers start at zero, hence the +1 when drawn; with lineNumberOffset 10 the first
    // block is labelled 11.
    int number = block.blockNumber() + lineNumberOffset;
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());

    // Stops once a block starts below the repainted area; hidden blocks draw nothing but still
    // advance the number.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(Qt::black);
            painter.drawText(0, top, lineNumberArea->width(), fontMetrics().height(), Qt::AlignRight,
                             QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

void CodeEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> extraSelections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(QColor(Qt::cyan).lighter(160));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        selection.cursor.clearSelection();
        extraSelections.append(selection);
    }
    setExtraSelections(extraSelections);
}

void CodeEditor::documentWasModified()
{
    setWindowModified(document()->isModified());
}

int CodeEditor::lastLineNumber()
{
    const QTextBlock first = firstVisibleBlock();
    // The first block's number cancels out, so the result is blockCount() plus lineNumberOffset.
    return first.blockNumber() + (blockCount() - first.blockNumber()) + lineNumberOffset;
}

void CodeEditor::showGeneratedFile(const QString &fileName)
{
    clear();
    if (!QFileInfo::exists(fileName)) {
        QMessageBox::information(this, tr("File is not exist"), tr("Please make sure the code is generated."),
                                 QMessageBox::Yes);
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::information(this, tr("File open error"),
                                 tr("I can not open the code file:") + fileName + tr("Please check the file type!"));
        return;
    }
    QByteArray bytes = file.readAll();
    // Text after the first NUL byte is dropped before decoding.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString stars(55, QLatin1Char('*'));
    // The slash before the first star row and the one after the second make the banner a single
    // block comment.
    setPlainText(QString::fromUtf8(bytes) + QStringLiteral("\n/") + stars + QStringLiteral("\n")
                 + tr(" This file was automaticly genreated by Vyrex.\n If you want to modify, please modify in project.\n")
                 + stars + QStringLiteral("/\n"));
    setMinimumSize(800, 600);
    setWindowTitle(fileName);
    setReadOnly(true);
}
