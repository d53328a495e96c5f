/*
 * Tests the Verilog, console and SystemC rule sets and the HighlightEngine underneath them.
 * ruleSets applies one set to a QTextDocument and checks colour, bold and italic at a single
 * character. The engine tests call formatLine, which returns one format per character, takes the
 * previous line's span state and writes the new state through a pointer. Later rules replace
 * earlier formats outright, and span rules share a single state. A final test checks that an edit
 * re-colours the following lines of a live document.
 */
#include <QtTest>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "highlightengine.h"
#include "highlighter.h"

class TestHighlighter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ruleSets_data();
    void ruleSets();
    void ruleSetSizes();
    void laterRuleReplacesEarlier();
    void commentSpanStates();
    void sharedSpanState();
    void emptyMatchMovesOn();
    void editReachesFollowingLines();
};

// Returns the format of the layout range covering pos, or a default format when no range covers
// it.
static QTextCharFormat formatAt(const QTextDocument &doc, int line, int pos)
{
    const QTextBlock block = doc.findBlockByNumber(line);
    const auto ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges)
        if (pos >= range.start && pos < range.start + range.length)
            return range.format;
    return QTextCharFormat();
}

static QColor colourOf(const QTextCharFormat &format)
{
    // An invalid QColor stands for "no foreground set", which the "none" rows below expect.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

void TestHighlighter::ruleSets_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    const QColor none;
    const QColor darkRed(Qt::darkRed), darkBlue(Qt::darkBlue), darkYellow(Qt::darkYellow), red(Qt::red),
        darkGreen(Qt::darkGreen), darkCyan(Qt::darkCyan), darkMagenta(Qt::darkMagenta), indigo("#4b0082"),
        slate("#7b68ee");

    // Verilog
    QTest::newRow("v: wire keyword") << "verilog" << "wire a;" << 0 << 0 << darkBlue << true << false;
    QTest::newRow("v: reg keyword") << "verilog" << "reg r;" << 0 << 0 << darkYellow << true << false;
    QTest::newRow("v: begin keyword") << "verilog" << "begin" << 0 << 0 << indigo << true << false;
    // "endcase" is in two keyword lists; the list added later supplies the colour.
    QTest::newRow("v: endcase takes the later list") << "verilog" << "endcase" << 0 << 3 << slate << true << false;
    QTest::newRow("v: plain identifier") << "verilog" << "a = b;" << 0 << 0 << none << false << false;
    QTest::newRow("v: word before dot") << "verilog" << "top.x" << 0 << 0 << darkRed << true << false;
    // In "reg.x" the keyword keeps its own colour, while the dot at index 3 takes dark red.
    QTest::newRow("v: reg before dot keeps keyword colour") << "verilog" << "reg.x" << 0 << 0 << darkYellow << true << false;
    QTest::newRow("v: dot after reg") << "verilog" << "reg.x" << 0 << 3 << darkRed << true << false;
    QTest::newRow("v: word before arrow") << "verilog" << "p->q" << 0 << 0 << darkRed << true << false;
    QTest::newRow("v: call name") << "verilog" << "foo(a)" << 0 << 0 << darkBlue << true << false;
    QTest::newRow("v: parenthesis") << "verilog" << "foo(a)" << 0 << 3 << indigo << true << false;
    QTest::newRow("v: square bracket") << "verilog" << "x[3] = {a};" << 0 << 1 << indigo << true << false;
    QTest::newRow("v: brace") << "verilog" << "x[3] = {a};" << 0 << 7 << indigo << true << false;
    // In "8'hFF" only the tick at index 5 is coloured; the digit and base letter stay plain.
    QTest::newRow("v: number digit plain") << "verilog" << "x = 8'hFF;" << 0 << 4 << none << false << false;
    QTest::newRow("v: number tick") << "verilog" << "x = 8'hFF;" << 0 << 5 << darkRed << true << false;
    QTest::newRow("v: number base plain") << "verilog" << "x = 8'hFF;" << 0 << 6 << none << false << false;
    QTest::newRow("v: delay hash") << "verilog" << "#10 a = 1;" << 0 << 0 << darkCyan << true << false;
    QTest::newRow("v: delay digits") << "verilog" << "#10 a = 1;" << 0 << 2 << darkCyan << true << false;
    // Index 7 is the 'y' of "$display"; the system task colour beats the call-name colour.
    QTest::newRow("v: system task over call name") << "verilog" << "$display(x);" << 0 << 7 << red << true << false;
    QTest::newRow("v: directive") << "verilog" << "`timescale 1ns" << 0 << 1 << darkBlue << false << false;
    QTest::newRow("v: power first star") << "verilog" << "a ** b" << 0 << 2 << darkRed << true << false;
    QTest::newRow("v: power second star") << "verilog" << "a ** b" << 0 << 3 << darkRed << true << false;
    QTest::newRow("v: semicolon") << "verilog" << "a;" << 0 << 1 << darkRed << true << false;
    QTest::newRow("v: string opening quote") << "verilog" << "s = \"abc\";" << 0 << 4 << darkGreen << false << false;
    QTest::newRow("v: string closing quote") << "verilog" << "s = \"abc\";" << 0 << 8 << darkGreen << false << false;
    QTest::newRow("v: after closed string") << "verilog" << "s = \"abc\";" << 0 << 9 << darkRed << true << false;
    // After "abc " the quote is followed by ';', so the string stays open up to the final x.
    QTest::newRow("v: unclosed string runs to line end") << "verilog" << "s = \"abc \"; x" << 0 << 12 << darkGreen << false << false;
    // An open string does not carry onto the next line; only the last span rule's state survives a
    // line end (see sharedSpanState).
    QTest::newRow("v: unclosed string stays on its line") << "verilog" << "s = \"abc \"; x\nwire w;" << 1 << 0 << darkBlue << true << false;
    // The quote at index 3 follows a blank and does not end the string; the one at 6 follows 'b'
    // and does, so index 8 is plain.
    QTest::newRow("v: string closes at next word quote") << "verilog" << "\"a \" b\" c" << 0 << 4 << darkGreen << false << false;
    QTest::newRow("v: after that close") << "verilog" << "\"a \" b\" c" << 0 << 8 << none << false << false;
    QTest::newRow("v: line comment over keyword") << "verilog" << "a = 1; // wire" << 0 << 10 << darkGreen << false << false;
    QTest::newRow("v: block comment open") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 0 << 5 << darkGreen << false << false;
    QTest::newRow("v: before block comment") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 0 << 0 << none << false << false;
    QTest::newRow("v: block comment next line") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 1 << 6 << darkGreen << false << false;
    QTest::newRow("v: block comment end included") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 1 << 12 << darkGreen << false << false;
    // Inside a comment every span rule starts at 0, and the string rule finds no quote.
    QTest::newRow("v: closing line stays green") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 1 << 14 << darkGreen << false << false;
    QTest::newRow("v: line after closed comment") << "verilog" << "a /* wire\nstill wire */ b\nwire" << 2 << 0 << darkBlue << true << false;
    QTest::newRow("v: slash star slash closes") << "verilog" << "x /*/ y\nwire" << 0 << 4 << darkGreen << false << false;
    QTest::newRow("v: after slash star slash") << "verilog" << "x /*/ y\nwire" << 0 << 6 << none << false << false;
    QTest::newRow("v: line after slash star slash") << "verilog" << "x /*/ y\nwire" << 1 << 0 << darkBlue << true << false;
    QTest::newRow("v: line comment opens block comment") << "verilog" << "// a /* b\nwire" << 1 << 0 << darkGreen << false << false;

    // Console
    QTest::newRow("c: output prefix bar") << "console" << "|>hello" << 0 << 0 << darkCyan << true << false;
    QTest::newRow("c: output prefix arrow") << "console" << "|>hello" << 0 << 1 << darkCyan << true << false;
    QTest::newRow("c: text after prefix") << "console" << "|>hello" << 0 << 2 << none << false << false;
    QTest::newRow("c: input prefix arrow") << "console" << "|<" << 0 << 1 << darkCyan << true << false;
    // "errors" matches as one word, so its last letter at index 7 is red.
    QTest::newRow("c: errors is one match") << "console" << "2 errors" << 0 << 7 << red << true << false;
    QTest::newRow("c: Error") << "console" << "Error: x" << 0 << 0 << red << true << false;
    // "fail" matches inside "failed", with no word boundary needed.
    QTest::newRow("c: fail inside a word") << "console" << "failed" << 0 << 3 << red << true << false;
    QTest::newRow("c: warning") << "console" << "warning" << 0 << 0 << darkYellow << true << false;
    QTest::newRow("c: attension typo") << "console" << "attension" << 0 << 0 << darkYellow << true << false;
    QTest::newRow("c: blank before FAILED") << "console" << "test FAILED" << 0 << 4 << darkYellow << true << false;
    // "create" is not coloured while "creat" is, so the pattern must end at a word boundary.
    QTest::newRow("c: create is no word") << "console" << "create" << 0 << 0 << none << false << false;
    QTest::newRow("c: creat is") << "console" << "creat" << 0 << 0 << darkYellow << true << false;
    // In "top.v:12:" the digits are magenta while the colon at index 5 is cyan.
    QTest::newRow("c: line number digits") << "console" << "top.v:12: syntax" << 0 << 6 << darkMagenta << true << false;
    QTest::newRow("c: line number colon") << "console" << "top.v:12: syntax" << 0 << 5 << darkCyan << true << false;
    QTest::newRow("c: word before greater") << "console" << "a>b" << 0 << 0 << darkBlue << true << false;
    QTest::newRow("c: module word") << "console" << "module" << 0 << 0 << darkMagenta << true << false;
    // "wire" matches more than one console rule; the last match makes it magenta.
    QTest::newRow("c: wire is magenta last") << "console" << "wire" << 0 << 0 << darkMagenta << true << false;
    QTest::newRow("c: word before hash") << "console" << "a# b" << 0 << 0 << darkRed << true << false;
    QTest::newRow("c: bracket before word") << "console" << "[a]" << 0 << 0 << darkRed << true << false;

    // C++ and SystemC
    QTest::newRow("s: call name italic") << "systemc" << "foo(1)" << 0 << 0 << darkBlue << false << true;
    QTest::newRow("s: preprocessor line") << "systemc" << "#include <int>" << 0 << 10 << darkBlue << false << false;
    QTest::newRow("s: sc word") << "systemc" << "sc_signal s;" << 0 << 0 << darkMagenta << true << false;
    QTest::newRow("s: backtick") << "systemc" << "`" << 0 << 0 << darkCyan << true << false;
}

