// The dashboard's app list: rows follow the filtered apps in the fewest steps, and kept rows
// report only what changed.
#include "appjson.h"
#include "applistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds rows from slugs separated by spaces, with both flags off. Skipping empty parts matters
// for "": it has to give no rows, where a plain split would give one app with an empty name.
QList<AppListModel::Row> rows(const QString &slugs) {
    QList<AppListModel::Row> list;
    for (const QString &slug : slugs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append({appjson::app(appjson::named(slug.toUtf8())), false, false});
    return list;
}

// Reads the slugs back through data(), the way a view would, and joins them in the form that
// rows() takes, so the result can be compared directly with the table's text.
QString slugs(const AppListModel &model) {
    QStringList list;
    for (int i = 0; i < model.rowCount(); ++i)
        list.append(model.data(model.index(i), AppListModel::SlugRole).toString());
    return list.join(QLatin1Char(' '));
}

// Counts rows, not signals, so the model is free to report neighbouring rows together. The
// removed, inserted and moved signals all carry first and last row as arguments 1 and 2, both
// inclusive: first 1 and last 2 make 2 - 1 + 1 = 2 rows.
int rowsIn(const QSignalSpy &spy) {
    int count = 0;
    for (const QList<QVariant> &call : spy)
        count += call.at(2).toInt() - call.at(1).toInt() + 1;
    return count;
}

} // namespace

