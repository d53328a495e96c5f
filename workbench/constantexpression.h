#ifndef CONSTANTEXPRESSION_H
#define CONSTANTEXPRESSION_H

#include <QHash>
#include <QMap>
#include <QString>

#include <vector>

// Whole-number constant expressions of Verilog as widths and parameter
// values are written: decimal numbers ("1_000"), sized and based literals
// ("8'd8", "'hFF", "4'sb1010"), parameter names, + - and ! on a primary,
// ** * / % + - << >> < <= > >= == != === !== && || (each grouped left to
// right, as iverilog groups them), ?:, parentheses and $clog2. Strings,
// reals, braces and the other operators and functions have no value.
//
// A value is given only where it is the one iverilog computes for the same
// text: every step stays within 32-bit signed numbers and within the width
// and signedness Verilog gives the expression, so that no bit is lost or
// read another way. Anything else has no value.
//
// A parameter has the width of its value, but iverilog works out a value
// with operators wide enough to lose no bit ("0-1" gets 33 bits, "2*(0-1)"
// 65): where such a width would decide a value, as $clog2 of a negative
// number gives the width, there is no value.
class ConstantExpression
{
public:
    // Brackets and parameters that name parameters nested deeper than this
    // have no value: each level is a step of recursion.
    static constexpr int NestingLimit = 256;

    // A value with the width in bits and the signedness Verilog gives it.
    struct Value {
        qint64 number = 0;
        int width = 32;
        bool isSigned = true;
        // False where the width is at least this, but iverilog may give more:
        // it names a parameter worked out with operators.
        bool widthKnown = true;
    };

    // The parameters of one scope, NAME -> value text. Each is worked out at
    // most once, however often the texts name it; one that depends on
    // itself has no value.
    explicit ConstantExpression(const QMap<QString, QString> &names = QMap<QString, QString>());
    // With what stands before some of the names where they are declared
    // ("integer", "[3:0]", "signed"): their values take that type, and a
    // type the evaluator does not know (real, time) gives no value.
    ConstantExpression(const QMap<QString, QString> &names, const QMap<QString, QString> &types);

    // False when the text is no such expression or has no value.
    bool value(const QString &text, qint64 *result);
    bool value(const QString &text, Value *result);
    // After a value() that failed: the name that had no value (a parameter
    // or a name the scope does not have), or empty when the text itself
    // had none.
    QString missing() const { return missingName; }

private:
    enum class Op : quint8 {
        Leaf, Negate, Add, Subtract, Multiply, Divide, Remainder, Power, ShiftLeft, ShiftRight, Clog2,
        Equal, Unequal, Less, LessEqual, Greater, GreaterEqual, And, Or, Not, Condition
    };
    // A leaf holds its number from the start, any other node once it is
    // computed. Kept small: a long text makes as many nodes.
    struct Node {
        qint64 number = 0;
        int a = -1;
        int b = -1;
        int c = -1; // the second choice of a condition
        // The type the node has by itself, then the one its context gives it.
        int width = 32;
        int contextWidth = 32;
        Op op = Op::Leaf;
        bool isSigned = true;
        bool contextSigned = true;
        bool decimal = false; // an unsized decimal number
        bool widthKnown = true;
        bool widened = false; // an operator iverilog widens in a parameter's value
    };
    struct Parse {
        const QString &text;
        int at = 0;
        std::vector<Node> nodes;
    };
    enum class State : quint8 { Busy, Done, Failed };
    struct Worked {
        State state = State::Busy;
        Value value;
    };

    bool evaluate(const QString &text, Value *result, bool *widened = nullptr);
    bool parameter(const QString &name, Value *result);
    int expression(Parse &p);
    int condition(Parse &p);
    int binary(Parse &p, int level);
    int unary(Parse &p);
    int primary(Parse &p);
    int number(Parse &p);
    int add(Parse &p, Node node);
    // A node of an operator on the nodes a, b and c.
    int operation(Parse &p, Op op, int a, int b = -1, int c = -1);
    bool compute(std::vector<Node> &nodes, Value *result, bool *widened) const;
    bool typed(const QString &type, Value *value);

    QMap<QString, QString> names;
    QMap<QString, QString> types;
    QHash<QString, Worked> worked;
    int depth = 0;
    bool tooDeep = false;
    QString missingName;
};

#endif
