#include "design.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QTextDocument>

#include "codeeditor.h"
#include "designdocument.h"
#include "graph.h"
#include "scene.h"
#include "verilog.h"
#include "vymodule.h"

namespace {
Vymodule *topOf(const Graph *graph)
{
    return graph && graph->scene ? graph->scene->topModule : nullptr;
}

// Shows the top block's Code, numbered as its lines stand in the generated
// file: the Verilog module, or the constraint text, a line break, then Code.
void loadCode(CodeEditor *editor, Vymodule *top)
{
    Verilog verilog;
    if (top->propertyValue(QStringLiteral("Type")) == QObject::tr("constrain"))
        editor->lineNumberOffset = verilog.constraintHeaderLines(top) + 1;
    else
        editor->lineNumberOffset = verilog.headerLines(top);
    editor->setPlainText(top->propertyValue(QStringLiteral("Code")));
}

// The design file text stands for the whole design: what it does not hold
// (selection, zoom, hover) is no change.
QByteArray digestOf(const DesignDocument &document)
{
    return QCryptographicHash::hash(document.text().toUtf8(), QCryptographicHash::Sha1);
}

QByteArray digestOf(Vymodule *top)
{
    DesignDocument document(top);
    document.writeModule(top, nullptr);
    return digestOf(document);
}
} // namespace

Design::Design(Vymodule *top, QWidget *tab)
    : QTabWidget(nullptr)
{
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    graph = new Graph(top, tab);
    editor = new CodeEditor(this);
    // The editor asks for 800 by 600, right for a window of its own; as a
    // page it would leave the main window's console no height.
    editor->setMinimumSize(0, 0);
    setTabsClosable(false);
    setMovable(false);
    setTabPosition(QTabWidget::South);
    setTabShape(QTabWidget::Triangular);
    addTab(graph, QStringLiteral("Graph"));
    addTab(editor, QStringLiteral("Code"));
    setCurrentIndex(0);
    const bool page = connect(this, SIGNAL(currentChanged(int)), this, SLOT(indexchanged(int)));
    setAcceptDrops(true);
    const bool typed = connect(editor->document(), SIGNAL(contentsChanged()), this, SLOT(documentWasModified()));
    Q_ASSERT(page && typed);
    Q_UNUSED(page);
    Q_UNUSED(typed);
}

Design::~Design()
{
    // Deleting the pages makes the widget switch pages; nothing may react.
    blockSignals(true);
    editor->document()->blockSignals(true);
    delete graph;
    delete editor;
}

bool Design::save()
{
    Vymodule *top = topOf(graph);
    if (!top)
        return true;
    if (currentIndex() != 0)
        top->setPropertyValue(QStringLiteral("Code"), editor->toPlainText());
    else
        loadCode(editor, top);
    if (filePath.isEmpty())
        return true;
    DesignDocument document(top);
    if (document.save(filePath)) {
        lastError.clear();
        unchanged = digestOf(document);
        return true;
    }
    QString reason = document.errorString();
    const QFileInfo info(filePath);
    if (!QFileInfo(info.absolutePath()).isDir())
        reason += tr(" The folder ") + QDir::toNativeSeparators(info.absolutePath()) + tr(" does not exist.");
    lastError = reason;
    graph->message(tr("Can not save ") + filePath + QStringLiteral(": ") + reason, -2);
    return false;
}

bool Design::isChanged()
{
    Vymodule *top = topOf(graph);
    if (!top)
        return false;
    // Text typed on the Code page is the design's as a save would take it.
    if (currentIndex() != 0 && editor->toPlainText() != top->propertyValue(QStringLiteral("Code")))
        top->setPropertyValue(QStringLiteral("Code"), editor->toPlainText());
    return digestOf(top) != unchanged;
}

void Design::markUnchanged()
{
    if (Vymodule *top = topOf(graph))
        unchanged = digestOf(top);
}

void Design::zoom(double factor)
{
    if (currentIndex() != 0) {
        QFont font = editor->font();
        font.setPointSize(qMax(8, int(font.pointSize() * factor)));
        editor->setFont(font);
        editor->update();
    } else {
        graph->zoom(factor);
    }
}

void Design::indexchanged(int index)
{
    Vymodule *top = topOf(graph);
    if (!top)
        return;
    if (index == 0) {
        const QString text = editor->document() ? editor->toPlainText() : QString();
        if (!text.isEmpty())
            top->setPropertyValue(QStringLiteral("Code"), text);
    } else if (index == 1) {
        loadCode(editor, top);
    }
}

void Design::documentWasModified()
{
    setWindowModified(true);
}
