/*
 * Tests VcdFile::load on dump text written into a temporary directory that is fresh for each test
 * function. Results are compared through describe, a one-line rendering of the time scale, first
 * and last time and the element tree. Data-driven tests cover header forms, value forms, one-bit
 * variables written as vectors, stamps that go back in time, broken or random input and the
 * layouts of various tools. Other tests check shared change records, the waves list, unreadable
 * paths and reloading. Two tests compile and run a test bench with iverilog and vvp, and skip when
 * either tool is not found.
 */
#include "bus.h"
#include "element.h"
#include "vcdfile.h"
#include "wave.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One line per file: "<timescale> <first>..<last> <tree>", where a scope
// reads S:type:id{...}, a wave W:name:code:width[time=value,...] and a bus B:...
QString describe(const Element *e)
{
    // Kind 0 is a scope, shown by type and id with its children in braces. Kind 2 is a wave and
    // kind 1 a bus, each shown with name, id, width and its changes as time=value. Any other kind
    // prints "?". Children are joined by single blanks, so an element without children renders as
    // an empty string.
    QStringList parts;
    for (const Element *c : e->children) {
        if (c->kind == 0) {
            parts << QStringLiteral("S:%1:%2{%3}").arg(c->type, c->id, describe(c));
        } else {
            QStringList changes;
            for (const ValueChange *v : c->changes)
                changes << QStringLiteral("%1=%2").arg(v->time).arg(v->value);
            parts << QStringLiteral("%1:%2:%3:%4[%5]")
                         .arg(c->kind == 2 ? "W" : c->kind == 1 ? "B" : "?", c->name, c->id)
                         .arg(c->width)
                         .arg(changes.join(','));
        }
    }
    return parts.join(' ');
}

QString describe(const VcdFile &f)
{
    // Number and unit are joined with no blank, so 1 and "ns" give "1ns". As the rows show, a dump
    // without a time scale gives number 1 and an empty unit, so just "1". A null root prints
    // <null>.
    return QStringLiteral("%1%2 %3..%4 %5")
        .arg(f.timescaleNumber)
        .arg(f.timescaleUnit)
        .arg(f.firstTime)
        .arg(f.lastTime)
        .arg(f.root ? describe(f.root) : QStringLiteral("<null>"));
}

// Takes one child per step, matching a scope by id and any other element by name. When several
// children match a step the last one wins. A step that matches nothing yields nullptr.
const Element *find(const Element *e, const QStringList &path)
{
    for (const QString &step : path) {
        const Element *next = nullptr;
        for (const Element *c : e->children)
            if ((c->kind == 0 ? c->id : c->name) == step)
                next = c;
        if (!next)
            return nullptr;
        e = next;
    }
    return e;
}

} // namespace

// Each test writes its dump through write and loads it into a fresh VcdFile, except
// secondLoadReplacesTheTree and stopsWhereTimeGoesBack, which reload the same object.
class TestVcdFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reader_data();
    void reader();
    void oneBitVectorForms_data();
    void oneBitVectorForms();
    void stopsWhereTimeGoesBack_data();
    void stopsWhereTimeGoesBack();
    void sameCodeSharesRecords();
    void wavesListInDeclarationOrder();
    void unreadablePathGivesEmptyTree();
    void secondLoadReplacesTheTree();
    void badInput_data();
    void badInput();
    void writingStyles_data();
    void writingStyles();
    void realDumpFromVvp();
    void reformattedDumpReadsTheSame();

private:
    QString write(const QByteArray &text, const QString &name = QStringLiteral("t.vcd"));
    // Compiles and runs a test bench with iverilog and vvp; the dump's path,
    // or an empty string with the reason in *error. The last change comes
    // `tail` ns after the others.
    QString vvpDump(int tail, QString *error);
    // Replaced before every test function by init, so files of different tests never meet.
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls init before each test function. Resetting the pointer destroys the previous
// directory, which QTemporaryDir removes with its files.
void TestVcdFile::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

