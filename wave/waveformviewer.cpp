#include "waveformviewer.h"

#include "bus.h"
#include "element.h"
#include "signalmodel.h"
#include "vcdfile.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTransform>
#include <QVector>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Pixels beyond the viewport that a clamped x may still take: more than a
// hexagon's slope, so clamped ends stay out of sight.
const int clampMargin = 16;

// Times far outside any dump; keeps double -> qint64 conversions defined.
const double timeLimit = 4611686018427387904.0; // 2^62

qint64 toTime(double t)
{
    if (std::isnan(t))
        return 0;
    return qint64(std::max(-timeLimit, std::min(t, timeLimit)));
}

int toPixel(double x, int lo, int hi)
{
    if (std::isnan(x))
        return lo;
    if (x <= lo)
        return lo;
    if (x >= hi)
        return hi;
    return int(x);
}

int clampInt(qint64 v)
{
    return int(std::max<qint64>(INT_MIN, std::min<qint64>(v, INT_MAX)));
}

// x of time t in a trace drawn from x1 to x2 with start at x1.
int traceX(qint64 t, qint64 start, double scale, int x1, int x2)
{
    return toPixel(x1 + std::trunc(double(t - start) * scale), x1 - clampMargin, x2 + clampMargin);
}

bool isXValue(const QString &v)
{
    return v == QLatin1String("X") || v == QLatin1String("x");
}

bool isZValue(const QString &v)
{
    return v == QLatin1String("Z") || v == QLatin1String("z");
}

// All-X and all-Z of a bus value; an empty value is both and all-X wins.
void xzState(const QString &value, bool *allX, bool *allZ)
{
    bool x = true, z = true;
    for (const QChar c : value) {
        if (c != QLatin1Char('x') && c != QLatin1Char('X'))
            x = false;
        if (c != QLatin1Char('z') && c != QLatin1Char('Z'))
            z = false;
    }
    *allX = x;
    *allZ = z && !x;
}

QRect cornerRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// A label measured with the font it is drawn in: the whole text when it
// fits, else its head with an ellipsis, else nothing. A cut text would
// read as another value.
QString fittedLabel(const QFontMetrics &metrics, const QString &text, int room)
{
    // Most hexagons at a wide zoom are a few pixels: no glyph fits there.
    if (room < 4 || text.isEmpty())
        return QString();
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString elided = metrics.elidedText(text, Qt::ElideRight, room);
    // An ellipsis alone tells nothing about the value.
    if (elided.size() < 2 || metrics.horizontalAdvance(elided) > room)
        return QString();
    return elided;
}

// Gap kept between two ruler labels.
const int labelGap = 8;

// The lines of the hexagon of a bus value from xprev to x, slopes only at
// ends inside the window that starts at x1; gives the inner left and right
// edges, between which the label goes.
void hexagonLines(QVector<QLine> &lines, int xprev, int x, int x1, int top, int middle, int bottom, int *innerLeft,
                  int *innerRight)
{
    int left = std::max(xprev, x1);
    int right = x;
    int slope = 4;
    const int c = (x > x1 ? 1 : 0) + (xprev >= x1 ? 1 : 0);
    const int d = x - left + 1;
    if (c > 0 && std::abs(d) < 4 * c)
        slope = d / c;
    if (x > x1) {
        right = x - slope;
        lines << QLine(right, top, x, middle) << QLine(right, bottom, x, middle);
    }
    if (xprev >= x1) {
        left = left + slope;
        lines << QLine(left - slope, middle, left, top) << QLine(left - slope, middle, left, bottom);
    }
    lines << QLine(left, top, right, top) << QLine(left, bottom, right, bottom);
    *innerLeft = left;
    *innerRight = right;
}

// Hexagons at most 2 px wide, one after the other: at Zoom Full a bus is
// mostly such runs, six antialiased lines per pixel column. A column deep
// inside a run is reached only by the few hexagons around it, so its pixels
// depend on nothing but their places relative to it: they are drawn once on
// the trace background, kept, and copied wherever the same hexagons recur.
// The columns near the ends are drawn as lines, so the picture is the one
// the lines give.
struct NarrowRun
{
    int firstLine;        // its lines, six per hexagon, in the batch's lines
    QVector<QPoint> ends; // (xprev, x) of each hexagon
};

// How far the lines of a hexagon may reach beyond its ends, in pixels, with
// pens of up to 3 px and square caps.
const int hexagonReach = 3;
// Room kept between a copied column's lines and any clip edge.
const int columnGuard = 16;

typedef QHash<QByteArray, QVector<quint32>> ColumnCache;

// Whether pixels drawn on a scratch image of the same format come out the
// same as on the painter's device, and in which format.
bool columnsCopyable(QPainter &p, QImage::Format *format)
{
    QPaintEngine *engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage *image = static_cast<const QImage *>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    if (p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver || !p.hasClipping())
        return false;
    *format = image->format();
    return true;
}

