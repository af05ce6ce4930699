// The dashboard's app list: rows follow the filtered apps without rebuilding kept rows.
#include "appjson.h"
#include "applistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds rows from slugs separated by spaces, with both flags off. Skipping empty parts makes ""
// an empty list rather than one row with an empty slug.
QList<AppListModel::Row> rows(const QString &slugs) {
    QList<AppListModel::Row> list;
    for (const QString &slug : slugs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append({appjson::app(appjson::named(slug.toUtf8())), false, false});
    return list;
}

// The reverse of rows(), read through the model's public role, so a test can compare the order of
// rows as plain text.
QString slugs(const AppListModel &model) {
    QStringList list;
    for (int i = 0; i < model.rowCount(); ++i)
        list.append(model.data(model.index(i), AppListModel::SlugRole).toString());
    return list.join(QLatin1Char(' '));
}

int rowsIn(const QSignalSpy &spy) {
    int count = 0;
    // The arguments are parent, first and last, with last included. Counting rows instead of
    // signals leaves the model free to group them: one signal for 0 to 2 counts 3, as do three
    // signals for single rows.
    for (const QList<QVariant> &call : spy)
        count += call.at(2).toInt() - call.at(1).toInt() + 1;
    return count;
}

} // namespace

// Feeds the model lists through update() and checks both what it then holds and which signals it
// sent on the way, since views depend on those.
class AppListModelTest : public QObject {
    Q_OBJECT

private slots:
    void update_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Rows that go and come; rows kept in their order are never removed.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        // An unchanged list must cause no row traffic at all.
        QTest::newRow("same") << "a b c"
                              << "a b c" << 0 << 0;
        // Only a and c go; b and d are kept although their positions change.
        QTest::newRow("narrowed") << "a b c d"
                                  << "b d" << 2 << 0;
        // a, c and e come in before, between and after the kept rows, which covers insertion at
        // both ends and in the middle.
        QTest::newRow("widened") << "b d"
                                 << "a b c d e" << 0 << 3;
        QTest::newRow("emptied") << "a b"
                                 << "" << 2 << 0;
        QTest::newRow("from empty") << ""
                                    << "a b" << 0 << 2;
        // No slug is shared, so both old rows go and both new ones come.
        QTest::newRow("replaced") << "a b"
                                  << "c d" << 2 << 2;
        // A move is a removal and an insertion of the rows it jumps over.
        QTest::newRow("reordered") << "a b c"
                                   << "c a b" << 2 << 2;
        // A slug does not identify a single row here. Two of the three rows can keep their order,
        // so one goes and one comes.
        QTest::newRow("duplicate slugs") << "a a b"
                                         << "a b a" << 1 << 1;
    }
    void update() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        AppListModel model;
        // The tester watches the model's signals during both updates and fails the test when they
        // do not agree with its contents or row count.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The starting rows go in before the spies exist, so only the second update is counted.
        model.update(rows(before));
        QCOMPARE(slugs(model), before);

        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.update(rows(after));
        QCOMPARE(slugs(model), after);
        QCOMPARE(rowsIn(removals), removed);
        QCOMPARE(rowsIn(insertions), inserted);
        // A reset would also end with the right rows, but views would then drop all they hold for
        // the kept ones.
        QCOMPARE(resets.count(), 0);
    }

    // The slug stays "a" while the name and both flags change, so the row must be kept and its new
    // data announced by a single dataChanged.
    void keptRowsCarryNewData() {
        AppListModel model;
        model.update({{appjson::app(R"({"name":"Old","slug":"a"})"), false, false}});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.update({{appjson::app(R"({"name":"New","slug":"a"})"), true, true}});
        QCOMPARE(changes.count(), 1);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, AppListModel::NameRole).toString(), QStringLiteral("New"));
        QCOMPARE(model.data(row, AppListModel::CanRedeployRole).toBool(), true);
        QCOMPARE(model.data(row, AppListModel::RedeployTextRole).toString(),
                 QStringLiteral("Redeploying\u2026"));
    }

    // Checks what one app with a website, a mobile platform and a failed status check gives the
    // card, including the roles for which its JSON has no value.
    void rolesForTheCard() {
        AppListModel model;
        // moc misreads "//" inside raw strings, so addresses go in plain literals.
        const QByteArray url = "\"url\":\"https://tide.example/\"";
        model.update(
            {{appjson::app(R"({"name":"Tidewater","slug":"tidewater","description":"Tides",)"
                           R"("mobile":"Android","stack":["Flutter","Dart"],)"
                           R"("status":{"up":false,"code":502,"ms":9},)" +
                           url + "}"),
              false, false}});
        const QModelIndex row = model.index(0);
        const auto role = [&](AppListModel::Role r) { return model.data(row, r); };
        QCOMPARE(role(AppListModel::AvatarLetterRole).toString(), QStringLiteral("T"));
        QCOMPARE(role(AppListModel::StatusToneRole).toString(), QStringLiteral("down"));
        // The text carries the status code from the JSON, while the tone above stays a plain word.
        QCOMPARE(role(AppListModel::StatusTextRole).toString(), QStringLiteral("Down (502)"));
        QCOMPARE(role(AppListModel::UrlRole).toString(), QStringLiteral("https://tide.example/"));
        // The label drops the scheme but keeps the closing slash.
        QCOMPARE(role(AppListModel::UrlLabelRole).toString(), QStringLiteral("tide.example/"));
        // The JSON names no download, which must read as an empty string.
        QCOMPARE(role(AppListModel::DownloadRole).toString(), QString());
        QCOMPARE(role(AppListModel::StackRole).toStringList(), (QStringList{"Flutter", "Dart"}));
        QCOMPARE(role(AppListModel::RedeployTextRole).toString(), QStringLiteral("Redeploy"));

        const QVariantList platforms = role(AppListModel::PlatformsRole).toList();
        // Four platforms are listed although the app names only one; the present flag separates
        // them, as entries 0 and 1 show.
        QCOMPARE(platforms.size(), 4);
        QCOMPARE(platforms[1].toMap().value("caption").toString(), QStringLiteral("MOBILE"));
        QCOMPARE(platforms[1].toMap().value("value").toString(), QStringLiteral("Android"));
        QCOMPARE(platforms[1].toMap().value("present").toBool(), true);
        QCOMPARE(platforms[0].toMap().value("present").toBool(), false);

        const QVariantList chips = role(AppListModel::ChipsRole).toList();
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips[0].toMap().value("strong").toBool(), true);

        const QVariantList menu = model.menuEntries(0);
        // The website is the only address the app has, so it is the only menu entry.
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu[0].toMap().value("text").toString(), QStringLiteral("Open website"));
        QCOMPARE(menu[0].toMap().value("address").toString(),
                 QStringLiteral("https://tide.example/"));
        // Row 1 is just past the end of this model with one row; asking for its menu must give an
        // empty list.
        QVERIFY(model.menuEntries(1).isEmpty());
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(AppListModelTest)
#include "tst_applistmodel.moc"
