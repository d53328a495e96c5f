/*
 * Tests Design, a two-page tab widget that holds a graph view and a code editor. The checks cover
 * its pages, and how the editor's text and the top block's Code property follow each other on page
 * switches and saves. They also check that the gutter's first number matches the line where the
 * code lands in a generated Verilog or constraint file, and that zooming resizes the editor font
 * but leaves the canvas alone. init gives each test a fresh temporary project as projectDir and as
 * the "Current" library, and removes the FPGA settings.
 */
#include <QtTest>

#include <QTabBar>
#include <QTemporaryDir>

#include "codeeditor.h"
#include "design.h"
#include "designbuilder.h"
#include "designdocument.h"
#include "fpgasettings.h"
#include "globals.h"
#include "graph.h"
#include "platform.h"
#include "scene.h"
#include "tab.h"
#include "tabfixture.h"
#include "verilog.h"

namespace {

// Goes to page 0 ("Graph") or 1 ("Code") by clicking its tab.
void showPage(Design *design, int page)
{
    // FindDirectChildrenOnly finds the widget's own tab bar, not one inside a page.
    QTabBar *bar = design->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(bar);
    QCOMPARE(bar->tabText(page), QString(page == 0 ? "Graph" : "Code"));
    // A click on the tab goes through the same path as a user's click, so the page change runs its
    // code sync.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
    QCOMPARE(design->currentIndex(), page);
}

// Gives an empty list when the file cannot be opened. Text mode turns line endings into '\n'.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n');
}

} // namespace

class TestDesign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pages();
    void codeSync_data();
    void codeSync();
    void gutterNumbersFileLines_data();
    void gutterNumbersFileLines();
    void codeZoom_data();
    void codeZoom();

private:
    // Created in init and deleted in cleanup for every test function, which removes the directory.
    QTemporaryDir *project = nullptr;
};

void TestDesign::init()
{
    project = new QTemporaryDir;
    QVERIFY(project->isValid());
    // These globals are reset for each test, so no test sees another's project, library or FPGA
    // choice.
    projectDir = QDir(project->path());
    libraryMap.clear();
    libraryMap.insert("Current", project->path());
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    // Removing the settings file means rows without settings find none.
    QFile::remove(FpgaSettings::filePath());
    fpgaVendor.clear();
    fpgaSoftware.clear();
}

void TestDesign::cleanup()
{
    QFile::remove(FpgaSettings::filePath());
    delete project;
    project = nullptr;
}

void TestDesign::pages()
{
    Tab tab;
    Design *design = tab.currentDesign();
    QCOMPARE(design->count(), 2);
    QCOMPARE(design->widget(0), static_cast<QWidget *>(design->graph));
    QCOMPARE(design->widget(1), static_cast<QWidget *>(design->editor));
    QCOMPARE(design->currentIndex(), 0);
    QCOMPARE(design->tabPosition(), QTabWidget::South);
    QVERIFY(design->filePath.isNull());
    // The scene belongs to the document area, not to the view.
    QCOMPARE(design->graph->scene->parent(), static_cast<QObject *>(&tab));
    QCOMPARE(design->graph->scene->views(), QList<QGraphicsView *>{design->graph});
    QVERIFY(!design->isWindowModified());
    // A single typed character is enough to mark the window modified.
    design->editor->insertPlainText("x");
    QVERIFY(design->isWindowModified());
}

void TestDesign::codeSync_data()
{
    QTest::addColumn<int>("page");        // the page shown while typing
    QTest::addColumn<QString>("typed");   // the editor's text
    QTest::addColumn<QString>("action");  // "graph", "code" or "save"
    QTest::addColumn<QString>("code");    // Code afterwards
    QTest::addColumn<QString>("editor");  // the editor's text afterwards

    QTest::newRow("to graph takes the typed code") << 1 << "x = 1;" << "graph" << "x = 1;" << "x = 1;";
    // Going to the graph with an empty editor keeps "old", but saving with an empty editor empties
    // Code.
    QTest::newRow("to graph with empty editor keeps the code") << 1 << "" << "graph" << "old" << "";
    // On the graph page, going to the code page replaces the typed "stale" with Code's "old".
    QTest::newRow("to code shows the code") << 0 << "stale" << "code" << "old" << "old";
    QTest::newRow("save on code takes the typed code") << 1 << "y = 2;" << "save" << "y = 2;" << "y = 2;";
    QTest::newRow("save on code with empty editor empties the code") << 1 << "" << "save" << "" << "";
    QTest::newRow("save on graph shows the code") << 0 << "stale" << "save" << "old" << "old";
}

void TestDesign::codeSync()
{
    QFETCH(int, page);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QString, code);
    QFETCH(QString, editor);

    Tab tab;
    tab.resize(800, 600);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    Design *design = tab.currentDesign();
    const QString path = project->path() + "/module1.model";
    design->filePath = path;
    // Code is set before any page change, so each row shows which text wins.
    topOf(design)->setPropertyValue("Code", "old");
    if (page == 1)
        showPage(design, 1);
    // The text is typed after the code page is shown, so showing that page cannot overwrite it.
    design->editor->setPlainText(typed);

    if (action == "graph")
        showPage(design, 0);
    else if (action == "code")
        showPage(design, 1);
    else
        QVERIFY(design->save());

    QCOMPARE(topOf(design)->propertyValue("Code"), code);
    QCOMPARE(design->editor->toPlainText(), editor);
    if (action == "save") {
        DesignDocument written;
        QVERIFY(written.open(path));
        QCOMPARE(written.element.attribute("Code"), code);
    } else {
        // Only saving writes the file; a page switch leaves the disk alone.
        QVERIFY(!QFile::exists(path));
    }
}

