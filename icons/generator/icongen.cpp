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

const int Size = 64;

QColor shade(const QColor &c, int factor) { return factor >= 100 ? c.lighter(factor) : c.darker(200 - factor); }

// A vertical gradient from a light to a dark tone of one colour.
QBrush tone(const QColor &c, qreal top, qreal bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    return QBrush(g);
}

QPen outline(const QColor &c, qreal width = 2.0)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawOpen(QPainter &p)
{
    const QColor folder(232, 176, 48);
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(6, 16);
    back.lineTo(22, 16);
    back.lineTo(27, 21);
    back.lineTo(52, 21);
    back.lineTo(52, 52);
    back.lineTo(6, 52);
    back.closeSubpath();
    p.setPen(outline(shade(folder, 50)));
    p.setBrush(tone(shade(folder, 85), 16, 52));
    p.drawPath(back);
    // A sheet sticking out.
    p.setBrush(QColor(250, 250, 250));
    p.setPen(outline(QColor(150, 150, 150), 1.5));
    p.drawRect(QRectF(14, 10, 30, 30));
    p.setPen(outline(QColor(120, 150, 200), 1.5));
    for (int y = 17; y <= 31; y += 5)
        p.drawLine(QPointF(19, y), QPointF(39, y));
    // Front flap, opened towards the viewer.
    QPolygonF front;
    front << QPointF(12, 28) << QPointF(60, 28) << QPointF(52, 52) << QPointF(4, 52);
    p.setPen(outline(shade(folder, 50)));
    p.setBrush(tone(folder, 28, 52));
    p.drawPolygon(front);
}

void drawQuit(QPainter &p)
{
    const QColor red(200, 40, 40);
    QRadialGradient g(QPointF(26, 24), 34);
    g.setColorAt(0, red.lighter(150));
    g.setColorAt(1, red.darker(130));
    p.setPen(outline(red.darker(170)));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    // Power sign: an open ring and a bar.
    QPen white(Qt::white, 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(17, 19, 30, 30), 120 * 16, 300 * 16);
    p.drawLine(QPointF(32, 13), QPointF(32, 32));
}

// A magnifying glass; the caller draws the sign inside the lens.
void drawLens(QPainter &p)
{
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
    p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 270 * 16);
    // Arrow head at the open end of the arc (60 degrees).
    const double a = 60.0 * 3.14159265358979 / 180.0;
    const QPointF end(32 + 20 * std::cos(a), 32 - 20 * std::sin(a));
    p.setPen(outline(green.darker(130), 1.5));
    p.setBrush(green);
    p.drawPolygon(QPolygonF() << QPointF(end.x() - 12, end.y() - 10) << QPointF(end.x() + 13, end.y() - 2)
                              << QPointF(end.x() - 3, end.y() + 16));
}

void drawArrow(QPainter &p, bool right)
{
    QPolygonF arrow;
    arrow << QPointF(6, 26) << QPointF(30, 26) << QPointF(30, 12) << QPointF(58, 32) << QPointF(30, 52)
          << QPointF(30, 38) << QPointF(6, 38);
    if (!right) {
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
    p.setPen(outline(grey.darker(160)));
    p.setBrush(tone(grey, 18, 58));
    p.drawPolygon(QPolygonF() << QPointF(14, 18) << QPointF(50, 18) << QPointF(46, 58) << QPointF(18, 58));
    p.setPen(QPen(grey.darker(180), 3, Qt::SolidLine, Qt::RoundCap));
    for (int x = 24; x <= 40; x += 8)
        p.drawLine(QPointF(x, 25), QPointF(x, 51));
    p.setPen(outline(grey.darker(160)));
    p.setBrush(grey.lighter(130));
    p.drawRect(QRectF(9, 11, 46, 7));
    p.drawRect(QRectF(25, 6, 14, 5));
    // A red cross over it.
    p.setPen(QPen(QColor(210, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 30), QPointF(58, 54));
    p.drawLine(QPointF(58, 30), QPointF(34, 54));
}

void drawModule(QPainter &p)
{
    // A chip: a block with pins on its left and right edges.
    const QColor body(50, 110, 170);
    p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::FlatCap));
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
    p.drawLine(QPointF(6, 32), QPointF(26, 32));
    p.setPen(outline(orange.darker(160)));
    p.setBrush(tone(orange, 18, 46));
    p.drawPolygon(QPolygonF() << QPointF(24, 18) << QPointF(46, 18) << QPointF(58, 32) << QPointF(46, 46)
                              << QPointF(24, 46));
}

struct IconSpec
{
    const char *file;
    void (*draw)(QPainter &);
};

const IconSpec icons[] = {
    {"Open.png", drawOpen},         {"Quit.png", drawQuit},         {"Zoomfull.png", drawZoomFull},
    {"Zoomin.png", drawZoomIn},     {"Zoomout.png", drawZoomOut},   {"Refresh.png", drawRefresh},
    {"Backward.png", drawBackward}, {"Forward.png", drawForward},   {"Delete.png", drawDelete},
    {"Module.png", drawModule},     {"Port.png", drawPort},
};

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
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: icongen OUTDIR NAME.png...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const IconSpec *spec = findIcon(argv[i]);
        if (!spec) {
            std::fprintf(stderr, "icongen: no drawing for %s\n", argv[i]);
            return 1;
        }
        QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            spec->draw(p);
        }
        const QString path = out.filePath(QString::fromLatin1(spec->file));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