// Returns the full path. A failed open or short write ends the whole run through qFatal rather
// than failing one test. WriteOnly truncates, so a second write under the same name replaces the
// first.
QString TestVcdFile::write(const QByteArray &text, const QString &name)
{
    const QString path = dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Six lines: a 1ns time scale, scope top holding one-bit clk with code ! and eight-bit data with
// code #, then the end of definitions. The line count matters to the stop-line numbers below.
static const char header[] = "$timescale 1ns $end\n"
                             "$scope module top $end\n"
                             "$var wire 1 ! clk $end\n"
                             "$var reg 8 # data [7:0] $end\n"
                             "$upscope $end\n"
                             "$enddefinitions $end\n";
// describe output for header, with %1 and %2 taking the changes of clk and data.
static const char headerTree[] = "S:module:top{W:clk:!:1[%1] B:data[7:0]:#:8[%2]}";

void TestVcdFile::reader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    const QByteArray h(header);
    auto tree = [](const QString &clk, const QString &data) { return QString(headerTree).arg(clk, data); };

    // Binary vector values are shown in hex without leading zeros: b00001010 gives A and b11111111
    // gives FF.
    QTest::newRow("scalar, vector and time stamps")
        << h + "#0\n$dumpvars\n0!\nb00001010 #\n$end\n#10\n1!\n#25\nb11111111 #\n0!\n"
        << "1ns 0..25 " + tree("0=0,10=1,25=0", "0=A,25=FF");
    QTest::newRow("no timescale") << QByteArray("$var wire 1 ! a $end\n$enddefinitions $end\n#3\n1!\n")
                                  << "1 3..3 W:a:!:1[3=1]";
    QTest::newRow("two-line timescale")
        << QByteArray("$timescale\n  100ps\n$end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n")
        << "100ps 0..0 W:a:!:1[0=1]";
    QTest::newRow("timescale on three lines with a tab")
        << QByteArray("$timescale\n\t1ps\n$end\n$enddefinitions $end\n") << "1ps 0..0 ";
    QTest::newRow("one-line timescale with a blank inside")
        << QByteArray("$timescale 10 ps $end\n$enddefinitions $end\n") << "10ps 0..0 ";
    QTest::newRow("value line holding $end keeps the next $scope")
        << QByteArray("$timescale\n 1us $end\n$scope module m $end\n$var wire 1 ! a $end\n$upscope $end\n"
                      "$enddefinitions $end\n#1\n0!\n")
        << "1us 1..1 S:module:m{W:a:!:1[1=0]}";
    QTest::newRow("indented header lines")
        << QByteArray("  $scope module top $end\n  $var wire 1 ! clk $end\n\t$var wire 1 \" b $end\n"
                      "$upscope $end\n$enddefinitions $end\n#0\n1!\n")
        << "1 0..0 S:module:top{W:clk:!:1[0=1] W:b:\":1[]}";
    // The line "11" reads as value 1 for code 1, which no variable has, so it is dropped.
    QTest::newRow("two blanks between tokens")
        << QByteArray("$var wire  1 ! clk $end\n$enddefinitions $end\n#0\n11\n1!\n")
        << "1 0..0 W:clk:!:1[0=1]";
    QTest::newRow("range after the name") << QByteArray("$var reg 4 # cnt [3:0] $end\n$enddefinitions $end\n#0\nb101 #\n")
                                          << "1 0..0 B:cnt[3:0]:#:4[0=5]";
    // A size that is no number gives width 0, and the variable becomes a Wave, not a Bus.
    QTest::newRow("size not a number makes a wave of width 0")
        << QByteArray("$var wire w ! a $end\n$enddefinitions $end\n#0\n1!\n") << "1 0..0 W:a:!:0[0=1]";
    QTest::newRow("vector line for a wave taken, scalar line for a bus dropped")
        << h + "#0\nb1 !\n1#\n0!\nb1 #\n" << "1ns 0..0 " + tree("0=1,0=0", "0=1");
    // As these rows show, a binary value that fits in 32 bits becomes hex: 32 ones give FFFFFFFF
    // and 40 digits ending in 101 give 5. A larger one, a one followed by 32 zeros, keeps its
    // digits. Text holding x, z or other digits stays as written without the b or B, and an empty
    // value stays empty.
    QTest::newRow("vector values")
        << QByteArray("$var reg 40 # v $end\n$enddefinitions $end\n"
                      "#0\nb0 #\n#1\nb11111111111111111111111111111111 #\n#2\nb100000000000000000000000000000000 #\n"
                      "#3\nb0000000000000000000000000000000000000101 #\n#4\nbx01z #\n#5\nBXZ #\n#6\nb #\n#7\nb12 #\n#8\nB110 #\n")
        << "1 0..8 B:v:#:40[0=0,1=FFFFFFFF,2=100000000000000000000000000000000,3=5,4=x01z,5=XZ,6=,7=12,8=6]";
    QTest::newRow("scalars keep their case")
        << QByteArray("$var wire 1 ! a $end\n$enddefinitions $end\n#0\nx!\n#1\nX!\n#2\nz!\n#3\nZ!\n#4\n1!\n")
        << "1 0..4 W:a:!:1[0=x,1=X,2=z,3=Z,4=1]";
    // real and realtime variables are buses whatever their size. Their values keep the leading r
    // or R. A scalar line such as 1' is dropped for them.
    QTest::newRow("reals, size 1 too, are buses")
        << QByteArray("$var real 1 % r $end\n$var realtime 64 & rt $end\n$var real 1 ' q $end\n$enddefinitions $end\n"
                      "#0\nr1.5 %\nR-2e-3 &\n1'\n#4\nr0 %\n")
        << "1 0..4 B:r:%:1[0=r1.5,4=r0] B:rt:&:64[0=R-2e-3] B:q:':1[]";
    QTest::newRow("an empty line is white space")
        << h + "#0\n1!\n#10\n0!\n\n#20\n1!\n" << "1ns 0..20 " + tree("0=1,10=0,20=1", "");
    QTest::newRow("no time stamp: the changes are at time 0") << h + "$dumpvars\n1!\n" << "1ns 0..0 " + tree("0=1", "");
    QTest::newRow("empty line before the first stamp")
        << h + "\n#0\n1!\n" << "1ns 0..0 " + tree("0=1", "");
    // The 1! inside the $comment block is not recorded. Only the change after #7 is, so the first
    // time is 7, not 0.
    QTest::newRow("lines before the first stamp are passed over")
        << h + "$comment\n1!\n$end\n#7\n1!\n" << "1ns 7..7 " + tree("7=1", "");
    // Stamps and the first and last times are kept as 64-bit numbers: 9000000000 does not wrap.
    QTest::newRow("time stamps past 32 bits")
        << h + "#0\n0!\n#3000000000\n1!\n#9000000000\n0!\n"
        << "1ns 0..9000000000 " + tree("0=0,3000000000=1,9000000000=0", "");
    // Without $enddefinitions the variables are still declared, but none of the changes after them
    // are recorded.
    QTest::newRow("no $enddefinitions") << h.left(h.indexOf("$enddefinitions")) + "#0\n1!\n"
                                        << "1ns 0..0 " + tree("", "");
    // An $upscope with no open scope is passed over. Variables declared outside any scope hang
    // directly under the root, in declaration order with the scopes.
    QTest::newRow("$upscope at the top and variables outside scopes")
        << QByteArray("$upscope $end\n$var wire 1 ! a $end\n$scope module m $end\n$upscope $end\n$upscope $end\n"
                      "$var wire 1 \" b $end\n$enddefinitions $end\n#0\n1!\n0\"\n")
        << "1 0..0 W:a:!:1[0=1] S:module:m{} W:b:\":1[0=0]";
    QTest::newRow("unknown codes are dropped") << h + "#0\n1?\nb1 ?\nr1 ?\n1!\n" << "1ns 0..0 " + tree("0=1", "");
    QTest::newRow("indented value lines") << h + "#0\n 1!\n\t0!\n1!\n" << "1ns 0..0 " + tree("0=1,0=0,0=1", "");
    // u, h and - are no scalar values, so those lines are dropped. A vector line keeps bu as u.
    // The 1! inside $dumpall is recorded.
    QTest::newRow("unknown value characters are passed over")
        << h + "#0\nu!\nh!\n-!\nbu #\n$dumpall\n1!\n$end\n" << "1ns 0..0 " + tree("0=1", "0=u");

    // Digits written after Python's "0b" prefix, as PyMTL writes every vector.
    auto prefixed = [](const char *values) {
        return QByteArray("$scope module top $end\n$var wire 1 ! clk $end\n$var reg 8 # d [7:0] $end\n"
                          "$var reg 40 $ w [39:0] $end\n$upscope $end\n$enddefinitions $end\n") +
               values;
    };
    // Renders the tree of prefixed for a last time and the change lists of clk, d and w.
    auto prefixedTree = [](int last, const char *clk, const char *d, const char *w) {
        return QStringLiteral("1 0..%1 S:module:top{W:clk:!:1[%2] B:d[7:0]:#:8[%3] B:w[39:0]:$:40[%4]}")
            .arg(last)
            .arg(clk, d, w);
    };

    // After the prefix the same rules apply: eight ones give FF. The 40-digit value does not fit
    // in 32 bits and keeps its digits, while b0b101 gives 5.
    QTest::newRow("0b prefix: 1, 8 and 40 bits")
        << prefixed("#0\nb0b0 !\nb0b00001010 #\nb0b1111111100000000000000000000000000000001 $\n"
                    "#5\nb0b1 !\nb0b11111111 #\nb0b101 $\n")
        << prefixedTree(5, "0=0,5=1", "0=A,5=FF", "0=1111111100000000000000000000000000000001,5=5");
    QTest::newRow("0b prefix: x and z after it")
        << prefixed("#0\nb0bx !\nb0bx1 #\nb0bz $\n#1\nb0bZ !\nb0bX0z1 #\nb0b0 $\n")
        << prefixedTree(1, "0=x,1=Z", "0=x1,1=X0z1", "0=z,1=0");
    QTest::newRow("0b prefix: with and without it, B too")
        << prefixed("#0\nb0 !\nB0b101 #\nb0b0 $\n#2\nB0b1 !\nb1 #\nb11 $\n#4\nb0b01 !\nb0b0000 #\n")
        << prefixedTree(4, "0=0,2=1,4=1", "0=5,2=1,4=0", "0=0,2=3");
    // A prefix followed by nothing, by q or by 2 is kept as part of the value for vectors (0b,
    // 0bq, 0b2). Capital 0B is no prefix. For one-bit clk all these lines are dropped, leaving
    // only 0=0.
    QTest::newRow("0b prefix: no digit after it keeps the value")
        << prefixed("#0\nb0 !\nb0 #\nb0 $\n#1\nb0b !\nb0b #\nb0bq $\n#2\nb0B1 !\nb0B1 #\nb0b2 $\n")
        << prefixedTree(2, "0=0", "0=0,1=0b,2=0B1", "0=0,1=0bq,2=0b2");
    // Only the first 0b goes: b0b0b1 leaves 0b1, which a vector keeps and one-bit clk drops.
    // b0b0b0b1 leaves 0b0b1.
    QTest::newRow("0b prefix: one taken off only")
        << prefixed("#0\nb0b0b1 !\nb0b0b1 #\nb0b0b0b1 $\n#1\nb0b00b1 #\n")
        << prefixedTree(1, "", "0=0b1,1=00b1", "0=0b0b1");
    QTest::newRow("0b prefix: reals keep their text")
        << QByteArray("$var real 64 % r $end\n$enddefinitions $end\n#0\nr0b1 %\n") << "1 0..0 B:r:%:64[0=r0b1]";

    // What simulators write: dated headers, comments, every scope kind,
    // events, integers, parameters, CRLF, multi-character codes, dump blocks.
    QTest::newRow("simulator header and dump blocks")
        << QByteArray("$date\r\n\tMon Jan  1 00:00:00 2024\r\n$end\r\n$version\r\n\tSome Simulator 1.0\r\n$end\r\n"
                      "$comment\r\n\tany $var wire 1 ! x $end text\r\n$end\r\n"
                      "$timescale\r\n\t1ps\r\n$end\r\n"
                      "$scope module tb $end\r\n"
                      "$var event 1 ! ev $end\r\n"
                      "$var integer 32 \"! i [31:0] $end\r\n"
                      "$var parameter 8 #~ P [7:0] $end\r\n"
                      "$scope task t $end\r\n$var reg 2 ab v [1:0] $end\r\n$upscope $end\r\n"
                      "$scope function f $end\r\n$upscope $end\r\n"
                      "$scope begin blk $end\r\n$scope fork fk $end\r\n$var wire 1 abc w $end\r\n$upscope $end\r\n$upscope $end\r\n"
                      "$upscope $end\r\n"
                      "$enddefinitions $end\r\n"
                      "#0\r\n$dumpvars\r\nb11111111111111111111111111111101 \"!\r\nb101 #~\r\nbxZ ab\r\nZabc\r\n$end\r\n"
                      "#5\r\n1!\r\n$dumpoff\r\nbx \"!\r\nxabc\r\n$end\r\n#9\r\n$dumpon\r\nb11 ab\r\n1abc\r\n$end\r\n"
                      "#12\r\n$dumpall\r\nb0 ab\r\n$end\r\n")
        << "1ps 0..12 S:module:tb{W:ev:!:1[5=1] B:i[31:0]:\"!:32[0=FFFFFFFD,5=x] B:P[7:0]:#~:8[0=5] "
           "S:task:t{B:v[1:0]:ab:2[0=xZ,9=3,12=0]} S:function:f{} "
           "S:begin:blk{S:fork:fk{W:w:abc:1[0=Z,5=x,9=1]}}}";
}

