/*
 * Tests CodeEditor through its public members and its slots. The gutter must be 3 pixels plus one
 * digit width per digit of the last line number, which is blockCount plus lineNumberOffset. The
 * gutter's pixels must match a reference image drawn here, and its geometry must follow resizes
 * and typing. Slots that no signal reaches are invoked by name to check what they do.
 * showGeneratedFile must either load a file read-only with a starred footer, or show a modal
 * message box that a timer closes, leaving the editor empty and editable.
 */
#include <QtTest>

#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "codeeditor.h"
#include "linenumberarea.h"

class TestCodeEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction();
    void gutterWidth_data();
    void gutterWidth();
    void gutterGrowsWhileTyping();
    void numbering_data();
    void numbering();
    void gutterFollowsResize();
    void unconnectedSlots();
    void showGeneratedFile();
    void showGeneratedFileErrors_data();
    void showGeneratedFileErrors();
};

// Joins count numbered lines with '\n', so the document gets exactly count blocks; lines(3) gives
// three blocks, w1 to w3.
static QString lines(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString("wire w%1;").arg(i);
    return list.join('\n');
}

// Width of one digit in the editor's font, the unit used by every gutter-width expectation below.
static int digitWidth(CodeEditor &editor)
{
    return editor.fontMetrics().horizontalAdvance('9');
}

void TestCodeEditor::construction()
{
    CodeEditor editor;
    QCOMPARE(editor.lineNumberOffset, 0);
    QCOMPARE(editor.font().family(), QString("Arial"));
    QCOMPARE(editor.font().pointSize(), 11);
    QCOMPARE(editor.font().weight(), 14);
    QCOMPARE(editor.tabStopDistance(), 20.0);
    QCOMPARE(editor.minimumSize(), QSize(800, 600));
    QVERIFY(!editor.isReadOnly());
    QCOMPARE(editor.gutter()->parentWidget(), &editor);
    QCOMPARE(editor.gutter()->sizeHint(), QSize(editor.lineNumberAreaWidth(), 0));

    // Verilog highlighting is on.
    editor.setPlainText("wire a;");
    // Waits briefly so that any deferred highlighting pass has run before the block's layout
    // formats are read.
    QTest::qWait(10);
    const auto ranges = editor.document()->firstBlock().layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().start, 0);
    QCOMPARE(ranges.first().format.foreground().color(), QColor(Qt::darkBlue));
}

void TestCodeEditor::gutterWidth_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("digits");
    // Each row's width must be 3 + digits * digitWidth, where digits counts lineCount + offset.
    QTest::newRow("empty document") << 1 << 0 << 1;
    QTest::newRow("nine lines") << 9 << 0 << 1;
    QTest::newRow("ten lines") << 10 << 0 << 2;
    QTest::newRow("offset 120, five lines") << 5 << 120 << 3;
    // 95 blocks + offset 4 = 99, two digits; the next row's 95 + 5 = 100 needs three.
    QTest::newRow("sum 99") << 95 << 4 << 2;
    QTest::newRow("sum 100") << 95 << 5 << 3;
    // A sum of zero or below still reserves one digit, so the gutter never shrinks to the bare 3
    // pixels.
    QTest::newRow("sum zero") << 3 << -3 << 1;
    QTest::newRow("sum negative") << 1 << -50 << 1;
}

void TestCodeEditor::gutterWidth()
{
    QFETCH(int, lineCount);
    QFETCH(int, offset);
    QFETCH(int, digits);
    CodeEditor editor;
    editor.lineNumberOffset = offset;
    // One line uses an empty string, since an empty document already holds one block and
    // blockCount then matches lineCount.
    editor.setPlainText(lineCount > 1 ? lines(lineCount) : QString());
    QCOMPARE(editor.blockCount(), lineCount);
    const int expected = 3 + digits * digitWidth(editor);
    QCOMPARE(editor.lineNumberAreaWidth(), expected);
    // The resize forces a layout, after which the viewport's left edge must sit exactly the gutter
    // width inside the contents rect.
    editor.resize(900, 650);
    QCOMPARE(editor.viewport()->geometry().left() - editor.contentsRect().left(), expected);
}

