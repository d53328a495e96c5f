/*
 * Tests FpgaSettings, which keeps a string map in a settings.dat file under the global dataDir in
 * QDataStream form. init points dataDir at the platform data folder, creates it and removes any
 * old file; cleanup removes the file and resets dataDir after tests that moved it to temporary
 * folders. The tests cover round trips, the exact byte layout, damaged or oversized files, paths
 * that are not plain files, failed writes that must keep the old content and the file mode across
 * rewrites.
 */
#include <QtTest>

#include "filestamp.h"
#include "fpgasettings.h"
#include "globals.h"
#include "platform.h"

#include <sys/stat.h>

// Raw bytes in the stream format: count, then (key, value) strings.
static QByteArray streamed(const QMap<QString, QString> &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Streams the map with QDataStream's own operator, giving the reference bytes that the damaged
    // rows are cut from or padded onto.
    out << map;
    return bytes;
}

class TestFpgaSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writeThenRead();
    void byteLayout();
    void createsMissingDataFolder();
    void damagedFile_data();
    void damagedFile();
    void notAPlainFile();
    void writeFailureKeepsOldFile();
    void writtenOverKeepsMode_data();
    void writtenOverKeepsMode();
    void valueIsTrimmed();

private:
    void writeRaw(const QByteArray &bytes);
};

void TestFpgaSettings::init()
{
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    QFile::remove(FpgaSettings::filePath());
}

void TestFpgaSettings::cleanup()
{
    QFile::remove(FpgaSettings::filePath());
    dataDir = Platform::dataDirectory();
}

// Writes bytes straight to the settings path, bypassing FpgaSettings, so tests can plant content
// it would never write.
void TestFpgaSettings::writeRaw(const QByteArray &bytes)
{
    QFile f(FpgaSettings::filePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

void TestFpgaSettings::writeThenRead()
{
    QMap<QString, QString> map;
    // With no file, read fails and leaves the map empty.
    QVERIFY(!FpgaSettings::read(&map));
    QVERIFY(map.isEmpty());

    const QMap<QString, QString> written{{"Vendor:", "Altera"}, {"Software:", "Quartus"}, {"Speed:", "-2"}};
    // A successful write must leave the error text as it was.
    QString error = "untouched";
    QVERIFY(FpgaSettings::write(written, &error));
    QCOMPARE(error, QString("untouched"));
    QVERIFY(FpgaSettings::read(&map));
    QCOMPARE(map, written);
    // The whole file is replaced, no key survives.
    QVERIFY(FpgaSettings::write({{"Vendor:", "Xilinx"}}));
    QVERIFY(FpgaSettings::read(&map));
    QCOMPARE(map, (QMap<QString, QString>{{"Vendor:", "Xilinx"}}));
}

void TestFpgaSettings::byteLayout()
{
    QVERIFY(FpgaSettings::write({{"Vendor:", "Xilinx"}, {"Software:", "Vivado"}}));
    QFile f(FpgaSettings::filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Two entries give a 76-byte file. The expected head is the count word, a length word and the
    // first key as big-endian 16-bit characters built by the loop below.
    QCOMPARE(bytes.size(), 76);
    QByteArray head = QByteArray::fromHex("00000002" "0000000e");
    const QString vendor = "Vendor:";
    for (const QChar c : vendor) {
        head.append(char(c.unicode() >> 8));
        head.append(char(c.unicode() & 0xff));
    }
    QCOMPARE(bytes.left(head.size()), head);
}

void TestFpgaSettings::createsMissingDataFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Points dataDir at a nested folder that does not exist yet, so write must create every level
    // before settings.dat can land there.
    dataDir = tmp.path() + "/not/yet/there/";
    QVERIFY(FpgaSettings::write({{"Vendor:", "Altera"}}));
    QVERIFY(QFileInfo(tmp.path() + "/not/yet/there/settings.dat").isFile());
    QMap<QString, QString> map;
    QVERIFY(FpgaSettings::read(&map));
    QCOMPARE(map.value("Vendor:"), QString("Altera"));
}

void TestFpgaSettings::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = streamed({{"Vendor:", "Altera"}, {"Software:", "Quartus"}});
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() - 3);
    QTest::newRow("count only") << QByteArray::fromHex("00000002");
    QTest::newRow("trailing bytes") << good + "xx";
    QTest::newRow("odd string length") << QByteArray::fromHex("00000001" "00000003" "004100");
    QTest::newRow("huge count") << QByteArray::fromHex("7fffffff" "00000002" "0041" "00000002" "0042");
    QTest::newRow("huge string length") << QByteArray::fromHex("00000001" "7ffffffe" "0041");
    QTest::newRow("text file") << QByteArray("Vendor: Altera\nSoftware: Quartus\n");
    // This map streams well but holds a 40000-character value, so read must refuse the file on its
    // size alone.
    QTest::newRow("too large") << streamed({{"Vendor:", "Altera"}, {"Pad:", QString(40000, 'x')}});
}

