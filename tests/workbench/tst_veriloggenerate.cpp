/*
 * Copies fixture design files into a fresh project folder and its lib subfolder into a second
 * folder, registers them as library pages Current and Lib, and runs the Verilog generator on
 * references into them. Each test compares the exact list of messages the generator sends, the .v
 * files it leaves in the project's verilog folder, or both. init and cleanup make every test start
 * with no verilog folder and with the global maps holding only these two pages. generate ignores
 * the result of generateFile, so these tests judge only by messages and files.
 */
#include <QtTest>

#include <memory>

#include "designdocument.h"
#include "globals.h"
#include "verilog.h"
#include "vymodule.h"

// Writing ".v" files from design files on disk.
class TestVerilogGenerate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hierarchy();
    void messages_data();
    void messages();
    void outsideVerilogFolder_data();
    void outsideVerilogFolder();
    void fileMatchesModuleText();

private:
    QStringList generate(const QString &reference);
    QString verilogDir() const { return project->path() + "/verilog"; }
    QTemporaryDir *project = nullptr;
    QTemporaryDir *library = nullptr;
};

static void copyFolder(const QString &from, const QString &to)
{
    // Copies plain files only, so the lib subfolder is skipped; a failed copy fails the test but
    // returns only from copyFolder.
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(f.filePath(), to + "/" + f.fileName()));
}

void TestVerilogGenerate::init()
{
    project = new QTemporaryDir;
    library = new QTemporaryDir;
    QVERIFY(project->isValid() && library->isValid());
    copyFolder(VY_TEST_DATA "/verilog/gen", project->path());
    // The lib fixtures go to their own folder, which becomes page Lib.
    copyFolder(VY_TEST_DATA "/verilog/gen/lib", library->path());
    projectDir = QDir(project->path());
    libraryMap.clear();
    libraryMap.insert("Current", project->path());
    libraryMap.insert("Lib", library->path());
}

void TestVerilogGenerate::cleanup()
{
    delete project;
    delete library;
    // Both folders and their contents are deleted, and the pointers are reset for the next init.
    project = library = nullptr;
    libraryMap.clear();
}

QStringList TestVerilogGenerate::generate(const QString &reference)
{
    Verilog v;
    QStringList messages;
    // Every message sent during generateFile is gathered in send order.
    connect(&v, &Verilog::send, this, [&](const QString &m) { messages << m; });
    v.generateFile(reference);
    return messages;
}

void TestVerilogGenerate::hierarchy()
{
    const QString v = verilogDir();
    // The generator must create the verilog folder itself.
    QVERIFY(!QFileInfo::exists(v));
    // adder.v is announced once for each time it is met, the warning about u3 follows top's line,
    // and the missing model of u4 is reported last.
    QCOMPARE(generate("Current/top.model"),
             (QStringList{"Generating " + v + "/top.v...",
                          "Warning: port a on model u3 is not connected, please double check.",
                          "Generating " + v + "/adder.v...",
                          "Generating " + v + "/adder.v...",
                          "Generating " + v + "/inv.v...",
                          "Error: block u4 in top names the model file " + project->path()
                              + "/missing.model, which does not exist; nothing is generated for it.\n\tPlease make "
                                "sure your model name is same as your file name."}));
    // The missing model yields no file, so exactly three .v files remain.
    QCOMPARE(QDir(v).entryList(QDir::Files), (QStringList{"adder.v", "inv.v", "top.v"}));
    QFile adder(v + "/adder.v");
    QVERIFY(adder.open(QIODevice::ReadOnly));
    // The port list puts one port on each line, indented by a tab.
    QVERIFY(adder.readAll().startsWith("module adder(\n\ta,\n\tb,\n\ty);\n"));
}

