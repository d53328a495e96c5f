#ifndef WAVEVIEWER_H
#define WAVEVIEWER_H

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>

class Element;
class FlickCharm;
class QAction;
class QDockWidget;
class QItemSelectionModel;
class QLabel;
class QMenu;
class QSplitter;
class QStandardItemModel;
class QToolBar;
class QTreeWidgetItem;
class TableWidget;
class TreeItem;
class TreeWidget;
class VcdFile;
class WaveFormViewer;

// The waveform viewer window: a VCD file's scope tree in the "Workspace"
// dock, the chosen signals as table rows beside the waveform canvas.
class WaveViewer : public QMainWindow
{
    Q_OBJECT

public:
    explicit WaveViewer(QWidget *parent = nullptr);
    ~WaveViewer() override;

    QSplitter *splitter = nullptr;
    TreeWidget *tree = nullptr;
    WaveFormViewer *canvas = nullptr;
    TableWidget *table = nullptr;
    QDockWidget *dock = nullptr;
    QString fileName;
    VcdFile *vcdFile = nullptr;
    TreeItem *rootItem = nullptr;
    QStandardItemModel *model = nullptr;
    QItemSelectionModel *selection = nullptr;
    FlickCharm *charm = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *editMenu = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *openAction = nullptr;
    QAction *quitAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *forwardAction = nullptr;
    QAction *backwardAction = nullptr;
    QAction *groupAction = nullptr;
    QAction *valuesAction = nullptr;
    QAction *zoomFullAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *refreshAction = nullptr;
    QList<Element *> groups;
    // In the status bar: why loading stopped before the end of the file.
    QLabel *loadMessage = nullptr;

    // Connections by signature that did not take (none in a sound build).
    int failedConnections = 0;

public Q_SLOTS:
    void open(QString filename);
    void open();
    void deleteEdit();
    void backWard();
    void forWard();
    void valuesView();
    void zoomFullView();
    void zoomOutView();
    void zoomInView();
    void refreshView();
    void slotSorting(int);
    void slotUpdateGraphView(QTreeWidgetItem *item, int col);
    void slotSelectionPosChanged(qint64 pos);
    void slotSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slotGroupWave();

private:
    void createActions();
    void createDockWindows();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    bool link(const QObject *sender, const char *signal, const QObject *receiver, const char *method);

    // A tree item for an element, below parent (or detached for null).
    TreeItem *newTreeItem(Element *element, QTreeWidgetItem *parent);
    void addTreeItems(Element *element, QTreeWidgetItem *parent);
    void deleteChildItems(QTreeWidgetItem *item);
    void setTreeExpanded(QTreeWidgetItem *item, bool expanded);
    void clearGroups();
    void clearSignals();
    void removeGroup(Element *element);
    void deleteRow(int row);
    // Puts the signal model back on the table view after a rebuild of its rows.
    void restoreTableView();
    void showLoadMessage();

    QIcon signalIcon;
    QIcon scopeIcon;
};

#endif