void TestHighlighter::ruleSets()
{
    QFETCH(QString, set);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, pos);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    QTextDocument doc;
    doc.setPlainText(text);
    // The highlighter is parented to the document and is deleted with it.
    Highlighter *highlighter = new Highlighter(&doc);
    if (set == "verilog")
        highlighter->addVerilogRules();
    else if (set == "console")
        highlighter->addConsoleRules();
    else
        highlighter->addSystemCRules();
    // The rules are added after attaching, so a full pass is forced before the formats are read.
    highlighter->rehighlight();

    const QTextCharFormat format = formatAt(doc, line, pos);
    QCOMPARE(colourOf(format), colour);
    QCOMPARE(format.fontWeight() == QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    // Rows that are not bold must carry no weight property at all, not merely normal weight.
    if (!bold)
        QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
}

void TestHighlighter::ruleSetSizes()
{
    HighlightEngine verilog, console, systemC;
    verilog.addVerilogRules();
    console.addConsoleRules();
    systemC.addSystemCRules();
    // These counts pin the length of each rule list; adding or removing one pattern breaks them.
    QCOMPARE(verilog.singleLineRules().size(), 104);
    QCOMPARE(console.singleLineRules().size(), 97);
    QCOMPARE(systemC.singleLineRules().size(), 100);
    for (const HighlightEngine *engine : {&verilog, &console, &systemC}) {
        QCOMPARE(engine->spanRules().size(), 2);
        // In every set, span rule 0 is the string rule and span rule 1 is the block comment.
        QCOMPARE(engine->spanRules().at(0).start.pattern(), QString("\"+[A-Za-z0-9_]"));
        QCOMPARE(engine->spanRules().at(1).end.pattern(), QString("\\*/"));
    }
    // The directive rule is the last Verilog rule, after the span rules.
    QCOMPARE(verilog.singleLineRules().last().pattern.pattern(), QString("\\`+[A-Za-z0-9_]+\\b"));
}

