#include "tab.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include "codeeditor.h"
#include "compilerecord.h"
#include "design.h"
#include "designdocument.h"
#include "fpgadialog.h"
#include "globals.h"
#include "graph.h"
#include "newdialog.h"
#include "platform.h"
#include "scene.h"
#include "snapshot.h"
#include "textsplitter.h"
#include "verilog.h"
#include "vymodule.h"
#include "vyport.h"
#include "vywire.h"
#include "waveviewer.h"

namespace {
// The console runs a text that begins with "<" as a command line. Names and
// paths typed into a design end up in messages, so no message may start one:
// only sendCommandLine sends such a text.
QString consoleText(const QString &text)
{
    return text.startsWith(QLatin1Char('<')) ? QLatin1Char(' ') + text : text;
}

// Where a path leads: canonical where the file, or for a file yet to be
// written its folder, exists, so that a link to a folder leads where the
// folder itself does.
QString placeOf(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty())
        return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + info.fileName();
    return cleanAbsolutePath(path);
}

Vymodule *topOf(const Design *design)
{
    return design ? design->graph->scene->topModule : nullptr;
}

// Text typed into a cell of the property dock reaches the design only when
// the cell is left, and a menu, a tool button, a shortcut or a close button
// takes no focus from it: commands and closes would act on the design
// without it, and a close would drop it unasked. The open cell's text goes
// into the design first; the cell stays open.
void commitOpenCell()
{
    for (QWidget *editor = QApplication::focusWidget(); editor && editor->parentWidget();
         editor = editor->parentWidget()) {
        QWidget *viewport = editor->parentWidget();
        auto *view = qobject_cast<QAbstractItemView *>(viewport->parentWidget());
        if (view && view->viewport() == viewport) {
            // No edit of the view's own, no change.
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
            return;
        }
    }
}

// The File value of a design saved in the project folder.
QString currentFile(const QString &base, const QString &suffix)
{
    return QStringLiteral("Current/") + base + suffix;
}

// A file of the project folder named after the top block: what Compile
// writes, Run runs and Wave shows.
QString projectFile(const Vymodule *top, const char *suffix)
{
    return projectDir.absolutePath() + QLatin1Char('/') + top->name() + QLatin1String(suffix);
}
} // namespace

QString Tab::fileSuffix(const QString &path)
{
    TextSplitter splitter(QStringLiteral("./\\"));
    splitter.split(path);
    return splitter.part(splitter.count() - 1).toLower();
}

QString Tab::shown(const QString &text)
{
    return text.size() > 80 ? text.left(77) + QStringLiteral("...") : text;
}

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
    const QString first = tr("module") + QString::number(designs.size() + 1);
    newDesign(first);
    if (Vymodule *top = topOf(currentDesign())) {
        top->setName(first);
        currentDesign()->markUnchanged();
    }
    codeWindow = new CodeEditor(nullptr);
    update();
    setMovable(false);
}

Tab::~Tab()
{
    blockSignals(true);
    while (!designs.isEmpty()) {
        Design *design = designs.takeFirst();
        Scene *scene = design->graph->scene;
        // A view goes before its scene, and neither may call back into us.
        design->blockSignals(true);
        scene->blockSignals(true);
        delete design;
        delete scene;
    }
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
    QString file = path;
    if (file.isEmpty())
        file = askOpenFileName(tr("Open File"), projectDir.absolutePath(),
                               tr("Vyrex Files(*.model *.test *.const *vcd)"));
    file = cleanAbsolutePath(file);
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        message(tr("File: ") + file + tr(" is not exist."));
        return false;
    }

    // One file, one tab, however the path reaches it.
    const QString place = placeOf(file);
    for (int i = designs.size() - 1; i >= 0; --i) {
        if (!designs.at(i)->filePath.isEmpty() && placeOf(designs.at(i)->filePath) == place) {
            setCurrentIndex(i);
            projectDir.setPath(info.absolutePath());
            update();
            return true;
        }
    }

    // Nothing is added or moved until the file reads as a design.
    DesignDocument document;
    if (!document.open(file)) {
        message(document.errorString(), -2);
        return false;
    }
    const QString root = document.element.tagName();
    if (root.compare(QStringLiteral("Module"), Qt::CaseInsensitive) != 0) {
        message(tr("File: ") + file + tr(" is not a design file: its root element is \"") + root
                    + tr("\", not \"Module\"."),
                -2);
        return false;
    }
    document.readModule(nullptr, document.element);
    Vymodule *top = qgraphicsitem_cast<Vymodule *>(document.root);
    // A file from elsewhere may hold Names that its wire ends cannot reach.
    for (const QString &lost : document.warnings())
        message(lost, -1);

    // Complete and connected before it is current, so that the property
    // dock follows it.
    Design *design = new Design(nullptr, this);
    design->graph->scene->setTopModule(top);
    connectScene(design);
    designs.append(design);
    addTab(design, top->name());
    setCurrentWidget(design);
    design->filePath = file;
    design->markUnchanged();
    projectDir.setPath(info.absolutePath());
    Q_EMIT send_tool(file);
    design->zoom(1.0);
    update();
    return true;
}

