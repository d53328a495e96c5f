#include "constantexpression.h"

namespace {
// Every value stays within this, so that no step can overflow.
const qint64 Limit = qint64(1) << 31;
}

ConstantExpression::ConstantExpression(const QString &text, const QMap<QString, QString> &names, int depth)
    : text(text), names(names), depth(depth)
{
}

bool ConstantExpression::value(qint64 *result)
{
    at = 0;
    ok = true;
    *result = shift();
    skip();
    return ok && at == text.size();
}

void ConstantExpression::skip()
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
}

bool ConstantExpression::take(const char *token)
{
    skip();
    const QString t = QLatin1String(token);
    if (!text.midRef(at).startsWith(t))
        return false;
    at += t.size();
    return true;
}

qint64 ConstantExpression::checked(qint64 v)
{
    if (v > Limit || v < -Limit) {
        ok = false;
        return 0;
    }
    return v;
}

qint64 ConstantExpression::shift()
{
    qint64 v = additive();
    for (;;) {
        const bool left = take("<<");
        if (!left && !take(">>"))
            return v;
        const qint64 by = additive();
        if (v < 0 || by < 0 || by > 31) {
            ok = false;
            v = 0;
        } else {
            v = checked(left ? v << by : v >> by);
        }
    }
}

qint64 ConstantExpression::additive()
{
    qint64 v = product();
    for (;;) {
        if (take("+"))
            v = checked(v + product());
        else if (take("-"))
            v = checked(v - product());
        else
            return v;
    }
}

qint64 ConstantExpression::product()
{
    qint64 v = power();
    for (;;) {
        if (take("*")) {
            v = checked(v * power());
            continue;
        }
        const bool divide = take("/");
        if (!divide && !take("%"))
            return v;
        const qint64 d = power();
        if (d == 0) {
            ok = false;
            return 0;
        }
        v = divide ? v / d : v % d;
    }
}

qint64 ConstantExpression::power()
{
    const qint64 base = unary();
    if (!take("**"))
        return base;
    const qint64 exponent = power();
    if (exponent < 0) {
        ok = false;
        return 0;
    }
    qint64 v = 1;
    for (qint64 i = 0; i < exponent && ok; ++i)
        v = checked(v * base);
    return v;
}

qint64 ConstantExpression::unary()
{
    if (take("-"))
        return -unary();
    if (take("+"))
        return unary();
    return primary();
}

qint64 ConstantExpression::primary()
{
    if (take("(")) {
        const qint64 v = shift();
        if (!take(")"))
            ok = false;
        return v;
    }
    if (take("$clog2")) {
        if (!take("("))
            ok = false;
        const qint64 n = shift();
        if (!take(")"))
            ok = false;
        qint64 bits = 0;
        while ((qint64(1) << bits) < n && bits < 32)
            ++bits;
        return bits;
    }
    skip();
    const int start = at;
    while (at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == QLatin1Char('_')))
        ++at;
    const QString word = text.mid(start, at - start);
    if (word.isEmpty()) {
        ok = false;
        return 0;
    }
    if (word.at(0).isDigit()) {
        bool number = false;
        const qint64 v = word.toLongLong(&number);
        ok = ok && number;
        return checked(v);
    }
    // A parameter may be given by others; a cycle gives no value.
    qint64 v = 0;
    if (!names.contains(word) || depth > 16 || !ConstantExpression(names.value(word), names, depth + 1).value(&v))
        ok = false;
    return checked(v);
}
