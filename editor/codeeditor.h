#ifndef CODEEDITOR_H
#define CODEEDITOR_H

#include <QPlainTextEdit>

class LineNumberArea;
class QPaintEvent;
class QResizeEvent;

// Plain-text Verilog editor with a line-number gutter. The numbers start
// after lineNumberOffset, so a design's own code shows the line numbers it
// gets in the generated file.
class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CodeEditor(QWidget *parent = nullptr);
    ~CodeEditor() override;

    void lineNumberAreaPaintEvent(QPaintEvent *event);
    int lineNumberAreaWidth();
    int lastLineNumber();
    void showGeneratedFile(const QString &fileName);

    LineNumberArea *gutter() const { return lineNumberArea; }

private:
    LineNumberArea *lineNumberArea;

public:
    int lineNumberOffset;

protected:
    void resizeEvent(QResizeEvent *e) override;

private Q_SLOTS:
    void updateLineNumberAreaWidth(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect &rect, int dy);
    void documentWasModified();
};

#endif