void Tab::newDesign(const QString &name)
{
    appLog << QStringLiteral("new ") + name + QStringLiteral(";");
    QString moduleName = name;
    QString type = QStringLiteral("module");
    int inputs = 0;
    int outputs = 0;
    int inouts = 0;
    if (moduleName.isEmpty()) {
        bool accepted = false;
        NewDialog dialog(QString(), &accepted);
        dialog.exec();
        if (!accepted)
            return;
        moduleName = dialog.moduleName();
        type = dialog.moduleType();
        inputs = dialog.inputCount();
        outputs = dialog.outputCount();
        inouts = dialog.inoutCount();
    }

    Design *design = new Design(nullptr, this);
    // Connected before it is current, so that the property dock follows it.
    connectScene(design);
    designs.append(design);
    Vymodule *top = design->graph->scene->topModule;
    top->setPropertyValue(QStringLiteral("Type"), type.toLower());
    const QString title = moduleName.isEmpty() ? tr("module") + QString::number(designs.size()) : moduleName;
    addTab(design, title);
    // The mark stays until the first Save As names the design after its file.
    top->setName(title + Vymodule::changeMark());
    setCurrentWidget(design);

    struct Pass {
        int count;
        const char *inout;
        QString side;
    };
    const Pass passes[] = {{inputs, "input", tr("left")},
                           {outputs, "output", tr("right")},
                           {inouts, "inout", tr("right")}};
    for (const Pass &pass : passes) {
        for (int i = 0; i < pass.count; ++i) {
            auto *port = new Vyport(QString(), top);
            port->setPropertyValue(QStringLiteral("Inout"), QString::fromLatin1(pass.inout));
            port->side = pass.side;
            const QString colour = Scene::portColour(top, top->ports.size());
            if (!colour.isEmpty())
                port->setPropertyValue(QStringLiteral("Color"), colour);
        }
    }
    top->arrangePorts();
    // Nothing is drawn in it yet: closing it asks nothing.
    design->markUnchanged();
    design->zoom(1.0);
    update();
}

void Tab::connectScene(Design *design)
{
    const bool model = connect(design->graph->scene, SIGNAL(selectedModel(QStandardItemModel*)), this,
                               SLOT(changeModel(QStandardItemModel*)));
    const bool test = connect(design->graph->scene, SIGNAL(create_test_clicked()), this, SLOT(createTest()));
    // A block under a resting pointer follows a tool chosen from the keyboard.
    const bool tool = connect(this, SIGNAL(toolWordChanged()), design->graph, SLOT(toolChanged()));
    Q_ASSERT(model && test && tool);
    Q_UNUSED(model);
    Q_UNUSED(test);
    Q_UNUSED(tool);
}

namespace {
// The design-file suffix and save-dialog filter of a Type; both empty for a
// Type that has no file kind.
struct FileKind {
    QString suffix;
    QString filter;
};

FileKind fileKindOf(const QString &type)
{
    if (type == Tab::tr("module") || type == Tab::tr("model"))
        return {QStringLiteral(".model"), Tab::tr("Model File(*.model)")};
    if (type == Tab::tr("testbench"))
        return {QStringLiteral(".test"), Tab::tr("Testbench(*.test)")};
    if (type == Tab::tr("constrain"))
        return {QStringLiteral(".const"), Tab::tr("Constrain(*.const)")};
    return {};
}

// The file name without its suffix (without its last extension when it
// has another one). Only the file name counts: folders may hold dots.
QString baseOf(const QString &path, const QString &suffix)
{
    const QString file = QFileInfo(path).fileName();
    if (!suffix.isEmpty() && file.endsWith(suffix))
        return file.left(file.size() - suffix.size());
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}
} // namespace

bool Tab::save()
{
    Design *design = currentDesign();
    if (!design)
        return false;
    if (design->filePath.isEmpty())
        return saveAs(QString());
    Vymodule *top = topOf(design);
    if (!top)
        return false;
    const FileKind kind = fileKindOf(top->propertyValue(QStringLiteral("Type")));
    // The file keeps the File value the block had before this save.
    if (!design->save())
        return false;
    const QString base = baseOf(design->filePath, kind.suffix);
    setTabText(currentIndex(), base);
    const QString file = currentFile(base, kind.suffix);
    if (top->propertyValue(QStringLiteral("File")) != file) {
        top->setPropertyValue(QStringLiteral("File"), file);
        // The save's own follow-up, no edit of the user's.
        design->markUnchanged();
    }
    Q_EMIT send_tool(design->filePath);
    return true;
}

bool Tab::saveAs(const QString &name)
{
    Design *design = currentDesign();
    Vymodule *top = topOf(design);
    if (!top)
        return false;
    const FileKind kind = fileKindOf(top->propertyValue(QStringLiteral("Type")));
    QString path = name;
    if (path.isEmpty() && !kind.suffix.isEmpty())
        path = askSaveFileName(tr("Save File"), projectDir.absolutePath(), kind.filter);
    if (path.isEmpty()) {
        message(tr("File is not chosen!"));
        return false;
    }
    if (!QFileInfo(path).fileName().endsWith(kind.suffix))
        path += kind.suffix;
    path = cleanAbsolutePath(path);

    // The base becomes the module name, a file name of the generator and a
    // word of the compile command line.
    const QString base = baseOf(path, kind.suffix);
    static const QStringList reserved = {QStringLiteral("not"),   QStringLiteral("and"),  QStringLiteral("or"),
                                         QStringLiteral("xor"),   QStringLiteral("nand"), QStringLiteral("nor"),
                                         QStringLiteral("input"), QStringLiteral("output"), QStringLiteral("wire"),
                                         QStringLiteral("reg")};
    const QString retry = QStringLiteral("Please resave the module with other name.");
    if (reserved.contains(base.toLower()) || isVerilogKeyword(base)) {
        message(QLatin1Char('"') + base + QLatin1Char('"')
                    + QStringLiteral(" is reserved key word, you can not name the file using keywords."),
                1, retry);
        return false;
    }
    if (!isVerilogIdentifier(base)) {
        message(QLatin1Char('"') + base + QLatin1Char('"')
                    + tr(" is not a Verilog identifier, you can not name the file with it."),
                1, retry);
        return false;
    }
    // Two tabs on one file would overwrite each other's edits.
    const QString place = placeOf(path);
    for (const Design *other : qAsConst(designs)) {
        if (other != design && !other->filePath.isEmpty() && placeOf(other->filePath) == place) {
            message(tr("File: ") + path + tr(" is open in another tab; close it there or choose another name."), -2);
            return false;
        }
    }

    const QString oldName = top->name();
    const QString oldFile = top->propertyValue(QStringLiteral("File"));
    const QString oldPath = design->filePath;
    // Wires named after the old Name follow the new one, and back again
    // when the file cannot be written (the scene renames them).
    top->setName(base);
    top->setPropertyValue(QStringLiteral("File"), currentFile(base, kind.suffix));
    design->filePath = path;
    if (!design->save()) {
        top->setName(oldName);
        top->setPropertyValue(QStringLiteral("File"), oldFile);
        design->filePath = oldPath;
        return false;
    }
    setTabText(currentIndex(), base);
    Q_EMIT send_tool(path);
    projectDir.setPath(QFileInfo(path).absolutePath());
    return true;
}

