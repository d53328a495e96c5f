/*
 * Checks a constant-expression evaluator against iverilog, which is run on generated Verilog
 * modules. A fixed table, random texts and scopes of named parameters are each valued by the
 * evaluator, and the same texts go into modules that iverilog compiles and vvp runs; the $display
 * output is then compared. initTestCase sends every table text that has a value through iverilog
 * in a single batch and keeps the results in a map, which sameAsIverilog reads. The random tests
 * build texts with Texts from fixed seeds and keep only the texts the evaluator values. Other
 * tests check what missing() names, the nesting limit and very long texts.
 */
#include <QtTest>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "constantexpression.h"
#include "icarus.h"
#include "parametertext.h"

// The width evaluator against the real iverilog: every value it gives is
// the one iverilog computes for the same text. Parameters are worked out
// once each; texts nested or repeated without bound answer at once.
namespace {

// One table row: a data tag, the text, and the decimal text the evaluator must give. iverilog is
// asked only about rows whose value is not empty.
struct Case {
    const char *name;
    const char *text;
    const char *value; // empty: no value
};

// Rows are checked against iverilog only when their value is not empty, wherever they stand. So a
// row with an empty value checks the evaluator alone, even one placed above the "No value"
// comment.
const Case cases[] = {
    {"decimal with underscores", "1_000", "1000"},
    {"a trailing underscore", "12_", "12"},
    {"sized decimal", "8'd8", "8"},
    {"unsized hex", "'hFF", "255"},
    {"binary", "4'b1010", "10"},
    {"octal with a capital base", "'O17", "15"},
    {"blanks between size, base and digits", "8 'd 8", "8"},
    {"underscores between hex digits", "16'hF_F", "255"},
    {"a signed literal with its top bit set", "4'sd15 + 0", "-1"},
    {"signed hex", "4'shF", "-1"},
    {"powers grouped left to right", "2**3**2", "64"},
    {"a sign binds to its primary before a power", "-2 ** 2", "4"},
    {"a negative base to an odd power", "(-3) ** 3", "-27"},
    {"the base decides the sign of a power", "(-2) ** 'd3", "-8"},
    {"zero to the zero", "0 ** 0", "1"},
    {"a number to the zero in a sized sum", "2 ** 0 + 6'd16 ** 3", "4097"},
    {"one to a huge exponent", "1 ** 2147483647", "1"},
    {"the largest power in range", "3 ** 19", "1162261467"},
    {"the smallest number as a power", "(-2) ** 31", "-2147483648"},
    {"every level of precedence", "2 - 3 * 4 ** 2 % 7 << 1 + 1", "-16"},
    {"shifts left to right", "8 >> 1 << 2", "16"},
    {"a sum before a shift", "1 + 2 << 3", "24"},
    {"a shift amount of its own type", "1 << 2'd3", "8"},
    {"division towards zero", "-7 / 2", "-3"},
    {"a remainder takes the dividend's sign", "-7 % -2", "-1"},
    {"the smallest number's remainder by minus one", "(-2147483647 - 1) % -1", "0"},
    {"a negative number shifted left", "-1 << 31", "-2147483648"},
    {"a sign after an operator", "3 - -3", "6"},
    {"a sign on brackets", "-(-(-(3)))", "-3"},
    {"$clog2", "$clog2(9)", "4"},
    {"$clog2 of 0 and of 1", "$clog2(0) + $clog2(1)", "0"},
    {"$clog2 with a blank before the bracket", "$clog2 (8)", "3"},
    {"$clog2 of minus one", "$clog2(-1)", "32"},
    {"$clog2 of the smallest number", "$clog2(-2147483647 - 1)", "32"},
    {"$clog2 of a short negative number", "$clog2(-8'sd1)", "32"},
    {"$clog2 is a signed integer", "$clog2(4) - 3", "-1"},
    {"sized operands in an unsized context", "(8'd128 + 8'd128) / 2", "128"},
    {"a sized value in a wider sum", "4'd15 + 1 - 1", "15"},
    {"the largest number", "2147483647", "2147483647"},
    {"a signed unsized literal below zero", "'sd5 - 6", "-1"},
    {"a comparison", "1 < 2", "1"},
    {"comparisons below a sum", "1 + 2 <= 3", "1"},
    {"equality below relations", "1 < 2 == 2 > 1", "1"},
    {"a signed comparison", "-1 < 0", "1"},
    {"an unsigned comparison needs no sign", "4'd3 >= 2", "1"},
    {"case equality of numbers", "3 === 3", "1"},
    {"case inequality", "3 !== 4", "1"},
    {"logical and, or and not", "(1 && 0) || !0", "1"},
    {"a condition", "(16 <= 2) ? 1 : $clog2(16)", "4"},
    {"conditions group to the right", "0 ? 1 : 0 ? 2 : 3", "3"},
    {"a condition in a sum", "1 + (2 > 1 ? 4 : 8)", "5"},
    {"a choice of a signed and a sized number", "1 ? -1 : 4'd3", ""},
    {"a comparison used as a number", "(2 != 16) + 1", "2"},
    // No value: iverilog gives another number, x, or refuses the text.
    {"beyond 32 bits", "2147483648", ""},
    {"a product beyond 32 bits", "65536 * 65536", ""},
    {"a power beyond 32 bits", "2 ** 31", ""},
    {"a shift beyond 32 bits", "1 << 30 << 1", ""},
    {"below zero where it is unsigned", "'d5 - 6", ""},
    {"a sized product that wraps", "4'd8 * 4'd2", ""},
    {"a sized shift that loses bits", "8'd255 << 1", ""},
    {"a logical shift of a negative number", "-8 >> 1", ""},
    {"a negative shift amount", "1 << -1", ""},
    {"a signed hex that fills 32 bits", "'shFFFFFFFF", ""},
    {"division by zero", "1 / 0", ""},
    {"a remainder by zero", "1 % 0", ""},
    {"zero to a negative exponent", "0 ** -1", ""},
    {"a negative exponent, though a literal base gets 0", "2 ** -1", ""},
    {"a negative exponent on another base, which iverilog gets wrong", "$clog2(8) ** -2", ""},
    {"a negative exponent of one", "1 ** -5", ""},
    {"another base to the zero, which iverilog gives no bits", "(1 + 1) ** 0 + 6'd16 ** 3", ""},
    {"a sized base to the zero", "4'd2 ** 0", ""},
    {"x digits", "4'b1x10", ""},
    {"more than its size holds", "3'd8", ""},
    {"$clog2 of a wide negative number", "$clog2(-40'sd1)", ""},
    {"a sign on a sign", "- -3", ""},
    {"iverilog's increment", "3++3", ""},
    {"iverilog's decrement", "3--3", ""},
    {"a digit its base lacks", "4'b102", ""},
    {"an underscore first", "'h_F", ""},
    {"a blank after the quote", "8' d8", ""},
    {"a sign inside a literal", "8'd-1", ""},
    {"a size of zero", "0'd1", ""},
    {"a name that is no parameter", "W", ""},
    {"another function", "$bits(1)", ""},
    {"an arithmetic shift", "-8 >>> 1", ""},
    {"a bitwise and", "6 & 3", ""},
    {"a bitwise or beside a logical one", "1 | 0 || 1", ""},
    {"iverilog's &&&", "1 &&& 1", ""},
    {"a condition without its second choice", "1 ? 2", ""},
    {"a string", "\"ab\"", ""},
    {"a concatenation", "{2'b01, 2'b10}", ""},
    {"a replication", "{8{1'b0}}", ""},
    {"a real", "1.5", ""},
    {"an unclosed bracket", "(1 + 2", ""},
    {"nothing", "", ""},
};

// Value texts of iverilog for the texts, one localparam each, by $display.
QStringList iverilogValues(const QStringList &texts, QString *log)
{
    // QTemporaryDir removes the directory and its contents when it goes out of scope, so the
    // source and the compiled file last only for this call.
    QTemporaryDir dir;
    // Every text sits in one module as localparam P<i>. If iverilog refuses any one text, the
    // whole compile fails and the list comes back empty.
    QString source = "module values;\n";
    for (int i = 0; i < texts.size(); ++i)
        source += "  localparam P" + QString::number(i) + " = " + texts.at(i) + ";\n";
    source += "  initial begin\n";
    // The $display calls run in order inside one initial block, so output line i belongs to P<i>.
    // "%0d" prints the decimal value without padding.
    for (int i = 0; i < texts.size(); ++i)
        source += "    $display(\"%0d\", P" + QString::number(i) + ");\n";
    source += "  end\nendmodule\n";
    QFile file(dir.filePath("values.v"));
    // A failed open or write gives an empty list, which callers catch by comparing its size with
    // the number of texts.
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
        return {};
    file.close();
    // code starts at -1 rather than 0, so only an exit code reported as 0 passes the check. The
    // compiler's output goes into log, so a caller can print it when the list comes back short.
    int code = -1;
    *log = runProgram(QStandardPaths::findExecutable("iverilog"), {"-Wall", "-o", "values.vvp", "values.v"},
                      dir.path(), &code);
    if (code != 0)
        return {};
    const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", "values.vvp"}, dir.path(), &code);
    // SkipEmptyParts drops the empty piece after the last newline.
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // mid keeps at most one line per text. If vvp prints fewer lines, the caller's size check
    // fails.
    return code == 0 ? lines.mid(0, texts.size()) : QStringList();
}

// One scope: its parameters (NAME=value, as a block's Parameters names
// them) and a text in it.
struct Scoped {
    // Each entry has the form "NAME=value". iverilogScopedValues writes it unchanged after
    // "parameter", and namesOf splits it at the first '='.
    QStringList parameters;
    QString text;
};

// Maps each name to everything after its first '=', so "A=B==C" maps A to "B==C". An entry with no
// '=' gets an empty value, and when a name repeats, the last entry wins.
QMap<QString, QString> namesOf(const QStringList &parameters)
{
    QMap<QString, QString> names;
    for (const QString &entry : parameters)
        names.insert(entry.section('=', 0, 0), entry.section('=', 1));
    return names;
}

// Value texts of iverilog for the texts, each in a module of its own that
// declares its parameters as the generator writes them, by $display.
QStringList iverilogScopedValues(const QList<Scoped> &scopes, QString *log)
{
    QTemporaryDir dir;
    QString source;
    // Each scope gets a module s<i> that no other module instantiates, so iverilog elaborates
    // every one as a root and each displays its own V.
    for (int i = 0; i < scopes.size(); ++i) {
        source += "module s" + QString::number(i) + ";\n";
        for (const QString &entry : scopes.at(i).parameters)
            source += "  parameter " + entry + ";\n";
        // V is the scope's text, valued under that module's parameters.
        source += "  localparam V = " + scopes.at(i).text + ";\n";
        // Each output line starts with the scope's index, because root modules print in no fixed
        // order.
        source += "  initial $display(\"" + QString::number(i) + " %0d\", V);\nendmodule\n";
    }
    QFile file(dir.filePath("scopes.v"));
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
        return {};
    file.close();
    int code = -1;
    *log = runProgram(QStandardPaths::findExecutable("iverilog"), {"-Wall", "-o", "scopes.vvp", "scopes.v"},
                      dir.path(), &code);
    if (code != 0)
        return {};
    const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", "scopes.vvp"}, dir.path(), &code);
    if (code != 0)
        return {};
    // The modules run in no fixed order: each line names its own.
    QStringList values;
    // Every slot starts as a null string. A line whose first field is not an index in range is
    // ignored.
    for (int i = 0; i < scopes.size(); ++i)
        values << QString();
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        bool number = false;
        const int i = line.section(' ', 0, 0).toInt(&number);
        if (number && i >= 0 && i < scopes.size())
            values[i] = line.section(' ', 1);
    }
    // An empty string compares equal to a null one, so a scope that printed nothing empties the
    // whole list, and the caller's size check then fails.
    return values.contains(QString()) ? QStringList() : values;
}