// Segments of one row, drawn in a few calls.
struct TraceBatch
{
    QVector<QLine> lines;
    QVector<QLine> zLines;
    QVector<QRect> xAreas;
    QVector<QRect> bands;
    struct Label
    {
        QRect rect;
        QString text;
    };
    QVector<Label> labels;
    QVector<NarrowRun> runs;
    int top = 0, middle = 0, bottom = 0; // of a bus row

    // Notes that the six lines from firstLine on are a narrow hexagon.
    void addNarrow(int firstLine, int xprev, int x)
    {
        if (!runs.isEmpty()) {
            NarrowRun &run = runs.last();
            if (run.firstLine + 6 * run.ends.size() == firstLine && run.ends.last().y() == xprev) {
                run.ends << QPoint(xprev, x);
                return;
            }
        }
        runs.append({firstLine, {QPoint(xprev, x)}});
    }

    void drawLineRange(QPainter &p, int from, int to) const
    {
        if (to > from)
            p.drawLines(lines.constData() + from, to - from);
    }

    // The pixels of column c of a run, drawn on the trace background with
    // room to spare all round, as on the device.
    QVector<quint32> drawColumn(const NarrowRun &run, int c, int first, int last, const QPen &pen,
                                QImage::Format format) const
    {
        const int height = bottom - top + 2 * hexagonReach + 1;
        QImage scratch(2 * columnGuard + 1, height + 2 * columnGuard, format);
        scratch.fill(QColor(Qt::lightGray));
        QVector<QLine> own;
        const int y0 = columnGuard + hexagonReach;
        for (int i = first; i <= last; ++i) {
            const int xprev = run.ends.at(i).x() - c + columnGuard;
            const int x = run.ends.at(i).y() - c + columnGuard;
            int innerLeft = 0, innerRight = 0;
            hexagonLines(own, xprev, x, xprev - 1, y0, y0 + middle - top, y0 + bottom - top, &innerLeft, &innerRight);
        }
        {
            QPainter sp(&scratch);
            sp.setRenderHint(QPainter::Antialiasing, true);
            sp.setPen(pen);
            sp.drawLines(own);
        }
        QVector<quint32> column(height);
        for (int y = 0; y < height; ++y)
            column[y] = reinterpret_cast<const quint32 *>(scratch.constScanLine(columnGuard + y))[columnGuard];
        return column;
    }

    void drawRun(QPainter &p, const NarrowRun &run, const QPen &pen, QImage::Format format, ColumnCache *cache) const
    {
        const int n = run.ends.size();
        const int xs = run.ends.first().x();
        const int xe = run.ends.last().y();
        const int reachTop = top - hexagonReach, reachBottom = bottom + hexagonReach;
        // Columns a .. b are reached by this run's lines only, and every line
        // that reaches them lies well inside the clip, which the rasterizer
        // would otherwise cut them at.
        const QRect clip = cache ? p.clipBoundingRect().toAlignedRect() : QRect();
        const int a = std::max(xs + hexagonReach + 1, clip.left() + columnGuard);
        const int b = std::min(xe - hexagonReach - 1, clip.right() - columnGuard);
        if (!cache || bottom < top || b - a < 8 || reachTop - columnGuard < clip.top() ||
            reachBottom + columnGuard > clip.bottom()) {
            drawLineRange(p, run.firstLine, run.firstLine + 6 * n);
            return;
        }
        char key[256];
        const int head = 6 + 2 * int(sizeof(int));
        const int maxHexagons = (int(sizeof key) - head) / 2;
        // Hexagons that can cross one column start within this many pixels.
        const int window = 2 * hexagonReach + 2;
        for (int i = 0, j = 0; i < n; ++i) {
            while (run.ends.at(i).x() - run.ends.at(j).x() > window)
                ++j;
            if (i - j + 1 > maxHexagons) {
                // Far more hexagons on one column than thinning leaves.
                drawLineRange(p, run.firstLine, run.firstLine + 6 * n);
                return;
            }
        }
        // The hexagons that also reach the columns outside a .. b are drawn
        // whole, in their order among the row's other lines (left and right
        // ones are apart, as b - a >= 8); the copy then covers their part
        // inside.
        int leftCount = 0;
        while (leftCount < n && run.ends.at(leftCount).x() - hexagonReach < a)
            ++leftCount;
        int rightCount = 0;
        while (rightCount < n && run.ends.at(n - 1 - rightCount).y() + hexagonReach > b)
            ++rightCount;
        drawLineRange(p, run.firstLine, run.firstLine + 6 * leftCount);
        drawLineRange(p, run.firstLine + 6 * (n - rightCount), run.firstLine + 6 * n);

        QImage strip(b - a + 1, reachBottom - reachTop + 1, format);
        const QColor color = pen.color();
        key[0] = char(pen.width());
        key[1] = char(color.red());
        key[2] = char(color.green());
        key[3] = char(color.blue());
        key[4] = char(color.alpha());
        key[5] = char(format);
        const int span = bottom - top, rise = middle - top;
        memcpy(key + 6, &span, sizeof span);
        memcpy(key + 6 + sizeof span, &rise, sizeof rise);
        int first = 0, last = -1;
        char previous[sizeof key];
        int previousSize = 0;
        const quint32 *pixels = nullptr;
        uchar *bits = strip.bits();
        const int stride = strip.bytesPerLine();
        const int stripHeight = strip.height();
        for (int c = a; c <= b; ++c) {
            while (first < n && run.ends.at(first).y() + hexagonReach < c)
                ++first;
            while (last + 1 < n && run.ends.at(last + 1).x() - hexagonReach <= c)
                ++last;
            int size = head;
            for (int i = first; i <= last; ++i) {
                key[size++] = char(run.ends.at(i).x() - c);
                key[size++] = char(run.ends.at(i).y() - c);
            }
            // Evenly spaced hexagons give the same column again and again.
            if (!pixels || size != previousSize || memcmp(key + head, previous + head, size - head) != 0) {
                const QByteArray lookup = QByteArray::fromRawData(key, size);
                auto it = cache->constFind(lookup);
                if (it == cache->constEnd()) {
                    if (cache->size() > 4096)
                        cache->clear();
                    it = cache->insert(QByteArray(key, size), drawColumn(run, c, first, last, pen, format));
                }
                pixels = it.value().constData();
                memcpy(previous + head, key + head, size - head);
                previousSize = size;
            }
            for (int y = 0; y < stripHeight; ++y)
                reinterpret_cast<quint32 *>(bits + y * stride)[c - a] = pixels[y];
        }
        p.drawImage(QPoint(a, reachTop), strip);
    }

