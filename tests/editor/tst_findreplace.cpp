/*
 * Checks that FindReplace builds a parentless dialog with fixed fonts, sizes and control texts.
 * The dialog is a vertical column of two horizontal rows: find controls on top, replace controls
 * below. The controls respond only as the widgets themselves do; typing and clicking Replace All
 * change nothing else.
 */
#include <QtTest>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "findreplace.h"

class TestFindReplace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void form();
    void layout();
};

void TestFindReplace::form()
{
    FindReplace dialog;
    // With no parent the dialog is a top-level window.
    QVERIFY(!dialog.parent());
    QCOMPARE(dialog.font().family(), QString("Arial"));
    QCOMPARE(dialog.font().pointSize(), 10);
    QCOMPARE(dialog.size(), QSize(300, 100));

    // The texts are compared exactly, so the padding spaces inside the labels and the Replace
    // button matter.
    QCOMPARE(dialog.findLabel->text(), QString("Find      :"));
    QCOMPARE(dialog.replaceLabel->text(), QString("Replace with:"));
    QCOMPARE(dialog.findPreviousButton->text(), QString("Find Previous"));
    QCOMPARE(dialog.findNextButton->text(), QString("Find Next"));
    QCOMPARE(dialog.caseSensitiveBox->text(), QString("Case Sensitive"));
    QCOMPARE(dialog.replaceButton->text(), QString("Replace   "));
    QCOMPARE(dialog.replaceFindButton->text(), QString("Replace & Find"));
    QCOMPARE(dialog.replaceAllButton->text(), QString("Replace All"));
    QCOMPARE(dialog.findEdit->maximumWidth(), 100);
    QCOMPARE(dialog.replaceEdit->maximumWidth(), 100);
    // As a tristate box it cycles from unchecked to partially checked to checked.
    QVERIFY(dialog.caseSensitiveBox->isTristate());

    // The check box cycles through its three states.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.caseSensitiveBox, Qt::LeftButton);
    QCOMPARE(dialog.caseSensitiveBox->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(dialog.caseSensitiveBox, Qt::LeftButton);
    QCOMPARE(dialog.caseSensitiveBox->checkState(), Qt::Checked);

    // Typing and clicking change nothing but the controls themselves.
    QTest::keyClicks(dialog.findEdit, "wire");
    // Replace All with nothing attached leaves the typed text and the open dialog as they were.
    QTest::mouseClick(dialog.replaceAllButton, Qt::LeftButton);
    QCOMPARE(dialog.findEdit->text(), QString("wire"));
    QVERIFY(dialog.isVisible());
}

void TestFindReplace::layout()
{
    FindReplace dialog;
    QVBoxLayout *column = qobject_cast<QVBoxLayout *>(dialog.layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 2);
    QHBoxLayout *findRow = qobject_cast<QHBoxLayout *>(column->itemAt(0)->layout());
    QHBoxLayout *replaceRow = qobject_cast<QHBoxLayout *>(column->itemAt(1)->layout());
    QVERIFY(findRow && replaceRow);
    // Only the find row's alignment is set; the replace row's is not checked.
    QCOMPARE(findRow->alignment(), Qt::Alignment(Qt::AlignCenter));

    const QList<QWidget *> first = {dialog.findLabel, dialog.findEdit, dialog.findPreviousButton,
                                    dialog.findNextButton, dialog.caseSensitiveBox};
    const QList<QWidget *> second = {dialog.replaceLabel, dialog.replaceEdit, dialog.replaceButton,
                                     dialog.replaceFindButton, dialog.replaceAllButton};
    QCOMPARE(findRow->count(), first.size());
    QCOMPARE(replaceRow->count(), second.size());
    // Order within each row is fixed, and every control is parented directly to the dialog.
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(findRow->itemAt(i)->widget(), first.at(i));
        QCOMPARE(replaceRow->itemAt(i)->widget(), second.at(i));
        QCOMPARE(first.at(i)->parentWidget(), &dialog);
        QCOMPARE(second.at(i)->parentWidget(), &dialog);
    }
}

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