static QTextCharFormat colourFormat(const QColor &colour, bool bold)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

void TestHighlighter::laterRuleReplacesEarlier()
{
    HighlightEngine engine;
    engine.addRule(QRegExp("abc"), colourFormat(Qt::red, true));
    engine.addRule(QRegExp("b"), colourFormat(Qt::blue, false));
    // The result holds one format per character, 7 for "abc xyz".
    const QVector<QTextCharFormat> formats = engine.formatLine("abc xyz", 0);
    QCOMPARE(formats.size(), 7);
    QCOMPARE(formats[0], colourFormat(Qt::red, true));
    QCOMPARE(formats[1], colourFormat(Qt::blue, false)); // not merged: the bold is gone
    QCOMPARE(formats[2], colourFormat(Qt::red, true));
    QCOMPARE(formats[4], QTextCharFormat());
}

void TestHighlighter::commentSpanStates()
{
    HighlightEngine engine;
    const QTextCharFormat green = colourFormat(Qt::darkGreen, false);
    engine.addMultiLineRule(QRegExp("/\\*"), QRegExp("\\*/"), green);

    // -1 is the "no previous line" value that formatLine's output is first written over.
    int state = -1;
    QVector<QTextCharFormat> f = engine.formatLine("/*/", 0, &state);
    QCOMPARE(state, 0);
    QCOMPARE(f[2], green);

    // The comment opens at index 2 and runs to the end of the line, leaving state 1.
    f = engine.formatLine("a /* b", 0, &state);
    QCOMPARE(state, 1);
    QCOMPARE(f[1], QTextCharFormat());
    QCOMPARE(f[2], green);
    QCOMPARE(f[5], green);

    //         0123456789012345
    f = engine.formatLine("c */ d /* e */ f", 1, &state);
    QCOMPARE(state, 0);
    QCOMPARE(f[0], green);
    QCOMPARE(f[3], green);
    QCOMPARE(f[5], QTextCharFormat());
    QCOMPARE(f[7], green);
    QCOMPARE(f[13], green);
    QCOMPARE(f[15], QTextCharFormat());

    // The first line of a document has no previous state (-1).
    f = engine.formatLine("x */", -1, &state);
    QCOMPARE(f[0], QTextCharFormat());
}

