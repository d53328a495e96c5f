#ifndef REPLACINGFILE_H
#define REPLACINGFILE_H

#include <QSaveFile>
#include <QString>

// A file that the tool writes whole: the old file stays until the new text
// is complete. Every file the tool writes over that the user may own goes
// through here, as it alone decides whether a file may be written over and
// gives the new file the mode of the old one.
class ReplacingFile : public QSaveFile
{
public:
    explicit ReplacingFile(const QString &name);

    // Refuses a file whose mode grants no one writing, whoever runs the
    // tool: root could write it, but the mode is the user's "keep this as
    // it is". The reason is left in errorString().
    bool open(OpenMode mode) override;
    // Puts the new file in place with the mode, owner and group of the file
    // it replaces (where the user may set them).
    bool commit();

    // Why the existing file at path may not be written over; empty when it
    // may, or when there is none.
    static QString refusal(const QString &path);

private:
    bool replaces = false;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

#endif
