#ifndef FIFO_H
#define FIFO_H

#include <QFile>
#include <QProcess>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// A named pipe at a path. Nothing writes to it, so opening it for reading
// blocks; should the code under test open it, a writer comes after a while
// and ends the wait with an empty read, so that the fault fails the test's
// time check instead of hanging the whole run.
class Fifo
{
public:
    explicit Fifo(const QString &path, int seconds = 30)
    {
#ifdef Q_OS_UNIX
        made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (made) {
            // The sleep goes with the writer when it is told to stop.
            const QString script = QStringLiteral("trap 'kill $s; exit' TERM; sleep %1 & s=$!; wait $s; : > \"$0\"");
            writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), script.arg(seconds), path});
            writer.waitForStarted();
        }
#else
        Q_UNUSED(path);
        Q_UNUSED(seconds);
#endif
    }
    ~Fifo()
    {
        if (writer.state() == QProcess::NotRunning)
            return;
        writer.terminate();
        if (!writer.waitForFinished(5000)) {
            writer.kill();
            writer.waitForFinished();
        }
    }
    bool made = false;

private:
    QProcess writer;
};

#endif
