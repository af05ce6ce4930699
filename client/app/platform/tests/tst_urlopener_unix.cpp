// Opening an address through the desktop's handler, as the program does on Linux
// (QDesktopServices, which runs xdg-open). The xdg-open found first on PATH is a probe that
// records the arguments it was given.
#include "platformservices.h"
#include "urlopener.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

class TestUrlOpenerUnix : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString log_;

    QStringList opened() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        log_ = dir_.filePath(QStringLiteral("opened"));
        QFile probe(dir_.filePath(QStringLiteral("xdg-open")));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >>\"$VERDAN_OPENED\"\n");
        probe.close();
        QVERIFY(probe.setPermissions(probe.permissions() | QFile::ExeOwner));
        qputenv("VERDAN_OPENED", log_.toLocal8Bit());
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + qgetenv("PATH"));
        registerPlatformServices();
    }
    void init() { QFile::remove(log_); }

    void handsWebAddressesToTheDesktop_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("handed");
        QTest::newRow("https") << QStringLiteral("https://atlas.example/shop/")
                               << QStringLiteral("https://atlas.example/shop/");
        QTest::newRow("http, with a query") << QStringLiteral("http://atlas.example/d?a=1&b=2")
                                            << QStringLiteral("http://atlas.example/d?a=1&b=2");
        // URI schemes are case-insensitive: QUrl keeps them in lower case.
        QTest::newRow("capital scheme")
            << QStringLiteral("HTTPS://atlas.example/") << QStringLiteral("https://atlas.example/");
    }
    void handsWebAddressesToTheDesktop() {
        QFETCH(QString, address);
        QFETCH(QString, handed);
        QVERIFY(UrlOpener::open(address));
        QTRY_COMPARE(opened(), QStringList{handed});
    }

    // The addresses come from the service: a local file, a custom handler or a script would be
    // run or opened by whatever the desktop has registered for it.
    void opensNothingElse_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("desktop entry")
            << QStringLiteral("file:///usr/share/applications/x.desktop");
        QTest::newRow("another program's scheme") << QStringLiteral("verdan-other:run?x=1");
        QTest::newRow("ssh") << QStringLiteral("ssh://atlas.example");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
    }
    void opensNothingElse() {
        QFETCH(QString, address);
        QVERIFY(!UrlOpener::open(address));
        // A web address opened after it is the first thing the probe sees.
        QVERIFY(UrlOpener::open(QStringLiteral("https://atlas.example/")));
        QTRY_VERIFY(!opened().isEmpty());
        QCOMPARE(opened(), QStringList{QStringLiteral("https://atlas.example/")});
    }

    void refusesWhatIsNotAUri() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, UrlOpener::open(QStringLiteral("/a/b")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, UrlOpener::open(QString()));
    }
};

QTEST_MAIN(TestUrlOpenerUnix)
#include "tst_urlopener_unix.moc"