void TestDesign::gutterNumbersFileLines_data()
{
    QTest::addColumn<QString>("vendor");   // empty: a module design and its Verilog
    QTest::addColumn<QString>("software");
    QTest::addColumn<bool>("settings");    // a settings file is there

    QTest::newRow("module") << "" << "" << false;
    QTest::newRow("constrain ISE") << "Xilinx" << "ISE" << true;
    QTest::newRow("constrain Vivado") << "Xilinx" << "Vivado" << true;
    QTest::newRow("constrain Quartus") << "Altera" << "Quartus" << true;
    QTest::newRow("constrain without settings") << "" << "" << false;
}

void TestDesign::gutterNumbersFileLines()
{
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    QFETCH(bool, settings);
    // The data tag decides the mode, so the row with empty vendor and software still writes a
    // constraint file.
    const bool constrain = QString(QTest::currentDataTag()).startsWith("constrain");

    if (settings) {
        QString error;
        QVERIFY2(FpgaSettings::write({{"Vendor:", vendor}, {"Software:", software}}, &error), qPrintable(error));
    }
    const QString marker = constrain ? "# first code line" : "assign y = a; // first code line";
    const QString name = constrain ? "board" : "adder";
    const QString path = project->path() + "/" + name + ".model";
    {
        Vymodule *top = makeBlock(name, nullptr, constrain ? "constrain" : "module");
        if (constrain) {
            Vymodule *chip = makeBlock("fpga", top);
            makeWire(makePort(top, "P12", "output"), makePort(chip, "clk", "input"));
            makeWire(makePort(top, "A1", "output"), makePort(chip, "data", "input", "2"));
        } else {
            makePort(top, "a", "input");
            makePort(top, "y", "output");
        }
        // The marker is the first line of Code, and it is searched for later in the written file.
        top->setPropertyValue("Code", marker + "\nsecond line");
        QVERIFY(DesignDocument(top).save(path));
        delete top;
    }

    Tab tab;
    tab.resize(800, 600);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.openFile(path));
    Design *design = tab.currentDesign();
    showPage(design, 1);
    QCOMPARE(design->editor->toPlainText(), marker + "\nsecond line");
    // The gutter shows lineNumberOffset + 1 on the editor's first line.
    const int firstNumber = design->editor->lineNumberOffset + 1;

    Verilog verilog;
    QString written;
    if (constrain) {
        QVERIFY(verilog.writeConstraintFile(topOf(design)));
        // ISE gives .ucf and Altera .qsf, and anything else, including no settings, gives .xdc.
        const QString suffix = software == "ISE" ? ".ucf" : vendor == "Altera" ? ".qsf" : ".xdc";
        written = project->path() + "/constrain/" + name + suffix;
    } else {
        QVERIFY(verilog.generateFile("Current/" + name + ".model"));
        written = project->path() + "/verilog/" + name + ".v";
    }
    // The generated module indents the code by a tab.
    const QStringList lines = linesOf(written);
    int at = 0;
    // at is 0-based, so at + 1 is the marker's line number in the file.
    while (at < lines.size() && lines.at(at).trimmed() != marker)
        ++at;
    QVERIFY2(at < lines.size(), qPrintable(written));
    QCOMPARE(firstNumber, at + 1);

    // Saving on the graph page counts again, with the same result.
    showPage(design, 0);
    // -1 clears the offset, so the save must compute it again to pass.
    design->editor->lineNumberOffset = -1;
    QVERIFY(design->save());
    QCOMPARE(design->editor->lineNumberOffset + 1, firstNumber);
}

void TestDesign::codeZoom_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("after");

    // 12 × 1.2 is 14.4, which becomes 14.
    QTest::newRow("zoom in") << 12 << 1.2 << 14;
    // 13 × 0.8333… is about 10.8, which truncates to 10. At 9 the result is 7.5, which is raised
    // to the minimum of 8.
    QTest::newRow("zoom out truncates") << 13 << 0.8333333333333334 << 10;
    QTest::newRow("zoom out to the minimum") << 9 << 0.8333333333333334 << 8;
    QTest::newRow("zoom out at the minimum") << 8 << 0.8333333333333334 << 8;
    QTest::newRow("zoom full keeps the size") << 15 << 1.0 << 15;
}

void TestDesign::codeZoom()
{
    QFETCH(int, size);
    QFETCH(double, factor);
    QFETCH(int, after);

    Tab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    Design *design = tab.currentDesign();
    showPage(design, 1);
    QFont font = design->editor->font();
    font.setPointSize(size);
    design->editor->setFont(font);
    // The view's transform and zoom factor are saved so the test can show that zoom() leaves them
    // unchanged.
    const QTransform view = design->graph->transform();
    const float zoom = design->graph->zoomFactor;

    design->zoom(factor);
    QCOMPARE(design->editor->font().pointSize(), after);
    // The canvas stays as it was.
    QCOMPARE(design->graph->transform(), view);
    QCOMPARE(design->graph->zoomFactor, zoom);
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
