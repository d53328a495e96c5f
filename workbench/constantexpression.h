#ifndef CONSTANTEXPRESSION_H
#define CONSTANTEXPRESSION_H

#include <QMap>
#include <QString>

// A whole-number constant expression of Verilog as widths are written:
// numbers, parameter names (worked out from their own texts), + - * / %
// ** << >>, parentheses and $clog2. Values beyond 2^31 in magnitude are
// no width and give no value.
class ConstantExpression
{
public:
    ConstantExpression(const QString &text, const QMap<QString, QString> &names, int depth = 0);

    // False when the text is no such expression, or names a parameter
    // that has no value.
    bool value(qint64 *result);

private:
    void skip();
    bool take(const char *token);
    qint64 checked(qint64 v);
    qint64 shift();
    qint64 additive();
    qint64 product();
    qint64 power();
    qint64 unary();
    qint64 primary();

    QString text;
    const QMap<QString, QString> &names;
    int depth;
    int at = 0;
    bool ok = true;
};

#endif
