/*
 * Drives a Search dock against a local PageServer and checks three things: the suggestion requests
 * it sends, how it turns the XML replies into its popup list, and how keys, clicks and timing act
 * on that list and on the search page that Return opens. A test points the "search" and "suggest"
 * web addresses at its server through Platform before it makes a Dock. init and cleanup clear both
 * addresses, so none leaks into the next test. No page ever reaches a browser: http and https go
 * to openUrl, which records them in opened. Helpers parse request lines the way a server would, so
 * the checks compare decoded fields rather than raw encodings.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

#include "pageserver.h"
#include "platform.h"
#include "search.h"
#include "suggestion.h"

using Fields = QList<QPair<QString, QString>>;

// openUrl has to be a slot because QDesktopServices::setUrlHandler calls it by name, passing the
// URL as its one argument.
class TestSearch : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // Stands in for the desktop's browser.
    void openUrl(const QUrl &url) { opened << url; }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void dock();
    void oneRequestAfterTyping();
    void returnBeforeTimer();
    void settings_data();
    void settings();
    void encoding_data();
    void encoding();
    void replies_data();
    void replies();
    void popupKeys_data();
    void popupKeys();
    void latestReplyOnly();
    void staleReply_data();
    void staleReply();
    void silentServer();
    void manySilentRequests();
    void endlessBody();
    void deletedInFlight_data();
    void deletedInFlight();

private:
    // The pages the dock asked the desktop to open, in order. init clears the list, so each test
    // counts from zero.
    QList<QUrl> opened;
};

// A search dock shown and active, as in the main window.
struct Dock
{
    // field and popup are declared after search, so they are initialized from the Search that
    // already exists.
    std::unique_ptr<Search> search{new Search};
    // If the widget is not a QLineEdit, qobject_cast gives null; the dock test checks for that.
    QLineEdit *field = qobject_cast<QLineEdit *>(search->widget());
    // The popup list has no parent, as the dock test shows, so it is reached through the
    // Suggestion child rather than through the widget tree.
    QTreeWidget *popup = search->widget()->findChild<Suggestion *>()->popupList();

    // Callers wrap this in QVERIFY, because press and type send keys wherever focus is, so the
    // window must be active before any typing.
    bool show()
    {
        search->show();
        search->activateWindow();
        return QTest::qWaitForWindowActive(search.get()) && QTest::qWaitForWindowExposed(search.get());
    }
};

// Keys go where the keyboard goes: an open popup first, else the focus.
static void press(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}

static void type(const QString &text)
{
    for (QChar c : text) {
        // ASCII characters map to key codes that QTest knows; a character such as the é in "café"
        // has none, so it takes the other branch.
        if (c.unicode() < 128) {
            QTest::keyClick(static_cast<QWidget *>(nullptr), c.toLatin1());
        } else {
            // No key code for it: a key event that carries just the text,
            // as an input method sends.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // The event goes straight to the focus widget. It relies on the field holding focus,
            // which Dock::show arranges.
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    }
}

// A query read as a web server reads it: split at "&" and "=", then "+"
// a blank, then %XX.
static Fields formFields(const QByteArray &query)
{
    // '+' becomes a blank before the percent-decoding, so an encoded plus stays a plus: "C%2B%2B"
    // gives "C++", while "a+b" gives "a b".
    auto decode = [](QByteArray bytes) {
        bytes.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
    };
    Fields fields;
    for (const QByteArray &pair : query.split('&')) {
        // A pair without '=' becomes a name with an empty value, and "q=" gives ("q", ""), which
        // is what the empty-text encoding row expects.
        const int eq = pair.indexOf('=');
        fields << qMakePair(decode(eq < 0 ? pair : pair.left(eq)), decode(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return fields;
}

// "GET /path?query HTTP/1.1" -> the target's path and query.
static QByteArray target(const QByteArray &requestLine)
{
    // A well-formed request line has exactly three blank-separated parts, since the encoded target
    // has no raw blanks. Any other shape gives an empty target.
    const QList<QByteArray> parts = requestLine.split(' ');
    return parts.size() == 3 ? parts.at(1) : QByteArray();
}

static QByteArray pathOf(const QByteArray &requestLine)
{
    const QByteArray t = target(requestLine);
    return t.left(t.indexOf('?'));
}

static Fields fieldsOf(const QByteArray &requestLine)
{
    const QByteArray t = target(requestLine);
    // A target without '?' has no fields at all, not one empty field.
    return t.contains('?') ? formFields(t.mid(t.indexOf('?') + 1)) : Fields();
}

static QString askedFor(const QByteArray &requestLine)
{
    // The first "q" wins. Without one the result is a null string, which never equals "ab" or any
    // other text a test asks about.
    for (const auto &field : fieldsOf(requestLine))
        if (field.first == "q")
            return field.second;
    return QString();
}

// i runs to the longer of the two lists, so either side can be short; this is how the "without
// counts" and "fewer counts" replies are built.
static QByteArray completions(const QStringList &choices, const QStringList &hits)
{
    QByteArray xml = "<?xml version=\"1.0\"?><toplevel>";
    for (int i = 0; i < qMax(choices.size(), hits.size()); ++i) {
        xml += "<CompleteSuggestion>";
        // Suggestion text is HTML-escaped so that markup such as a<b> & "c" survives as an
        // attribute value and decodes back to itself. Counts go in unescaped.
        if (i < choices.size())
            xml += "<suggestion data=\"" + choices.at(i).toHtmlEscaped().toUtf8() + "\"/>";
        if (i < hits.size())
            xml += "<num_queries int=\"" + hits.at(i).toUtf8() + "\"/>";
        xml += "</CompleteSuggestion>";
    }
    return xml + "</toplevel>";
}

static QByteArray xmlReply(const QByteArray &body)
{
    return httpReply("200 OK", "text/xml", body);
}

// The good answer: one completion, the asked text + " done".
static PageAnswer done(const QByteArray &line)
{
    PageAnswer answer;
    // For a request with q=ab this answers with the single row "ab done", count 1.
    answer.bytes = xmlReply(completions({askedFor(line) + " done"}, {"1"}));
    return answer;
}

static QStringList rows(const QTreeWidget *popup, int column = 0)
{
    QStringList list;
    // Column 0 holds the suggestions and column 1 their counts, as the replies test reads them.
    for (int i = 0; i < popup->topLevelItemCount(); ++i)
        list << popup->topLevelItem(i)->text(column);
    return list;
}

static void useServer(const PageServer &server)
{
    // One server serves both the search page and the suggestions. The settings test shows the
    // paths used: /search.php and /complete/search.
    Platform::setWebAddress("search", server.address());
    Platform::setWebAddress("suggest", server.address());
}

void TestSearch::initTestCase()
{
    // Both schemes are routed, so no opened page escapes to the real desktop, whatever scheme the
    // address has.
    QDesktopServices::setUrlHandler("http", this, "openUrl");
    QDesktopServices::setUrlHandler("https", this, "openUrl");
}

void TestSearch::cleanupTestCase()
{
    // The handlers are removed so they do not outlive the test object they name.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
}

void TestSearch::init()
{
    opened.clear();
    // Cleared so that a Dock made before useServer, as in the dock test, has no address at all.
    Platform::setWebAddress("search", QString());
    Platform::setWebAddress("suggest", QString());
}

void TestSearch::cleanup()
{
    Platform::setWebAddress("search", QString());
    Platform::setWebAddress("suggest", QString());
}

void TestSearch::dock()
{
    Dock dock;
    QVERIFY(dock.show());
    QCOMPARE(dock.search->windowTitle(), QString("Search"));
    QCOMPARE(dock.search->font().family(), QString("Arial"));
    QCOMPARE(dock.search->font().pointSize(), 12);
    QCOMPARE(dock.search->font().weight(), 14);
    QVERIFY(dock.field);
    QVERIFY(dock.field->hasFocus());
    // With no parent, the popup is a top-level window of its own, and it stays hidden until
    // suggestions arrive.
    QVERIFY(!dock.popup->parent());
    QVERIFY(!dock.popup->isVisible());
}

void TestSearch::oneRequestAfterTyping()
{
    PageServer server(xmlReply(completions({"abcde1"}, {"1"})));
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    // Each letter is followed by 300 ms, shorter than the wait the dock keeps before asking, so no
    // request goes out until typing stops.
    QElapsedTimer sinceLast;
    qint64 longestPause = 0;
    for (QChar c : QString("abcde")) {
        if (sinceLast.isValid())
            longestPause = qMax(longestPause, sinceLast.elapsed());
        type(c);
        sinceLast.start();
        QTest::qWait(300);
    }
    // A pause near 500 ms could let a request out early, so the test skips rather than fails on a
    // slow machine.
    if (longestPause >= 480)
        QSKIP("the machine is too busy to keep the pauses under 500 ms");
    QTRY_COMPARE(server.requests.size(), 1);
    const qint64 waited = sinceLast.elapsed();
    // This is measured from the last keystroke: with the "e" typed, the one request comes about
    // half a second later, never before 450 ms.
    QVERIFY2(waited >= 450 && waited < 1500, qPrintable(QString::number(waited)));
    QCOMPARE(askedFor(server.requests.first()), QString("abcde"));
    QTRY_VERIFY(dock.popup->isVisible());
    // A further 700 ms with no new request shows that receiving and showing the list asks for
    // nothing more.
    QTest::qWait(700);
    QCOMPARE(server.requests.size(), 1);
}

void TestSearch::returnBeforeTimer()
{
    PageServer server(xmlReply(completions({"ab"}, {"1"})));
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());
    QElapsedTimer clock;
    clock.start();
    type("ab");
    // Return comes about 200 ms after "ab", before any request could go out.
    QTest::qWait(200);
    if (clock.elapsed() >= 480)
        QSKIP("the machine is too busy to press Return within 500 ms");
    press(Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    // fieldsOf takes a request line, so the opened URL is wrapped in one.
    QCOMPARE(fieldsOf("GET " + opened.first().toEncoded() + " HTTP/1.1"), (Fields{{"query", "ab"}}));
    QTest::qWait(800);
    // No connection at all: Return dropped the pending suggestion request before it started.
    QCOMPARE(server.connections, 0);
    QVERIFY(!dock.popup->isVisible());
}

void TestSearch::settings_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("suggest");
    QTest::newRow("no addresses") << false << false;
    QTest::newRow("search page only") << true << false;
    QTest::newRow("suggestions only") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSearch::settings()
{
    QFETCH(bool, search);
    QFETCH(bool, suggest);
    PageServer server(xmlReply(completions({"ab"}, {"1"})));
    // An address with a path of its own: the fixed paths replace it.
    const QString address = server.address() + "/some/where?x=1";
    Platform::setWebAddress("search", search ? address : QString());
    Platform::setWebAddress("suggest", suggest ? address : QString());
    Dock dock;
    QVERIFY(dock.show());

    type("ab");
    // 900 ms is longer than the typing wait plus the reply, so a missing request in the no-suggest
    // rows is meaningful.
    QTest::qWait(900);
    if (suggest) {
        // The exact line: the fixed path replaces /some/where, and the x=1 of the address is
        // dropped.
        QCOMPARE(server.requests, QList<QByteArray>{"GET /complete/search?output=toolbar&q=ab HTTP/1.1"});
        QTRY_VERIFY(dock.popup->isVisible());
        // Escape closes the list first, so Return searches for the field's text rather than
        // choosing a row.
        press(Qt::Key_Escape);
    } else {
        QCOMPARE(server.connections, 0);
    }
    press(Qt::Key_Return);
    if (search) {
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), server.address() + "/search.php?query=ab");
    } else {
        QVERIFY(opened.isEmpty());
    }
}

void TestSearch::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ampersand and number sign") << "R&D #1";
    QTest::newRow("plus signs") << "C++";
    QTest::newRow("blank") << "a b";
    QTest::newRow("percent") << "50%";
    QTest::newRow("percent and hex digits") << "%41";
    // The text "x&output=json" must arrive as one q value, not as an extra output field.
    QTest::newRow("a parameter of its own") << "x&output=json";
    QTest::newRow("non-ASCII") << QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("empty") << "";
}

void TestSearch::encoding()
{
    QFETCH(QString, text);
    PageServer server(httpReply("404 Not Found", "text/plain", ""));
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    // Nothing can be typed for the empty row, so "a" and Backspace make an edit that leaves the
    // field empty; a request with an empty q is still expected.
    if (text.isEmpty()) {
        type("a");
        press(Qt::Key_Backspace);
    } else {
        type(text);
    }
    QCOMPARE(dock.field->text(), text);
    QTRY_COMPARE(server.requests.size(), 1);
    QTest::qWait(200); // the answer is in; Return aborts nothing
    const QByteArray line = server.requests.first();
    QCOMPARE(pathOf(line), QByteArray("/complete/search"));
    // The order is checked too: output comes before q.
    QCOMPARE(fieldsOf(line), (Fields{{"output", "toolbar"}, {"q", text}}));

    press(Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    const QUrl page = opened.first();
    QCOMPARE(page.path(), QString("/search.php"));
    QVERIFY(!page.hasFragment());
    // The query is read fully encoded, as a server would receive it, and then decoded by
    // formFields.
    QCOMPARE(formFields(page.query(QUrl::FullyEncoded).toLatin1()), (Fields{{"query", text}}));
}

void TestSearch::replies_data()
{
    QTest::addColumn<QByteArray>("response"); // empty: the port refuses
    QTest::addColumn<QStringList>("shown");   // empty: no list
    QTest::addColumn<QStringList>("hits");

    QStringList ten, tenHits;
    for (int i = 0; i < 10; ++i) {
        ten << QString("verilog %1").arg(i);
        tenHits << QString::number(1000 * (10 - i));
    }
    QTest::newRow("ten with counts") << xmlReply(completions(ten, tenHits)) << ten << tenHits;
    QTest::newRow("three with counts") << xmlReply(completions({"a1", "a2", "a3"}, {"3", "2", "1"}))
                                       << QStringList{"a1", "a2", "a3"} << QStringList{"3", "2", "1"};
    QTest::newRow("markup in a suggestion") << xmlReply(completions({"a<b> & \"c\""}, {"7"}))
                                            << QStringList{"a<b> & \"c\""} << QStringList{"7"};
    // Counts must pair with suggestions: when they are missing, or fewer than the suggestions, no
    // list is shown at all.
    QTest::newRow("suggestions without counts") << xmlReply(completions({"a1", "a2"}, {})) << QStringList{}
                                                << QStringList{};
    QTest::newRow("fewer counts") << xmlReply(completions({"a1", "a2"}, {"5"})) << QStringList{} << QStringList{};
    QTest::newRow("no suggestions") << xmlReply("<toplevel/>") << QStringList{} << QStringList{};
    QTest::newRow("empty body") << xmlReply("") << QStringList{} << QStringList{};
    QTest::newRow("error status") << httpReply("500 Internal Server Error", "text/xml", completions({"a1"}, {"1"}))
                                  << QStringList{} << QStringList{};
    QTest::newRow("refused port") << QByteArray() << QStringList{} << QStringList{};
    // Complete pairs before the malformed tag are kept; the a3 pair after it is not.
    QTest::newRow("malformed after two pairs")
        << xmlReply("<t><suggestion data=\"a1\"/><num_queries int=\"9\"/><suggestion data=\"a2\"/>"
                    "<num_queries int=\"8\"/><broken <suggestion data=\"a3\"/><num_queries int=\"7\"/></t>")
        << QStringList{"a1", "a2"} << QStringList{"9", "8"};
    // Here the error falls between a2 and its count, and nothing is shown.
    QTest::newRow("malformed inside a pair")
        << xmlReply("<t><suggestion data=\"a1\"/><num_queries int=\"9\"/><suggestion data=\"a2\"/></x>"
                    "<num_queries int=\"8\"/></t>")
        << QStringList{} << QStringList{};
    // Elements are found at any depth, even when one is nested inside another, but names are
    // case-sensitive: Suggestion and NUM_QUERIES are ignored.
    QTest::newRow("anywhere in the document")
        << xmlReply("<a><b><c><suggestion data=\"deep\"><num_queries int=\"4\"/></suggestion></c></b>"
                    "<Suggestion data=\"other case\"/><NUM_QUERIES int=\"5\"/></a>")
        << QStringList{"deep"} << QStringList{"4"};
}

void TestSearch::replies()
{
    QFETCH(QByteArray, response);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hits);
    PageServer server(response);
    useServer(server);
    // Closing the listener makes the connection refused, so no request is ever recorded.
    if (response.isEmpty())
        server.server.close();
    Dock dock;
    QVERIFY(dock.show());

    type("a");
    if (shown.isEmpty()) {
        // The wait is long enough for a list to have appeared, so its absence counts.
        QTest::qWait(1200);
        QCOMPARE(server.requests.size(), response.isEmpty() ? 0 : 1);
        QVERIFY(!dock.popup->isVisible());
        return;
    }
    QTRY_VERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup, 0), shown);
    QCOMPARE(rows(dock.popup, 1), hits);
    QCOMPARE(dock.popup->currentItem(), dock.popup->topLevelItem(0));
    QCOMPARE(dock.popup->topLevelItem(0)->textAlignment(1), int(Qt::AlignRight));
    // The height fits the rows shown plus 3, with at most 7 rows: ten rows of 20 pixels give 143.
    QCOMPARE(dock.popup->height(), dock.popup->sizeHintForRow(0) * qMin(7, shown.size()) + 3);
    // Under the field; the platform may add a frame around the list.
    QCOMPARE(dock.popup->windowHandle()->framePosition(), dock.field->mapToGlobal(QPoint(0, dock.field->height())));
    // Focus stays in the field while the list shows, so further typing still edits the text.
    QVERIFY(dock.field->hasFocus());
}

void TestSearch::popupKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");   // in the field afterwards
    QTest::addColumn<QString>("search"); // the page opened for it, empty for none
    QTest::addColumn<QString>("asked");  // the next request, empty for none
    QTest::newRow("Down, Return") << "down return" << "alpine" << "alpine" << "";
    QTest::newRow("Enter") << "enter" << "alpha" << "alpha" << "";
    QTest::newRow("letter") << "letter" << "alx" << "" << "alx";
    QTest::newRow("Escape") << "escape" << "al" << "" << "";
    QTest::newRow("click on a row") << "click" << "alps" << "alps" << "";
    QTest::newRow("press outside") << "outside" << "al" << "" << "";
}

void TestSearch::popupKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, asked);
    PageServer server(xmlReply(completions({"alpha", "alpine", "alps"}, {"30", "20", "10"})));
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());
    type("al");
    QTRY_VERIFY(dock.popup->isVisible());

    if (action == "down return") {
        // Row 0 is current on opening, so Down moves to "alpine".
        press(Qt::Key_Down);
        QCOMPARE(dock.popup->currentItem(), dock.popup->topLevelItem(1));
        press(Qt::Key_Return);
    } else if (action == "enter") {
        // Enter acts on the current row 0, "alpha".
        press(Qt::Key_Enter);
    } else if (action == "letter") {
        type("x");
    } else if (action == "escape") {
        press(Qt::Key_Escape);
    } else if (action == "click") {
        const QRect row = dock.popup->visualItemRect(dock.popup->topLevelItem(2));
        QTest::mouseClick(dock.popup->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    } else if (action == "outside") {
        // The point (-20, -20) lies outside the popup. The press closes the list and leaves the
        // text as typed.
        QTest::mousePress(dock.popup, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    }

    QVERIFY(!dock.popup->isVisible());
    QCOMPARE(dock.field->text(), text);
    QVERIFY(dock.field->hasFocus());
    if (search.isEmpty()) {
        QVERIFY(opened.isEmpty());
    } else {
        QCOMPARE(opened.size(), 1);
        QCOMPARE(formFields(opened.first().query(QUrl::FullyEncoded).toLatin1()), (Fields{{"query", search}}));
    }
    // A chosen completion is no edit of the user's: it asks for nothing.
    QTest::qWait(800);
    // Only the "al" request is expected, unless the action was a real edit such as the typed "x".
    QCOMPARE(server.requests.size(), asked.isEmpty() ? 1 : 2);
    if (!asked.isEmpty())
        QCOMPARE(askedFor(server.requests.last()), asked);
}

void TestSearch::latestReplyOnly()
{
    // The reply for "ab" is slow; the one for "abc" is quick and comes first.
    PageServer server;
    server.answer = [](const QByteArray &line) {
        PageAnswer answer = done(line);
        // The "ab" reply is held back for 1500 ms, long after "abc" is answered.
        if (askedFor(line) == "ab")
            answer.delay = 1500;
        return answer;
    };
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    type("ab");
    QTRY_COMPARE(server.requests.size(), 1);
    type("c");
    QTRY_VERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup), QStringList{"abc done"});
    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(server.dropped, 1); // "ab" given up when "abc" was asked for
    // Waiting past the 1500 ms delay shows that the late "ab" reply, had it come, did not replace
    // the list.
    QTest::qWait(1800);
    QVERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup), QStringList{"abc done"});
}

void TestSearch::staleReply_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("delay"); // of the reply for "ab"; under 500 ms it comes before the next request
    QTest::newRow("typed on") << "type" << 300;
    QTest::newRow("focus moved away") << "focus" << 600;
    QTest::newRow("Return pressed") << "return" << 600;
}

void TestSearch::staleReply()
{
    // The reply for "ab" comes late, after the user has acted; the others
    // show nothing, so any list is the stale one.
    QFETCH(QString, action);
    QFETCH(int, delay);
    PageServer server;
    // Only "ab" gets a list; every other request is answered with 404, so any list that appears is
    // the stale one.
    server.answer = [delay](const QByteArray &line) {
        PageAnswer answer;
        if (askedFor(line) == "ab") {
            answer.bytes = xmlReply(completions({"ab stale"}, {"1"}));
            answer.delay = delay;
        } else {
            answer.bytes = httpReply("404 Not Found", "text/plain", "");
        }
        return answer;
    };
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());
    // A second window to take activation and focus away from the dock.
    QLineEdit elsewhere;

    type("ab");
    QTRY_COMPARE(server.requests.size(), 1);
    if (action == "type") {
        type("c");
    } else if (action == "focus") {
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!dock.field->hasFocus());
    } else if (action == "return") {
        press(Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        // Return gives up the request for "ab" that is still waiting.
        QTRY_COMPARE(server.dropped, 1);
    }
    QTest::qWait(1200);
    QVERIFY(!dock.popup->isVisible());
    QCOMPARE(dock.popup->topLevelItemCount(), 0);
    // Only typing on is an edit that sends a second request.
    if (action == "type")
        QCOMPARE(server.requests.size(), 2);
    else
        QCOMPARE(server.requests.size(), 1);
}

void TestSearch::silentServer()
{
    // The first request is never answered; the next one is.
    PageServer server;
    server.answer = [&server](const QByteArray &line) {
        PageAnswer answer = done(line);
        answer.silent = server.requests.size() == 1;
        return answer;
    };
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    type("a");
    QTRY_COMPARE(server.requests.size(), 1);
    QElapsedTimer clock;
    clock.start();
    // The client gives up on its own timer; the extra 3000 ms is only slack for a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(server.dropped, 1, Suggestion::transferTimeout + 3000);
    // The drop cannot come much before transferTimeout, so it is the timeout that ended the
    // request.
    QVERIFY2(clock.elapsed() >= Suggestion::transferTimeout - 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!dock.popup->isVisible());

    // A fresh request still works after the timeout.
    type("b");
    QTRY_VERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup), QStringList{"ab done"});
}

void TestSearch::manySilentRequests()
{
    // More silent requests than the connections to one host: none may hold
    // back the last.
    PageServer server;
    server.answer = [](const QByteArray &line) {
        PageAnswer answer = done(line);
        // The requests for "a" through "abcdefg" are silent; only "abcdefgh" is answered.
        answer.silent = askedFor(line).size() < 8;
        return answer;
    };
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    for (QChar c : QString("abcdefgh")) {
        const int before = server.requests.size();
        type(c);
        // Each letter's request is awaited, so there is one request per letter rather than one
        // after the typing.
        QTRY_COMPARE(server.requests.size(), before + 1);
    }
    QTRY_VERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup), QStringList{"abcdefgh done"});
    // All seven silent requests are given up.
    QCOMPARE(server.dropped, 7);
}

void TestSearch::endlessBody()
{
    PageServer server;
    server.answer = [](const QByteArray &line) {
        PageAnswer answer = done(line);
        if (askedFor(line) == "a") {
            // Headers and the start of a body, with the filler after it never ending.
            answer.bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"
                           "<toplevel><suggestion data=\"a\"/><num_queries int=\"1\"/><x>";
            answer.endless = true;
        }
        return answer;
    };
    useServer(server);
    Dock dock;
    QVERIFY(dock.show());

    type("a");
    QTRY_COMPARE(server.requests.size(), 1);
    QElapsedTimer clock;
    clock.start();
    // Data keeps coming, so no time limit ends it: the size limit does.
    QTRY_COMPARE_WITH_TIMEOUT(server.dropped, 1, 5000);
    // Ended before the time limit could act, so the size limit did it.
    QVERIFY2(clock.elapsed() < Suggestion::transferTimeout, qPrintable(QString::number(clock.elapsed())));
    // The server had sent more than maxReplyBytes when the client dropped the connection.
    QVERIFY(server.fillerWritten > Suggestion::maxReplyBytes);
    QVERIFY(!dock.popup->isVisible());

    type("b");
    QTRY_VERIFY(dock.popup->isVisible());
    QCOMPARE(rows(dock.popup), QStringList{"ab done"});
}

void TestSearch::deletedInFlight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("silent server") << "silent";
    QTest::newRow("endless body") << "endless";
    QTest::newRow("reply on its way") << "delay";
    QTest::newRow("list open") << "open";
    QTest::newRow("list shown, next request open") << "shown";
}

void TestSearch::deletedInFlight()
{
    QFETCH(QString, kind);
    PageServer server;
    server.answer = [kind](const QByteArray &line) {
        PageAnswer answer = done(line);
        // In "shown", "a" is answered and the following "ab" stays silent, so that request is open
        // when the dock goes.
        if (kind == "silent" || (kind == "shown" && askedFor(line) != "a"))
            answer.silent = true;
        if (kind == "endless") {
            // This time only the opening tag precedes the filler.
            answer.bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<toplevel>";
            answer.endless = true;
        }
        if (kind == "delay")
            answer.delay = 100;
        return answer;
    };
    useServer(server);
    // Held by a unique_ptr so that reset deletes the dock while its request is still in flight.
    auto dock = std::make_unique<Dock>();
    QVERIFY(dock->show());

    type("a");
    QTRY_COMPARE(server.requests.size(), 1);
    if (kind == "open" || kind == "shown")
        QTRY_VERIFY(dock->popup->isVisible());
    if (kind == "shown") {
        type("b");
        QTRY_COMPARE(server.requests.size(), 2);
    }
    if (kind == "delay")
        QTest::qWait(80);
    dock.reset();
    // Deleting the dock leaves no popup holding mouse and keys.
    QVERIFY(!QApplication::activePopupWidget());
    // The open request goes with the dock, its connection too.
    if (kind != "delay" && kind != "open")
        QTRY_COMPARE(server.dropped, 1);
    QTest::qWait(300);
    // Deferred deletions are flushed here, so objects the dock passed to deleteLater are destroyed
    // within this test, where a crash would be caught.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
