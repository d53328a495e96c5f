/*
 * Tests the Add Library dialog through its own widgets. The layout test checks titles, texts,
 * sizes and the order of the rows. The buttons rows type a name and a folder, click OK or Cancel,
 * and check the flag handed to the constructor. The browse rows swap the folder chooser for a
 * subclass that records each question and returns a set answer.
 */
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "addlib.h"

namespace {

// Stands in for the folder chooser.
class TestableAddLib : public AddLib
{
public:
    explicit TestableAddLib(bool *accepted) : AddLib(accepted) {}
    QString answer;
    QStringList asked;

protected:
    // Records caption and start folder joined by "|", so one string comparison checks both;
    // returns the set answer, where an empty one plays a cancelled chooser.
    QString askFolder(const QString &caption, const QString &start) override
    {
        asked << caption + "|" + start;
        return answer;
    }
};

}

class TestAddLib : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void buttons_data();
    void buttons();
    void browse_data();
    void browse();
};

void TestAddLib::layout()
{
    bool accepted = false;
    // The dialog reports through this flag; nothing has been clicked, so it must stay false.
    AddLib dialog(&accepted);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Add Library"));
    // 450 wide is asked for; the fixed fields and their labels need more.
    QCOMPARE(dialog.height(), 200);
    QVERIFY(dialog.width() >= 450);
    QCOMPARE(dialog.nameLabel->text(), QString("Library Name:"));
    QCOMPARE(dialog.locationLabel->text(), QString("Location:"));
    QCOMPARE(dialog.browseButton->text(), QString("&Browse..."));
    QCOMPARE(dialog.okButton->text(), QString("&OK"));
    QCOMPARE(dialog.cancelButton->text(), QString("&Cancel"));
    QCOMPARE(dialog.nameEdit->width(), 420);
    QCOMPARE(dialog.locationEdit->width(), 350);
    // Name and folder rows, then the buttons, top to bottom.
    QVERIFY(dialog.nameEdit->y() < dialog.locationEdit->y());
    QVERIFY(dialog.locationEdit->y() < dialog.okButton->y());
    QVERIFY(dialog.locationEdit->x() < dialog.browseButton->x());
    QVERIFY(!accepted);
}

void TestAddLib::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << false;
}

void TestAddLib::buttons()
{
    QFETCH(QString, button);
    QFETCH(bool, accepted);
    bool flag = false;
    AddLib dialog(&flag);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.nameEdit, "Lib");
    QTest::keyClicks(dialog.locationEdit, "/tmp/lib");
    // The "ok" row clicks OK; any other value of the column clicks Cancel.
    QTest::mouseClick(button == "ok" ? dialog.okButton : dialog.cancelButton, Qt::LeftButton);
    QCOMPARE(flag, accepted);
    QVERIFY(!dialog.isVisible());
    // The caller reads the fields afterwards, as typed.
    QCOMPARE(dialog.name(), QString("Lib"));
    QCOMPARE(dialog.location(), QString("/tmp/lib"));
}

void TestAddLib::browse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("location");
    QTest::newRow("a folder chosen") << "/data/models" << "/data/models";
    // An empty answer must leave the typed location as it was.
    QTest::newRow("chooser cancelled") << "" << "typed";
}

void TestAddLib::browse()
{
    QFETCH(QString, answer);
    QFETCH(QString, location);
    bool flag = false;
    TestableAddLib dialog(&flag);
    dialog.locationEdit->setText("typed");
    dialog.answer = answer;
    QTest::mouseClick(dialog.browseButton, Qt::LeftButton);
    // Exactly one question, under the caption "Locate Library" and starting from the current
    // folder.
    QCOMPARE(dialog.asked, QStringList{"Locate Library|" + QDir::currentPath()});
    QCOMPARE(dialog.location(), location);
    // Browsing alone never sets the accepted flag.
    QVERIFY(!flag);
}

QTEST_MAIN(TestAddLib)
#include "tst_addlib.moc"
