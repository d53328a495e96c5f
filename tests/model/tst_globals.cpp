/*
 * Tests the name and path rules in globals. isVerilogIdentifier is run over a table of accepted
 * and refused names. resolveLibraryReference turns "Page/rest" into a path below the folder
 * libraryMap gives that page, or reports a ReferenceError. The last test builds real symbolic
 * links in a temporary folder to check that a reference reaching outside its page's folder through
 * a link is refused.
 */
#include <QtTest>

#include "globals.h"

class TestGlobals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void identifier_data();
    void identifier();
    void reference_data();
    void reference();
    void referenceThroughLinks_data();
    void referenceThroughLinks();
};

// Names start with a letter or underscore and go on with letters, digits, underscores or dollars.
// Lower-case keywords and further reserved words are refused while "AND" passes, and a blank, line
// break, punctuation mark or non-ASCII letter makes a name invalid.
void TestGlobals::identifier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letter") << "a" << true;
    QTest::newRow("underscore first") << "_x" << true;
    QTest::newRow("dollar inside") << "a$1" << true;
    QTest::newRow("wire name") << "u1_y" << true;
    QTest::newRow("capital keyword is a name") << "AND" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1a" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("minus") << "a-b" << false;
    QTest::newRow("path mark") << "u#1" << false;
    QTest::newRow("dot") << "d.0" << false;
    QTest::newRow("angle") << "<x" << false;
    QTest::newRow("keyword") << "reg" << false;
    QTest::newRow("module keyword") << "module" << false;
    QTest::newRow("a word iverilog reserves") << "logic" << false;
    QTest::newRow("another word iverilog reserves") << "wreal" << false;
    QTest::newRow("unsaved title") << "module1[*]" << false;
    QTest::newRow("dollar first") << "$a" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("trailing line break") << "a\n" << false;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << false;
}

void TestGlobals::identifier()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(isVerilogIdentifier(name), valid);
}

void TestGlobals::reference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    const int none = int(ReferenceError::None);
    const int escapes = int(ReferenceError::Escapes);
    const int unknown = int(ReferenceError::UnknownLibrary);
    // With Lib mapped to /libs/a, the text after the page name is added to the folder as written,
    // so "Lib/sub/adder.model" becomes "/libs/a/sub/adder.model" and a backslash or doubled slash
    // is kept.
    QTest::newRow("plain") << "Lib/adder.model" << "/libs/a/adder.model" << none;
    QTest::newRow("sub-folder") << "Lib/sub/adder.model" << "/libs/a/sub/adder.model" << none;
    QTest::newRow("backslash") << "Lib\\adder.model" << "/libs/a\\adder.model" << none;
    QTest::newRow("empty") << "" << "" << int(ReferenceError::Empty);
    QTest::newRow("unknown page") << "Nowhere/adder.model" << "" << unknown;
    // A page present in the map with an empty folder counts as unknown, the same as a page that is
    // missing.
    QTest::newRow("page mapped to nothing") << "Blank/adder.model" << "" << unknown;
    QTest::newRow("parent folder") << "Lib/../x.model" << "" << escapes;
    QTest::newRow("doubled separator stays inside") << "Lib//etc/x.model" << "/libs/a//etc/x.model" << none;
    // A drive letter, a parent step or a reference with no separator after the page each give
    // Escapes and an empty path.
    QTest::newRow("drive") << "Lib/C:/x.model" << "" << escapes;
    QTest::newRow("no separator") << "Lib.model" << "" << escapes;
}

void TestGlobals::reference()
{
    QFETCH(QString, reference);
    QFETCH(QString, path);
    QFETCH(int, error);
    libraryMap.clear();
    libraryMap.insert(QStringLiteral("Lib"), QStringLiteral("/libs/a"));
    libraryMap.insert(QStringLiteral("Blank"), QString());
    ReferenceError why = ReferenceError::None;
    QCOMPARE(resolveLibraryReference(reference, &why), path);
    QCOMPARE(int(why), error);
    // The library name is the text before the first slash, backslash or dot, e.g. "Lib.model"
    // gives "Lib" even though it does not resolve; an empty reference gives an empty name.
    QCOMPARE(libraryOfReference(reference), reference.isEmpty() ? QString() : reference.section(QRegularExpression(QStringLiteral("[/\\\\.]")), 0, 0));
}

void TestGlobals::referenceThroughLinks_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("resolves");
    QTest::newRow("plain file") << "Lib/in.model" << true;
    QTest::newRow("link to a file inside") << "Lib/alias.model" << true;
    QTest::newRow("link to a file outside") << "Lib/out.model" << false;
    QTest::newRow("through a linked folder outside") << "Lib/far/x.model" << false;
    QTest::newRow("through a linked folder inside") << "Lib/near/in.model" << true;
    QTest::newRow("link to nothing: nothing to read") << "Lib/gone.model" << true;
    QTest::newRow("page mapped to a link") << "Linked/in.model" << true;
    QTest::newRow("page mapped to a link, file outside") << "Linked/out.model" << false;
}

// What a link inside the page's folder leads to must lie inside it too.
void TestGlobals::referenceThroughLinks()
{
    QFETCH(QString, reference);
    QFETCH(bool, resolves);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lib = dir.filePath("lib");
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(lib) && QDir().mkpath(outside));
    // The files are created empty; each QFile closes as the loop body ends.
    for (const QString &file : {lib + "/in.model", outside + "/x.model"}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(lib + "/in.model", lib + "/alias.model"));
    QVERIFY(QFile::link(outside + "/x.model", lib + "/out.model"));
    QVERIFY(QFile::link(outside, lib + "/far"));
    QVERIFY(QFile::link(lib, lib + "/near"));
    // A link whose target does not exist still resolves without an error.
    QVERIFY(QFile::link(dir.filePath("nothing"), lib + "/gone.model"));
    // The Linked page folder is itself a link to lib: in.model inside it resolves, while
    // out.model, which leads outside, is refused.
    QVERIFY(QFile::link(lib, dir.filePath("linked")));
    libraryMap.clear();
    libraryMap.insert("Lib", lib);
    libraryMap.insert("Linked", dir.filePath("linked"));

    ReferenceError why = ReferenceError::None;
    const QString path = resolveLibraryReference(reference, &why);
    if (resolves) {
        QCOMPARE(int(why), int(ReferenceError::None));
        // The returned path is the mapped folder joined with the reference from its first slash,
        // links left as they are, e.g. "Linked/in.model" gives the linked folder followed by
        // "/in.model".
        QCOMPARE(path, libraryMap.value(libraryOfReference(reference)) + reference.mid(reference.indexOf('/')));
    } else {
        QCOMPARE(int(why), int(ReferenceError::Escapes));
        QCOMPARE(path, QString());
        // libraryReferenceProblem turns the Escapes reason into a message naming the reference.
        QCOMPARE(libraryReferenceProblem(reference, why), reference + " lies outside its library folder");
    }
    // Cleared so no later test sees folders of the temporary directory, which is removed when dir
    // goes out of scope.
    libraryMap.clear();
}

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
