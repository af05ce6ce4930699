// Which refreshes make a notice, and its words.
#include "statuschanges.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// One app written as "Name=health": health is "up MS", "down CODE", "down" (empty code) or
// "checking"; "Name@slug=..." gives the slug (else the name, lower-cased, dashes for spaces);
// a leading "~" leaves out the website address, so the app is not monitored.
nlohmann::json appFrom(QString text) {
    const bool monitored = !text.startsWith(u'~');
    if (!monitored)
        text.remove(0, 1);
    // "Atlas Shop@shop=up 87" splits into the name "Atlas Shop", the slug "shop", the health "up
    // 87" and the figure "87". With nothing before the "@", as in "@atlas=up 1", the name stays
    // empty and is still written to the JSON.
    const QString name = text.section(u'=', 0, 0).section(u'@', 0, 0);
    QString slug = text.section(u'=', 0, 0).section(u'@', 1);
    if (slug.isEmpty())
        slug = name.toLower().replace(u' ', u'-');
    const QString health = text.section(u'=', 1);
    const QString figure = health.section(u' ', 1);

    nlohmann::json app{{"name", name.toStdString()}, {"slug", slug.toStdString()}};
    if (monitored)
        app["url"] = "https://" + slug.toStdString() + ".example";
    // "checking" matches no branch, so the app gets no status key at all. A code of digits alone
    // becomes a number (503), and any other, such as "timeout" or the empty one of a bare "down",
    // stays a string. An app with "~" still gets its status here, so the missing address is all
    // that sets it apart.
    if (health.startsWith(u"up"))
        app["status"] = {{"up", true}, {"code", 200}, {"ms", figure.toInt()}};
    else if (health.startsWith(u"down") &&
             figure.contains(QRegularExpression(QStringLiteral("^\\d+$"))))
        app["status"] = {{"up", false}, {"code", figure.toInt()}, {"ms", 0}};
    else if (health.startsWith(u"down"))
        app["status"] = {{"up", false}, {"code", figure.toStdString()}};
    return app;
}

Overview overviewOf(const QStringList &apps) {
    // Apps keep the order of the list, which the expected wording relies on wherever several are
    // named.
    nlohmann::json document{{"apps", nlohmann::json::array()},
                            {"server", {{"samples", nlohmann::json::array()}}}};
    for (const QString &app : apps)
        document["apps"].push_back(appFrom(app));
    return Overview::fromJson(document);
}

// "" for no notice, else the summary and, when there is one, " | " and the body.
QString written(const std::optional<Notice> &notice) {
    // The null string returned here compares equal to the "" in the expected lists.
    if (!notice)
        return {};
    return notice->body.isEmpty() ? notice->summary : notice->summary + " | " + notice->body;
}

// The same health for apps named "App 1" to "App n".
QStringList numbered(int count, const QString &health) {
    QStringList apps;
    for (int i = 1; i <= count; ++i)
        apps.append(QStringLiteral("App %1=%2").arg(i).arg(health));
    return apps;
}

} // namespace

// Qt Test pairs the two slots by the "_data" suffix: the first fills a table, and the second runs
// once for each of its rows.
class TestStatusChanges : public QObject {
    Q_OBJECT

private slots:
    void noticesOverRefreshes_data();
    void noticesOverRefreshes();
};

