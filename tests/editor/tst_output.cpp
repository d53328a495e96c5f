/*
 * Tests the Output dock through its public calls: each test builds an Output, passes it messages
 * with recieve(), and compares the paragraphs of its TextEdit, its recieved signal and the state
 * of its childProcess(). Messages starting with "<" are run as commands. Most tests run the helper
 * program named by VY_CONSOLE_HELPER, whose arguments (out:, err:, raw:, sleep:, exit:, args,
 * stdin) the rows pair with the console they expect. init() and cleanup() restore the working
 * directory and blank the "site" address, since several tests change directory and startupPage
 * sets the address. Tests that start a child wait for its finished signal before checking the
 * console.
 */
#include <QtTest>

#include <QTextBlock>

#include <signal.h>

#include "output.h"
#include "pageserver.h"
#include "platform.h"
#include "textedit.h"

// QTest runs the slots in declaration order, feeds each *_data slot's rows to the slot of the same
// name, and wraps every test in init() and cleanup().
class TestOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dock();
    void messages_data();
    void messages();
    void helperOutput_data();
    void helperOutput();
    void characterSplitAcrossChunks();
    void localBinFolder();
    void startFailures_data();
    void startFailures();
    void secondCommandWhileRunning();
    void standardInputIsClosed();
    void compileAndRun();
    void stopTestbenchFinishes();
    void closedWhileRunning();
    void startupPage_data();
    void startupPage();

private:
    // The working directory at the start of each test. cleanup() restores it because four tests
    // move into a QTemporaryDir, which is deleted when the test ends.
    QString savedDir;
};

// The only paragraph a fresh Output shows, as dock() checks. shownLines skips it, and the rows
// that end in "clear" expect it gone.
static const QString welcome = QStringLiteral("|>Welcome to use Vyrex!");
// Path of the helper program, fixed at build time by the VY_CONSOLE_HELPER macro. localBinFolder
// copies it and the other tests run it from this path.
static const QString helper = QStringLiteral(VY_CONSOLE_HELPER);

// Every block of the document in order, including the welcome line and empty blocks, so rows can
// compare the console exactly.
static QStringList paragraphs(const TextEdit *edit)
{
    QStringList list;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        list << block.text();
    return list;
}

// What the console shows after the welcome line, prefixes and empty
// paragraphs left out: the same whatever the chunks were.
static QStringList shownLines(const TextEdit *edit)
{
    QStringList list;
    // Example: {welcome, "|>a", "|>", "b"} gives {"a", "b"}. The welcome is skipped, "|>" becomes
    // empty and is dropped, and a line without the prefix is kept as it is.
    for (QString line : paragraphs(edit)) {
        if (line == welcome)
            continue;
        if (line.startsWith("|>"))
            line = line.mid(2);
        if (!line.isEmpty())
            list << line;
    }
    return list;
}

// The spy is made before recieve() so that a child which ends at once is still counted. Returns
// false when no finished signal arrives within timeout ms.
static bool runToEnd(Output &output, const QString &message, int timeout = 10000)
{
    QSignalSpy finished(output.childProcess(), SIGNAL(finished(int,QProcess::ExitStatus)));
    output.recieve(message);
    return finished.wait(timeout);
}

// A QVERIFY here returns only from this helper, so after a failed open the caller goes on and the
// failure shows later as a missing file.
static void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestOutput::initTestCase()
{
    // QSignalSpy needs QProcess::ExitStatus registered to record the arguments of
    // finished(int,QProcess::ExitStatus).
    qRegisterMetaType<QProcess::ExitStatus>();
}

void TestOutput::init()
{
    savedDir = QDir::currentPath();
    // The address is blank before each Output is built, so only startupPage rows set one; with it
    // blank no request is expected.
    Platform::setWebAddress("site", QString());
}

void TestOutput::cleanup()
{
    QDir::setCurrent(savedDir);
    Platform::setWebAddress("site", QString());
}

// A fresh Output has the text edit as its widget and is the parent of the child process. Its
// console holds only the welcome line.
void TestOutput::dock()
{
    Output output;
    QCOMPARE(output.windowTitle(), QString("Output"));
    QCOMPARE(output.font().family(), QString("Arial"));
    QCOMPARE(output.font().pointSize(), 12);
    QCOMPARE(output.font().weight(), 14);
    QVERIFY(!output.font().italic());
    QCOMPARE(int(output.allowedAreas()), 12);
    QVERIFY(output.widget());
    QCOMPARE(output.widget(), output.textEdit());
    QCOMPARE(output.childProcess()->parent(), &output);
    QCOMPARE(paragraphs(output.textEdit()), QStringList{welcome});
}

