#ifndef SUGGESTION_H
#define SUGGESTION_H

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QLineEdit;
class QNetworkReply;
class QTimer;
class QTreeWidget;

// Completes a search field: half a second after the user's last edit it asks
// the completion service (the "suggest" address) and shows the completions
// with their hit counts in a popup list under the field.
//
// Only one request is in flight; a reply is shown only when it is the latest,
// the field still holds the text it asked for and still has the focus. Each
// request has a time limit and a size limit, so a slow, silent or endless
// server shows nothing and holds nothing back.
class Suggestion : public QObject
{
    Q_OBJECT
public:
    // Milliseconds without data before a request is given up.
    static constexpr int transferTimeout = 3000;
    // Bytes of a reply body beyond which it is dropped.
    static constexpr qint64 maxReplyBytes = 256 * 1024;

    explicit Suggestion(QLineEdit *parent);
    ~Suggestion() override;

    bool eventFilter(QObject *obj, QEvent *event) override;

    QTreeWidget *popupList() const { return popup; }

    // The address for path on the web address named setting, with the text
    // percent-encoded as the only value of key after the fixed query items.
    // Empty when that address is not set: then nothing may be asked for.
    static QUrl serviceUrl(const QString &setting, const QString &path, const QString &fixedQuery,
                           const QString &key, const QString &text);

public Q_SLOTS:
    void doneCompletion();
    void preventSuggest();
    void autoSuggest();
    void handleNetworkData(QNetworkReply *networkReply);

private Q_SLOTS:
    void checkReplySize(qint64 bytesReceived);

private:
    void fillPopup(const QStringList &choices, const QStringList &hits);
    void abortPending();

    QLineEdit *editor;
    QTreeWidget *popup;
    QTimer *timer;
    QNetworkAccessManager networkManager;

    QPointer<QNetworkReply> pending;
    QString pendingText;
};

#endif