// Values the text in a fresh ConstantExpression, so nothing worked out in one call carries over to
// the next. It gives the decimal text, or an empty string when value() returns false.
QString valueOf(const QString &text, const QMap<QString, QString> &names = {})
{
    ConstantExpression scope(names);
    qint64 v = 0;
    return scope.value(text, &v) ? QString::number(v) : QString();
}

// Joins times copies of piece with between between them. For example, repeated("1", 3, "+") gives
// "1+1+1", and times 0 gives an empty string.
QString repeated(const QString &piece, int times, const QString &between = QString())
{
    QStringList pieces;
    for (int i = 0; i < times; ++i)
        pieces << piece;
    return pieces.join(between);
}

// Random texts of the evaluator's grammar with small numbers and literals of
// every kind, comparisons and conditions among them. Exponents and shift amounts stay small: iverilog's own powers
// take a step per unit of the exponent.
class Texts
{
public:
    // A fixed seed makes every run draw the same texts, so a failing text can be reproduced.
    explicit Texts(quint32 seed)
        : random(seed)
    {
    }

    // Parameter names the leaves may be.
    QStringList names;

    // depth bounds the nesting. Each call returns a leaf at depth 0, or otherwise with odds of one
    // in four. Of the 14 choices, cases 0 to 6 each take one, and the eight values from 7 to 13
    // fall to the default arithmetic operators, so sums and products are the most common shape.
    QString expression(int depth)
    {
        if (depth == 0 || random.bounded(4) == 0)
            return leaf();
        switch (random.bounded(14)) {
        case 0:
            return "(" + expression(depth - 1) + ")";
        case 5: {
            static const char *const ops[] = {"<", "<=", ">", ">=", "==", "!=", "&&", "||"};
            // Comparisons and logical operators are wrapped in brackets, so their lower precedence
            // never captures the operators around them.
            return "(" + expression(depth - 1) + " " + ops[random.bounded(8)] + " " + expression(depth - 1) + ")";
        }
        case 6:
            // A condition binds loosest of all, so without its brackets it would take in the
            // surrounding operators.
            return "(" + expression(depth - 1) + " ? " + expression(depth - 1) + " : " + expression(depth - 1) + ")";
        case 1:
            // The sign is put on a bracket, so the text never contains "- -3" or "3--3", which the
            // table shows the evaluator refuses.
            return "-(" + expression(depth - 1) + ")";
        case 2:
            return "$clog2(" + expression(depth - 1) + ")";
        case 3:
            // The exponent comes from a short fixed list, never from a sub-expression, so powers
            // stay small.
            return expression(depth - 1) + " ** " + exponent();
        case 4:
            return expression(depth - 1) + (random.bounded(2) ? " << " : " >> ") + amount();
        default: {
            static const char *const ops[] = {"+", "-", "*", "/", "%"};
            const QString op = ops[random.bounded(5)];
            // These operands are left unbracketed, so the precedence and left-to-right grouping of
            // +, -, *, / and % are all exercised.
            return expression(depth - 1) + " " + op + " " + expression(depth - 1);
        }
        }
    }

private:
    // When names are set, a third of leaves are a parameter name, and a quarter of those carry a
    // sign. Otherwise n is between 0 and 19 and one of nine forms is drawn; cases 7 and 8 fall to
    // the plain decimal.
    QString leaf()
    {
        if (!names.isEmpty() && random.bounded(3) == 0) {
            const QString name = names.at(int(random.bounded(names.size())));
            return random.bounded(4) == 0 ? "-" + name : name;
        }
        const int n = random.bounded(20);
        switch (random.bounded(9)) {
        case 0:
            return "-" + QString::number(n);
        case 1:
            // Values up to 2^30 - 1 let sums, products and shifts pass 32 bits, and the table
            // shows those get no value.
            return QString::number(random.bounded(1 << 30));
        case 2:
            // n % 16 keeps the value within the 4 bits it is sized to.
            return "4'd" + QString::number(n % 16);
        case 3:
            // n * 7 reaches 133. That still fits 8 bits, but it has the top bit set, so as a
            // signed value it is negative: 8'sd133 reads as -123.
            return "8'sd" + QString::number(n * 7);
        case 4:
            return "'h" + QString::number(n, 16).toUpper();
        case 5:
            // n is at most 19, or 10011 in binary, which is five digits and fits the 6 bits.
            return "6'b" + QString::number(n, 2);
        case 6:
            return "'sd" + QString::number(n);
        default:
            return QString::number(n);
        }
    }

