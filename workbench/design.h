#ifndef DESIGN_H
#define DESIGN_H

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
    // false (reported to the console) when the file could not be written.
    bool save();
    void zoom(double factor);

    Graph *graph = nullptr;
    CodeEditor *editor = nullptr;
    QString filePath;

public Q_SLOTS:
    void indexchanged(int index);
    void documentWasModified();
};

#endif
