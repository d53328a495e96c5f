// A design placing a model whose file went wrong after it was placed: gone,
// no design file, not parsing, a folder, or holding another module since
// the model was renamed in its own design. Through the main window Compile
// refuses it with an Error naming the block, the file and why, before any
// compiler starts, and writes nothing for that model. After a rename,
// Refresh takes the module the file holds and the design compiles clean
// with iverilog -Wall.
#include <QtTest>
#include <QSignalSpy>

#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/widthdesigns.h"

class TestPlacedModelFiles : public QObject, private MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refused_data();
    void refused();
    void refreshAfterRename();

private:
    // top.model: inputs i, outputs o, the model m.model placed as u1
    // between them; opened in the window.
    void openDesign();
    // Compile from the menu: the console text it added, and the command
    // lines it sent.
    QString compile(QStringList *commands);
};

void TestPlacedModelFiles::initTestCase()
{
    startProgram();
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
}

void TestPlacedModelFiles::init()
{
    Platform::setLibraryPages({});
    QVERIFY(enterFolder());
    QVERIFY(writeModule(path("m.model"), "m", "", "4"));
}

void TestPlacedModelFiles::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

void TestPlacedModelFiles::openDesign()
{
    Vymodule *design = makeBlock("top");
    design->setPropertyValue("File", "Current/top.model");
    Vyport *i = makePort(design, "i", "input", "4");
    Vyport *o = makePort(design, "o", "output", "4");
    Vymodule *u1 = makeModel("u1", design, "m", "Current/m.model");
    u1->setPos(200, 150);
    makeWire(i, makePort(u1, "a", "input", "4"));
    makeWire(makePort(u1, "y", "output", "4"), o);
    u1->arrangePorts();
    design->arrangePorts();
    QVERIFY(DesignDocument(design).save(path("top.model")));
    delete design;
    showWindow(Until::Active);
    window->openCommandLineFile(path("top.model"));
    QCOMPARE(top()->name(), QString("top"));
}

QString TestPlacedModelFiles::compile(QStringList *commands)
{
    QSignalSpy sent(tab(), SIGNAL(send_msg(QString)));
    const int said = console().size();
    compileInWindow(window.get());
    for (const QList<QVariant> &call : qAsConst(sent)) {
        if (call.value(0).toString().startsWith('<'))
            *commands << call.value(0).toString();
    }
    return console().mid(said);
}

void TestPlacedModelFiles::refused_data()
{
    QTest::addColumn<QByteArray>("content"); // of m.model; empty: gone, "/": a folder
    QTest::addColumn<QString>("why");        // after "Error: block u1 in top ", <F> the model file
    const QString names = "names the model file <F>, which ";
    const QString nothing = "; nothing is generated for it.";
    QTest::newRow("gone") << QByteArray() << names + "does not exist" + nothing;
    QTest::newRow("no design file") << QByteArray("<?xml version=\"1.0\"?>\n<Library><Module Name=\"m\"/></Library>\n")
                                    << names + "is not a design file: its root element is \"Library\", not \"Module\""
                                               + nothing;
    QTest::newRow("does not parse") << QByteArray("this is <not a design")
                                    << names + "can not be read: Failed to parse file <F> at line 1, column ";
    QTest::newRow("a folder") << QByteArray("/")
                              << names + "can not be read: Failed to open file <F>: it is not a regular file" + nothing;
    QTest::newRow("renamed in its own design")
        << QByteArray("counter")
        << "is of Class m, but its model file <F> holds the module counter" + nothing
               + "\n\tPlease Refresh the block to take the module its file holds, or rename the model back to m.";
}

void TestPlacedModelFiles::refused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    openDesign();
    const QString model = path("m.model");
    QVERIFY(QFile::remove(model));
    if (content == "/") {
        QVERIFY(QDir().mkdir(model));
    } else if (content == "counter") {
        QVERIFY(writeModule(model, "counter", "", "4"));
    } else if (!content.isEmpty()) {
        QFile file(model);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    QStringList commands;
    const QString shown = compile(&commands);
    why.replace("<F>", model);
    QVERIFY2(shown.contains("Error: block u1 in top " + why), qPrintable(shown));
    // Said once, by the generator: the check leaves a file it cannot read
    // to it.
    QVERIFY2(!shown.contains("Error 1:"), qPrintable(shown));
    QVERIFY2(shown.contains("Error: the Verilog files of top were not all generated, nothing was compiled."),
             qPrintable(shown));
    QCOMPARE(commands, QStringList());
    QCOMPARE(window->output->childProcess()->state(), QProcess::NotRunning);
    QVERIFY(!QFileInfo::exists(path("top.vvp")));
    QVERIFY2(!QFileInfo::exists(path("verilog/m.v")) && !QFileInfo::exists(path("verilog/counter.v")),
             qPrintable(verilogListing(path("verilog"))));
}

// The model renamed in its own design: Refresh takes the new module, the
// design compiles under iverilog -Wall.
void TestPlacedModelFiles::refreshAfterRename()
{
    openDesign();
    QVERIFY(writeModule(path("m.model"), "counter", "", "4"));
    QStringList commands;
    QVERIFY(compile(&commands).contains("holds the module counter"));
    QCOMPARE(commands, QStringList());

    const int said = console().size();
    menuAction(window.get(), "Refresh")->trigger();
    const QString refreshed = console().mid(said);
    QVERIFY2(refreshed.contains("Refresh set the Class of u1 to counter, the module its file holds; it was m."),
             qPrintable(refreshed));
    QCOMPARE(top()->findModule("u1")->propertyValue("Class"), QString("counter"));

    const QString shown = compile(&commands);
    QCOMPARE(commands.size(), 1);
    QVERIFY2(QFileInfo::exists(path("top.vvp")) && !shown.contains("rror"), qPrintable(shown));
    QVERIFY(QFileInfo::exists(path("verilog/m.v")));
    const QString warnings = wallWarnings(path(""));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings + "\n" + verilogListing(path("verilog"))));
}

QTEST_MAIN(TestPlacedModelFiles)
#include "tst_placedmodelfiles.moc"
