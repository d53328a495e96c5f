#ifndef OUTPUT_H
#define OUTPUT_H

#include <QDockWidget>
#include <QProcess>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTextDecoder;
class TextEdit;

// The "Output" dock: shows every message in its console and runs command
// lines ("<" + program and arguments) as one child process at a time,
// streaming the merged output into the console.
class Output : public QDockWidget
{
    Q_OBJECT
public:
    explicit Output(QWidget *parent = nullptr);
    ~Output() override;

    TextEdit *textEdit() const { return console; }
    QProcess *childProcess() const { return process; }

Q_SIGNALS:
    void send(QString msg);
    void recieved(QString msg);

public Q_SLOTS:
    void recieve(QString msg);
    void dispout();
    void replyFinished(QNetworkReply *reply);

private Q_SLOTS:
    void processError(QProcess::ProcessError error);
    // Shows what is left of the ended process's output.
    void processFinished();

private:
    void runCommand(const QString &commandLine);

    QProcess *process;
    TextEdit *console;
    QNetworkAccessManager *networkManager;
    QNetworkReply *startupReply;

    // Output arrives in chunks that may cut a character or a line in two:
    // the console shows whole lines, and the last one when the process ends.
    std::unique_ptr<QTextDecoder> decoder;
    QString partLine;
    QString runningProgram;
};

#endif
