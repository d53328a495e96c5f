#ifndef SEARCH_H
#define SEARCH_H

#include <QDockWidget>

class QLineEdit;
class Suggestion;

// The "Search" dock: one field; Return opens the system's search page (the
// "search" address) for its text in the desktop's browser, and while the
// user types a Suggestion offers completions under it.
class Search : public QDockWidget
{
    Q_OBJECT
public:
    explicit Search(QWidget *parent = nullptr);
    ~Search() override;

protected Q_SLOTS:
    void doSearch();

private:
    QLineEdit *editor;
    Suggestion *suggestion;
};

#endif
