#include <QtTest>

#include "veriloglexer.h"

// Where a number literal ends and what its parts are, as both the check of
// the values the generator copies and the width evaluator read them. What
// each does with a part (a real, x digits, a line break) is its own.
class TestVerilogLexer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void number_data();
    void number();
    void rangeColon_data();
    void rangeColon();
};

void TestVerilogLexer::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length"); // 0: no number
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("base"); // 0: not based
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("isReal");

    QTest::newRow("a decimal with underscores") << "1_000_ + 1" << 6 << "" << false << 0 << "1_000_" << false;
    QTest::newRow("a real with a point") << "1.5:0" << 3 << "" << false << 0 << "1.5" << true;
    QTest::newRow("a real with a signed exponent") << "2e-3)" << 4 << "" << false << 0 << "2e-3" << true;
    QTest::newRow("a point with no digit after") << "1.:0" << 1 << "" << false << 0 << "1" << false;
    QTest::newRow("an exponent with no digit") << "1e+" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("blanks around the base") << "8 'h FF-1" << 7 << "8" << false << 16 << "FF" << false;
    QTest::newRow("a line break before the quote") << "8\n'hFF" << 6 << "8" << false << 16 << "FF" << false;
    QTest::newRow("signed and unsized") << "'sd7" << 4 << "" << true << 10 << "7" << false;
    QTest::newRow("x and z digits") << "4'bx0z1" << 7 << "4" << false << 2 << "x0z1" << false;
    QTest::newRow("one z as a decimal value") << "'dz_" << 4 << "" << false << 10 << "z_" << false;
    QTest::newRow("x after decimal digits") << "8'd1x" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("a size of no bits") << "0_0'h1" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("a digit its base lacks") << "4'b102" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("a name straight after") << "8a" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("an underscore first") << "'h_F" << 0 << "" << false << 0 << "" << false;
    QTest::newRow("a blank after the quote") << "8' d8" << 0 << "" << false << 0 << "" << false;
}

void TestVerilogLexer::number()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, size);
    QFETCH(bool, isSigned);
    QFETCH(int, base);
    QFETCH(QString, digits);
    QFETCH(bool, isReal);
    const VerilogLexer::Number n = VerilogLexer::number(text, 0);
    QCOMPARE(n.length, length);
    if (!length)
        return;
    QCOMPARE(n.size.toString(), size);
    QCOMPARE(n.isSigned, isSigned);
    QCOMPARE(n.isBased ? n.base : 0, base);
    QCOMPARE(n.digits.toString(), digits);
    QCOMPARE(n.isReal, isReal);
    // The same number further on in a text.
    QCOMPARE(VerilogLexer::number("(" + text, 1).length, length);
}

void TestVerilogLexer::rangeColon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at"); // -1: none
    QTest::newRow("a plain range") << "W-1:0" << 3;
    QTest::newRow("a condition's colon is its own") << "W>1 ? W-1 : 0 : 0" << 14;
    QTest::newRow("conditions in both bounds") << "A ? 1 : 2 : B ? 3 : 4" << 10;
    QTest::newRow("inside brackets") << "(W-1:0)" << -1;
    QTest::newRow("inside a select") << "W[3:0]:0" << 6;
    QTest::newRow("inside a string") << "\"a:b\":0" << 5;
    QTest::newRow("a string left open") << "\"a:0" << -1;
    QTest::newRow("a condition alone") << "W ? 7 : 0" << -1;
    QTest::newRow("no colon") << "W" << -1;
}

// The ":" of a range, as the check, the generator and the width evaluator
// read a Datasize.
void TestVerilogLexer::rangeColon()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QCOMPARE(VerilogLexer::rangeColon(text), at);
}

QTEST_GUILESS_MAIN(TestVerilogLexer)
#include "tst_veriloglexer.moc"
