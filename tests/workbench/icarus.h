#ifndef ICARUS_H
#define ICARUS_H

// Runs the real iverilog and vvp on the files a generation wrote.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QtDebug>

inline QString runProgram(const QString &program, const QStringList &arguments, const QString &folder, int *code)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *code = -1;
    } else {
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAll());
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