    // iverilog widens an unsized shift by its amount.
    QString amount()
    {
        // Amounts are at most 31. The list also brings in a negative amount, an unsigned one
        // ('d4), sized ones and non-literal ones.
        static const char *const small[] = {"0", "1", "3", "31", "-1", "2'd3", "'d4", "(2 + 1)", "$clog2(9)"};
        return small[random.bounded(9)];
    }

    QString exponent()
    {
        // Exponents are at most 5. The negative ones, like the table's rows with negative
        // exponents, usually leave the text without a value.
        static const char *const small[] = {"0", "1", "2", "3", "5", "-1", "-2", "2'd3", "'d4"};
        return small[random.bounded(9)];
    }

    // bounded(n) gives a value from 0 to n - 1.
    QRandomGenerator random;
};

} // namespace

// QtTest runs each private slot as a test, with initTestCase first, and each foo_data slot feeds
// rows to foo.
class TestConstantExpression : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameAsIverilog_data();
    void sameAsIverilog();
    void randomTextsSameAsIverilog();
    void parametersSameAsIverilog_data();
    void parametersSameAsIverilog();
    void randomParametersSameAsIverilog();
    void parameters_data();
    void parameters();
    void tooDeepIsNotKept();
    void boundlessTexts_data();
    void boundlessTexts();

