#ifndef TOOLBOX_H
#define TOOLBOX_H

#include <QDockWidget>
#include <QMessageBox>
#include <QString>

class QContextMenuEvent;
class QDrag;
class QMenu;
class QToolBox;
class Tools;

// The model library dock: one page per library folder, each a Tools list.
// It keeps libraryMap, through which every library reference resolves, and
// moves the "Current" page and projectDir to the folder of the design that
// becomes current.
class ToolBox : public QDockWidget
{
    Q_OBJECT
public:
    explicit ToolBox(QWidget *parent);
    ~ToolBox() override;

    // Adds a page for the folder and maps name to it; the page opens.
    void addLibrary(QString name, QString path);
    // Asks first, then forgets every reference to the page's library.
    void removeLibrary(int index);
    // The pages added with Add in earlier runs, in their order. One whose
    // folder is missing is left out and kept for a later start; one whose
    // name cannot be taken, or that names no folder, is left out and
    // forgotten. message() says why. The open page stays open.
    void restoreLibraries();

    // Why a page cannot take the name, or an empty text. A pick is the page
    // name, "/" and a file name; it must stay a reference, never an "open ".
    static QString libraryNameProblem(const QString &name);

    // The modal steps of the dock and its lists; tests stand in for them.
    virtual QAction *popup(QMenu *menu, const QPoint &globalPos);
    virtual QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                            const QString &informative, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton byDefault);
    virtual Qt::DropAction drag(QDrag *drag, Qt::DropActions actions);
    // The "Add Library" dialog: true when confirmed, with its two fields.
    virtual bool askLibrary(QString *name, QString *folder);

    // The message box that ask() shows when no test stands in.
    static QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                  const QString &text, const QString &informative,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton byDefault);

    QToolBox *toolBox;

Q_SIGNALS:
    void send(QString name);
    // A console line, with the document area's message levels.
    void message(QString text, int level);

public Q_SLOTS:
    void model_clicked(QString name);
    void recieve(QString name);
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Tools *page(int index) const;
    int pageAt(const QPoint &pos) const;
    bool hasPage(const QString &name) const;
    void addFromDialog();
    // Takes the page out; the pages kept in the settings forget it.
    void takePage(int index);
    // The pages kept in the settings: those added with Add, as they stand.
    void keepPage(const QString &name, const QString &folder);
    void forgetPage(const QString &name);
};

#endif
