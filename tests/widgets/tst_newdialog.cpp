/*
 * Tests the new-design dialog through its child widgets, found by object name. It covers the
 * starting layout and values, how typed port counts turn into numbers, and which counts and names
 * OK refuses. It also checks that the accepted flag, passed in by pointer, is set by OK and left
 * alone by Cancel, Escape or closing. Tests that need exec() queue their typing and clicks with a
 * zero-length single shot, so they run inside the dialog's event loop.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "newdialog.h"

class TestNewDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void looks();
    void counts_data();
    void counts();
    void okSetsFlag();
    void refusedValues_data();
    void refusedValues();
    void closingLeavesFlag_data();
    void closingLeavesFlag();
};

void TestNewDialog::looks()
{
    bool accepted = false;
    // The name passed in is shown as is, and the type starts at module.
    NewDialog d(QStringLiteral("module3"), &accepted);
    QVERIFY(!d.parent());
    QCOMPARE(d.windowTitle(), QString("New Project Setting"));
    QCOMPARE(d.size(), QSize(250, 200));
    QCOMPARE(d.moduleName(), QString("module3"));
    QCOMPARE(d.moduleType(), QString("module"));
    QCOMPARE(d.language(), QString("Verilog"));
    auto *types = d.findChild<QComboBox *>("typeCombo");
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(1), QString("testbench"));
    QCOMPARE(types->itemText(2), QString("constrain"));
    QStringList labels;
    for (QLabel *label : d.findChildren<QLabel *>())
        labels << label->text();
    // The last one tells why OK refused a count; none was refused yet.
    QCOMPARE(labels, QStringList({"Module Name:", "Module Type:", "Language: ", "Input Ports:", "Output Ports:",
                                  "Inout Ports:", ""}));
    QVERIFY(d.findChild<QLabel *>("problemLabel")->isHidden());
    QCOMPARE(d.findChild<QLineEdit *>("outputEdit")->toolTip(), QString("How many output ports do you want?"));
    QCOMPARE(d.findChild<QPushButton *>("okButton")->text(), QString("&OK"));
    // All three counts start at 0.
    QCOMPARE(d.inputCount() + d.outputCount() + d.inoutCount(), 0);
}

void TestNewDialog::counts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::newRow("number") << "3" << 3;
    // Text that is not a whole number counts as 0, trailing letters included; a minus sign is
    // kept.
    QTest::newRow("word") << "three" << 0;
    QTest::newRow("trailing letters") << "12abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative kept") << "-2" << -2;
}

void TestNewDialog::counts()
{
    QFETCH(QString, typed);
    QFETCH(int, count);
    bool accepted = false;
    NewDialog d(QString(), &accepted);
    d.show();
    // The same text goes into all three edits, so each count is read the same way.
    const char *edits[] = {"inputEdit", "outputEdit", "inoutEdit"};
    for (const char *name : edits) {
        auto *edit = d.findChild<QLineEdit *>(name);
        edit->clear();
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(d.inputCount(), count);
    QCOMPARE(d.outputCount(), count);
    QCOMPARE(d.inoutCount(), count);
}

void TestNewDialog::okSetsFlag()
{
    bool accepted = false;
    NewDialog d(QStringLiteral("adder"), &accepted);
    QTimer::singleShot(0, &d, [&d] {
        auto *name = d.findChild<QLineEdit *>("nameEdit");
        name->clear();
        QTest::keyClicks(name, " my adder ");
        QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    d.exec();
    QVERIFY(accepted);
    // The name is returned untrimmed, spaces and all.
    QCOMPARE(d.moduleName(), QString(" my adder "));
}

void TestNewDialog::refusedValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem"); // empty: OK takes it
    // 1000 is the largest count OK takes; one more is refused.
    QTest::newRow("the most inputs") << "inputEdit" << "1000" << "";
    QTest::newRow("one input too many")
        << "inputEdit" << "1001" << "Input Ports: 1001 is too many: a new design takes at most 1000 ports of each kind.";
    QTest::newRow("five thousand outputs")
        << "outputEdit" << "5000" << "Output Ports: 5000 is too many: a new design takes at most 1000 ports of each kind.";
    // A number too big for an int is still reported as too many, quoted as typed, rather than read
    // as 0.
    QTest::newRow("more than a number holds")
        << "inoutEdit" << "99999999999" << "Inout Ports: 99999999999 is too many: a new design takes at most 1000 ports of each kind.";
    // A word reads as 0 ports, which OK takes.
    QTest::newRow("a word still counts as none") << "inoutEdit" << "many" << "";
    // The name becomes the top block's Name, whose wires a design file finds
    // by paths that these characters cut.
    const QString cut = "The Name \"%1\" of the new design is refused: it holds \"%2\", and a design file finds "
                        "the ends of its wires by paths that \"#\", \"~\", \"@\", \">\" and \".\" cut.";
    QTest::newRow("a dot in the name") << "nameEdit" << "en.b" << cut.arg("en.b", ".");
    QTest::newRow("a hash in the name") << "nameEdit" << "u#1" << cut.arg("u#1", "#");
    QTest::newRow("a greater-than sign last") << "nameEdit" << "top>" << cut.arg("top>", ">");
    // Any of the five characters anywhere in the name refuses it; an underscore does not.
    QTest::newRow("a plain name") << "nameEdit" << "en_b" << "";
}

void TestNewDialog::refusedValues()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    bool accepted = false;
    NewDialog d(QStringLiteral("wide"), &accepted);
    bool stayed = false;
    bool focused = false;
    bool fits = false;
    QString shown;
    QString selected;
    QTimer::singleShot(0, &d, [&] {
        auto *edit = d.findChild<QLineEdit *>(field);
        edit->clear();
        QTest::keyClicks(edit, typed);
        // The first OK: with an empty problem it closes the dialog; otherwise the dialog must stay
        // open and show the message.
        QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);
        stayed = d.isVisible();
        auto *label = d.findChild<QLabel *>("problemLabel");
        shown = label->isVisible() ? label->text() : QString();
        // The dialog grew to show every wrapped line of the message.
        fits = !label->isVisible() || label->height() >= label->heightForWidth(label->width());
        focused = d.focusWidget() == edit;
        selected = edit->selectedText();
        // A refused value is replaced by 2, which a count and a name both accept, so the second OK
        // closes the dialog and sets the flag.
        if (stayed) {
            edit->clear();
            QTest::keyClicks(edit, "2");
            QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);
        }
        // Closes the dialog in any case, so exec() returns.
        d.close();
    });
    d.exec();
    QCOMPARE(shown, problem);
    QCOMPARE(stayed, !problem.isEmpty());
    // Every row ends accepted, either on the first OK or on the second after the retry.
    QVERIFY(accepted);
    // The refused field has the focus, its text selected to type anew.
    QVERIFY(fits);
    if (stayed) {
        QVERIFY(focused);
        QCOMPARE(selected, typed);
    }
    if (!problem.isEmpty())
        QCOMPARE(d.findChild<QLineEdit *>(field)->text(), QString("2"));
}

void TestNewDialog::closingLeavesFlag_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("cancel") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("close") << 2;
}

void TestNewDialog::closingLeavesFlag()
{
    QFETCH(int, how);
    bool accepted = false;
    NewDialog d(QStringLiteral("adder"), &accepted);
    // 0 clicks Cancel, 1 presses Escape, and 2 closes the window.
    QTimer::singleShot(0, &d, [&d, how] {
        if (how == 0)
            QTest::mouseClick(d.findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
    });
    d.exec();
    QVERIFY(!accepted);
}

QTEST_MAIN(TestNewDialog)
#include "tst_newdialog.moc"
