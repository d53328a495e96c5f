/*
 * Tests the FPGA settings dialog against the settings file that FpgaSettings reads and writes. It
 * checks which vendor and software pair the dialog shows for a given file, how its two combo boxes
 * stay paired, and that only OK writes the file. init and cleanup remove the file and reset the
 * global dataDir, so each test starts with no file and unwritableFolder can point dataDir
 * somewhere unusable. The modal tests queue their clicks with a zero-length single shot, which
 * runs once exec() has started its own event loop.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "fpgadialog.h"
#include "fpgasettings.h"
#include "globals.h"
#include "platform.h"

class TestFpgaDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void looks();
    void preset_data();
    void preset();
    void linkedLists();
    void okWritesFile_data();
    void okWritesFile();
    void cancelWritesNothing();
    void unwritableFolder();

private:
    static QComboBox *combo(FPGADialog &d, const char *name) { return d.findChild<QComboBox *>(name); }
    static QPushButton *button(FPGADialog &d, const char *name) { return d.findChild<QPushButton *>(name); }
    static QByteArray fileBytes();
};

void TestFpgaDialog::init()
{
    // Starts from the platform's data folder, created if missing, with no settings file left over
    // from the test before.
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    QFile::remove(FpgaSettings::filePath());
}

void TestFpgaDialog::cleanup()
{
    QFile::remove(FpgaSettings::filePath());
    // Undoes unwritableFolder's change, so later tests use the real folder.
    dataDir = Platform::dataDirectory();
}

QByteArray TestFpgaDialog::fileBytes()
{
    QFile f(FpgaSettings::filePath());
    // An empty array means the file could not be opened, which the tests treat like no file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestFpgaDialog::looks()
{
    bool saved = false;
    FPGADialog d("ignored", "ignored", &saved);
    QVERIFY(!d.parent());
    QCOMPARE(d.windowTitle(), QString("Configure FPGA settings"));
    QCOMPARE(d.size(), QSize(580, 300));
    QCOMPARE(d.findChild<QLabel *>("vendorLabel")->text(), QString("FPGA Vendor  :"));
    QCOMPARE(d.findChild<QLabel *>("softwareLabel")->text(), QString("FPGA Software:"));
    QCOMPARE(button(d, "okButton")->text(), QString("  &OK  "));
    QCOMPARE(button(d, "cancelButton")->text(), QString("&Cancel"));
    QComboBox *vendor = combo(d, "vendorCombo");
    QComboBox *software = combo(d, "softwareCombo");
    QCOMPARE(vendor->count(), 2);
    QCOMPARE(vendor->itemText(0), QString("Xilinx"));
    QCOMPARE(vendor->itemText(1), QString("Altera"));
    QCOMPARE(software->count(), 2);
    QCOMPARE(software->itemText(0), QString("Vivado"));
    QCOMPARE(software->itemText(1), QString("Quartus"));
    QCOMPARE(vendor->maximumWidth(), 250);
    QCOMPARE(software->maximumWidth(), 250);
    QCOMPARE(button(d, "okButton")->maximumWidth(), 300);
    QCOMPARE(button(d, "cancelButton")->maximumWidth(), 300);
    // The error label exists from the start but stays hidden until a save fails.
    QVERIFY(!d.findChild<QLabel *>("errorLabel")->isVisibleTo(&d));
}

void TestFpgaDialog::preset_data()
{
    QTest::addColumn<QByteArray>("file"); // raw bytes; empty for no file
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");

    // Serialises the map with QDataStream to make one row's file contents.
    auto map = [](const QMap<QString, QString> &m) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << m;
        return b;
    };
    QTest::newRow("no file") << QByteArray() << "Xilinx" << "Vivado";
    QTest::newRow("Xilinx Vivado") << map({{"Vendor:", "Xilinx"}, {"Software:", "Vivado"}}) << "Xilinx" << "Vivado";
    QTest::newRow("Altera Quartus") << map({{"Vendor:", "Altera"}, {"Software:", "Quartus"}}) << "Altera"
                                    << "Quartus";
    // A software name that matches no entry gives the first pair.
    QTest::newRow("Xilinx ISE stays Xilinx") << map({{"Vendor:", "Xilinx"}, {"Software:", "ISE"}}) << "Xilinx"
                                             << "Vivado";
    // Without a Software key, the vendor alone picks the pair.
    QTest::newRow("Altera without Software key") << map({{"Vendor:", "Altera"}}) << "Altera" << "Quartus";
    QTest::newRow("Xilinx without Software key") << map({{"Vendor:", "Xilinx"}}) << "Xilinx" << "Vivado";
    // Values are matched exactly: padded names match nothing, so the first pair remains.
    QTest::newRow("trimmed values") << map({{"Vendor:", " Altera "}, {"Software:", "Vivado "}}) << "Xilinx"
                                    << "Vivado";
    // When the keys disagree, the software wins and brings its own vendor.
    QTest::newRow("the tool decides") << map({{"Vendor:", "Xilinx"}, {"Software:", "Quartus"}}) << "Altera"
                                      << "Quartus";
    QTest::newRow("only location and speed") << map({{"Location:", "x"}, {"Speed:", "-1"}}) << "Xilinx"
                                             << "Vivado";
    // Unreadable or cut-short contents fall back to the first pair.
    QTest::newRow("damaged file") << QByteArray::fromHex("00000002000000") << "Xilinx" << "Vivado";
    QTest::newRow("truncated Altera file") << map({{"Vendor:", "Altera"}, {"Software:", "Quartus"}}).left(40)
                                           << "Xilinx" << "Vivado";
}

void TestFpgaDialog::preset()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    // An empty row writes no file at all.
    if (!file.isEmpty()) {
        QFile f(FpgaSettings::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    bool saved = false;
    // Every row passes the second pair to the constructor, yet with no file the first pair is
    // shown: only the file decides.
    FPGADialog d("Altera", "Quartus", &saved);
    QCOMPARE(d.vendor(), vendor);
    QCOMPARE(d.software(), software);
    // Whatever the file holds, the two combos show the same index.
    QCOMPARE(combo(d, "vendorCombo")->currentIndex(), combo(d, "softwareCombo")->currentIndex());
    // Opening the dialog never sets the saved flag.
    QVERIFY(!saved);
}

void TestFpgaDialog::linkedLists()
{
    bool saved = false;
    FPGADialog d(QString(), QString(), &saved);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QComboBox *vendor = combo(d, "vendorCombo");
    QComboBox *software = combo(d, "softwareCombo");

    vendor->setFocus();
    // Changing one combo from the keyboard moves the other to the matching entry.
    QTest::keyClick(vendor, Qt::Key_Down);
    QCOMPARE(d.vendor(), QString("Altera"));
    QCOMPARE(d.software(), QString("Quartus"));

    software->setFocus();
    QTest::keyClick(software, Qt::Key_Up);
    QCOMPARE(d.software(), QString("Vivado"));
    QCOMPARE(d.vendor(), QString("Xilinx"));

    // The slots themselves: index 1 pairs Altera/Quartus, anything else index 0.
    d.vendorchange(1);
    QCOMPARE(vendor->currentIndex(), 1);
    QCOMPARE(software->currentIndex(), 1);
    d.softwarechange(-1);
    QCOMPARE(vendor->currentIndex(), 0);
    QCOMPARE(software->currentIndex(), 0);
    QVERIFY(!saved);
    // Changes of selection alone leave no file behind.
    QVERIFY(!QFile::exists(FpgaSettings::filePath()));
}

void TestFpgaDialog::okWritesFile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");
    QTest::newRow("default Xilinx Vivado") << 0 << "Xilinx" << "Vivado";
    QTest::newRow("Altera Quartus") << 1 << "Altera" << "Quartus";
}

void TestFpgaDialog::okWritesFile()
{
    QFETCH(int, index);
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    // Keys that only the file held are gone after the save.
    QVERIFY(FpgaSettings::write({{"Location:", "A1"}, {"Speed:", "-3"}}));

    bool saved = false;
    FPGADialog d(QString(), QString(), &saved);
    bool wasSaved = true;
    // Runs inside d.exec()'s event loop once the dialog is up. The flag is read before the click,
    // so the test can tell that OK is what set it.
    QTimer::singleShot(0, &d, [&] {
        combo(d, "vendorCombo")->setCurrentIndex(index);
        wasSaved = saved;
        QTest::mouseClick(button(d, "okButton"), Qt::LeftButton);
    });
    d.exec();
    QVERIFY(!wasSaved);
    QVERIFY(saved);
    // OK also closes the dialog.
    QVERIFY(!d.isVisible());
    QMap<QString, QString> map;
    QVERIFY(FpgaSettings::read(&map));
    QCOMPARE(map, (QMap<QString, QString>{{"Vendor:", vendor}, {"Software:", software}}));
    if (index == 0)
        QCOMPARE(fileBytes().size(), 76);
    // The dialog still reports the choice after it has closed.
    QCOMPARE(d.vendor(), vendor);
}

void TestFpgaDialog::cancelWritesNothing()
{
    const QMap<QString, QString> before{{"Vendor:", "Xilinx"}, {"Software:", "ISE"}, {"Speed:", "-1"}};
    QVERIFY(FpgaSettings::write(before));
    // Raw bytes, so the test can show later that the file is untouched down to the byte.
    const QByteArray bytes = fileBytes();

    bool saved = false;
    FPGADialog d(QString(), QString(), &saved);
    QTimer::singleShot(0, &d, [&] {
        // Switches to the second pair first, so any write on cancel would show in the file.
        combo(d, "vendorCombo")->setCurrentIndex(1);
        QTest::mouseClick(button(d, "cancelButton"), Qt::LeftButton);
    });
    d.exec();
    QVERIFY(!saved);
    QVERIFY(!d.isVisible());
    QCOMPARE(fileBytes(), bytes);

    // Closing the window is no confirmation either.
    QFile::remove(FpgaSettings::filePath());
    FPGADialog e(QString(), QString(), &saved);
    // close() ends exec() without OK or Cancel.
    QTimer::singleShot(0, &e, [&] { e.close(); });
    e.exec();
    QVERIFY(!saved);
    QVERIFY(!QFile::exists(FpgaSettings::filePath()));
}

void TestFpgaDialog::unwritableFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QFile blocker(tmp.path() + "/blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // blocker is a plain file, so no folder can be made beneath it and the save has to fail.
    dataDir = tmp.path() + "/blocker/Vyrex/";

    bool saved = false;
    FPGADialog d(QString(), QString(), &saved);
    bool stayedOpen = false;
    QString shown;
    QTimer::singleShot(0, &d, [&] {
        QTest::mouseClick(button(d, "okButton"), Qt::LeftButton);
        // Read while still inside exec(): a failed save keeps the dialog open.
        stayedOpen = d.isVisible();
        QLabel *error = d.findChild<QLabel *>("errorLabel");
        // shown stays empty unless the label is visible, and then the startsWith check below
        // fails.
        if (error->isVisible())
            shown = error->text();
        // Cancel is needed to leave exec() after the failed OK.
        QTest::mouseClick(button(d, "cancelButton"), Qt::LeftButton);
    });
    // The failed save must log a warning that contains this text; the test fails if it is not
    // logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FPGA settings not saved"));
    d.exec();
    QVERIFY(stayedOpen);
    QVERIFY(!saved);
    QVERIFY2(shown.startsWith("Could not save the FPGA settings: "), qPrintable(shown));
    QVERIFY(!QFileInfo::exists(tmp.path() + "/blocker/Vyrex"));
}

QTEST_MAIN(TestFpgaDialog)
#include "tst_fpgadialog.moc"