// Loads each row's text and compares the whole rendering in one string.
void TestVcdFile::reader()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    VcdFile f;
    f.load(write(text));
    QCOMPARE(describe(f), expected);
}

// One-bit variables whose changes are written as vectors, as many tools
// write every value: each form, change by change.
void TestVcdFile::oneBitVectorForms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    auto dump = [](const char *vars, const char *values) {
        return QByteArray("$timescale 1ns $end\n$scope module top $end\n") + vars +
               "$upscope $end\n$enddefinitions $end\n" + values;
    };
    const char clk[] = "$var wire 1 ! clk $end\n";

    // A one-bit variable takes b0, b1 and B1 lines as its value 0 or 1.
    QTest::newRow("0 and 1 toggle a clock")
        << dump(clk, "#0\n$dumpvars\nb0 !\n$end\n#5\nb1 !\n#10\nb0 !\n#15\nB1 !\n")
        << "1ns 0..15 S:module:top{W:clk:!:1[0=0,5=1,10=0,15=1]}";
    QTest::newRow("x and z keep their case")
        << dump(clk, "#0\nbx !\n#1\nbX !\n#2\nbz !\n#3\nbZ !\n#4\nb1 !\n")
        << "1ns 0..4 S:module:top{W:clk:!:1[0=x,1=X,2=z,3=Z,4=1]}";
    // Any run of leading zeros is passed over, keeping the last digit: b0000x gives x and b0Z
    // gives Z.
    QTest::newRow("leading zeros give the last digit")
        << dump(clk, "#0\nb01 !\n#1\nb00 !\n#2\nb0000x !\n#3\nb0Z !\n#4\nb00000000000000000000000000000000001 !\n")
        << "1ns 0..4 S:module:top{W:clk:!:1[0=1,1=0,2=x,3=Z,4=1]}";
    // Any value of more than one significant digit (b10, b11, bx0, bz1, b0101) is dropped for a
    // one-bit variable, so only 0 at time 0 and 1 at time 6 remain.
    QTest::newRow("a wider value is dropped")
        << dump(clk, "#0\nb0 !\n#1\nb10 !\n#2\nb11 !\n#3\nbx0 !\n#4\nbz1 !\n#5\nb0101 !\n#6\nb1 !\n")
        << "1ns 0..6 S:module:top{W:clk:!:1[0=0,6=1]}";
    QTest::newRow("no digits and other characters are dropped for one bit")
        << dump(clk, "#0\nb1 !\n#1\nb !\n#2\nb2 !\n#3\nbu !\n#4\nb0h !\n#5\nb0 !\n")
        << "1ns 0..5 S:module:top{W:clk:!:1[0=1,5=0]}";
    QTest::newRow("scalar and vector lines mixed")
        << dump(clk, "#0\n0!\n#1\nb1 !\n#2\nx!\n#3\nb0 !\n#4\n1!\n")
        << "1ns 0..4 S:module:top{W:clk:!:1[0=0,1=1,2=x,3=0,4=1]}";
    QTest::newRow("a one-bit range is one bit")
        << dump("$var reg 1 # q [0:0] $end\n", "#0\nb0 #\n#3\nb1 #\n")
        << "1ns 0..3 S:module:top{W:q[0:0]:#:1[0=0,3=1]}";
    QTest::newRow("a scalar line for a vector is dropped")
        << dump("$var reg 8 # d [7:0] $end\n", "#0\nb0 #\n#1\n1#\n#2\nb101 #\n#3\nz#\n")
        << "1ns 0..3 S:module:top{B:d[7:0]:#:8[0=0,2=5]}";
    // A width-0 variable takes b with no digits as an empty value at each occurrence (two at time
    // 5) and b1 as 1. One-bit clk drops b without digits.
    QTest::newRow("width 0 keeps b without digits as an empty value")
        << dump("$var wire 0 $ p $end\n$var wire 1 ! clk $end\n",
                "#0\n$dumpvars\nb $\nb0 !\n$end\n#5\nb $\nb !\nb $\nb1 !\n#8\nb1 $\n")
        << "1ns 0..8 S:module:top{W:p:$:0[0=,5=,5=,8=1] W:clk:!:1[0=0,5=1]}";
    // Both scopes declare the same codes, so each pair of variables lists identical changes. b01
    // for width-0 e gives 1.
    QTest::newRow("shared codes list the same changes")
        << QByteArray("$scope module a $end\n$var wire 1 ! clk $end\n$var wire 0 % e $end\n$upscope $end\n"
                      "$scope module b $end\n$var wire 1 ! clk $end\n$var wire 0 % f $end\n$upscope $end\n"
                      "$enddefinitions $end\n#0\nb0 !\nb %\n#5\nb1 !\nb01 %\n")
        << "1 0..5 S:module:a{W:clk:!:1[0=0,5=1] W:e:%:0[0=,5=1]} S:module:b{W:clk:!:1[0=0,5=1] W:f:%:0[0=,5=1]}";
    // Code ! is both one-bit bit and four-bit nib. b1 gives 1 to both. b0101 is too wide for bit
    // but gives 5 to nib. b0000 gives 0 to both. The scalar 1! reaches bit only. bx gives x to
    // both.
    QTest::newRow("a code of a one-bit variable and a vector")
        << dump("$var wire 1 ! bit $end\n$var reg 4 ! nib [3:0] $end\n",
                "#0\nb1 !\n#1\nb0101 !\n#2\nb0000 !\n#3\n1!\n#4\nbx !\n")
        << "1ns 0..4 S:module:top{W:bit:!:1[0=1,2=0,3=1,4=x] B:nib[3:0]:!:4[0=1,1=5,2=0,4=x]}";
}