void TestFpgaSettings::damagedFile()
{
    QFETCH(QByteArray, bytes);
    writeRaw(bytes);
    // The map starts with a left-over entry, so each row proves a failed read also clears stale
    // content.
    QMap<QString, QString> map{{"left", "over"}};
    QVERIFY(!FpgaSettings::read(&map));
    QVERIFY(map.isEmpty());
}

void TestFpgaSettings::notAPlainFile()
{
    QMap<QString, QString> map;
    // A folder at the file's path must make read fail and write fail with a message.
    QVERIFY(QDir().mkpath(FpgaSettings::filePath()));
    QVERIFY(!FpgaSettings::read(&map));
    QString error;
    QVERIFY(!FpgaSettings::write({{"Vendor:", "Altera"}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir().rmdir(FpgaSettings::filePath()));

    // A FIFO would block a plain open; it must be passed over at once.
    QCOMPARE(mkfifo(QFile::encodeName(FpgaSettings::filePath()).constData(), 0600), 0);
    QVERIFY(!FpgaSettings::read(&map));
}

void TestFpgaSettings::writeFailureKeepsOldFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A data folder below a plain file cannot be made, whoever runs this.
    QFile blocker(tmp.path() + "/blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dataDir = tmp.path() + "/blocker/data";
    QString error;
    QVERIFY(!FpgaSettings::write({{"Vendor:", "Altera"}}, &error));
    // The error text must name the path that blocked the write.
    QVERIFY(error.contains("blocker"));

    // The old content stays when the new one cannot be put in place.
    dataDir = Platform::dataDirectory();
    const QMap<QString, QString> old{{"Vendor:", "Xilinx"}, {"Software:", "ISE"}};
    QVERIFY(FpgaSettings::write(old));
    // A data folder that stays readable and searchable but not writable stops any new file from
    // being put in place there.
    QVERIFY(QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool failed = !FpgaSettings::write({{"Vendor:", "Altera"}});
    // Write permission comes back before reading, so the read and later tests see a normal folder.
    QVERIFY(QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QMap<QString, QString> map;
    QVERIFY(FpgaSettings::read(&map));
    // Either outcome must leave a whole map, never a mix of old and new keys.
    if (failed)
        QCOMPARE(map, old);
    else // root writes anywhere; then the new content is whole
        QCOMPARE(map, (QMap<QString, QString>{{"Vendor:", "Altera"}}));
}

void TestFpgaSettings::writtenOverKeepsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("written");
    QTest::newRow("0640: written, the mode kept") << 0640 << true;
    // Read-only is the user's "keep these", whoever runs the tool.
    QTest::newRow("0444: not written") << 0444 << false;
}

void TestFpgaSettings::writtenOverKeepsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, written);
    const QMap<QString, QString> old{{"Vendor:", "Xilinx"}, {"Software:", "ISE"}};
    const QMap<QString, QString> next{{"Vendor:", "Altera"}, {"Software:", "Quartus"}};
    QVERIFY(FpgaSettings::write(old));
    const QByteArray path = QFile::encodeName(FpgaSettings::filePath());
    QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);

    QString error;
    QCOMPARE(FpgaSettings::write(next, &error), written);
    // The mode is checked for both rows: a rewrite keeps 0640 instead of taking a default, and a
    // refused write leaves 0444 as it was.
    QCOMPARE(modeOf(FpgaSettings::filePath()), mode);
    QMap<QString, QString> map;
    QVERIFY(FpgaSettings::read(&map));
    QCOMPARE(map, written ? next : old);
    if (!written)
        QCOMPARE(error, QString("the file grants no write permission (mode 0444)"));
    // Leaves the file writable again whichever row ran.
    QVERIFY(::chmod(path.constData(), 0644) == 0);
}

void TestFpgaSettings::valueIsTrimmed()
{
    const QMap<QString, QString> map{{"Software:", " Vivado\t"}};
    // value trims the blanks and tabs around the stored text, and a missing key gives an empty
    // string.
    QCOMPARE(FpgaSettings::value(map, "Software:"), QString("Vivado"));
    QCOMPARE(FpgaSettings::value(map, "Vendor:"), QString());
}

QTEST_GUILESS_MAIN(TestFpgaSettings)
#include "tst_fpgasettings.moc"
