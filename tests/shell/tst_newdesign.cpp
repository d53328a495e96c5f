// New designs drawn in the main window: the automatic names of what is
// drawn in them, and New with many ports.
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "newdialog.h"
#include "platform.h"
#include "shell/mainwindowfixture.h"
#include "shell/menuaction.h"
#include "shell/useranswers.h"
#include "vyport.h"

class TestNewDesign : public QObject, public MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstChildIsNotTheDesign();
    void manyPorts();

private:
    QPoint inTop(QPointF local) const { return view()->mapFromScene(top()->mapToScene(local)); }
};

void TestNewDesign::initTestCase()
{
    startProgram();
}

void TestNewDesign::init()
{
    QVERIFY(enterFolder());
    showWindow(Until::Active);
}

void TestNewDesign::cleanup()
{
    leaveFolder();
    libraryMap.clear();
}

// The start-up design is "module1": blocks drawn with the Module tool take
// names that neither it nor a sibling has, so Save As passes the name check.
void TestNewDesign::firstChildIsNotTheDesign()
{
    QCOMPARE(top()->name(), QString("module1"));
    for (const QPointF &at : {QPointF(200, 200), QPointF(500, 200)}) {
        menuAction(window.get(), "Module")->trigger();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, inTop(at));
    }
    menuAction(window.get(), "Port")->trigger();
    QTest::mouseMove(view()->viewport(), inTop(QPointF(5, 300)));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, inTop(QPointF(5, 300)));
    QStringList names;
    for (Vymodule *child : qAsConst(top()->modules))
        names << child->name();
    QCOMPARE(names, (QStringList{"module2", "module3"}));
    QCOMPARE(top()->realPorts().size(), 1);

    UserAnswers answers;
    answers.file(dir->filePath("module1.model"));
    menuAction(window.get(), "Saveas")->trigger();
    QVERIFY(answers.done());
    QVERIFY(QFileInfo(dir->filePath("module1.model")).isFile());
    QVERIFY2(!console().contains("same name"), qPrintable(console()));

    // Named after its file now, the design still keeps its children apart.
    menuAction(window.get(), "Module")->trigger();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, inTop(QPointF(350, 450)));
    QCOMPARE(top()->modules.last()->name(), QString("module4"));
}

// The dialog refuses more ports than it states; the most it takes make a
// design whose ports each have a place of their own on their side.
void TestNewDesign::manyPorts()
{
    const int most = NewDialog::MaxPorts;
    QString refused;
    bool stayed = false;
    QTimer::singleShot(0, this, [&] {
        // Waits for the dialog that New brings up.
        std::function<void()> answer;
        answer = [&] {
            auto *dialog = qobject_cast<NewDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(20, this, answer);
                return;
            }
            const auto edit = [dialog](const char *name) { return dialog->findChild<QLineEdit *>(name); };
            QPushButton *ok = dialog->findChild<QPushButton *>("okButton");
            edit("nameEdit")->setText("wide");
            edit("inputEdit")->setText(QString::number(most + 1));
            QTest::mouseClick(ok, Qt::LeftButton);
            stayed = dialog->isVisible();
            refused = dialog->findChild<QLabel *>("problemLabel")->text();
            edit("inputEdit")->setText(QString::number(most));
            edit("outputEdit")->setText(QString::number(most / 2));
            edit("inoutEdit")->setText(QString::number(most / 2));
            QTest::mouseClick(ok, Qt::LeftButton);
            if (dialog->isVisible())
                dialog->close();
        };
        answer();
    });
    menuAction(window.get(), "New")->trigger();
    QVERIFY(stayed);
    QCOMPARE(refused, QString("Input Ports: 1001 is too many: a new design takes at most 1000 ports of each kind."));
    QCOMPARE(tab()->tabText(tab()->currentIndex()), QString("wide"));

    // Inputs on the left, outputs and inouts on the right, a step of at
    // least a port's length apart, all within the design's edge.
    const QList<Vyport *> ports = top()->realPorts();
    QCOMPARE(ports.size(), 2 * most);
    QSet<QString> names;
    QMap<QString, QList<qreal>> ys;
    for (Vyport *port : ports) {
        names.insert(port->name());
        ys[port->side] << port->y();
        QVERIFY(port->y() > 0 && port->y() + port->rect.height() < top()->rect.height());
        QCOMPARE(port->x(), port->side == "left" ? -10.0 : top()->rect.width() - 10);
    }
    QCOMPARE(names.size(), 2 * most);
    QCOMPARE(ys.keys(), (QStringList{"left", "right"}));
    for (QList<qreal> &side : ys) {
        QCOMPARE(side.size(), most);
        std::sort(side.begin(), side.end());
        for (int i = 1; i < side.size(); ++i)
            QVERIFY2(side.at(i) - side.at(i - 1) >= 20, qPrintable(QString::number(i)));
    }
    QCOMPARE(top()->rect.width(), 900.0);
    QCOMPARE(top()->rect.height(), (most + 2) * 25.0);
}

QTEST_MAIN(TestNewDesign)
#include "tst_newdesign.moc"