void TestVcdFile::oneBitVectorForms()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    VcdFile f;
    f.load(write(text));
    // Every pair of waves with the same id, each wave with itself included, must hold equal change
    // lists that pass sharesTrackWith.
    QCOMPARE(describe(f), expected);
    // Variables of one code and kind list the very same records.
    for (const Element *a : f.waves)
        for (const Element *b : f.waves)
            if (a->id == b->id)
                QVERIFY2(a->changes == b->changes && a->changes.sharesTrackWith(b->changes), qPrintable(a->name));
}

// A time stamp that goes back stops loading there: what came before stays
// in time order, and the file tells where it stopped and why.
void TestVcdFile::stopsWhereTimeGoesBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // line is the 1-based line of the stamp where loading stopped, or 0 when it did not stop.
    // stamp is that stamp's text. read tells whether the stamp was read as a number.
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("read");
    const QByteArray h(header); // six lines
    auto tree = [](const QString &clk, const QString &data) { return QString(headerTree).arg(clk, data); };

    // An equal stamp is not a step back: both changes at 10 are kept and no stop is reported.
    QTest::newRow("read to the end") << h + "#0\n1!\n#10\n0!\n#10\n1!\n"
                                     << "1ns 0..10 " + tree("0=1,10=0,10=1", "") << qint64(0) << QString() << false;
    QTest::newRow("back by one step")
        << h + "#0\n1!\nb1 #\n#100\n0!\n#50\n1!\n#200\nb10 #\n"
        << "1ns 0..100 " + tree("0=1,100=0", "0=1") << qint64(12) << "#50" << true;
    QTest::newRow("back to a negative time")
        << h + "#3\n1!\n#-2\n0!\n" << "1ns 3..3 " + tree("3=1", "") << qint64(9) << "#-2" << true;
    QTest::newRow("back before changes without a time stamp")
        << h + "$dumpvars\n1!\n$end\n#-1\n0!\n" << "1ns 0..0 " + tree("0=1", "") << qint64(10) << "#-1" << true;
    QTest::newRow("CRLF, blank lines and several stamps on a line")
        << QByteArray("$var wire 1 ! a $end\r\n$enddefinitions $end\r\n\r\n#0 1!\r\n\r\n#7 0! #8 1! #6 0!\r\n")
        << "1 0..8 W:a:!:1[0=1,7=0,8=1]" << qint64(6) << "#6" << true;
    QTest::newRow("written with leading zeros")
        << h + "#0100\n1!\n#050\n0!\n" << "1ns 100..100 " + tree("100=1", "") << qint64(9) << "#050"
        << true;
    QTest::newRow("a stamp too big for 64 bits reads as 0")
        << h + "#0\n1!\n#12\n0!\n#99999999999999999999\n1!\n" << "1ns 0..12 " + tree("0=1,12=0", "") << qint64(11)
        << "#99999999999999999999" << false;
    QTest::newRow("a stamp that is no number reads as 0")
        << h + "#4\n1!\n#4s\n0!\n" << "1ns 4..4 " + tree("4=1", "") << qint64(9) << "#4s" << false;
    const QByteArray longStamp = "#" + QByteArray(100, '9');
    QTest::newRow("a long stamp is cut for the message")
        << h + "#1\n1!\n" + longStamp + "\n0!\n" << "1ns 1..1 " + tree("1=1", "") << qint64(9)
        << QString(longStamp.left(40)) + QChar(0x2026) << false;

    // More than one block of the reader: the line is counted over all of them.
    QByteArray big = h;
    // Each step adds the two lines #i and i%2!, about 12 bytes. The assertion below makes sure the
    // text is over 5 MiB, so the stamp lies past the reader's first block.
    const int steps = 600000;
    big.reserve(big.size() + steps * 12 + 8);
    for (int i = 0; i < steps; ++i) {
        char line[32];
        big.append(line, std::snprintf(line, sizeof line, "#%d\n%d!\n", i, i % 2));
    }
    QVERIFY(big.size() > (4 << 20) + (1 << 20));
    big += "#5\n1!\n";
    QTest::newRow("past the first block read")
        << big << QString() << qint64(6 + 2 * steps + 1) << "#5" << true;
}

