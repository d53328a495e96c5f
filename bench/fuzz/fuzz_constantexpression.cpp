// libFuzzer entry for the width evaluator. The first line of an input is a
// width, the rest a Parameters text. The width is worked out by
// ConstantExpression in the scope of the parameters (one NAME=value per
// ";"), and by Verilog::numericDatasize as Create Test asks it. What must
// hold besides no crash, leak or hang:
// - a scope answers a text again with the same value;
// - a text with a value has it in brackets too (or none, one level deeper);
// - numericDatasize gives numbers, the text as it is, or nothing with the
//   name where it stopped.
#include "constantexpression.h"
#include "verilog.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

QString valueText(ConstantExpression &scope, const QString &text)
{
    qint64 v = 0;
    return scope.value(text, &v) ? QString::number(v) : QStringLiteral("none");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int line = input.indexOf(QLatin1Char('\n'));
    const QString width = line < 0 ? input : input.left(line);
    const QString parameters = line < 0 ? QString() : input.mid(line + 1);

    QMap<QString, QString> names;
    for (const QString &entry : parameters.split(QLatin1Char(';'))) {
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            names.insert(entry.left(equals).trimmed(), entry.mid(equals + 1));
    }
    ConstantExpression scope(names);
    const QString first = valueText(scope, width);
    check(valueText(scope, width) == first);
    if (first != QLatin1String("none")) {
        const QString bracketed = valueText(scope, QLatin1Char('(') + width + QLatin1Char(')'));
        check(bracketed == first || bracketed == QLatin1String("none"));
    }

    QString unresolved;
    const QString numeric = Verilog::numericDatasize(width, parameters, &unresolved);
    static const QRegularExpression numbers(QStringLiteral("^-?[0-9]+(:-?[0-9]+)?$"));
    if (numeric.isEmpty())
        check(!unresolved.isEmpty() || width.isEmpty());
    else
        check(unresolved.isEmpty() && (numeric == width || numbers.match(numeric).hasMatch()));
    return 0;
}
