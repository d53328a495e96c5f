/*
 * Tests TextSplitter, which cuts text at any of a set of separator characters, and the free
 * function hasLetter. The split rows pin the edge cases: empty pieces from leading or adjacent
 * separators are kept, a single trailing separator adds nothing, and empty text gives no pieces at
 * all. A new split replaces the previous parts, and part() gives a null string for any index
 * outside them.
 */
#include <QtTest>

#include "globals.h"
#include "textsplitter.h"

class TestTextSplitter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void hasLetter_data();
    void hasLetter();
};

void TestTextSplitter::split_data()
{
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("library reference") << "/\\." << "Current/adder.model" << QStringList{"Current", "adder", "model"};
    QTest::newRow("backslash") << "/\\." << "Lib\\mux.model" << QStringList{"Lib", "mux", "model"};
    QTest::newRow("adjacent") << "/" << "a//b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing") << "/" << "a/" << QStringList{"a"};
    QTest::newRow("leading") << "/" << "/a" << QStringList{"", "a"};
    // The leading empty piece is kept while the trailing rule drops the one after it, leaving one
    // empty piece.
    QTest::newRow("lone separator") << "/" << "/" << QStringList{""};
    QTest::newRow("empty text") << "/" << "" << QStringList{};
    QTest::newRow("no separator") << "/" << "abc" << QStringList{"abc"};
    QTest::newRow("item path") << "#~@>." << "top#blk>p1" << QStringList{"top", "blk", "p1"};
    QTest::newRow("blank and tab") << " \t" << "#10 a\tb" << QStringList{"#10", "a", "b"};
    // A separator listed twice gives repeated pieces: five pieces for a text with two slashes.
    QTest::newRow("listed twice") << "//" << "a/b/c" << QStringList{"a", "b/c", "b", "c", "c"};
}

void TestTextSplitter::split()
{
    QFETCH(QString, separators);
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    TextSplitter splitter(separators);
    // Splitting other text first checks that the second split replaces its parts rather than
    // adding to them.
    splitter.split("left over");
    splitter.split(text);
    QCOMPARE(splitter.parts(), pieces);
    QCOMPARE(splitter.part(pieces.size()), QString());
    // Out of range means null, not just empty, for -1 as well as for the count.
    QVERIFY(splitter.part(pieces.size()).isNull());
    QVERIFY(splitter.part(-1).isNull());
}

void TestTextSplitter::hasLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("number") << "8" << false;
    QTest::newRow("range") << "7:0" << false;
    QTest::newRow("symbol") << "WIDTH" << true;
    QTest::newRow("expression") << "N-1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("brackets and underscore") << "[_ ]:" << false;
    // Letters outside ASCII count, while the non-ASCII sign in the next row does not.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("\xc3\xa9") << true;
    QTest::newRow("non-ASCII sign") << QString::fromUtf8("\xc2\xb0") << false;
}

void TestTextSplitter::hasLetter()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // The leading :: reaches the global hasLetter, which the slot of the same name would hide.
    QCOMPARE(::hasLetter(text), expected);
}

QTEST_APPLESS_MAIN(TestTextSplitter)
#include "tst_textsplitter.moc"
