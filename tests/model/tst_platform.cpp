#include <QtTest>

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
};

void TestPlatform::dataDirectory()
{
    const QByteArray saved = qgetenv("VYREX_DATA_DIR");
    qputenv("VYREX_DATA_DIR", "/tmp/somewhere");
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
    QTest::newRow("bin falls back to the PATH") << "bin/sh" << "path";
    QTest::newRow("bare name from the PATH") << "sh" << "path";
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

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