void TestVcdFile::stopsWhereTimeGoesBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    VcdFile f;
    f.load(write(text));
    // An empty expected skips the comparison, as in the row past the first block.
    if (!expected.isEmpty())
        QCOMPARE(describe(f), expected);
    QTEST(f.stopLine, "line");
    QTEST(f.stopStamp, "stamp");
    QTEST(f.stopTimeRead, "read");
    // Whatever was kept must be in time order, and no change may lie past lastTime.
    for (const Element *w : f.waves) {
        for (int i = 1; i < w->changes.size(); ++i)
            QVERIFY(w->changes.at(i - 1)->time <= w->changes.at(i)->time);
        if (!w->changes.isEmpty())
            QVERIFY(w->changes.last()->time <= f.lastTime);
    }
    // Loaded again from a sound file, nothing of the stop is left.
    f.load(write(QByteArray(header) + "#0\n1!\n", QStringLiteral("sound.vcd")));
    QCOMPARE(f.stopLine, qint64(0));
    QVERIFY(f.stopStamp.isEmpty());
}

void TestVcdFile::sameCodeSharesRecords()
{
    VcdFile f;
    // clk in a and b shares code !, and n in b and m in c share code #.
    f.load(write("$scope module a $end\n$var wire 1 ! clk $end\n$upscope $end\n"
                 "$scope module b $end\n$var wire 1 ! clk $end\n$var reg 4 # n $end\n$upscope $end\n"
                 "$scope module c $end\n$var reg 4 # m $end\n$upscope $end\n"
                 "$enddefinitions $end\n#0\n0!\nb1 #\n#5\n1!\nb10 #\n"));
    const Element *a = find(f.root, {"a", "clk"});
    const Element *b = find(f.root, {"b", "clk"});
    QVERIFY(a && b && a != b);
    QCOMPARE(a->changes.size(), 2);
    QCOMPARE(a->changes, b->changes); // the very same records
    QCOMPARE(find(f.root, {"b", "n"})->changes, find(f.root, {"c", "m"})->changes);
    // waveIds lists one entry per wave, so the two clk waves give two "!" entries. The four-bit
    // buses are not listed.
    QCOMPARE(f.waveIds, (QStringList{"!", "!"}));
    QCOMPARE(a->changes.at(1), b->changes.at(1));
    QCOMPARE(a->changes.at(1)->value, QStringLiteral("1"));

    // Adding to one of them leaves the other as it was.
    const_cast<Element *>(a)->addValue(9, "x");
    QCOMPARE(a->valueAt(9), QStringLiteral("x"));
    QCOMPARE(b->valueAt(9), QStringLiteral("1"));
    QCOMPARE(a->changes.at(1), b->changes.at(1));
}

void TestVcdFile::wavesListInDeclarationOrder()
{
    VcdFile f;
    // Only one-bit and width-0 variables become Wave objects in waves. The three-bit v is a Bus
    // and stays out of the list.
    f.load(write("$var wire 1 ! a $end\n$var reg 3 # v $end\n$scope module m $end\n$var wire 1 \" b $end\n"
                 "$var wire 0 $ c $end\n$upscope $end\n$enddefinitions $end\n"));
    QCOMPARE(f.waves.size(), 3);
    QStringList names;
    for (const Element *w : f.waves) {
        QVERIFY(qobject_cast<const Wave *>(w));
        names << w->name;
    }
    QCOMPARE(names, (QStringList{"a", "b", "c"}));
    QCOMPARE(f.waveIds, (QStringList{"!", "\"", "$"}));
    QVERIFY(qobject_cast<const Bus *>(find(f.root, {"v"})));
    // The root has kind -1 and id "id". A scope is found by its id, while its name field holds
    // "name".
    QCOMPARE(f.root->kind, -1);
    QCOMPARE(f.root->id, QStringLiteral("id"));
    QCOMPARE(find(f.root, {"m"})->name, QStringLiteral("name"));
}

void TestVcdFile::unreadablePathGivesEmptyTree()
{
    VcdFile missing;
    // A missing file still gives a root with no children and records the path.
    missing.load(dir->filePath("none.vcd"));
    QVERIFY(missing.root);
    QVERIFY(missing.root->children.isEmpty());
    QCOMPARE(missing.path, dir->filePath("none.vcd"));

    // A directory with a .vcd name cannot be read as a dump and leaves lastTime at 0.
    QVERIFY(QDir(dir->path()).mkdir("folder.vcd"));
    VcdFile folder;
    folder.load(dir->filePath("folder.vcd"));
    QVERIFY(folder.root);
    QVERIFY(folder.root->children.isEmpty());
    QCOMPARE(folder.lastTime, qint64(0));

    const QString fifo = dir->filePath("pipe.vcd");
    QProcess mkfifo;
    mkfifo.start("mkfifo", {fifo});
    // The FIFO case runs only where mkfifo exists and succeeds within 10 seconds.
    if (mkfifo.waitForFinished(10000) && mkfifo.exitCode() == 0) {
        VcdFile pipe; // no writer: opening it would block for good
        pipe.load(fifo);
        QVERIFY(pipe.root);
        QVERIFY(pipe.root->children.isEmpty());
    }

    const QString locked = write(header);
    // Clearing all permissions makes the file unreadable for an ordinary user. When the probe
    // still opens it, QSKIP ends the test, since this last check cannot be made.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    VcdFile noRights;
    noRights.load(locked);
    QVERIFY(noRights.root);
    QVERIFY(noRights.root->children.isEmpty());
}

void TestVcdFile::secondLoadReplacesTheTree()
{
    VcdFile f;
    // One wave, clk, from the header.
    f.load(write(QByteArray(header) + "#0\n1!\n#4\n0!\n", "a.vcd"));
    QCOMPARE(f.waves.size(), 1);
    f.load(write("$timescale 1us $end\n$var wire 1 ! x $end\n$var wire 1 \" y $end\n$enddefinitions $end\n#2\n1\"\n", "b.vcd"));
    QCOMPARE(describe(f), QStringLiteral("1us 2..2 W:x:!:1[] W:y:\":1[2=1]"));
    QCOMPARE(f.waves.size(), 2);
    // A path that cannot be read keeps what was loaded.
    f.load(dir->filePath("none.vcd"));
    QCOMPARE(describe(f), QStringLiteral("1us 2..2 W:x:!:1[] W:y:\":1[2=1]"));
    // An empty name loads the stored path again.
    f.load(QString());
    QCOMPARE(f.path, dir->filePath("none.vcd"));
}

