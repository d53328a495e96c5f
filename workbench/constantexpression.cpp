#include "constantexpression.h"

#include "veriloglexer.h"

namespace {

// Every value stays within 32-bit signed numbers: iverilog widens unsized
// expressions past that where plain Verilog would wrap, so beyond it the
// two disagree. No step can overflow a qint64 within it.
const qint64 Smallest = -(qint64(1) << 31);
const qint64 Largest = (qint64(1) << 31) - 1;
// Sized literals wider than this give no value.
const int WidestLiteral = 1 << 16;

bool inRange(qint64 v)
{
    return v >= Smallest && v <= Largest;
}

// True when v is what width bits of that signedness hold: the Verilog
// operation then lost nothing and read no bit another way.
bool fits(qint64 v, int width, bool isSigned)
{
    if (!inRange(v))
        return false;
    if (isSigned)
        return width > 32 || (v >= -(qint64(1) << (width - 1)) && v < (qint64(1) << (width - 1)));
    return v >= 0 && (width >= 32 || v < (qint64(1) << width));
}

// The value of digits in a base, "_" among them; false for x and z, and
// for more digits than a qint64 holds.
bool digitsValue(const QStringRef &digits, int base, qint64 *v)
{
    *v = 0;
    for (const QChar c : digits) {
        if (c == QLatin1Char('_'))
            continue;
        const int d = VerilogLexer::digitValue(c, base);
        if (d < 0 || *v > (qint64(1) << 56))
            return false;
        *v = *v * base + d;
    }
    return true;
}

// base ** exponent in logarithmic steps; false where it leaves the range.
// A negative exponent has no value: iverilog answers it one way for a
// literal base and another (or not at all) for other bases.
bool power(qint64 base, qint64 exponent, qint64 *result)
{
    if (exponent < 0)
        return false;
    if (base == 0 || base == 1) {
        *result = exponent == 0 ? 1 : base;
        return true;
    }
    if (base == -1) {
        *result = (exponent & 1) ? -1 : 1;
        return true;
    }
    // From here every factor is at least 2 in magnitude, so a value that
    // has left the range never comes back.
    qint64 r = 1;
    for (;;) {
        if (exponent & 1) {
            r *= base;
            if (!inRange(r))
                return false;
        }
        exponent >>= 1;
        if (!exponent)
            break;
        base *= base;
        if (base > -Smallest)
            return false;
    }
    *result = r;
    return true;
}

} // namespace

ConstantExpression::ConstantExpression(const QMap<QString, QString> &names)
    : names(names)
{
}

ConstantExpression::ConstantExpression(const QMap<QString, QString> &names, const QMap<QString, QString> &types)
    : names(names)
    , types(types)
{
}

bool ConstantExpression::value(const QString &text, qint64 *result)
{
    Value v;
    if (!value(text, &v))
        return false;
    *result = v.number;
    return true;
}

bool ConstantExpression::value(const QString &text, Value *result)
{
    missingName.clear();
    tooDeep = false;
    depth = 0;
    return evaluate(text, result);
}

bool ConstantExpression::evaluate(const QString &text, Value *result, bool *widened)
{
    Parse p{text, 0, {}};
    // A node takes at least a character: the nodes never move.
    p.nodes.reserve(size_t(text.size()) + 1);
    const int root = expression(p);
    if (root < 0)
        return false;
    while (p.at < text.size() && VerilogLexer::isSpace(text.at(p.at)))
        ++p.at;
    // Every node comes after its operands, so the root is the last one.
    bool wide = false;
    const bool ok = p.at == text.size() && root + 1 == int(p.nodes.size()) && compute(p.nodes, result, &wide);
    if (widened)
        *widened = wide;
    return ok;
}