// Plain messages are shown as one "|>" paragraph and emitted again as recieved. A "<" followed by
// blanks only names no program, so nothing is shown, emitted or started.
void TestOutput::messages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("forwarded");
    QTest::newRow("plain") << "hello" << QStringList{welcome, "|>hello"} << true;
    QTest::newRow("empty") << "" << QStringList{welcome, "|>"} << true;
    QTest::newRow("less-than inside") << "a<b" << QStringList{welcome, "|>a<b"} << true;
    // One empty paragraph rather than none, because an emptied QTextDocument keeps one block.
    QTest::newRow("clear") << "clear" << QStringList{""} << true;
    QTest::newRow("lone <") << "<" << QStringList{welcome} << false;
    QTest::newRow("< and blanks") << "<   " << QStringList{welcome} << false;
}

// Also checks that no child was started, since no row holds a runnable command.
void TestOutput::messages()
{
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    QFETCH(bool, forwarded);
    Output output;
    QSignalSpy spy(&output, SIGNAL(recieved(QString)));
    output.recieve(message);
    QCOMPARE(paragraphs(output.textEdit()), expected);
    QCOMPARE(spy.count(), forwarded ? 1 : 0);
    QCOMPARE(output.childProcess()->state(), QProcess::NotRunning);
}

// A row compares shownLines() when only the text matters, or every paragraph when it checks how
// chunks become paragraphs. An empty list skips that check. \\n and \\x0d reach the helper as
// backslash escapes in its arguments.
void TestOutput::helperOutput_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("lines");      // compared with shownLines() when not empty
    QTest::addColumn<QStringList>("paragraphs"); // compared exactly when not empty
    QTest::newRow("stdout and stderr merged") << "out:one err:two out:three" << QStringList{"one", "two", "three"}
                                              << QStringList{};
    QTest::newRow("exit code not shown") << "out:bye exit:3" << QStringList{"bye"} << QStringList{};
    // One chunk with two line breaks gives two prefixed paragraphs and no empty paragraph for the
    // final break.
    QTest::newRow("one chunk, two lines") << "raw:a\\nb\\n" << QStringList{}
                                          << QStringList{welcome, "|>a", "|>b"};
    // The line arrives in three chunks 300 ms apart, cut in the middle. The expected paragraphs
    // need the pieces joined into one line, with "next" shown only once its break comes.
    QTest::newRow("a line written in pieces")
            << "\"raw:top.v:3: error: Unable to bind parameter `D\" sleep:300 \"raw:' in `top'\\nnext\" sleep:300 raw:\\n"
            << QStringList{} << QStringList{welcome, "|>top.v:3: error: Unable to bind parameter `D' in `top'", "|>next"};
    // Text still without a line break when the child ends is shown as its own paragraph.
    QTest::newRow("last line without a line break") << "raw:a\\nlast" << QStringList{}
                                                    << QStringList{welcome, "|>a", "|>last"};
    QTest::newRow("a whole line clear is text") << "out:clear" << QStringList{} << QStringList{welcome, "|>clear"};
    // CR LF endings must give the same paragraphs as LF alone, with no carriage return left in the
    // text.
    QTest::newRow("line breaks of another system") << "raw:a\\x0d\\nb\\x0d\\n" << QStringList{}
                                                   << QStringList{welcome, "|>a", "|>b"};
    // Unlike the row above, a chunk that is exactly "clear" empties the console, while a whole
    // line "clear" is shown as text.
    QTest::newRow("chunk that is clear") << "raw:clear" << QStringList{} << QStringList{""};
    // The NUL ends the chunk's text, so "cd" and its line break never appear.
    QTest::newRow("bytes after NUL dropped") << "raw:ab\\0cd\\n" << QStringList{} << QStringList{welcome, "|>ab"};
    // The args rows show how the command line is split: the helper prints each argument it gets in
    // brackets.
    QTest::newRow("split at blanks") << "args one two" << QStringList{"[one]", "[two]"} << QStringList{};
    QTest::newRow("quoted argument") << "args \"two words\" x" << QStringList{"[two words]", "[x]"} << QStringList{};
    // No shell runs the command, so $, ;, | and backquotes reach the program unchanged.
    QTest::newRow("no shell") << "args $HOME;ls|x `id`" << QStringList{"[$HOME;ls|x]", "[`id`]"} << QStringList{};
    // Helper output is inserted as plain text, never parsed as markup or entities.
    QTest::newRow("markup stays text") << "out:a<b>c</b>&amp;" << QStringList{"a<b>c</b>&amp;"} << QStringList{};
}

