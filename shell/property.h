#ifndef PROPERTY_H
#define PROPERTY_H

#include <QDockWidget>

#include "flickcharm.h"

class QStandardItemModel;
class QTableView;

// The dock that shows and edits the property table of the selected item.
class Property : public QDockWidget
{
    Q_OBJECT
public:
    explicit Property(QWidget *parent = nullptr);
    ~Property() override;

public Q_SLOTS:
    // Shows the model (never owned); null empties the table.
    void set_model(QStandardItemModel *model);

private:
    QTableView *view = nullptr;
    // Held but never attached: the table scrolls in the ordinary way.
    FlickCharm charm;
};

#endif
