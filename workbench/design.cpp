#include "design.h"

#include <QFont>

#include "codeeditor.h"
#include "graph.h"
#include "scene.h"
#include "vymodule.h"

Design::Design(Vymodule *top, QWidget *tab)
    : QTabWidget(nullptr)
{
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    graph = new Graph(top, tab);
    editor = new CodeEditor(this);
    setTabsClosable(false);
    setMovable(false);
    setTabPosition(QTabWidget::South);
    setTabShape(QTabWidget::Triangular);
    addTab(graph, QStringLiteral("Graph"));
    addTab(editor, QStringLiteral("Code"));
    setCurrentIndex(0);
    const bool page = connect(this, SIGNAL(currentChanged(int)), this, SLOT(indexchanged(int)));
    Q_ASSERT(page);
    Q_UNUSED(page);
    setAcceptDrops(true);
}

Design::~Design()
{
    // Deleting the pages makes the widget switch pages; nothing may react.
    blockSignals(true);
    delete graph;
    delete editor;
}

bool Design::save()
{
    return true;
}

void Design::zoom(double factor)
{
    Q_UNUSED(factor);
}

void Design::indexchanged(int index)
{
    Q_UNUSED(index);
}

void Design::documentWasModified()
{
    setWindowModified(true);
}
