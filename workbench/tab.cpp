#include "tab.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFont>
#include <QMimeData>

#include "codeeditor.h"
#include "design.h"
#include "graph.h"
#include "scene.h"
#include "snapshot.h"
#include "vymodule.h"
#include "waveviewer.h"

Tab::Tab(QWidget *parent)
    : QTabWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    waveViewer = new WaveViewer(this);
    snapshotWindow = new Snapshot(this);
    setAutoFillBackground(true);
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    setAcceptDrops(true);
    const bool closing = connect(this, SIGNAL(tabCloseRequested(int)), this, SLOT(close_tab(int)));
    const bool current = connect(this, SIGNAL(currentChanged(int)), this, SLOT(scene_change(int)));
    Q_ASSERT(closing && current);
    Q_UNUSED(closing);
    Q_UNUSED(current);
    newDesign(tr("module") + QString::number(designs.size() + 1));
    codeWindow = new CodeEditor(nullptr);
    setMovable(false);
}

Tab::~Tab()
{
    blockSignals(true);
    while (!designs.isEmpty())
        delete designs.takeFirst();
    delete snapshotWindow;
    delete codeWindow;
    delete waveViewer;
}

Design *Tab::currentDesign() const
{
    const int i = currentIndex();
    return i >= 0 && i < designs.size() ? designs.at(i) : nullptr;
}

void Tab::sendButton(const QString &cmd)
{
    Q_EMIT send_button(cmd);
}

bool Tab::openFile(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

void Tab::newDesign(const QString &name)
{
    Design *design = new Design(nullptr, this);
    designs.append(design);
    addTab(design, name);
    design->graph->scene->topModule->setName(name);
    setCurrentWidget(design);
    const bool model = connect(design->graph->scene, SIGNAL(selectedModel(QStandardItemModel*)), this,
                               SLOT(changeModel(QStandardItemModel*)));
    const bool test = connect(design->graph->scene, SIGNAL(create_test_clicked()), this, SLOT(createTest()));
    Q_ASSERT(model && test);
    Q_UNUSED(model);
    Q_UNUSED(test);
    design->zoom(1.0);
}

bool Tab::save()
{
    return false;
}

bool Tab::saveAs(const QString &name)
{
    Q_UNUSED(name);
    return false;
}

void Tab::openWave(const QString &path)
{
    Q_UNUSED(path);
}

void Tab::compile()
{
}

void Tab::run()
{
}

void Tab::showWave()
{
}

void Tab::showWaveViewer()
{
}

void Tab::codeView()
{
}

void Tab::snapshot()
{
}

void Tab::message(QString str, int level, QString suggestion)
{
    Q_UNUSED(level);
    Q_UNUSED(suggestion);
    Q_EMIT send_msg(str);
}

void Tab::scene_change(int i)
{
    Q_UNUSED(i);
}

bool Tab::close_tab(int i)
{
    Q_UNUSED(i);
    return false;
}

void Tab::changeModel(QStandardItemModel *model)
{
    Q_EMIT selectedModel(model);
}

void Tab::recieve_tool(QString file)
{
    Q_UNUSED(file);
}

void Tab::createTest()
{
}

void Tab::recieve_button(QString button)
{
    toolWord = button;
}

void Tab::change_dir(QString dir)
{
    Q_EMIT send_tool(dir);
}

void Tab::resend(QString str)
{
    Q_EMIT send_msg(str);
}

void Tab::dragEnterEvent(QDragEnterEvent *event)
{
    Q_UNUSED(event);
}

void Tab::dropEvent(QDropEvent *event)
{
    Q_UNUSED(event);
}

void Tab::sendCommandLine(const QString &line)
{
    Q_EMIT send_msg(line);
}

QString Tab::askOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(this, caption, folder, filter);
}

QString Tab::askSaveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getSaveFileName(this, caption, folder, filter);
}
