#ifndef TOOLS_H
#define TOOLS_H

#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

#include "flickcharm.h"

class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMouseEvent;
class ToolBox;
class Vymodule;

// One library page: the models of one folder, sorted by name. A click picks
// a model, a sideways drag carries its reference out, a vertical one
// scrolls; the menu opens, copies, pastes and deletes model files.
class Tools : public QListWidget
{
    Q_OBJECT
public:
    Tools(QString name, QString path, QWidget *parent);
    ~Tools() override;

    QSize sizeHint() const override;

    // Adds an entry for every model of the folder; the list is empty or new.
    void loadModels();
    void setDirectory(QString path);
    // Reads one file of the folder again: its entry comes, goes or changes.
    void updateModelEntry(QString fileName);
    void copyModel(QListWidgetItem *item);
    void pasteModel();
    void deleteModel(QListWidgetItem *item);
    void setIconHeight(int height);

    // The text that places the entry's model: libraryName + "/" + file name.
    QString reference(const QListWidgetItem *item) const;

    QDir dir;
    QString libraryName;
    QPoint pressPos;
    FlickCharm charm;

Q_SIGNALS:
    void clicked(QString name);

public Q_SLOTS:
    void model_clicked(QListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // What a plain left press on the viewport has turned into so far.
    enum Gesture { NoGesture, Pressed, Scrolling, Dragged };

    bool viewportMouse(QMouseEvent *event);
    void dragModel(QListWidgetItem *item);
    QListWidgetItem *addEntry(Vymodule *block, const QString &fileName);
    QListWidgetItem *entryOf(const QString &fileName) const;
    ToolBox *box() const;
    QAction *popup(QMenu *menu, const QPoint &globalPos);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                    const QString &informative, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton byDefault);
    void warn(const QString &text, const QString &informative);

    Gesture gesture = NoGesture;
    QPersistentModelIndex pressIndex;
    bool dragStarted = false;
    // The click the charm replays after a scrolling gesture is no pick.
    bool dropReplay = false;
    bool droppingRelease = false;
};

#endif