void TestHighlighter::sharedSpanState()
{
    HighlightEngine engine;
    const QTextCharFormat first = colourFormat(Qt::red, false);
    const QTextCharFormat last = colourFormat(Qt::blue, false);
    engine.addMultiLineRule(QRegExp("<"), QRegExp(">"), first);
    engine.addMultiLineRule(QRegExp("/\\*"), QRegExp("\\*/"), last);

    // Only the first rule is left open: the line still ends outside.
    int state = -1;
    QVector<QTextCharFormat> f = engine.formatLine("x < y", 0, &state);
    QCOMPARE(f[4], first);
    QCOMPARE(state, 0);

    // The last rule left open: the next line starts inside both rules.
    f = engine.formatLine("/* y", 0, &state);
    QCOMPARE(state, 1);
    //                     0123456789
    f = engine.formatLine("q > r */ s", 1, &state);
    QCOMPARE(state, 0);
    QCOMPARE(f[0], last);  // both spans start at 0; the later rule's format wins
    QCOMPARE(f[7], last);
    QCOMPARE(f[9], QTextCharFormat());

    f = engine.formatLine("q > r", 1, &state);
    QCOMPARE(state, 1); // the last rule finds no end
    QCOMPARE(f[4], last);
}

void TestHighlighter::emptyMatchMovesOn()
{
    HighlightEngine engine;
    // "x*" also matches the empty string before 'a'; the engine must step past empty matches, so
    // "xx" is red and 'b' at 3 stays plain.
    engine.addRule(QRegExp("x*"), colourFormat(Qt::red, false));
    const QVector<QTextCharFormat> f = engine.formatLine("axxb", 0);
    QCOMPARE(f[1], colourFormat(Qt::red, false));
    QCOMPARE(f[3], QTextCharFormat());
}

void TestHighlighter::editReachesFollowingLines()
{
    QTextDocument doc;
    doc.documentLayout(); // a document reports edits only once it has a layout
    doc.setPlainText("wire a;\nwire b;\nwire c;");
    Highlighter *highlighter = new Highlighter(&doc);
    highlighter->addVerilogRules();
    // The highlighter follows edits once its first full pass has run.
    QTest::qWait(20);
    QCOMPARE(colourOf(formatAt(doc, 2, 0)), QColor(Qt::darkBlue));

    // Opening a comment in line 1 re-colours the lines below it.
    QTextCursor cursor(doc.findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" /*");
    QCOMPARE(colourOf(formatAt(doc, 1, 0)), QColor(Qt::darkGreen));
    QCOMPARE(colourOf(formatAt(doc, 2, 0)), QColor(Qt::darkGreen));

    cursor.insertText("*/");
    QCOMPARE(colourOf(formatAt(doc, 2, 0)), QColor(Qt::darkBlue));
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
