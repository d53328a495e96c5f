#ifndef VCDFILE_H
#define VCDFILE_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Element;

// A value change dump read into a tree of scopes, buses and waves.
class VcdFile
{
public:
    VcdFile();
    ~VcdFile();
    VcdFile(const VcdFile &) = delete;
    VcdFile &operator=(const VcdFile &) = delete;

    // Reads the file (filename, when not empty, becomes path). A path that
    // cannot be opened leaves an empty tree behind, never a null root.
    void load(const QString &filename = QString());
    void open(const QString &filename);

    QString path;
    int timescaleNumber = 1;     // 1 when the file has no $timescale
    QString timescaleUnit;
    qint64 firstTime = 0;
    qint64 lastTime = 0;
    Element *root = nullptr;     // owned
    QList<Element *> waves;      // every one-bit variable, declaration order
    QStringList waveIds;         // identifier code of each entry of waves

    // Loading stops at a time stamp that goes back, so that the changes
    // stay in time order. stopLine is the line of that stamp, counted from 1
    // (0: the whole file was read), stopStamp its text as written, and
    // stopTimeRead false when it is no number or does not fit (it then reads
    // as 0); lastTime is the time before it.
    qint64 stopLine = 0;
    QString stopStamp;
    bool stopTimeRead = false;
};

#endif
