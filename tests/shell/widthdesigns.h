#ifndef WIDTHDESIGNS_H
#define WIDTHDESIGNS_H

// Parameters texts that name themselves, chain or nest without bound, the
// module files that use them, and Compile through the main window until
// its compiler is done.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

#include "designdocument.h"
#include "output.h"
#include "shell/menuaction.h"
#include "vymain.h"
#include "workbench/designbuilder.h"
#include "workbench/icarus.h"

inline QString repeated(const QString &piece, int times, const QString &between = QString())
{
    QStringList pieces;
    for (int i = 0; i < times; ++i)
        pieces << piece;
    return pieces.join(between);
}

// P0=1; P1=P0*0+P0*0+P0*0; ... P16: every one names the one before three times.
inline QString chainOfParameters()
{
    QString text = "P0=1;";
    for (int i = 1; i <= 16; ++i)
        text += QString("P%1=").arg(i) + repeated(QString("P%1*0").arg(i - 1), 3, "+") + ";";
    return text;
}

// name.model: a module with an input a and an output y of the datasize,
// y following a.
inline bool writeModule(const QString &file, const QString &name, const QString &parameters, const QString &datasize)
{
    Vymodule *top = makeBlock(name);
    top->setPropertyValue("File", "Current/" + name + ".model");
    top->setPropertyValue("Parameters", parameters);
    top->setPropertyValue("Code", "assign y = a;");
    makePort(top, "a", "input", datasize);
    makePort(top, "y", "output", datasize);
    top->arrangePorts();
    const bool written = DesignDocument(top).save(file);
    delete top;
    return written;
}

// Compile from the window's menu, until its compiler has finished.
inline void compileInWindow(Vymain *window)
{
    menuAction(window, "Compile")->trigger();
    QProcess *process = window->output->childProcess();
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 30000);
}

// What iverilog -Wall says, of the files Compile listed in the project's
// verilog/filelist.v, that shows a text other than drawn; empty when they
// compile clean.
inline QString wallWarnings(const QString &project)
{
    int code = -1;
    const QString log = runProgram(QStandardPaths::findExecutable("iverilog"),
                                   {"-Wall", "-o", project + "/wall.vvp", "-f", project + "/verilog/filelist.v"},
                                   project, &code);
    if (code != 0)
        return log.isEmpty() ? "iverilog failed" : log;
    return drawingWarnings(log).join('\n');
}

#endif
