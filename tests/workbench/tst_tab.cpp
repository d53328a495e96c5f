/*
 * Tests the tabbed document area, which holds one Design per page, and how it opens, switches and
 * closes designs. The helpers reach a design's scene, find and click a tab's close button, and
 * deliver file drops either to the tab widget or to the graph's viewport. Each slot gets a new
 * temporary folder whose "start" subfolder becomes the global projectDir and the "Current" library
 * entry, and cleanup deletes that folder. Slots that would otherwise ask the user use TestTab
 * instead. Its closeAnswer and openAnswer are set beforehand, and its closeQuestions and opened
 * members are checked afterwards.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "output.h"
#include "scene.h"
#include "snapshot.h"
#include "tab.h"
#include "tabfixture.h"
#include "textedit.h"

namespace {

Scene *sceneOf(Design *design)
{
    return design->graph->scene;
}

// Depending on the style, the close button sits on the right or the left of the tab, so both sides
// are tried. The result is null if neither side holds a button.
QAbstractButton *closeButton(Tab &tab, int i)
{
    QTabBar *bar = tab.findChild<QTabBar *>();
    QWidget *button = bar->tabButton(i, QTabBar::RightSide);
    if (!button)
        button = bar->tabButton(i, QTabBar::LeftSide);
    return qobject_cast<QAbstractButton *>(button);
}

// QVERIFY returns only from this helper, so a missing button fails the test without any click.
void clickClose(Tab &tab, int i)
{
    QAbstractButton *button = closeButton(tab, i);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The three routes to opening a file: the tool text "open <path>", a drop on the tab widget, and a
// drop on the canvas.
enum class Way { Tool, TabDrop, GraphDrop };

// A tab drop sends enter and then drop at a fixed point. A canvas drop aims at the centre of the
// top block, mapped into view coordinates, and sends enter, move and drop to the viewport, which
// is where a graphics view receives drag events. The move must be accepted before the drop is
// sent.
void dropUrl(Tab &tab, Way way, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    if (way == Way::TabDrop) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tab, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tab, &drop);
        return;
    }
    Graph *graph = tab.currentDesign()->graph;
    QWidget *viewport = graph->viewport();
    const QPoint at = graph->mapFromScene(sceneOf(tab.currentDesign())->topModule->sceneBoundingRect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

} // namespace

class TestTab_ : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void messages_data();
    void messages();
    void commandTextInANameRunsNothing();
    void sceneChange();
    void closeButtons();
    void destroyWithOpenDesigns();
    void closeKeepsUnwrittenDesign();
    void receiveTool_data();
    void receiveTool();
    void open_data();
    void open();
    void openSameFileTwice();
    void tabDropIgnoresOtherFiles();

private:
    // A new folder is created in init and deleted in cleanup, so no files carry over from one slot
    // to the next.
    QTemporaryDir *dir = nullptr;
    QString start;
};

void TestTab_::initTestCase()
{
    qRegisterMetaType<QStandardItemModel *>();
}

// projectDir and libraryMap are globals shared by every design, so each slot resets them to its
// own start folder.
void TestTab_::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    start = dir->path() + "/start";
    QDir().mkpath(start);
    projectDir = QDir(start);
    libraryMap.clear();
    libraryMap.insert("Current", start);
    Scene::clickConnectPort = nullptr;
}

void TestTab_::cleanup()
{
    delete dir;
    dir = nullptr;
}

// A new tab holds one closable, non-movable page called "module1" that accepts drops. The snapshot
// window starts hidden.
void TestTab_::construction()
{
    Tab tab;
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.designs.size(), 1);
    QCOMPARE(tab.currentIndex(), 0);
    QCOMPARE(tab.tabText(0), QString("module1"));
    QCOMPARE(sceneOf(tab.currentDesign())->topModule->name(), QString("module1"));
    QVERIFY(tab.toolWord.isEmpty());
    QVERIFY(tab.pendingModel.isEmpty());
    QVERIFY(tab.tabsClosable());
    QVERIFY(!tab.isMovable());
    QVERIFY(tab.acceptDrops());
    QVERIFY(tab.waveViewer && tab.snapshotWindow && tab.codeWindow);
    QVERIFY(tab.snapshotWindow->isHidden());
    // The blocks read the tool word through the object property.
    tab.recieve_button("Port");
    QCOMPARE(Vymodule::toolWord(sceneOf(tab.currentDesign())), QString("Port"));

    // The scene announces its selection to the document area.
    QSignalSpy models(&tab, SIGNAL(selectedModel(QStandardItemModel*)));
    Vymodule *top = sceneOf(tab.currentDesign())->topModule;
    top->setSelected(true);
    QVERIFY(!models.isEmpty());
    QCOMPARE(models.last().value(0).value<QStandardItemModel *>(), top->propertyModel());
}

// Level 0 shows the text as it is, -1 adds "Warning: ", -2 adds "Error: " and -3 adds "Fatal
// error: ". Any other level shows "Error N:" with no space after the colon. A suggestion follows
// on a new line after a tab, and text starting with '<' gets a leading space. For example,
// "clash", 1, "rename it" gives "Error 1:clash\n\trename it".
void TestTab_::messages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "saved" << 0 << "" << "saved";
    QTest::newRow("plain with suggestion") << "saved" << 0 << "again" << "saved\n\tagain";
    QTest::newRow("warning with suggestion") << "odd" << -1 << "look" << "Warning: odd\n\tlook";
    QTest::newRow("error") << "bad" << -2 << "" << "Error: bad";
    QTest::newRow("fatal") << "worse" << -3 << "" << "Fatal error: worse";
    QTest::newRow("numbered") << "no name" << 3 << "" << "Error 3:no name";
    QTest::newRow("negative numbered") << "odd" << -4 << "" << "Error -4:odd";
    QTest::newRow("numbered with suggestion") << "clash" << 1 << "rename it" << "Error 1:clash\n\trename it";
    QTest::newRow("command text") << "<touch x" << 0 << "" << " <touch x";
    QTest::newRow("command text with suggestion") << "<touch x" << 0 << "y" << " <touch x\n\ty";
    QTest::newRow("angle later") << "a<b" << 0 << "" << "a<b";
    QTest::newRow("empty") << "" << 0 << "" << "";
}

// The same text is also sent through resend, which only adds the leading space for '<'.
void TestTab_::messages()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(QString, suggestion);
    QFETCH(QString, shown);

    Tab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    tab.message(text, level, suggestion);
    QCOMPARE(texts(sent), QStringList{shown});

    // The generator's lines pass unchanged, but never as a command line.
    sent.clear();
    tab.resend(text);
    QCOMPARE(texts(sent), QStringList{text.startsWith('<') ? ' ' + text : text});
}

// The top block's name starts with '<', and the refusal message that quotes the name is routed
// into an Output. The test checks that Output starts no process and that nothing appears in the
// working folder. The marker includes the process id so that its file name is unique.
void TestTab_::commandTextInANameRunsNothing()
{
    QTemporaryDir work;
    const QString marker = "pwned" + QString::number(QCoreApplication::applicationPid());
    const QString saved = QDir::currentPath();
    // The working folder is switched to an empty temporary one, so any file created by a command
    // would show up there. It is restored before the checks.
    QVERIFY(QDir::setCurrent(work.path()));

    Output output;
    {
        Tab tab;
        QVERIFY(connect(&tab, SIGNAL(send_msg(QString)), &output, SLOT(recieve(QString))));
        Design *design = tab.currentDesign();
        Vymodule *top = sceneOf(design)->topModule;
        top->setName("<touch " + marker);
        top->setSelected(true);
        // Cutting the selected top block is refused, so the block stays in place and only the
        // refusal message is sent.
        design->graph->cut();
        QCOMPARE(sceneOf(design)->topModule, top);
        QCOMPARE(output.childProcess()->state(), QProcess::NotRunning);
        // This gives any process that was started time to run before the folder is inspected.
        QTest::qWait(300);
    }
    QVERIFY(QDir::setCurrent(saved));
    const QStringList shown = consoleLines(output);
    QVERIFY2(shown.filter("<touch " + marker + " is the main object, can not be removed.").size() == 1,
             qPrintable(shown.join('|')));
    QCOMPARE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Showing a page announces its file path through send_tool, resets the tool to "Select" and
// announces a null selection. A page with no file path sends an empty string. The top block of a
// new design is named with a "[*]" suffix, while its tab text is not.
void TestTab_::sceneChange()
{
    Tab tab;
    tab.newDesign("second");
    tab.designs.at(0)->filePath = start + "/module1.model";
    QSignalSpy tools(&tab, SIGNAL(send_tool(QString)));
    QSignalSpy buttons(&tab, SIGNAL(send_button(QString)));
    QSignalSpy models(&tab, SIGNAL(selectedModel(QStandardItemModel*)));

    tab.setCurrentIndex(0);
    QCOMPARE(texts(tools), QStringList{start + "/module1.model"});
    QCOMPARE(texts(buttons), QStringList{"Select"});
    QCOMPARE(models.size(), 1);
    QVERIFY(!models.last().value(0).value<QStandardItemModel *>());

    tab.setCurrentIndex(1);
    QCOMPARE(texts(tools), (QStringList{start + "/module1.model", QString()}));
    QCOMPARE(tab.tabText(1), QString("second"));
    QCOMPARE(sceneOf(tab.designs.at(1))->topModule->name(), QString("second[*]"));
}

// Closes the current tab, then a background tab, then the last tab, checking which questions are
// asked and which signals are sent.
void TestTab_::closeButtons()
{
    TestTab tab;
    tab.resize(800, 600);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.newDesign("b");
    tab.newDesign("c");
    QCOMPARE(tab.count(), 3);

    // A page on Code and a selected child block in the background designs.
    tab.designs.at(1)->setCurrentIndex(1);
    Vymodule *child = makeBlock("x", sceneOf(tab.designs.at(0))->topModule);
    child->setSelected(true);
    QPointer<Scene> firstScene = sceneOf(tab.designs.at(0));

    // The current tab.
    QCOMPARE(tab.currentIndex(), 2);
    clickClose(tab, 2);
    QCOMPARE(tab.count(), 2);
    QCOMPARE(tab.designs.size(), 2);
    QCOMPARE(tab.tabText(0), QString("module1"));
    QCOMPARE(tab.tabText(1), QString("b"));

    // A background tab, drawn in and never saved: asked about, discarded.
    QVERIFY(tab.closeQuestions.isEmpty());
    tab.setCurrentIndex(1);
    clickClose(tab, 0);
    QCOMPARE(tab.closeQuestions.size(), 1);
    QVERIFY2(tab.closeQuestions.first().contains("module1"), qPrintable(tab.closeQuestions.first()));
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.tabText(0), QString("b"));
    QCOMPARE(tab.currentDesign(), tab.designs.at(0));
    // The closed design's scene is deleted only once the deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstScene);

    // The last tab.
    QSignalSpy tools(&tab, SIGNAL(send_tool(QString)));
    QSignalSpy buttons(&tab, SIGNAL(send_button(QString)));
    QSignalSpy models(&tab, SIGNAL(selectedModel(QStandardItemModel*)));
    clickClose(tab, 0);
    QCOMPARE(tab.count(), 0);
    QVERIFY(tab.designs.isEmpty());
    QVERIFY(!tab.currentDesign());
    // Closing the last page sends no tool path, resets the button to "Select" and announces a null
    // model. close_tab on an empty area returns false.
    QCOMPARE(tools.size(), 0);
    QCOMPARE(texts(buttons), QStringList{"Select"});
    QVERIFY(!models.isEmpty());
    QVERIFY(!models.last().value(0).value<QStandardItemModel *>());
    QVERIFY(!tab.close_tab(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Destroying the tab while it still holds designs, a Code page, a selected child and a pending
// click-connect port must emit nothing and must clear clickConnectPort. The spies are made after
// close_tab, so they count only what the destruction emits.
void TestTab_::destroyWithOpenDesigns()
{
    auto *tab = new Tab;
    tab->resize(800, 600);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    tab->newDesign("b");
    tab->newDesign("c");
    tab->currentDesign()->setCurrentIndex(1);
    Vymodule *top = sceneOf(tab->designs.at(1))->topModule;
    Vymodule *child = makeBlock("x", top);
    Vyport *port = makePort(child, "p");
    child->setSelected(true);
    Scene::clickConnectPort = port;
    // One design closed, its deferred deletion not yet run.
    QVERIFY(tab->close_tab(0));
    QSignalSpy models(tab, SIGNAL(selectedModel(QStandardItemModel*)));
    QSignalSpy tools(tab, SIGNAL(send_tool(QString)));
    delete tab;
    QCOMPARE(models.size(), 0);
    QCOMPARE(tools.size(), 0);
    QVERIFY(!Scene::clickConnectPort);
}

// Removing the folder makes writing the design fail. Each failed close sends one "Error: " message
// naming the path and asks one question, and the Cancel answer keeps the tab.
void TestTab_::closeKeepsUnwrittenDesign()
{
    TestTab tab;
    tab.closeAnswer = Tab::CloseChoice::Cancel;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    const QString folder = dir->path() + "/gone";
    QDir().mkpath(folder);
    const QString path = folder + "/module1.model";
    tab.currentDesign()->filePath = path;
    makeBlock("drawn", sceneOf(tab.currentDesign())->topModule);
    QVERIFY(QDir(folder).removeRecursively());

    // Each close that fails asks once; Cancel keeps the tab.
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    clickClose(tab, 0);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.designs.size(), 1);
    QVERIFY(!tab.close_tab(0));
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.closeQuestions.size(), 2);
    QVERIFY2(tab.closeQuestions.first().contains(path), qPrintable(tab.closeQuestions.first()));
    const QStringList shown = texts(sent);
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.first().startsWith("Error: ") && shown.first().contains(path), qPrintable(shown.first()));

    // Once the folder is back the design is written and the tab goes.
    QVERIFY(QDir().mkpath(folder));
    // Once the file is written the close asks nothing more, so the question count stays at two.
    // Reading the file back shows the design under its top name.
    clickClose(tab, 0);
    QCOMPARE(tab.closeQuestions.size(), 2);
    QCOMPARE(tab.count(), 0);
    DesignDocument reread;
    QVERIFY(reread.open(path));
    QCOMPARE(reread.element.attribute("Name"), QString("module1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only lowercase "open" alone, or followed by a blank, opens the dialog. "open <path>" with a
// missing file opens no dialog and sets nothing pending. Any other text, including "Open" or
// "openx.model", becomes pendingModel.
void TestTab_::receiveTool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("pending");

    QTest::newRow("library item") << "System/adder.model" << 0 << "System/adder.model";
    QTest::newRow("open alone") << "open" << 1 << "";
    QTest::newRow("open and blank") << "open " << 1 << "";
    QTest::newRow("other case") << "Open x.model" << 0 << "Open x.model";
    QTest::newRow("word starting with open") << "openx.model" << 0 << "openx.model";
    QTest::newRow("open missing path") << "open /no/such.model" << 0 << "";
}

void TestTab_::receiveTool()
{
    QFETCH(QString, text);
    QFETCH(int, dialogs);
    QFETCH(QString, pending);

    TestTab tab;
    tab.recieve_tool(text);
    QCOMPARE(tab.opened, dialogs);
    QCOMPARE(tab.pendingModel, pending);
    QCOMPARE(tab.count(), 1);
    // The dialog starts in projectDir, which init set to start.
    if (dialogs)
        QCOMPARE(tab.openFolder, start);
}

// Each row is crossed with each of the three routes. said is a fragment of the one message
// expected on failure, such as the parse error's line number.
void TestTab_::open_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("name");     // below the temporary folder
    QTest::addColumn<QString>("kind");     // what to put there
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("said");     // a piece of the message, when refused

    struct Row {
        const char *tag;
        const char *name;
        const char *kind;
        bool opens;
        const char *said;
        bool dropped; // the drops offer the file at all
    };
    const Row rows[] = {
        {"valid", "p/adder.model", "design", true, "", true},
        {"blanks in path", "My Designs/a b.model", "design", true, "", true},
        {"capital suffix", "p/Up.MODEL", "design", true, "", true},
        {"missing", "p/none.model", "nothing", false, " is not exist.", true},
        {"unparsable", "p/broken.model", "broken", false, "line 4", true},
        {"real vcd", "p/wave.vcd", "vcd", false, "line 1", false},
        {"root Text", "p/clip.model", "text", false, "\"Text\"", true},
        {"empty", "p/empty.model", "empty", false, "empty.model", true},
        {"folder", "p/dir.model", "folder", false, "dir.model", true},
    };
    const QPair<Way, const char *> ways[] = {
        {Way::Tool, "tool"}, {Way::TabDrop, "tab drop"}, {Way::GraphDrop, "canvas drop"}};
    for (const auto &way : ways) {
        for (const Row &row : rows) {
            if (way.first != Way::Tool && !row.dropped)
                continue;
            // The drops tell design files by suffix, in any case.
            QTest::newRow(qPrintable(QString(way.second) + ": " + row.tag))
                << int(way.first) << row.name << row.kind << row.opens << row.said;
        }
    }
}

// The file is created in the form the row names, and its bytes are recorded so the check can show
// that a failed open leaves it untouched.
void TestTab_::open()
{
    QFETCH(int, way);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QFETCH(QString, said);

    const QString path = dir->path() + "/" + name;
    if (kind == "design") {
        writeDesign(path, "adder");
    } else if (kind == "broken") {
        QVERIFY(writeBytes(path, "<!DOCTYPE Vyrex>\n<Module Name=\"a\">\n<Port Name=\"p\"\n</Module>\n"));
    } else if (kind == "vcd") {
        QVERIFY(writeBytes(path, "$timescale 1ns $end\n$scope module t $end\n$var wire 1 ! a $end\n"
                                 "$upscope $end\n$enddefinitions $end\n#0\n0!\n#5\n1!\n"));
    } else if (kind == "text") {
        QVERIFY(writeBytes(path, "<Text><Module Name=\"a\" Width=\"100\" Height=\"100\"/></Text>\n"));
    } else if (kind == "empty") {
        QVERIFY(writeBytes(path, ""));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    }
    const QByteArray before = readBytes(path);

    Tab tab;
    tab.resize(800, 600);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    QSignalSpy tools(&tab, SIGNAL(send_tool(QString)));
    if (Way(way) == Way::Tool)
        tab.recieve_tool("open " + path);
    else
        dropUrl(tab, Way(way), path);

    // A successful open adds a current "adder" page with an absolute file path and a fixed top
    // block. It also moves projectDir to the file's folder, sends that path as a tool and sends no
    // message.
    if (opens) {
        QCOMPARE(tab.count(), 2);
        QCOMPARE(tab.currentIndex(), 1);
        QCOMPARE(tab.tabText(1), QString("adder"));
        Design *design = tab.currentDesign();
        QCOMPARE(design->filePath, QFileInfo(path).absoluteFilePath());
        Vymodule *top = sceneOf(design)->topModule;
        QCOMPARE(top->name(), QString("adder"));
        QCOMPARE(top->ports.size(), 2);
        QVERIFY(!(top->flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(projectDir.absolutePath(), QFileInfo(path).absolutePath());
        QVERIFY(texts(tools).contains(design->filePath));
        QCOMPARE(texts(sent), QStringList());
    } else {
        QCOMPARE(tab.count(), 1);
        QCOMPARE(tab.currentIndex(), 0);
        QCOMPARE(projectDir.absolutePath(), start);
        QCOMPARE(tools.size(), 0);
        const QStringList shown = texts(sent);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(said), qPrintable(shown.first()));
    }

    // Every page must close without being refused. The opened design is written back, and the
    // reread below checks that.
    while (tab.count() > 0)
        QVERIFY(tab.close_tab(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!opens) {
        QCOMPARE(readBytes(path), before);
        QCOMPARE(QFileInfo::exists(path), kind != "nothing");
    } else {
        DesignDocument reread;
        QVERIFY(reread.open(path));
        QCOMPARE(reread.element.attribute("Name"), QString("adder"));
    }
}

// Opening a path that resolves to an open file selects its existing tab and moves projectDir to
// that file's folder, without reading the file or sending a message.
void TestTab_::openSameFileTwice()
{
    const QString path = dir->path() + "/p/adder.model";
    writeDesign(path, "adder");
    TestTab tab;
    QVERIFY(tab.openFile(path));
    tab.newDesign("other");
    QCOMPARE(tab.count(), 3);

    // The same file spelt another way finds its tab; nothing is read.
    projectDir = QDir(start);
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    QVERIFY(tab.openFile(dir->path() + "/p/../p/./adder.model"));
    QCOMPARE(tab.count(), 3);
    QCOMPARE(tab.currentIndex(), 1);
    QCOMPARE(projectDir.absolutePath(), dir->path() + "/p");
    QCOMPARE(sent.size(), 0);

    // The dialog's answer goes the same way; a cancelled dialog moves nothing.
    tab.setCurrentIndex(2);
    tab.openAnswer = path;
    // An empty path goes through the dialog, and its answer is handled like a typed path. An empty
    // answer returns false, reports "File:  is not exist." with an empty name, and leaves
    // projectDir and the tabs as they were. opened counts both dialogs.
    QVERIFY(tab.openFile(QString()));
    QCOMPARE(tab.currentIndex(), 1);
    projectDir = QDir(start);
    tab.openAnswer.clear();
    QVERIFY(!tab.openFile(QString()));
    QCOMPARE(tab.opened, 2);
    QCOMPARE(projectDir.absolutePath(), start);
    QCOMPARE(texts(sent), QStringList{"File:  is not exist."});
    QCOMPARE(tab.count(), 3);
}

// A ".test" file dropped on the tab widget is ignored without any message. A drag that carries
// only text is refused at enter. A drop on the canvas opens the same file as a new "bench" page.
void TestTab_::tabDropIgnoresOtherFiles()
{
    const QString test = dir->path() + "/p/bench.test";
    writeDesign(test, "bench");
    Tab tab;
    QSignalSpy sent(&tab, SIGNAL(send_msg(QString)));
    dropUrl(tab, Way::TabDrop, test);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(sent.size(), 0);

    // Only a list of files is taken.
    QMimeData text;
    text.setText("System/adder.model");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tab, &enter);
    QVERIFY(!enter.isAccepted());

    // The canvas opens test benches.
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    dropUrl(tab, Way::GraphDrop, test);
    QCOMPARE(tab.count(), 2);
    QCOMPARE(tab.tabText(1), QString("bench"));
}

QTEST_MAIN(TestTab_)
#include "tst_tab.moc"