    void flush(QPainter &p, const WaveStyle &style, ColumnCache *cache = nullptr)
    {
        if (!bands.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(style.rowColor));
            p.drawRects(bands.constData(), bands.size());
            p.setBrush(Qt::NoBrush);
        }
        if (!xAreas.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(style.xColor, Qt::BrushStyle(style.fillStyle)));
            p.drawRects(xAreas.constData(), xAreas.size());
            p.setBrush(Qt::NoBrush);
        }
        if (!lines.isEmpty()) {
            const QPen pen(QBrush(style.rowColor), style.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
            p.setPen(pen);
            QImage::Format format = QImage::Format_Invalid;
            if (runs.isEmpty() || !columnsCopyable(p, &format))
                cache = nullptr;
            int next = 0;
            for (const NarrowRun &run : qAsConst(runs)) {
                drawLineRange(p, next, run.firstLine);
                drawRun(p, run, pen, format, cache);
                next = run.firstLine + 6 * run.ends.size();
            }
            drawLineRange(p, next, lines.size());
        }
        if (!zLines.isEmpty()) {
            p.setPen(QPen(QBrush(style.zColor), style.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            p.drawLines(zLines.constData(), zLines.size());
        }
        if (!labels.isEmpty()) {
            p.setPen(QPen(QBrush(style.textColor), style.penWidth));
            for (const Label &label : labels)
                p.drawText(label.rect, Qt::AlignCenter, label.text);
        }
    }
};

} // namespace

WaveFormViewer::WaveFormViewer(QWidget *parent) : QAbstractItemView(parent)
{
    QFont font(QStringLiteral("Arial"), 12);
    font.setWeight(14);
    setFont(font);
    setBackgroundRole(QPalette::Base);
    // Every position is an empty area to the item view; in its extended mode
    // the release there would clear the row that the press just selected.
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(scrollStep);
    style.penWidth = 1;
    style.fillStyle = Qt::SolidPattern;
}

QSize WaveFormViewer::sizeHint() const
{
    return QSize(400, 200);
}

QSize WaveFormViewer::minimumSizeHint() const
{
    return QSize(100, 100);
}

QRect WaveFormViewer::visualRect(const QModelIndex &) const
{
    return QRect(QPoint(0, 0), QPoint(viewport()->width() - 1, viewport()->height() - 1));
}

void WaveFormViewer::scrollTo(const QModelIndex &, ScrollHint) {}

QModelIndex WaveFormViewer::indexAt(const QPoint &) const
{
    return QModelIndex();
}

void WaveFormViewer::setVcdFile(VcdFile *file)
{
    clearTraceCache();
    vcdFile = file;
    if (file) {
        firstTime = file->firstTime;
        lastTime = file->lastTime;
        // The bar counts in units that keep the whole range inside an int.
        scrollUnit = 1;
        const qint64 top = std::max(std::abs(firstTime), std::abs(lastTime));
        while (top / scrollUnit > INT_MAX / 2)
            scrollUnit *= 2;
        updateScrollRange();
    } else {
        firstTime = 0;
        lastTime = 0;
    }
}

qint64 WaveFormViewer::startTime() const
{
    return qint64(horizontalScrollBar()->value()) * scrollUnit;
}

void WaveFormViewer::setStartTime(qint64 t)
{
    qint64 v = t / scrollUnit;
    if (t < 0 && t % scrollUnit)
        --v;
    horizontalScrollBar()->setValue(clampInt(v));
}