bool ConstantExpression::parameter(const QString &name, Value *result)
{
    const auto found = worked.constFind(name);
    if (found != worked.constEnd() || !names.contains(name)) {
        // Busy: it depends on itself. Failed: it had no value before.
        if (found != worked.constEnd() && found->state == State::Done) {
            *result = found->value;
            return true;
        }
        if (missingName.isEmpty())
            missingName = name;
        return false;
    }
    worked.insert(name, Worked());
    Value v;
    bool widened = false;
    bool ok = evaluate(names.value(name), &v, &widened);
    v.widthKnown = v.widthKnown && !widened;
    const auto type = types.constFind(name);
    if (ok && type != types.constEnd())
        ok = typed(*type, &v);
    if (ok)
        worked[name] = Worked{State::Done, v};
    else if (tooDeep)
        worked.remove(name); // too deep only where this text named it
    else
        worked[name].state = State::Failed;
    if (!ok && missingName.isEmpty())
        missingName = name;
    *result = v;
    return ok;
}

int ConstantExpression::add(Parse &p, Node node)
{
    p.nodes.push_back(node);
    return int(p.nodes.size()) - 1;
}

int ConstantExpression::operation(Parse &p, Op op, int a, int b, int c)
{
    Node node;
    node.op = op;
    node.a = a;
    node.b = b;
    node.c = c;
    return add(p, node);
}

int ConstantExpression::expression(Parse &p)
{
    if (depth >= NestingLimit) {
        tooDeep = true;
        return -1;
    }
    ++depth;
    const int node = condition(p);
    --depth;
    return node;
}

// "test ? first : second", the second choice grouping to the right.
int ConstantExpression::condition(Parse &p)
{
    const int test = binary(p, 0);
    const QString &t = p.text;
    auto next = [&p, &t](QChar c) {
        while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
            ++p.at;
        return p.at < t.size() && t.at(p.at) == c;
    };
    if (test < 0 || !next(QLatin1Char('?')))
        return test;
    ++p.at;
    const int first = expression(p);
    if (first < 0 || !next(QLatin1Char(':')))
        return -1;
    ++p.at;
    const int second = expression(p);
    if (second < 0)
        return -1;
    return operation(p, Op::Condition, test, first, second);
}

// Levels from the loosest: ||, &&, == != === !==, < <= > >=, << >>, + -,
// * / %, **.
int ConstantExpression::binary(Parse &p, int level)
{
    if (level > 7)
        return unary(p);
    int left = binary(p, level + 1);
    const QString &t = p.text;
    while (left >= 0) {
        while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
            ++p.at;
        const QStringRef rest = t.midRef(p.at);
        auto starts = [&rest](const char *op) { return rest.startsWith(QLatin1String(op)); };
        Op op = Op::Leaf;
        int length = 1;
        switch (level) {
        case 0:
            if (starts("||"))
                op = Op::Or;
            break;
        case 1:
            if (starts("&&") && !starts("&&&"))
                op = Op::And;
            break;
        case 2:
            if (starts("===") || starts("=="))
                op = Op::Equal;
            else if (starts("!==") || starts("!="))
                op = Op::Unequal;
            length = starts("===") || starts("!==") ? 3 : 2;
            break;
        case 3:
            if (starts("<="))
                op = Op::LessEqual;
            else if (starts(">="))
                op = Op::GreaterEqual;
            else if (starts("<") && !starts("<<"))
                op = Op::Less;
            else if (starts(">") && !starts(">>"))
                op = Op::Greater;
            length = op == Op::LessEqual || op == Op::GreaterEqual ? 2 : 1;
            break;
        case 4:
            if (starts("<<") && !starts("<<<"))
                op = Op::ShiftLeft;
            else if (starts(">>") && !starts(">>>"))
                op = Op::ShiftRight;
            length = 2;
            break;
        case 5:
            if (starts("+"))
                op = Op::Add;
            else if (starts("-"))
                op = Op::Subtract;
            break;
        case 6:
            if (starts("*") && !starts("**"))
                op = Op::Multiply;
            else if (starts("/"))
                op = Op::Divide;
            else if (starts("%"))
                op = Op::Remainder;
            break;
        default:
            if (starts("**"))
                op = Op::Power;
            length = 2;
        }
        if (op == Op::Leaf)
            return left;
        if (op == Op::Or || op == Op::And)
            length = 2;
        // iverilog reads "++" and "--" as one operator of their own.
        if (starts("++") || starts("--"))
            return -1;
        p.at += length;
        const int right = binary(p, level + 1);
        if (right < 0)
            return -1;
        left = operation(p, op, left, right);
    }
    return left;
}

