/*
 * Picks, fills and reads back the editor of a property cell by the name in column 0 of the same
 * row. That name is looked up in the fixed editor table; a cell in column 0 itself, or a row whose
 * name is not in the table, gets a one-line editor. The view calls createEditor first, then
 * setEditorData to show the stored text, and setModelData when the edit ends. setModelData writes
 * to the model only when the text differs from what is stored.
 */
#include "vycell.h"

#include "colorcombo.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QTextEdit>

namespace {

enum Editor { LineEditor, TextEditor, ListEditor, ColorEditor };

struct EditorRow
{
    const char *name;
    Editor editor;
    // Up to four fixed words for a drop-down list; unused slots are null, and rows of the other
    // editors leave all four null.
    const char *items[4];
};

const EditorRow editorRows[] = {
    {QT_TRANSLATE_NOOP("Vycell", "Code"), TextEditor, {}},
    {QT_TRANSLATE_NOOP("Vycell", "Comment"), TextEditor, {}},
    {QT_TRANSLATE_NOOP("Vycell", "Parameters"), TextEditor, {}},
    {QT_TRANSLATE_NOOP("Vycell", "Function"), TextEditor, {}},
    {QT_TRANSLATE_NOOP("Vycell", "Inout"), ListEditor, {"input", "output", "inout"}},
    {QT_TRANSLATE_NOOP("Vycell", "Datatype"), ListEditor, {"wire", "reg"}},
    {QT_TRANSLATE_NOOP("Vycell", "Type"), ListEditor, {"module", "model", "testbench", "constrain"}},
    {QT_TRANSLATE_NOOP("Vycell", "Color"), ColorEditor, {}},
};

// The row of the editor table for a cell; null for a one-line editor.
const EditorRow *editorRow(const QModelIndex &index)
{
    // Column 0 holds the row's name itself, so it is always edited as one line.
    if (index.column() == 0)
        return nullptr;
    const QString name = index.sibling(index.row(), 0).data(Qt::EditRole).toString();
    for (const EditorRow &row : editorRows) {
        // Compared with the translated name, so the first column must hold the names as the
        // current translation gives them; any other text falls through to a one-line editor.
        if (name == Vycell::tr(row.name))
            return &row;
    }
    return nullptr;
}

Editor editorOf(const QModelIndex &index)
{
    const EditorRow *row = editorRow(index);
    return row ? row->editor : LineEditor;
}

} // namespace

Vycell::Vycell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *Vycell::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QFont font(QStringLiteral("Arial"), 12, 14);
    QWidget *editor = nullptr;
    const EditorRow *row = editorRow(index);
    switch (row ? row->editor : LineEditor) {
    case TextEditor:
        editor = new QTextEdit(parent);
        break;
    case ListEditor: {
        auto *list = new QComboBox(parent);
        // Null slots end a row's list early: "Inout" gives three entries, "Datatype" two, "Type"
        // four.
        for (const char *item : row->items) {
            if (item)
                list->addItem(QString::fromLatin1(item));
        }
        editor = list;
        break;
    }
    case ColorEditor:
        editor = new ColorCombo(parent);
        break;
    case LineEditor:
        editor = new QLineEdit(parent);
        break;
    }
    // Every case of the switch sets editor, so it is never null here.
    editor->setFont(font);
    return editor;
}

void Vycell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString value = index.data(Qt::EditRole).toString();
    switch (editorOf(index)) {
    case TextEditor:
        // Plain: code such as "a<b ? a : b" must not be read as markup.
        static_cast<QTextEdit *>(editor)->setPlainText(value);
        break;
    case ListEditor: {
        auto *list = static_cast<QComboBox *>(editor);
        // Exact and case-sensitive, so "Reg" is not taken for "reg" and is kept as an added entry.
        int found = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found < 0) {
            // A word outside the list ("integer", "tri", empty) stays as it is.
            list->addItem(value);
            found = list->count() - 1;
        }
        list->setCurrentIndex(found);
        break;
    }
    case ColorEditor:
        static_cast<ColorCombo *>(editor)->setValue(value);
        break;
    case LineEditor:
        static_cast<QLineEdit *>(editor)->setText(value);
        break;
    }
}

void Vycell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString value;
    switch (editorOf(index)) {
    case TextEditor:
        value = static_cast<QTextEdit *>(editor)->toPlainText();
        break;
    case ListEditor:
        value = static_cast<QComboBox *>(editor)->currentText();
        break;
    case ColorEditor: {
        auto *colors = static_cast<ColorCombo *>(editor);
        // Only a colour the user chose is written, so a stored name or an
        // empty value is not rewritten by merely opening the list.
        if (!colors->choiceChanged())
            return;
        value = colors->color().name();
        break;
    }
    case LineEditor:
        value = static_cast<QLineEdit *>(editor)->text();
        break;
    }
    // An editor closed without a change leaves the model untouched, so setData is not called at
    // all.
    if (value != index.data(Qt::EditRole).toString())
        model->setData(index, value, Qt::EditRole);
}

void Vycell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers exactly the cell, so a multi-line text editor gets only the row's height.
    editor->setGeometry(option.rect);
}
