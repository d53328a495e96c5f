/*
 * Captures QPainter calls as data that a test can check. A QPainter opened on a PaintRecorder gets
 * the nested Engine from paintEngine(). Pen, brush and transform changes reach the engine through
 * updateState(), and each line, rectangle or text call appends a record, mapped by the current
 * transform, to the owner's public vectors. Tests then query those vectors with linesOf, hasLine,
 * hasRect and findText, and call clear() between paints. Pixmaps, polygons and paths leave no
 * record.
 */
#ifndef PAINTRECORDER_H
#define PAINTRECORDER_H

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>
#include <QVector>

// A paint device that keeps what is drawn on it (lines, rectangles, texts,
// with their colours, in device coordinates) instead of pixels.
class PaintRecorder : public QPaintDevice
{
public:
    struct Line
    {
        QLineF line;
        QColor color;
        qreal width;
        Qt::PenStyle style;
    };
    struct Rect
    {
        QRectF rect;
        QColor color;
    };
    struct Text
    {
        QPointF pos;
        QString text;
        QColor color;
    };

    PaintRecorder(int width, int height) : w(width), h(height), engine(this) {}

    // paintEngine() is const but QPainter needs a mutable engine, hence the cast; the engine is a
    // member, so one engine serves every painter opened on this recorder.
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&engine); }

    QVector<Line> lines;
    QVector<Rect> rects;
    QVector<Text> texts;

    void clear()
    {
        lines.clear();
        rects.clear();
        texts.clear();
    }

    QVector<Line> linesOf(const QColor &color) const
    {
        QVector<Line> result;
        for (const Line &l : lines) {
            if (l.color == color)
                result << l;
        }
        return result;
    }
    bool hasLine(const QLineF &line, const QColor &color) const
    {
        for (const Line &l : lines) {
            // A line matches in either direction, so a test need not know which end the painter
            // started from; points are compared exactly, after mapping to device coordinates.
            if (l.color == color && (l.line == line || QLineF(l.line.p2(), l.line.p1()) == line))
                return true;
        }
        return false;
    }
    bool hasRect(const QRectF &rect, const QColor &color) const
    {
        for (const Rect &r : rects) {
            if (r.color == color && r.rect == rect)
                return true;
        }
        return false;
    }
    // Returns the first match only; the pointer is into texts, so clear() or a later append that
    // grows the vector leaves it dangling.
    const Text *findText(const QString &text) const
    {
        for (const Text &t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return w;
        case PdmHeight:
            return h;
        case PdmWidthMM:
            // Millimetres from pixels at 96 dpi, i.e. w * 25.4 / 96, in integer arithmetic: 100
            // pixels give 25400 / 960 = 26 mm.
            return w * 254 / 960;
        case PdmHeightMM:
            return h * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio is just the scale factor itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Declaring every feature keeps QPainter from emulating features the engine lacks, so
        // drawing calls arrive here as issued.
        explicit Engine(PaintRecorder *owner) : QPaintEngine(QPaintEngine::AllFeatures), owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        // Only pen, brush and transform are tracked; clipping, font and other state are ignored,
        // and each record uses whatever state was delivered last.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyPen)
                pen = state.pen();
            if (state.state() & DirtyBrush)
                brush = state.brush();
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                owner->lines.append({transform.map(lines[i]), pen.color(), pen.widthF(), pen.style()});
        }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                owner->lines.append({transform.map(QLineF(lines[i])), pen.color(), pen.widthF(), pen.style()});
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                owner->rects.append({transform.mapRect(rects[i]), brush.color()});
        }
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                owner->rects.append({transform.mapRect(QRectF(rects[i])), brush.color()});
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // Only the start point is mapped, and the colour comes from the pen, which QPainter
            // uses for text.
            owner->texts.append({transform.map(p), item.text(), pen.color()});
        }
        // These three are accepted and dropped, so tests cannot see pixmaps, polygons or paths.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}

    private:
        PaintRecorder *owner;
        QPen pen;
        QBrush brush;
        QTransform transform;
    };

    // Reported as the device size by metric().
    int w, h;
    Engine engine;
};

#endif
