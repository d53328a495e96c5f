/*
 * Drives WaveFormViewer through its slots, scroll bars and mouse and wheel events. It then checks
 * what paintWaves draws, either by painting into a PaintRecorder, which keeps each line, rectangle
 * and text with its colour, or into a QImage compared pixel by pixel. Each test builds a Fixture:
 * a frameless canvas without scroll bars, so its viewport is exactly W × H; a model of signal
 * rows; and a VcdFile whose range and timescale attach sets. The geometry used throughout: the
 * ruler fills y 0 to 30, and row i's band starts at row0 + 35 i. A one-bit trace runs at +6 high
 * and +29 low, and a bus hexagon between +12 and +29. x is (time − start) × scale.
 */
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "bus.h"
#include "mousemove.h"
#include "paintrecorder.h"
#include "signalmodel.h"
#include "vcdfile.h"
#include "wave.h"
#include "waveformviewer.h"

namespace {

// Every expected coordinate is computed from this viewport size, and Fixture::ready fails unless
// the viewport matches it.
const int W = 420;
const int H = 300;

// Row 0 of the canvas starts one pixel above the ruler's bottom.
const int row0 = 29;

// One value change of a trace: the time and the value text, passed to Element::addValue as
// Latin-1.
struct Change
{
    qint64 time;
    const char *value;
};

} // namespace

class TestWaveFormViewer : public QObject
{
    Q_OBJECT

private:
    // A canvas whose viewport is exactly W x H, on its own model and file.
    struct Fixture
    {
        SignalModel model{0, 3};
        VcdFile file;
        WaveFormViewer canvas;
        // The fixture owns the elements through these pointers, while the model gets only raw
        // pointers to them.
        std::vector<std::unique_ptr<Element>> elements;

        Fixture()
        {
            // With no frame and no scroll bars shown, the viewport takes the whole W × H widget.
            // The scroll bars still hold ranges and values, and the tests read them.
            canvas.setFrameShape(QFrame::NoFrame);
            canvas.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            canvas.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            canvas.setModel(&model);
            canvas.resize(W, H);
            canvas.show();
        }
        // Both checks are needed, because exposure alone does not prove the viewport has reached
        // its final size.
        bool ready() { return QTest::qWaitForWindowExposed(&canvas) && canvas.viewport()->size() == QSize(W, H); }

        // The file's fields are set before setVcdFile, so the canvas sees the final range and
        // timescale when it takes the file.
        void attach(qint64 first, qint64 last, int number = 1, const QString &unit = QString())
        {
            file.firstTime = first;
            file.lastTime = last;
            file.timescaleNumber = number;
            file.timescaleUnit = unit;
            canvas.setVcdFile(&file);
        }
        // Changes are added before the row is inserted, so the model and canvas receive a complete
        // element; the row goes after any existing ones.
        Element *addRow(Element *element, const QVector<Change> &changes)
        {
            for (const Change &c : changes)
                element->addValue(c.time, QString::fromLatin1(c.value));
            elements.emplace_back(element);
            model.insertSignal(model.rowCount(), element);
            return element;
        }
        Element *addWave(const QVector<Change> &changes) { return addRow(new Wave("!", "w", "wire", 1), changes); }
        Element *addBus(const QVector<Change> &changes) { return addRow(new Bus("#", "b[7:0]", "reg", 8), changes); }

        // Paints straight through paintWaves without a paint event, so the recording holds exactly
        // one frame; clear drops the previous one.
        void record(PaintRecorder &recorder)
        {
            recorder.clear();
            QPainter painter(&recorder);
            canvas.paintWaves(painter);
        }
    };

