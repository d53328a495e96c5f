/*
 * Tests the full-screen snapshot widget through a subclass whose desktop grab and file dialog are
 * replaced by plain fields: the grab returns the `desktop` pixmap and counts calls, and the dialog
 * logs each question and returns `answer`. `init` fills `desktop` with a screen-sized pattern,
 * points `answer` at a file in a temporary folder and shows the widget, which performs the first
 * grab. `play` turns short scripts into mouse and key events. The tests then check visibility, the
 * questions asked, and whether the saved PNG matches the right rectangle of the pattern.
 */
#include <QtTest>
#include <QScreen>
#include <QTemporaryDir>

#include "mousemove.h"
#include "snapshot.h"

namespace {

// Stands in for the desktop and the file dialog.
class TestableSnapshot : public Snapshot
{
public:
    // No parent is passed; topLevelAndHidden checks separately that an owner given to the
    // constructor is not kept as parent.
    TestableSnapshot() : Snapshot(nullptr) {}

    // Returned by every grab; init sets it from the pattern, and selectionSurvivesTheNextShowing
    // swaps it before showing the widget again.
    QPixmap desktop;
    // File name the dialog returns; cancelledDialogSavesNothing clears it, and then no file is
    // written.
    QString answer;
    // One entry per dialog call, caption, folder and filter joined by "|", so gestures can compare
    // the whole question as one string.
    QStringList asked;
    // One after init's show; a second show raises it to two.
    int grabs = 0;

protected:
    QPixmap grabDesktop() override
    {
        // Counting here lets tests prove that showing the widget, and not a click or key, triggers
        // the grab.
        ++grabs;
        return desktop;
    }
    QString askFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        asked << caption + "|" + folder + "|" + filter;
        return answer;
    }
};

// Every pixel differs from its neighbours, so a shifted or resized copy shows.
QImage pattern(QSize size, int seed)
{
    // Red follows x plus seed, green follows y, and blue follows the 256-pixel tile and the seed.
    // Pixel (300,10) with seed 0 gets red 44, green 10 and blue (1+0+0)*16 = 16. Any shifted or
    // resized copy therefore differs somewhere, and a different seed changes every pixel.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x + seed) & 255, y & 255, ((x >> 8) + 4 * (y >> 8) + seed) * 16 & 255));
    return image;
}

// Parses "x,y"; a missing part becomes 0 through the defaults of value() and toInt().
QPoint point(const QString &text)
{
    const QStringList xy = text.split(',');
    return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
}

}

class TestSnapshot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void topLevelAndHidden();
    void showGrabsAndCoversTheScreen();
    void gestures_data();
    void gestures();
    void cancelledDialogSavesNothing();
    void selectionSurvivesTheNextShowing();
    void bandIsOnTheCanvasOnly();
    void cursorOverTheSelection();

private:
    void play(const QString &script);
    // Gives a null image when no file was saved, which tests check through isNull or a size
    // mismatch.
    QImage saved() const { return QImage(file); }

    // Lives for the whole test object, so one folder serves every test function; init removes the
    // shot file to keep the tests apart.
    QTemporaryDir dir;
    QString file;
    QImage source;
    TestableSnapshot *snapshot = nullptr;
};

void TestSnapshot::init()
{
    QVERIFY(dir.isValid());
    file = dir.filePath("shot.png");
    // The folder outlives each test, so a picture saved by an earlier test would otherwise count
    // as this test's save.
    QFile::remove(file);
    // Sized to the primary screen so that the full-screen widget's own grab can be compared with
    // it pixel for pixel.
    source = pattern(QGuiApplication::primaryScreen()->geometry().size(), 0);
    snapshot = new TestableSnapshot;
    snapshot->desktop = QPixmap::fromImage(source);
    snapshot->answer = file;
    // Showing performs the first grab, so the widget is drawing the pattern before any step runs.
    snapshot->show();
    QVERIFY(QTest::qWaitForWindowExposed(snapshot));
}

