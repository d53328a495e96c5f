#ifndef WAVESTYLE_H
#define WAVESTYLE_H

#include <QColor>
#include <QPainter>

// How the waveform canvas draws: its painter (live only inside a paint
// event) and the colours and widths of the row being drawn.
struct WaveStyle
{
    QPainter painter;
    int penWidth = 1;
    int fillStyle = Qt::SolidPattern;
    QColor rowColor;
    QColor textColor = QColor(250, 125, 0, 255);
    QColor xColor = QColor(Qt::red);
    QColor zColor = QColor(Qt::darkRed);
};

#endif