void TestVcdFile::badInput_data()
{
    QTest::addColumn<QByteArray>("text");
    // An empty expected only requires that the load finishes in time with a root. The time-order
    // check in badInput still runs.
    QTest::addColumn<QString>("expected"); // empty: only that it loads
    const QByteArray h(header);
    auto tree = [](const QString &clk, const QString &data) { return QString(headerTree).arg(clk, data); };

    // Codes and values made of control bytes, NUL among them. sizeof minus one keeps the embedded
    // NULs and drops only the terminator, which a plain char pointer conversion would cut at the
    // first NUL.
    static const char nulText[] = "$var wire 1 \0 n $end\n$var reg 4 \x01\0 v $end\n$enddefinitions $end\n#0\n1\0\nb1 \x01\0\n";
    QTest::newRow("empty file") << QByteArray() << "1 0..0 ";
    // The text breaks off after "da", which becomes the name of an eight-bit bus with no changes.
    QTest::newRow("cut inside the header")
        << QByteArray("$scope module top $end\n$var wire 1 ! clk $end\n$var reg 8 # da") << "1 0..0 S:module:top{W:clk:!:1[] B:da:#:8[]}";
    // Cut after the size: a one-bit wave with empty name and empty id.
    QTest::newRow("cut inside a $var line") << QByteArray("$var wire 1") << "1 0..0 W:::1[]";
    QTest::newRow("cut inside a value line") << h + "#0\n1!\nb101 #\n#10\n0!\nb1" << "1ns 0..10 " + tree("0=1,10=0", "0=5");
    QTest::newRow("cut inside a time stamp") << h + "#0\n1!\n#1" << "1ns 0..1 " + tree("0=1", "");
    QTest::newRow("unknown codes") << h + "#0\n1%\nb1 %%\n1!\n#1\nr1 !\n" << "1ns 0..1 " + tree("0=1", "");
    // The largest int is kept as the width. 99999999999 does not fit in an int and gives width 0,
    // so that variable is a Wave.
    QTest::newRow("width 2147483647")
        << QByteArray("$var reg 2147483647 # huge $end\n$enddefinitions $end\n#0\nb1 #\n") << "1 0..0 B:huge:#:2147483647[0=1]";
    QTest::newRow("width 99999999999")
        << QByteArray("$var reg 99999999999 # huge $end\n$enddefinitions $end\n#0\n1#\n") << "1 0..0 W:huge:#:0[0=1]";
    // A negative size is kept as written, and the variable is a Wave.
    QTest::newRow("negative width") << QByteArray("$var reg -5 # n $end\n$enddefinitions $end\n#0\n0#\n")
                                    << "1 0..0 W:n:#:-5[0=0]";
    QTest::newRow("time stamps going backwards")
        << h + "#0\n1!\n#10\n0!\n#5\n1!\n#20\n0!\n" << "1ns 0..10 " + tree("0=1,10=0", "");
    QTest::newRow("time stamp overflowing 64 bits")
        << h + "#0\n1!\n#12\n0!\n#99999999999999999999\n1!\n" << "1ns 0..12 " + tree("0=1,12=0", "");
    // #1x reads as 0, which is not below the current time 0, so loading goes on: 0! lands at 0 and
    // #3 sets the last time to 3. Compare #4s after #4, which stops the load.
    QTest::newRow("time stamp that is no number") << h + "#0\n1!\n#1x\n0!\n#3\n" << "1ns 0..3 " + tree("0=1,0=0", "");
    QTest::newRow("NUL in codes and values")
        << QByteArray(nulText, sizeof(nulText) - 1)
        << QStringLiteral("1 0..0 W:n:%1:1[0=1] B:v:%2:4[0=1]").arg(QChar(0)).arg(QString(QChar(1)) + QChar(0));

    // A fixed seed makes the noise the same on every run.
    QRandomGenerator random(1234);
    QByteArray noise(1 << 20, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    // With every newline turned into NUL, the whole megabyte is one line.
    noise.replace('\n', '\0');
    QTest::newRow("random bytes with NUL and no newline") << noise << "1 0..0 ";
    QTest::newRow("random bytes after the header") << h + "#0\n1!\n" + noise << QString();
    QByteArray lines = noise;
    // Puts a newline every 1 to 60 bytes, cutting the noise into short lines.
    for (int i = 0; i < lines.size(); i += 1 + int(random.bounded(60)))
        lines[i] = '\n';
    QTest::newRow("random lines") << lines << QString();
    QTest::newRow("random lines after the header") << h + "#0\n1!\n" + lines << QString();

    const QByteArray tenMegabytes(10 << 20, '1');
    // h.mid(20) drops the 20-byte time scale line, so the expected rendering starts with plain 1
    // and not 1ns.
    QTest::newRow("one line of 10 MB in the header") << "$comment " + tenMegabytes + " $end\n" + h.mid(20) + "#0\n1!\n"
                                                     << "1 0..0 " + tree("0=1", "");
    QTest::newRow("one line of 10 MB as a vector value") << h + "#0\nb" + tenMegabytes + " #\n1!\n#5\n0!\n" << QString();
    QTest::newRow("one line of 10 MB without a newline") << QByteArray(10 << 20, 'b') << "1 0..0 ";
}

// Loads each row under a time limit, then checks the root exists, compares the rendering when one
// is given and makes sure every wave's changes are in time order.
void TestVcdFile::badInput()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    VcdFile f;
    QElapsedTimer timer;
    timer.start();
    f.load(write(text));
    // Far above what linear reading takes, far below a quadratic walk.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(f.root);
    if (!expected.isEmpty())
        QCOMPARE(describe(f), expected);
    // The 10 MiB value is kept whole as data's single change, and the clk changes after it are
    // still read: 0 from #5 holds at 7.
    if (QByteArray(QTest::currentDataTag()) == "one line of 10 MB as a vector value") {
        const Element *data = find(f.root, {"top", "data[7:0]"});
        QCOMPARE(data->changes.size(), 1);
        QCOMPARE(data->changes.first()->value.size(), 10 << 20);
        QCOMPARE(find(f.root, {"top", "clk"})->valueAt(7), QStringLiteral("0"));
    }
    // The noise after the header must not disturb the change read before it.
    if (QByteArray(QTest::currentDataTag()).startsWith("random bytes after")) {
        const Element *clk = find(f.root, {"top", "clk"});
        QVERIFY(!clk->changes.isEmpty());
        QCOMPARE(clk->changes.first()->value, QStringLiteral("1"));
    }
    for (const Element *w : f.waves)
        for (int i = 1; i < w->changes.size(); ++i)
            QVERIFY(w->changes.at(i - 1)->time <= w->changes.at(i)->time);
}

