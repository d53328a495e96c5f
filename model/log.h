#ifndef LOG_H
#define LOG_H

#include <QFile>
#include <QString>

// The edit journal. Edit operations stream a line per edit into it; it is
// never opened and records nothing.
class Log
{
public:
    Log() = default;
    ~Log();
    Log(const Log &) = delete;
    Log &operator=(const Log &) = delete;

    Log &operator<<(const QString &line);
    Log &operator<<(int value);
    Log &operator<<(double value);
    Log &operator<<(float value);

private:
    QFile file;
    QObject *owned = nullptr;
};

#endif
