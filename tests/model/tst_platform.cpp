/*
 * Checks the Platform helpers against the real process environment: where the data folder comes
 * from, how a program name resolves against a local bin folder and the PATH, and how web addresses
 * and library pages are stored in the INI settings file. Each test puts back what it changes,
 * because the settings file outlives the run and the next run starts by expecting empty values.
 */
#include <QtTest>
#include <QSettings>

#include "globals.h"
#include "platform.h"

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dataDirectory();
    void resolveProgram_data();
    void resolveProgram();
    void webAddress();
    void libraryPages();
};

void TestPlatform::dataDirectory()
{
    const QByteArray saved = qgetenv("VYREX_DATA_DIR");
    qputenv("VYREX_DATA_DIR", "/tmp/somewhere");
    // The variable has no trailing slash but the result does, so one is appended: "/tmp/somewhere"
    // gives "/tmp/somewhere/".
    QCOMPARE(Platform::dataDirectory(), QString("/tmp/somewhere/"));
    qunsetenv("VYREX_DATA_DIR");
    const QString standard = Platform::dataDirectory();
    QVERIFY(standard.endsWith("/Vyrex/"));
    QVERIFY(QDir::isAbsolutePath(standard));
    QVERIFY(!standard.startsWith("C:"));
    qputenv("VYREX_DATA_DIR", saved);
}

void TestPlatform::resolveProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected"); // "local", "path" or "" for none
    QTest::newRow("local bin wins") << "bin/tool" << "local";
    // No local bin/sh exists, so only the file name sh is looked up on the PATH, the same way the
    // expected value is computed below.
    QTest::newRow("bin falls back to the PATH") << "bin/sh" << "path";
    QTest::newRow("bare name from the PATH") << "sh" << "path";
    // A top-level tool file does exist in the working folder, yet a name without a folder is
    // expected to be searched only on the PATH.
    QTest::newRow("bare name ignores the working folder") << "tool" << "";
    QTest::newRow("missing everywhere") << "bin/no-such-program-here" << "";
}

void TestPlatform::resolveProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = QDir::currentPath();
    // resolveProgram is given relative paths, so the temporary folder must be current; the old
    // folder is restored right after the call.
    QDir::setCurrent(dir.path());
    QDir().mkpath("bin");
    for (const QString &name : {QString("bin/tool"), QString("tool")}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString got = Platform::resolveProgram(program);
    QDir::setCurrent(saved);
    // Expected values are computed, not written out, since the temporary folder and the place of
    // sh differ per machine.
    if (expected == "local")
        QCOMPARE(got, QDir(dir.path()).absoluteFilePath(program));
    else if (expected == "path")
        QCOMPARE(got, QStandardPaths::findExecutable(QFileInfo(program).fileName()));
    else
        QVERIFY2(got.isEmpty(), qPrintable(got));
}

void TestPlatform::webAddress()
{
    QCOMPARE(Platform::webAddress("site"), QString());
    Platform::setWebAddress("site", "http://127.0.0.1:1");
    QCOMPARE(Platform::webAddress("site"), QString("http://127.0.0.1:1"));
    Platform::setWebAddress("site", QString());
}

void TestPlatform::libraryPages()
{
    QVERIFY(Platform::libraryPages().isEmpty());
    // The second name holds a comma, a space and an equals sign, all meaningful in INI files, to
    // check they come back unchanged.
    Platform::setLibraryPages({{"lib", "/data/lib"}, {"My, lib=2", "/data/a folder"}, {"z", "/z"}});
    Platform::setWebAddress("help", "http://127.0.0.1:2");

    // The settings file itself, as the next run of the program reads it.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vyrex/Vyrex.conf";
    {
        QSettings next(file, QSettings::IniFormat);
        // The list is a QSettings array: a size key plus entries numbered from 1, so the second
        // entry is libraries/2.
        QCOMPARE(next.value("libraries/size").toInt(), 3);
        QCOMPARE(next.value("libraries/2/name").toString(), QString("My, lib=2"));
        QCOMPARE(next.value("libraries/2/folder").toString(), QString("/data/a folder"));
        QCOMPARE(next.value("web/help").toString(), QString("http://127.0.0.1:2"));
    }
    const QList<Platform::LibraryPage> pages = Platform::libraryPages();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(0).name, QString("lib"));
    QCOMPARE(pages.at(1).folder, QString("/data/a folder"));
    QCOMPARE(pages.at(2).name, QString("z"));

    // A shorter list leaves nothing of the longer one; the web keys stay.
    Platform::setLibraryPages({{"z", "/z"}});
    QSettings next(file, QSettings::IniFormat);
    QCOMPARE(next.value("libraries/size").toInt(), 1);
    // The shorter write must remove entries past the new size, not only lower libraries/size.
    QVERIFY(!next.contains("libraries/2/name"));
    QCOMPARE(Platform::libraryPages().size(), 1);
    QCOMPARE(Platform::libraryPages().first().folder, QString("/z"));
    QCOMPARE(Platform::webAddress("help"), QString("http://127.0.0.1:2"));
    // Both keys are emptied so the next run's first checks find nothing.
    Platform::setLibraryPages({});
    Platform::setWebAddress("help", QString());
    QVERIFY(Platform::libraryPages().isEmpty());
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