private:
    // Filled once by initTestCase. Looking up a text that is not there gives an empty string,
    // which would then fail sameAsIverilog's compare.
    QMap<QString, QString> iverilog; // text -> its value there
};

// The table's texts with a value go through iverilog once, together.
void TestConstantExpression::initTestCase()
{
    // A failure in initTestCase stops every test of the class from running.
    if (QStandardPaths::findExecutable("iverilog").isEmpty())
        QFAIL("iverilog is needed");
    QStringList texts;
    for (const Case &c : cases) {
        // A first character other than the terminator means the row has a value.
        if (*c.value)
            texts << c.text;
    }
    QString log;
    const QStringList values = iverilogValues(texts, &log);
    // A short list means the compile or the run failed, and the log then shows iverilog's
    // messages.
    QVERIFY2(values.size() == texts.size(), qPrintable(log));
    for (int i = 0; i < texts.size(); ++i)
        iverilog.insert(texts.at(i), values.at(i));
}

void TestConstantExpression::sameAsIverilog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    for (const Case &c : cases)
        QTest::newRow(c.name) << QString(c.text) << QString(c.value);
}

void TestConstantExpression::sameAsIverilog()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    // The evaluator is checked on every row; iverilog is checked only on rows with a value.
    QCOMPARE(valueOf(text), value);
    if (!value.isEmpty())
        QCOMPARE(iverilog.value(text), value);
}

