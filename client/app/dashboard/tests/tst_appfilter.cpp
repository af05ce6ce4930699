// Which apps pass the platform filter and the search.
#include "appfilter.h"
#include "appjson.h"

#include <QTest>

namespace {

// The order matters, since results are compared as ordered lists and two apps are fetched by
// index. Quill has an "other" member with empty text, to separate a present platform from a filled
// one. The last app has neither description nor stack, and its upper-case umlaut needs Unicode
// lower-casing, not just ASCII.
QList<AppInfo> fixtureApps() {
    return {
        appjson::app(R"({"name":"Ledger","slug":"ledger","description":"Books and Invoices",
                         "web":"Browser","stack":["Go","Postgres"]})"),
        appjson::app(R"({"name":"Tidewater","slug":"tidewater","description":"Tide tables",
                         "mobile":"Android","stack":["Kotlin"]})"),
        appjson::app(R"({"name":"Quill","slug":"quill","description":"Writing",
                         "desktop":"macOS","other":""})"),
        appjson::app(R"({"name":"ÄRGER","slug":"aerger","web":"PWA"})"),
    };
}

// Runs the filter in the steps it is built for: the typed text is normalized once, each app's
// search text is built, and both go to passes(). Handing the raw text over instead would break the
// upper-case and padded rows.
QStringList passing(const QString &filter, const QString &typed) {
    QStringList names;
    const QString query = appfilter::normalizedQuery(typed);
    for (const AppInfo &app : fixtureApps()) {
        if (appfilter::passes(app, appfilter::searchText(app), filter, query))
            names.append(app.name());
    }
    return names;
}

} // namespace

class AppFilterTest : public QObject {
    Q_OBJECT

private slots:
    void passes_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        const QStringList all{"Ledger", "Tidewater", "Quill", "ÄRGER"};
        QTest::newRow("all") << "all"
                             << "" << all;
        QTest::newRow("web") << "web"
                             << "" << QStringList{"Ledger", "ÄRGER"};
        QTest::newRow("mobile") << "mobile"
                                << "" << QStringList{"Tidewater"};
        QTest::newRow("desktop") << "desktop"
                                 << "" << QStringList{"Quill"};
        // A platform counts as soon as its member is present, whatever its text; Quill's "other"
        // is the empty string and still passes.
        QTest::newRow("other, empty text counts") << "other"
                                                  << "" << QStringList{"Quill"};
        QTest::newRow("blank query keeps all") << "all"
                                               << "   " << all;
        QTest::newRow("upper-case query") << "all"
                                          << "LEDGER" << QStringList{"Ledger"};
        QTest::newRow("upper-case name") << "all"
                                         << "ärger" << QStringList{"ÄRGER"};
        QTest::newRow("trimmed") << "all"
                                 << "  tide \t" << QStringList{"Tidewater"};
        QTest::newRow("description") << "all"
                                     << "invoices" << QStringList{"Ledger"};
        QTest::newRow("stack") << "all"
                               << "postgres" << QStringList{"Ledger"};
        // The query is looked up as one piece in the joined text "ledger books and invoices go
        // postgres", so it can span two stack entries, or two fields as in the rows below.
        QTest::newRow("stack joined by one space") << "all"
                                                   << "go postgres" << QStringList{"Ledger"};
        QTest::newRow("across name and description") << "all"
                                                     << "ledger books" << QStringList{"Ledger"};
        QTest::newRow("across description and stack") << "all"
                                                      << "invoices go" << QStringList{"Ledger"};
        QTest::newRow("inner spaces must match") << "all"
                                                 << "ledger  books" << QStringList{};
        // Both words occur in Ledger's text, but "books and" stands between them. The query isn't
        // split into words, so nothing passes.
        QTest::newRow("not contiguous") << "all"
                                        << "ledger invoices" << QStringList{};
        QTest::newRow("nothing") << "all"
                                 << "zzz" << QStringList{};
        QTest::newRow("filter and query both needed") << "mobile"
                                                      << "ledger" << QStringList{};
        QTest::newRow("filter and query") << "mobile"
                                          << "TIDE" << QStringList{"Tidewater"};
        // Tidewater matches the query but has no web member, while Ledger passes the filter but
        // lacks the word. The two conditions are joined by "and".
        QTest::newRow("query alone not enough") << "web"
                                                << "kotlin" << QStringList{};
    }
    void passes() {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(passing(filter, query), expected);
    }

    void searchTextJoinsWithSingleSpaces() {
        // The search text is name, description and stack in that order, already in lower case.
        // Changing the order would change which queries can match across two fields.
        QCOMPARE(appfilter::searchText(fixtureApps()[0]),
                 QStringLiteral("ledger books and invoices go postgres"));
        // Empty description and stack still leave their separators.
        QCOMPARE(appfilter::searchText(fixtureApps()[3]), QStringLiteral("ärger  "));
    }

    // Trimming covers tabs and line ends as well as spaces, and inner runs are kept as typed. A
    // blank query becomes empty, which keeps every fixture app in the filter test above.
    void normalizedQuery_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "web"
                               << "web";
        QTest::newRow("case") << "WeB"
                              << "web";
        QTest::newRow("outer space") << " \t web \n"
                                     << "web";
        QTest::newRow("inner space kept") << " go  postgres "
                                          << "go  postgres";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void normalizedQuery() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(appfilter::normalizedQuery(typed), expected);
    }

    void filterValues() {
        for (const char *value : {"all", "web", "mobile", "desktop", "other"})
            QVERIFY(appfilter::isFilterValue(QLatin1String(value)));
        // Values are matched exactly, with letter case, and neither a capitalized value nor a null
        // string stands for "all".
        QVERIFY(!appfilter::isFilterValue(QStringLiteral("Web")));
        QVERIFY(!appfilter::isFilterValue(QString()));
    }
};

// No widgets or windows are used, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(AppFilterTest)
#include "tst_appfilter.moc"
