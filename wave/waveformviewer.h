#ifndef WAVEFORMVIEWER_H
#define WAVEFORMVIEWER_H

#include <QAbstractItemView>
#include <QBrush>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPen>
#include <QRect>
#include <QVector>

#include "wavestyle.h"

class Element;
class VcdFile;
struct ValueChange;

// The waveform canvas: one trace per row of the signal model under a time
// ruler, with a cursor, zoom by drag, wheel and slots, and scrolling in time
// on the horizontal scroll bar.
//
// Times are 64-bit. The horizontal scroll bar holds the time at the left
// edge divided by scrollUnit, which stays 1 unless the file's times do not
// fit the bar's int range.
class WaveFormViewer : public QAbstractItemView
{
    Q_OBJECT

public:
    enum Zoom { ZoomIn = 0, ZoomOut = 1, ZoomFull = 2 };
    Q_ENUM(Zoom)

    explicit WaveFormViewer(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    // Attaches a file (not owned) or, with null, detaches.
    void setVcdFile(VcdFile *file);

    QString timeText(qint64 t) const;
    QList<Element *> visibleElements(int from, int to) const;
    // The time at the left edge.
    qint64 startTime() const;
    void setStartTime(qint64 t);
    // X(t), clamped a little beyond the viewport so far-away times never
    // overflow an int.
    int xOfTime(qint64 t) const;
    qint64 timeAtX(int x) const;
    qint64 timeSpan(double f) const;
    void zoomBy(double step);
    void updateScrollRange();

    double fitScale(double span) const;
    // The smallest scale: the fixed floor, or less when the whole dump
    // needs less to fit the canvas.
    double scaleFloor() const;

    // Kinetic scrolling moves the view by mouse pixels: the horizontal bar
    // counts time units, not pixels. True when the view moved.
    Q_INVOKABLE bool scrollByPixels(int dx, int dy);
    int rowStepRatio() const;
    int rowOfName(const QString &name) const;
    int siblingRowCount(const QModelIndex &index) const;
    WaveStyle *waveStyle();
    void layoutAreas(int x1, int y1, int x2, int y2);
    int rowsInRect(const QRect &rect) const;

    // The rows of the model that lie in the viewport at the vertical scroll
    // value: first .. last-1.
    void visibleRowRange(int *first, int *last) const;

    // The changes a row draws in the window start .. start + span / scale.
    // They are kept while the window stays the same, so repaints for the
    // cursor, the selection or a drag ask the rows only once.
    QList<ValueChange *> changesInView(const Element *element, qint64 start, int span, double scale);
    void clearTraceCache();
    // The pixel columns kept for runs of narrow bus hexagons.
    int keptHexagonColumns() const;
    void clearHexagonColumns();

    // Drawing, public so that it can be recorded off the widget.
    void paintWaves(QPainter &painter);
    void drawRows(QPainter &painter, const QRect &area, qint64 start, double scale, int rowHeight, int currentRow,
                  int firstRow, int lastRow, int yOffset);
    void drawWave(QPainter &painter, qint64 start, int x1, int x2, double scale, int r, int y,
                  const Element *element);
    void drawBus(QPainter &painter, qint64 start, int x1, int x2, double scale, int r, int y,
                 const Element *element);
    void drawRuler(QPainter &painter, const QRect &rect, qint64 start, double scale);
    void drawCursor(QPainter &painter, qint64 time, const QColor &color);
    void drawDragRange(QPainter &painter);

    bool dragActive = false;
    int dragStart = 0;
    int dragEnd = 0;
    QPen pen;
    QBrush brush;
    bool transformed = false;
    int headerHeight = 30;
    int rowHeight = 35;
    int scrollStep = 35;
    int tableWidth = 80;
    qint64 firstTime = 0;
    qint64 lastTime = 0;
    double scale = 20.0;
    qint64 cursorTime = -1;
    qint64 markerTime = -1;
    VcdFile *vcdFile = nullptr;
    WaveStyle style;
    qint64 scrollUnit = 1;
    double panCarry = 0; // time units dragged but not yet moved

    static constexpr double minScale = 2.4e-7;
    static constexpr double maxScale = 200.0;

Q_SIGNALS:
    void signalScaleChanged(double scales);
    void signalSelectionPosChanged(qint64 pos);
    void signalSelectChanged(int index);

public Q_SLOTS:
    void slotSetZoom(WaveFormViewer::Zoom z);
    void slotSetScale(double scales);
    void slotSetRange(int min, int max);
    void slotSynTable(int nHeaderHeight, int nRowHeight, int nScrollStep);
    void slotSetTableWidth(int nWidth);
    void slotUpdate();
    void slotPosChange(int step);
    void setPen(QPen pens);
    void setBrush(QBrush brushes);
    void setValue(int a);
    void setTransformed(bool transforme);

protected Q_SLOTS:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

public:
    void reset() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    // The whole picture depends on the scroll values: repaint, never shift pixels.
    void scrollContentsBy(int dx, int dy) override;

private:
    QRect traceArea, rulerArea, nameArea, cornerArea;
    struct TraceCache
    {
        qint64 start = 0;
        double scale = 0;
        int span = -1;
        QHash<const Element *, QList<ValueChange *>> lists;
    } traceCache;
    // Pixels of the inner columns of runs of narrow bus hexagons, by the
    // hexagons that cross the column (see drawBus).
    QHash<QByteArray, QVector<quint32>> hexagonColumns;
};

#endif
