#ifndef CODEASSIGNMENTS_H
#define CODEASSIGNMENTS_H

#include <QSet>
#include <QString>

// The names a block's Code assigns: "assign y =", or "y =" / "y <=" (a
// select after the name allowed) where a statement begins, and every name
// of a concatenation there ("assign {cout, sum} =", "{a[3:0], {b, c}} <=").
// Comments, strings and directive lines are skipped. The reading is
// tolerant: what it cannot make out (a macro, an instance in the Code)
// counts as assigning nothing.
//
// The same reading gives the parameters the Code declares ("parameter W =
// 8, N = 2;", "localparam [3:0] S = 1;"), wherever they stand.
class CodeAssignments
{
public:
    explicit CodeAssignments(const QString &code);

    bool assigns(const QString &name) const { return targets.contains(name); }
    bool declaresParameter(const QString &name) const { return parameters.contains(name); }
    // The Code uses a macro or includes a file, which may declare more.
    bool readsMore() const { return macros; }

private:
    QSet<QString> targets;
    QSet<QString> parameters;
    bool macros = false;
};

#endif
