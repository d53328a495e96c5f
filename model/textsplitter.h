#ifndef TEXTSPLITTER_H
#define TEXTSPLITTER_H

#include <QString>
#include <QStringList>

// Cuts a text at every character of a separator set. Empty pieces between
// adjacent separators are kept; a trailing separator gives no empty piece.
class TextSplitter
{
public:
    explicit TextSplitter(const QString &separators);

    void split(const QString &text);
    QString part(int i) const; // empty when i is out of range
    QStringList parts() const;
    int count() const { return pieces.size(); }

private:
    QStringList pieces;
    QString separators;
};

#endif
