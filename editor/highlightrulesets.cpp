// The fixed rule sets of HighlightEngine. Later rules win where matches
// overlap, so the order of every step below matters.
#include "highlightengine.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

// Bit flags combined with |. makeFormat tests each bit, so Bold | Italic (3) gives a bold italic
// format, and Plain sets only the colour.
enum Style { Plain = 0, Bold = 1, Italic = 2 };

// The style defaults to Bold, so every rule below that passes only a colour comes out bold.
QTextCharFormat makeFormat(const QColor &colour, int style = Bold)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    if (style & Bold)
        format.setFontWeight(QFont::Bold);
    if (style & Italic)
        format.setFontItalic(true);
    return format;
}

// Wraps each word in \b word boundaries, so "end" matches in "end;" but not inside "endmodule".
// The words are used as regular expressions without escaping.
QStringList words(const QStringList &list)
{
    QStringList patterns;
    for (const QString &word : list)
        patterns << QStringLiteral("\\b") + word + QStringLiteral("\\b");
    return patterns;
}

// Every pattern built here is case-sensitive and uses full QRegExp syntax, including the (?=...)
// lookahead used by the call-name rules.
QRegExp rx(const QString &pattern)
{
    return QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
}

// Strings and block comments, always as this pair in this order.
void addStringAndComment(HighlightEngine &engine)
{
    const QTextCharFormat green = makeFormat(Qt::darkGreen, Plain);
    // The start needs a quote followed by a name character, and the end needs a name character
    // followed by a quote. A string such as "a b" therefore starts at "a and ends at b".
    engine.addMultiLineRule(rx(R"("+[A-Za-z0-9_])"), rx(R"([A-Za-z0-9_]+")"), green);
    engine.addMultiLineRule(rx(R"(/\*)"), rx(R"(\*/)"), green);
}

const QStringList &consoleOperators()
{
    // Built once on the first call and shared by the console and SystemC sets. "*", "!" and "~"
    // need a word character right after them, so "*p" is coloured but "* " is not.
    static const QStringList list = {
        R"(\+)", R"(\-)", R"(\*\b)", R"(/)", R"(sqrt\b)", R"(%)", R"(&)", R"(\^)", R"(!\b)", R"(~\b)",
        R"(\=)", R"(\=\=)", R"(&&)", R"(\|)", R"(\:)", R"(\?)", R"(<\=)", R"(>\=)", R"(<)", R"(>)", R"(,)"};
    return list;
}

const QStringList &consoleBrackets()
{
    // "[" needs a word character right after it and "]" one right before it, so both brackets of
    // "[3]" are coloured but neither bracket of "[ ]" is.
    static const QStringList list = {R"(\[\b)", R"(\b\])", R"(\{)", R"(\})", R"(;)"};
    return list;
}

} // namespace

void HighlightEngine::addVerilogRules()
{
    // A name directly followed by "." or "->" is coloured dark red together with the dot or arrow.
    addRule(rx(R"([A-Za-z0-9_]+\.)"), makeFormat(Qt::darkRed));
    addRule(rx(R"([A-Za-z0-9_]+\->)"), makeFormat(Qt::darkRed));
    // Matches a name directly before "(". The keyword lists come later, so in "if(" the word "if"
    // ends up in the keyword colour rather than this one.
    addRule(rx(R"(\b[A-Za-z0-9_]+(?=\())"), makeFormat(Qt::darkBlue));
    addRules(words({"wire", "assign", "input", "output", "inout", "bool", "wand", "NET", "wor", "nand", "nor",
                    "and", "or", "xor", "xnor", "wand", "parameter", "deassign", "LOC"}),
             makeFormat(Qt::darkBlue));
    addRules(words({"reg", "integer", "always", "edge", "endcase", "negedge", "posedge", "clk", "clock", "reset",
                    "rst", "rstn", "resetn", "automatic", "real"}),
             makeFormat(Qt::darkYellow));
    addRules(words({"begin", "end", "function", "endfunction", "endgenerate", "module", "endmodule",
                    "endprimitive", "endspecify", "endtable", "endtask", "function", "generate", "table", "task"}),
             makeFormat(QColor("#4b0082")));
    addRules(words({"casex", "case", "casez", "endcase", "default", "event", "initial", "force", "forever", "fork",
                    "genvar", "if", "else", "for", "while", "do"}),
             makeFormat(QColor("#7b68ee")));
    // Unlike consoleOperators(), "*" has no boundary here, and bare "!", "~", "@", "'" and ";"
    // match anywhere.
    addRules({R"(\+)", R"(\-)", R"(\*)", R"(/)", R"(sqrt\b)", R"(%)", R"(&)", R"(\^)", R"(!\b)", R"(~\b)",
              R"(\=)", R"(\=\=)", R"(&&)", R"(\|)", R"(\:)", R"(\?)", R"(<\=)", R"(>\=)", R"(<)", R"(>)",
              R"(,)", R"(@)", R"(')", R"(!)", R"(~)", R"(;)"},
             makeFormat(Qt::darkRed));
    addRules({R"(\[)", R"(\])", R"(\{)", R"(\})", R"(\()", R"(\))"}, makeFormat(QColor("#4b0082")));
    // System task names such as "$display" turn red, and "#" followed by a name or number, as in
    // "#10", turns dark cyan.
    addRule(rx(R"(\$+[A-Za-z0-9_]+\b)"), makeFormat(Qt::red));
    addRule(rx(R"(\#+[A-Za-z0-9_]+\b)"), makeFormat(Qt::darkCyan));
    // Placed after all word and operator rules, so everything from "//" to the end of the line
    // turns plain green, including any keyword or operator inside it.
    addRule(rx(R"(//[^\n]*)"), makeFormat(Qt::darkGreen, Plain));
    addStringAndComment(*this);
    // Because it is last, a directive such as "`define" keeps this colour even inside a comment or
    // string.
    addRule(rx(R"(\`+[A-Za-z0-9_]+\b)"), makeFormat(Qt::darkBlue, Plain));
}

