// One decimal and whole numbers, rounded on the exact binary value with halves away from zero.
#include "numberformat.h"

#include <QTest>

class NumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void oneDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("pi") << 3.14159 << "3.1";
        QTest::newRow("whole") << 3.0 << "3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        // 0.05 is stored a little above a half-tenth.
        QTest::newRow("0.05") << 0.05 << "0.1";
        // Exact halves: printf's ties-to-even would give 2.2, 0.2 and 0.8.
        QTest::newRow("2.25 exact half") << 2.25 << "2.3";
        QTest::newRow("0.25 exact half") << 0.25 << "0.3";
        QTest::newRow("0.75 exact half") << 0.75 << "0.8";
        QTest::newRow("-2.25 exact half") << -2.25 << "-2.3";
        // Stored a little below the half: rounds down.
        QTest::newRow("0.15") << 0.15 << "0.1";
        QTest::newRow("0.35") << 0.35 << "0.3";
        // Stored a little above the half: rounds up.
        QTest::newRow("2.35") << 2.35 << "2.4";
        QTest::newRow("9.96 carries") << 9.96 << "10.0";
        QTest::newRow("large") << 123456789.25 << "123456789.3";
        QTest::newRow("no exponent") << 1e20 << "100000000000000000000.0";
        QTest::newRow("tiny negative is zero") << -0.04 << "0.0";
        QTest::newRow("negative") << -3.14159 << "-3.1";
    }
    void oneDecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberformat::oneDecimal(value), text);
    }

    void rounded_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("15.5") << 15.5 << "16";
        QTest::newRow("15.49") << 15.49 << "15";
        QTest::newRow("0.5") << 0.5 << "1";
        QTest::newRow("2.5 (not to even)") << 2.5 << "3";
        QTest::newRow("-2.5") << -2.5 << "-3";
        QTest::newRow("-0.4 is zero") << -0.4 << "0";
        QTest::newRow("103") << 103.0 << "103";
        QTest::newRow("86.6") << 86.6 << "87";
        QTest::newRow("large") << 1e15 << "1000000000000000";
    }
    void rounded() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numberformat::rounded(value), text);
    }
};

QTEST_APPLESS_MAIN(NumberFormatTest)
#include "tst_numberformat.moc"
