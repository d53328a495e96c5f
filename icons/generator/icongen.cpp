// Paints the program's icons as PNG files: icongen OUTDIR NAME.png...
// Every icon is drawn here from plain shapes; add a new one to the table at
// the end of this file and to the list in icons/CMakeLists.txt.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Edge length in pixels of every image. All drawing coordinates below assume this 64 by 64 canvas,
// and drawArrow mirrors through it.
const int Size = 64;

// Factors of 100 or more lighten by that percentage. Lower factors darken by 200 minus the factor,
// so shade(c, 50) is c.darker(150) and shade(c, 85) is c.darker(115).
QColor shade(const QColor &c, int factor) { return factor >= 100 ? c.lighter(factor) : c.darker(200 - factor); }

// A vertical gradient from a light to a dark tone of one colour.
QBrush tone(const QColor &c, qreal top, qreal bottom)
{
    // The gradient runs along y only. Callers pass the shape's own top and bottom so the full
    // light-to-dark range spreads over that shape.
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    return QBrush(g);
}

// Round caps and joins, so the corners of every polygon outlined with this pen come out rounded.
QPen outline(const QColor &c, qreal width = 2.0)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A rounded body shaded in one colour with a darker edge.
void drawBody(QPainter &p, const QColor &c, const QRectF &r, int edge = 160)
{
    // edge is a darker() factor for the border: 160 by default, 170 for the printer and toolbox,
    // and 150 for the FPGA and waveform window.
    p.setPen(outline(c.darker(edge)));
    p.setBrush(tone(c, r.top(), r.bottom()));
    p.drawRoundedRect(r, 4, 4);
}

void drawOpen(QPainter &p)
{
    const QColor folder(232, 176, 48);
    // Back of the folder with its tab.
    QPainterPath back;
    // The back panel outline: a tab from x 6 to 22 at y 16 that slopes down to y 21, then the full
    // body down to y 52.
    back.moveTo(6, 16);
    back.lineTo(22, 16);
    back.lineTo(27, 21);
    back.lineTo(52, 21);
    back.lineTo(52, 52);
    back.lineTo(6, 52);
    back.closeSubpath();
    p.setPen(outline(shade(folder, 50)));
    // The back gets a darker fill (shade 85) than the front flap, so the opened flap stands out
    // against it.
    p.setBrush(tone(shade(folder, 85), 16, 52));
    p.drawPath(back);
    // A sheet sticking out.
    p.setBrush(QColor(250, 250, 250));
    // The sheet is painted after the back and before the flap, so the flap starting at y 28 hides
    // the sheet's lower part (y 28 to 40).
    p.setPen(outline(QColor(150, 150, 150), 1.5));
    p.drawRect(QRectF(14, 10, 30, 30));
    p.setPen(outline(QColor(120, 150, 200), 1.5));
    // Three ruled lines, at y 17, 22 and 27; the next step, 32, is past the limit of 31.
    for (int y = 17; y <= 31; y += 5)
        p.drawLine(QPointF(19, y), QPointF(39, y));
    // Front flap, opened towards the viewer.
    QPolygonF front;
    // A trapezoid wider at the top (x 12 to 60) than at the bottom (x 4 to 52), slanted so the
    // flap looks tilted open.
    front << QPointF(12, 28) << QPointF(60, 28) << QPointF(52, 52) << QPointF(4, 52);
    p.setPen(outline(shade(folder, 50)));
    p.setBrush(tone(folder, 28, 52));
    p.drawPolygon(front);
}

// A round glossy badge filling the icon; the caller draws the sign on it.
void drawBadge(QPainter &p, const QColor &c)
{
    // The gradient centre sits up and to the left of the circle centre (26,24 against 32,32),
    // which places the light spot of the gloss there.
    QRadialGradient g(QPointF(26, 24), 34);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(130));
    p.setPen(outline(c.darker(170)));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 27, 27);
}

