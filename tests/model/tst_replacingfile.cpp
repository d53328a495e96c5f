// A file the tool writes over keeps the mode, owner and group of the one it
// replaces, and one whose mode grants no one writing is not written over,
// even by root (as the tool runs in its set-up and in CI).
#include <QtTest>

#include "filestamp.h"
#include "replacingfile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Replaces the file through ReplacingFile; false when it refused or failed.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr)
{
    ReplacingFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (error)
        *error = file.errorString();
    return written;
}
} // namespace

class TestReplacingFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenOver_data();
    void writtenOver();
    void keepsOwnerAndGroup();
    void newFile();

private:
    QTemporaryDir dir;
};

void TestReplacingFile::writtenOver_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("written");
    // QSaveFile alone gives these back with the writer's rights added.
    QTest::newRow("0444, read by all: refused") << 0444 << false;
    QTest::newRow("0400, read by its owner: refused") << 0400 << false;
    QTest::newRow("0640 kept") << 0640 << true;
    QTest::newRow("0604 kept") << 0604 << true;
    QTest::newRow("0755 kept") << 0755 << true;
    QTest::newRow("0620, written by its group only: kept") << 0620 << true;
    QTest::newRow("2775, set-group-id: kept") << 02775 << true;
}

void TestReplacingFile::writtenOver()
{
    QFETCH(int, mode);
    QFETCH(bool, written);
    const QString path = dir.filePath(QString::number(mode, 8) + ".dat");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    QCOMPARE(modeOf(path), mode);

    QString error;
    QCOMPARE(replace(path, "new", &error), written);
    QCOMPARE(bytesOf(path), written ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(modeOf(path), mode);
    if (!written) {
        QCOMPARE(error, "the file grants no write permission (mode " + QString::number(mode, 8).rightJustified(4, '0')
                            + ")");
        QCOMPARE(ReplacingFile::refusal(path), error);
        // Nothing is left beside it either.
        QCOMPARE(QDir(dir.path()).entryList({QFileInfo(path).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    } else {
        QCOMPARE(ReplacingFile::refusal(path), QString());
    }
}

// Root writing over a user's file leaves it the user's: written as root's
// own, a file of mode 0644 would no longer be the user's to change.
void TestReplacingFile::keepsOwnerAndGroup()
{
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString path = dir.filePath("owned.dat");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
    QVERIFY(replace(path, "new"));
    struct stat info;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    QCOMPARE(bytesOf(path), QByteArray("new"));
    QCOMPARE(int(info.st_uid), 65534);
    QCOMPARE(int(info.st_gid), 65534);
    QCOMPARE(int(info.st_mode & 07777), 0664);
}

// A file that was not there gets the mode every new file gets.
void TestReplacingFile::newFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString path = dir.filePath("new.dat");
    QVERIFY(replace(path, "new"));
    QCOMPARE(bytesOf(path), QByteArray("new"));
    QCOMPARE(modeOf(path), int(0666 & ~mask));
}

QTEST_GUILESS_MAIN(TestReplacingFile)
#include "tst_replacingfile.moc"