// The bench's time scale and precision, 1ns/1ps, make the dump count in picoseconds. a becomes 77
// at 10+10+20+10 ns plus tail, so a tail of 300 puts it at 350000 ps.
QString TestVcdFile::vvpDump(int tail, QString *error)
{
    const QString iverilog = QStandardPaths::findExecutable("iverilog");
    const QString vvp = QStandardPaths::findExecutable("vvp");
    if (iverilog.isEmpty() || vvp.isEmpty()) {
        *error = QStringLiteral("iverilog and vvp are needed");
        return QString();
    }
    const QString vcd = dir->filePath("tb.vcd");
    QFile source(dir->filePath("tb.v"));
    if (!source.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the test bench");
        return QString();
    }
    // %1 takes the dump path and %2 the tail delay.
    source.write(QStringLiteral(R"(`timescale 1ns/1ps
module counter(input clk, output reg [3:0] q);
  initial q = 0;
  always @(posedge clk) q <= q + 1;
endmodule
module tb;
  reg clk = 0;
  reg [7:0] a;
  reg [39:0] w;
  real r;
  reg en = 0;
  reg d = 1;
  wire t = en ? d : 1'bz;
  wire [3:0] q;
  counter u1(.clk(clk), .q(q));
  always #5 clk = ~clk;
  task settle; input [7:0] v; begin a = v; end endtask
  initial begin
    $dumpfile("%1");
    $dumpvars(0, tb);
    a = 8'bx; w = 40'hz; r = 1.5;
    #10 settle(8'hA5); w = 40'hFF_0000_0001; r = -2.5; en = 1;
    #10 $dumpoff;
    #20 a = 8'h3C;
    #10 $dumpon;
    #%2 a = 8'h77;
    #10 $finish;
  end
endmodule
)").arg(vcd).arg(tail).toUtf8());
    // Closed before compiling so the whole source is on disk when the compiler reads it.
    source.close();

    QProcess compile;
    compile.setWorkingDirectory(dir->path());
    compile.start(iverilog, {"-o", dir->filePath("tb.vvp"), source.fileName()});
    // Waits at most 60 seconds. A timeout or a non-zero exit reports the compiler's error output.
    if (!compile.waitForFinished(60000) || compile.exitCode() != 0) {
        *error = QStringLiteral("iverilog: ") + QString::fromLocal8Bit(compile.readAllStandardError());
        return QString();
    }
    QProcess run;
    run.setWorkingDirectory(dir->path());
    run.start(vvp, {"-n", dir->filePath("tb.vvp")});
    // A run that ends cleanly but writes no dump also counts as failure.
    if (!run.waitForFinished(60000) || run.exitCode() != 0 || !QFileInfo::exists(vcd)) {
        *error = QStringLiteral("vvp: ") + QString::fromLocal8Bit(run.readAllStandardError());
        return QString();
    }
    return vcd;
}


// Dumps as other simulators and tools write them: the same format with
// other white space, commands split over lines, initial values before the
// first time stamp, several changes on a line.
void TestVcdFile::writingStyles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // "scope.name@time=value", read with valueAt.
    QTest::addColumn<QStringList>("probes");

    QTest::newRow("blank lines between sections and time blocks")
        << QByteArray("$date\n   Tue Jan  2 10:00:00 2024\n$end\n\n$version\n   Tool 2.0\n$end\n\n"
                      "$timescale 1ps $end\n\n$scope module top $end\n$var wire 1 ! clk $end\n"
                      "$var wire 4 \" cnt [3:0] $end\n$upscope $end\n\n$enddefinitions $end\n\n"
                      "#0\n$dumpvars\n0!\nb0000 \"\n$end\n\n#5\n1!\n\n#10\n0!\nb0001 \"\n\n")
        << "1ps 0..10 S:module:top{W:clk:!:1[0=0,5=1,10=0] B:cnt[3:0]:\":4[0=0,10=1]}"
        << QStringList{"top.clk@0=0", "top.clk@7=1", "top.clk@99=0", "top.cnt[3:0]@9=0", "top.cnt[3:0]@10=1"};
    QTest::newRow("extra blanks, tabs and indentation in the header")
        << QByteArray("$timescale 1ns $end\n $scope module TOP $end\n  $var wire  1 +d clk $end\n"
                      "$var real    1  aaaah  wavelength       $end\n\t$var reg 8 %\tdata\t[7:0]\t$end\n"
                      " $upscope   $end\n$enddefinitions  $end\n#0\n1+d\nr0.5 aaaah\nb1010 %\n#20\n0+d\nr1e3 aaaah\n")
        << "1ns 0..20 S:module:TOP{W:clk:+d:1[0=1,20=0] B:wavelength:aaaah:1[0=r0.5,20=r1e3] B:data[7:0]:%:8[0=A]}"
        << QStringList{"TOP.clk@19=1", "TOP.clk@20=0", "TOP.wavelength@0=r0.5", "TOP.wavelength@25=r1e3",
                       "TOP.data[7:0]@25=A"};
    QTest::newRow("every command split over lines, $ inside texts")
        << QByteArray("$date\n\tMon Feb  5 2024\n\t$ 10:00\n$end\n$version Sim $Revision: 1.2 $ build $end\n"
                      "$comment\n  costs $5, see $HOME\n$end\n$timescale\n 10ps\n$end\n$scope\nmodule\ntop\n$end\n"
                      "$var\nwire\n1\n!\na\n$end\n$var reg\n  2 \"\n  b [1:0]\n$end\n$upscope\n$end\n"
                      "$enddefinitions\n$end\n#0\n1!\nb10\n\"\n#3\n0!\n")
        << "10ps 0..3 S:module:top{W:a:!:1[0=1,3=0] B:b[1:0]:\":2[0=2]}"
        << QStringList{"top.a@2=1", "top.a@3=0", "top.b[1:0]@3=2"};
    // Number and unit apart still give 1ns. Before the first change valueAt gives an empty string,
    // as the probe a@3= shows.
    QTest::newRow("number and unit of the time scale apart")
        << QByteArray("$timescale 1 ns $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#4\n1!\n")
        << "1ns 4..4 W:a:!:1[4=1]" << QStringList{"a@3=", "a@4=1"};
    QTest::newRow("initial values before the first time stamp")
        << QByteArray("$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                      "$var reg 8 # data [7:0] $end\n$upscope $end\n$enddefinitions $end\n"
                      "$dumpvars\n1!\nb00000011 #\n$end\n#100\n0!\n#200\nb11111111 #\n")
        << "1ns 0..200 S:module:top{W:clk:!:1[0=1,100=0] B:data[7:0]:#:8[0=3,200=FF]}"
        << QStringList{"top.clk@0=1", "top.clk@50=1", "top.clk@100=0", "top.data[7:0]@0=3", "top.data[7:0]@199=3",
                       "top.data[7:0]@200=FF"};
    // Declarations and changes can share a line: #1 1! 0" b11 # #2 0! b0 # holds two time blocks.
    QTest::newRow("several changes on a line, after the time stamp")
        << QByteArray("$timescale 1us $end $scope module la $end $var wire 1 ! d0 $end $var wire 1 \" d1 $end "
                      "$var wire 3 # bus $end $upscope $end $enddefinitions $end\n"
                      "#0 0! 1\" b101 #\n#1 1! 0\" b11 # #2 0! b0 #\n")
        << "1us 0..2 S:module:la{W:d0:!:1[0=0,1=1,2=0] W:d1:\":1[0=1,1=0] B:bus:#:3[0=5,1=3,2=0]}"
        << QStringList{"la.d0@0=0", "la.d0@1=1", "la.d0@2=0", "la.d1@0=1", "la.d1@2=0", "la.bus@0=5", "la.bus@1=3",
                       "la.bus@9=0"};
    QTest::newRow("CRLF, form feeds and blank lines")
        << QByteArray("$timescale 1ps $end\r\n\r\n$var wire 1 ! a $end\r\n$var wire 1 \" b $end\r\n\r\n"
                      "$enddefinitions $end\r\n\r\n#0\r\n\r\n1!\t0\"\r\n\f#7\r\n\r\n0! 1\"\r\n\r\n")
        << "1ps 0..7 W:a:!:1[0=1,7=0] W:b:\":1[0=0,7=1]" << QStringList{"a@6=1", "a@7=0", "b@6=0", "b@7=1"};
    // A $var line without its $end ends at the next $var, so both a and b are declared.
    QTest::newRow("a declaration without its $end")
        << QByteArray("$scope module top $end\n$var wire 1 ! a\n$var wire 1 \" b $end\n$upscope $end\n"
                      "$enddefinitions $end\n#0\n1!\n0\"\n")
        << "1 0..0 S:module:top{W:a:!:1[0=1] W:b:\":1[0=0]}" << QStringList{"top.a@0=1", "top.b@0=0"};
}