// In a row, notice i is what feeding overview i must give, after the overviews before it. Each row
// starts with "" because the first overview has nothing to be compared with.
void TestStatusChanges::noticesOverRefreshes_data() {
    QTest::addColumn<QList<QStringList>>("overviews");
    QTest::addColumn<QStringList>("notices"); // one per overview

    using L = QList<QStringList>;
    const QString atlasUp = "Atlas Shop=up 87", atlasDown = "Atlas Shop=down 503";
    const QString harborUp = "Harbor Tracker=up 140", harborDown = "Harbor Tracker=down timeout";
    const QString fjordUp = "Fjord Chat=up 31", fjordDown = "Fjord Chat=down 502";

    QTest::newRow("first overview: nothing, whatever it holds")
        << L{{atlasDown, harborUp}} << QStringList{""};
    QTest::newRow("one goes down") << L{{atlasUp, harborUp}, {atlasDown, harborUp}}
                                   << QStringList{"", "Atlas Shop is down (503)"};
    QTest::newRow("one comes back")
        << L{{atlasDown}, {atlasUp}} << QStringList{"", "Atlas Shop is up again (87 ms)"};
    QTest::newRow("several go down, in list order")
        << L{{atlasUp, harborUp, fjordUp}, {atlasDown, harborDown, fjordDown}}
        << QStringList{"", "3 apps are down: Atlas Shop, Harbor Tracker, Fjord Chat"};
    QTest::newRow("several come back")
        << L{{atlasDown, "Pebble=up 4", fjordDown}, {atlasUp, "Pebble=up 4", fjordUp}}
        << QStringList{"", "2 apps are up again: Atlas Shop, Fjord Chat"};
    QTest::newRow("down and up at once: the downs lead, the ups follow")
        << L{{atlasUp, harborDown}, {atlasDown, harborUp}}
        << QStringList{"", "Atlas Shop is down (503) | Harbor Tracker is up again (140 ms)"};
    QTest::newRow("several of each at once")
        << L{{atlasUp, harborUp, fjordDown, "Pebble=down 500"},
             {atlasDown, harborDown, fjordUp, "Pebble=up 9"}}
        << QStringList{"", "2 apps are down: Atlas Shop, Harbor Tracker | "
                           "2 apps are up again: Fjord Chat, Pebble"};
    // Just the step between up and down counts: 503 turning into "timeout", or 140 ms into 900,
    // leaves the state as it was.
    QTest::newRow("still down with another code, still up at another speed")
        << L{{atlasDown, harborUp}, {"Atlas Shop=down timeout", "Harbor Tracker=up 900"}}
        << QStringList{"", ""};
    QTest::newRow("each refresh against the one before")
        << L{{atlasUp}, {atlasDown}, {atlasDown}, {atlasUp}, {atlasUp}}
        << QStringList{"", "Atlas Shop is down (503)", "", "Atlas Shop is up again (87 ms)", ""};
    // The comparison reaches back one refresh and no further: the down in the third overview meets
    // "checking" in the second, not the up in the first.
    QTest::newRow("checking, before or after, is never a change")
        << L{{atlasUp}, {"Atlas Shop=checking"}, {atlasDown}, {"Atlas Shop=checking"}, {atlasUp}}
        << QStringList{"", "", "", "", ""};
    QTest::newRow("apps without a website address are not watched")
        << L{{"~Atlas Shop=up 87"}, {"~Atlas Shop=down 503"}} << QStringList{"", ""};
    // The third overview is down but follows one where the app was not monitored, so it only sets
    // a new starting point. The up in the fourth is then a change from it.
    QTest::newRow("address removed, then back: seen anew")
        << L{{atlasUp}, {"~Atlas Shop=down 503"}, {atlasDown}, {atlasUp}}
        << QStringList{"", "", "", "Atlas Shop is up again (87 ms)"};
    QTest::newRow("an app that appears has no earlier state")
        << L{{atlasUp}, {atlasUp, harborDown}} << QStringList{"", ""};
    QTest::newRow("an app that was gone for a refresh has no earlier state")
        << L{{atlasUp, harborUp}, {harborUp}, {atlasDown, harborUp}} << QStringList{"", "", ""};
    // The slug is the identity: the same name under "shop" and then "shop-2" makes two apps, each
    // seen once.
    QTest::newRow("a new slug is a new app")
        << L{{"Atlas Shop@shop=up 87"}, {"Atlas Shop@shop-2=down 503"}} << QStringList{"", ""};
    QTest::newRow("a new name under the same slug: the new name")
        << L{{"Atlas Shop@atlas=up 87"}, {"Atlas Store@atlas=down 503"}}
        << QStringList{"", "Atlas Store is down (503)"};
    // Atlas Copy goes from down to up under the same slug; were it counted too, the notice would
    // have a second part.
    QTest::newRow("a slug listed twice: the first app counts")
        << L{{"Atlas Shop@x=up 87", "Atlas Copy@x=down 503"},
             {"Atlas Shop@x=down 503", "Atlas Copy@x=up 87"}}
        << QStringList{"", "Atlas Shop is down (503)"};
    QTest::newRow("no name: the slug; no code: no brackets")
        << L{{"@atlas=up 1", "Harbor Tracker=up 2"}, {"@atlas=down 503", "Harbor Tracker=down"}}
        << QStringList{"", "2 apps are down: atlas, Harbor Tracker"};
    // Here "%1" and "%2" stand in the names and even in the code, so wording built by filling
    // placeholders one after the other would put text into the wrong one.
    QTest::newRow("names are taken as written, placeholders and all")
        << L{{"50%1 Off=up 87", "Deal %2=down 503"}, {"50%1 Off=down %2", "Deal %2=up 9"}}
        << QStringList{"", "50%1 Off is down (%2) | Deal %2 is up again (9 ms)"};
    // A code shows up in brackets when a single app is named, so this is the case where an empty
    // one could leave "()" behind.
    QTest::newRow("one down without a code")
        << L{{atlasUp}, {"Atlas Shop=down"}} << QStringList{"", "Atlas Shop is down"};
    QTest::newRow("five are named") << L{numbered(5, "up 1"), numbered(5, "down 503")}
                                    << QStringList{"", "5 apps are down: App 1, App 2, App 3, "
                                                       "App 4, App 5"};
    // Five names are the most that are written out. From six on, four are named and the rest
    // counted, 6 - 4 = 2 here, so the tail never has to say "1 more".
    QTest::newRow("six: four named and 2 more")
        << L{numbered(6, "up 1"), numbered(6, "down 503")}
        << QStringList{"", "6 apps are down: App 1, App 2, App 3, App 4 and 2 more"};
    QTest::newRow("two hundred come back")
        << L{numbered(200, "down 503"), numbered(200, "up 1")}
        << QStringList{"", "200 apps are up again: App 1, App 2, App 3, App 4 and 196 more"};
}

void TestStatusChanges::noticesOverRefreshes() {
    QFETCH(QList<QStringList>, overviews);
    QFETCH(QStringList, notices);
    QCOMPARE(overviews.size(), notices.size());

    // One object takes the whole row, since it carries the state from one refresh to the next; a
    // new one for each row keeps rows independent.
    StatusChanges changes;
    QStringList seen;
    for (const QStringList &apps : overviews)
        seen.append(written(changes.next(overviewOf(apps))));
    // Comparing the full list at the end also catches a notice that comes one refresh too early or
    // too late.
    QCOMPARE(seen, notices);
}

QTEST_GUILESS_MAIN(TestStatusChanges)
#include "tst_statuschanges.moc"
