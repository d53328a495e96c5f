#ifndef COMPILERECORD_H
#define COMPILERECORD_H

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The files the generator wrote into the folder of the generated Verilog,
// kept in a list beside them. The next Compile removes those files, and of
// them only the ones that still hold what was written: whatever else the
// folder holds is the user's and stays, even a copy of a generated file. A
// file the list names that is no longer as written (edited by hand) is the
// user's too: Compile writes nothing over it, and the list goes on naming
// it. A folder without the list (written by an earlier version) keeps its
// files.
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

    // Removes the files the list names that are still as Compile left them;
    // false, with that file's path in failed, when one could not be removed.
    bool removeRecorded(QString *failed) const;
    // The files the list names that are no longer as Compile wrote them.
    QStringList changedFiles() const;

    // A file Compile has just written into the folder (or below it).
    void add(const QString &path);
    // Writes the list of the files added, and of the files the list named
    // before that are still there and were not written again; false when it
    // could not be written.
    bool write() const;

private:
    // A file below the folder by its relative path, and its digest.
    using Entry = QPair<QString, QByteArray>;
    QList<Entry> read() const;
    // The relative path of a file below the folder, or empty when it lies
    // elsewhere or is the list itself.
    QString relativePath(const QString &path) const;

    QString folder;
    QList<Entry> written;
};

#endif