// Hundreds of random texts: those with a value have iverilog's value.
void TestConstantExpression::randomTextsSameAsIverilog()
{
    Texts random(37);
    QStringList texts;
    QStringList mine;
    // tried counts every text drawn. With 400 kept, the check below fails once 800 or more have
    // been refused, because 3 × 400 is 1200.
    int tried = 0;
    while (texts.size() < 400) {
        const QString text = random.expression(4);
        ++tried;
        const QString v = valueOf(text);
        if (v.isEmpty())
            continue;
        texts << text;
        mine << v;
    }
    // Most texts have a value: the test is about numbers, not refusals.
    QVERIFY2(tried < 3 * texts.size(), qPrintable(QString::number(tried)));
    QString log;
    // All 400 texts go into one module, so a single compile and a single run cover them.
    const QStringList values = iverilogValues(texts, &log);
    QVERIFY2(values.size() == texts.size(), qPrintable(log));
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(values.at(i) == mine.at(i),
                 qPrintable(texts.at(i) + ": iverilog " + values.at(i) + ", evaluator " + mine.at(i)));
}

void TestConstantExpression::parametersSameAsIverilog_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");    // the evaluator's; empty: none
    // Rows with an empty value and a number in iverilog's column are texts the evaluator refuses.
    // iverilog is still checked for every row.
    QTest::addColumn<QString>("iverilog"); // what iverilog gives
    // iverilog widens a parameter worked out with operators so that no bit
    // is lost, and $clog2 of a negative number gives its width.
    QTest::newRow("$clog2 of a difference below zero") << "N=0-1" << "$clog2(N)" << "" << "33";
    QTest::newRow("$clog2 of a parameter naming one") << "M=0-1;N=M" << "$clog2(N)" << "" << "33";
    QTest::newRow("$clog2 of a sum with one") << "N=0-1" << "$clog2(N - 0)" << "" << "33";
    QTest::newRow("$clog2 of a product below zero") << "N=2*(0-1)" << "$clog2(N)" << "" << "65";
    QTest::newRow("$clog2 of a shift below zero") << "N=-1 << 0" << "$clog2(N)" << "" << "32";
    QTest::newRow("$clog2 of a negated difference") << "N=-(0-1);M=-N" << "$clog2(M)" << "" << "33";
    // N is 33 bits there, all ones, so read unsigned it gives 2^33 - 1.
    QTest::newRow("unsigned where it is wider") << "N=0-1" << "N + 'd0" << "" << "8589934591";
    QTest::newRow("$clog2 of a negative number") << "N=-1" << "$clog2(N)" << "32" << "32";
    QTest::newRow("$clog2 of a negated number in brackets") << "N=-(1)" << "$clog2(N)" << "32" << "32";
    QTest::newRow("$clog2 of a parameter naming a negative number") << "M=-1;N=M" << "$clog2(N)" << "32" << "32";
    QTest::newRow("$clog2 of a short negative number") << "N=-8'sd3" << "$clog2(N)" << "32" << "32";
    QTest::newRow("$clog2 of a difference inside a parameter") << "N=$clog2(0-1)" << "N" << "32" << "32";
    QTest::newRow("$clog2 of a wide parameter above zero") << "N=0-1" << "$clog2(-N)" << "0" << "0";
    // N is -1 here, so N + 8 gives 7.
    QTest::newRow("a wide parameter's value") << "N=0-1" << "N + 8" << "7" << "7";
    QTest::newRow("a signed quotient of a wide parameter") << "N=2*(0-1)" << "N / 2" << "-1" << "-1";
    // A is 3, B is 9 and C is 6, so C * 2 + 1 gives 13.
    QTest::newRow("a chain of expressions") << "A=1+2;B=A*3;C=B-A" << "C * 2 + 1" << "13" << "13";
    QTest::newRow("a sized parameter of operators") << "A=4'd3 + 4'd2" << "A * 3" << "15" << "15";
    // Parameters of a type or range take their values as it holds them.
    QTest::newRow("an integer") << "integer N = 4" << "N * 2" << "8" << "8";
    // 5 is 101 in binary; [1:0] keeps the low bits 01, which is 1.
    QTest::newRow("a range cuts the value") << "[1:0] W = 5" << "W" << "1" << "1";
    QTest::newRow("a range of a parameter") << "N = 4; [N-1:0] W = 4'd9" << "W + 0" << "9" << "9";
    // -1 in 4 bits is 1111, which reads as 15 unsigned.
    QTest::newRow("a ranged value is unsigned") << "[3:0] W = -1" << "W + 0" << "15" << "15";
    // 15 in 4 bits is 1111, which reads as -1 signed.
    QTest::newRow("a signed range") << "signed [3:0] W = 15" << "W" << "-1" << "-1";
    QTest::newRow("signed reads the value's own bits") << "signed W = 4'b1100" << "W" << "-4" << "-4";
    QTest::newRow("a signed number stays") << "signed W = -4" << "W + 1" << "-3" << "-3";
    QTest::newRow("unsigned below zero, which iverilog keeps signed") << "unsigned W = -1" << "W + 0" << "" << "-1";
    // A is 1, so B is 256. Cut to 8 bits, that is 0.
    QTest::newRow("the entries of one statement share its range")
        << "[7:0] A = 1, B = A + 255" << "B" << "0" << "0";
    QTest::newRow("a real") << "real R = 1.5" << "R" << "" << "2";
    QTest::newRow("a time") << "time T = 5" << "T" << "" << "5";
    QTest::newRow("a logic range") << "logic [3:0] L = 3" << "L" << "" << "3";
    // D <= 2 is false, so LOG takes $clog2(16), which is 4.
    QTest::newRow("a condition of comparisons") << "D = 16; LOG = (D <= 2) ? 1 : $clog2(D)" << "LOG" << "4" << "4";
    QTest::newRow("a comparison") << "W = 16 != 16" << "W + 1" << "1" << "1";
}