void TestCodeEditor::gutterGrowsWhileTyping()
{
    CodeEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // 99 lines gives a two-digit last number.
    editor.setPlainText(lines(99));
    editor.moveCursor(QTextCursor::End);
    QCOMPARE(editor.gutter()->width(), 3 + 2 * digitWidth(editor));

    // Return at the end adds block 100, so the gutter and the viewport margin must both widen to
    // three digits without any explicit resize.
    QTest::keyClick(editor.viewport(), Qt::Key_Return);
    QCOMPARE(editor.blockCount(), 100);
    const int wide = 3 + 3 * digitWidth(editor);
    QCOMPARE(editor.gutter()->width(), wide);
    QCOMPARE(editor.viewport()->geometry().left(), editor.contentsRect().left() + wide);

    // Removing that block returns the count to 99 and the gutter to two digits.
    QTest::keyClick(editor.viewport(), Qt::Key_Backspace);
    QCOMPARE(editor.gutter()->width(), 3 + 2 * digitWidth(editor));
}

void TestCodeEditor::numbering_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<int>("firstNumber");
    // The expected first number is scrollTo + 1 + offset; for example 39 + 1 + 10 = 50.
    QTest::newRow("empty document") << 1 << 0 << 0 << 1;
    QTest::newRow("offset 120, five lines") << 5 << 120 << 0 << 121;
    QTest::newRow("scrolled to line 40") << 200 << 0 << 39 << 40;
    QTest::newRow("scrolled, offset 10") << 200 << 10 << 39 << 50;
}

// The gutter as it should look: light grey, numbers right-aligned at the
// top of each visible line.
static QImage expectedGutter(CodeEditor &editor, int firstBlock, int firstNumber)
{
    QWidget *gutter = editor.gutter();
    QImage image(gutter->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::lightGray);
    painter.setFont(editor.font());
    painter.setPen(Qt::black);
    const int lineHeight = editor.fontMetrics().height();
    // Starts at the first visible block and draws each number right-aligned from the top of its
    // block's cursor rect, stopping once a block starts below the gutter.
    QTextBlock block = editor.document()->findBlockByNumber(firstBlock);
    for (int number = firstNumber; block.isValid(); block = block.next(), ++number) {
        const int top = editor.cursorRect(QTextCursor(block)).top();
        if (top > gutter->height())
            break;
        painter.drawText(0, top, gutter->width(), lineHeight, Qt::AlignRight, QString::number(number));
    }
    return image;
}

void TestCodeEditor::numbering()
{
    QFETCH(int, lineCount);
    QFETCH(int, offset);
    QFETCH(int, scrollTo);
    QFETCH(int, firstNumber);
    CodeEditor editor;
    editor.lineNumberOffset = offset;
    editor.setPlainText(lineCount > 1 ? lines(lineCount) : QString());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.verticalScrollBar()->setValue(scrollTo);
    // Gives the scroll and repaint time to finish before the gutter is grabbed.
    QTest::qWait(20);
    QCOMPARE(editor.cursorForPosition(QPoint(2, 2)).blockNumber(), scrollTo);

    const QImage shown = editor.gutter()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), editor.gutter()->size());
    QCOMPARE(shown, expectedGutter(editor, scrollTo, firstNumber));
    // An image numbered one lower must differ, so a match in the previous check cannot come from
    // an image in which the numbers make no difference.
    QVERIFY(shown != expectedGutter(editor, scrollTo, firstNumber - 1));
}

void TestCodeEditor::gutterFollowsResize()
{
    CodeEditor editor;
    editor.setPlainText(lines(30));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The first size grows the editor and the second shrinks it; each time the gutter must hug the
    // contents rect's left edge over its full height.
    for (const QSize &size : {QSize(1000, 700), QSize(820, 640)}) {
        editor.resize(size);
        QTest::qWait(10);
        const QRect cr = editor.contentsRect();
        QCOMPARE(editor.gutter()->geometry(), QRect(cr.left(), cr.top(), editor.lineNumberAreaWidth(), cr.height()));
    }
}

