/*
 * Defines the program-wide state and the text tests built on it. resolveLibraryReference takes the
 * page from libraryOfReference and refuses any rest that could leave the page's folder. It then
 * looks the page up in libraryMap and last asks liesInsideFolder about links.
 * libraryReferenceProblem and unknownLibraryText turn its refusals into the messages that commands
 * show.
 */
#include "globals.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include "textsplitter.h"

QDir projectDir;
QString dataDir;
QString systemLibDir;
QMap<QString, QString> libraryMap;
QString fpgaVendor;
QString fpgaSoftware;
QString fpgaLocation;
QString fpgaSpeed;
Log appLog;

bool hasLetter(const QString &text)
{
    // ASCII letters are tested by range, so digits, signs and spaces below 128 never reach
    // isLetter; from 128 up, Qt's Unicode letter test decides. So "WIDTH" and "n-1" give true, "8"
    // and "3*4" false.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            return true;
        if (u >= 128 && c.isLetter())
            return true;
    }
    return false;
}

bool isVerilogKeyword(const QString &word)
{
    // Built once, on the first call, and looked up by exact, case-sensitive match: "Module" and
    // "WIRE" are not keywords here.
    static const QSet<QString> keywords = {
        QStringLiteral("always"), QStringLiteral("and"), QStringLiteral("assign"),
        QStringLiteral("automatic"), QStringLiteral("begin"), QStringLiteral("buf"),
        QStringLiteral("bufif0"), QStringLiteral("bufif1"), QStringLiteral("case"),
        QStringLiteral("casex"), QStringLiteral("casez"), QStringLiteral("cell"),
        QStringLiteral("cmos"), QStringLiteral("config"), QStringLiteral("deassign"),
        QStringLiteral("default"), QStringLiteral("defparam"), QStringLiteral("design"),
        QStringLiteral("disable"), QStringLiteral("edge"), QStringLiteral("else"),
        QStringLiteral("end"), QStringLiteral("endcase"), QStringLiteral("endconfig"),
        QStringLiteral("endfunction"), QStringLiteral("endgenerate"), QStringLiteral("endmodule"),
        QStringLiteral("endprimitive"), QStringLiteral("endspecify"), QStringLiteral("endtable"),
        QStringLiteral("endtask"), QStringLiteral("event"), QStringLiteral("for"),
        QStringLiteral("force"), QStringLiteral("forever"), QStringLiteral("fork"),
        QStringLiteral("function"), QStringLiteral("generate"), QStringLiteral("genvar"),
        QStringLiteral("highz0"), QStringLiteral("highz1"), QStringLiteral("if"),
        QStringLiteral("ifnone"), QStringLiteral("incdir"), QStringLiteral("include"),
        QStringLiteral("initial"), QStringLiteral("inout"), QStringLiteral("input"),
        QStringLiteral("instance"), QStringLiteral("integer"), QStringLiteral("join"),
        QStringLiteral("large"), QStringLiteral("liblist"), QStringLiteral("library"),
        QStringLiteral("localparam"), QStringLiteral("macromodule"), QStringLiteral("medium"),
        QStringLiteral("module"), QStringLiteral("nand"), QStringLiteral("negedge"),
        QStringLiteral("nmos"), QStringLiteral("nor"), QStringLiteral("noshowcancelled"),
        QStringLiteral("not"), QStringLiteral("notif0"), QStringLiteral("notif1"),
        QStringLiteral("or"), QStringLiteral("output"), QStringLiteral("parameter"),
        QStringLiteral("pmos"), QStringLiteral("posedge"), QStringLiteral("primitive"),
        QStringLiteral("pull0"), QStringLiteral("pull1"), QStringLiteral("pulldown"),
        QStringLiteral("pullup"), QStringLiteral("pulsestyle_onevent"),
        QStringLiteral("pulsestyle_ondetect"), QStringLiteral("rcmos"), QStringLiteral("real"),
        QStringLiteral("realtime"), QStringLiteral("reg"), QStringLiteral("release"),
        QStringLiteral("repeat"), QStringLiteral("rnmos"), QStringLiteral("rpmos"),
        QStringLiteral("rtran"), QStringLiteral("rtranif0"), QStringLiteral("rtranif1"),
        QStringLiteral("scalared"), QStringLiteral("showcancelled"), QStringLiteral("signed"),
        QStringLiteral("small"), QStringLiteral("specify"), QStringLiteral("specparam"),
        QStringLiteral("strong0"), QStringLiteral("strong1"), QStringLiteral("supply0"),
        QStringLiteral("supply1"), QStringLiteral("table"), QStringLiteral("task"),
        QStringLiteral("time"), QStringLiteral("tran"), QStringLiteral("tranif0"),
        QStringLiteral("tranif1"), QStringLiteral("tri"), QStringLiteral("tri0"),
        QStringLiteral("tri1"), QStringLiteral("triand"), QStringLiteral("trior"),
        QStringLiteral("trireg"), QStringLiteral("unsigned"), QStringLiteral("use"),
        QStringLiteral("uwire"), QStringLiteral("vectored"), QStringLiteral("wait"),
        QStringLiteral("wand"), QStringLiteral("weak0"), QStringLiteral("weak1"),
        QStringLiteral("while"), QStringLiteral("wire"), QStringLiteral("wor"),
        QStringLiteral("xnor"), QStringLiteral("xor"),
        // Reserved by iverilog in its default mode, as the console runs it.
        QStringLiteral("bool"), QStringLiteral("logic"), QStringLiteral("wone"), QStringLiteral("wreal")};
    return keywords.contains(word);
}