// Parameters whose values are expressions, declared as the generator
// declares them: the evaluator gives iverilog's value or none.
void TestConstantExpression::parametersSameAsIverilog()
{
    QFETCH(QString, names);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, iverilog);
    // Each piece becomes one parameter statement for iverilog, so "[7:0] A = 1, B = A + 255" stays
    // a single statement. ParameterText reads the unsplit text.
    const QStringList parameters = names.split(';');
    // Read as the generator reads a Parameters text.
    const ParameterText read(names);
    // Unlike namesOf, ParameterText also passes types, so ranges, signedness and kinds such as
    // integer reach the evaluator.
    ConstantExpression scope(read.values(), read.types());
    qint64 v = 0;
    QCOMPARE(scope.value(text, &v) ? QString::number(v) : QString(), value);
    QString log;
    // With one scope, iverilog's single value is compared. This happens for every row, including
    // those the evaluator refuses.
    QCOMPARE(iverilogScopedValues({{parameters, text}}, &log), QStringList{iverilog});
}

// Hundreds of random scopes of three parameters, each an expression with a
// value that may name the ones before it, and a text naming them: those
// with a value have iverilog's value. (A parameter of no value may be one
// iverilog widens past its limits, or fails on.)
void TestConstantExpression::randomParametersSameAsIverilog()
{
    Texts random(41);
    QList<Scoped> scopes;
    QStringList mine;
    int tried = 0;
    while (scopes.size() < 400) {
        Scoped scope;
        // Names are cleared for each scope, so P0's text names no parameter, P1's may name P0, and
        // P2's may name P0 and P1.
        random.names.clear();
        QMap<QString, QString> names;
        for (int i = 0; i < 3; ++i) {
            const QString name = QString("P%1").arg(i);
            // A parameter's text is drawn again until the name alone has a value in the scope
            // built so far.
            do {
                names.insert(name, random.expression(2));
            } while (valueOf(name, names).isEmpty());
            scope.parameters << name + "=" + names.value(name);
            // A name becomes a possible leaf only after it has a value, so no text names itself or
            // a later parameter.
            random.names << name;
        }
        scope.text = random.expression(3);
        ++tried;
        const QString v = valueOf(scope.text, names);
        if (v.isEmpty())
            continue;
        scopes << scope;
        mine << v;
    }
    // Most texts have a value: the test is about numbers, not refusals.
    QVERIFY2(tried < 3 * scopes.size(), qPrintable(QString::number(tried)));
    QString log;
    const QStringList values = iverilogScopedValues(scopes, &log);
    QVERIFY2(values.size() == scopes.size(), qPrintable(log));
    for (int i = 0; i < scopes.size(); ++i)
        QVERIFY2(values.at(i) == mine.at(i),
                 qPrintable(scopes.at(i).parameters.join("; ") + "; " + scopes.at(i).text + ": iverilog "
                            + values.at(i) + ", evaluator " + mine.at(i)));
}