void drawQuit(QPainter &p)
{
    drawBadge(p, QColor(200, 40, 40));
    // Power sign: an open ring and a bar.
    QPen white(Qt::white, 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at 120 degrees and runs 300 degrees
    // counterclockwise, ending at 60, which leaves a 60-degree gap centred on the top for the bar.
    p.drawArc(QRectF(17, 19, 30, 30), 120 * 16, 300 * 16);
    // The ring's top is at y 19, so the bar rises 6 pixels above it through the gap and ends at
    // the ring's centre height.
    p.drawLine(QPointF(32, 13), QPointF(32, 32));
}

// A magnifying glass; the caller draws the sign inside the lens.
void drawLens(QPainter &p)
{
    // The handle is drawn first, so the lens painted next covers part of its round inner cap.
    p.setPen(QPen(QColor(70, 60, 50), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(42, 42), QPointF(57, 57));
    QRadialGradient g(QPointF(22, 20), 26);
    g.setColorAt(0, QColor(235, 245, 255));
    g.setColorAt(1, QColor(150, 190, 230));
    p.setPen(outline(QColor(60, 70, 90), 4));
    p.setBrush(g);
    p.drawEllipse(QPointF(27, 27), 20, 20);
}

void drawZoomIn(QPainter &p)
{
    drawLens(p);
    p.setPen(QPen(QColor(20, 110, 30), 5, Qt::SolidLine, Qt::RoundCap));
    // A plus centred on the lens centre (27,27), 20 pixels across. drawZoomOut draws only the
    // horizontal stroke, in red.
    p.drawLine(QPointF(17, 27), QPointF(37, 27));
    p.drawLine(QPointF(27, 17), QPointF(27, 37));
}

void drawZoomOut(QPainter &p)
{
    drawLens(p);
    p.setPen(QPen(QColor(170, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 27), QPointF(37, 27));
}

void drawZoomFull(QPainter &p)
{
    drawLens(p);
    // A double arrow across the lens: the whole time range.
    QPen pen(QColor(20, 60, 150), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The shaft runs from x 14 to 40. The filled heads point out to tips at x 12 and 42, each 12
    // pixels tall, overlapping the shaft ends.
    p.drawLine(QPointF(14, 27), QPointF(40, 27));
    p.setBrush(QColor(20, 60, 150));
    p.drawPolygon(QPolygonF() << QPointF(12, 27) << QPointF(19, 21) << QPointF(19, 33));
    p.drawPolygon(QPolygonF() << QPointF(42, 27) << QPointF(35, 21) << QPointF(35, 33));
}

void drawRefresh(QPainter &p)
{
    const QColor green(40, 150, 60);
    QPen pen(green, 8, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and sweeps 270 degrees counterclockwise to 330, leaving a
    // 90-degree gap on the upper right. A flat cap keeps the open end square under the head.
    p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 270 * 16);
    // Arrow head at the open end of the arc (60 degrees).
    const double a = 60.0 * 3.14159265358979 / 180.0;
    // The point on the arc's circle (centre 32,32, radius 20) at 60 degrees. y is subtracted
    // because screen y grows downwards, giving about (42, 14.7).
    const QPointF end(32 + 20 * std::cos(a), 32 - 20 * std::sin(a));
    p.setPen(outline(green.darker(130), 1.5));
    p.setBrush(green);
    // The head's corners are offsets from end: about (30, 4.7), (55, 12.7) and (39, 30.7), so the
    // triangle covers the arc's flat end.
    p.drawPolygon(QPolygonF() << QPointF(end.x() - 12, end.y() - 10) << QPointF(end.x() + 13, end.y() - 2)
                              << QPointF(end.x() - 3, end.y() + 16));
}

void drawArrow(QPainter &p, bool right)
{
    QPolygonF arrow;
    // The right-pointing arrow: a shaft from x 6 to 30 between y 26 and 38, and a head from x 30
    // to the tip at (58, 32).
    arrow << QPointF(6, 26) << QPointF(30, 26) << QPointF(30, 12) << QPointF(58, 32) << QPointF(30, 52)
          << QPointF(30, 38) << QPointF(6, 38);
    if (!right) {
        // Mapping x to Size - x mirrors the arrow, so the tip at 58 moves to 6 and the tail at 6
        // moves to 58.
        for (QPointF &pt : arrow)
            pt.setX(Size - pt.x());
    }
    const QColor blue(40, 90, 190);
    p.setPen(outline(blue.darker(150)));
    p.setBrush(tone(blue, 12, 52));
    p.drawPolygon(arrow);
}

void drawBackward(QPainter &p) { drawArrow(p, false); }
void drawForward(QPainter &p) { drawArrow(p, true); }

void drawDelete(QPainter &p)
{
    // A bin with a lid.
    const QColor grey(120, 125, 135);
    // A bin body that narrows from 36 pixels wide at the top (y 18) to 28 at the bottom (y 58).
    p.setPen(outline(grey.darker(160)));
    p.setBrush(tone(grey, 18, 58));
    p.drawPolygon(QPolygonF() << QPointF(14, 18) << QPointF(50, 18) << QPointF(46, 58) << QPointF(18, 58));
    p.setPen(QPen(grey.darker(180), 3, Qt::SolidLine, Qt::RoundCap));
    // Ribs at x 24, 32 and 40.
    for (int x = 24; x <= 40; x += 8)
        p.drawLine(QPointF(x, 25), QPointF(x, 51));
    p.setPen(outline(grey.darker(160)));
    p.setBrush(grey.lighter(130));
    // The lid and its handle are drawn after the body, so the lid's stroke covers the body's top
    // edge at y 18.
    p.drawRect(QRectF(9, 11, 46, 7));
    p.drawRect(QRectF(25, 6, 14, 5));
    // A red cross over it.
    p.setPen(QPen(QColor(210, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    // The cross is drawn last, over the bin's lower right side.
    p.drawLine(QPointF(34, 30), QPointF(58, 54));
    p.drawLine(QPointF(58, 30), QPointF(34, 54));
}

void drawModule(QPainter &p)
{
    // A chip: a block with pins on its left and right edges.
    const QColor body(50, 110, 170);
    p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::FlatCap));
    // Pins at y 18, 27, 36 and 45 on both sides. They are drawn before the body, whose x range 14
    // to 50 covers their inner ends at 16 and 48.
    for (int y = 18; y <= 46; y += 9) {
        p.drawLine(QPointF(4, y), QPointF(16, y));
        p.drawLine(QPointF(48, y), QPointF(60, y));
    }
    p.setPen(outline(body.darker(160)));
    p.setBrush(tone(body, 10, 54));
    p.drawRoundedRect(QRectF(14, 10, 36, 44), 4, 4);
    p.setBrush(body.lighter(170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(22, 18), 3, 3);
}

void drawPort(QPainter &p)
{
    // A pin with a signal arrow entering it.
    const QColor orange(230, 130, 30);
    p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
    // The pin's line ends at x 26, under the pentagon that starts at x 24, so the two appear
    // joined.
    p.drawLine(QPointF(6, 32), QPointF(26, 32));
    p.setPen(outline(orange.darker(160)));
    p.setBrush(tone(orange, 18, 46));
    p.drawPolygon(QPolygonF() << QPointF(24, 18) << QPointF(46, 18) << QPointF(58, 32) << QPointF(46, 46)
                              << QPointF(24, 46));
}

// A sheet of paper with a folded top-right corner.
void drawSheet(QPainter &p, const QRectF &r, bool lines = true)
{
    // The fold is 30% of the width; for the 36-pixel-wide sheet in drawNew that is 10.8 pixels.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(220, 225, 235));
    p.setPen(outline(QColor(110, 115, 130), 1.5));
    p.setBrush(g);
    p.drawPath(sheet);
    p.setBrush(QColor(200, 205, 220));
    // The fold triangle is painted over the cut corner in a flat, darker colour with the same thin
    // pen.
    p.drawPolygon(QPolygonF() << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
                              << QPointF(r.right(), r.top() + fold));
    if (lines) {
        p.setPen(outline(QColor(120, 150, 200), 1.5));
        // Lines are spaced 6 pixels apart, starting 6 below the fold and ending at least 5 above
        // the bottom. For QRectF(12, 6, 36, 50) that gives y 22.8, 28.8, 34.8, 40.8 and 46.8,
        // inset 6 from each side.
        for (qreal y = r.top() + fold + 6; y < r.bottom() - 5; y += 6)
            p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
    }
}

void drawNew(QPainter &p)
{
    drawSheet(p, QRectF(12, 6, 36, 50));
    // A green plus: something new.
    p.setPen(outline(QColor(20, 100, 30), 1.5));
    p.setBrush(QColor(60, 170, 70));
    QPainterPath plus;
    // The two rectangles overlap in the middle. simplified() merges them into one outline, so no
    // inner square of stroke lines is drawn.
    plus.addRect(QRectF(46, 34, 6, 22));
    plus.addRect(QRectF(38, 42, 22, 6));
    p.drawPath(plus.simplified());
}

// A floppy disk.
void drawDisk(QPainter &p, const QRectF &r)
{
    const QColor blue(40, 80, 160);
    QPainterPath body;
    body.moveTo(r.topLeft());
    // The top-right corner is cut by a fixed 8 pixels, whatever the disk's size.
    body.lineTo(r.right() - 8, r.top());
    body.lineTo(r.right(), r.top() + 8);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.setPen(outline(blue.darker(160)));
    p.setBrush(tone(blue, r.top(), r.bottom()));
    p.drawPath(body);
    // The metal shutter and the label.
    p.setPen(outline(QColor(90, 90, 100), 1.5));
    p.setBrush(QColor(200, 205, 210));
    // The shutter, its dark slot and the label are placed as fractions of r, so the smaller disk
    // in drawSaveAs scales them too. Only the slot's 3-pixel offset from the top is fixed.
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.45, r.height() * 0.3));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(r.left() + r.width() * 0.52, r.top() + 3, r.width() * 0.1, r.height() * 0.2));
    p.setBrush(QColor(245, 245, 240));
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.5, r.width() * 0.7, r.height() * 0.42));
}

void drawSave(QPainter &p) { drawDisk(p, QRectF(8, 8, 48, 48)); }

void drawSaveAs(QPainter &p)
{
    drawDisk(p, QRectF(4, 4, 44, 44));
    // A pencil across the corner: a new name.
    p.save();
    // After these two calls a local point (0, y) lands at about (44 + 0.71y, 44 + 0.71y). The tip
    // at y 18 reaches about (56.7, 56.7), and the eraser end at y -22 about (28.4, 28.4).
    p.translate(44, 44);
    p.rotate(-45);
    p.setPen(outline(QColor(90, 60, 20), 1.5));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(-4, -18, 8, 28));
    p.setBrush(QColor(240, 150, 150));
    p.drawRect(QRectF(-4, -22, 8, 4));
    p.setBrush(QColor(240, 220, 180));
    p.drawPolygon(QPolygonF() << QPointF(-4, 10) << QPointF(4, 10) << QPointF(0, 18));
    // restore() undoes the translation and rotation, along with the pen and brush, so later
    // drawing with p is not rotated.
    p.restore();
}