// A sign applies to a primary only: "- -3" is no Verilog.
int ConstantExpression::unary(Parse &p)
{
    const QString &t = p.text;
    while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
        ++p.at;
    if (p.at < t.size() && (t.at(p.at) == QLatin1Char('-') || t.at(p.at) == QLatin1Char('+'))) {
        const bool negate = t.at(p.at) == QLatin1Char('-');
        ++p.at;
        const int operand = primary(p);
        if (operand < 0 || !negate)
            return operand;
        return operation(p, Op::Negate, operand);
    }
    if (p.at + 1 < t.size() && t.at(p.at) == QLatin1Char('!') && t.at(p.at + 1) != QLatin1Char('=')) {
        ++p.at;
        const int operand = primary(p);
        if (operand < 0)
            return -1;
        return operation(p, Op::Not, operand);
    }
    return primary(p);
}

int ConstantExpression::primary(Parse &p)
{
    const QString &t = p.text;
    while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
        ++p.at;
    if (p.at >= t.size())
        return -1;
    const QChar c = t.at(p.at);
    auto closing = [&p, &t]() {
        while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
            ++p.at;
        if (p.at >= t.size() || t.at(p.at) != QLatin1Char(')'))
            return false;
        ++p.at;
        return true;
    };
    if (c == QLatin1Char('(')) {
        ++p.at;
        const int inner = expression(p);
        return inner >= 0 && closing() ? inner : -1;
    }
    if (c == QLatin1Char('$')) {
        const QLatin1String clog2("$clog2");
        const int end = p.at + clog2.size();
        if (!t.midRef(p.at).startsWith(clog2) || (end < t.size() && VerilogLexer::inName(t.at(end))))
            return -1;
        p.at = end;
        while (p.at < t.size() && VerilogLexer::isSpace(t.at(p.at)))
            ++p.at;
        if (p.at >= t.size() || t.at(p.at) != QLatin1Char('('))
            return -1;
        ++p.at;
        const int argument = expression(p);
        if (argument < 0 || !closing())
            return -1;
        return operation(p, Op::Clog2, argument);
    }
    if (VerilogLexer::isDigit(c) || c == QLatin1Char('\''))
        return number(p);
    if (!VerilogLexer::startsName(c))
        return -1;
    const int start = p.at;
    while (p.at < t.size() && VerilogLexer::inName(t.at(p.at)))
        ++p.at;
    Value v;
    if (!parameter(t.mid(start, p.at - start), &v))
        return -1;
    Node node;
    node.number = v.number;
    node.width = v.width;
    node.isSigned = v.isSigned;
    node.widthKnown = v.widthKnown;
    return add(p, node);
}

// 12, 1_000, 8'd8, 8 'h FF, 'hFF, 4'sb1010: x, z and ? digits, reals and
// values beyond their size have no value.
int ConstantExpression::number(Parse &p)
{
    const VerilogLexer::Number literal = VerilogLexer::number(p.text, p.at);
    if (!literal.length || literal.isReal)
        return -1;
    p.at += literal.length;
    qint64 v = 0;
    if (!literal.isBased) {
        if (!digitsValue(literal.digits, 10, &v) || v > Largest)
            return -1;
        Node node;
        node.number = v;
        node.decimal = true;
        return add(p, node);
    }
    qint64 size = -1;
    if (!literal.size.isEmpty() && (!digitsValue(literal.size, 10, &size) || size > WidestLiteral))
        return -1;
    if (!digitsValue(literal.digits, literal.base, &v))
        return -1;
    if (size < 0) {
        // Unsized: 32 bits, but iverilog widens 'sd values that fill them.
        if (v > Largest)
            return -1;
        size = 32;
    } else if (size < 62) {
        if (v >= (qint64(1) << size))
            return -1;
        if (literal.isSigned && v >= (qint64(1) << (size - 1)))
            v -= qint64(1) << size;
    }
    if (!inRange(v))
        return -1;
    Node node;
    node.number = v;
    node.width = int(size);
    node.isSigned = literal.isSigned;
    return add(p, node);
}