namespace {
// Where the top block of a design is generated from: a library page of its
// own for the duration of one generation, so that the design just saved is
// read from its file whatever "Current" names; child references resolve as
// they always do.
class DesignPage
{
public:
    explicit DesignPage(const QString &filePath)
        : page(QStringLiteral("Design"))
    {
        while (libraryMap.contains(page))
            page += QLatin1Char('_');
        QFileInfo info(filePath);
        // The design's own file is read where a link to it leads: it is no
        // library reference, which must stay inside its folder.
        if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
            info.setFile(info.canonicalFilePath());
        libraryMap.insert(page, info.absolutePath());
        reference = page + QLatin1Char('/') + info.fileName();
    }
    ~DesignPage() { libraryMap.remove(page); }
    DesignPage(const DesignPage &) = delete;
    DesignPage &operator=(const DesignPage &) = delete;

    QString page;
    QString reference;
};

// The file names of the two source lists; a module of either name would be
// overwritten by them.
const QStringList &listNames()
{
    static const QStringList names = {QStringLiteral("filelist"), QStringLiteral("fpgafiles")};
    return names;
}

// The source lists as they lie in the verilog folder.
const QStringList &listFileNames()
{
    static const QStringList names = {QStringLiteral("filelist.v"), QStringLiteral("fpgafiles.vf")};
    return names;
}

// A word of a command line in double quotes; the callers have made sure
// that it holds none itself.
QString quoted(const QString &word)
{
    return QLatin1Char('"') + word + QLatin1Char('"');
}

// A design whose file does not hold it as drawn: changed, or its file gone.
bool needsWrite(Design *design)
{
    return design->isChanged() || !QFileInfo(design->filePath).isFile();
}

// The File values of the child blocks of a design file, read without
// building the design.
QStringList childReferences(const QString &path)
{
    QStringList references;
    DesignDocument document;
    if (!DesignDocument::refusal(path).isEmpty() || !document.open(path))
        return references;
    for (QDomElement child = document.element.firstChildElement(QStringLiteral("Module")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Module")))
        references << child.attribute(QStringLiteral("File"));
    return references;
}

QStringList childReferences(const Vymodule *top)
{
    QStringList references;
    for (const Vymodule *child : qAsConst(top->modules))
        references << child->propertyValue(QStringLiteral("File"));
    return references;
}
} // namespace

QList<Design *> Tab::designsReadBy(Design *design, QStringList *files) const
{
    QHash<QString, Design *> open;
    for (Design *other : designs) {
        if (other != design && !other->filePath.isEmpty())
            open.insert(placeOf(other->filePath), other);
    }
    // The files the generator goes through, from the references of the
    // design down: an open design as drawn, any other file as written.
    QList<Design *> found;
    QSet<QString> seen{placeOf(design->filePath)};
    QStringList pending = childReferences(topOf(design));
    while (!pending.isEmpty()) {
        const QString reference = pending.takeFirst();
        if (reference.isEmpty())
            continue;
        ReferenceError why = ReferenceError::None;
        const QString path = resolveLibraryReference(reference, &why);
        if (why != ReferenceError::None || path.isEmpty())
            continue;
        const QString place = placeOf(path);
        if (seen.contains(place))
            continue;
        seen.insert(place);
        if (files)
            files->append(path);
        if (Design *other = open.value(place)) {
            found << other;
            pending << childReferences(topOf(other));
        } else {
            pending << childReferences(path);
        }
    }
    return found;
}


int Tab::checkDesign(Design *design)
{
    QStringList paths;
    QHash<QString, Vymodule *> drawn;
    for (Design *other : designsReadBy(design, &paths))
        drawn.insert(placeOf(other->filePath), topOf(other));
    std::vector<std::unique_ptr<Vymodule>> read;
    QList<Graph::ReadFile> files;
    for (const QString &path : qAsConst(paths)) {
        Vymodule *top = drawn.value(placeOf(path));
        if (!top) {
            // A file it cannot read the generator names with the block that places it.
            read.push_back(DesignDocument::readDesign(path));
            top = read.back().get();
        }
        if (top)
            files.append({path, top});
    }
    return design->graph->check(files);
}

Vymodule *Tab::buildTarget()
{
    Design *design = currentDesign();
    if (!topOf(design)) {
        message(tr("there is no design to build, please open one first."), -2);
        return nullptr;
    }
    // The build reads the designs from their files: each one it reads that
    // is not on disk as drawn is written first, and only such a one. The
    // build takes the design's own reference from its path, not from its
    // File value, which a design from elsewhere may lack.
    if (design->filePath.isEmpty() || needsWrite(design)) {
        if (!save())
            return nullptr;
        message(tr("Saved ") + design->filePath + tr("."));
    } else {
        // As a save would: the project folder follows the design built.
        Q_EMIT send_tool(design->filePath);
    }
    for (Design *other : designsReadBy(design)) {
        if (!needsWrite(other))
            continue;
        if (!other->save()) {
            message(tr("the design ") + tabText(indexOf(other)) + tr(" could not be saved, nothing was built."), -2);
            return nullptr;
        }
        message(tr("Saved ") + other->filePath + tr("."));
    }
    Vymodule *top = topOf(design);
    if (!top || checkDesign(design) != 0)
        return nullptr;
    return top;
}

bool Tab::commandWordsValid(Vymodule *top)
{
    const QString name = top->name();
    if (!isVerilogIdentifier(name)) {
        message(tr("the design name \"") + name
                    + tr("\" is not a Verilog identifier: it names the module, its files and the simulation."),
                -2, tr("Please use a letter or \"_\", then letters, digits, \"_\" or \"$\", and no Verilog keyword."));
        return false;
    }
    if (listNames().contains(name)) {
        message(tr("the design name \"") + name + tr("\" is the name of a source list in the verilog folder."), -2,
                tr("Please rename the design."));
        return false;
    }
    const QString folder = projectDir.absolutePath();
    if (folder.contains(QLatin1Char('"')) || holdsLineBreak(folder)) {
        message(tr("the project folder ") + folder
                    + tr(" holds a double quote or a line break, the compiler can not be given its files."),
                -2, tr("Please save the project in another folder."));
        return false;
    }
    return true;
}

bool Tab::verilogDirUsable(const QString &path)
{
    message(tr("Generating code:"));
    QDir dir(path);
    message(dir.absolutePath());
    // The folder must be the project's own: through a link the cleaning
    // would delete files elsewhere.
    const QFileInfo folder(dir.absolutePath());
    if (folder.isSymLink()) {
        message(tr("the folder ") + dir.absolutePath()
                    + tr(" is a link, Compile does not clean or write through it; nothing was compiled."),
                -2, tr("Please make it a folder of its own."));
        return false;
    }
    if (folder.exists() && !folder.isDir()) {
        message(tr("the verilog folder ") + dir.absolutePath() + tr(" is not a folder; nothing was compiled."), -2);
        return false;
    }
    const CompileRecord record(dir.absolutePath());
    if (!record.usable()) {
        message(tr("the file ") + record.path()
                    + tr(" is a link or a folder, Compile does not write over or through it; nothing was compiled."),
                -2, tr("Please move it out of the verilog folder."));
        return false;
    }
    return true;
}

bool Tab::targetsFree(Verilog &verilog, const QStringList &targets)
{
    for (const QString &list : listNames()) {
        const QString taken = projectDir.absolutePath() + QStringLiteral("/verilog/") + list + QStringLiteral(".v");
        if (targets.contains(taken)) {
            message(tr("a model is generated as ") + taken
                        + tr(", which the source list would overwrite; nothing was compiled."),
                    -2, tr("Please rename that model."));
            return false;
        }
    }
    // Each file in the way is named, so that one Compile shows them all.
    bool free = true;
    for (const QString &target : targets)
        free = !verilog.targetTaken(target) && free;
    return free;
}

bool Tab::prepareVerilogDir(const QString &path)
{
    const QDir dir(path);
    if (!QFileInfo::exists(dir.absolutePath())) {
        if (QDir().mkdir(dir.absolutePath()))
            return true;
        message(tr("can not create the folder ") + dir.absolutePath() + tr(", nothing was compiled."), -2);
        return false;
    }
    // Only what Compile wrote goes: the source lists, which every Compile
    // writes anew, and the generator's files as its record names them. Any
    // other file stays, whatever it holds, and a link is never followed.
    const CompileRecord record(dir.absolutePath());
    QString failed;
    for (const QString &list : listFileNames()) {
        const QFileInfo entry(dir.absoluteFilePath(list));
        if ((entry.isSymLink() || entry.isFile()) && !QFile::remove(entry.absoluteFilePath()))
            failed = entry.absoluteFilePath();
    }
    if (failed.isEmpty())
        record.removeRecorded(&failed);
    if (!failed.isEmpty()) {
        message(tr("can not delete ") + failed + tr(", nothing was compiled."), -2);
        return false;
    }
    return true;
}

bool Tab::includeEntries(Vymodule *top, QStringList *entries)
{
    TextSplitter splitter(QStringLiteral(",;"));
    splitter.split(top->propertyValue(tr("Include")));
    for (const QString &piece : splitter.parts()) {
        const QString entry = piece.trimmed();
        if (entry.isEmpty())
            continue;
        // Each entry is one line of the compiler's command file and one
        // quoted include directive.
        if (holdsLineBreak(entry) || entry.contains(QLatin1Char('"'))) {
            message(tr("the Include entry \"") + entry
                        + tr("\" holds a line break or a double quote; nothing was compiled."),
                    -2);
            return false;
        }
        entries->append(entry);
    }
    return true;
}

bool Tab::writeSourceLists(const QStringList &entries, const QString &folder, QStringList sources)
{
    const QString verilogDir = folder + QStringLiteral("/verilog");
    // Only the files this Compile wrote, in name order: any other file of
    // the folder (a copy of a generated one, one an earlier version left)
    // would be compiled beside them.
    std::sort(sources.begin(), sources.end());
    QStringList paths;
    for (const QString &entry : entries)
        paths << folder + QLatin1Char('/') + entry;
    paths << sources;

    QString fileList;
    QString fpgaFiles;
    for (const QString &path : qAsConst(paths)) {
        fileList += path + QLatin1Char('\n');
        fpgaFiles += QStringLiteral("`include \"") + path + QStringLiteral("\"\n");
    }
    const QPair<QString, QString> lists[] = {{verilogDir + QLatin1Char('/') + listFileNames().at(0), fileList},
                                             {verilogDir + QLatin1Char('/') + listFileNames().at(1), fpgaFiles}};
    for (const auto &list : lists) {
        QFile file(list.first);
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (written) {
            QTextStream out(&file);
            out << list.second << Qt::endl;
            written = out.status() == QTextStream::Ok;
        }
        if (!written) {
            message(tr("can not write ") + list.first + tr(", nothing was compiled."), -2);
            return false;
        }
    }
    return true;
}

void Tab::replaceWaveViewer()
{
    // Only one viewer at a time; the old one goes with all it shows.
    if (waveViewer) {
        waveViewer->blockSignals(true);
        waveViewer->hide();
        waveViewer->deleteLater();
    }
    waveViewer = new WaveViewer(this);
}

void Tab::openWave(const QString &path)
{
    replaceWaveViewer();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        waveViewer->open(path);
        waveViewer->show();
        return;
    }
    message(QStringLiteral("Warning: there is no waveform. "));
    Vymodule *top = topOf(currentDesign());
    if (!top)
        return;
    if (top->propertyValue(QStringLiteral("Type")) == tr("testbench"))
        message(QStringLiteral("Please make sure that you have pressed the \"Run\" button first."));
    else
        message(QStringLiteral("Warning:") + top->name()
                + QStringLiteral(" is not testbech, so there will be no waveform generated. If you want to see the "
                                 "waveform, make sure you have the \"Type\" changed to \"testbench\""));
}

void Tab::compile()
{
    Design *design = currentDesign();
    Vymodule *top = buildTarget();
    if (!top)
        return;
    const QString folder = projectDir.absolutePath();
    Verilog verilog;
    const bool relayed = connect(&verilog, SIGNAL(send(QString)), this, SLOT(resend(QString)));
    Q_ASSERT(relayed);
    Q_UNUSED(relayed);

    if (top->propertyValue(QStringLiteral("Type")) == QLatin1String("constrain")) {
        const QString constrainDir = folder + QStringLiteral("/constrain");
        if (!QDir(constrainDir).exists())
            QDir().mkdir(constrainDir);
        if (verilog.writeConstraintFile(top))
            message(QStringLiteral("Generate constrain file complete!"));
        else
            message(tr("the constraint file of ") + top->name() + tr(" was not written."), -2);
        return;
    }

    // Everything that can refuse the command is asked before the last build
    // is deleted.
    if (design->filePath.isEmpty()) {
        message(tr("please save your current project first. "), -2);
        return;
    }
    QStringList entries;
    if (!commandWordsValid(top) || !includeEntries(top, &entries))
        return;
    const QString verilogDir = folder + QStringLiteral("/verilog");
    if (!verilogDirUsable(verilogDir))
        return;
    const QString simulation = projectFile(top, ".vvp");
    bool generated = false;
    {
        const DesignPage page(design->filePath);
        // A file Compile wrote and the user edited since is theirs now.
        verilog.keepFiles(CompileRecord(verilogDir).changedFiles());
        bool shared = false;
        const QStringList targets = verilog.targetFiles(page.reference, &shared);
        const bool free = targetsFree(verilog, targets);
        if (shared || !free) {
            message(tr("the Verilog files of ") + top->name() + tr(" were not all generated, nothing was compiled."),
                    -2);
            return;
        }
        if (!prepareVerilogDir(verilogDir))
            return;
        // A failed compile must not leave the last simulation to be run.
        if (QFileInfo::exists(simulation) && !QFile::remove(simulation)) {
            message(tr("can not delete ") + simulation + tr(", nothing was compiled."), -2);
            return;
        }
        generated = verilog.generateFile(page.reference);
    }
    // Also after a failure: what was written goes at the next Compile. The
    // design files read are what the program is built from, as they are
    // now; a failed generation builds no program.
    CompileRecord record(verilogDir);
    for (const QString &file : verilog.writtenFiles())
        record.add(file);
    record.setSources(simulation, generated ? verilog.readFiles() : QStringList());
    if (!record.write()) {
        message(tr("can not write ") + record.path() + tr(", nothing was compiled."), -2);
        return;
    }
    if (!generated) {
        message(tr("the Verilog files of ") + top->name() + tr(" were not all generated, nothing was compiled."), -2);
        return;
    }
    if (!writeSourceLists(entries, folder, verilog.writtenFiles()))
        return;
    sendCommandLine(QStringLiteral("<bin/iverilog -o ") + quoted(simulation) + QStringLiteral(" -f")
                    + quoted(verilogDir + QStringLiteral("/filelist.v")));
}

void Tab::run()
{
    Vymodule *top = buildTarget();
    if (!top)
        return;
    if (top->propertyValue(QStringLiteral("Type")) != tr("testbench")) {
        message(QStringLiteral("Warning:") + top->name()
                + QStringLiteral(" is not testbech, so there is no waveform generated. If you want to see the "
                                 "waveform, make sure you have the \"Type\" changed to \"testbench\""));
        return;
    }
    if (!commandWordsValid(top))
        return;
    // The program runs as it was built; the console says when the design
    // holds other text now, before the values of the old one come.
    const QString simulation = projectFile(top, ".vvp");
    if (QFileInfo(simulation).isFile()) {
        bool byTime = false;
        const QString changed =
            changedDesignFile(currentDesign(), simulation, QFileInfo(simulation).lastModified(), &byTime);
        const QString compileFirst = tr("Please compile the design first to run it as it is now.");
        if (!changed.isEmpty() && byTime)
            message(tr("the simulation program ") + simulation + tr(" is older than the design file ") + changed
                        + tr("."),
                    -1, compileFirst);
        else if (!changed.isEmpty())
            message(tr("the simulation program ") + simulation + tr(" was built from other text than the design file ")
                        + changed + tr(" holds now: it is older than the design."),
                    -1, compileFirst);
    }
    sendCommandLine(QStringLiteral("<bin/vvp ") + quoted(simulation));
}

void Tab::showWave()
{
    replaceWaveViewer();
    Vymodule *top = topOf(currentDesign());
    if (!top) {
        message(tr("which project do you want to see the waveform?"));
        return;
    }
    const QString path = projectFile(top, ".vcd");
    if (QFileInfo(path).isFile()) {
        waveViewer->open(path);
        waveViewer->show();
        const QString why = earlierRun(currentDesign(), path);
        if (!why.isEmpty())
            message(tr("the waveform ") + path + tr(" shows an earlier run: ") + why, -1,
                    tr("Please compile and run the design again to see it as it is now."));
    } else {
        message(tr("Please run the project first to get the waveform."));
    }
}

QString Tab::changedDesignFile(Design *design, const QString &program, const QDateTime &since, bool *byTime) const
{
    *byTime = false;
    const QString verilogDir = projectDir.absolutePath() + QStringLiteral("/verilog");
    bool known = false;
    const QString changed = CompileRecord(verilogDir).changedSource(program, &known);
    if (known)
        return changed;
    // A program of an earlier version's Compile, or built elsewhere: only
    // the times of the design files tell.
    *byTime = true;
    QStringList files;
    if (!design->filePath.isEmpty())
        files << design->filePath;
    designsReadBy(design, &files);
    for (const QString &file : qAsConst(files)) {
        if (since < QFileInfo(file).lastModified())
            return file;
    }
    return QString();
}

QString Tab::earlierRun(Design *design, const QString &dump) const
{
    const QDateTime dumped = QFileInfo(dump).lastModified();
    const QString simulation = projectFile(topOf(design), ".vvp");
    const QFileInfo program(simulation);
    // Compile removes the program before it builds: without it the last
    // Compile did not get through.
    if (!program.isFile())
        return tr("the simulation program ") + simulation + tr(" it came from is missing.");
    if (dumped < program.lastModified())
        return tr("it is older than the simulation program ") + simulation + tr(".");
    bool byTime = false;
    const QString changed = changedDesignFile(design, simulation, dumped, &byTime);
    if (changed.isEmpty())
        return QString();
    if (byTime)
        return tr("it is older than the design file ") + changed + tr(".");
    return tr("its simulation program was built from other text than the design file ") + changed
           + tr(" holds now.");
}

void Tab::showWaveViewer()
{
    replaceWaveViewer();
    waveViewer->show();
}

void Tab::codeView()
{
    Vymodule *top = topOf(currentDesign());
    if (!top)
        return;
    Verilog verilog;
    const QString text = top->propertyValue(QStringLiteral("Type")) != QLatin1String("constrain")
                             ? verilog.moduleText(top)
                             : verilog.constraintText(top) + top->propertyValue(QStringLiteral("Code"));
    codeWindow->setPlainText(text);
    codeWindow->setReadOnly(true);
    codeWindow->setMinimumSize(800, 600);
    codeWindow->show();
}

void Tab::snapshot()
{
    appLog << QStringLiteral("snapshot;");
    snapshotWindow->show();
}

void Tab::message(QString str, int level, QString suggestion)
{
    QString text;
    switch (level) {
    case 0:
        text = str;
        break;
    case -1:
        text = tr("Warning: ") + str;
        break;
    case -2:
        text = tr("Error: ") + str;
        break;
    case -3:
        text = tr("Fatal error: ") + str;
        break;
    default:
        text = tr("Error ") + QString::number(level) + QLatin1Char(':') + str;
        break;
    }
    if (!suggestion.isEmpty())
        text += QStringLiteral("\n\t") + suggestion;
    Q_EMIT send_msg(consoleText(text));
}

void Tab::scene_change(int i)
{
    if (i >= 0 && i < designs.size()) {
        Design *design = designs.at(i);
        design->graph->scene->changeModel();
        Q_EMIT send_tool(design->filePath.isEmpty() ? QString() : design->filePath);
    } else {
        Q_EMIT selectedModel(nullptr);
    }
    sendButton(tr("Select"));
}

bool Tab::readyToClose(Design *design)
{
    if (!design || asking)
        return false;
    commitOpenCell();
    if (!design->isChanged())
        return true;
    QString text;
    QString detail;
    const QString title = tabText(indexOf(design));
    if (!design->filePath.isEmpty()) {
        if (design->save())
            return true;
        text = tr("The design \"") + title + tr("\" could not be written to ") + design->filePath + tr(".");
        detail = design->writeError() + QStringLiteral("\n\n")
                 + tr("Save it as another file, discard its changes, or cancel the close.");
    } else {
        text = tr("The design \"") + title + tr("\" has changes and no file.");
        detail = tr("Save it as a file, discard its changes, or cancel the close.");
    }
    // The question is about the design on screen, and Save As saves that one.
    QPointer<Design> asked(design);
    setCurrentWidget(design);
    asking = true;
    const CloseChoice choice = askCloseChoice(design, text, detail);
    asking = false;
    if (!asked || !designs.contains(asked))
        return false;
    switch (choice) {
    case CloseChoice::Discard:
        return true;
    case CloseChoice::SaveAs:
        setCurrentWidget(asked);
        // A Save As that writes nothing keeps the design, as Cancel does.
        return currentDesign() == asked && saveAs(QString());
    case CloseChoice::Cancel:
        break;
    }
    return false;
}

bool Tab::readyToClose()
{
    const QList<QPointer<Design>> open(designs.cbegin(), designs.cend());
    for (const QPointer<Design> &design : open) {
        if (design && designs.contains(design) && !readyToClose(design))
            return false;
    }
    return true;
}

bool Tab::close_tab(int i)
{
    if (i < 0 || i >= designs.size())
        return false;
    Design *design = designs.at(i);
    // A design that stays has been asked about or has told why.
    if (!readyToClose(design))
        return false;
    i = designs.indexOf(design);
    if (i < 0)
        return false;
    Scene *scene = design->graph->scene;
    if (Scene::clickConnectPort && Scene::clickConnectPort->scene() == scene)
        Scene::clickConnectPort = nullptr;
    // The list goes first, so the scene_change of the removal finds the
    // list and the tabs in step.
    designs.removeAt(i);
    removeTab(i);
    design->blockSignals(true);
    scene->blockSignals(true);
    design->deleteLater();
    scene->deleteLater();
    return true;
}

void Tab::changeModel(QStandardItemModel *model)
{
    Q_EMIT selectedModel(model);
}

void Tab::recieve_tool(QString file)
{
    // The whole rest is the path: paths may hold blanks.
    const QString command = QStringLiteral("open");
    if (file == command)
        openFile(QString());
    else if (file.startsWith(command + QLatin1Char(' ')))
        openFile(file.mid(command.size() + 1));
    else
        pendingModel = file;
}

void Tab::createTest()
{
    Vymodule *source = topOf(currentDesign());
    if (!source || source->propertyValue(QStringLiteral("Type")) != QLatin1String("module"))
        return;
    // The bench copies the module's widths and data types: only values the
    // generator can write.
    int refused = 0;
    currentDesign()->graph->scene->checkValues(source, &refused);
    if (refused > 0)
        return;
    const QList<Vyport *> ports = source->realPorts();
    // The bench declares none of the module's parameters: a width that
    // names them but cannot be worked out would never compile there.
    const QString parameters = source->propertyValue(QStringLiteral("Parameters"));
    QStringList widths;
    for (Vyport *from : ports) {
        const QString datasize = from->propertyValue(QStringLiteral("Datasize"));
        QString unresolved;
        widths << Verilog::numericDatasize(datasize, parameters, &unresolved);
        if (!unresolved.isEmpty()) {
            message(tr("the width ") + shown(datasize) + tr(" of port ") + shown(from->name())
                        + tr(" can not be worked out from the Parameters of ") + shown(source->name())
                        + tr(" (stopped at ") + shown(unresolved)
                        + tr("), so no test bench was made; please give it in numbers."),
                    -2);
            return;
        }
    }
    const int before = designs.size();
    newDesign(source->name() + QStringLiteral("_test"));
    Design *bench = currentDesign();
    if (designs.size() == before || !bench)
        return;
    Vymodule *top = topOf(bench);
    top->setPropertyValue(QStringLiteral("Type"), tr("testbench"));
    for (int i = 0; i < ports.size(); ++i) {
        auto *port = new Vyport(QString(), top);
        port->copyFrom(ports.at(i));
        port->setPropertyValue(QStringLiteral("Datasize"), widths.at(i));
        const QString inout = port->propertyValue(QStringLiteral("Inout"));
        if (inout == QLatin1String("input")) {
            port->setPropertyValue(QStringLiteral("Datatype"), QStringLiteral("reg"));
            port->side = tr("left");
        } else if (inout == QLatin1String("output")) {
            port->setPropertyValue(QStringLiteral("Datatype"), QStringLiteral("wire"));
            port->side = tr("right");
        }
    }
    top->arrangePorts();
    top->update();
    // Made by the command, not drawn by the user.
    bench->markUnchanged();
    update();
}

namespace {
// A configured web address, or an empty URL when none is set or it is no
// http(s) page: the desktop would open a file or program address as well.
QUrl webPage(const QString &key)
{
    const QUrl url(Platform::webAddress(key).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

// A link to the page of a web-address setting; the bare label without one.
QString aboutLink(const QString &key, const QString &label)
{
    const QUrl url = webPage(key);
    if (url.isEmpty())
        return label.toHtmlEscaped();
    return QStringLiteral("<a href=\"") + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">")
           + label.toHtmlEscaped() + QStringLiteral("</a>");
}

void showAbout(Tab *tab)
{
    const QString text = Tab::tr("Version :") + QStringLiteral("3.5.5") + QStringLiteral("<br>")
                         + Tab::tr("Compiler: ") + aboutLink(QStringLiteral("compiler"), Tab::tr("Icarus Verilog"))
                         + QStringLiteral("<br>") + Tab::tr("This software is based on") + QLatin1Char(' ')
                         + aboutLink(QStringLiteral("toolkit"), Tab::tr("QT")) + Tab::tr(".");
    QMessageBox::about(tab, Tab::tr("About Vyrex"), text);
}

void openHelp(Tab *tab)
{
    const QString address = Platform::webAddress(QStringLiteral("help"));
    if (address.trimmed().isEmpty()) {
        tab->message(Tab::tr("No help page address is set, so no help page was opened."));
        return;
    }
    const QUrl url = webPage(QStringLiteral("help"));
    if (url.isEmpty()) {
        tab->message(Tab::tr("The help page address ") + address + Tab::tr(" is not a web page, it was not opened."));
        return;
    }
    QDesktopServices::openUrl(url);
}

void chooseFpgaTool()
{
    bool saved = false;
    FPGADialog dialog(fpgaVendor, fpgaSoftware, &saved);
    dialog.exec();
    // Vendor and tool change together: a vendor with the other vendor's
    // tool gives constraint text without pin lines.
    if (saved) {
        fpgaVendor = dialog.vendor();
        fpgaSoftware = dialog.software();
    }
}

// Docks belong to the main window, which names them; a bare document area
// has none and shows nothing.
void showDock(Tab *tab, const QString &name)
{
    if (auto *dock = tab->window()->findChild<QDockWidget *>(name))
        dock->show();
}

void refreshBlocks(Tab *tab, Design *design)
{
    Vymodule *top = topOf(design);
    if (!top)
        return;
    QStringList lines = top->refreshFromFile();
    const QList<Vymodule *> children = top->modules;
    for (Vymodule *child : children)
        lines << child->refreshFromFile();
    for (const QString &line : qAsConst(lines))
        tab->message(line);
}
} // namespace

void Tab::recieve_button(QString button)
{
    commitOpenCell();
    const bool otherTool = toolWord != button;
    toolWord = button;
    if (otherTool)
        Q_EMIT toolWordChanged();

    // OnDesign rows need an open design; with none they do nothing but say so.
    enum Kind { Plain, OnDesign, Final };
    struct Row {
        const char *word;
        Kind kind;
        void (*act)(Tab *tab, Design *design);
    };
    static const Row rows[] = {
        {QT_TR_NOOP("FPGA"), Plain, [](Tab *, Design *) { chooseFpgaTool(); }},
        {QT_TR_NOOP("Zoomin"), OnDesign, [](Tab *, Design *d) { d->zoom(1.2); }},
        {QT_TR_NOOP("Zoomout"), OnDesign, [](Tab *, Design *d) { d->zoom(0.8333333333333334); }},
        {QT_TR_NOOP("Zoomfull"), OnDesign, [](Tab *, Design *d) { d->zoom(1.0); }},
        {QT_TR_NOOP("New"), Plain, [](Tab *t, Design *) { t->newDesign(QString()); }},
        {QT_TR_NOOP("Open"), Plain, [](Tab *t, Design *) { t->openFile(QString()); }},
        {QT_TR_NOOP("Copy"), OnDesign,
         [](Tab *, Design *d) { d->currentIndex() == 0 ? d->graph->copy() : d->editor->copy(); }},
        {QT_TR_NOOP("Paste"), OnDesign,
         [](Tab *, Design *d) { d->currentIndex() == 0 ? d->graph->paste() : d->editor->paste(); }},
        {QT_TR_NOOP("Cut"), OnDesign,
         [](Tab *, Design *d) { d->currentIndex() == 0 ? d->graph->cut() : d->editor->cut(); }},
        {QT_TR_NOOP("Save"), OnDesign, [](Tab *t, Design *) { t->save(); }},
        {QT_TR_NOOP("Print"), OnDesign,
         [](Tab *, Design *d) {
             if (d->currentIndex() == 0)
                 d->graph->print();
         }},
        {QT_TR_NOOP("Saveas"), OnDesign, [](Tab *t, Design *) { t->saveAs(QString()); }},
        {QT_TR_NOOP("Check"), OnDesign, [](Tab *t, Design *d) { t->checkDesign(d); }},
        {QT_TR_NOOP("Refresh"), OnDesign, [](Tab *t, Design *d) { refreshBlocks(t, d); }},
        {QT_TR_NOOP("Compile"), OnDesign, [](Tab *t, Design *) { t->compile(); }},
        {QT_TR_NOOP("Run"), OnDesign, [](Tab *t, Design *) { t->run(); }},
        {QT_TR_NOOP("Wave"), Plain, [](Tab *t, Design *) { t->showWave(); }},
        {QT_TR_NOOP("Waveview"), Plain, [](Tab *t, Design *) { t->showWaveViewer(); }},
        {QT_TR_NOOP("Codeview"), OnDesign, [](Tab *t, Design *) { t->codeView(); }},
        {QT_TR_NOOP("Output"), Plain, [](Tab *t, Design *) { showDock(t, QStringLiteral("Output")); }},
        {QT_TR_NOOP("Property"), Plain, [](Tab *t, Design *) { showDock(t, QStringLiteral("Property")); }},
        {QT_TR_NOOP("Toolbox"), Plain, [](Tab *t, Design *) { showDock(t, QStringLiteral("ToolBox")); }},
        {QT_TR_NOOP("Search"), Plain, [](Tab *t, Design *) { showDock(t, QStringLiteral("Search")); }},
        {QT_TR_NOOP("Snapshot"), Plain, [](Tab *t, Design *) { t->snapshot(); }},
        {QT_TR_NOOP("Help"), Plain, [](Tab *t, Design *) { openHelp(t); }},
        {QT_TR_NOOP("About"), Plain, [](Tab *t, Design *) { showAbout(t); }},
        {QT_TR_NOOP("Quit"), Final, [](Tab *, Design *) { QApplication::closeAllWindows(); }},
    };

    for (const Row &row : rows) {
        if (button != tr(row.word))
            continue;
        Design *design = currentDesign();
        if (row.kind == OnDesign && !design)
            message(tr("There is no design open, so \"") + button + tr("\" did nothing."));
        else
            row.act(this, design);
        // The menu answers with "Select", which runs this slot again before
        // sendButton returns; nothing may follow it here.
        if (row.kind != Final)
            sendButton(tr("Select"));
        return;
    }
}

void Tab::change_dir(QString dir)
{
    Q_EMIT send_tool(dir);
}

void Tab::resend(QString str)
{
    Q_EMIT send_msg(consoleText(str));
}

void Tab::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Tab::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && fileSuffix(path) == QLatin1String("model"))
            openFile(path);
    }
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

Tab::CloseChoice Tab::askCloseChoice(Design *, const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, tr("Close design"), text, QMessageBox::NoButton, this);
    box.setInformativeText(detail);
    QPushButton *saveAs = box.addButton(tr("Save As\u2026"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QMessageBox::Discard);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == saveAs)
        return CloseChoice::SaveAs;
    if (box.clickedButton() == discard)
        return CloseChoice::Discard;
    return CloseChoice::Cancel;
}
