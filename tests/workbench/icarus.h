#ifndef ICARUS_H
#define ICARUS_H

// Runs the real iverilog and vvp on the files a generation wrote.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QtDebug>

#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

// Runs program in folder, its errors merged into its output; returns that
// output and leaves the exit code in *code (-1: it did not start, crashed or
// ran for over a minute). On Unix the child is spawned, not forked: a fork
// of the large sanitized test copies all its page tables, and every page
// the test writes afterwards faults once more.
inline QString runProgram(const QString &program, const QStringList &arguments, const QString &folder, int *code)
{
    *code = -1;
#ifdef Q_OS_UNIX
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return QString();
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &a : arguments)
        texts.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray bytes;
    bool late = false;
    QDeadlineTimer deadline(60000);
    while (!failed) {
        pollfd ready{out[0], POLLIN, 0};
        const int n = poll(&ready, 1, int(deadline.remainingTime()));
        if (n == 0) {
            late = true;
            kill(pid, SIGKILL);
            break;
        }
        char piece[4096];
        const ssize_t got = n < 0 ? -1 : read(out[0], piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(piece, int(got));
    }
    close(out[0]);
    int status = 0;
    pid_t ended = -1;
    while (!failed && (ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (ended != pid)
        return QString::fromUtf8(bytes);
    if (!late && WIFEXITED(status))
        *code = WEXITSTATUS(status);
    return QString::fromUtf8(bytes);
#else
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        *code = p.exitCode();
    }
    return QString::fromUtf8(p.readAll());
#endif
}

// The ".v" files of a verilog folder, each with its line numbers.
inline QString verilogListing(const QString &verilogDir)
{
    QString listing;
    for (const QFileInfo &f : QDir(verilogDir).entryInfoList({"*.v"}, QDir::Files, QDir::Name)) {
        QFile file(f.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        listing += "== " + f.fileName() + "\n";
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        for (int i = 0; i < lines.size(); ++i)
            listing += QString::number(i + 1) + ": " + lines.at(i) + "\n";
    }
    return listing;
}

// Compiles every ".v" file of verilogDir into output; returns the
// compiler's output and leaves its exit code in *code (-2: no files).
inline QString compileFolder(const QString &verilogDir, const QString &output, int *code,
                             const QStringList &options = QStringList())
{
    QStringList files;
    for (const QFileInfo &f : QDir(verilogDir).entryInfoList({"*.v"}, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    if (files.isEmpty()) {
        *code = -2;
        return "no .v files";
    }
    return runProgram(QStandardPaths::findExecutable("iverilog"), options + QStringList{"-o", output} + files,
                      QFileInfo(output).absolutePath(), code);
}

// Warnings of iverilog -Wall that mean the text is not what was drawn:
// implicit nets, widths that do not match, SystemVerilog forms.
inline QStringList drawingWarnings(const QString &log)
{
    static const QRegularExpression bad("implicit|width|bits|padd|truncat|SystemVerilog|-g2005-sv|unpacked|"
                                        "coerced|sensitive|not a port|multiple drivers",
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString &line : log.split('\n')) {
        if (line.contains("warning", Qt::CaseInsensitive) && bad.match(line).hasMatch())
            found << line;
    }
    return found;
}

#endif