void drawPrint(QPainter &p)
{
    // Paper going in at the back, the printer, the printout in front.
    drawSheet(p, QRectF(18, 4, 28, 22), false);
    // The sheet drawn just before is covered from y 22 by this body, so only its top (y 4 to 22)
    // shows, sticking out at the back.
    drawBody(p, QColor(110, 115, 125), QRectF(6, 22, 52, 24), 170);
    p.setBrush(QColor(80, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(50, 29), 2.5, 2.5);
    p.setPen(outline(QColor(110, 115, 130), 1.5));
    p.setBrush(Qt::white);
    // The printout (y 38 to 60) is drawn over the lower edge of the body at y 46. Its lines are at
    // y 45, 50 and 55.
    p.drawRect(QRectF(16, 38, 32, 22));
    p.setPen(outline(QColor(120, 150, 200), 1.5));
    for (int y = 45; y <= 55; y += 5)
        p.drawLine(QPointF(21, y), QPointF(43, y));
}

void drawCopy(QPainter &p)
{
    // The second sheet is drawn later, so it lies on top of the first, shifted 18 right and 14
    // down.
    drawSheet(p, QRectF(6, 4, 32, 42));
    drawSheet(p, QRectF(24, 18, 32, 42));
}

void drawPaste(QPainter &p)
{
    // A clipboard with a sheet on it.
    drawBody(p, QColor(170, 120, 60), QRectF(8, 8, 40, 52));
    // The clip sits over the board's top edge. The sheet drawn next hangs past the board's right
    // edge (x 48 to 58).
    p.setBrush(QColor(190, 195, 205));
    p.setPen(outline(QColor(80, 85, 95), 1.5));
    p.drawRoundedRect(QRectF(18, 3, 20, 10), 3, 3);
    drawSheet(p, QRectF(26, 20, 32, 40));
}

void drawCut(QPainter &p)
{
    // Scissors: two blades crossing above two finger rings.
    p.setPen(QPen(QColor(80, 85, 95), 5, Qt::SolidLine, Qt::RoundCap));
    // The dark strokes are the blades. The thinner light strokes drawn next sit inside them, a few
    // pixels shorter, as highlights.
    p.drawLine(QPointF(22, 40), QPointF(44, 6));
    p.drawLine(QPointF(42, 40), QPointF(20, 6));
    p.setPen(QPen(QColor(200, 205, 215), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 36), QPointF(42, 8));
    p.drawLine(QPointF(40, 36), QPointF(22, 8));
    p.setPen(QPen(QColor(190, 30, 30), 5));
    p.setBrush(Qt::NoBrush);
    // The rings are centred at y 48, below the blades' lower ends at y 40.
    p.drawEllipse(QPointF(18, 48), 9, 9);
    p.drawEllipse(QPointF(46, 48), 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // The pivot dot at (32, 26) sits near where the blades cross, about (32, 24.5).
    p.drawEllipse(QPointF(32, 26), 2.5, 2.5);
}

void drawSelect(QPainter &p)
{
    // The pointer arrow.
    QPolygonF arrow;
    // The pointer's outline: the tip at (16, 6), down the left edge to y 50, the tail strip to
    // (35, 58) and (43, 54), and back to the tip by way of (50, 37).
    arrow << QPointF(16, 6) << QPointF(16, 50) << QPointF(27, 40) << QPointF(35, 58) << QPointF(43, 54)
          << QPointF(35, 37) << QPointF(50, 37);
    p.setPen(outline(Qt::black, 2.5));
    p.setBrush(tone(QColor(235, 235, 240), 6, 58));
    p.drawPolygon(arrow);
}

void drawWire(QPainter &p)
{
    // Two pins joined by a wire with two bends.
    const QColor wire(30, 120, 200);
    p.setPen(QPen(wire, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The wire goes from (14,16) to (50,48) with both bends at x 32. The pins drawn next cover its
    // two ends.
    p.drawPolyline(QPolygonF() << QPointF(14, 16) << QPointF(32, 16) << QPointF(32, 48) << QPointF(50, 48));
    const QColor pin(230, 130, 30);
    p.setPen(outline(pin.darker(160)));
    p.setBrush(tone(pin, 8, 56));
    p.drawRect(QRectF(4, 9, 14, 14));
    p.drawRect(QRectF(46, 41, 14, 14));
}

void drawFpga(QPainter &p)
{
    // A square chip with pins on every side and a grid of logic cells.
    p.setPen(QPen(QColor(170, 160, 120), 3, Qt::SolidLine, Qt::FlatCap));
    // Pins at 16, 24, 32, 40 and 48 on all four sides. They are drawn before the body (10 to 54),
    // so only their outer parts show.
    for (int i = 16; i <= 48; i += 8) {
        p.drawLine(QPointF(i, 3), QPointF(i, 12));
        p.drawLine(QPointF(i, 52), QPointF(i, 61));
        p.drawLine(QPointF(3, i), QPointF(12, i));
        p.drawLine(QPointF(52, i), QPointF(61, i));
    }
    drawBody(p, QColor(45, 50, 60), QRectF(10, 10, 44, 44), 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 190, 110));
    // A 3 by 3 grid of 8-pixel cells on an 11-pixel pitch, at x and y 17, 28 and 39. The last cell
    // ends at 47, inside the body's edge at 54.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            p.drawRect(QRectF(17 + x * 11, 17 + y * 11, 8, 8));
    }
}

void drawCompile(QPainter &p)
{
    // A gear.
    const QColor steel(110, 120, 140);
    QPainterPath gear;
    const int teeth = 8;
    const double pi = 3.14159265358979;
    // Walks 16 segments of pi/8 (22.5 degrees) each. Even segments lie at radius 28 and form the
    // teeth; odd ones lie at 21 and form the gaps. Segment 0 spans -11.25 to 11.25 degrees, so one
    // tooth points straight right.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * pi / teeth, a1 = (i + 0.5) * pi / teeth;
        const double r = (i % 2 == 0) ? 28 : 21;
        const QPointF p0(32 + r * std::cos(a0), 32 + r * std::sin(a0));
        const QPointF p1(32 + r * std::cos(a1), 32 + r * std::sin(a1));
        // The first point starts the path. Every later point joins the previous segment's end with
        // a radial line, which draws the side of a tooth.
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(32, 32), 8, 8);
    p.setPen(outline(steel.darker(170)));
    p.setBrush(tone(steel, 4, 60));
    // subtracted() cuts the hole out of the shape, so the transparent background shows through the
    // middle.
    p.drawPath(gear.subtracted(hole));
}

void drawRun(QPainter &p)
{
    const QColor green(40, 160, 60);
    p.setPen(outline(green.darker(160), 2.5));
    p.setBrush(tone(green, 6, 58));
    // A filled triangle pointing right, with its tip at (56, 32).
    p.drawPolygon(QPolygonF() << QPointF(14, 6) << QPointF(56, 32) << QPointF(14, 58));
}

// The dark screen of a waveform with a digital and a bus trace.
void drawTraces(QPainter &p, const QRectF &r)
{
    p.setPen(outline(QColor(30, 30, 30), 1.5));
    p.setBrush(QColor(20, 30, 25));
    p.drawRect(r);
    const qreal h = r.height();
    // The high level is at 18% of the height and the low level at 42%. The bus lies between 60%
    // and 84%.
    const qreal top = r.top() + h * 0.18, low = r.top() + h * 0.42;
    const qreal x0 = r.left() + 3, w = r.width() - 6;
    QPolygonF digital;
    digital << QPointF(x0, low);
    // The trace starts low and toggles at 1/5, 2/5, 3/5 and 4/5 of the width. Odd i rise from low
    // to high and even i fall back, so four toggles end low.
    for (int i = 1; i <= 4; ++i) {
        const qreal x = x0 + w * i / 5;
        const qreal from = (i % 2) ? low : top, to = (i % 2) ? top : low;
        digital << QPointF(x, from) << QPointF(x, to);
    }
    // (4 % 2) is the level after the last toggle, i = 4, which is low, so the final segment
    // continues at the low level.
    digital << QPointF(x0 + w, (4 % 2) ? top : low);
    p.setPen(QPen(QColor(80, 230, 90), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(digital);
    const qreal b0 = r.top() + h * 0.6, b1 = r.top() + h * 0.84, mid = (b0 + b1) / 2;
    QPolygonF bus;
    // Two open chevrons whose points meet at the middle, with their corners at 0.45 and 0.55 of
    // the width, show a bus value change as a crossing.
    bus << QPointF(x0, b0) << QPointF(x0 + w * 0.45, b0) << QPointF(x0 + w * 0.5, mid)
        << QPointF(x0 + w * 0.45, b1) << QPointF(x0, b1);
    QPolygonF bus2;
    bus2 << QPointF(x0 + w, b0) << QPointF(x0 + w * 0.55, b0) << QPointF(x0 + w * 0.5, mid)
         << QPointF(x0 + w * 0.55, b1) << QPointF(x0 + w, b1);
    p.setPen(QPen(QColor(240, 210, 60), 2));
    p.drawPolyline(bus);
    p.drawPolyline(bus2);
}

void drawWave(QPainter &p) { drawTraces(p, QRectF(4, 10, 56, 44)); }

void drawWaveform(QPainter &p)
{
    // The waveform window: a title bar over the traces.
    drawBody(p, QColor(60, 90, 150), QRectF(3, 4, 58, 56), 150);
    // A red dot in the title bar's top-right corner. The traces are then inset 4 pixels from the
    // left and 12 from the top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 80, 60));
    p.drawEllipse(QPointF(54, 10), 3, 3);
    drawTraces(p, QRectF(7, 16, 50, 40));
}

void drawCodeview(QPainter &p)
{
    drawSheet(p, QRectF(8, 4, 48, 56), false);
    // "</>" drawn as strokes.
    p.setPen(QPen(QColor(40, 90, 190), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The two angle brackets open at y 26 and close at y 46, with points at x 15 and 49. The red
    // slash between them leans from (35, 22) to (29, 50).
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(24, 26) << QPointF(15, 36) << QPointF(24, 46));
    p.drawPolyline(QPolygonF() << QPointF(40, 26) << QPointF(49, 36) << QPointF(40, 46));
    p.setPen(QPen(QColor(200, 60, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35, 22), QPointF(29, 50));
}

void drawProperty(QPainter &p)
{
    // A two-column table of names and values.
    p.setPen(outline(QColor(80, 85, 100), 2));
    // The table frame first, then a blue header row from y 9 to 18.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 8, 52, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 180));
    p.drawRect(QRectF(7, 9, 51, 9));
    p.setBrush(QColor(225, 232, 245));
    // The shaded rows are rows 0 and 2 of the four 9.5-pixel rows under the header, starting at y
    // 18 and 37.
    for (int row = 0; row < 4; row += 2)
        p.drawRect(QRectF(7, 18 + row * 9.5, 51, 9.5));
    p.setPen(outline(QColor(80, 85, 100), 1.5));
    // The column divider at x 24 splits each row into a name part and a value part.
    p.drawLine(QPointF(24, 18), QPointF(24, 56));
    for (int row = 1; row < 4; ++row)
        p.drawLine(QPointF(6, 18 + row * 9.5), QPointF(58, 18 + row * 9.5));
    p.setPen(outline(QColor(60, 60, 60), 2));
    for (int row = 0; row < 4; ++row) {
        // 22.75 is the middle of the first row (18 + 9.5 / 2). The name bars are 10 wide, and the
        // value bars are 8 + (row * 7) % 20 wide: 8, 15, 22 and 9 for rows 0 to 3.
        const qreal y = 22.75 + row * 9.5;
        p.drawLine(QPointF(10, y), QPointF(20, y));
        p.drawLine(QPointF(28, y), QPointF(28 + 8 + (row * 7) % 20, y));
    }
}

void drawOutput(QPainter &p)
{
    // A console: a prompt and a cursor on a dark screen.
    const QColor frame(70, 75, 85);
    p.setPen(outline(frame.darker(150)));
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(4, 6, 56, 52), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 15, 20));
    p.drawRect(QRectF(8, 14, 48, 40));
    p.setPen(QPen(QColor(230, 230, 230), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A ">" prompt with its point at (24, 30), and an underscore cursor below and to its right.
    p.drawPolyline(QPolygonF() << QPointF(14, 22) << QPointF(24, 30) << QPointF(14, 38));
    p.drawLine(QPointF(28, 42), QPointF(42, 42));
}

void drawToolbox(QPainter &p)
{
    // A red tool box with its handle and clasp.
    const QColor red(200, 50, 40);
    // The handle is drawn first, so the body, which starts at y 20, covers its lower ends at y 22.
    p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(22, 22) << QPointF(22, 12) << QPointF(42, 12) << QPointF(42, 22));
    drawBody(p, red, QRectF(5, 20, 54, 36), 170);
    // drawBody leaves its dark border pen set, so this lid line uses the same pen, as does the
    // clasp below.
    p.drawLine(QPointF(5, 32), QPointF(59, 32));
    p.setBrush(QColor(210, 210, 215));
    p.drawRect(QRectF(27, 28, 10, 8));
}

// The help entries share a blue badge.
const QColor helpBlue(40, 100, 200);

void drawHelp(QPainter &p)
{
    drawBadge(p, helpBlue);
    // A question mark: a hook and a dot.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two cubic curves: the rounded top of the hook from (22, 24) over to (42, 23), then down to
    // the stem end at (32, 39). The dot sits below at y 48.
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(22, 24);
    hook.cubicTo(22, 12, 42, 12, 42, 23);
    hook.cubicTo(42, 30, 32, 31, 32, 39);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 48), 4, 4);
}

void drawAbout(QPainter &p)
{
    drawBadge(p, helpBlue);
    // A small "i".
    p.setPen(Qt::NoPen);
    // The dot at y 18 and a stem from y 27 to 51 below it.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 18), 4.5, 4.5);
    p.drawRoundedRect(QRectF(27.5, 27, 9, 24), 3, 3);
}

// The program's own icon: a dark block whose two input wires meet in an
// orange "V" and leave as one output.
void drawVyrex(QPainter &p)
{
    const QColor body(70, 70, 78);
    const QColor orange(255, 160, 47);
    p.setPen(outline(body.darker(160), 2.5));
    p.setBrush(tone(body, 4, 60));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    // The pen takes this gradient as its brush, so the V shades from orange at y 12 to red at y 52
    // along its height.
    QLinearGradient g(0, 12, 0, 52);
    g.setColorAt(0, orange);
    g.setColorAt(1, QColor(202, 6, 25));
    p.setPen(QPen(QBrush(g), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(15, 15) << QPointF(32, 46) << QPointF(49, 15));
    // Port dots at the wire ends.
    p.setPen(outline(QColor(40, 40, 40), 1.5));
    // The two input dots sit on the V's top ends. The output dot at (32, 50) is just below the V's
    // point at y 46.
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
    p.drawEllipse(QPointF(49, 15), 4.5, 4.5);
    p.drawEllipse(QPointF(32, 50), 4.5, 4.5);
}

// Maps an output file name, matched exactly and case-sensitively, to the function that paints it.
struct IconSpec
{
    const char *file;
    void (*draw)(QPainter &);
};

const IconSpec icons[] = {
    {"Open.png", drawOpen},         {"Quit.png", drawQuit},         {"Zoomfull.png", drawZoomFull},
    {"Zoomin.png", drawZoomIn},     {"Zoomout.png", drawZoomOut},   {"Refresh.png", drawRefresh},
    {"Backward.png", drawBackward}, {"Forward.png", drawForward},   {"Delete.png", drawDelete},
    {"Module.png", drawModule},     {"Port.png", drawPort},         {"New.png", drawNew},
    {"Save.png", drawSave},         {"Saveas.png", drawSaveAs},     {"Print.png", drawPrint},
    {"Copy.png", drawCopy},         {"Paste.png", drawPaste},       {"Cut.png", drawCut},
    {"Select.png", drawSelect},     {"Wire.png", drawWire},         {"FPGA.png", drawFpga},
    {"Compile.png", drawCompile},   {"Run.png", drawRun},           {"Wave.png", drawWave},
    {"Waveform.png", drawWaveform}, {"Codeview.png", drawCodeview}, {"Property.png", drawProperty},
    {"Output.png", drawOutput},     {"Toolbox.png", drawToolbox},   {"Help.png", drawHelp},
    {"About.png", drawAbout},       {"vyrex.png", drawVyrex},
};

// A linear search with strcmp that returns null when a name has no entry; for example, "open.png"
// does not match "Open.png".
const IconSpec *findIcon(const char *file)
{
    for (const IconSpec &spec : icons) {
        if (std::strcmp(spec.file, file) == 0)
            return &spec;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Created first; it also removes Qt's own command-line options from argc and argv before the
    // checks below.
    QGuiApplication app(argc, argv);
    // Needs an output directory and at least one name. Exit code 2 means wrong usage, and 1 means
    // an unknown name or a failed write.
    if (argc < 3) {
        std::fprintf(stderr, "usage: icongen OUTDIR NAME.png...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Names are handled in order. The first failure stops the run, and files already written stay.
    for (int i = 2; i < argc; ++i) {
        const IconSpec *spec = findIcon(argv[i]);
        if (!spec) {
            std::fprintf(stderr, "icongen: no drawing for %s\n", argv[i]);
            return 1;
        }
        // The image is filled transparent first, so whatever a drawing function leaves unpainted
        // is transparent in the PNG.
        QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own scope, so its destructor ends painting on the image
            // before save() runs.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            spec->draw(p);
        }
        // The table's file name is joined to OUTDIR. The directory is not created here, so if it
        // does not exist save() fails and the run stops with exit code 1.
        const QString path = out.filePath(QString::fromLatin1(spec->file));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