class AppListModelTest : public QObject {
    Q_OBJECT

private slots:
    void update_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Rows that go, come and move; kept rows are never removed.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("moved");
        QTest::newRow("same") << "a b c"
                              << "a b c" << 0 << 0 << 0;
        QTest::newRow("narrowed") << "a b c d"
                                  << "b d" << 2 << 0 << 0;
        // The new rows a, c and e are not neighbours, so they arrive at three places while b and d
        // stay where they are.
        QTest::newRow("widened") << "b d"
                                 << "a b c d e" << 0 << 3 << 0;
        QTest::newRow("emptied") << "a b"
                                 << "" << 2 << 0 << 0;
        QTest::newRow("from empty") << ""
                                    << "a b" << 0 << 2 << 0;
        QTest::newRow("replaced") << "a b"
                                  << "c d" << 2 << 2 << 0;
        // One row jumping over others is one move, whichever way it goes.
        QTest::newRow("last to first") << "a b c"
                                       << "c a b" << 0 << 0 << 1;
        QTest::newRow("first to last") << "a b c d"
                                       << "b c d a" << 0 << 0 << 1;
        // The fewest moves are the kept rows less the longest run of them already in the right
        // order. Here b and c keep their order, so 4 - 2 = 2 rows move.
        QTest::newRow("swapped ends") << "a b c d"
                                      << "d b c a" << 0 << 0 << 2;
        // In a reversed list no two rows keep their order, so one can stay and 4 - 1 = 3 have to
        // move.
        QTest::newRow("reversed") << "a b c d"
                                  << "d c b a" << 0 << 0 << 3;
        // Here b goes and x comes. Of the kept rows a, c and d, only d changes its place among the
        // others, which makes one move.
        QTest::newRow("moved, gone and new") << "a b c d"
                                             << "d a x c" << 1 << 1 << 1;
        // Equal slugs are matched one to one, so both rows of "a" are kept. Treating the slug as a
        // unique key would show up here as a removal or an insertion.
        QTest::newRow("duplicate slugs") << "a a b"
                                         << "a b a" << 0 << 0 << 1;
    }
    void update() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, moved);
        AppListModel model;
        // The tester listens to the model's signals and checks that its row counts and indexes
        // agree with them, reporting through Qt Test. It is attached before the first update so
        // that filling the empty model is checked too.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.update(rows(before));
        QCOMPARE(slugs(model), before);

        // The spies start after the first update, so they count just the step from "before" to
        // "after".
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.update(rows(after));
        QCOMPARE(slugs(model), after);
        QCOMPARE(rowsIn(removals), removed);
        QCOMPARE(rowsIn(insertions), inserted);
        QCOMPARE(rowsIn(moves), moved);
        // A reset would also end with the right slugs, but a view would then lose its scroll
        // position and its delegates. The order check above can't notice that.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 0); // same data in every kept row
    }

    void keptRowsCarryNewData() {
        AppListModel model;
        model.update({{appjson::app(R"({"name":"Old","slug":"a"})"), false, false}});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // The slug decides which row this is, so a new name under the same slug changes the row in
        // place instead of replacing it. The flags that follow the app are whether it can be
        // redeployed and whether it is being redeployed.
        model.update({{appjson::app(R"({"name":"New","slug":"a"})"), true, true}});
        QCOMPARE(changes.count(), 1);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, AppListModel::NameRole).toString(), QStringLiteral("New"));
        QCOMPARE(model.data(row, AppListModel::CanRedeployRole).toBool(), true);
        QCOMPARE(model.data(row, AppListModel::RedeployTextRole).toString(),
                 QStringLiteral("Redeploying\u2026"));
    }

    // Each changed row reports itself alone and only the roles that read what changed.
    void changedRowsReportTheirRoles_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("redeploying");
        QTest::addColumn<QList<int>>("roles"); // of the middle row; empty: no signal at all
        using M = AppListModel;
        const QByteArray up = R"("status":{"up":true,"code":200,"ms":80})";
        QTest::newRow("nothing") << up << false << QList<int>{};
        // Tone and text are reported together whenever the status differs, even though the tone is
        // "up" before and after. The roles are compared as a list, so their order counts.
        QTest::newRow("response time") << QByteArray(R"("status":{"up":true,"code":200,"ms":95})")
                                       << false << QList<int>{M::StatusToneRole, M::StatusTextRole};
        QTest::newRow("redeploying")
            << up << true << QList<int>{M::RedeployingRole, M::RedeployTextRole};
        // The compact chips are built from the stack too, so their role has to be reported along
        // with the stack's own.
        QTest::newRow("stack") << up + R"(,"stack":["Go"])" << false
                               << QList<int>{M::StackRole, M::ChipsRole};
        // No role reads the repository; the menu asks for its entries separately. A signal would
        // therefore make the card refresh for nothing.
        QTest::newRow("repository only") << up + R"(,"repo":"q/b")" << false << QList<int>{};
    }
    void changedRowsReportTheirRoles() {
        QFETCH(QByteArray, members);
        QFETCH(bool, redeploying);
        QFETCH(QList<int>, roles);
        const auto app = [](const QByteArray &name, const QByteArray &extra) {
            return appjson::app(appjson::named(name, extra));
        };
        // Has to stay equal to the text of the same name in the data slot. If they differed, the
        // middle row would change in every case and the "nothing" row would fail.
        const QByteArray up = R"("status":{"up":true,"code":200,"ms":80})";
        AppListModel model;
        model.update({{app("a", up), false, false},
                      {app("b", up), false, false},
                      {app("c", up), false, false}});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // The changed row has a neighbour on both sides, so a signal covering too wide a range
        // would be noticed in its first or last index.
        model.update({{app("a", up), false, false},
                      {app("b", members), false, redeploying},
                      {app("c", up), false, false}});
        QCOMPARE(changes.count(), roles.isEmpty() ? 0 : 1);
        if (!roles.isEmpty()) {
            QCOMPARE(changes[0][0].toModelIndex().row(), 1);
            QCOMPARE(changes[0][1].toModelIndex().row(), 1);
            QCOMPARE(changes[0][2].value<QList<int>>(), roles);
        }
        // The row holds the new app, shown or not.
        QCOMPARE(model.row(1).app, app("b", members));
        QCOMPARE(model.row(1).redeploying, redeploying);
    }

    // An empty address is an address: the card offers it and the menu lists it.
    void emptyLinksArePresent() {
        AppListModel model;
        model.update(
            {{appjson::app(R"({"name":"A","slug":"a","url":"","download":""})"), false, false},
             {appjson::app(R"({"name":"B","slug":"b"})"), false, false}});
        const auto role = [&](int row, AppListModel::Role r) {
            return model.data(model.index(row), r).toBool();
        };
        QVERIFY(role(0, AppListModel::HasUrlRole));
        QVERIFY(role(0, AppListModel::HasDownloadRole));
        QVERIFY(!role(1, AppListModel::HasUrlRole));
        QVERIFY(!role(1, AppListModel::HasDownloadRole));
        // The address and the download page give one entry each, and no repository is set. The
        // second app lacks the members altogether and gets none.
        QCOMPARE(model.menuEntries(0).size(), 2);
        QCOMPARE(model.menuEntries(1).size(), 0);
    }

    void rolesForTheCard() {
        AppListModel model;
        // moc misreads "//" inside raw strings, so addresses go in plain literals.
        const QByteArray url = "\"url\":\"https://tide.example/\"";
        // Adjacent literals are joined first, then the address and the closing brace are added, so
        // the last raw piece has to end in a comma.
        model.update(
            {{appjson::app(R"({"name":"Tidewater","slug":"tidewater","description":"Tides",)"
                           R"("mobile":"Android","stack":["Kotlin","Swift"],)"
                           R"("status":{"up":false,"code":502,"ms":9},)" +
                           url + "}"),
              false, false}});
        const QModelIndex row = model.index(0);
        const auto role = [&](AppListModel::Role r) { return model.data(row, r); };
        QCOMPARE(role(AppListModel::AvatarLetterRole).toString(), QStringLiteral("T"));
        // The role gives the tone as a word, not as the enum's number.
        QCOMPARE(role(AppListModel::StatusToneRole).toString(), QStringLiteral("down"));
        QCOMPARE(role(AppListModel::StatusTextRole).toString(), QStringLiteral("Down (502)"));
        QCOMPARE(role(AppListModel::UrlRole).toString(), QStringLiteral("https://tide.example/"));
        QCOMPARE(role(AppListModel::UrlLabelRole).toString(), QStringLiteral("tide.example/"));
        // A missing download reads as an empty string, just as an empty one would. HasDownloadRole
        // is what tells the two apart.
        QCOMPARE(role(AppListModel::DownloadRole).toString(), QString());
        QCOMPARE(role(AppListModel::StackRole).toStringList(), (QStringList{"Kotlin", "Swift"}));
        QCOMPARE(role(AppListModel::RedeployTextRole).toString(), QStringLiteral("Redeploy"));

        const QVariantList platforms = role(AppListModel::PlatformsRole).toList();
        // The list has a fixed length and order, web before mobile, and "present" marks the ones
        // the app has. That is why the index 1 below is Android's.
        QCOMPARE(platforms.size(), 4);
        QCOMPARE(platforms[1].toMap().value("caption").toString(), QStringLiteral("MOBILE"));
        QCOMPARE(platforms[1].toMap().value("value").toString(), QStringLiteral("Android"));
        QCOMPARE(platforms[1].toMap().value("present").toBool(), true);
        QCOMPARE(platforms[0].toMap().value("present").toBool(), false);

        const QVariantList chips = role(AppListModel::ChipsRole).toList();
        // One strong chip for Android and two for the stack; two entries are within the limit, so
        // no counting chip follows.
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips[0].toMap().value("strong").toBool(), true);

        const QVariantList menu = model.menuEntries(0);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu[0].toMap().value("text").toString(), QStringLiteral("Open website"));
        QCOMPARE(menu[0].toMap().value("address").toString(),
                 QStringLiteral("https://tide.example/"));
        // The model has one row, so row 1 is out of range. Asking for its menu must give an empty
        // list.
        QVERIFY(model.menuEntries(1).isEmpty());
    }
};

// The model needs no window, so a core application is enough.
QTEST_GUILESS_MAIN(AppListModelTest)
#include "tst_applistmodel.moc"
