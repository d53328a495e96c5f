/*
 * Runs the console's command lines as a child process and routes text between the console and the
 * rest of the program. A message starting with "<" is split into a program and its arguments, and
 * the program is started only when no child is running and Platform::resolveProgram finds it. Any
 * other message is re-emitted as recieved, which the constructor connects to the console. Child
 * output is decoded as UTF-8 in dispout, held in partLine until a newline arrives and handed over
 * line by line, and processFinished flushes the tail. At start-up a page from the configured site
 * is fetched, and its body is shown in the console when the reply ends.
 */
#include "output.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextCodec>
#include <QTextDecoder>
#include <QUrl>

#include "platform.h"
#include "textedit.h"

namespace {

// Keeps only the bytes before the first NUL, so "ab\0cd" gives "ab". Input without a NUL comes
// back whole.
QByteArray beforeNul(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

QTextDecoder *newUtf8Decoder()
{
    return QTextCodec::codecForName("UTF-8")->makeDecoder();
}

// SIGNAL/SLOT string connections are checked only at run time. A false return from connect is
// logged with the name passed in.
void checked(bool ok, const char *what)
{
    if (!ok)
        qWarning("Output: cannot connect %s", what);
}

} // namespace

Output::Output(QWidget *parent)
    : QDockWidget(tr("Output"), parent)
    , process(nullptr)
    , console(nullptr)
    , networkManager(nullptr)
    , startupReply(nullptr)
    , decoder(newUtf8Decoder())
{
    setFont(QFont("Arial", 12, 14));
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);

    console = new TextEdit(this);
    process = new QProcess(this);
    setWidget(console);

    checked(connect(process, SIGNAL(readyReadStandardOutput()), this, SLOT(dispout())), "process output");
    checked(connect(process, SIGNAL(errorOccurred(QProcess::ProcessError)), this,
                    SLOT(processError(QProcess::ProcessError))),
            "process errors");
    checked(connect(process, SIGNAL(finished(int,QProcess::ExitStatus)), this, SLOT(processFinished())),
            "process end");
    // Messages re-emitted by recieve() reach the console through this connection.
    checked(connect(this, SIGNAL(recieved(QString)), console, SLOT(receive(QString))), "console");

    networkManager = new QNetworkAccessManager(this);
    checked(connect(networkManager, SIGNAL(finished(QNetworkReply*)), this, SLOT(replyFinished(QNetworkReply*))),
            "start-up page");
    // The site is a setting; without one there is nothing to ask for.
    const QString site = Platform::webAddress(QStringLiteral("site"));
    if (!site.isEmpty()) {
        const QUrl url = QUrl(site).resolved(QUrl(QStringLiteral("/advertise/advertise.php")));
        startupReply = networkManager->get(QNetworkRequest(url));
    }
}

Output::~Output() = default;

void Output::recieve(QString msg)
{
    // A leading "<" marks a command line. For example, "<iverilog -o a a.v" runs iverilog with the
    // rest as its arguments, and the "<" is dropped.
    if (msg.startsWith(QLatin1Char('<')))
        runCommand(msg.mid(1));
    else
        Q_EMIT recieved(msg);
}

// Program and arguments go to the child as they are: no shell sees them.
void Output::runCommand(const QString &commandLine)
{
    // splitCommand honours double quotes, so a "b c" in quotes stays one argument. An empty or
    // blank line gives no parts and is ignored.
    const QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return;
    const QString program = parts.first();
    // Only one child runs at a time. A second command is rejected with a message naming the
    // running program, not queued.
    if (process->state() != QProcess::NotRunning) {
        console->receive(tr("Error: %1 is still running, this command was not started: %2")
                             .arg(runningProgram, commandLine));
        return;
    }
    // An empty result means the program was not found, and nothing is started.
    const QString resolved = Platform::resolveProgram(program);
    if (resolved.isEmpty()) {
        console->receive(tr("Error: cannot start %1: program not found").arg(program));
        return;
    }
    runningProgram = program;
    // Each run gets a fresh decoder and an empty partLine, so a byte sequence or line cut off by
    // the previous program cannot leak into this one's output.
    decoder.reset(newUtf8Decoder());
    partLine.clear();
    // With merged channels, stderr also arrives through readyReadStandardOutput, interleaved with
    // stdout.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(resolved, parts.mid(1), QIODevice::ReadWrite);
    // Nothing is ever written to the child; an open stdin would keep a
    // program that waits for input (vvp at $stop) running for ever.
    if (process->state() != QProcess::NotRunning)
        process->closeWriteChannel();
}

void Output::processError(QProcess::ProcessError error)
{
    // This slot reports only a failure to start; other process errors are not shown here.
    if (error == QProcess::FailedToStart)
        console->receive(tr("Error: cannot start %1: %2").arg(runningProgram, process->errorString()));
}

void Output::dispout()
{
    // Part of a character or of a line waits for the rest.
    partLine += decoder->toUnicode(beforeNul(process->readAll()));
    // Everything up to the last newline is shown, and the tail after it stays in partLine. For
    // example, "a\nb\nc" shows "a" and "b" and keeps "c".
    const int end = partLine.lastIndexOf(QLatin1Char('\n'));
    if (end < 0)
        return;
    QString lines = partLine.left(end);
    partLine.remove(0, end + 1);
    // Carriage returns are dropped, so "\r\n" line ends leave no stray characters.
    lines.remove(QLatin1Char('\r'));
    console->receiveLines(lines);
}

void Output::processFinished()
{
    // Reads any output still buffered before flushing the tail, so the last lines arrive in order.
    dispout();
    QString rest = partLine;
    partLine.clear();
    rest.remove(QLatin1Char('\r'));
    if (!rest.isEmpty())
        console->receive(rest);
}

void Output::replyFinished(QNetworkReply *reply)
{
    // The body is shown even when the request failed, followed by a "Network Error" line.
    const QString body = QString::fromUtf8(beforeNul(reply->readAll()));
    console->receivePage(body);
    if (reply->error() != QNetworkReply::NoError)
        console->receive(QStringLiteral("Network Error"));
    // Clears the pointer so it never refers to a reply that has been scheduled for deletion.
    if (reply == startupReply)
        startupReply = nullptr;
    reply->deleteLater();
}
