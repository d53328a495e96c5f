/*
 * Tests the TextEdit console, which starts with a welcome line. receive() and print() append
 * messages as "|>" lines, taking the text literally. A message of exactly "clear" empties the
 * document. Pressing Return on a "|<" prompt line emits send with the command and appends a new
 * prompt. Each test builds a fresh console and checks its paragraphs block by block.
 */
#include <QtTest>

#include <QScrollBar>
#include <QTextBlock>

#include "textedit.h"

class TestConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction();
    void receive_data();
    void receive();
    void clearThenMessage();
    void followsTheEnd();
    void returnKey_data();
    void returnKey();
    void typingSession();
    void print();
};

// Lists every block's text, so empty trailing blocks and line breaks show up as separate entries.
static QStringList paragraphs(const QTextEdit &edit)
{
    QStringList list;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        list << block.text();
    return list;
}

static const QString welcome = QStringLiteral("|>Welcome to use Vyrex!");

void TestConsole::construction()
{
    TextEdit console;
    QCOMPARE(paragraphs(console), QStringList{welcome});
    QCOMPARE(console.font().family(), QString("Arial"));
    QCOMPARE(console.font().pointSize(), 10);
    QCOMPARE(console.font().weight(), int(QFont::Normal));
    QVERIFY(!console.font().italic());
    QCOMPARE(console.textColor(), QColor(50, 50, 50));
    QVERIFY(!console.isReadOnly());

    QTextCursor cursor(console.document());
    // Position 1 lies inside the welcome text, so the format read there is the one that text was
    // written with.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(50, 50, 50));

    // The console rule set colours the prefix.
    QTest::qWait(10);
    const auto ranges = console.document()->firstBlock().layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().start, 0);
    QCOMPARE(ranges.first().format.foreground().color(), QColor(Qt::darkCyan));
}

void TestConsole::receive_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    // Only the exact lower-case word clears, leaving a single empty block; case changes, blanks or
    // a line break make it an ordinary message.
    QTest::newRow("clear") << "clear" << QStringList{""};
    QTest::newRow("capital Clear") << "Clear" << QStringList{welcome, "|>Clear"};
    QTest::newRow("blank before clear") << " clear" << QStringList{welcome, "|> clear"};
    QTest::newRow("clear with line break") << "clear\n" << QStringList{welcome, "|>clear", ""};
    QTest::newRow("plain") << "hello" << QStringList{welcome, "|>hello"};
    QTest::newRow("empty") << "" << QStringList{welcome, "|>"};
    // Only the first line of a multi-line message gets the "|>" prefix.
    QTest::newRow("two lines") << "two\nlines" << QStringList{welcome, "|>two", "lines"};
    QTest::newRow("less-than stays text") << "a<b" << QStringList{welcome, "|>a<b"};
    // Markup and entities are inserted as plain text and show exactly as sent.
    QTest::newRow("tags stay text") << "<b>bold</b> &amp;" << QStringList{welcome, "|><b>bold</b> &amp;"};
    QTest::newRow("tag on a later line") << "ok\n<i>x</i>" << QStringList{welcome, "|>ok", "<i>x</i>"};
}

void TestConsole::receive()
{
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    TextEdit console;
    console.receive(message);
    QCOMPARE(paragraphs(console), expected);
}

void TestConsole::clearThenMessage()
{
    TextEdit console;
    console.receive("one");
    // Clearing also removes the welcome line, so the next message becomes the document's only
    // block.
    console.receive("clear");
    QVERIFY(console.toPlainText().isEmpty());
    console.receive("next");
    QCOMPARE(paragraphs(console), QStringList{"|>next"});
}

void TestConsole::followsTheEnd()
{
    TextEdit console;
    console.resize(400, 200);
    console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console));
    for (int i = 0; i < 60; ++i)
        console.receive(QString("line %1").arg(i));
    QScrollBar *bar = console.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // After scrolling to the top by hand, the next message must move the bar back to its maximum.
    bar->setValue(0);
    console.receive("last");
    QCOMPARE(bar->value(), bar->maximum());
}