void WaveFormViewer::updateScrollRange()
{
    const int w = viewport()->width();
    QScrollBar *bar = horizontalScrollBar();
    qint64 page = toTime(200.0 / scale);
    if (page == 0)
        page = 1;
    qint64 single = toTime(1.0 / scale);
    if (single == 0)
        single = 1;
    bar->setPageStep(clampInt(std::max<qint64>(1, page / scrollUnit)));
    bar->setSingleStep(clampInt(std::max<qint64>(1, single / scrollUnit)));

    const double m = std::trunc(double(lastTime) - (w - 20) / scale + 20);
    qint64 maximum;
    if (m < double(firstTime))
        maximum = firstTime;
    else
        maximum = std::min(toTime(m), lastTime);
    bar->setRange(clampInt(firstTime / scrollUnit), clampInt(maximum / scrollUnit));
}

QString WaveFormViewer::timeText(qint64 t) const
{
    if (!vcdFile)
        return QString::number(t);
    QString text;
    const int number = vcdFile->timescaleNumber;
    if (number == 10) {
        text = QString::number(t) + QLatin1Char('0');
    } else if (number == 100) {
        text = QString::number(t) + QLatin1String("00");
    } else if (number == 1) {
        text = QString::number(t);
    } else {
        qint64 product;
        if (__builtin_mul_overflow(t, qint64(number), &product))
            product = (t < 0) != (number < 0) ? LLONG_MIN : LLONG_MAX;
        text = QString::number(product);
    }
    return text + vcdFile->timescaleUnit;
}

QList<Element *> WaveFormViewer::visibleElements(int from, int to) const
{
    QList<Element *> elements;
    const QAbstractItemModel *m = model();
    if (!m)
        return elements;
    const int rows = m->rowCount();
    if (to < 0 || to > rows)
        to = rows;
    for (int row = std::max(0, from); row < to; ++row)
        elements << SignalModel::elementAt(m, row);
    return elements;
}

int WaveFormViewer::xOfTime(qint64 t) const
{
    const double x = double(t - startTime()) * scale;
    return toPixel(std::trunc(x), -clampMargin, viewport()->width() + clampMargin);
}

qint64 WaveFormViewer::timeAtX(int x) const
{
    return toTime(std::trunc(double(startTime()) + x / scale + 0.5));
}

qint64 WaveFormViewer::timeSpan(double f) const
{
    return toTime(std::trunc(viewport()->width() * f / scale));
}

double WaveFormViewer::fitScale(double span) const
{
    if (span < 1)
        return maxScale;
    return (viewport()->width() - 20) / span;
}

int WaveFormViewer::rowStepRatio() const
{
    return scrollStep ? rowHeight / scrollStep : 0;
}

int WaveFormViewer::rowOfName(const QString &name) const
{
    const QAbstractItemModel *m = model();
    if (!m)
        return -1;
    for (int row = 0; row < m->rowCount(); ++row) {
        if (m->index(row, 0).data().toString() == name)
            return row;
    }
    return -1;
}

int WaveFormViewer::siblingRowCount(const QModelIndex &index) const
{
    return model() ? model()->rowCount(index.parent()) : 0;
}

WaveStyle *WaveFormViewer::waveStyle()
{
    return &style;
}

void WaveFormViewer::layoutAreas(int x1, int y1, int x2, int y2)
{
    traceArea = cornerRect(x1 + tableWidth, y1 + headerHeight, x2, y2);
    rulerArea = cornerRect(x1 + tableWidth, y1, x2, y1 + headerHeight);
    nameArea = cornerRect(x1, y1 + headerHeight, x1 + tableWidth, y2);
    cornerArea = cornerRect(x1, y1, x1 + tableWidth, y1 + headerHeight);
}

int WaveFormViewer::rowsInRect(const QRect &rect) const
{
    return rowHeight ? (rect.bottom() - rect.top() - headerHeight - 199) / rowHeight : 0;
}

double WaveFormViewer::scaleFloor() const
{
    // A dump longer than the fixed floor allows still fits the canvas whole.
    const double fit = fitScale(double(lastTime - firstTime));
    return fit > 0 && fit < minScale ? fit : minScale;
}

void WaveFormViewer::slotSetScale(double scales)
{
    const double floor = scaleFloor();
    if (!(scales >= floor)) // NaN too
        scales = floor;
    if (scales > maxScale)
        scales = maxScale;
    scale = scales;
    updateScrollRange();
    Q_EMIT signalScaleChanged(scale);
}

void WaveFormViewer::zoomBy(double step)
{
    const double d = step / 10;
    setStartTime(toTime(std::trunc(viewport()->width() / scale * d * 0.5 + double(startTime()))));
    slotSetScale((1 + d) * scale);
}

void WaveFormViewer::slotSetZoom(WaveFormViewer::Zoom z)
{
    switch (z) {
    case ZoomIn:
        zoomBy(2);
        break;
    case ZoomOut:
        zoomBy(-2);
        break;
    case ZoomFull: {
        const qint64 span = lastTime - firstTime;
        slotSetScale(span < 1 ? maxScale : (viewport()->width() - 20) / double(span));
        break;
    }
    }
    viewport()->update();
}

