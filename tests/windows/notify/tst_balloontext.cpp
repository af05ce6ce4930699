// How a notice is fitted into a balloon's fixed title and text room.
#include "balloontext_win.h"

#include <QTest>

// Qt Test runs each _data slot first, then its test once per row. One pair pins exact wording, the
// other checks only the limits over many lengths.
class TestBalloonText : public QObject {
    Q_OBJECT

private slots:
    void wording_data();
    void wording();
    void neverEmptyNorTooLong_data();
    void neverEmptyNorTooLong();
};

namespace {

// A single UTF-16 unit, so a cut text has room for textRoom - 1 units before it.
const QString ellipsis(QChar(0x2026));
// "😀" is one character in two UTF-16 units.
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

void TestBalloonText::wording_data() {
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString longSummary = QStringLiteral("5 apps are down: Atlas Shop, Harbor Tracker, "
                                               "Fjord Chat, Larch Wiki and 1 more");
    // Guards the row below that uses it: a summary that fitted the title would not test the move
    // into the text.
    QVERIFY(longSummary.size() > BalloonText::titleRoom);

    // With no body the summary moves down and the title stays empty, because the text must not be.
    QTest::newRow("summary alone is the text")
        << "Atlas Shop is down (503)" << "" << "" << "Atlas Shop is down (503)";
    QTest::newRow("summary and body")
        << "Atlas Shop is down (503)" << "Fjord Chat is up again (87 ms)"
        << "Atlas Shop is down (503)" << "Fjord Chat is up again (87 ms)";
    QTest::newRow("summary that just fits the title")
        << QString(BalloonText::titleRoom, u'a') << "body"
        << QString(BalloonText::titleRoom, u'a') << "body";
    // An overlong summary is not shortened to fit the title; it leaves the title empty and becomes
    // the first line of the text.
    QTest::newRow("summary too long for the title goes into the text")
        << longSummary << "Fjord Chat is up again (87 ms)"
        << "" << longSummary + "\nFjord Chat is up again (87 ms)";
    QTest::newRow("text that just fits")
        << QString(BalloonText::textRoom, u'x') << "" << "" << QString(BalloonText::textRoom, u'x');
    // textRoom - 1 letters plus the ellipsis fill the room exactly.
    QTest::newRow("text one too long is cut with an ellipsis")
        << QString(BalloonText::textRoom + 1, u'x') << "" << ""
        << QString(BalloonText::textRoom - 1, u'x') + ellipsis;
    // Keeping textRoom - 1 units would take the x's and half of the emoji's surrogate pair. The
    // whole emoji goes instead, so the result is one unit shorter than the room.
    QTest::newRow("cut never splits a character")
        << QString(BalloonText::textRoom - 2, u'x') + emoji + "tail" << "" << ""
        << QString(BalloonText::textRoom - 2, u'x') + ellipsis;
    // The cut at textRoom - 1 leaves two of the three spaces at the end; they go too, and the
    // result is textRoom - 2 units long.
    QTest::newRow("cut drops the spaces before the ellipsis")
        << QString(BalloonText::textRoom - 3, u'x') + "   more" << "" << ""
        << QString(BalloonText::textRoom - 3, u'x') + ellipsis;
}

void TestBalloonText::wording() {
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const BalloonText balloon = BalloonText::of(Notice{summary, body});
    QCOMPARE(balloon.title, title);
    QCOMPARE(balloon.text, text);
}

void TestBalloonText::neverEmptyNorTooLong_data() {
    QTest::addColumn<int>("summaryLength");
    QTest::addColumn<int>("bodyLength");
    // Four summary lengths by four body lengths give 16 rows, on both sides of the title limit.
    // The summary is never empty; only the body may be.
    for (const int summary : {1, BalloonText::titleRoom, BalloonText::titleRoom + 1, 400})
        for (const int body : {0, 1, BalloonText::textRoom, 400})
            QTest::addRow("summary %d, body %d", summary, body) << summary << body;
}

// The shell shows nothing for an empty text and would cut a too long one anywhere.
void TestBalloonText::neverEmptyNorTooLong() {
    QFETCH(int, summaryLength);
    QFETCH(int, bodyLength);

    const BalloonText balloon =
        BalloonText::of(Notice{QString(summaryLength, u's'), QString(bodyLength, u'b')});
    QVERIFY(!balloon.text.isEmpty());
    // size() counts UTF-16 units, the measure both rooms use here, not visible characters.
    QVERIFY(balloon.title.size() <= BalloonText::titleRoom);
    QVERIFY(balloon.text.size() <= BalloonText::textRoom);
}

// Only strings are compared, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestBalloonText)
#include "tst_balloontext.moc"
