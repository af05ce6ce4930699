/*
 * Checks how bodyText turns the bytes of an answer into text, given an optional Content-Type
 * value. The rows of one table cover the default charset per media type, charset names and their
 * aliases, malformed bytes and headers that can't be parsed. Each row says whether decoding
 * succeeds and, if so, which text results.
 */
#include "charset.h"

#include <QTest>

class TestCharset : public QObject {
    Q_OBJECT
private slots:
    void bodyText_data();
    void bodyText();
};

void TestCharset::bodyText_data() {
    QTest::addColumn<bool>("hasHeader");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QString>("text");

    // The same word in two encodings. The UTF-8 form ends in the two bytes C3 A9; read as
    // ISO-8859-1 they become two characters, the mojibake text. So a row with the UTF-8 body shows
    // by its result which decoder ran.
    const QByteArray utf8 = "caf\xc3\xa9";
    const QByteArray latin1 = "caf\xe9";
    const QString cafe = QStringLiteral("caf\u00e9");
    const QString mojibake = QStringLiteral("caf\u00c3\u00a9");

    QTest::newRow("no header is ISO-8859-1") << false << QByteArray() << utf8 << true << mojibake;
    QTest::newRow("json without charset is UTF-8") << true << QByteArray("application/json") << utf8
                                                   << true << cafe;
    QTest::newRow("json media type is case-blind")
        << true << QByteArray("Application/JSON") << utf8 << true << cafe;
    QTest::newRow("text without charset is ISO-8859-1")
        << true << QByteArray("text/plain") << utf8 << true << mojibake;
    QTest::newRow("utf-8 parameter") << true << QByteArray("text/plain; charset=utf-8") << utf8
                                     << true << cafe;
    QTest::newRow("quoted parameter, upper case")
        << true << QByteArray("text/plain;CHARSET=\"UTF-8\"") << utf8 << true << cafe;
    QTest::newRow("utf-8 alias csUTF8") << true << QByteArray("text/html; charset=csUTF8") << utf8
                                        << true << cafe;
    QTest::newRow("latin1 alias under json")
        << true << QByteArray("application/json; charset=latin1") << latin1 << true << cafe;
    QTest::newRow("latin1 alias ISO_8859-1:1987, quoted")
        << true << QByteArray("text/plain; charset=\"ISO_8859-1:1987\"") << latin1 << true << cafe;
    QTest::newRow("latin1 alias IBM819") << true << QByteArray("text/plain; charset=IBM819")
                                         << latin1 << true << cafe;
    // The fallback wins over the JSON default: as UTF-8 the lone byte E9 would be malformed and
    // the row would fail.
    QTest::newRow("unknown charset falls back to ISO-8859-1")
        << true << QByteArray("application/json; charset=windows-1252") << latin1 << true << cafe;
    QTest::newRow("ascii") << true << QByteArray("text/plain; charset=us-ascii")
                           << QByteArray("{\"a\":1}") << true << QStringLiteral("{\"a\":1}");
    // A charset that is known gets no fallback. ASCII ends at 127, so the byte E9 fails the whole
    // body instead of being replaced.
    QTest::newRow("ascii alias ANSI_X3.4-1968, byte above 127")
        << true << QByteArray("application/json; charset=ANSI_X3.4-1968") << latin1 << false
        << QString();
    QTest::newRow("ascii alias us, byte above 127")
        << true << QByteArray("text/plain; charset=us") << utf8 << false << QString();
    QTest::newRow("malformed utf-8") << true << QByteArray("application/json") << latin1 << false
                                     << QString();
    // C0 AF would spell "/" (2F) in two bytes where one is enough; UTF-8 forbids such forms.
    QTest::newRow("overlong utf-8") << true << QByteArray("application/json")
                                    << QByteArray("\xc0\xaf") << false << QString();
    // These three bytes would be U+D800, half of a surrogate pair, which is not a character of its
    // own.
    QTest::newRow("utf-8 surrogate") << true << QByteArray("application/json")
                                     << QByteArray("\xed\xa0\x80") << false << QString();
    // E2 announces three bytes and only two are there. The valid "ab" before it does not save the
    // body.
    QTest::newRow("truncated utf-8") << true << QByteArray("application/json")
                                     << QByteArray("ab\xe2\x82") << false << QString();
    QTest::newRow("four-byte utf-8") << true << QByteArray("application/json")
                                     << QByteArray("\xf0\x9f\x98\x80") << true
                                     << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("empty parameter is allowed")
        << true << QByteArray("application/json;") << utf8 << true << cafe;
    // An empty value is not the same as no header: the first row passes no value at all and
    // decodes, this one passes an empty one and fails.
    QTest::newRow("empty header cannot be parsed") << true << QByteArray("") << utf8 << false
                                                   << QString();
    QTest::newRow("no subtype") << true << QByteArray("application") << utf8 << false << QString();
    QTest::newRow("parameter without value")
        << true << QByteArray("application/json; charset") << utf8 << false << QString();
    QTest::newRow("missing separator")
        << true << QByteArray("application/json charset=utf-8") << utf8 << false << QString();
    QTest::newRow("unterminated quote")
        << true << QByteArray("text/plain; charset=\"utf-8") << utf8 << false << QString();
}

void TestCharset::bodyText() {
    QFETCH(bool, hasHeader);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    QFETCH(QString, text);

    // The leading :: is needed because the test slot of the same name hides the free function
    // here.
    const auto result =
        ::bodyText(hasHeader ? std::optional<QByteArray>(contentType) : std::nullopt, body);
    // On failure there is no text to compare, so the rows that don't decode leave that column
    // empty.
    QCOMPARE(result.has_value(), decodes);
    if (result)
        QCOMPARE(QString::fromStdString(*result), text);
}

QTEST_GUILESS_MAIN(TestCharset)
#include "tst_charset.moc"