void HighlightEngine::addConsoleRules()
{
    // Console tokens come first: a name directly followed by "#", "@" or "~" is coloured here.
    addRule(rx(R"([A-Za-z0-9_]+#)"), makeFormat(Qt::darkRed));
    addRule(rx(R"([A-Za-z0-9_]+@)"), makeFormat(Qt::darkYellow));
    addRule(rx(R"([A-Za-z0-9_]+\>)"), makeFormat(Qt::darkBlue));
    // Matches digits between colons, such as ":12:" in "top.v:12: error".
    addRule(rx(R"(:[0-9_]+:)"), makeFormat(Qt::darkMagenta));
    addRule(rx(R"([A-Za-z0-9_]+~)"), makeFormat(Qt::darkCyan));
    // Here comments and strings come before the command words, so "run" inside "// run" keeps the
    // command-word colour.
    addRule(rx(R"(//[^\n]*)"), makeFormat(Qt::darkGreen, Plain));
    addStringAndComment(*this);
    addRules(words({"move", "select", "resize", "connect", "wire", "set", "remove", "delete", "add", "creat",
                    "clear", "clean", "check", "open", "save", "saveas", "bye", "exit", "good", "use",
                    "to", "by", "of", "from", "select", "cut", "copy", "paste", "generate", "compile",
                    "wave", "view", "display", "change", "switch", "erase", "new", "help", "run", "check",
                    "generate", "compile", "run", "wave", "waveform", "code", "view", "show", "waveview",
                    "codeview"}),
             makeFormat(Qt::darkYellow));
    addRules(consoleOperators(), makeFormat(Qt::darkCyan));
    addRules(consoleBrackets(), makeFormat(Qt::darkRed));
    // These are not wrapped by words(), so "error" also colours the front of "errors". " FAILED"
    // in the next list only matches with a space before it.
    addRules({"Error", "error", "fatal", "fail", "error(s)"}, makeFormat(Qt::red));
    addRules({"warning", "attension", "Warning", "WARNING", " FAILED"}, makeFormat(Qt::darkYellow));
    // Last, so "wire", which is also in the command list above, ends up dark magenta.
    addRules(words({"module", "block", "port", "model", "wire"}), makeFormat(Qt::darkMagenta));
}

void HighlightEngine::addSystemCRules()
{
    addRule(rx(R"([A-Za-z0-9_]+\.)"), makeFormat(Qt::darkRed));
    addRule(rx(R"([A-Za-z0-9_]+\->)"), makeFormat(Qt::darkRed));
    // As in the console set, comments and strings come early, so keywords, operators and "#" lines
    // added later recolour text inside them.
    addRule(rx(R"(//[^\n]*)"), makeFormat(Qt::darkGreen, Plain));
    addStringAndComment(*this);
    // Call names are italic dark blue. The keyword list that follows recolours "if(" or "while(".
    addRule(rx(R"(\b[A-Za-z0-9_]+(?=\())"), makeFormat(Qt::darkBlue, Italic));
    addRules(words({"char", "class", "const", "double", "enum", "explicit", "friend", "inline", "int", "long",
                    "namespace", "operator", "private", "protected", "public", "short", "float", "signed",
                    "string", "static", "struct", "template", "typedef", "typename", "union", "unsigned",
                    "virtual", "void", "volatile", "sensitive", "bool", "if", "else", "for", "while", "do",
                    "break", "continue", "switch", "case", "default", "goto", "register", "sizeof", "typedef",
                    "extern", "return", "try", "catch", "true", "false", "throw", "this", "delete", "export",
                    "mutable", "namespace", "std", "typeid", "typename", "using", "and", "or", "xor", "wchar",
                    "compl", "auto"}),
             makeFormat(Qt::darkYellow));
    addRules(consoleOperators() + QStringList{QStringLiteral("`")}, makeFormat(Qt::darkCyan));
    addRules(consoleBrackets(), makeFormat(Qt::darkRed));
    // Everything from "#" to the end of the line, as in "#include <x>", turns plain dark blue and
    // overrides the operator colours of "<" and ">".
    addRule(rx(R"(#[^\n]*)"), makeFormat(Qt::darkBlue, Plain));
    // Runs last, so names such as "sc_module" or "sc_in" stay dark magenta even when followed by
    // "(".
    addRule(rx(R"(\bsc_[A-Za-z0-9_]+\b)"), makeFormat(Qt::darkMagenta));
}
