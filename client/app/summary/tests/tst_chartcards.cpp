// The RAM and CPU cards: the window, the point lists and every text.
#include "chartcards.h"

#include <QTest>

using namespace std::chrono;
using chartcards::Instant;

namespace {

// A fixed "now" on a whole second, and samples placed relative to it.
const Instant now = Instant(seconds(1'790'000'000));

// The cast drops anything finer than a millisecond, so an instant passed here must be a whole
// millisecond to come back unchanged. `now` less whole minutes always is.
QDateTime at(Instant instant) {
    return QDateTime::fromMSecsSinceEpoch(
        duration_cast<milliseconds>(instant.time_since_epoch()).count(), Sample::localZone());
}

// Rows that leave out `ramGb` get 2, which is where their expected "2.0" comes from.
Sample sample(minutes ago, double ram, std::optional<double> cpu, double ramGb = 2) {
    return Sample(at(now - ago), ram, cpu, ramGb);
}

// The defaults of 8 cores and 16 GB are what the expected subtitles count with when a test passes
// only samples.
Overview overview(QList<Sample> samples, int cores = 8, double totalGb = 16) {
    return Overview({}, cores, totalGb, std::move(samples), true);
}

// The values as text, so that a whole list is compared in one go. QString::number keeps six
// significant digits, enough for the whole numbers used here.
QStringList values(const QList<chartcards::Point> &points) {
    QStringList result;
    for (const chartcards::Point &p : points)
        result << QString::number(p.value);
    return result;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The class is defined in a .cpp file, so its moc output has to be included at the
// end.
class ChartCardsTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the window's start as exclusive: a sample exactly on it is out, and one a microsecond
    // later is in.
    void windowEdges_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<qint64>("offsetUs"); // sample time minus the window's start
        QTest::addColumn<bool>("inside");

        for (const int hours : {1, 6, 24}) {
            // The hours go into the row name so that the three rows stay distinct for each window.
            const QByteArray h = QByteArray::number(hours) + "h ";
            QTest::newRow(h + "at the start") << hours << qint64(0) << false;
            QTest::newRow(h + "a microsecond later") << hours << qint64(1) << true;
            QTest::newRow(h + "a millisecond earlier") << hours << qint64(-1000) << false;
        }
    }
    void windowEdges() {
        QFETCH(int, hours);
        QFETCH(qint64, offsetUs);
        QFETCH(bool, inside);
        // Sample times are whole milliseconds, so move "now" rather than the sample.
        const Instant time = now;
        // Solved backwards from the offset: with 1 h and an offset of 1 us, the clock is the
        // sample's time plus 1 h less 1 us, so the window starts 1 us before the sample.
        const Instant clock = time - microseconds(offsetUs) + hours * 1h;
        const chartcards::Cards cards =
            chartcards::build(overview({Sample(at(time), 40, 10, 2)}), hours, clock);
        QCOMPARE(cards.ram.since, clock - hours * 1h);
        QCOMPARE(cards.ram.points.size(), inside ? 1 : 0);
        QCOMPARE(cards.cpu.points.size(), inside ? 1 : 0);
    }

    void texts_data() {
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<int>("cores");
        QTest::addColumn<double>("totalGb");
        QTest::addColumn<QStringList>("ram"); // current, compact subtitle, full with peak
        QTest::addColumn<QStringList>("cpu");

        QTest::newRow("no samples")
            << QList<Sample>{} << 8 << 16.0
            << QStringList{"\u2013", "Collecting data\u2026", "Collecting data\u2026"}
            << QStringList{"\u2013", "8 cores", "8 cores"};
        // The sample is 25 h old against the 24 h window that texts() uses, so it must read
        // exactly like having no samples.
        QTest::newRow("only samples older than the window")
            << QList<Sample>{sample(25h, 50, 50)} << 8 << 16.0
            << QStringList{"\u2013", "Collecting data\u2026", "Collecting data\u2026"}
            << QStringList{"\u2013", "8 cores", "8 cores"};
        // 37.5 % of 8 cores is 3.0 cores, while the percentage itself is a tie and rounds up to
        // 38.
        QTest::newRow("one sample: peak is the value")
            << QList<Sample>{sample(1min, 41.6, 37.5, 3.14)} << 8 << 16.0
            << QStringList{"42%", "3.1 / 16 GB", "Used 3.1 GB / 16 GB \u00b7 peak 42%"}
            << QStringList{"38%", "3.0 of 8 cores", "Used 3.0 of 8 cores \u00b7 peak 38%"};
        // The peak sits in the middle sample, so taking the first or the last value for it would
        // fail. The current 20 % of 8 cores makes 1.6.
        QTest::newRow("peak over the window, current from the last")
            << QList<Sample>{sample(3min, 20, 10), sample(2min, 86.6, 90), sample(1min, 42, 20)}
            << 8 << 16.0
            << QStringList{"42%", "2.0 / 16 GB", "Used 2.0 GB / 16 GB \u00b7 peak 87%"}
            << QStringList{"20%", "1.6 of 8 cores", "Used 1.6 of 8 cores \u00b7 peak 90%"};
        // RAM reads the newest sample while CPU goes back to the one three minutes old: 50 % of 4
        // cores is 2.0. The total of 15.5 GB is a tie and rounds up to 16.
        QTest::newRow("CPU falls back to the last sample that has one")
            << QList<Sample>{sample(3min, 20, 50), sample(2min, 30, std::nullopt),
                             sample(1min, 40, std::nullopt, 0.05)}
            << 4 << 15.5
            << QStringList{"40%", "0.1 / 16 GB", "Used 0.1 GB / 16 GB \u00b7 peak 40%"}
            << QStringList{"50%", "2.0 of 4 cores", "Used 2.0 of 4 cores \u00b7 peak 50%"};
        // With no CPU value in the window the subtitles fall back to the bare core count. Here
        // 15.49 GB stays below the tie and reads 15.
        QTest::newRow("no CPU value at all")
            << QList<Sample>{sample(1min, 40, std::nullopt)} << 4 << 15.49
            << QStringList{"40%", "2.0 / 15 GB", "Used 2.0 GB / 15 GB \u00b7 peak 40%"}
            << QStringList{"\u2013", "4 cores", "4 cores"};
        // No clamping in the texts: -2 % of 8 cores is -0.16, written -0.2, and the peak stays at
        // 120 %. The chart's points are clamped when they are placed, not here.
        QTest::newRow("values outside 0..100 are shown as they are")
            << QList<Sample>{sample(2min, -3, 120), sample(1min, 103, -2)} << 8 << 16.0
            << QStringList{"103%", "2.0 / 16 GB", "Used 2.0 GB / 16 GB \u00b7 peak 103%"}
            << QStringList{"-2%", "-0.2 of 8 cores", "Used -0.2 of 8 cores \u00b7 peak 120%"};
        // A server that reports no cores or memory still gets complete texts: 10 % of 0 cores is
        // 0.0.
        QTest::newRow("zero cores and no memory")
            << QList<Sample>{sample(1min, 10, 10)} << 0 << 0.0
            << QStringList{"10%", "2.0 / 0 GB", "Used 2.0 GB / 0 GB \u00b7 peak 10%"}
            << QStringList{"10%", "0.0 of 0 cores", "Used 0.0 of 0 cores \u00b7 peak 10%"};
        // 56.25 % of 4 cores is exactly 2.25, a tie that rounding to even would write as 2.2.
        QTest::newRow("used cores round half away from zero")
            << QList<Sample>{sample(1min, 10, 56.25)} << 4 << 16.0 // 2.25 cores
            << QStringList{"10%", "2.0 / 16 GB", "Used 2.0 GB / 16 GB \u00b7 peak 10%"}
            << QStringList{"56%", "2.3 of 4 cores", "Used 2.3 of 4 cores \u00b7 peak 56%"};
    }
    void texts() {
        QFETCH(QList<Sample>, samples);
        QFETCH(int, cores);
        QFETCH(double, totalGb);
        QFETCH(QStringList, ram);
        QFETCH(QStringList, cpu);
        // The clock is passed in, so the results do not depend on when the test runs.
        const chartcards::Cards cards = chartcards::build(overview(samples, cores, totalGb), 24, now);
        // Must list the texts in the same order as the rows do: current, compact subtitle, full
        // subtitle with peak.
        const auto texts = [](const chartcards::Card &card) {
            return QStringList{chartcards::currentText(card.current), card.compactSubtitle,
                               chartcards::fullSubtitleWithPeak(card)};
        };
        QCOMPARE(texts(cards.ram), ram);
        QCOMPARE(texts(cards.cpu), cpu);
        // The full subtitle without the peak starts "Used " or is the same as the compact one.
        QVERIFY(cards.ram.fullSubtitle.startsWith("Used ") ||
                cards.ram.fullSubtitle == cards.ram.compactSubtitle);
    }

    void pointsSkipNullCpuAndKeepOrder() {
        const chartcards::Cards cards = chartcards::build(
            overview({sample(3min, 10, 1), sample(2min, 20, std::nullopt), sample(1min, 30, 3)}),
            24, now);
        QCOMPARE(values(cards.ram.points), (QStringList{"10", "20", "30"}));
        QCOMPARE(values(cards.cpu.points), (QStringList{"1", "3"}));
        // The second CPU point keeps the time of its own sample; it does not move into the gap
        // left by the sample without a value.
        QCOMPARE(cards.cpu.points[1].time, now - 1min);
    }

    // The five-hour-old sample holds the highest value, so the RAM peak falls from 95 % to 12 %
    // when the window shrinks to an hour, while the current 1.2 GB stays the same.
    void shorterWindowDropsOlderSamples() {
        const Overview o = overview({sample(5h, 95, 95, 9), sample(30min, 10, 20, 1),
                                     sample(1min, 12, std::nullopt, 1.2)});
        const chartcards::Cards day = chartcards::build(o, 24, now);
        const chartcards::Cards hour = chartcards::build(o, 1, now);
        QCOMPARE(day.ram.points.size(), 3);
        QCOMPARE(hour.ram.points.size(), 2);
        QCOMPARE(chartcards::fullSubtitleWithPeak(day.ram), "Used 1.2 GB / 16 GB \u00b7 peak 95%");
        QCOMPARE(chartcards::fullSubtitleWithPeak(hour.ram), "Used 1.2 GB / 16 GB \u00b7 peak 12%");
        // The newest sample has no CPU value, so both the current value and the peak come from the
        // one 30 minutes old: 20 % of 8 cores is 1.6.
        QCOMPARE(chartcards::fullSubtitleWithPeak(hour.cpu), "Used 1.6 of 8 cores \u00b7 peak 20%");
        QCOMPARE(hour.ram.hours, 1);
    }

    void cardNames() {
        const chartcards::Cards cards = chartcards::build(overview({}), 24, now);
        QCOMPARE(cards.ram.compactTitle, "RAM");
        QCOMPARE(cards.ram.fullTitle, "Server RAM usage");
        QCOMPARE(cards.ram.color, 0xFF3B5BDBu);
        QCOMPARE(cards.cpu.compactTitle, "CPU");
        QCOMPARE(cards.cpu.fullTitle, "Server CPU usage");
        QCOMPARE(cards.cpu.color, 0xFF2F9E44u);
        QCOMPARE(chartcards::collectingText(true), "Collecting\u2026");
        QCOMPARE(chartcards::collectingText(false), "Collecting data (one point per minute)\u2026");
    }
};

// Runs without an application object, so no test here may rely on one or on its event loop.
QTEST_APPLESS_MAIN(ChartCardsTest)
#include "tst_chartcards.moc"
