/*
 * Drives a completion popup for a line edit. Each edit restarts a half-second single-shot timer.
 * When it fires, autoSuggest drops any older request and GETs the "suggest" address with the
 * field's text, remembering the request in pending and the text in pendingText. handleNetworkData
 * shows a reply only if it is still pending, the text is unchanged and the field has focus; it
 * parses the XML into two parallel lists for fillPopup. The popup's event filter sends keys either
 * to the list or back to the field. doneCompletion writes the chosen text and emits the field's
 * returnPressed, so its owner runs the search.
 */
#include "suggestion.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "platform.h"

namespace {

// SIGNAL/SLOT connections are only checked at run time, so a misspelled signature shows up only as
// this warning.
void checked(bool ok, const char *what)
{
    if (!ok)
        qWarning("Suggestion: cannot connect %s", what);
}

} // namespace

// The popup has no parent, so it is its own top-level window; the destructor deletes it.
Suggestion::Suggestion(QLineEdit *parent)
    : QObject(parent)
    , editor(parent)
    , popup(new QTreeWidget)
    , timer(nullptr)
{
    popup->setWindowFlags(Qt::Popup);
    popup->setFocusPolicy(Qt::NoFocus);
    // The popup never takes focus itself; its focus goes to the field, so typing continues there.
    popup->setFocusProxy(editor);
    popup->setMouseTracking(true);
    popup->setColumnCount(2);
    popup->setUniformRowHeights(true);
    popup->setRootIsDecorated(false);
    popup->setEditTriggers(QTreeWidget::NoEditTriggers);
    popup->setSelectionBehavior(QTreeWidget::SelectRows);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->header()->hide();
    // The popup's keys and presses pass through eventFilter before the list sees them.
    popup->installEventFilter(this);
    checked(connect(popup, SIGNAL(itemClicked(QTreeWidgetItem*,int)), this, SLOT(doneCompletion())), "popup");

    // textEdited is emitted for typing but not for setText(), so each keystroke restarts the 500
    // ms wait and a completion written by doneCompletion starts no request.
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(500);
    checked(connect(timer, SIGNAL(timeout()), this, SLOT(autoSuggest())), "timer");
    checked(connect(editor, SIGNAL(textEdited(QString)), timer, SLOT(start())), "field");

    // The manager is a member, so every reply it finishes, stale or aborted ones included, reaches
    // handleNetworkData.
    checked(connect(&networkManager, SIGNAL(finished(QNetworkReply*)), this, SLOT(handleNetworkData(QNetworkReply*))),
            "network");
}

Suggestion::~Suggestion()
{
    // A reply that ends while this object goes must not reach it.
    QObject::disconnect(&networkManager, nullptr, this, nullptr);
    // Runs after the disconnect, so the finished signal that abort() raises reaches no slot.
    abortPending();
    // The popup has no parent and would otherwise outlive this object.
    delete popup;
}

QUrl Suggestion::serviceUrl(const QString &setting, const QString &path, const QString &fixedQuery,
                            const QString &key, const QString &text)
{
    const QString address = Platform::webAddress(setting);
    if (address.isEmpty())
        return QUrl();
    // An absolute path replaces any path the address had, as URL resolution defines.
    QUrl url = QUrl(address).resolved(QUrl(path));
    // Encoded whole, the text stays one value: "&", "#", "+" and "%" in it
    // split nothing and mean nothing to the server.
    QString query = fixedQuery.isEmpty() ? QString() : fixedQuery + QLatin1Char('&');
    query += key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(text));
    url.setQuery(query, QUrl::StrictMode);
    // With StrictMode, a query that cannot be parsed leaves the URL invalid, so it returns empty
    // here.
    if (!url.isValid() || url.isRelative())
        return QUrl();
    return url;
}

// pending is cleared before abort(), so the finished signal that abort() can emit at once finds
// the reply is no longer the latest and shows nothing.
void Suggestion::abortPending()
{
    if (!pending)
        return;
    QNetworkReply *reply = pending;
    pending = nullptr;
    reply->abort();
}

bool Suggestion::eventFilter(QObject *obj, QEvent *event)
{
    if (obj != popup)
        return false;

    // Any press that reaches the popup hides it and gives focus back to the field; the press is
    // consumed, so the list never acts on it.
    if (event->type() == QEvent::MouseButtonPress) {
        popup->hide();
        editor->setFocus();
        return true;
    }

    if (event->type() == QEvent::KeyPress) {
        bool consumed = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Navigation keys are left to the list so the selection moves. Any other key is replayed
        // on the field, so its textEdited restarts the timer.
        switch (key) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            doneCompletion();
            consumed = true;
            break;
        case Qt::Key_Escape:
            abortPending();
            editor->setFocus();
            popup->hide();
            consumed = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            break;
        default:
            editor->setFocus();
            editor->event(event);
            popup->hide();
            break;
        }
        return consumed;
    }

    return false;
}