void WaveFormViewer::slotPosChange(int step)
{
    qint64 c = cursorTime + step;
    if (c < 0)
        c = 0;
    if (c > lastTime)
        c = lastTime;
    setStartTime(c - timeSpan(0.1));
    cursorTime = c;
    viewport()->update();
}

void WaveFormViewer::slotSetRange(int min, int max)
{
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(min, max);
}

void WaveFormViewer::setValue(int a)
{
    verticalScrollBar()->setValue(a);
}

void WaveFormViewer::slotSynTable(int nHeaderHeight, int nRowHeight, int nScrollStep)
{
    headerHeight = nHeaderHeight;
    rowHeight = nRowHeight;
    scrollStep = nScrollStep;
    // A wheel notch or an arrow click moves by rows, as in the table.
    verticalScrollBar()->setSingleStep(std::max(1, scrollStep));
}

void WaveFormViewer::slotSetTableWidth(int nWidth)
{
    tableWidth = nWidth;
}

void WaveFormViewer::slotUpdate()
{
    viewport()->update();
}

void WaveFormViewer::setPen(QPen pens)
{
    pen = pens;
    viewport()->update();
}

void WaveFormViewer::setBrush(QBrush brushes)
{
    brush = brushes;
    viewport()->update();
}

void WaveFormViewer::setTransformed(bool transforme)
{
    transformed = transforme;
    viewport()->update();
}

void WaveFormViewer::visibleRowRange(int *first, int *last) const
{
    const QAbstractItemModel *m = model();
    const int rows = m ? m->rowCount() : 0;
    if (rowHeight <= 0) {
        *first = 0;
        *last = rows;
        return;
    }
    const int e = rowStepRatio();
    const int v = verticalScrollBar()->value();
    // Row i spans viewport y headerHeight - e + i * rowHeight - v onwards.
    const qint64 top = qint64(v) + e;                          // y of the ruler's bottom in row space
    const qint64 bottom = qint64(v) + e - headerHeight + viewport()->height();
    *first = int(std::max<qint64>(0, std::min<qint64>(rows, top / rowHeight - 1)));
    *last = int(std::max<qint64>(*first, std::min<qint64>(rows, bottom / rowHeight + 1)));
}

QList<ValueChange *> WaveFormViewer::changesInView(const Element *element, qint64 start, int span, double scale)
{
    // Groups build their records anew on every call: never keep those.
    const Bus *bus = qobject_cast<const Bus *>(element);
    if (element->isBusBit() || (bus && !bus->members.isEmpty()))
        return element->visibleChanges(double(start), double(start) + span / scale, scale);
    TraceCache &c = traceCache;
    if (c.start != start || c.scale != scale || c.span != span || c.lists.size() > 1024) {
        c.lists.clear();
        c.start = start;
        c.scale = scale;
        c.span = span;
    }
    auto it = c.lists.constFind(element);
    if (it != c.lists.constEnd())
        return it.value();
    const QList<ValueChange *> changes = element->visibleChanges(double(start), double(start) + span / scale, scale);
    c.lists.insert(element, changes);
    return changes;
}

void WaveFormViewer::clearTraceCache()
{
    traceCache.lists.clear();
    traceCache.span = -1;
}

int WaveFormViewer::keptHexagonColumns() const
{
    return hexagonColumns.size();
}

void WaveFormViewer::clearHexagonColumns()
{
    hexagonColumns.clear();
}

void WaveFormViewer::rowsInserted(const QModelIndex &parent, int start, int end)
{
    clearTraceCache();
    QAbstractItemView::rowsInserted(parent, start, end);
}

void WaveFormViewer::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    clearTraceCache();
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void WaveFormViewer::reset()
{
    clearTraceCache();
    QAbstractItemView::reset();
}

void WaveFormViewer::paintEvent(QPaintEvent *)
{
    style.painter.begin(viewport());
    paintWaves(style.painter);
    style.painter.end();
}

