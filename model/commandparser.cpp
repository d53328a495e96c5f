/*
 * Splits a typed command with a TextSplitter built on ";?*=" and sorts the pieces by
 * case-insensitive lookup in the verb and preposition lists. Every parse clears all four fields
 * first. The remaining non-empty pieces give the object and the argument.
 */
#include "commandparser.h"

#include "textsplitter.h"

#include <QDebug>

CommandParser::CommandParser()
{
    verbs << "move" << "select" << "resize" << "connect" << "wire" << "set" << "remove" << "delete"
          << "add" << "creat" << "clear" << "clean" << "view" << "check" << "open" << "save"
          << "saveas" << "bye" << "exit" << "good" << "zoom" << "zoomin" << "zoomout" << "new"
          << "load" << "check" << "generate" << "compile" << "run" << "wave" << "snapshot"
          << "close" << "copy" << "paste" << "cut" << "print" << "waveview" << "codeview" << "help";
    prepositions << "=" << "to" << "by" << "of" << "from" << "at" << "as";
}

void CommandParser::parse(const QString &command)
{
    verb.clear();
    object.clear();
    preposition.clear();
    argument.clear();

    TextSplitter splitter(QStringLiteral(";?*="));
    splitter.split(command);
    QStringList rest;
    for (int i = 0; i < splitter.count(); ++i) {
        const QString piece = splitter.part(i);
        const QString lower = piece.toLower();
        // Only the first known verb is taken; a later one falls through and may become the object
        // or argument.
        if (verb.isEmpty() && verbs.contains(lower)) {
            verb = lower;
            continue;
        }
        if (prepositions.contains(lower)) {
            // A second preposition ends parsing early, leaving object and argument empty.
            if (!preposition.isEmpty()) {
                qDebug() << "command has two operations:" << preposition << " and " << lower;
                return;
            }
            preposition = lower;
            continue;
        }
        if (!piece.isEmpty())
            rest.append(piece);
    }
    // With one leftover piece, object and argument are the same text.
    if (!rest.isEmpty()) {
        object = rest.first();
        argument = rest.last();
    }
}