void TestConstantExpression::parameters_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // The name missing() must report after the first value() call; empty means none.
    QTest::addColumn<QString>("missing");
    // P0=1; P1=P0*0+P0*0+P0*0; ...: 3^40 paths, each parameter worked out once.
    QString chain = "P0=1";
    for (int i = 1; i <= 40; ++i)
        chain += QString(";P%1=").arg(i) + repeated(QString("P%1*0").arg(i - 1), 3, "+");
    // Every P1 to P40 is 0, so P40+7 gives 7, and missing() stays empty.
    QTest::newRow("forty each naming the one before three times") << chain << "P40+7" << "7" << "";
    QString deep = "P0=0";
    // Each P<i> is P<i-1>+1. P254 gives 254; asking for P255 needs P0 one level past the limit, so
    // there is no value and missing() names P0.
    for (int i = 1; i <= 255; ++i)
        deep += QString(";P%1=P%2+1").arg(i).arg(i - 1);
    QTest::newRow("a chain as long as the nesting limit") << deep << "P254" << "254" << "";
    QTest::newRow("one longer") << deep << "P255" << "" << "P0";
    // namesOf passes no types, yet W keeps the size of its 4'd15 text. So W+1 gives 16, while 15 +
    // 4'd1 overflows 4 bits and gets no value.
    QTest::newRow("typed: a sized parameter in a wider sum") << "W=4'd15" << "W+1" << "16" << "";
    QTest::newRow("typed: a sized parameter that wraps") << "W=4'd15" << "W+4'd1" << "" << "";
    QTest::newRow("typed: below zero where it is unsigned") << "W=4'd0" << "W-1" << "" << "";
    // A parameter reached again on its own path is refused, and missing() names it, in both the
    // self-reference and the cycle of two.
    QTest::newRow("naming itself") << "W=W+W+W" << "W" << "" << "W";
    QTest::newRow("a cycle of two") << "W=D;D=W" << "W-1" << "" << "W";
    // An unknown name is reported as missing. So is a parameter whose own text does not parse.
    QTest::newRow("naming an unknown one") << "W=D+1" << "W" << "" << "D";
    QTest::newRow("its own text no expression") << "W=4+" << "W" << "" << "W";
}

