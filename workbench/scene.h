#ifndef SCENE_H
#define SCENE_H

#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QGraphicsLineItem;
class QMenu;
class QStandardItemModel;
class Netlist;
class QTextEdit;
class Vymodule;
class Vyport;
class Vywire;

// The canvas of one design. It holds the top block and turns presses, drags,
// double clicks and keys into edits by the document area's tool word.
class Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    Scene(Vymodule *top, QObject *parent);
    ~Scene() override;

    void setTopModule(Vymodule *top);
    static QString itemPath(QGraphicsItem *item);

    void addObject(const QString &what, QGraphicsItem *parent, double x, double y);
    void connectPorts(Vyport *from, Vyport *to);
    void removeObject(QGraphicsItem *item);
    void moveTo(QGraphicsItem *item, double x, double y);
    void moveBy(QGraphicsItem *item, double dx, double dy);
    void resizeTo(QGraphicsItem *item, double w, double h);
    void setGeometryProperty(QGraphicsItem *item, const QString &name, const QString &value);
    QGraphicsItem *findByPath(const QString &path, Vymodule *root);
    // The item the edits of the view and the keys act on; null when none.
    QGraphicsItem *firstSelected() const;

    // The colour keyword the count-th port of a block takes, or an empty
    // text when that keyword matches the block's own Color or black (the
    // port then keeps its default). Placement and New share this rule.
    static QString portColour(Vymodule *block, int count);

    // Design-rule families; each adds one to *count per error it reports.
    void checkNames(Vymodule *top, int *count);
    // The same on the design of another file a build reads, but for its own
    // Name: Verilog keeps module names apart from the names inside them.
    void checkFileNames(Vymodule *top, int *count);
    void checkNamesIn(QStringList &names, QList<QGraphicsItem *> &items, QGraphicsItem *item, int *count);
    // The values the generator copies into the Verilog as they stand.
    void checkValues(Vymodule *top, int *count);
    void checkWires(Vymodule *top, int *count);
    void checkDrivers(Vymodule *top, int *count);
    void checkTestbench(Vymodule *top, int *count);
    void checkFunctions(Vymodule *top, int *count);
    void checkConstraintWires(Vymodule *top, int *count);

    void datasheet(Vymodule *block);

    QGraphicsLineItem *bandLine = nullptr;
    Vymodule *topModule = nullptr;
    QTextEdit *datasheetView = nullptr;
    QMenu *contextMenu = nullptr;
    QAction *createTestAction = nullptr;

    // The first port of a click connection, one for the whole program.
    static QPointer<Vyport> clickConnectPort;

Q_SIGNALS:
    void send(QString str, int level = 0, QString suggestion = QString());
    void selectedModel(QStandardItemModel *model);
    void create_test_clicked();

public Q_SLOTS:
    void changeModel();
    void test_checked();
    // A block or port of the design was renamed (blocks and ports call it).
    void itemRenamed(QObject *item, QString oldName);
    // A block or port of the design refused the Name text (Vybject::nameProblem).
    void nameRefused(QObject *item, QString text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The three kinds of placement of addObject.
    void addBlock(QGraphicsItem *parent, double x, double y);
    void addPort(Vymodule *block, double x, double y);
    void addModel(const QString &what, QGraphicsItem *parent, double x, double y);
    // ownName: the design's Name is one that no block or port may take.
    void judgeNames(Vymodule *top, int *count, bool ownName);
    // Makes a drawn child block the model of a new design of its own.
    void makeModelOf(Vymodule *block);
    // The Name of a new wire, from the nets its ends had before it.
    void nameAfterNet(Vywire *wire, const Netlist &before);
};

#endif
