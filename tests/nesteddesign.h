#ifndef NESTEDDESIGN_H
#define NESTEDDESIGN_H

// The text of a design file whose drawn blocks sit one inside the other,
// levels deep: each block 20 units smaller than its parent and 10 in from
// its top-left corner; the innermost one carries a port so that the chain
// ends in something drawn. The tests and the nesting benchmark open it.

#include <QByteArray>
#include <QString>

inline QByteArray nestedDesign(int levels)
{
    QByteArray text = "<!DOCTYPE Vyrex>\n";
    for (int i = 0; i < levels; ++i) {
        const int size = 20 * (levels - i) + 100;
        text += QStringLiteral("<Module Name=\"b%1\" Type=\"module\" Class=\"module\" Width=\"%2\" Height=\"%2\" X=\"%3\" "
                               "Y=\"%3\" Color=\"#d3d3d3\" Parent=\"%4\">\n")
                    .arg(i)
                    .arg(size)
                    .arg(i ? 10 : 0)
                    .arg(i ? QStringLiteral("b%1").arg(i - 1) : QStringLiteral("0"))
                    .toUtf8();
    }
    text += "<Port Name=\"p\" Inout=\"input\" Datatype=\"wire\" Datasize=\"1\" Side=\"left\" X=\"0\" Y=\"0.5\"/>\n";
    for (int i = 0; i < levels; ++i)
        text += "</Module>\n";
    return text;
}

#endif
