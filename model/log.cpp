/*
 * Each stream operator just returns the log so writes chain; destruction deletes the owned object
 * and closes the file.
 */
#include "log.h"

Log::~Log()
{
    delete owned;
    file.close();
}

Log &Log::operator<<(const QString &)
{
    return *this;
}

Log &Log::operator<<(int value)
{
    (void)QString::number(value);
    return *this;
}

Log &Log::operator<<(double value)
{
    (void)QString::number(value, 'g', 6);
    return *this;
}

Log &Log::operator<<(float value)
{
    (void)QString::number(double(value), 'g', 6);
    return *this;
}
