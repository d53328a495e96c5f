#ifndef VALUECHANGE_H
#define VALUECHANGE_H

#include <QString>
#include <QtGlobal>

// One value change of a variable. A record is shared by every element that
// carries the same identifier code; the pool that made it owns it.
struct ValueChange
{
    ValueChange() = default;
    ValueChange(qint64 time, const QString &value) : time(time), value(value) {}

    qint64 time = 0;   // in units of the file's timescale
    QString value;     // "0"/"1"/"x"/"z"..., hex or binary digits, or "r" + number
};

#endif
