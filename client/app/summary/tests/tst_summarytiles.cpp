// The summary tiles: what they count and how they flow.
#include "appjson.h"
#include "summarytiles.h"

#include <QTest>

// Builds small app documents, reads them through Overview::fromJson and compares the values of the
// tiles made from them, then checks the tiles' order, filters, accents and icons on a default
// Overview, and lastly the arithmetic of the tile layout. Qt Test runs a slot once per row of the
// table its _data slot fills, and the slot fetches the columns by name. The slots share no state,
// so each can run alone.
class SummaryTilesTest : public QObject {
    Q_OBJECT

private slots:
    void counts_data() {
        QTest::addColumn<QList<QByteArray>>("apps");
        QTest::addColumn<QStringList>("values"); // Apps, Web, Mobile, Desktop, Up now

        using appjson::named;
        QTest::newRow("no apps") << QList<QByteArray>{} << QStringList{"0", "0", "0", "0", "0/0"};
        // A adds to both Web and Mobile, while B, with only "other", adds to Apps alone: the
        // platform counts are not a split of the app count.
        QTest::newRow("every platform counts on its own")
            << QList<QByteArray>{named("A", R"("web":"Browser","mobile":"Android")"),
                                 named("B", R"("other":"CLI")"), named("C", R"("desktop":"")")}
            << QStringList{"3", "1", "1", "1", "0/0"};
        // Up, Down and Unchecked have a url and make the 3; of these only Up reports being up.
        // NoSite reports up as well but has no url, so it enters neither side of 1/3.
        QTest::newRow("monitored means a website")
            << QList<
                   QByteArray>{named(
                                   "Up",
                                   R"("url":"a.example","status":{"up":true,"code":"200","ms":5})"),
                               named(
                                   "Down",
                                   R"("url":"b.example","status":{"up":false,"code":"503","ms":5})"),
                               named("Unchecked", R"("url":"c.example")"),
                               named("NoSite", R"("status":{"up":true,"code":"200","ms":5})")}
            << QStringList{"4", "0", "0", "0", "1/3"};
    }
    void counts() {
        QFETCH(QList<QByteArray>, apps);
        QFETCH(QStringList, values);
        const Overview overview =
            Overview::fromJson(nlohmann::json::parse(appjson::document(apps).constData()));
        const QList<summarytiles::Tile> tiles = summarytiles::tiles(overview);
        QStringList got;
        for (const summarytiles::Tile &tile : tiles)
            got << tile.value;
        // Comparing whole lists also fails on a missing, extra or reordered tile.
        QCOMPARE(got, values);
    }

    void tilesInOrder() {
        const QList<summarytiles::Tile> tiles = summarytiles::tiles(Overview());
        QStringList labels, filters;
        for (const summarytiles::Tile &tile : tiles) {
            labels << tile.label;
            filters << tile.filter;
            QVERIFY2(!tile.icon.isEmpty(), qPrintable(tile.label));
        }
        // A failed QCOMPARE leaves the slot, so past this line there are five tiles and the
        // indexing below stays in range.
        QCOMPARE(labels, (QStringList{"Apps", "Web", "Mobile", "Desktop", "Up now"}));
        // "Apps" and "Up now" both show every app.
        QCOMPARE(filters, (QStringList{"all", "web", "mobile", "desktop", "all"}));
        QCOMPARE(tiles[0].accent, 0xFF7048E8u);
        QCOMPARE(tiles[1].accent, 0xFF1C7ED6u);
        QCOMPARE(tiles[2].accent, 0xFF2F9E44u);
        QCOMPARE(tiles[3].accent, 0xFFF76707u);
        QCOMPARE(tiles[4].accent, 0xFF2F9E44u);
        // Only "Up now" has its label in its accent.
        QCOMPARE(std::count_if(tiles.cbegin(), tiles.cend(),
                               [](const summarytiles::Tile &tile) { return tile.accentLabel; }),
                 1);
        QVERIFY(tiles[4].accentLabel);
        // The platform tiles wear the app card's platform icons.
        QCOMPARE(tiles[1].icon, QStringLiteral("language"));
        QCOMPARE(tiles[2].icon, QStringLiteral("smartphone"));
        QCOMPARE(tiles[3].icon, QStringLiteral("desktop_windows"));
    }

    void layout_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<double>("tileWidth");
        QTest::addColumn<double>("gap");

        // Four gaps of 12 leave 852 of the 900, a fifth of which is 170.4. With the 899.5 row this
        // pins the switch from three to five at 900.
        QTest::newRow("900: five in a line") << 900.0 << false << 5 << 170.4 << 12.0;
        QTest::newRow("1400") << 1400.0 << false << 5 << 270.4 << 12.0;
        QTest::newRow("899.5: three") << 899.5 << false << 3 << (899.5 - 24) / 3 << 12.0;
        // A wide body of 950 leaves 894 inside its margins of 28.
        QTest::newRow("894: three") << 894.0 << false << 3 << 290.0 << 12.0;
        QTest::newRow("compact 500") << 500.0 << true << 3 << 484.0 / 3 << 8.0;
        // Wide enough for five when not compact, yet still three: two gaps of 8 leave 984, a third
        // of which is 328.
        QTest::newRow("compact ignores 900") << 1000.0 << true << 3 << 328.0 << 8.0;
    }
    void layout() {
        QFETCH(double, width);
        QFETCH(bool, compact);
        QFETCH(int, perLine);
        QFETCH(double, tileWidth);
        QFETCH(double, gap);
        const summarytiles::Layout layout = summarytiles::layout(width, compact);
        QCOMPARE(layout.perLine, perLine);
        // QCOMPARE allows doubles a tiny relative difference, so thirds such as 484 / 3 need not
        // match to the last bit.
        QCOMPARE(layout.tileWidth, tileWidth);
        QCOMPARE(layout.gap, gap);
        // The tiles of a line and their gaps fill the width exactly.
        QCOMPARE(layout.perLine * layout.tileWidth + (layout.perLine - 1) * layout.gap, width);
    }
};

QTEST_APPLESS_MAIN(SummaryTilesTest)
#include "tst_summarytiles.moc"
