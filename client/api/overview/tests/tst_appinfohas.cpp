/*
 * Decodes small app objects and checks which platform keys AppInfo::has accepts. The data rows
 * hold raw JSON members, which the test splices into a fixed object with a name and a slug before
 * asking for the key.
 */
#include "appinfo.h"

#include <QTest>

#include <nlohmann/json.hpp>

class AppInfoHasTest : public QObject {
    Q_OBJECT

private slots:
    void has_data() {
        QTest::addColumn<QByteArray>("platforms"); // members besides name and slug
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");

        QTest::newRow("all, no platforms") << QByteArray() << "all" << true;
        // Matching is case-sensitive: "Web" is not "web", and a key that names no platform holds
        // even for an app without platforms.
        QTest::newRow("unknown key") << QByteArray() << "Web" << true;
        QTest::newRow("empty key") << QByteArray() << "" << true;
        // Presence decides, not content: an empty text counts, while null counts as missing.
        QTest::newRow("web empty text") << QByteArray(R"("web":"")") << "web" << true;
        QTest::newRow("web missing") << QByteArray(R"("mobile":"iOS")") << "web" << false;
        QTest::newRow("web null") << QByteArray(R"("web":null)") << "web" << false;
        QTest::newRow("mobile") << QByteArray(R"("mobile":"iOS")") << "mobile" << true;
        QTest::newRow("desktop") << QByteArray(R"("desktop":"Linux")") << "desktop" << true;
        QTest::newRow("desktop missing") << QByteArray(R"("other":"CLI")") << "desktop" << false;
        QTest::newRow("other") << QByteArray(R"("other":"CLI")") << "other" << true;
        QTest::newRow("other missing") << QByteArray(R"("desktop":"x")") << "other" << false;
    }

    void has() {
        QFETCH(QByteArray, platforms);
        QFETCH(QString, key);
        QFETCH(bool, expected);

        QByteArray text = R"({"name":"Ledger","slug":"ledger")";
        // The comma comes only with members, as {"name":"Ledger","slug":"ledger",} would not
        // parse.
        if (!platforms.isEmpty())
            text += ',' + platforms;
        text += '}';
        const AppInfo app = AppInfo::fromJson(nlohmann::json::parse(text.toStdString()));
        QCOMPARE(app.has(key), expected);
    }
};

QTEST_GUILESS_MAIN(AppInfoHasTest)
#include "tst_appinfohas.moc"