    static QLineF line(qreal x1, qreal y1, qreal x2, qreal y2) { return QLineF(x1, y1, x2, y2); }
    // Built from a QRect of two inclusive corners, so corners(0, 0, 419, 30) is 420 × 31 px.
    static QRectF corners(int x1, int y1, int x2, int y2) { return QRectF(QRect(QPoint(x1, y1), QPoint(x2, y2))); }

private Q_SLOTS:
    void timeText_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        // Without a file the time is printed bare. With a timescale number of 10 or 100 the rows
        // expect its zeros appended to the digits, so 20 reads 200ns and 0 reads 00ns. Another
        // number such as 3 multiplies, so 7 gives 21us. 5000000000 checks that times beyond 32
        // bits are not cut.
        QTest::newRow("no file") << false << 1 << "" << qint64(20) << "20";
        QTest::newRow("no file, past 32 bits") << false << 1 << "" << qint64(5000000000) << "5000000000";
        QTest::newRow("1 ns") << true << 1 << "ns" << qint64(20) << "20ns";
        QTest::newRow("10 ns") << true << 10 << "ns" << qint64(20) << "200ns";
        QTest::newRow("100 ps") << true << 100 << "ps" << qint64(7) << "700ps";
        QTest::newRow("other number multiplies") << true << 3 << "us" << qint64(7) << "21us";
        QTest::newRow("zero time") << true << 10 << "ns" << qint64(0) << "00ns";
        QTest::newRow("10 ns past 32 bits") << true << 10 << "ns" << qint64(5000000000) << "50000000000ns";
        QTest::newRow("no unit") << true << 1 << "" << qint64(42) << "42";
    }
    void timeText()
    {
        QFETCH(bool, withFile);
        QFETCH(int, number);
        QFETCH(QString, unit);
        QFETCH(qint64, time);
        QFETCH(QString, text);
        Fixture f;
        if (withFile)
            f.attach(0, 100, number, unit);
        QCOMPARE(f.canvas.timeText(time), text);
    }

    void scrollRange_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("singleStep");
        // The rows fit maximum = last − (W − 20) / scale + 20, capped at the last time and never
        // below the first. They also fit pageStep = 200 / scale, at least 1, with singleStep a
        // two-hundredth of it. At scale 0.5 that gives 1000 − 800 + 20 = 220, page 400 and step 2.
        // At 0.1 the whole file fits, so the maximum falls to 0.
        QTest::newRow("scale 1") << 1.0 << qint64(0) << qint64(1000) << 0 << 620 << 200 << 1;
        QTest::newRow("scale 0.5") << 0.5 << qint64(0) << qint64(1000) << 0 << 220 << 400 << 2;
        QTest::newRow("whole file fits") << 0.1 << qint64(0) << qint64(1000) << 0 << 0 << 2000 << 10;
        QTest::newRow("late first time") << 20.0 << qint64(100) << qint64(150) << 100 << 150 << 10 << 1;
        QTest::newRow("maximum is the last time") << 200.0 << qint64(0) << qint64(10) << 0 << 10 << 1 << 1;
        QTest::newRow("deepest zoom out") << 2.4e-7 << qint64(0) << qint64(1000000) << 0 << 0 << 833333333
                                          << 4166666;
    }
    void scrollRange()
    {
        QFETCH(double, scale);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(first, last);
        f.canvas.slotSetScale(scale);
        QScrollBar *bar = f.canvas.horizontalScrollBar();
        QTEST(bar->minimum(), "minimum");
        QTEST(bar->maximum(), "maximum");
        QTEST(bar->pageStep(), "pageStep");
        QTEST(bar->singleStep(), "singleStep");
    }

    // Times past the int range scroll and draw without wrapping.
    void timesPast32Bits()
    {
        Fixture f;
        QVERIFY(f.ready());
        // 6000000000 is beyond the int range of QScrollBar, so the bar counts in steps of
        // scrollUnit time units. The start time can therefore lie up to one unit before the exact
        // end.
        const qint64 last = 6000000000;
        f.attach(0, last);
        f.canvas.slotSetScale(1.0);
        QScrollBar *bar = f.canvas.horizontalScrollBar();
        bar->setValue(bar->maximum());
        // The end of the scroll range follows the same rule as in scrollRange: last − 400 / 1 +
        // 20.
        const qint64 end = last - 400 + 20;
        QVERIFY(f.canvas.startTime() <= end);
        QVERIFY(f.canvas.startTime() > end - f.canvas.scrollUnit);

        f.canvas.setStartTime(5000000000);
        const qint64 t0 = f.canvas.startTime();
        QVERIFY(qAbs(t0 - 5000000000) < f.canvas.scrollUnit);
        f.addWave({{0, "0"}, {t0 + 100, "1"}, {last, "0"}});
        // cursorTime is set directly, without a signal; its label must still show the full 64-bit
        // number.
        f.canvas.cursorTime = t0 + 200;
        PaintRecorder rec(W, H);
        f.record(rec);
        // The edge at t0 + 100 sits at x 100, the cursor at x 200.
        QVERIFY(rec.hasLine(line(100, row0 + 6, 100, row0 + 29), QColor(Qt::darkGreen)));
        QVERIFY(rec.hasLine(line(0, row0 + 29, 100, row0 + 29), QColor(Qt::darkGreen)));
        QVERIFY(rec.hasLine(line(200, 0, 200, H - 1), QColor(Qt::blue)));
        QVERIFY(rec.findText(QString::number(t0 + 200)));
        QCOMPARE(f.canvas.timeAtX(100), t0 + 100);
        // Lines are expected clamped to a few pixels past either side, rather than carrying x
        // values taken from huge times.
        for (const PaintRecorder::Line &l : rec.lines) {
            QVERIFY2(l.line.x1() >= -16 && l.line.x2() <= W + 16, "x beyond the clamp");
        }
    }

    void zoom_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("value");
        // value is the horizontal bar value expected afterwards, or −1 where it is not checked.
        // Zoom in and out and the Ctrl+wheel steps multiply the scale by 1.2, 0.8, 1.1 and 0.9.
        // Zoom Full on 0 .. 100000 gives 400 / 100000 = 0.004. On a file of a single time it ends
        // at 200, the same bound that slotSetScale(1000) clamps to; slotSetScale(0) clamps up to
        // 2.4e-7.
        QTest::newRow("zoom in") << "in" << 1.2 << 142;
        QTest::newRow("zoom out") << "out" << 0.8 << 58;
        QTest::newRow("ctrl wheel up") << "wheel+" << 1.1 << 121;
        QTest::newRow("ctrl wheel down") << "wheel-" << 0.9 << 79;
        QTest::newRow("plain wheel does not zoom") << "plainwheel" << 1.0 << -1;
        QTest::newRow("zoom full") << "full" << 0.004 << 20;
        QTest::newRow("zoom full, one time") << "full0" << 200.0 << 0;
        QTest::newRow("scale 0 clamps") << "scale0" << 2.4e-7 << -1;
        QTest::newRow("scale 1000 clamps") << "scale1000" << 200.0 << -1;
    }
    // Starting at scale 1 with the left edge at time 100 on a file 0 .. 100000.
    void zoom()
    {
        QFETCH(QString, action);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, action == "full0" ? 0 : 100000);
        f.canvas.slotSetScale(1.0);
        f.canvas.setStartTime(action == "full0" ? 0 : 100);
        QSignalSpy scaleSpy(&f.canvas, SIGNAL(signalScaleChanged(double)));
        const QPoint at(200, 100);
        // An angle delta of 120 is one wheel notch. The event is sent to the viewport, where the
        // canvas receives it.
        auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
            QWheelEvent event(at, f.canvas.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f.canvas.viewport(), &event);
        };
        if (action == "in")
            f.canvas.slotSetZoom(WaveFormViewer::ZoomIn);
        else if (action == "out")
            f.canvas.slotSetZoom(WaveFormViewer::ZoomOut);
        else if (action == "wheel+")
            wheel(120, Qt::ControlModifier);
        else if (action == "wheel-")
            wheel(-120, Qt::ControlModifier);
        else if (action == "plainwheel")
            wheel(120, Qt::NoModifier);
        else if (action.startsWith("full"))
            f.canvas.slotSetZoom(WaveFormViewer::ZoomFull);
        else if (action == "scale0")
            f.canvas.slotSetScale(0);
        else if (action == "scale1000")
            f.canvas.slotSetScale(1000);
        QFETCH(double, scale);
        QFETCH(int, value);
        QVERIFY2(qAbs(f.canvas.scale - scale) < 1e-12, qPrintable(QString::number(f.canvas.scale)));
        if (value >= 0)
            QCOMPARE(f.canvas.horizontalScrollBar()->value(), value);
        // Each zooming action emits signalScaleChanged once. The plain wheel is left out of this
        // check because it does not zoom.
        if (action != "plainwheel")
            QCOMPARE(scaleSpy.count(), 1);
    }

    void rightDragZoom_data()
    {
        QTest::addColumn<double>("startScale");
        QTest::addColumn<int>("pressY");
        QTest::addColumn<int>("fromX");
        QTest::addColumn<int>("toX");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("value");
        // Dragging from x 100 to 300 at scale 1 spans 200 time units, which the 400 usable pixels
        // show at scale 2, starting at time 100. A press at y 30 is still in the ruler and starts
        // no drag. A release where the press was leaves scale and start unchanged.
        QTest::newRow("drag left to right") << 1.0 << 100 << 100 << 300 << 2.0 << 100;
        QTest::newRow("drag right to left") << 1.0 << 100 << 300 << 100 << 2.0 << 100;
        QTest::newRow("press in the ruler") << 1.0 << 30 << 100 << 300 << 1.0 << 0;
        QTest::newRow("released where it began") << 1.0 << 100 << 150 << 150 << 1.0 << 0;
        QTest::newRow("shorter than one time unit") << 200.0 << 100 << 100 << 101 << 200.0 << 1;
    }
    void rightDragZoom()
    {
        QFETCH(double, startScale);
        QFETCH(int, pressY);
        QFETCH(int, fromX);
        QFETCH(int, toX);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 100000);
        f.canvas.slotSetScale(startScale);
        f.canvas.setStartTime(0);
        QWidget *vp = f.canvas.viewport();
        QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(fromX, pressY));
        // The moves are sent with the right button held, first to the middle and then to the end
        // point, so the canvas tracks a drag.
        mouseMoveHeld(vp, QPoint((fromX + toX) / 2, pressY), Qt::RightButton);
        mouseMoveHeld(vp, QPoint(toX, pressY), Qt::RightButton);
        if (pressY > 30) {
            QVERIFY(f.canvas.dragActive);
            PaintRecorder rec(W, H);
            f.record(rec);
            // While the drag is active, both ends of the span are drawn as full-height green
            // lines.
            QVERIFY(rec.hasLine(line(fromX, 0, fromX, H - 1), QColor(Qt::green)));
            QVERIFY(rec.hasLine(line(toX, 0, toX, H - 1), QColor(Qt::green)));
        } else {
            QVERIFY(!f.canvas.dragActive);
        }
        QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(toX, pressY));
        QVERIFY(!f.canvas.dragActive);
        QFETCH(double, scale);
        QFETCH(int, value);
        QCOMPARE(f.canvas.scale, scale);
        QCOMPARE(f.canvas.horizontalScrollBar()->value(), value);
    }

    void cursorSteps_data()
    {
        QTest::addColumn<qint64>("cursor");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("expected");
        // With no cursor (−1), a step of 5 forward lands on −1 + 5 = 4, and a step back is held at
        // 0. Steps are bounded by 0 and the file's last time, 1000.
        QTest::newRow("from no cursor forward") << qint64(-1) << 5 << qint64(4);
        QTest::newRow("from no cursor backward") << qint64(-1) << -5 << qint64(0);
        QTest::newRow("forward") << qint64(500) << 5 << qint64(505);
        QTest::newRow("stops at the last time") << qint64(998) << 5 << qint64(1000);
        QTest::newRow("stops at 0") << qint64(3) << -5 << qint64(0);
    }
    void cursorSteps()
    {
        QFETCH(qint64, cursor);
        QFETCH(int, step);
        QFETCH(qint64, expected);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(0.5); // a tenth of the width is 84 time units
        f.canvas.cursorTime = cursor;
        QSignalSpy times(&f.canvas, SIGNAL(signalSelectionPosChanged(qint64)));
        f.canvas.slotPosChange(step);
        QCOMPARE(f.canvas.cursorTime, expected);
        // The view follows the cursor so that it sits a tenth of the width, 42 px or 84 time
        // units, from the left edge, within the bar's range. Cursor 505 gives start 421.
        QCOMPARE(f.canvas.startTime(), qBound<qint64>(0, expected - 84, f.canvas.horizontalScrollBar()->maximum()));
        // slotPosChange emits no signalSelectionPosChanged.
        QCOMPARE(times.count(), 0);
    }

    // Levels, edges, the X area and the Z line of a one-bit trace.
    void waveLevelsAndEdges()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        // At scale 1 each change time is its own x: low from 0, high from 10, X from 20, Z from
        // 30, and high again from 40 to the right edge.
        f.addWave({{0, "0"}, {10, "1"}, {20, "x"}, {30, "z"}, {40, "1"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        const QColor trace(Qt::darkGreen);
        const int high = row0 + 6, low = row0 + 29, middle = row0 + 17;
        QVERIFY(rec.hasLine(line(0, low, 10, low), trace));
        QVERIFY(rec.hasLine(line(10, high, 10, low), trace));
        QVERIFY(rec.hasLine(line(10, high, 20, high), trace));
        QVERIFY(rec.hasLine(line(20, high, 20, low), trace));
        QVERIFY(rec.hasRect(corners(20, high, 30, low), QColor(Qt::red)));
        QVERIFY(!rec.hasLine(line(30, high, 30, low), trace)); // no edge after X
        QVERIFY(rec.hasLine(line(30, middle, 40, middle), QColor(Qt::darkRed)));
        QVERIFY(!rec.hasLine(line(40, high, 40, low), trace)); // nor after Z
        QVERIFY(rec.hasLine(line(40, high, W - 1, high), trace));
        // The five trace lines are low 0..10, the edge at 10, high 10..20, the edge at 20 and high
        // 40..419. The X box and the Z line use other colours.
        QCOMPARE(rec.linesOf(trace).size(), 5);
        for (const PaintRecorder::Line &l : rec.linesOf(trace))
            QCOMPARE(l.width, 2.0);
        // The trace area behind the rows.
        QVERIFY(rec.hasRect(corners(0, row0 + 1, W - 1, row0 + H), QColor(Qt::lightGray)));

        // The current row is drawn bright and wider.
        f.canvas.setCurrentIndex(f.model.index(0, 0));
        f.record(rec);
        // The current row switches all five lines from 2 px darkGreen to 3 px green.
        QVERIFY(rec.linesOf(trace).isEmpty());
        QCOMPARE(rec.linesOf(QColor(Qt::green)).size(), 5);
        QCOMPARE(rec.linesOf(QColor(Qt::green)).first().width, 3.0);
    }

    // Edges 1 or 2 px apart cover a solid block: the run is one rectangle,
    // with the same pixels as its lines.
    void denseWaveRun()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        // One change at every time from 100 to 110, alternating 1 and 0. Then come a 4 px gap to
        // 114, a 2 px step to 116 and a long high level to 150.
        QVector<Change> changes = {{0, "0"}};
        const char *level[2] = {"1", "0"};
        for (int t = 100; t <= 110; ++t)
            changes << Change{t, level[(t - 100) % 2]};
        changes << Change{114, "0"} << Change{116, "1"} << Change{150, "0"};
        f.addWave(changes);
        PaintRecorder rec(W, H);
        f.record(rec);
        const QColor trace(Qt::darkGreen);
        const int high = row0 + 6, low = row0 + 29;
        // A single rectangle stands for the eleven edges and levels from 100 to 110, none of which
        // is drawn as its own line.
        QVERIFY(rec.hasRect(corners(99, high - 1, 110, low), trace));
        for (int x = 100; x <= 110; ++x)
            QVERIFY(!rec.hasLine(line(x, high, x, low), trace));
        // 110 .. 114 is 4 px: the edge at 114 stands alone, then 114 and 116 pair up.
        QVERIFY(rec.hasLine(line(0, low, 100, low), trace));
        QVERIFY(rec.hasLine(line(110, high, 114, high), trace));
        QVERIFY(rec.hasRect(corners(113, high - 1, 116, low), trace));
        QVERIFY(rec.hasLine(line(116, high, 150, high), trace));
        QVERIFY(rec.hasLine(line(150, high, 150, low), trace));

        // The same pixels as the lines the run stands for, with the 2 px pen
        // and with the current row's 3 px pen.
        for (const bool current : {false, true}) {
            f.canvas.setCurrentIndex(current ? f.model.index(0, 0) : QModelIndex());
            QImage drawn(W, H, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            {
                QPainter p(&drawn);
                f.canvas.paintWaves(p);
            }
            QImage expected(W, H, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::white);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing);
                p.fillRect(corners(0, row0 + 1, W - 1, H - 1), Qt::lightGray);
                // The reference draws each level and edge as its own line, with the pen the canvas
                // is expected to use: square caps, bevel joins, and 2 px, or 3 px for the current
                // row.
                p.setPen(QPen(QBrush(current ? QColor(Qt::green) : trace), current ? 3 : 2, Qt::SolidLine,
                              Qt::SquareCap, Qt::BevelJoin));
                int xprev = 0;
                for (int i = 1; i < changes.size(); ++i) {
                    const int x = int(changes.at(i).time);
                    const int y = QLatin1String(changes.at(i - 1).value) == QLatin1String("1") ? high : low;
                    p.drawLine(xprev, y, x, y);
                    p.drawLine(x, high, x, low);
                    xprev = x;
                }
                p.drawLine(xprev, low, W - 1, low);
            }
            // Only x 90 to 169, below the ruler band and around the dense run, is compared.
            const QRect area(90, row0 + 2, 80, 34); // below the ruler band
            QVERIFY2(drawn.copy(area) == expected.copy(area), current ? "current row" : "other row");
        }
    }

    // Hexagons of 2 px or less: slopes of 0 or 1 px and no text.
    void denseBusRun()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        // From 100 to 120 the values cycle through 1, 2 and 3 at every time, so each hexagon there
        // is 1 px wide; 122 .. 200 is a wide one again.
        QVector<Change> changes = {{0, "0"}};
        const char *values[3] = {"1", "2", "3"};
        for (int t = 100; t <= 120; ++t)
            changes << Change{t, values[t % 3]};
        changes << Change{122, "1"} << Change{200, "FF"};
        f.addBus(changes);
        PaintRecorder rec(W, H);
        f.record(rec);
        const QColor trace(Qt::darkGreen);
        const int top = row0 + 12, bottom = row0 + 29, middle = (top + bottom) / 2;
        QVERIFY(rec.hasLine(line(96, top, 100, middle), trace));   // the wide one before closes normally
        // 100 .. 101: d = 2, slopes of 1 px meeting in the middle.
        QVERIFY(rec.hasLine(line(100, top, 101, middle), trace));
        QVERIFY(rec.hasLine(line(100, bottom, 101, middle), trace));
        QVERIFY(rec.hasLine(line(100, middle, 101, top), trace));
        QVERIFY(rec.hasLine(line(100, middle, 101, bottom), trace));
        QVERIFY(rec.hasLine(line(101, top, 100, top), trace));
        // 120 .. 122: d = 3, slopes of 1 px and a 1 px top between them.
        QVERIFY(rec.hasLine(line(121, top, 122, middle), trace));
        QVERIFY(rec.hasLine(line(120, middle, 121, top), trace));
        QVERIFY(rec.hasLine(line(121, top, 121, top), trace));
        QVERIFY(rec.hasLine(line(122, middle, 126, top), trace));  // the one after opens normally
        QVERIFY(rec.findText("0"));
        // The narrow hexagons get no text, so neither 2 nor 3 is written anywhere.
        QVERIFY(!rec.findText("2") && !rec.findText("3"));
        QVERIFY(rec.findText("1")); // 122 .. 200
    }

    // Long runs of narrow hexagons copy their inner columns from kept ones;
    // the picture must be the one their lines give, whatever the run, the pen,
    // the row's place and the image format.
    void narrowHexagonPixels_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("busRow");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("copies");
        const int pm = QImage::Format_ARGB32_Premultiplied;
        // copies says whether the canvas should keep hexagon columns to copy. With busRow 7 the
        // bus's top line lies at 29 + 245 + 12 = 286 and its bottom at 303, past the 300 px
        // viewport, so that row is drawn as lines. Scroll 85 with busRow 2 lifts the top to 29 +
        // 70 − 85 + 12 = 26, under the ruler.
        QTest::newRow("1 px apart") << "even" << 1.0 << false << 2 << 0 << pm << true;
        QTest::newRow("1 or 2 px apart") << "mixed" << 1.0 << false << 2 << 0 << pm << true;
        QTest::newRow("0 or 1 px apart") << "even" << 0.7 << false << 2 << 0 << pm << true;
        QTest::newRow("current row") << "mixed" << 1.0 << true << 2 << 0 << pm << true;
        QTest::newRow("rows scrolled by an odd amount") << "mixed" << 1.0 << false << 2 << 17 << pm << true;
        QTest::newRow("row cut by the bottom edge") << "mixed" << 1.0 << true << 7 << 0 << pm << false;
        QTest::newRow("row under the ruler") << "mixed" << 1.0 << false << 2 << 85 << pm << true;
        QTest::newRow("X and Z between runs") << "xz" << 1.0 << false << 2 << 0 << pm << true;
        QTest::newRow("current row beside X and Z") << "xz" << 1.0 << true << 2 << 0 << pm << true;
        QTest::newRow("RGB32 image") << "mixed" << 1.0 << false << 2 << 0 << int(QImage::Format_RGB32) << true;
    }
    void narrowHexagonPixels()
    {
        QFETCH(QString, pattern);
        QFETCH(double, scale);
        QFETCH(bool, current);
        QFETCH(int, busRow);
        QFETCH(int, scroll);
        QFETCH(int, format);
        QFETCH(bool, copies);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(scale);
        static const char *const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                             "8", "9", "a", "b", "c", "d", "e", "f"};
        QVector<Change> changes = {{0, "0"}};
        // The fixed linear congruential seed makes the mixed gaps of 1 or 2 time units the same on
        // every run.
        quint32 seed = 7;
        qint64 t = 60;
        int n = 0;
        while (t < 560) {
            seed = seed * 1103515245u + 12345u;
            // In the xz pattern, every 40th value from the 20th on is a 9-unit-wide X or Z value,
            // alternating xx and zz.
            if (pattern == "xz" && n % 40 == 20) {
                changes << Change{t, (n / 40) % 2 ? "zz" : "xx"};
                t += 9;
            } else {
                changes << Change{t, digits[n % 16]};
                t += pattern == "mixed" ? 1 + (seed >> 16) % 2 : 1;
            }
            ++n;
        }
        changes << Change{t, "AB"};
        // busRow one-bit rows stand above the bus, so the bus's colour and vertical place depend
        // on busRow.
        for (int row = 0; row < busRow; ++row)
            f.addWave({{0, row % 2 ? "1" : "0"}});
        f.addBus(changes);
        // A vertical range of 0 .. 400 lets setValue(scroll) shift every row up by scroll pixels.
        f.canvas.slotSetRange(0, 400);
        f.canvas.setValue(scroll);
        if (current)
            f.canvas.setCurrentIndex(f.model.index(busRow, 0));

        // Each picture is painted on white and converted to RGB32, so pictures painted in
        // different formats compare pixel for pixel.
        auto paint = [&](QImage::Format imageFormat) {
            QImage image(W, H, imageFormat);
            image.fill(Qt::white);
            QPainter p(&image);
            f.canvas.paintWaves(p);
            p.end();
            return image.convertToFormat(QImage::Format_RGB32);
        };
        const QImage drawn = paint(QImage::Format(format));
        // A row the viewport cuts is drawn as lines.
        QCOMPARE(f.canvas.keptHexagonColumns() > 0, copies);
        // Kept columns are only copied onto images they can be copied to:
        // on ARGB32 every line is drawn, with the same blending.
        f.canvas.clearHexagonColumns();
        // With the kept columns cleared, this ARGB32 paint must keep none and draw every line,
        // which makes it the reference for the first picture.
        const QImage lines = paint(QImage::Format_ARGB32);
        QCOMPARE(f.canvas.keptHexagonColumns(), 0);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (drawn.pixel(x, y) != lines.pixel(x, y))
                    QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
            }
        }

        // And those are the hexagons' own lines drawn one by one.
        if (pattern == "xz")
            return;
        PaintRecorder rec(W, H);
        f.record(rec);
        // Row colours cycle every four rows: dark for ordinary rows, bright for the current one.
        const Qt::GlobalColor dark[4] = {Qt::darkGreen, Qt::darkYellow, Qt::darkBlue, Qt::darkMagenta};
        const Qt::GlobalColor bright[4] = {Qt::green, Qt::yellow, Qt::blue, Qt::magenta};
        const QColor trace(current ? bright[busRow % 4] : dark[busRow % 4]);
        QImage expected(W, H, QImage::Format_RGB32);
        // The reference draws only the bus's recorded trace lines, each at its own width, over the
        // light grey row background.
        expected.fill(Qt::lightGray);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipRect(0, 0, W, H);
            for (const PaintRecorder::Line &l : qAsConst(rec.lines)) {
                if (l.color != trace)
                    continue;
                p.setPen(QPen(QBrush(trace), l.width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                p.drawLine(l.line);
            }
        }
        // top is the bus hexagon's top line: the start of the row's band, less the vertical
        // scroll, plus 12.
        const int top = row0 + 35 * busRow - scroll + 12;
        // From after the first value's label to the start of the last one's.
        const int right = std::min<int>(W - 1, int(t * scale));
        // The compared band runs from x 70, past the first value's label, to the last value's
        // start. Vertically it runs from 3 px above the top to 20 px below, kept below the ruler
        // and inside the viewport.
        const QRect area(QPoint(70, std::max(31, top - 3)), QPoint(right, std::min(H - 1, top + 20)));
        QCOMPARE(drawn.copy(area), expected.copy(area));
    }

    void rowColours()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        for (int i = 0; i < 5; ++i)
            f.addWave({{0, "1"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        // Row i takes entry i mod 4 of this list, so row 4 repeats row 0's darkGreen. Each
        // constant-high row draws one line across the whole width at its +6 level.
        const Qt::GlobalColor colours[] = {Qt::darkGreen, Qt::darkYellow, Qt::darkBlue, Qt::darkMagenta,
                                           Qt::darkGreen};
        for (int i = 0; i < 5; ++i)
            QVERIFY(rec.hasLine(line(0, row0 + 35 * i + 6, W - 1, row0 + 35 * i + 6), QColor(colours[i])));
    }

    // Slopes of a hexagon: 4 px, or shared out when the segment is narrow.
    void busHexagons()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        // At scale 1, A covers 0 .. 100, B a 5 px span, C 105 .. 300, and FF stays open to the
        // right edge.
        f.addBus({{0, "A"}, {100, "B"}, {105, "C"}, {300, "FF"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        const QColor trace(Qt::darkGreen);
        const int top = row0 + 12, bottom = row0 + 29, middle = (top + bottom) / 2;
        // 0 .. 100: both ends visible, slopes of 4.
        QVERIFY(rec.hasLine(line(0, middle, 4, top), trace));
        QVERIFY(rec.hasLine(line(0, middle, 4, bottom), trace));
        QVERIFY(rec.hasLine(line(4, top, 96, top), trace));
        QVERIFY(rec.hasLine(line(4, bottom, 96, bottom), trace));
        QVERIFY(rec.hasLine(line(96, top, 100, middle), trace));
        QVERIFY(rec.hasLine(line(96, bottom, 100, middle), trace));
        // 100 .. 105: 5 px wide, slopes of 3 and no room for a label.
        QVERIFY(rec.hasLine(line(100, middle, 103, top), trace));
        QVERIFY(rec.hasLine(line(102, top, 105, middle), trace));
        QVERIFY(rec.hasLine(line(102, bottom, 105, middle), trace));
        QVERIFY(!rec.findText("B"));
        QVERIFY(rec.findText("A"));
        QVERIFY(rec.findText("C"));
        // The last value stays open on the right.
        QVERIFY(rec.hasLine(line(300, middle, 304, top), trace));
        QVERIFY(rec.hasLine(line(304, top, W - 1, top), trace));
        QVERIFY(rec.findText("FF"));
        QCOMPARE(rec.findText("FF")->color, QColor(250, 125, 0));
    }

    // A bus label is the whole value, its head with an ellipsis, or nothing:
    // never a cut that reads as another value. The hexagon of the first
    // value spans 0 .. length * scale px, its text room that less the slopes.
    void busLabelFit_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("length"); // time units until the next value
        QTest::addColumn<QString>("shown"); // "whole", "elided" or "none"
        // wide is 40 characters of alternating 1 and 0. length × scale is the first hexagon's
        // width, so at scale 1 and length 400 the text room runs from x 4 to 396.
        const QString wide = QString("10").repeated(20);
        QTest::newRow("40 binary digits, room for all") << wide << 1.0 << 400 << "whole";
        QTest::newRow("40 binary digits in 280 px") << wide << 1.0 << 287 << "elided";
        QTest::newRow("40 binary digits zoomed out") << wide << 0.25 << 400 << "elided";
        QTest::newRow("40 binary digits zoomed in") << wide << 4.0 << 100 << "whole";
        QTest::newRow("hex value with room") << "FF0000001" << 1.0 << 200 << "whole";
        QTest::newRow("hex value a digit short") << "FF0000001" << 1.0 << 80 << "elided";
        QTest::newRow("three letters in 21 px") << "ABC" << 1.0 << 28 << "none";
        QTest::newRow("two digits in 14 px") << "7F" << 1.0 << 21 << "none";
        QTest::newRow("one digit with room") << "7" << 1.0 << 30 << "whole";
        QTest::newRow("narrow hexagon") << "A5" << 0.5 << 10 << "none";
        QTest::newRow("x and z digits") << "1x0z1x0z1x0z" << 1.0 << 60 << "elided";
    }
    void busLabelFit()
    {
        QFETCH(QString, value);
        QFETCH(double, scale);
        QFETCH(int, length);
        QFETCH(QString, shown);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 100000);
        f.canvas.slotSetScale(scale);
        // The first value ends at length. It is followed by a 0 and, 2000 units later, a 1 well
        // beyond the viewport.
        f.addBus({{0, value.toLatin1().constData()}, {length, "0"}, {length + 2000, "1"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        const QFontMetrics metrics(f.canvas.font(), &rec);
        // Both slopes of the first hexagon are 4 px.
        const int left = 4, right = int(length * scale) - 4;
        const PaintRecorder::Text *label = nullptr;
        for (const PaintRecorder::Text &t : rec.texts) {
            // The last text recorded in the row that starts left of the first hexagon's right
            // slope is taken as its label.
            if (t.pos.y() > 30 && t.pos.x() < right) // in the row, not the ruler
                label = &t;
        }
        if (shown == "none") {
            QVERIFY2(!label, label ? qPrintable(label->text) : "");
            return;
        }
        QVERIFY(label);
        const QString ellipsis(QChar(0x2026));
        if (shown == "whole") {
            QCOMPARE(label->text, value);
        } else {
            QVERIFY2(label->text.endsWith(ellipsis) && label->text.size() >= 2, qPrintable(label->text));
            // An elided label must be a prefix of the value followed by the ellipsis character.
            QVERIFY(value.startsWith(label->text.chopped(1)));
        }
        // Drawn whole between the slopes.
        QVERIFY(label->pos.x() >= left);
        // One pixel of slack is allowed at the right slope.
        QVERIFY2(label->pos.x() + metrics.horizontalAdvance(label->text) <= right + 1,
                 qPrintable(QString("%1 + %2 > %3").arg(label->pos.x()).arg(metrics.horizontalAdvance(label->text)).arg(right)));
    }

    void busXAndZ()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        f.addBus({{0, "xX"}, {50, "zz"}, {100, "1F"}, {200, "xz"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        const int top = row0 + 12, bottom = row0 + 29, middle = (top + bottom) / 2;
        // A value made only of x digits, in either case, fills a red box over its span. One made
        // only of z digits draws a dark red middle line. 1F and xz are mixed, so they get an
        // ordinary hexagon and label.
        QVERIFY(rec.hasRect(corners(0, top, 50, bottom), QColor(Qt::red)));
        QVERIFY(rec.hasLine(line(50, middle, 100, middle), QColor(Qt::darkRed)));
        // A mixed value is a plain hexagon with its text.
        QVERIFY(rec.findText("1F"));
        QVERIFY(rec.findText("xz"));
        QVERIFY(rec.hasLine(line(200, middle, 204, top), QColor(Qt::darkGreen)));
    }

    // A value that began left of the window has no left slope.
    void busStartedLeftOfWindow()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 100000);
        f.canvas.slotSetScale(1.0);
        f.canvas.setStartTime(5000);
        // AA began at 0, long before start time 5000, so its lines start flat at x 0. The change
        // at 5150 sits at x 150.
        f.addBus({{0, "AA"}, {5150, "BB"}});
        PaintRecorder rec(W, H);
        f.record(rec);
        const QColor trace(Qt::darkGreen);
        const int top = row0 + 12, bottom = row0 + 29, middle = (top + bottom) / 2;
        QVERIFY(rec.hasLine(line(0, top, 146, top), trace));
        QVERIFY(rec.hasLine(line(146, top, 150, middle), trace));
        QVERIFY(rec.hasLine(line(150, middle, 154, top), trace));
        // No trace line of the value that began off screen may reach into negative x.
        for (const PaintRecorder::Line &l : rec.linesOf(trace))
            QVERIFY(l.line.x1() >= 0 && l.line.x2() >= 0);
    }

    void cursorLabel_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<int>("lineX");
        QTest::addColumn<QString>("side"); // of the line the label stands on
        // At scale 0.1 without a file, the line stands at time / 10, so time 1000 is at x 100 with
        // its label 5 px to its right. At 3800 (x 380) or 4090 (x 409) the label would pass x 420,
        // so it ends at the line instead. 4200 maps to x 420, outside the viewport, and nothing is
        // drawn.
        QTest::newRow("label right of the line") << qint64(1000) << 100 << "right";
        QTest::newRow("label would pass the right edge") << qint64(3800) << 380 << "left";
        QTest::newRow("10 px from the right edge") << qint64(4090) << 409 << "left";
        QTest::newRow("past the right edge") << qint64(4200) << -1 << "";
    }
    // Without a file: the ruler and the cursor only.
    void cursorLabel()
    {
        QFETCH(qint64, time);
        QFETCH(int, lineX);
        QFETCH(QString, side);
        Fixture f;
        QVERIFY(f.ready());
        f.canvas.slotSetScale(0.1);
        f.canvas.cursorTime = time;
        PaintRecorder rec(W, H);
        f.record(rec);
        const PaintRecorder::Text *label = rec.findText(QString::number(time));
        if (lineX < 0) {
            QVERIFY(rec.linesOf(QColor(Qt::blue)).isEmpty());
            QVERIFY(!label);
            return;
        }
        QVERIFY(rec.hasLine(line(lineX, 0, lineX, H - 1), QColor(Qt::blue)));
        QCOMPARE(rec.linesOf(QColor(Qt::blue)).first().style, Qt::DashLine);
        QVERIFY(label);
        const int width = QFontMetrics(f.canvas.font(), &rec).horizontalAdvance(label->text);
        QCOMPARE(label->pos, QPointF(side == "right" ? lineX + 5 : lineX - width, 30));
        QVERIFY(label->pos.x() >= 0 && label->pos.x() + width <= W);
        QCOMPARE(label->color, QColor(Qt::white));
        // Without a file no row background is drawn, so the ruler band is the only rectangle.
        QVERIFY(rec.rects.size() == 1); // the ruler band only: no rows without a file
    }

    void ruler()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.canvas.slotSetScale(0.5); // 16 time units every 8 px, labels every 160
        PaintRecorder rec(W, H);
        f.record(rec);
        QVERIFY(rec.hasRect(corners(0, 0, W - 1, 30), QColor(Qt::darkGray)));
        const QColor black(Qt::black);
        QVERIFY(rec.hasLine(line(0, 20, 0, 30), black));
        QVERIFY(rec.hasLine(line(8, 25, 8, 30), black));
        QVERIFY(rec.hasLine(line(80, 20, 80, 30), black));
        QVERIFY(rec.hasLine(line(88, 25, 88, 30), black));
        // x 0 to 416 in steps of 8 gives 53 ticks. The long ones, from y 20, stand at each label
        // every 80 px; the short ones, from y 25, stand between them.
        QCOMPARE(rec.linesOf(black).size(), 53); // x = 0, 8, ... 416
        QVERIFY(rec.findText("0"));
        QVERIFY(rec.findText("160"));
        QVERIFY(rec.findText("800"));
        QVERIFY(!rec.findText("16"));
        // Six labels are drawn, 0, 160, 320, 480, 640 and 800, at x 0, 80, ... 400. Without a file
        // the times carry no unit.
        QCOMPARE(rec.texts.size(), 6);
    }

    // Labels too wide for their spacing: every other one, from the first.
    void rulerWideLabels()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 100000, 1, "ns");
        // At scale 5, time 1010 is at x 50. Its label is skipped while its long tick stays, so
        // only 1000ns, 1020ns and so on are written.
        f.canvas.slotSetScale(5.0);
        f.canvas.setStartTime(1000);
        PaintRecorder rec(W, H);
        f.record(rec);
        QVERIFY(rec.findText("1000ns"));
        QVERIFY(!rec.findText("1010ns"));
        QVERIFY(rec.findText("1020ns"));
        QVERIFY(!rec.findText("1030ns"));
        QVERIFY(rec.hasLine(line(50, 20, 50, 30), QColor(Qt::black))); // the long tick stays
    }

    // Ruler labels are whole time texts inside the ruler, never touching,
    // and at least one stands in view.
    void rulerLabels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("seen"); // a label that must be among them, or empty
        // A scale of −1 stands for Zoom Full. last 0 means no file is attached, so the times are
        // plain numbers.
        QTest::newRow("labels 61 px apart") << 0.003 << qint64(0) << qint64(200000) << 1 << "ps" << "";
        QTest::newRow("times past 2^30") << 0.0002 << qint64(1342000000) << qint64(1400000000) << 1 << "ps" << "";
        QTest::newRow("6 s in ps at Zoom Full") << -1.0 << qint64(0) << qint64(6000000000000) << 1 << "ps" << "0ps";
        QTest::newRow("6 s in ps, late start") << 2.7e-10 << qint64(2962856345600) << qint64(6000000000000) << 1 << "ps"
                                              << "";
        QTest::newRow("deepest zoom") << 200.0 << qint64(12345) << qint64(100000) << 1 << "ns" << "";
        QTest::newRow("odd scale and start") << 0.37 << qint64(1000003) << qint64(2000000) << 1 << "ns" << "";
        QTest::newRow("timescale 10") << 0.05 << qint64(90000) << qint64(200000) << 10 << "ns" << "";
        QTest::newRow("times past 2^40 at Zoom Full") << -1.0 << qint64(0) << (qint64(1) << 41) << 1 << "fs" << "0fs";
        QTest::newRow("plain numbers") << 0.5 << qint64(0) << qint64(0) << 1 << "" << "0";
    }
    void rulerLabels()
    {
        QFETCH(double, scale);
        QFETCH(qint64, start);
        QFETCH(qint64, last);
        QFETCH(int, number);
        QFETCH(QString, unit);
        QFETCH(QString, seen);
        Fixture f;
        QVERIFY(f.ready());
        if (last > 0)
            f.attach(0, last, number, unit);
        if (scale < 0)
            f.canvas.slotSetZoom(WaveFormViewer::ZoomFull);
        else
            f.canvas.slotSetScale(scale);
        f.canvas.setStartTime(start);
        PaintRecorder rec(W, H);
        f.record(rec);
        const QFontMetrics metrics(f.canvas.font(), &rec);
        QVector<const PaintRecorder::Text *> labels;
        for (const PaintRecorder::Text &t : rec.texts)
            labels << &t;
        // Labels are sorted by x so that each can be checked against the end of the one before it.
        std::sort(labels.begin(), labels.end(), [](auto a, auto b) { return a->pos.x() < b->pos.x(); });
        QVERIFY(!labels.isEmpty());
        // A whole label is digits followed by the unit and nothing else, so an elided or cut time
        // fails the match.
        const QRegularExpression whole(QString("^\\d+%1$").arg(unit));
        double freeFrom = 0;
        for (const PaintRecorder::Text *t : labels) {
            QVERIFY2(whole.match(t->text).hasMatch(), qPrintable(t->text));
            if (number == 1) // the text of a time: the time is a ruler tick
                QCOMPARE(f.canvas.timeText(t->text.chopped(unit.size()).toLongLong()), t->text);
            QVERIFY2(t->pos.x() >= freeFrom, qPrintable(t->text + " touches the label before it at " + QString::number(t->pos.x()) + " " + QString::number(freeFrom)));
            // freeFrom is one pixel past the label's right end, so neighbouring labels may not
            // touch.
            freeFrom = t->pos.x() + metrics.horizontalAdvance(t->text) + 1;
            QVERIFY2(freeFrom - 1 <= W, qPrintable(t->text + " passes the right edge"));
        }
        if (!seen.isEmpty())
            QVERIFY(rec.findText(seen));
    }

    // Zoom Full shows the first to the last time, however long the dump.
    void zoomFullLongDump()
    {
        Fixture f;
        QVERIFY(f.ready());
        // 2^40 to 2^42 + 12345 ps: far more time than the smallest regular scale can show in the
        // window.
        const qint64 first = qint64(1) << 40, last = (qint64(1) << 42) + 12345;
        f.attach(first, last, 1, "ps");
        const qint64 mid = first + (last - first) / 2;
        f.addWave({{first, "0"}, {mid, "1"}, {last, "0"}});
        f.canvas.slotSetScale(1.0);
        f.canvas.setStartTime(last - 100);
        f.canvas.slotSetZoom(WaveFormViewer::ZoomFull);
        QVERIFY(f.canvas.scale < WaveFormViewer::minScale);
        // Zoom Full sets the scale to the 400 usable pixels over the dump's span, below minScale.
        // It starts the view at the first time, leaving the bar nothing to scroll.
        QCOMPARE(f.canvas.scale, (W - 20) / double(last - first));
        QCOMPARE(f.canvas.startTime(), first);
        QCOMPARE(f.canvas.horizontalScrollBar()->maximum(), f.canvas.horizontalScrollBar()->minimum());
        QCOMPARE(f.canvas.xOfTime(first), 0);
        // The last time must fall within the last 20 px of the viewport, since only W − 20 is used
        // for the span.
        QVERIFY(f.canvas.xOfTime(last) <= W - 1 && f.canvas.xOfTime(last) >= W - 21);
        // Zooming out stops there, and in from there comes back.
        f.canvas.slotSetZoom(WaveFormViewer::ZoomOut);
        QCOMPARE(f.canvas.scale, (W - 20) / double(last - first));
        PaintRecorder rec(W, H);
        f.record(rec);
        // The rise in the middle and the fall at the last time are both drawn.
        for (const qint64 t : {mid, last}) {
            const int x = f.canvas.xOfTime(t);
            QVERIFY2(rec.hasLine(line(x, row0 + 6, x, row0 + 29), QColor(Qt::darkGreen)), qPrintable(QString::number(x)));
        }
        QVERIFY(!rec.texts.isEmpty());
    }

    // Kinetic scrolling pans by pixels: the horizontal bar counts time.
    void scrollByPixels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("steps"); // the 200 px in this many moves
        QTest::newRow("1 unit per px") << 1.0 << 4;
        QTest::newRow("20 px per unit, 1 px moves") << 20.0 << 200;
        QTest::newRow("0.01 unit per px") << 0.01 << 10;
        QTest::newRow("past 32 bits") << 1e-5 << 7;
    }
    void scrollByPixels()
    {
        QFETCH(double, scale);
        QFETCH(int, steps);
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, qint64(1e12));
        f.canvas.slotSetScale(scale);
        // The start time is put 1000 px into the file, whatever the scale.
        f.canvas.setStartTime(qint64(1000 / scale));
        const qint64 before = f.canvas.startTime();
        for (int i = 0; i < steps; ++i)
            f.canvas.scrollByPixels(200 / steps + (i < 200 % steps ? 1 : 0), 0);
        const double moved = (f.canvas.startTime() - before) * scale;
        // The distance moved may differ from 200 px by one pixel plus one scrollUnit converted to
        // pixels.
        QVERIFY2(qAbs(moved - 200) <= 1 + f.canvas.scrollUnit * scale, qPrintable(QString::number(moved)));
        // Back at the left end the view stays and nothing piles up.
        f.canvas.setStartTime(0);
        // At start 0 a move to the left returns false. A move of more than one scroll unit in
        // pixels returns true and advances the start.
        QVERIFY(!f.canvas.scrollByPixels(-50, 0));
        QVERIFY(f.canvas.scrollByPixels(1 + int(scale * f.canvas.scrollUnit), 0));
        QVERIFY(f.canvas.startTime() > 0);
    }

    // Rows follow the vertical scroll; only those in the viewport are drawn.
    void rowsFollowVerticalScroll()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        for (int i = 0; i < 100; ++i)
            f.addWave({{0, "1"}});
        // The vertical range is 100 rows of 35 px less 270 px, and 350 is exactly ten rows, so row
        // 10 takes row 0's place.
        f.canvas.slotSetRange(0, 100 * 35 - 270);
        f.canvas.setValue(350);
        PaintRecorder rec(W, H);
        f.record(rec);
        // Row 10 stands where row 0 stands unscrolled.
        QVERIFY(rec.hasLine(line(0, row0 + 6, W - 1, row0 + 6), QColor(Qt::darkBlue)));
        QVERIFY(rec.hasLine(line(0, row0 + 35 + 6, W - 1, row0 + 35 + 6), QColor(Qt::darkMagenta)));
        int traces = 0;
        for (const PaintRecorder::Line &l : rec.lines) {
            // Lines other than the black ruler ticks and the blue cursor are trace lines. With one
            // level line per row, at most 10 rows fit in the 270 px below the ruler.
            if (l.color != QColor(Qt::black) && l.color != QColor(Qt::blue))
                ++traces;
        }
        QVERIFY2(traces <= 10, qPrintable(QString::number(traces)));

        // A click maps through the same offset.
        QSignalSpy rows(&f.canvas, SIGNAL(signalSelectChanged(int)));
        // y row0 + 10 falls inside the first visible band, which after the scroll belongs to row
        // 10.
        QTest::mouseClick(f.canvas.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, row0 + 10));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toInt(), 10);
        QCOMPARE(f.canvas.currentIndex().row(), 10);
    }

    void leftClick()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(2.0);
        f.canvas.setStartTime(100);
        for (int i = 0; i < 3; ++i)
            f.addWave({{0, "1"}});
        QItemSelectionModel *sel = f.canvas.selectionModel();
        QSignalSpy times(&f.canvas, SIGNAL(signalSelectionPosChanged(qint64)));
        QSignalSpy rows(&f.canvas, SIGNAL(signalSelectChanged(int)));

        // Row 1; time 100 + 51 / 2 + 0.5 rounds to 126.
        QTest::mouseClick(f.canvas.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(51, 30 + 35 + 3));
        QCOMPARE(f.canvas.cursorTime, qint64(126));
        QCOMPARE(times.count(), 1);
        QCOMPARE(times.first().first().toLongLong(), qint64(126));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toInt(), 1);
        QVERIFY(sel->isRowSelected(1, QModelIndex()));
        QCOMPARE(sel->currentIndex(), f.model.index(1, 0));

        // A click in the ruler band means row 0.
        QTest::mouseClick(f.canvas.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
        QCOMPARE(rows.last().first().toInt(), 0);
        QVERIFY(!sel->isRowSelected(1, QModelIndex()));

        // Below the last row: the cursor moves, no row is selected.
        times.clear();
        rows.clear();
        // y 30 + 3 × 35 + 10 lies below the third and last row. x 200 at scale 2 from start 100 is
        // time 200.
        QTest::mouseClick(f.canvas.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 30 + 3 * 35 + 10));
        QCOMPARE(f.canvas.cursorTime, qint64(200));
        QCOMPARE(times.count(), 1);
        QCOMPARE(rows.count(), 0);
        // The current index stays on row 0, set by the earlier ruler click.
        QCOMPARE(sel->currentIndex(), f.model.index(0, 0));
    }

    // Changes kept between repaints follow every change of the view and rows.
    void keptChangesFollowTheView()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        f.canvas.slotSetScale(1.0);
        f.addWave({{0, "0"}, {100, "1"}});
        const QColor trace(Qt::darkGreen);
        const int high = row0 + 6, low = row0 + 29;
        PaintRecorder rec(W, H);
        f.record(rec);
        // Each repaint must map the kept changes through the current view. From start 50 at scale
        // 1 the edge at 100 is at x 50; at scale 0.5 it is at (100 − 50) × 0.5 = 25.
        QVERIFY(rec.hasLine(line(100, high, 100, low), trace));
        f.canvas.setStartTime(50);
        f.record(rec);
        QVERIFY(rec.hasLine(line(50, high, 50, low), trace));
        f.canvas.slotSetScale(0.5);
        f.record(rec);
        QVERIFY(rec.hasLine(line(25, high, 25, low), trace));
        f.canvas.resize(W - 100, H);
        // The resize reaches the viewport through the layout, so the test waits for the new width
        // before painting.
        QVERIFY(QTest::qWaitFor([&]() { return f.canvas.viewport()->width() == W - 100; }));
        f.record(rec);
        // The high level must now end at the new right edge, x 319.
        QVERIFY(rec.hasLine(line(25, high, W - 101, high), trace));

        // Another element in the same row is asked for its own changes.
        f.model.removeRow(0);
        // The new element in row 0 falls at 40, which is x 20 at scale 0.5 from start 0. The old
        // element's edge at x 50 must be gone.
        f.addWave({{0, "1"}, {40, "0"}});
        f.canvas.setStartTime(0);
        f.record(rec);
        QVERIFY(rec.hasLine(line(20, high, 20, low), trace));
        QVERIFY(!rec.hasLine(line(50, high, 50, low), trace));
    }

    void noRowsNoFill()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.attach(0, 1000);
        PaintRecorder rec(W, H);
        f.record(rec);
        // With a file but no rows, only the ruler band is filled and no grey trace area is drawn.
        QCOMPARE(rec.rects.size(), 1); // the ruler band only
    }
};

QTEST_MAIN(TestWaveFormViewer)
#include "tst_waveformviewer.moc"