// ::paragraphs names the file-scope function, which the local list of the same name hides. The
// last check fails on U+FFFD, the character a decoder puts in place of bytes it could not decode.
void TestOutput::helperOutput()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, paragraphs);
    Output output;
    QVERIFY(runToEnd(output, "<" + helper + " " + arguments));
    if (!lines.isEmpty())
        QCOMPARE(shownLines(output.textEdit()), lines);
    if (!paragraphs.isEmpty())
        QCOMPARE(::paragraphs(output.textEdit()), paragraphs);
    QVERIFY(!output.textEdit()->toPlainText().contains(QChar(0xfffd)));
}

void TestOutput::characterSplitAcrossChunks()
{
    // The child writes the two bytes of one character 300 ms apart. Mostly
    // they arrive as two chunks; a busy machine may read them as one.
    // Either way the character, and its line, must come out whole.
    Output output;
    // \xC3 and \xA9 are the two UTF-8 bytes of é, sent by separate raw: steps. A first byte must
    // be held until its partner arrives instead of being decoded alone.
    QVERIFY(runToEnd(output, "<" + helper + " raw:caf\\xC3 sleep:300 raw:\\xA9!\\n"));
    QCOMPARE(paragraphs(output.textEdit()), QStringList({welcome, "|>caf\u00e9!"}));
    QVERIFY(!output.textEdit()->toPlainText().contains(QChar(0xfffd)));
}

// A command starting with bin/ is found in the working directory's bin folder: the helper copied
// to ./bin/vyhelper runs and prints "local".
void TestOutput::localBinFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("bin"));
    QVERIFY(QFile::copy(helper, dir.filePath("bin/vyhelper")));
    QDir::setCurrent(dir.path());
    Output output;
    QVERIFY(runToEnd(output, "<bin/vyhelper out:local"));
    QCOMPARE(shownLines(output.textEdit()), QStringList{"local"});
}

// Each error text is a prefix of the shown line. The broken-interpreter row stops after the colon,
// so its reason is not checked.
void TestOutput::startFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing program") << "bin/no-such-tool -o x" << "Error: cannot start bin/no-such-tool: program not found";
    QTest::newRow("bare missing name") << "no-such-tool" << "Error: cannot start no-such-tool: program not found";
    QTest::newRow("broken interpreter") << "bin/broken x" << "Error: cannot start bin/broken: ";
}

void TestOutput::startFailures()
{
    QFETCH(QString, command);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("bin"));
    const QString broken = dir.filePath("bin/broken");
    // An executable script whose #! line names an interpreter that does not exist: the file is
    // found but cannot start.
    writeFile(broken, "#!/no/such/interpreter\n");
    QVERIFY(QFile::setPermissions(broken, QFile::permissions(broken) | QFileDevice::ExeOwner));
    QDir::setCurrent(dir.path());

    Output output;
    output.recieve("<" + command);
    // QTRY_COMPARE polls, because the error may be shown by a later process signal rather than
    // during recieve().
    QTRY_COMPARE(paragraphs(output.textEdit()).size(), 2);
    const QString shown = paragraphs(output.textEdit()).last();
    QVERIFY2(shown.startsWith("|>" + error), qPrintable(shown));
    // The pause lets any later signal for the same failure arrive before the count is taken again.
    QTest::qWait(100);
    QCOMPARE(paragraphs(output.textEdit()).size(), 2); // one line, not two
    QCOMPARE(output.childProcess()->state(), QProcess::NotRunning);

    // The console is still usable.
    QVERIFY(runToEnd(output, "<" + helper + " out:after"));
    QCOMPARE(paragraphs(output.textEdit()).at(2), QString("|>after"));
}