void TestVerilogGenerate::messages_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("messages"); // <V> stands for the verilog folder, <P> for the project
    QTest::newRow("empty reference") << "" << QStringList{"Please specify the verilog file name"};
    QTest::newRow("missing file")
        << "Current/nothing.model"
        << QStringList{"Error: file <P>/nothing.model is not exist! Please make sure your model name is same as your "
                       "file name."};
    QTest::newRow("unknown library page")
        << "Other/adder.model"
        << QStringList{"Error: Other/adder.model: there is no library page named \"Other\"; add its folder as a page "
                       "named Other with Add (right-click a page title in the ToolBox dock), then compile again."};
    QTest::newRow("other library page") << "Lib/inv.model" << QStringList{"Generating <V>/inv.v..."};
    QTest::newRow("cycle through two files")
        << "Current/cyc_a.model"
        << QStringList{"Generating <V>/cyc_a.v...", "Generating <V>/cyc_b.v...", "Generating <V>/adder.v...",
                       "Error: model files refer to each other in a cycle: Current/cyc_a.model -> "
                       "Current/cyc_b.model -> Current/cyc_a.model, generation stopped there."};
    QTest::newRow("cycle inside") << "Current/cyc_b.model"
                                  << QStringList{"Generating <V>/cyc_b.v...", "Generating <V>/adder.v...",
                                                 "Generating <V>/cyc_a.v...",
                                                 "Error: model files refer to each other in a cycle: "
                                                 "Current/cyc_b.model -> Current/cyc_a.model -> "
                                                 "Current/cyc_b.model, generation stopped there."};
    QTest::newRow("refers to itself")
        << "Current/self.model"
        << QStringList{"Generating <V>/self.v...", "Error: model files refer to each other in a cycle: "
                                                 "Current/self.model -> Current/self.model, generation stopped there."};
    QTest::newRow("file that does not parse")
        << "Current/broken.model"
        << QStringList{"Error: file <P>/broken.model can not be read: Failed to parse file <P>/broken.model at line 1, "
                       "column 1: error occurred while parsing element; it is not generated."};
    QTest::newRow("drawn block holding a block")
        << "Current/holder.model"
        << QStringList{"Generating <V>/holder.v...",
                       "Warning: block outer in holder holds blocks of its own, which the module generated for it "
                       "leaves out; double-click it to make it a design of its own and draw them there."};
}

void TestVerilogGenerate::messages()
{
    QFETCH(QString, reference);
    QFETCH(QStringList, messages);
    for (QString &m : messages) {
        // The placeholders become this test's actual paths before the comparison.
        m.replace("<V>/", verilogDir() + "/");
        m.replace("<P>/", project->path() + "/");
    }
    QCOMPARE(generate(reference), messages);
    // No empty module for a file that does not parse.
    if (reference == "Current/broken.model")
        QVERIFY(!QFileInfo::exists(verilogDir() + "/broken.v"));
}

void TestVerilogGenerate::outsideVerilogFolder_data()
{
    QTest::addColumn<QString>("reference");
    // Each reference either leaves the library folder or names no library page.
    QTest::newRow("parent folder") << "Current/../adder.model";
    QTest::newRow("up and down") << "Current/x/../../adder.model";
    QTest::newRow("backslashes") << "Current\\..\\adder.model";
    QTest::newRow("drive letter") << "Current/C:/adder.model";
    QTest::newRow("no library page") << "adder.model";
}

void TestVerilogGenerate::outsideVerilogFolder()
{
    QFETCH(QString, reference);
    // The source exists where ".." points to, so only the check stops it.
    QDir(project->path()).mkpath("x");
    QFile::copy(project->path() + "/adder.model", QDir(project->path()).absoluteFilePath("../adder.model"));
    const QStringList got = generate(reference);
    // Removed before the comparison, so a failing QCOMPARE leaves nothing above the project
    // folder.
    QFile::remove(QDir(project->path()).absoluteFilePath("../adder.model"));
    QCOMPARE(got, QStringList{"Error: " + reference + " lies outside its library folder, it is not generated."});
    // No .v file may appear anywhere under the project; the first one found is shown if the check
    // fails.
    QDirIterator it(project->path(), {"*.v"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    // Nor may one appear beside the copied model above the project.
    QVERIFY(!QFileInfo::exists(QDir(project->path()).absoluteFilePath("../adder.v")));
}

void TestVerilogGenerate::fileMatchesModuleText()
{
    generate("Current/top.model");
    DesignDocument doc;
    QVERIFY(doc.open(project->path() + "/top.model"));
    // Rebuilds top's block tree from its file; the unique_ptr then owns the root.
    doc.readModule(nullptr, doc.element);
    std::unique_ptr<Vymodule> top(qgraphicsitem_cast<Vymodule *>(doc.root));
    QVERIFY(top);
    Verilog v;
    const QString text = v.moduleText(top.get());
    QFile f(verilogDir() + "/top.v");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds exactly moduleText's output followed by one newline.
    QCOMPARE(QString::fromUtf8(f.readAll()), text + "\n");
    // The instance u3 lists only .y(n), leaving out its port a, which the warning in hierarchy
    // names as unconnected.
    QVERIFY(text.contains("\n\tinv u3(\n\t\t.y(n));\n"));
    QVERIFY(text.contains("\n\tadder u1(\n\t\t.a(a),\n\t\t.b(b),\n\t\t.y(y));\n"));
    QVERIFY2(text.startsWith("module blk();\n"), qPrintable(text));
}

QTEST_MAIN(TestVerilogGenerate)
#include "tst_veriloggenerate.moc"
