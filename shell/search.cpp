#include "search.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include "suggestion.h"

Search::Search(QWidget *parent)
    : QDockWidget(tr("Search"), parent)
    , editor(nullptr)
    , suggestion(nullptr)
{
    editor = new QLineEdit(this);
    suggestion = new Suggestion(editor);
    if (!connect(editor, SIGNAL(returnPressed()), this, SLOT(doSearch())))
        qWarning("Search: cannot connect the field");
    setWidget(editor);
    setFont(QFont("Arial", 12, 14));
    setWindowTitle(tr("Search"));
    editor->setFocus();
}

// The field, and with it the completer and its popup, goes while the dock
// is still whole.
Search::~Search()
{
    delete editor;
}

void Search::doSearch()
{
    // A completion asked for now would only pop up over the opened page.
    suggestion->preventSuggest();
    const QUrl url = Suggestion::serviceUrl(QStringLiteral("search"), QStringLiteral("/search.php"), QString(),
                                            QStringLiteral("query"), editor->text());
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}
