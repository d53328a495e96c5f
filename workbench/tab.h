#ifndef TAB_H
#define TAB_H

#include <QList>
#include <QString>
#include <QTabWidget>

class CodeEditor;
class Design;
class QDateTime;
class QDragEnterEvent;
class QDropEvent;
class QStandardItemModel;
class Snapshot;
class Verilog;
class Vymodule;
class WaveViewer;

// The document area: one tab per open design. It receives the action words,
// turns messages into console lines, and holds the tool word and the pending
// library model that every scene reads.
class Tab : public QTabWidget
{
    Q_OBJECT
    // Blocks read the tool word through this property (Vymodule::toolWord).
    Q_PROPERTY(QString toolWord MEMBER toolWord NOTIFY toolWordChanged)

public:
    // The answers to the question about a design that cannot simply close.
    enum class CloseChoice { SaveAs, Discard, Cancel };

    explicit Tab(QWidget *parent = nullptr);
    ~Tab() override;

    // The design of the current tab, or null when no tab is current.
    Design *currentDesign() const;
    void sendButton(const QString &cmd);

    // The last piece of a path cut at ".", "/" and "\\", lower-cased: what
    // the drops tell design files by.
    static QString fileSuffix(const QString &path);
    // A text of the user's as a message quotes it: at most 80 characters,
    // a longer one cut with "...".
    static QString shown(const QString &text);

    // Design commands. openFile, save and saveAs tell whether they succeeded.
    bool openFile(const QString &path);
    void newDesign(const QString &name);
    bool save();
    bool saveAs(const QString &name);

    // Whether a design may go: an unchanged one at once, a changed one with
    // a file once it is written; for one without a file, or whose file
    // cannot be written, the user chooses Save As, Discard or Cancel.
    bool readyToClose(Design *design);
    // The same for every open design, in tab order; false at the first that
    // stays.
    bool readyToClose();

    // Build commands.
    void openWave(const QString &path);
    void compile();
    void run();
    void showWave();
    void showWaveViewer();
    void codeView();
    void snapshot();

    QList<Design *> designs;
    QString toolWord;
    QString pendingModel;
    WaveViewer *waveViewer = nullptr;
    Snapshot *snapshotWindow = nullptr;
    CodeEditor *codeWindow = nullptr;

Q_SIGNALS:
    void selectedModel(QStandardItemModel *model);
    void send_msg(QString msg);
    void send_tool(QString cmd);
    void send_button(QString cmd);
    // The tool word became another one.
    void toolWordChanged();

public Q_SLOTS:
    void message(QString str, int level = 0, QString suggestion = QString());
    void scene_change(int i);
    // False for an index of no tab, and when the design stays: the user
    // cancelled, or its Save As wrote nothing.
    bool close_tab(int i);
    void changeModel(QStandardItemModel *model);
    void recieve_tool(QString file);
    void createTest();
    void recieve_button(QString button);
    void change_dir(QString dir);
    void resend(QString str);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // The one way a command line (a text beginning with "<") reaches the
    // console; every other message is kept from starting a process.
    void sendCommandLine(const QString &line);

    // The connections every design's scene and view get from the document
    // area.
    void connectScene(Design *design);

    // Seams for the file dialogs, so that tests can answer them.
    virtual QString askOpenFileName(const QString &caption, const QString &folder, const QString &filter);
    virtual QString askSaveFileName(const QString &caption, const QString &folder, const QString &filter);
    // Seam for the question about a design that would lose its changes: one
    // modal box with Save As..., Discard and Cancel.
    virtual CloseChoice askCloseChoice(Design *design, const QString &text, const QString &detail);

private:
    // Build commands: false, reported, when the folder of the generated
    // Verilog is a link or no folder, or the place of its record holds what
    // Compile would not write over or through.
    bool verilogDirUsable(const QString &path);
    // The files Compile wrote before (the source lists and the generator's
    // ".v" files its record names, as it wrote them) removed from that
    // folder, or the folder created; false, reported, when that fails.
    bool prepareVerilogDir(const QString &path);
    // False, reported, when a file the generator would write is the user's,
    // a link, or the place of a source list.
    bool targetsFree(Verilog &verilog, const QStringList &targets);
    // The design rules on a design, and those that guard what the generator
    // writes on every design file a build of it reads; the number of errors.
    int checkDesign(Design *design);
    // The saved, checked top block that Compile and Run work on, or null
    // when the command ends here (the reason has been reported).
    Vymodule *buildTarget();
    // The other open designs with a file that a build of design reads; the
    // paths of all the design files it reads below its own in *files.
    QList<Design *> designsReadBy(Design *design, QStringList *files = nullptr) const;
    // Why the dump of a test bench shows an earlier run than the design as
    // saved, or empty when it does not.
    QString earlierRun(Design *design, const QString &dump) const;
    // The first design file the program was built from that holds other
    // text now, as Compile's record tells; empty when none does. Where the
    // record tells nothing of the program, *byTime is set and the first
    // design file the build reads that was changed after since is given.
    QString changedDesignFile(Design *design, const QString &program, const QDateTime &since, bool *byTime) const;
    // False, reported, when a Name or the project folder cannot go into a
    // file name and a command line as they are.
    bool commandWordsValid(Vymodule *top);
    // The trimmed Include entries; false, reported, for one that cannot be
    // a line of the source lists.
    bool includeEntries(Vymodule *top, QStringList *entries);
    // The source lists: the Include entries, then the files this Compile
    // wrote.
    bool writeSourceLists(const QStringList &entries, const QString &folder, QStringList sources);
    void replaceWaveViewer();

    // True while the close question is up: a second close waits for it.
    bool asking = false;
};

#endif
