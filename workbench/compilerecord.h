#ifndef COMPILERECORD_H
#define COMPILERECORD_H

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The files the generator wrote into the folder of the generated Verilog,
// kept in a list beside them. The next Compile removes those files, and of
// them only the ones that still hold what was written and may be written
// over: whatever else the folder holds is the user's and stays, even a copy
// of a generated file. A file the list names that is no longer as written
// (edited by hand) or whose mode grants no one writing is the user's too:
// Compile writes nothing over it, and the list goes on naming it. A folder
// without the list (written by an earlier version) keeps its files.
//
// The list also names, for each simulation program a Compile built, the
// design files it read and what they held, so that Run and Wave can tell a
// program built from other text than the design files hold now.
class CompileRecord
{
public:
    explicit CompileRecord(const QString &folder);

    // The list's own file name in the folder.
    static QString fileName();
    QString path() const;

    // False when the list's place holds something Compile would not write
    // over or through: a link, a folder.
    bool usable() const;

    // The path of a file below the folder, relative to it; empty when the
    // file lies elsewhere, by its path or where it really is (a link on the
    // way followed; for a file yet to be made, where its nearest folder that
    // is there really is), or is the list itself. Whatever Compile reads
    // from the list or writes into the folder passes here first.
    QString relativePath(const QString &path) const;

    // Removes the files the list names that are still as Compile left them;
    // false, with that file's path in failed, when one could not be removed.
    bool removeRecorded(QString *failed) const;
    // The files the list names that are no longer as Compile wrote them.
    QStringList changedFiles() const;

    // A file Compile has just written into the folder (or below it).
    void add(const QString &path);
    // The design files the program at the path is built from, as they are
    // now; an empty list forgets what the program was built from.
    void setSources(const QString &program, const QStringList &designFiles);
    // Of the design files the program was built from, the first that holds
    // other text now, or is gone; empty when they all hold what they held.
    // known is false when the list says nothing of the program (written by
    // an earlier version, or the program came from elsewhere).
    QString changedSource(const QString &program, bool *known) const;

    // Writes the list of the files added, and of the files the list named
    // before that are still there and were not written again; false when it
    // could not be written. Of the programs, the ones set here, and the ones
    // the list named before that were not set again and are still there.
    bool write() const;

private:
    // A file by its path (below the folder, or for a design file its full
    // path), and its digest.
    using Entry = QPair<QString, QByteArray>;
    struct Program {
        QString path; // relative to the folder
        QList<Entry> sources;
    };
    struct Contents {
        QList<Entry> files;
        QList<Program> programs;
    };
    Contents read() const;
    QString programKey(const QString &program) const;

    QString folder;
    QList<Entry> written;
    QList<Program> built;
};

#endif
