#ifndef TEXTEDIT_H
#define TEXTEDIT_H

#include <QTextEdit>

class QKeyEvent;

// The console. Lines the system writes begin with "|>", input lines with
// "|<"; Return on an input line emits what was typed after the prompt.
class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);
    ~TextEdit() override;

    TextEdit &print(const QString &text);
    TextEdit &print(int n);

    // Shows a fetched page: like receive(), but a body whose first line
    // holds an HTML tag is shown as rich text.
    void receivePage(const QString &msg);
    // Shows whole lines of a child process, each as a line of its own;
    // unlike receive(), a line "clear" is just text.
    void receiveLines(const QString &lines);

Q_SIGNALS:
    void send(QString msg);

public Q_SLOTS:
    // Shows one message as plain text; "clear" empties the console.
    void receive(QString msg);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void display(const QString &msg, bool mayBeRich);
    void appendPlain(const QString &text);
    void scrollToEnd();
};

#endif
