// Sealing of the credential file on Linux: every alteration must fail authentication.
#include "aesgcm.h"

#include <QTest>

class TestAesGcm : public QObject {
    Q_OBJECT
private:
    const QByteArray plain = R"({"username":"ops","password":"pw"})";

private slots:
    void roundTripAndLayout() {
        const QByteArray key = aesgcm::randomKey();
        QCOMPARE(key.size(), aesgcm::keySize);
        const QByteArray sealed = aesgcm::seal(key, plain);
        // One version byte, a 12-byte nonce, the ciphertext and a 16-byte tag: the 34 bytes of
        // plain text seal to 63.
        QCOMPARE(sealed.size(), 1 + 12 + plain.size() + 16);
        QCOMPARE(sealed.at(0), aesgcm::formatVersion);
        QVERIFY(!sealed.contains("ops"));
        QCOMPARE(aesgcm::open(key, sealed), std::optional<QByteArray>(plain));
        // Empty text must come back as an empty value, which differs from the none that a failure
        // gives.
        QCOMPARE(aesgcm::open(key, aesgcm::seal(key, {})), std::optional<QByteArray>(""));

        // A fresh nonce every time: the same text never seals to the same bytes.
        QVERIFY(aesgcm::seal(key, plain) != sealed);
        QVERIFY(aesgcm::randomKey() != key);
    }

    void alterationsFailAuthentication_data() {
        QTest::addColumn<int>("flipAt");    // -1: no flip
        QTest::addColumn<int>("keepBytes"); // -1: keep all
        QTest::addColumn<bool>("otherKey");

        // The offsets follow the layout: byte 0 is the version, 1 to 12 the nonce, 13 to 46 the
        // ciphertext and 47 to 62 the tag, so the tag row flips byte 50.
        QTest::newRow("version byte") << 0 << -1 << false;
        QTest::newRow("nonce") << 5 << -1 << false;
        QTest::newRow("ciphertext") << 13 << -1 << false;
        QTest::newRow("tag") << 1 + 12 + int(plain.size()) + 3 << -1 << false;
        // Keeps 62 of the 63 bytes, which leaves the tag one byte short.
        QTest::newRow("last byte cut") << -1 << 1 + 12 + int(plain.size()) + 15 << false;
        // Even empty text seals to 29 bytes, so 28 cannot hold a header and a tag.
        QTest::newRow("shorter than header and tag") << -1 << 28 << false;
        QTest::newRow("empty") << -1 << 0 << false;
        QTest::newRow("other key") << -1 << -1 << true;
    }

    void alterationsFailAuthentication() {
        QFETCH(int, flipAt);
        QFETCH(int, keepBytes);
        QFETCH(bool, otherKey);

        const QByteArray key = aesgcm::randomKey();
        QByteArray sealed = aesgcm::seal(key, plain);
        // Flipping the lowest bit always changes the byte, whatever its random value.
        if (flipAt >= 0)
            sealed[flipAt] = char(sealed.at(flipAt) ^ 0x01);
        if (keepBytes >= 0)
            sealed.truncate(keepBytes);
        // Each alteration must give none, not altered text or an exception.
        QCOMPARE(aesgcm::open(otherKey ? aesgcm::randomKey() : key, sealed), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestAesGcm)
#include "tst_aesgcm.moc"
