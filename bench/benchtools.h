#ifndef BENCHTOOLS_H
#define BENCHTOOLS_H

// Helpers the benchmark programs share.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

// Offscreen unless QT_QPA_PLATFORM names a platform; before the
// application object is made.
inline void offscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The middle of the figures of several runs; the upper one of two middles.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

#endif