bool isVerilogIdentifier(const QString &name)
{
    // \A and \z anchor the whole text, so a trailing line break cannot slip through as it could
    // past $. A $ is allowed only after the first character: "a$b" passes, "$a" and "1a" fail.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_$]*\\z"));
    return pattern.match(name).hasMatch() && !isVerilogKeyword(name);
}

QString libraryOfReference(const QString &reference)
{
    TextSplitter splitter(QStringLiteral("/\\."));
    splitter.split(reference);
    // The first piece is the page name; for "Lib/sub/a.model" that is "Lib".
    return splitter.part(0);
}

QString unknownLibraryText(const QString &reference)
{
    const QString library = libraryOfReference(reference);
    if (library.isEmpty())
        return reference + QStringLiteral(" names no library");
    return QCoreApplication::translate("Library", "%1: there is no library page named \"%2\"; add its folder as a page "
                                                  "named %2 with Add (right-click a page title in the ToolBox dock)")
        .arg(reference, library);
}

QString resolveLibraryReference(const QString &reference, ReferenceError *error)
{
    // Records the reason when the caller asked for one and yields the empty result, so each
    // refusal below is a single return.
    auto fail = [error](ReferenceError why) {
        if (error)
            *error = why;
        return QString();
    };
    if (reference.isEmpty())
        return fail(ReferenceError::Empty);
    const QString library = libraryOfReference(reference);
    // The rest keeps its leading separator: "Lib/sub/a.model" leaves "/sub/a.model". A rest that
    // does not start with a separator, such as ".model" in "Lib.model", names no file below the
    // folder and is refused.
    const QString relative = reference.mid(library.size());

    // The rest must stay inside the page's folder.
    if (!relative.startsWith(QLatin1Char('/')) && !relative.startsWith(QLatin1Char('\\')))
        return fail(ReferenceError::Escapes);
    TextSplitter folders(QStringLiteral("/\\"));
    folders.split(relative);
    // Only a whole ".." piece climbs out; a name such as "a..b" is left alone.
    if (folders.parts().contains(QStringLiteral("..")))
        return fail(ReferenceError::Escapes);
    QString inner = relative;
    // Leading separators are dropped so the tests below see what follows them: "Lib//C:/x" leaves
    // "C:/x", which the drive pattern refuses.
    while (inner.startsWith(QLatin1Char('/')) || inner.startsWith(QLatin1Char('\\')))
        inner.remove(0, 1);
    // The drive pattern is tested on every platform, not only where isAbsolutePath knows drives,
    // so such a reference is refused everywhere alike.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (QDir::isAbsolutePath(inner) || drive.match(inner).hasMatch())
        return fail(ReferenceError::Escapes);

    // A page that is absent and a page mapped to an empty folder are both reported as unknown.
    if (!libraryMap.contains(library) || libraryMap.value(library).isEmpty())
        return fail(ReferenceError::UnknownLibrary);
    const QString folder = libraryMap.value(library);
    const QString path = folder + relative;
    // A link inside the folder may lead anywhere: what it reaches must lie
    // inside too.
    if (!liesInsideFolder(path, folder))
        return fail(ReferenceError::Escapes);
    // On success the reason is reset to None, so a variable reused across calls never keeps an
    // earlier refusal.
    if (error)
        *error = ReferenceError::None;
    return path;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString cleanAbsolutePath(const QString &path)
{
    // absoluteFilePath puts a relative path under the working folder, and cleanPath removes ".",
    // ".." and doubled separators as text, without looking at the disk.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool liesInsideFolder(const QString &path, const QString &folder)
{
    const QFileInfo target(path);
    // A missing target leads nowhere, so it is let through.
    if (!target.exists())
        return true;
    // canonicalFilePath follows every link and is empty for a folder that does not exist; such a
    // folder makes the test below fail.
    const QString inside = QFileInfo(folder).canonicalFilePath();
    // Relative to the real folder, a target inside reads like "a/b" and one outside like "../x"; a
    // target on another drive cannot be made relative and stays absolute.
    const QString reached = QDir(inside).relativeFilePath(target.canonicalFilePath());
    // ".." alone is the folder's parent; a file named "..x" does not start with "../" and stays
    // inside.
    return !inside.isEmpty() && !QDir::isAbsolutePath(reached) && reached != QLatin1String("..")
        && !reached.startsWith(QLatin1String("../"));
}

QString libraryReferenceProblem(const QString &reference, ReferenceError error)
{
    // The return after the switch serves Escapes and any value outside the listed ones.
    switch (error) {
    case ReferenceError::None:
        return QString();
    case ReferenceError::Empty:
        return QStringLiteral("the File is empty");
    case ReferenceError::UnknownLibrary:
        return unknownLibraryText(reference);
    case ReferenceError::Escapes:
        break;
    }
    return reference + QStringLiteral(" lies outside its library folder");
}