void TestVcdFile::writingStyles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QFETCH(QStringList, probes);
    VcdFile f;
    f.load(write(text));
    QCOMPARE(describe(f), expected);
    // For top.clk@7=1: at is 7 and eq is 9, so the path is {top, clk}, the time 7 and the value 1.
    for (const QString &probe : probes) {
        const int at = probe.indexOf('@');
        const int eq = probe.indexOf('=', at);
        const Element *e = find(f.root, probe.left(at).split('.'));
        QVERIFY2(e, qPrintable(probe));
        const qint64 time = probe.mid(at + 1, eq - at - 1).toLongLong();
        QCOMPARE(e->valueAt(time), probe.mid(eq + 1));
    }
}

void TestVcdFile::realDumpFromVvp()
{
    QString error;
    // A tail of 3000000 ns puts the last changes past 3000000000 ps, beyond any int.
    const QString vcd = vvpDump(3000000, &error);
    if (vcd.isEmpty())
        QSKIP(qPrintable(error));
    VcdFile f;
    f.load(vcd);
    // The dump counts in the bench's 1 ps precision, not its 1 ns unit.
    QCOMPARE(f.timescaleNumber, 1);
    QCOMPARE(f.timescaleUnit, QStringLiteral("ps"));
    QCOMPARE(f.firstTime, qint64(0));
    QVERIFY(f.lastTime >= 3000050000LL);

    const Element *clk = find(f.root, {"tb", "clk"});
    const Element *innerClk = find(f.root, {"tb", "u1", "clk"});
    const Element *a = find(f.root, {"tb", "a[7:0]"});
    const Element *w = find(f.root, {"tb", "w[39:0]"});
    const Element *r = find(f.root, {"tb", "r"});
    const Element *t = find(f.root, {"tb", "t"});
    const Element *q = find(f.root, {"tb", "u1", "q[3:0]"});
    const Element *task = find(f.root, {"tb", "settle"});
    QVERIFY(clk && innerClk && a && w && r && t && q && task);
    QCOMPARE(find(f.root, {"tb", "u1"})->type, QStringLiteral("module"));
    QCOMPARE(task->type, QStringLiteral("task"));
    QVERIFY(find(task, {"v[7:0]"}));

    // The nested module's clock is the same signal: same records.
    QCOMPARE(clk->kind, 2);
    // The nested module's clock port is the same signal as tb.clk, so both list the same records.
    QCOMPARE(innerClk->changes, clk->changes);

    struct Expect
    {
        const Element *element;
        qint64 time;
        const char *value;
    };
    // Times are in ps. Between $dumpoff at 20 ns and $dumpon at 50 ns values read as x. The change
    // of a to 3C at 40 ns shows only at 50000. The 40-bit value does not fit in 32 bits and keeps
    // its binary digits.
    const Expect expected[] = {
        {clk, 0, "0"}, {clk, 4999, "0"}, {clk, 5000, "1"}, {clk, 10000, "0"},
        {clk, 25000, "x"},                        // dumping is off
        {clk, 3000045000LL, "1"}, {clk, 3000050000LL, "0"},
        {a, 0, "x"}, {a, 10000, "A5"}, {a, 20000, "x"}, {a, 45000, "x"}, {a, 50000, "3C"},
        {a, 3000049999LL, "3C"}, {a, 3000050000LL, "77"},
        {w, 0, "z"}, {w, 10000, "1111111100000000000000000000000000000001"},
        {r, 0, "r1.5"}, {r, 10000, "r-2.5"},
        {t, 0, "z"}, {t, 9999, "z"}, {t, 10000, "1"},
        {q, 0, "0"}, {q, 5000, "1"}, {q, 15000, "2"}, {q, 20000, "x"},
    };
    for (const Expect &e : expected)
        QVERIFY2(e.element->valueAt(e.time) == QLatin1String(e.value),
                 qPrintable(QStringLiteral("%1 at %2: %3").arg(e.element->name).arg(e.time).arg(e.element->valueAt(e.time))));
    // real r is a Bus, like every real variable.
    QCOMPARE(r->kind, 1);
    QCOMPARE(w->width, 40);
    QVERIFY(f.lastTime > std::numeric_limits<int>::max());
}

// The same dump with other white space reads the same: blank lines,
// indentation, tabs, several tokens on a line, commands split over lines.
void TestVcdFile::reformattedDumpReadsTheSame()
{
    QString error;
    // A tail of 300 ns puts a's last change at 350000 ps, which the check below looks for.
    const QString vcd = vvpDump(300, &error);
    if (vcd.isEmpty())
        QSKIP(qPrintable(error));
    QFile in(vcd);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    VcdFile reference;
    reference.load(vcd);
    const QString expected = describe(reference);
    QVERIFY(reference.waves.size() >= 5);
    QVERIFY(expected.contains("350000=77"));

    QList<QByteArray> tokens;
    // simplified collapses every run of white space into one blank, so splitting on blanks gives
    // the dump's tokens.
    for (const QByteArray &piece : original.simplified().split(' '))
        tokens << piece;
    static const char *const gaps[] = {" ", "  ", "\t", "\n", "\n\n", "\r\n", "\n\t  ", " \t\n\n  ", "\n\f\n", "\t\t"};
    const int gapCount = int(sizeof gaps / sizeof *gaps);
    // Seeds 1 to 20 each give a different but repeatable layout. About one gap in three is drawn
    // from gaps, which also holds the plain blank.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        QByteArray text;
        if (random.bounded(2))
            text += "\n\n  ";
        for (const QByteArray &t : qAsConst(tokens)) {
            text += t;
            // Mostly the plain blank, sometimes more: each seed gets its own mix.
            text += random.bounded(3) == 0 ? gaps[random.bounded(gapCount)] : " ";
        }
        VcdFile f;
        f.load(write(text, QStringLiteral("re%1.vcd").arg(seed)));
        // Each layout must render exactly as the dump written by vvp and give the same waveIds.
        QVERIFY2(describe(f) == expected, qPrintable(QStringLiteral("seed %1").arg(seed)));
        QCOMPARE(f.waveIds, reference.waveIds);
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, as no widgets are used here.
QTEST_GUILESS_MAIN(TestVcdFile)
#include "tst_vcdfile.moc"
