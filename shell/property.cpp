#include "property.h"

#include "vycell.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Each model change leaves the previous selection model behind, in the
// table and in both headers; only the one in use is kept.
void dropStaleSelections(QAbstractItemView *owner, QItemSelectionModel *inUse)
{
    const QList<QItemSelectionModel *> models =
        owner->findChildren<QItemSelectionModel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QItemSelectionModel *m : models) {
        if (m != inUse)
            m->deleteLater();
    }
}

} // namespace

Property::Property(QWidget *parent)
    : QDockWidget(tr("Property"), parent)
{
    view = new QTableView(this);
    setFont(QFont(QStringLiteral("Arial"), 12, 14));
    view->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    view->setAlternatingRowColors(true);
    view->setCursor(Qt::PointingHandCursor);
    view->verticalHeader()->hide();
    auto *cell = new Vycell(this);
    setWidget(view);
    view->setItemDelegate(cell);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    setBaseSize(100, 200);
}

Property::~Property() = default;

void Property::set_model(QStandardItemModel *model)
{
    if (view->model() == model)
        return;
    // Moving the current cell away commits an open editor into the model it
    // belongs to; setting the new model would drop it unsaved.
    view->setCurrentIndex(QModelIndex());
    view->setModel(model);
    QItemSelectionModel *inUse = view->selectionModel();
    dropStaleSelections(view, inUse);
    dropStaleSelections(view->horizontalHeader(), inUse);
    dropStaleSelections(view->verticalHeader(), inUse);
}