void TestOutput::secondCommandWhileRunning()
{
    Output output;
    QSignalSpy finished(output.childProcess(), SIGNAL(finished(int,QProcess::ExitStatus)));
    // The first helper sleeps 1500 ms, so the second command arrives while it is still running.
    output.recieve("<" + helper + " sleep:1500 out:first");
    QVERIFY(output.childProcess()->state() != QProcess::NotRunning);
    output.recieve("<" + helper + " out:second");
    QCOMPARE(paragraphs(output.textEdit()).size(), 2);
    // The refusal names the running program and the refused command in full, and starts nothing.
    QCOMPARE(paragraphs(output.textEdit()).last(),
             "|>Error: " + helper + " is still running, this command was not started: " + helper + " out:second");

    // This spy was made before the first recieve(), so it catches the first run's end; the refused
    // command adds no run.
    QVERIFY(finished.wait(10000));
    QVERIFY(shownLines(output.textEdit()).contains("first"));
    QVERIFY(!shownLines(output.textEdit()).contains("second"));

    // Once it has ended the next command runs.
    QVERIFY(runToEnd(output, "<" + helper + " out:third"));
    QCOMPARE(shownLines(output.textEdit()).last(), QString("third"));
}

void TestOutput::standardInputIsClosed()
{
    Output output;
    QElapsedTimer clock;
    clock.start();
    // The helper is told to read standard input. It can print "stdin closed" and end within 5 s
    // only if its input is closed at start, not left open.
    QVERIFY(runToEnd(output, "<" + helper + " stdin", 5000));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(shownLines(output.textEdit()), QStringList{"stdin closed"});
}

// QVERIFY2 in this helper returns only from the helper, so a test goes on after a failure and its
// own checks fail as well.
static void requireIcarus()
{
    QVERIFY2(!Platform::resolveProgram("bin/iverilog").isEmpty(), "iverilog is not installed");
    QVERIFY2(!Platform::resolveProgram("bin/vvp").isEmpty(), "vvp is not installed");
}

// Compiles a one-module design with iverilog and runs it with vvp. A clean compile shows nothing,
// the simulation's "<" and é come through unchanged, and a syntax error is shown as a console line
// naming the file and line.
void TestOutput::compileAndRun()
{
    requireIcarus();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString project = dir.path();
    QVERIFY(QDir(project).mkdir("verilog"));
    writeFile(project + "/verilog/top.v", "module top;\ninitial $display(\"a<b \xc3\xa9 done\");\nendmodule\n");
    writeFile(project + "/verilog/filelist.v", (project + "/verilog/top.v\n").toUtf8());
    QDir::setCurrent(project); // no bin/ here: the programs come from the PATH

    Output output;
    // The command lines exactly as Compile and Run send them.
    QVERIFY(runToEnd(output, "<bin/iverilog -o " + project + "/top.vvp -f" + project + "/verilog/filelist.v", 30000));
    QCOMPARE(output.childProcess()->exitCode(), 0);
    QVERIFY(QFile::exists(project + "/top.vvp"));
    QCOMPARE(shownLines(output.textEdit()), QStringList{});

    QVERIFY(runToEnd(output, "<bin/vvp " + project + "/top.vvp", 30000));
    QCOMPARE(shownLines(output.textEdit()), QStringList{"a<b \u00e9 done"});

    // Compiler errors reach the console as text.
    writeFile(project + "/verilog/top.v", "module top;\nwire a b;\nendmodule\n");
    QVERIFY(runToEnd(output, "<bin/iverilog -o " + project + "/top.vvp -f" + project + "/verilog/filelist.v", 30000));
    QVERIFY(output.childProcess()->exitCode() != 0);
    // Each line of the compiler is one line of the console.
    const QStringList shown = shownLines(output.textEdit());
    QVERIFY2(shown.contains(project + "/verilog/top.v:2: syntax error"), qPrintable(shown.join('\n')));
}

// The bench calls $stop between two displays. The test expects vvp to continue past it, print both
// lines and finish within 20 s, and the console to then run another command.
void TestOutput::stopTestbenchFinishes()
{
    requireIcarus();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString project = dir.path();
    writeFile(project + "/tb.v", "module tb;\n"
                                 "initial begin $display(\"before stop\"); $stop; $display(\"after stop\"); $finish; end\n"
                                 "endmodule\n");
    QDir::setCurrent(project);

    Output output;
    QVERIFY(runToEnd(output, "<bin/iverilog -o " + project + "/tb.vvp " + project + "/tb.v", 30000));
    QCOMPARE(output.childProcess()->exitCode(), 0);
    QVERIFY(runToEnd(output, "<bin/vvp " + project + "/tb.vvp", 20000));
    const QStringList lines = shownLines(output.textEdit());
    QVERIFY2(lines.contains("before stop") && lines.contains("after stop"), qPrintable(lines.join('\n')));

    QVERIFY(runToEnd(output, "<" + helper + " out:next"));
    QCOMPARE(shownLines(output.textEdit()).last(), QString("next"));
}