void WaveFormViewer::paintWaves(QPainter &painter)
{
    const int w = viewport()->width();
    const int h = viewport()->height();
    painter.setClipRect(QRect(0, 0, w, h), Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Labels are measured with the font they are drawn in, on any device.
    painter.setFont(font());
    const qint64 start = startTime();
    if (vcdFile) {
        const int e = rowStepRatio();
        int first = 0, last = 0;
        visibleRowRange(&first, &last);
        const QModelIndex current = currentIndex();
        painter.save();
        painter.translate(0, headerHeight - e);
        drawRows(painter, cornerRect(0, e, w - 1, h - 1 + e), start, scale, rowHeight,
                 current.isValid() ? current.row() : -1, first, last, verticalScrollBar()->value());
        painter.restore();
    }
    drawRuler(painter, cornerRect(0, 0, w - 1, headerHeight), start, scale);
    drawCursor(painter, cursorTime, Qt::blue);
    drawCursor(painter, markerTime, Qt::red);
    drawDragRange(painter);
}

void WaveFormViewer::drawRows(QPainter &painter, const QRect &area, qint64 start, double scale, int rowHeight,
                              int currentRow, int firstRow, int lastRow, int yOffset)
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return;
    painter.fillRect(area, QBrush(Qt::lightGray, Qt::SolidPattern));
    static const Qt::GlobalColor dark[4] = {Qt::darkGreen, Qt::darkYellow, Qt::darkBlue, Qt::darkMagenta};
    static const Qt::GlobalColor bright[4] = {Qt::green, Qt::yellow, Qt::blue, Qt::magenta};
    const QList<Element *> elements = visibleElements(firstRow, lastRow);
    const int w = viewport()->width();
    for (int k = 0; k < elements.size(); ++k) {
        const int row = firstRow + k;
        const bool isCurrent = row == currentRow;
        style.rowColor = QColor(isCurrent ? bright[row % 4] : dark[row % 4]);
        style.penWidth = isCurrent ? 3 : 2;
        painter.setPen(style.rowColor);
        const Element *element = elements.at(k);
        if (!element)
            continue;
        const int y = row * rowHeight - yOffset;
        if (element->kind == Element::WaveKind)
            drawWave(painter, start, 0, w - 1, scale, rowHeight, y, element);
        else if (element->kind == Element::BusKind)
            drawBus(painter, start, 0, w - 1, scale, rowHeight, y, element);
    }
}

void WaveFormViewer::drawWave(QPainter &painter, qint64 start, int x1, int x2, double scale, int r, int y,
                              const Element *element)
{
    const QList<ValueChange *> changes = changesInView(element, start, x2 - x1, scale);
    if (changes.isEmpty())
        return;
    const int high = y + 6;
    const int low = y + r - 6;
    const int middle = (2 * y + r) / 2;
    auto xAt = [&](qint64 t) { return traceX(t, start, scale, x1, x2); };

    TraceBatch batch;
    auto segment = [&](const QString &v, int xa, int xb) {
        if (v == QLatin1String("1"))
            batch.lines << QLine(xa, high, xb, high);
        else if (v == QLatin1String("0"))
            batch.lines << QLine(xa, low, xb, low);
        else if (isXValue(v))
            batch.xAreas << cornerRect(xa, high, xb, low);
        else if (isZValue(v))
            batch.zLines << QLine(xa, middle, xb, middle);
    };

    // Edges at most 2 px apart with plain levels between them cover a solid
    // block of pixels with the 2 px pen: such a run is drawn as that one
    // rectangle. The 3 px pen of the current row has soft edges: lines.
    QVector<QLine> run;
    int runFirst = 0, runLast = 0, runEdges = 0;
    auto closeRun = [&]() {
        if (runEdges >= 2 && style.penWidth == 2)
            batch.bands << cornerRect(runFirst - 1, high - 1, runLast, low);
        else
            batch.lines << run;
        run.clear();
        runEdges = 0;
    };

    if (changes.size() == 1) {
        segment(changes.first()->value, x1, x2);
    } else if (x1 <= x2) {
        int xprev = x1;
        int x = x1;
        int reached = 0;
        for (int i = 1; i < changes.size(); ++i) {
            x = xAt(changes.at(i)->time);
            const QString &v = changes.at(i - 1)->value;
            const bool edge = x > x1 && !isXValue(v) && !isZValue(v);
            const bool level = v == QLatin1String("1") || v == QLatin1String("0");
            if (runEdges > 0 && edge && level && x - runLast <= 2) {
                run << QLine(xprev, v == QLatin1String("1") ? high : low, x, v == QLatin1String("1") ? high : low);
                run << QLine(x, high, x, low);
                runLast = x;
                ++runEdges;
            } else {
                if (runEdges > 0)
                    closeRun();
                segment(v, xprev, x);
                if (edge) {
                    run << QLine(x, high, x, low);
                    runFirst = runLast = x;
                    runEdges = 1;
                }
            }
            xprev = x;
            reached = i;
            if (x > x2)
                break;
        }
        if (runEdges > 0)
            closeRun();
        if (x < x2)
            segment(changes.at(reached)->value, x, x2);
    }
    batch.flush(painter, style);
}

