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

public Q_SLOTS:
    void model_clicked(QString name);
    void recieve(QString name);
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Tools *page(int index) const;
    int pageAt(const QPoint &pos) const;
    void addFromDialog();
};

#endif