// The nodes come children first. Their types go up, the contexts come down
// from the root, the values go up again: no recursion, however long the
// text.
bool ConstantExpression::compute(std::vector<Node> &nodes, Value *result, bool *widened) const
{
    if (nodes.empty())
        return false;
    for (Node &n : nodes) {
        switch (n.op) {
        case Op::Leaf:
            break;
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Remainder:
            n.width = qMax(nodes[n.a].width, nodes[n.b].width);
            n.isSigned = nodes[n.a].isSigned && nodes[n.b].isSigned;
            n.widthKnown = nodes[n.a].widthKnown && nodes[n.b].widthKnown;
            n.widened = true;
            break;
        case Op::Clog2:
            n.width = 32;
            n.isSigned = true;
            break;
        case Op::Equal:
        case Op::Unequal:
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual:
        case Op::And:
        case Op::Or:
        case Op::Not:
            n.width = 1;
            n.isSigned = false;
            break;
        case Op::Condition:
            n.width = qMax(nodes[n.b].width, nodes[n.c].width);
            n.isSigned = nodes[n.b].isSigned && nodes[n.c].isSigned;
            n.widthKnown = nodes[n.b].widthKnown && nodes[n.c].widthKnown;
            n.widened = true;
            break;
        default: // a sign, a power or a shift: the left operand's type
            n.width = nodes[n.a].width;
            n.isSigned = nodes[n.a].isSigned;
            n.widthKnown = nodes[n.a].widthKnown;
            n.widened = n.op != Op::Negate || nodes[n.a].widened;
        }
    }
    nodes.back().contextWidth = nodes.back().width;
    nodes.back().contextSigned = nodes.back().isSigned;
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const Node &n = nodes[i];
        auto inherits = [&nodes, &n](int child) {
            nodes[child].contextWidth = n.contextWidth;
            nodes[child].contextSigned = n.contextSigned;
        };
        auto ownType = [&nodes](int child) {
            nodes[child].contextWidth = nodes[child].width;
            nodes[child].contextSigned = nodes[child].isSigned;
        };
        switch (n.op) {
        case Op::Leaf:
            break;
        case Op::Negate:
            inherits(n.a);
            break;
        case Op::Power:
        case Op::ShiftLeft:
        case Op::ShiftRight:
            inherits(n.a);
            ownType(n.b);
            break;
        case Op::Clog2:
        case Op::Not:
            ownType(n.a);
            break;
        case Op::And:
        case Op::Or:
            ownType(n.a);
            ownType(n.b);
            break;
        case Op::Equal:
        case Op::Unequal:
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual: {
            // Both operands in the type of the two.
            const int width = qMax(nodes[n.a].width, nodes[n.b].width);
            const bool isSigned = nodes[n.a].isSigned && nodes[n.b].isSigned;
            for (int operand : {n.a, n.b}) {
                nodes[operand].contextWidth = width;
                nodes[operand].contextSigned = isSigned;
            }
            break;
        }
        case Op::Condition:
            ownType(n.a);
            inherits(n.b);
            inherits(n.c);
            break;
        default:
            inherits(n.a);
            inherits(n.b);
        }
    }
    for (Node &n : nodes) {
        const qint64 a = n.a >= 0 ? nodes[n.a].number : 0;
        const qint64 b = n.b >= 0 ? nodes[n.b].number : 0;
        const qint64 c = n.c >= 0 ? nodes[n.c].number : 0;
        qint64 r = 0;
        switch (n.op) {
        case Op::Leaf:
            r = n.number;
            break;
        case Op::Negate:
            r = -a;
            break;
        case Op::Add:
            r = a + b;
            break;
        case Op::Subtract:
            r = a - b;
            break;
        case Op::Multiply:
            r = a * b;
            break;
        case Op::Divide:
        case Op::Remainder:
            if (b == 0)
                return false;
            r = n.op == Op::Divide ? a / b : a % b;
            break;
        case Op::Power:
            // iverilog gives x ** 0 no bits, and the expression around it
            // too few, unless x is a plain number.
            if ((b == 0 && !nodes[n.a].decimal) || !power(a, b, &r))
                return false;
            break;
        case Op::ShiftLeft:
            // A negative amount counts as a huge unsigned one.
            if (b < 0 || (a != 0 && b > 31))
                return false;
            r = a * (qint64(1) << (a ? b : 0));
            break;
        case Op::ShiftRight:
            // A logical shift: a negative number's bits depend on the width.
            if (a < 0 || b < 0)
                return false;
            r = b > 62 ? 0 : a >> b;
            break;
        case Op::Clog2:
            // iverilog reads a negative argument as an integer's bits, or
            // as many as the argument has when it has more.
            if (a < 0) {
                if (nodes[n.a].width > 32 || !nodes[n.a].widthKnown)
                    return false;
                r = 32;
            } else {
                while ((qint64(1) << r) < a)
                    ++r;
            }
            break;
        case Op::Equal:
            r = a == b;
            break;
        case Op::Unequal:
            r = a != b;
            break;
        case Op::Less:
            r = a < b;
            break;
        case Op::LessEqual:
            r = a <= b;
            break;
        case Op::Greater:
            r = a > b;
            break;
        case Op::GreaterEqual:
            r = a >= b;
            break;
        case Op::And:
            r = a && b;
            break;
        case Op::Or:
            r = a || b;
            break;
        case Op::Not:
            r = !a;
            break;
        case Op::Condition:
            r = a ? b : c;
            break;
        }
        if (!fits(r, n.contextWidth, n.contextSigned))
            return false;
        n.number = r;
    }
    const Node &root = nodes.back();
    *result = Value{root.number, root.width, root.isSigned, root.widthKnown};
    *widened = root.widened;
    return true;
}