void TestConsole::returnKey_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QStringList>("expected");

    const int ret = Qt::Key_Return;
    // A prompt with nothing after it, or only blanks, emits nothing and adds no line.
    QTest::newRow("prompt alone")
        << QStringList{welcome, "|<"} << 1 << ret << QStringList{} << QStringList{welcome, "|<"};
    QTest::newRow("prompt and blanks")
        << QStringList{welcome, "|<   "} << 1 << ret << QStringList{} << QStringList{welcome, "|<   "};
    // Blanks after the prompt are kept at the front of the command, while trailing blanks are
    // dropped, as the next row shows.
    QTest::newRow("prompt, blank and word")
        << QStringList{welcome, "|< run"} << 1 << ret << QStringList{" run"} << QStringList{welcome, "|< run", "|<"};
    QTest::newRow("prompt and command")
        << QStringList{welcome, "|<compile top  "} << 1 << ret << QStringList{"compile top"}
        << QStringList{welcome, "|<compile top  ", "|<"};
    // Blanks before "|<" are skipped when finding the command.
    QTest::newRow("blanks before the prompt")
        << QStringList{"  |<go"} << 0 << ret << QStringList{"go"} << QStringList{"  |<go", "|<"};
    // Lines without a "|<" prompt emit nothing but still get a fresh "|<" line appended.
    QTest::newRow("welcome line")
        << QStringList{welcome} << 0 << ret << QStringList{} << QStringList{welcome, "|<"};
    QTest::newRow("output line")
        << QStringList{welcome, "|>done"} << 1 << ret << QStringList{} << QStringList{welcome, "|>done", "|<"};
    QTest::newRow("plain line")
        << QStringList{"hello"} << 0 << ret << QStringList{} << QStringList{"hello", "|<"};
    // The prompt line need not be the last one; the new prompt still goes at the end of the
    // document.
    QTest::newRow("prompt above the last line")
        << QStringList{"|>a", "|<cmd", "|>b"} << 1 << ret << QStringList{"cmd"} << QStringList{"|>a", "|<cmd", "|>b", "|<"};
    // The keypad Enter key is not treated as Return; it only breaks the line, leaving an empty
    // block.
    QTest::newRow("keypad enter breaks the line")
        << QStringList{welcome, "|<cmd"} << 1 << int(Qt::Key_Enter) << QStringList{}
        << QStringList{welcome, "|<cmd", ""};
}

void TestConsole::returnKey()
{
    QFETCH(QStringList, lines);
    QFETCH(int, cursorLine);
    QFETCH(int, key);
    QFETCH(QStringList, emitted);
    QFETCH(QStringList, expected);

    TextEdit console;
    console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console));
    // This replaces the welcome line, so each row's lines form the whole document, with the cursor
    // placed at the end of the chosen line.
    console.setPlainText(lines.join('\n'));
    QTextCursor cursor(console.document()->findBlockByNumber(cursorLine));
    cursor.movePosition(QTextCursor::EndOfBlock);
    console.setTextCursor(cursor);

    QSignalSpy sent(&console, SIGNAL(send(QString)));
    QTest::keyClick(&console, Qt::Key(key));
    QStringList got;
    for (const QList<QVariant> &args : sent)
        got << args.at(0).toString();
    QCOMPARE(got, emitted);
    QCOMPARE(paragraphs(console), expected);
}

void TestConsole::typingSession()
{
    TextEdit console;
    console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console));
    console.moveCursor(QTextCursor::End);
    QSignalSpy sent(&console, SIGNAL(send(QString)));

    // Return on the welcome line sends nothing but opens the first prompt, so the typed commands
    // land after "|<".
    QTest::keyClick(&console, Qt::Key_Return);
    QTest::keyClicks(&console, "help");
    QTest::keyClick(&console, Qt::Key_Return);
    QTest::keyClicks(&console, "run tb");
    QTest::keyClick(&console, Qt::Key_Return);

    QCOMPARE(sent.count(), 2);
    QCOMPARE(sent.at(0).at(0).toString(), QString("help"));
    QCOMPARE(sent.at(1).at(0).toString(), QString("run tb"));
    QCOMPARE(paragraphs(console), (QStringList{welcome, "|<help", "|<run tb", "|<"}));
}

void TestConsole::print()
{
    TextEdit console;
    // print returns the same console by reference so calls chain, and it takes numbers as well as
    // text, each call making its own "|>" line.
    TextEdit &same = console.print("x").print(42);
    QCOMPARE(&same, &console);
    QCOMPARE(paragraphs(console), (QStringList{welcome, "|>x", "|>42"}));
}

QTEST_MAIN(TestConsole)
#include "tst_console.moc"