void TestSnapshot::cleanup()
{
    delete snapshot;
    snapshot = nullptr;
}

// Steps separated by ";": "press x,y", "move x,y", "release x,y" with the
// left button, "right x,y" for a right click, "key NAME".
void TestSnapshot::play(const QString &script)
{
    // SkipEmptyParts allows a trailing ";", and simplified() drops the blank after each ";" before
    // the split on spaces.
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(' ');
        const QString verb = words.value(0);
        const QString arg = words.value(1);
        if (verb == "press") {
            QTest::mousePress(snapshot, Qt::LeftButton, Qt::NoModifier, point(arg));
        } else if (verb == "move") {
            mouseMoveHeld(snapshot, point(arg));
        } else if (verb == "release") {
            QTest::mouseRelease(snapshot, Qt::LeftButton, Qt::NoModifier, point(arg));
        } else if (verb == "right") {
            QTest::mousePress(snapshot, Qt::RightButton, Qt::NoModifier, point(arg));
            QTest::mouseRelease(snapshot, Qt::RightButton, Qt::NoModifier, point(arg));
        } else if (verb == "key") {
            // Named keys cover the cases the data rows need; keypad Enter is sent with
            // KeypadModifier because the rows treat it apart from Return.
            if (arg == "Space")
                QTest::keyClick(snapshot, Qt::Key_Space);
            else if (arg == "Enter")
                QTest::keyClick(snapshot, Qt::Key_Enter, Qt::KeypadModifier);
            else if (arg == "Return")
                QTest::keyClick(snapshot, Qt::Key_Return);
            else if (arg == "Escape")
                QTest::keyClick(snapshot, Qt::Key_Escape);
            else
                QTest::keyClick(snapshot, arg.at(0).toLatin1());
        } else {
            // QFAIL returns from play only; the test that called it keeps running but is already
            // marked failed.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

void TestSnapshot::topLevelAndHidden()
{
    // A parent given here must not make the snapshot a child widget: it stays a hidden top-level
    // window.
    QWidget owner;
    Snapshot snapshot(&owner);
    QVERIFY(snapshot.isWindow());
    QCOMPARE(snapshot.parentWidget(), nullptr);
    QVERIFY(snapshot.isHidden());
}

void TestSnapshot::showGrabsAndCoversTheScreen()
{
    // One grab comes from init's show, and none more from checking the window afterwards.
    QCOMPARE(snapshot->grabs, 1);
    QVERIFY(snapshot->isFullScreen());
    QCOMPARE(snapshot->geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(snapshot->cursor().shape(), Qt::CrossCursor);
    // The widget's grab is converted to RGB32 because its own format may differ from the
    // pattern's.
    QCOMPARE(snapshot->grab().toImage().convertToFormat(QImage::Format_RGB32), source);

    // The real grab: the offscreen platform gives no picture of the desktop,
    // which must not upset drawing the band.
    Snapshot real(nullptr);
    real.show();
    QVERIFY(QTest::qWaitForWindowExposed(&real));
    QVERIFY(real.isFullScreen());
    QTest::mousePress(&real, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    mouseMoveHeld(&real, QPoint(40, 40));
    QTest::mouseRelease(&real, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    // Escape hides the window without asking for a file, which the next line relies on.
    QTest::keyClick(&real, Qt::Key_Escape);
    QVERIFY(!real.isVisible());
}

void TestSnapshot::gestures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QRect>("region"); // null: nothing saved; (-1,-1 1x1): the whole screen
    QTest::addColumn<bool>("stillShown");

    // A null QRect marks rows where no dialog may appear and no file may exist.
    const QRect none;
    const QRect whole(-1, -1, 1, 1);
    // The release pixel is included: a press at 100,100 and release at 199,149 give 199-100+1 =
    // 100 by 149-100+1 = 50. Space saves and leaves the window shown.
    QTest::newRow("drag and Space") << "press 100,100; move 150,120; release 199,149; key Space" << QRect(100, 100, 100, 50) << true;
    QTest::newRow("drag and keypad Enter") << "press 100,100; release 199,149; key Enter" << QRect(100, 100, 100, 50) << true;
    // A right click anywhere saves the current selection and then hides the window.
    QTest::newRow("drag and right click") << "press 10,20; move 30,30; release 59,39; right 400,400" << QRect(10, 20, 50, 20) << false;
    QTest::newRow("click and right click saves one pixel") << "press 30,40; release 30,40; right 500,500" << QRect(30, 40, 1, 1) << false;
    QTest::newRow("drag keeping x is one pixel wide") << "press 70,10; move 70,50; release 70,89; key Space" << QRect(70, 10, 1, 80) << true;
    // Releasing up and left of the press selects the whole screen, checked below by comparing with
    // the full source.
    QTest::newRow("up-left drag saves the whole screen") << "press 300,200; move 200,100; release 100,50; right 10,10" << whole << false;
    QTest::newRow("down-left drag saves the whole screen") << "press 300,100; release 200,300; key Space" << whole << true;
    // The expected 100x100 holds for an 800x600 primary screen: x 700..899 is cut at 799 and y
    // 500..649 at 599.
    QTest::newRow("part beyond the screen is cut off") << "press 700,500; release 899,649; key Space" << QRect(700, 500, 100, 100) << true;
    // A second press starts a new selection that replaces the first.
    QTest::newRow("the last drag counts") << "press 5,5; release 50,50; press 200,210; release 209,229; key Space" << QRect(200, 210, 10, 20) << true;
    QTest::newRow("Return does nothing") << "press 100,100; release 199,149; key Return" << none << true;
    QTest::newRow("other keys do nothing") << "press 100,100; release 199,149; key A" << none << true;
    QTest::newRow("Escape closes without saving") << "press 100,100; release 199,149; key Escape" << none << false;
    QTest::newRow("right click before any drag") << "right 10,10" << none << true;
    QTest::newRow("Space before any drag") << "key Space; key Enter" << none << true;
    // With the button still down, neither Space nor a right click saves anything.
    QTest::newRow("drag still held") << "press 100,100; move 150,150; key Space; right 10,10" << none << true;
    // A release one pixel up and left of the press gives a null selection, which saves nothing,
    // unlike the longer up-left drag above.
    QTest::newRow("drag back to a null selection") << "press 100,100; release 99,99; right 10,10; key Space" << none << true;
}

void TestSnapshot::gestures()
{
    QFETCH(QString, script);
    QFETCH(QRect, region);
    QFETCH(bool, stillShown);

    play(script);

    QCOMPARE(snapshot->isVisible(), stillShown);
    // Rows without a region must never have asked for a file name.
    if (region.isNull()) {
        QVERIFY(snapshot->asked.isEmpty());
        QVERIFY(!QFile::exists(file));
        return;
    }
    // Exactly one question, with the current directory as folder and the PNG filter.
    QCOMPARE(snapshot->asked, QStringList() << "Save Image|" + QDir::currentPath() + "|Image(*.png)");
    // The (-1,-1 1x1) marker stands for the whole screen, so the full source is expected.
    const QImage expected = region == QRect(-1, -1, 1, 1) ? source : source.copy(region);
    const QImage picture = saved();
    QVERIFY(!picture.isNull());
    // Sizes are compared first, so a wrong rectangle is reported as a size mismatch before any
    // pixel comparison.
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), expected);
}

void TestSnapshot::cancelledDialogSavesNothing()
{
    // An empty answer means the dialog gave no file, so both saves below ask but write nothing.
    snapshot->answer.clear();
    play("press 100,100; release 199,149; key Space");
    QCOMPARE(snapshot->asked.size(), 1);
    // Space keeps the window shown even when the dialog returned no file.
    QVERIFY(snapshot->isVisible());
    play("right 5,5");
    QCOMPARE(snapshot->asked.size(), 2);
    // A right click hides the window whether or not a file was chosen.
    QVERIFY(!snapshot->isVisible());
    // The whole folder is checked, so no file of any name was written.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestSnapshot::selectionSurvivesTheNextShowing()
{
    // Right click saves the 100x50 selection and hides the window.
    play("press 100,100; release 199,149; right 5,5");
    QVERIFY(!snapshot->isVisible());
    QCOMPARE(saved().convertToFormat(QImage::Format_RGB32), source.copy(100, 100, 100, 50));

    // Showing again grabs anew; Space saves the same rectangle of the new grab.
    const QImage later = pattern(source.size(), 77);
    snapshot->desktop = QPixmap::fromImage(later);
    snapshot->show();
    QVERIFY(QTest::qWaitForWindowExposed(snapshot));
    // Showing again performs a new grab and keeps the earlier selection.
    QCOMPARE(snapshot->grabs, 2);
    // Removing the first save makes the next comparison read only the new file.
    QFile::remove(file);
    play("key Space");
    QCOMPARE(saved().convertToFormat(QImage::Format_RGB32), later.copy(100, 100, 100, 50));
}

void TestSnapshot::bandIsOnTheCanvasOnly()
{
    // Counts the pixels of the band colour in an inclusive rectangle of the widget's grab.
    auto bandPixels = [](const QImage &image, const QRect &area) {
        const QColor band(Qt::darkGreen);
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += QColor(image.pixel(x, y)) == band;
        return n;
    };
    // Strips three pixels wide along the outline of (100,100)-(199,149).
    const QList<QRect> outline = {QRect(99, 99, 102, 3), QRect(99, 148, 102, 3),
                                  QRect(99, 99, 3, 52), QRect(198, 99, 3, 52)};

    play("press 100,100; move 150,120");
    const QImage dragging = snapshot->grab().toImage();
    // During the drag to 150,120 the band's top edge covers x 100..150, while the bottom and right
    // strips of the final outline are still empty.
    QVERIFY(bandPixels(dragging, QRect(100, 99, 51, 3)) > 0);
    QCOMPARE(bandPixels(dragging, outline.at(1)) + bandPixels(dragging, outline.at(3)), 0);

    play("move 199,149; release 199,149");
    const QImage shown = snapshot->grab().toImage();
    for (const QRect &strip : outline) {
        const int n = bandPixels(shown, strip);
        // Dotted: part of the strip, not all of it.
        QVERIFY2(n > 0 && n < strip.width() * strip.height(), qPrintable(QString::number(n)));
    }
    // The inside, three pixels clear of each edge, shows the grab untouched: the band is drawn on
    // the outline only.
    QCOMPARE(shown.copy(103, 103, 94, 44).convertToFormat(QImage::Format_RGB32), source.copy(103, 103, 94, 44));

    play("key Space");
    // The saved file holds the grabbed pixels with no band in it.
    QCOMPARE(saved().convertToFormat(QImage::Format_RGB32), source.copy(100, 100, 100, 50));
}

void TestSnapshot::cursorOverTheSelection()
{
    // Leaves a 100x50 selection at 100,100 with no button held.
    play("press 100,100; release 199,149");
    // Without the left button down, moves only change the cursor.
    mouseMoveHeld(snapshot, QPoint(150, 120), Qt::RightButton);
    // Inside the selection the cursor becomes SizeAll; outside it goes back to the crosshair.
    QCOMPARE(snapshot->cursor().shape(), Qt::SizeAllCursor);
    mouseMoveHeld(snapshot, QPoint(300, 300), Qt::RightButton);
    QCOMPARE(snapshot->cursor().shape(), Qt::CrossCursor);
    play("key Space");
    // Moves without the left button left the selection unchanged, so Space still saves 100x50.
    QCOMPARE(saved().size(), QSize(100, 50));
}

QTEST_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
