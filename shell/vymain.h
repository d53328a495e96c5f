#ifndef VYMAIN_H
#define VYMAIN_H

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class Menu;
class Output;
class Property;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class QSystemTrayIcon;
class Search;
class Tab;
class ToolBox;

// The application's main window: the document area in the middle, the
// console below, the model library at the left, search and properties at the
// right, the menus and tool bar, and a tray icon where the desktop has a tray.
// The document area finds the docks by their object names.
class Vymain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Vymain(QWidget *parent = nullptr);
    ~Vymain() override;

    // The grey theme from ":/icons/skin.qss", up to its first NUL byte;
    // empty when the resource cannot be read.
    static QString styleSheet();

    // The one argument of a command line of exactly two entries (program and
    // file); empty for any other count.
    static QString commandLineFile(const QStringList &arguments);

    // Opens a design file in a tab of its own, in place of the empty start-up
    // design, or a ".vcd" file in the waveform viewer; ignores other files.
    void openCommandLineFile(const QString &path);

    Output *output = nullptr;
    Property *property = nullptr;
    ToolBox *toolBox = nullptr;
    Menu *menu = nullptr;
    Tab *tab = nullptr;
    Search *search = nullptr;
    // Null where the desktop has no system tray.
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;

protected:
    // Writes the changed designs that have a file and asks about the others
    // that would lose changes; a Cancel keeps the window.
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private Q_SLOTS:
    void minimize();
    void watchModel(QStandardItemModel *model);
    void propertyChanged(QStandardItem *item);

private:
    void createTrayIcon();

    // The property table shown in the dock; a Code edit there reloads the
    // Code page.
    QPointer<QStandardItemModel> watchedModel;
};

#endif
