#include "vymain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>
#include <QtDebug>

#include "codeeditor.h"
#include "design.h"
#include "graph.h"
#include "menu.h"
#include "output.h"
#include "property.h"
#include "scene.h"
#include "search.h"
#include "tab.h"
#include "toolbox.h"
#include "vymodule.h"

namespace {

void checked(bool ok, const char *what)
{
    if (!ok)
        qWarning("Vymain: cannot connect %s", what);
}

bool isDesignSuffix(const QString &suffix)
{
    return suffix == QLatin1String("model") || suffix == QLatin1String("test") || suffix == QLatin1String("const");
}

} // namespace

Vymain::Vymain(QWidget *parent)
    : QMainWindow(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    setWindowTitle(tr("Vyrex ") + tr(" "));
    createTrayIcon();

    output = new Output(this);
    output->setObjectName(QStringLiteral("Output"));
    addDockWidget(Qt::BottomDockWidgetArea, output);
    search = new Search(this);
    search->setObjectName(QStringLiteral("Search"));
    toolBox = new ToolBox(this);
    toolBox->setObjectName(QStringLiteral("ToolBox"));
    addDockWidget(Qt::LeftDockWidgetArea, toolBox);
    property = new Property(this);
    property->setObjectName(QStringLiteral("Property"));
    addDockWidget(Qt::RightDockWidgetArea, search);
    addDockWidget(Qt::RightDockWidgetArea, property);

    menu = new Menu(this);
    tab = new Tab(this);
    setCentralWidget(tab);
    setAcceptDrops(true);

    checked(connect(tab, SIGNAL(selectedModel(QStandardItemModel*)), property,
                    SLOT(set_model(QStandardItemModel*))),
            "the property dock");
    checked(connect(tab, SIGNAL(send_msg(QString)), output, SLOT(recieve(QString))), "the console");
    checked(connect(tab, SIGNAL(send_button(QString)), menu, SLOT(recieve(QString))), "the menu");
    checked(connect(menu, SIGNAL(send(QString)), tab, SLOT(recieve_button(QString))), "the action words");
    checked(connect(tab, SIGNAL(send_tool(QString)), toolBox, SLOT(recieve(QString))), "the library dock");
    checked(connect(toolBox, SIGNAL(send(QString)), tab, SLOT(recieve_tool(QString))), "the library items");
    checked(connect(toolBox, SIGNAL(message(QString,int)), tab, SLOT(message(QString,int))), "the library messages");
    // After the dock has the model, so an edit it commits on the way out is
    // still seen.
    checked(connect(tab, SIGNAL(selectedModel(QStandardItemModel*)), this,
                    SLOT(watchModel(QStandardItemModel*))),
            "the shown properties");
    // Every design is made current as it is added.
    // Left alone, the canvas takes all the height and the console shows only
    // its title.
    resizeDocks({output}, {170}, Qt::Vertical);
    // The pages added in earlier runs, now that the console can say why one
    // is not back.
    toolBox->restoreLibraries();
}

Vymain::~Vymain()
{
    // Nothing may reach the docks from the dying document area, nor come back
    // into it: deleting its designs switches tabs and selections.
    watchModel(nullptr);
    tab->disconnect();
    disconnect(menu, nullptr, tab, nullptr);
    disconnect(toolBox, nullptr, tab, nullptr);
    property->set_model(nullptr);
    delete tab;
    tab = nullptr;
    delete output;
    delete property;
    delete toolBox;
    delete trayIcon;
    delete trayMenu;
}

QString Vymain::styleSheet()
{
    QFile skin(QStringLiteral(":/icons/skin.qss"));
    if (!skin.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = skin.readAll();
    skin.close();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes);
}

QString Vymain::commandLineFile(const QStringList &arguments)
{
    return arguments.size() == 2 ? arguments.at(1) : QString();
}

void Vymain::openCommandLineFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString suffix = Tab::fileSuffix(path);
    // Absolute, so that a later Open of the same file finds this tab.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (isDesignSuffix(suffix)) {
        const int before = tab->designs.size();
        // The empty start-up design gives way only to a design that opened.
        if (tab->openFile(absolute) && tab->designs.size() > before)
            tab->close_tab(0);
    } else if (suffix == QLatin1String("vcd")) {
        tab->openWave(absolute);
    }
}

void Vymain::createTrayIcon()
{
    const QIcon icon(QStringLiteral(":/icons/vyrex.png"));
    setWindowIcon(icon);
    // Offscreen and on many desktops there is no tray; showing an icon there
    // only warns.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon = new QSystemTrayIcon(this);
    trayMenu = new QMenu(this);

    auto *minimizeAction = new QAction(tr("Mi&nimize"), this);
    auto *maximizeAction = new QAction(tr("Ma&ximize"), this);
    auto *restoreAction = new QAction(tr("&Restore"), this);
    auto *quitAction = new QAction(tr("&Quit"), this);
    checked(connect(minimizeAction, SIGNAL(triggered()), this, SLOT(minimize())), "Minimize");
    checked(connect(maximizeAction, SIGNAL(triggered()), this, SLOT(showMaximized())), "Maximize");
    checked(connect(restoreAction, SIGNAL(triggered()), this, SLOT(showNormal())), "Restore");
    // Through the close event, so that the designs are written or asked about.
    checked(connect(quitAction, SIGNAL(triggered()), this, SLOT(close())), "Quit");

    trayMenu->addAction(restoreAction);
    trayMenu->addAction(maximizeAction);
    trayMenu->addAction(minimizeAction);
    trayMenu->addAction(quitAction);
    if (trayIcon) {
        trayIcon->setIcon(icon);
        trayIcon->setToolTip(tr("Vyrex"));
        trayIcon->setContextMenu(trayMenu);
        trayIcon->setVisible(true);
    }
}

void Vymain::minimize()
{
    // Hidden, the window comes back only through the tray icon.
    if (trayIcon && trayIcon->isVisible())
        hide();
    else
        showMinimized();
}

void Vymain::closeEvent(QCloseEvent *event)
{
    // Each design goes as its tab would: changed ones with a file are
    // written, the others are asked about; a Cancel keeps the window.
    if (tab && !tab->readyToClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // A window without parent (code window, datasheet) would keep the
    // program running with nothing to show.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

void Vymain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void Vymain::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QString suffix = Tab::fileSuffix(path);
        if (isDesignSuffix(suffix))
            tab->openFile(path);
        else if (suffix == QLatin1String("vcd"))
            tab->openWave(path);
    }
    event->acceptProposedAction();
}

void Vymain::watchModel(QStandardItemModel *model)
{
    if (watchedModel == model)
        return;
    if (watchedModel)
        disconnect(watchedModel, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(propertyChanged(QStandardItem*)));
    watchedModel = model;
    if (model)
        checked(connect(model, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(propertyChanged(QStandardItem*))),
                "the property table");
}

void Vymain::propertyChanged(QStandardItem *item)
{
    if (!tab || !item || item->column() != 1)
        return;
    // The Code page holds its own copy of the top block's Code; an edit in
    // the dock must reach it, or the next save or page switch writes the old
    // text back.
    for (Design *design : qAsConst(tab->designs)) {
        Vymodule *top = design->graph->scene->topModule;
        if (!top || top->propertyModel() != item->model())
            continue;
        const QString code = QStringLiteral("Code");
        if (top->propertyNameAt(item->row()) == code && design->currentIndex() != 0
            && design->editor->toPlainText() != top->propertyValue(code))
            design->indexchanged(1);
        return;
    }
}