void WaveFormViewer::drawBus(QPainter &painter, qint64 start, int x1, int x2, double scale, int r, int y,
                             const Element *element)
{
    const QList<ValueChange *> changes = changesInView(element, start, x2 - x1, scale);
    if (changes.isEmpty())
        return;
    const int top = y + 12;
    const int bottom = y + r - 6;
    const int middle = (top + bottom) / 2;
    auto xAt = [&](qint64 t) { return traceX(t, start, scale, x1, x2); };

    TraceBatch batch;
    batch.top = top;
    batch.middle = middle;
    batch.bottom = bottom;
    const QFontMetrics metrics = painter.fontMetrics();
    auto label = [&](int left, int right, const QString &text) {
        const QString shown = fittedLabel(metrics, text, right - left + 1);
        if (!shown.isEmpty())
            batch.labels.append({cornerRect(left, top, right, bottom), shown});
    };

    int xprev = xAt(changes.first()->time);
    bool allX, allZ;
    xzState(changes.first()->value, &allX, &allZ);
    int x = xprev;
    int reached = 0;
    if (changes.size() >= 2 && x1 <= x2) {
        for (int i = 1; i < changes.size(); ++i) {
            int left = std::max(xprev, x1);
            x = xAt(changes.at(i)->time);
            const QString &v = changes.at(i - 1)->value;
            if (allX) {
                batch.xAreas << cornerRect(left, top, x, bottom);
            } else if (allZ) {
                batch.zLines << QLine(left, middle, x, middle);
            } else {
                const int firstLine = batch.lines.size();
                int innerLeft = 0, innerRight = 0;
                hexagonLines(batch.lines, xprev, x, x1, top, middle, bottom, &innerLeft, &innerRight);
                if (x > x1 && xprev >= x1 && x - xprev <= 2)
                    batch.addNarrow(firstLine, xprev, x);
                label(innerLeft, innerRight, v);
            }
            xzState(changes.at(i)->value, &allX, &allZ);
            xprev = x;
            reached = i;
            if (x > x2)
                break;
        }
    }
    if (x < x2) {
        const QString &v = changes.at(reached)->value;
        const int left = std::max(x, x1);
        if (allX) {
            batch.xAreas << cornerRect(left, top, x2, bottom);
        } else if (allZ) {
            batch.zLines << QLine(left, middle, x2, middle);
        } else if (x < x1) {
            batch.lines << QLine(left, top, x2, top) << QLine(left, bottom, x2, bottom);
            label(left, x2, v);
        } else {
            const int slope = std::min(4, x2 - left + 1);
            batch.lines << QLine(left, middle, left + slope, top) << QLine(left, middle, left + slope, bottom);
            batch.lines << QLine(left + slope, top, x2, top) << QLine(left + slope, bottom, x2, bottom);
            label(left + slope, x2, v);
        }
    }
    batch.flush(painter, style, &hexagonColumns);
}

void WaveFormViewer::drawRuler(QPainter &painter, const QRect &rect, qint64 start, double scale)
{
    painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.fillRect(rect, QBrush(Qt::darkGray, Qt::SolidPattern));
    if (!(scale > 0))
        return;
    qint64 step = 1;
    double spacing = scale;
    while (spacing < 5 && step < LLONG_MAX / 20) {
        spacing *= 2;
        step *= 2;
    }
    // Every tenth tick is long and labelled. Zoomed in so far that ten ticks
    // outgrow the ruler, every fifth, second or each one is, so that a
    // labelled tick stays in view.
    qint64 ticksPerLabel = 10;
    for (const int fewer : {5, 2, 1}) {
        if (ticksPerLabel * spacing <= rect.width() - 1)
            break;
        ticksPerLabel = fewer;
    }
    const qint64 labelStep = ticksPerLabel * step;
    qint64 rem = start % step;
    if (rem < 0)
        rem += step;
    const qint64 offset = rem == 0 ? 0 : step - rem;
    double x = rect.left() + offset * scale;
    qint64 t = start + offset;
    const int bottom = rect.bottom();
    QVector<QLine> ticks;
    struct Label
    {
        int x;
        qint64 time;
        QString text;
        int width;
    };
    QVector<Label> labels;
    const QFontMetrics metrics = painter.fontMetrics();
    int widest = 0;
    while (x < rect.right()) {
        const int px = int(x);
        if (t % labelStep != 0) {
            ticks << QLine(px, bottom - 5, px, bottom);
        } else {
            ticks << QLine(px, bottom - 10, px, bottom);
            const QString text = timeText(t);
            const int width = metrics.horizontalAdvance(text);
            widest = std::max(widest, width);
            labels.append({px, t, text, width});
        }
        x += spacing;
        if (t > LLONG_MAX - step)
            break;
        t += step;
    }
    painter.drawLines(ticks);

    // Only every 2nd, 4th, ... labelled tick keeps its label, until the
    // widest label in view fits between two of them. The kept ones are
    // fixed multiples of time, so they stay put while the view scrolls.
    qint64 every = 1;
    while (ticksPerLabel * spacing * every < widest + labelGap && every < (qint64(1) << 40))
        every *= 2;
    const int labelTop = rect.top();
    const int labelBottom = bottom - 10;
    int freeFrom = INT_MIN; // first x that the last label drawn leaves free
    for (const Label &label : qAsConst(labels)) {
        if ((label.time / labelStep) % every != 0)
            continue;
        // Centred on the tick; one that would stick out of the ruler moves
        // inside, whole, as long as it does not touch its neighbour.
        int left = label.x - label.width / 2;
        left = std::min(left, rect.right() + 1 - label.width);
        left = std::max(left, rect.left());
        if (left < freeFrom || left + label.width > rect.right() + 1)
            continue;
        // Room to spare on the right: glyphs may reach past their advance.
        painter.drawText(cornerRect(left, labelTop, left + label.width + 1, labelBottom), Qt::AlignLeft | Qt::AlignVCenter,
                         label.text);
        freeFrom = left + label.width + labelGap;
    }
}

