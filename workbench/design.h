#ifndef DESIGN_H
#define DESIGN_H

#include <QByteArray>
#include <QString>
#include <QTabWidget>

class CodeEditor;
class Graph;
class Vymodule;

// One open design: a "Graph" page with the canvas and a "Code" page with the
// top block's behavioural code, kept in step with its Code property.
class Design : public QTabWidget
{
    Q_OBJECT

public:
    Design(Vymodule *top, QWidget *tab);
    ~Design() override;

    // Synchronises the code and writes the design file when there is a path;
    // false (reported to the console, kept in writeError) when the file could
    // not be written.
    bool save();
    void zoom(double factor);

    // Whether the design differs from what it was when it was opened, made
    // or last written: any edit through the canvas, the property dock, the
    // Code page or Refresh counts, whichever way it came.
    bool isChanged();
    // Takes the design as it stands now as its unchanged state.
    void markUnchanged();
    // Why the last save failed; empty after one that succeeded.
    QString writeError() const { return lastError; }

    Graph *graph = nullptr;
    CodeEditor *editor = nullptr;
    QString filePath;

public Q_SLOTS:
    void indexchanged(int index);
    void documentWasModified();

private:
    // A digest of the design file text of the unchanged state.
    QByteArray unchanged;
    QString lastError;
};

#endif
