#ifndef TABFIXTURE_H
#define TABFIXTURE_H

// Helpers of the document-area tests: a document area whose file dialogs
// answer from the test, and the texts, files and console lines they look at.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "graph.h"
#include "output.h"
#include "scene.h"
#include "tab.h"
#include "textedit.h"

// A document area whose file dialogs answer from the test (Cancel unless an
// answer is set) and count how often they were asked. The question about a
// design that would lose changes answers Discard unless told otherwise.
class TestTab : public Tab
{
public:
    QString openAnswer;
    QString saveAnswer;
    CloseChoice closeAnswer = CloseChoice::Discard;
    int opened = 0;
    int saved = 0;
    QStringList closeQuestions;
    QString openFolder;
    QString saveFilter;

protected:
    QString askOpenFileName(const QString &, const QString &folder, const QString &) override
    {
        ++opened;
        openFolder = folder;
        return openAnswer;
    }
    QString askSaveFileName(const QString &, const QString &, const QString &filter) override
    {
        ++saved;
        saveFilter = filter;
        return saveAnswer;
    }
    CloseChoice askCloseChoice(Design *, const QString &text, const QString &) override
    {
        closeQuestions << text;
        return closeAnswer;
    }
};

inline Vymodule *topOf(Design *design)
{
    return design ? design->graph->scene->topModule : nullptr;
}

inline Vymodule *topOf(Tab &tab)
{
    return topOf(tab.currentDesign());
}

// The first argument of each call: the texts a message signal sent.
inline QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &call : spy)
        list << call.value(0).toString();
    return list;
}

inline QStringList consoleLines(Output &output)
{
    QStringList lines;
    for (QTextBlock block = output.textEdit()->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Waits for the child the console started to end, its last output shown;
// false when it runs for over a minute.
inline bool waitForChild(Output &output)
{
    QProcess *child = output.childProcess();
    if (child->state() != QProcess::NotRunning && !child->waitForFinished(60000))
        return false;
    QCoreApplication::processEvents();
    return child->state() == QProcess::NotRunning;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file, making its folder first.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small design file as the program writes it: a block named name with
// ports a and y, and the File value file when one is given.
inline void writeDesign(const QString &path, const QString &name, const QString &file = QString())
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    Vymodule *top = makeBlock(name);
    if (!file.isEmpty())
        top->setPropertyValue("File", file);
    makePort(top, "a", "input");
    makePort(top, "y", "output");
    DesignDocument document(top);
    const bool written = document.save(path);
    const QString error = document.errorString();
    delete top;
    QVERIFY2(written, qPrintable(error));
}

#endif