void TestCodeEditor::unconnectedSlots()
{
    CodeEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Typing and moving the cursor would fire the cursor-position and modification signals, so
    // nothing changing proves that neither slot is connected.
    QTest::keyClicks(editor.viewport(), "wire a;");
    QTest::keyClick(editor.viewport(), Qt::Key_Up);
    // Neither the current line nor the modified flag is followed.
    QVERIFY(editor.extraSelections().isEmpty());
    QVERIFY(editor.document()->isModified());
    QVERIFY(!editor.isWindowModified());

    // invokeMethod by name returns true only for slots or invokables, so this proves the slot
    // exists and runs on demand.
    QVERIFY(QMetaObject::invokeMethod(&editor, "highlightCurrentLine"));
    QCOMPARE(editor.extraSelections().size(), 1);
    const QTextEdit::ExtraSelection selection = editor.extraSelections().first();
    QCOMPARE(selection.format.background().color(), QColor(Qt::cyan).lighter(160));
    QVERIFY(selection.format.boolProperty(QTextFormat::FullWidthSelection));
    // When the editor is read-only the same slot leaves no extra selection at all.
    editor.setReadOnly(true);
    QVERIFY(QMetaObject::invokeMethod(&editor, "highlightCurrentLine"));
    QVERIFY(editor.extraSelections().isEmpty());

    // The title needs the [*] placeholder for the window-modified flag to take effect; the
    // document is already modified, so after the call the flag is set.
    editor.setWindowTitle("code[*]");
    QVERIFY(QMetaObject::invokeMethod(&editor, "documentWasModified"));
    QVERIFY(editor.isWindowModified());

    // lastLineNumber is blockCount plus the offset; after one typed line that is 1 + 7.
    editor.lineNumberOffset = 7;
    QCOMPARE(editor.lastLineNumber(), editor.blockCount() + 7);
}

void TestCodeEditor::showGeneratedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("top.v");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The explicit length lets the write continue past the embedded NUL; the expected text holds
    // only what comes before it.
    file.write(QByteArray("module top;\nendmodule\n\0trailing junk", 34));
    file.close();

    CodeEditor editor;
    // Earlier content must be replaced, not appended to.
    editor.setPlainText("old text");
    editor.showGeneratedFile(path);
    const QString stars(55, '*');
    // The loaded text is followed by a blank line and a banner made of two rows of 55 stars around
    // two fixed sentences.
    QCOMPARE(editor.toPlainText(),
             "module top;\nendmodule\n\n/" + stars + "\n"
                 + " This file was automaticly genreated by Vyrex.\n If you want to modify, please modify in project.\n"
                 + stars + "/\n");
    QVERIFY(editor.isReadOnly());
    QCOMPARE(editor.windowTitle(), path);
    QCOMPARE(editor.minimumSize(), QSize(800, 600));
}

void TestCodeEditor::showGeneratedFileErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "missing.v" << "File is not exist" << "Please make sure the code is generated.";
    // A directory exists but cannot be opened as a file; the %1 in this text is filled with the
    // path before it is compared.
    QTest::newRow("folder") << "folder" << "File open error" << "I can not open the code file:%1Please check the file type!";
}

void TestCodeEditor::showGeneratedFileErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkdir("folder");
    const QString path = dir.filePath(name);

    CodeEditor editor;
    editor.setPlainText("old text");
    QString seenTitle, seenText;
    // showGeneratedFile blocks inside a modal box, so a timer polls every 20 ms for the active
    // modal widget, records its title and text, and accepts it so that the call returns.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seenTitle = box->windowTitle();
            seenText = box->text();
            box->accept();
        }
    });
    closer.start(20);
    editor.showGeneratedFile(path);
    closer.stop();
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, text.contains("%1") ? text.arg(path) : text);
    // On either error the old text is gone and the editor stays editable.
    QVERIFY(editor.toPlainText().isEmpty());
    QVERIFY(!editor.isReadOnly());
}

QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