void WaveFormViewer::drawCursor(QPainter &painter, qint64 time, const QColor &color)
{
    if (time < 0)
        return;
    const int w = viewport()->width();
    const int h = viewport()->height();
    const double fx = std::trunc(double(time - startTime()) * scale);
    if (fx < 0 || fx > w - 1)
        return;
    const int x = int(fx);
    painter.setPen(QPen(QBrush(color), 1, Qt::DashLine));
    painter.drawLine(x, 0, x, h - 1);
    const QString text = timeText(time);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    painter.setPen(QColor(Qt::white));
    // Right of the line while it fits whole, else left of it.
    if (x + 5 + width > w)
        painter.drawText(QPoint(x - width, headerHeight), text);
    else
        painter.drawText(QPoint(x + 5, headerHeight), text);
}

void WaveFormViewer::drawDragRange(QPainter &painter)
{
    if (!dragActive)
        return;
    const int h = viewport()->height();
    painter.setPen(QPen(QBrush(Qt::green), 1));
    painter.drawLine(dragStart, 0, dragStart, h - 1);
    painter.drawLine(dragEnd, 0, dragEnd, h - 1);
}

void WaveFormViewer::mousePressEvent(QMouseEvent *event)
{
    QAbstractItemView::mousePressEvent(event);
    const QPoint pos = event->pos();
    if (event->button() == Qt::MiddleButton)
        return;
    if (event->button() == Qt::RightButton) {
        if (pos.y() <= headerHeight)
            return;
        dragActive = true;
        dragStart = dragEnd = pos.x();
        viewport()->update();
        return;
    }
    cursorTime = timeAtX(pos.x());
    Q_EMIT signalSelectionPosChanged(cursorTime);
    if (rowHeight > 0) {
        // Same offset as the drawing: rows follow the vertical scroll.
        const int row =
            int((qint64(pos.y()) + rowStepRatio() - headerHeight + verticalScrollBar()->value()) / rowHeight);
        QAbstractItemModel *m = model();
        QItemSelectionModel *s = selectionModel();
        if (m && s && row >= 0 && row < m->rowCount()) {
            s->select(currentIndex(), QItemSelectionModel::Clear);
            s->select(QItemSelection(m->index(row, 0), m->index(row, 2)), QItemSelectionModel::Select);
            s->setCurrentIndex(m->index(row, 0), QItemSelectionModel::Select);
            Q_EMIT signalSelectChanged(row);
        }
    }
    viewport()->update();
}

void WaveFormViewer::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseMoveEvent(event);
    if (dragActive) {
        dragEnd = event->pos().x();
        viewport()->update();
    }
}

void WaveFormViewer::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractItemView::mouseReleaseEvent(event);
    if (dragActive && dragStart != dragEnd) {
        const int a = std::min(dragStart, dragEnd);
        const int b = std::max(dragStart, dragEnd);
        const qint64 t0 = timeAtX(a);
        const qint64 t1 = timeAtX(b);
        slotSetScale(t1 - t0 < 1 ? maxScale : (viewport()->width() - 20) / double(t1 - t0));
        setStartTime(t0);
    }
    dragActive = false;
    viewport()->update();
}

void WaveFormViewer::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(event->angleDelta().y() / 120);
        viewport()->update();
        event->accept();
        return;
    }
    QAbstractItemView::wheelEvent(event);
}

void WaveFormViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void WaveFormViewer::updateGeometries()
{
    updateScrollRange();
}

QModelIndex WaveFormViewer::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return currentIndex();
}

int WaveFormViewer::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int WaveFormViewer::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool WaveFormViewer::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void WaveFormViewer::setSelection(const QRect &, QItemSelectionModel::SelectionFlags command)
{
    if (selectionModel())
        selectionModel()->select(QItemSelection(), command);
}

QRegion WaveFormViewer::visualRegionForSelection(const QItemSelection &) const
{
    return QRegion(visualRect(QModelIndex()));
}

void WaveFormViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool WaveFormViewer::scrollByPixels(int dx, int dy)
{
    const qint64 before = startTime();
    const int rowsBefore = verticalScrollBar()->value();
    if (dx != 0 && scale > 0) {
        // Whole time units move the bar; the rest waits for the next pixels,
        // so a slow drag at a deep zoom still moves.
        const double wanted = double(before) + panCarry + dx / scale;
        setStartTime(toTime(std::floor(wanted)));
        const double rest = wanted - double(startTime());
        // At either end of the range the rest would only pile up.
        panCarry = std::abs(rest) < std::max<double>(1.0, double(scrollUnit)) ? rest : 0.0;
    }
    if (dy != 0)
        verticalScrollBar()->setValue(rowsBefore + dy);
    return startTime() != before || verticalScrollBar()->value() != rowsBefore;
}