void TestOutput::closedWhileRunning()
{
    // The dock goes while its child still runs with output not yet read.
    auto *output = new Output;
    // The helper prints "pending" and then sleeps 20 s, well past the 10 s that deleting the dock
    // may take.
    output->recieve("<" + helper + " out:pending sleep:20000");
    QVERIFY(output->childProcess()->waitForStarted(5000));
    const qint64 pid = output->childProcess()->processId();
    QVERIFY(pid > 0);
    // The pause lets "pending" reach the pipe and sit there unread when the dock is deleted.
    QTest::qSleep(300);
    QElapsedTimer clock;
    clock.start();
    delete output;
    QVERIFY(clock.elapsed() < 10000);
    // kill with signal 0 only checks the pid. -1 means no such process remains, not even a zombie.
    QCOMPARE(::kill(pid_t(pid), 0), -1); // ended and reaped
}

// The site column chooses how startupPage sets "site". Each response is the raw reply that
// PageServer sends to the first request.
void TestOutput::startupPage_data()
{
    QTest::addColumn<QString>("site");       // "server", "refused" or "" for no setting
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QStringList>("expected");
    // The body is shown as one message, so its inner line break starts a paragraph without the
    // "|>" prefix.
    QTest::newRow("plain text") << "server" << httpReply("200 OK", "text/plain", "Hello\nnew release 2.0")
                                << QStringList{welcome, "|>Hello", "new release 2.0"};
    // As HTML the newline folds into a blank, and the <b> text must keep its bold format, which
    // startupPage checks.
    QTest::newRow("rich text") << "server" << httpReply("200 OK", "text/html", "<b>News</b> today\nmore")
                               << QStringList{welcome, "|>News today more"};
    // An error status still shows the body, followed by a "Network Error" line.
    QTest::newRow("not found with a body") << "server" << httpReply("404 Not Found", "text/plain", "missing page")
                                           << QStringList{welcome, "|>missing page", "|>Network Error"};
    // A body of exactly "clear" empties the console, as the message "clear" does.
    QTest::newRow("body is clear") << "server" << httpReply("200 OK", "text/plain", "clear") << QStringList{""};
    // A refused connection shows an empty "|>" paragraph and then "Network Error".
    QTest::newRow("refused port") << "refused" << QByteArray() << QStringList{welcome, "|>", "|>Network Error"};
    QTest::newRow("no site set") << "" << httpReply("200 OK", "text/plain", "never") << QStringList{welcome};
}

void TestOutput::startupPage()
{
    QFETCH(QString, site);
    QFETCH(QByteArray, response);
    QFETCH(QStringList, expected);

    PageServer server(response);
    QVERIFY(server.server.isListening());
    if (site == "server") {
        // The address is set before the Output is built, because the request is expected to follow
        // construction.
        Platform::setWebAddress("site", server.address());
    } else if (site == "refused") {
        const QString address = server.address();
        // The listener is closed after its address is taken, leaving a port that refuses
        // connections.
        server.server.close();
        Platform::setWebAddress("site", address);
    }

    Output output;
    if (site.isEmpty()) {
        // With no site set, the test waits 300 ms and checks that no request was made at all.
        QTest::qWait(300);
        QVERIFY(server.requests.isEmpty());
    }
    // Waits up to 10 s for the reply to be shown.
    QTRY_COMPARE_WITH_TIMEOUT(paragraphs(output.textEdit()), expected, 10000);
    if (site == "server") {
        QCOMPARE(server.requests, QList<QByteArray>{"GET /advertise/advertise.php HTTP/1.1"});
    }
    if (QTest::currentDataTag() == QByteArray("rich text")) {
        // Block 1 holds the page text. Position +3 is after "|>N", and charFormat there is the
        // format of that N, which must be bold.
        QTextCursor cursor(output.textEdit()->document()->findBlockByNumber(1));
        cursor.setPosition(cursor.position() + 3);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    }
    // The pause lets a second request or reply show up before the paragraphs are compared again.
    QTest::qWait(50);
    QCOMPARE(paragraphs(output.textEdit()), expected); // asked once, shown once
}

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
