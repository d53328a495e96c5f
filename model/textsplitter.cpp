/*
 * Splits a text at separator characters into a stored list, which part and parts read back until
 * the next split replaces it.
 */
#include "textsplitter.h"

TextSplitter::TextSplitter(const QString &separators)
    : separators(separators)
{
}

void TextSplitter::split(const QString &text)
{
    pieces.clear();
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        for (const QChar sep : separators) {
            if (sep == c) {
                pieces.append(text.mid(start, i - start));
                start = i + 1;
            }
        }
    }
    // A trailing separator leaves start at the end, so it adds no empty piece: "a,,b," gives "a",
    // "", "b".
    if (start != text.size())
        pieces.append(text.mid(start));
}

QString TextSplitter::part(int i) const
{
    if (i < 0 || i >= pieces.size())
        return QString();
    return pieces.at(i);
}

QStringList TextSplitter::parts() const
{
    return pieces;
}
