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
};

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
    QTest::newRow("plain") << "Lib/adder.model" << "/libs/a/adder.model" << none;
    QTest::newRow("sub-folder") << "Lib/sub/adder.model" << "/libs/a/sub/adder.model" << none;
    QTest::newRow("backslash") << "Lib\\adder.model" << "/libs/a\\adder.model" << none;
    QTest::newRow("empty") << "" << "" << int(ReferenceError::Empty);
    QTest::newRow("unknown page") << "Nowhere/adder.model" << "" << unknown;
    QTest::newRow("page mapped to nothing") << "Blank/adder.model" << "" << unknown;
    QTest::newRow("parent folder") << "Lib/../x.model" << "" << escapes;
    QTest::newRow("doubled separator stays inside") << "Lib//etc/x.model" << "/libs/a//etc/x.model" << none;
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
    QCOMPARE(libraryOfReference(reference), reference.isEmpty() ? QString() : reference.section(QRegularExpression(QStringLiteral("[/\\\\.]")), 0, 0));
}

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
