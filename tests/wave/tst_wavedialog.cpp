/*
 * Tests the wave options dialog and its colour tab: the dialog's fixed frame, its OK and Cancel
 * paths and slotAccept, the tab's grid of label, swatch and Set color button for each entry, and
 * the Row Height spin box. Colour picks go through a real QColorDialog. answerChooser answers that
 * chooser from a zero-delay timer, queued before the click that opens it. Each chosen colour is
 * checked both in the tab's colour table and in the grabbed pixels of its swatch.
 */
#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "generaltab.h"
#include "wavedialog.h"

class TestWaveDialog : public QObject
{
    Q_OBJECT

private:
    // Answers the next colour chooser that opens: picks the colour, or
    // cancels when it is invalid. Records the colour the chooser opened on.
    void answerChooser(const QColor &pick, QColor *openedOn)
    {
        // The zero-delay timer fires inside the chooser's modal event loop once the click has
        // opened it. It must be queued before the click, since the click does not return until the
        // chooser closes. A failing QVERIFY here leaves only this lambda, not the test function.
        QTimer::singleShot(0, this, [pick, openedOn]() {
            QColorDialog *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            *openedOn = dialog->currentColor();
            if (pick.isValid()) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }

    // Entry k takes two grid rows: its label at row 2k, column 0, then its swatch at row 2k+1,
    // column 0, and this button at row 2k+1, column 1. Entry 3 thus has its button at row 7.
    static QPushButton *setButton(GeneralTab &tab, int row)
    {
        QGridLayout *grid = tab.findChild<QGridLayout *>();
        return qobject_cast<QPushButton *>(grid->itemAtPosition(2 * row + 1, 1)->widget());
    }

private Q_SLOTS:
    void dialogFrame()
    {
        WaveDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Wave Option"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.minimumSize(), QSize(250, 500));
        QCOMPARE(dialog.maximumSize(), QSize(250, 500));
        QCOMPARE(dialog.tabs->count(), 1);
        QCOMPARE(dialog.tabs->tabText(0), QString("Change Color"));
        QVERIFY(qobject_cast<GeneralTab *>(dialog.tabs->widget(0)));

        // Buttons are picked out by their text, with the & mnemonic marker included.
        QPushButton *ok = nullptr, *cancel = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            if (b->text() == "&OK")
                ok = b;
            if (b->text() == "&Cancel")
                cancel = b;
        }
        QVERIFY(ok && cancel);
        dialog.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        // OK accepts and hides the dialog, so it is shown again before Cancel is clicked.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void acceptSlotHidesAndSignals()
    {
        WaveDialog dialog(nullptr);
        QSignalSpy ok(&dialog, SIGNAL(signalOK()));
        dialog.show();
        dialog.slotAccept();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ok.count(), 1);
    }

    void tabLayout()
    {
        GeneralTab tab;
        QGridLayout *grid = tab.findChild<QGridLayout *>();
        QVERIFY(grid);
        const QStringList labels = {"Bus X Color", "Wave X Color", "Bus Z Color", "Wave Z Color",
                                    "ForeColor 1", "ForeColor 2", "Text Color",  "Background color"};
        for (int k = 0; k < 8; ++k) {
            QLabel *label = qobject_cast<QLabel *>(grid->itemAtPosition(2 * k, 0)->widget());
            QVERIFY(label);
            QCOMPARE(label->text(), labels.at(k));
            QCOMPARE(grid->itemAtPosition(2 * k + 1, 0)->widget(), static_cast<QWidget *>(tab.swatches[k]));
            QCOMPARE(setButton(tab, k)->text(), QString("Set color"));
        }
        // Grid row 16 lies just below the eight entries' 16 rows and labels the row-height spin
        // box, which spans 30 to 120.
        QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(16, 0)->widget())->text(), QString("Row Height"));
        QCOMPARE(tab.rowHeightBox->minimum(), 30);
        QCOMPARE(tab.rowHeightBox->maximum(), 120);
        for (const QColor &c : tab.colors)
            QVERIFY(!c.isValid());
    }

    void chooseColor_data()
    {
        // entry is the index in tab.colors that the button of grid entry row must edit; these
        // indexes do not follow row order.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("entry");
        QTest::newRow("bus x") << 0 << 3;
        QTest::newRow("wave x") << 1 << 4;
        QTest::newRow("bus z") << 2 << 5;
        QTest::newRow("wave z") << 3 << 6;
        QTest::newRow("fore 1") << 4 << 14;
        QTest::newRow("fore 2") << 5 << 17;
        QTest::newRow("text") << 6 << 2;
        QTest::newRow("background") << 7 << 0;
    }

    // Each button edits its own entry, the swatch shows it, and a cancelled
    // chooser leaves it as it was.
    void chooseColor()
    {
        QFETCH(int, row);
        QFETCH(int, entry);
        GeneralTab tab;
        tab.resize(250, 460);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));

        QColor openedOn;
        answerChooser(QColor(10, 200, 30), &openedOn);
        QTest::mouseClick(setButton(tab, row), Qt::LeftButton);
        QCOMPARE(tab.colors[entry], QColor(10, 200, 30));
        // Only the chosen entry changes; every other entry must stay invalid.
        for (int e = 0; e < GeneralTab::colorCount; ++e) {
            if (e != entry)
                QVERIFY(!tab.colors[e].isValid());
        }

        // The swatch is checked in painted pixels, not only through the colour table.
        const QImage shot = tab.grab().toImage();
        const QPoint centre = tab.swatches[row]->geometry().center();
        QCOMPARE(QColor(shot.pixel(centre)), QColor(10, 200, 30));

        // An invalid colour makes answerChooser reject. The chooser must open on the colour picked
        // before, and cancelling must keep that colour.
        answerChooser(QColor(), &openedOn);
        QTest::mouseClick(setButton(tab, row), Qt::LeftButton);
        QCOMPARE(openedOn, QColor(10, 200, 30));
        QCOMPARE(tab.colors[entry], QColor(10, 200, 30));
    }

    void unsetColourPaintsBlack()
    {
        // The tab is grabbed without being shown. Entry 2 has no colour set, so its swatch must
        // paint black.
        GeneralTab tab;
        tab.resize(250, 460);
        const QImage shot = tab.grab().toImage();
        QCOMPARE(QColor(shot.pixel(tab.swatches[2]->geometry().center())), QColor(Qt::black));
    }
};

QTEST_MAIN(TestWaveDialog)
#include "tst_wavedialog.moc"