// A value as a parameter of that type holds it: an integer, or the bits a
// range holds, read signed or not. Other types have no value here.
bool ConstantExpression::typed(const QString &type, Value *value)
{
    const int bracket = type.indexOf(QLatin1Char('['));
    const QStringList words =
            (bracket < 0 ? type : type.left(bracket)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString range = bracket < 0 ? QString() : type.mid(bracket).trimmed();
    if (range.isEmpty() && words == QStringList{QStringLiteral("integer")}) {
        value->width = 32;
        value->isSigned = true;
        value->widthKnown = true;
        return true;
    }
    if (words.size() > 1)
        return false;
    bool isSigned = value->isSigned;
    if (words.size() == 1 && words.first() == QLatin1String("signed"))
        isSigned = true;
    else if (words.size() == 1 && words.first() == QLatin1String("unsigned"))
        isSigned = false;
    else if (words.size() == 1)
        return false;
    else if (!range.isEmpty())
        isSigned = false;
    qint64 width = value->width;
    if (!range.isEmpty()) {
        if (!range.startsWith(QLatin1Char('[')) || !range.endsWith(QLatin1Char(']')))
            return false;
        const QString bounds = range.mid(1, range.size() - 2);
        const int colon = VerilogLexer::rangeColon(bounds);
        Value msb;
        Value lsb;
        if (colon < 0 || !evaluate(bounds.left(colon), &msb) || !evaluate(bounds.mid(colon + 1), &lsb))
            return false;
        width = qAbs(msb.number - lsb.number) + 1;
    } else if (isSigned == value->isSigned) {
        return true;
    } else if (!value->widthKnown) {
        return false; // the bits to read again are iverilog's
    }
    if (width > 32)
        return false;
    // The low bits of the value, read with the sign.
    const qint64 top = qint64(1) << width;
    qint64 n = value->number % top;
    if (n < 0)
        n += top;
    if (isSigned && n >= top / 2)
        n -= top;
    if (!inRange(n))
        return false;
    *value = Value{n, int(width), isSigned, true};
    return true;
}