// choices and hits are parallel lists, one per row. If they are empty or of unequal length, the
// popup stays as it was.
void Suggestion::fillPopup(const QStringList &choices, const QStringList &hits)
{
    if (choices.isEmpty() || choices.count() != hits.count())
        return;

    const QColor hitColour = editor->palette().color(QPalette::Disabled, QPalette::WindowText);

    popup->setUpdatesEnabled(false);
    popup->clear();
    for (int i = 0; i < choices.count(); ++i) {
        auto *item = new QTreeWidgetItem(popup);
        item->setText(0, choices.at(i));
        item->setText(1, hits.at(i));
        item->setTextAlignment(1, Qt::AlignRight);
        item->setForeground(1, hitColour);
    }
    // The first row starts current, so Return at once takes the top completion.
    popup->setCurrentItem(popup->topLevelItem(0));
    popup->resizeColumnToContents(0);
    popup->resizeColumnToContents(1);
    popup->adjustSize();
    popup->setUpdatesEnabled(true);

    // The popup shows at most seven rows. Example: with 20-pixel rows, 12 choices give 20*7+3 =
    // 143 pixels and 3 choices give 63.
    const int h = popup->sizeHintForRow(0) * qMin(7, choices.count()) + 3;
    popup->resize(popup->width(), h);

    // The popup's top left corner goes at the field's bottom left corner, in screen coordinates.
    popup->move(editor->mapToGlobal(QPoint(0, editor->height())));
    popup->setFocus();
    popup->show();
}

// Stopping the timer and the request keeps a later reply from reopening the popup. With no current
// item it only hides the popup.
void Suggestion::doneCompletion()
{
    timer->stop();
    abortPending();
    popup->hide();
    editor->setFocus();
    QTreeWidgetItem *item = popup->currentItem();
    if (item) {
        editor->setText(item->text(0));
        // Emits the field's returnPressed signal by name, as if the user had pressed Return, so
        // the search runs on the completed text.
        QMetaObject::invokeMethod(editor, "returnPressed");
    }
}

void Suggestion::preventSuggest()
{
    timer->stop();
    abortPending();
}

void Suggestion::autoSuggest()
{
    // One request at a time: an older one would only be stale when it came,
    // and silent ones would use up the connections to the host.
    abortPending();
    // pendingText lets handleNetworkData drop a reply once the field's text differs from what was
    // asked for.
    const QString text = editor->text();
    const QUrl url = serviceUrl(QStringLiteral("suggest"), QStringLiteral("/complete/search"),
                                QStringLiteral("output=toolbar"), QStringLiteral("q"), text);
    if (url.isEmpty())
        return;
    QNetworkRequest request(url);
    // A reply that receives no data for transferTimeout (3000 ms) ends with an error and is
    // dropped.
    request.setTransferTimeout(transferTimeout);
    QNetworkReply *reply = networkManager.get(request);
    checked(connect(reply, SIGNAL(downloadProgress(qint64,qint64)), this, SLOT(checkReplySize(qint64))),
            "reply progress");
    pending = reply;
    pendingText = text;
}

// Aborting makes the reply finish with an error, so handleNetworkData drops it unread.
void Suggestion::checkReplySize(qint64 bytesReceived)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (reply && bytesReceived > maxReplyBytes)
        reply->abort();
}

void Suggestion::handleNetworkData(QNetworkReply *networkReply)
{
    // Every reply is released here, whatever is done with it below.
    networkReply->deleteLater();
    const bool latest = networkReply == pending;
    if (latest)
        pending = nullptr;
    if (!latest || networkReply->error() != QNetworkReply::NoError)
        return;
    // The user has typed on or moved away since it was asked for.
    if (editor->text() != pendingText || !editor->hasFocus())
        return;

    // Reading one byte past the limit tells a body of exactly maxReplyBytes apart from a longer
    // one.
    const QByteArray body = networkReply->read(maxReplyBytes + 1);
    if (body.size() > maxReplyBytes)
        return;

    QStringList choices;
    QStringList hits;
    // Malformed XML ends the loop at the error, keeping the elements read so far. Missing
    // attributes give empty strings.
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("suggestion"))
            choices << xml.attributes().value(QLatin1String("data")).toString();
        else if (xml.name() == QLatin1String("num_queries"))
            hits << xml.attributes().value(QLatin1String("int")).toString();
    }
    fillPopup(choices, hits);
}