void TestConstantExpression::parameters()
{
    QFETCH(QString, names);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, missing);
    // namesOf builds the scope without types.
    ConstantExpression expression(namesOf(names.split(';')));
    qint64 v = 0;
    QCOMPARE(expression.value(text, &v) ? QString::number(v) : QString(), value);
    QCOMPARE(expression.missing(), missing);
    // Asked again, the scope answers from what it worked out.
    QCOMPARE(expression.value(text, &v) ? QString::number(v) : QString(), value);
}

// A parameter met past the nesting limit has a value where it is met
// higher up: how deep it was met first does not stick to it.
void TestConstantExpression::tooDeepIsNotKept()
{
    // W's text carries its own bracket, which the test counts in the depth.
    ConstantExpression scope({{"W", "(8)"}});
    qint64 v = 0;
    const int limit = ConstantExpression::NestingLimit;
    // W's text and its bracket are two levels more than where it stands.
    QVERIFY(!scope.value(repeated("(", limit - 2) + "W" + repeated(")", limit - 2), &v));
    // At limit - 2 brackets plus W's two levels, the depth reaches the limit, so W is refused and
    // named as missing.
    QCOMPARE(scope.missing(), QString("W"));
    // At limit - 3 brackets the depth comes to limit - 1, which passes. W's failure higher up was
    // not stored against it.
    QVERIFY(scope.value(repeated("(", limit - 3) + "W" + repeated(")", limit - 3), &v));
    QCOMPARE(v, qint64(8));
    QVERIFY(scope.value("W", &v));
    QCOMPARE(v, qint64(8));
}

void TestConstantExpression::boundlessTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    const int n = 100000;
    const int limit = ConstantExpression::NestingLimit;
    // 100,000 brackets are far past the limit, so there is no value.
    QTest::newRow("100,000 brackets") << repeated("(", n) + "8" + repeated(")", n) << "";
    QTest::newRow("100,000 signs on brackets") << repeated("-(", n) + "8" + repeated(")", n) << "";
    QTest::newRow("100,000 $clog2") << repeated("$clog2(", n) + "8" + repeated(")", n) << "";
    // A string of signs is refused, as the table's "a sign on a sign" row shows.
    QTest::newRow("100,000 signs") << repeated("-", n) + "8" << "";
    // Powers group to the right. A tower of 100,000 twos has no 32-bit value, while the same tower
    // of ones gives 1.
    QTest::newRow("2**2**... 100,000 long") << repeated("2", n, "**") << "";
    QTest::newRow("1**1**... 100,000 long") << repeated("1", n, "**") << "1";
    // A flat sum of 100,000 terms still gets its value, so long chains of one operator are not
    // held to the nesting limit.
    QTest::newRow("a sum of 100,000 ones") << repeated("1", n, "+") << "100000";
    // Each 1**2147483647 is 1, so ten of them summed give 10.
    QTest::newRow("ten powers of one to a huge exponent") << repeated("1**2147483647", 10, "+") << "10";
    // One level below the limit still gives 8, and at the limit there is no value.
    QTest::newRow("brackets one short of the limit") << repeated("(", limit - 1) + "8" + repeated(")", limit - 1)
                                                     << "8";
    QTest::newRow("brackets as deep as the limit") << repeated("(", limit) + "8" + repeated(")", limit) << "";
}

// Answered at once, without running out of stack.
void TestConstantExpression::boundlessTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(valueOf(text), value);
}

// GUILESS runs on QCoreApplication, since the evaluator needs no widgets.
QTEST_GUILESS_MAIN(TestConstantExpression)
#include "tst_constantexpression.moc"
