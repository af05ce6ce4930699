// The dashboard screen in an offscreen window: what each state shows, the redeploy dialog,
// keyboard, pulling and Tab order.
#include "apifixture.h"
#include "appjson.h"
#include "blockingwait.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using appjson::named;

namespace {

// The aliases let a test reach the dashboard and the message area from C++ through property(). The
// api property is required, so the scene can only be created with it among the initial properties,
// and signedOut counts the signals so that a test can tell one from several.
const QByteArray scene = R"(
import QtQuick
import AppVerdan

Item {
    id: root
    required property VerdanApi api
    property int signedOut: 0
    property alias dashboard: dashboard
    property alias messageArea: messageArea

    Dashboard {
        id: dashboard
        anchors.fill: parent
        api: root.api
        messages: messageArea
        onSignedOut: root.signedOut++
    }
    SnackbarHost {
        id: messageArea
        anchors.fill: parent
    }
}
)";

// The gate around the dashboard, for what happens after it ends.
const QByteArray gateScene = R"(
import QtQuick
import AppVerdan

Item {
    id: root
    required property VerdanApi api
    property alias messageArea: messageArea

    Start {
        anchors.fill: parent
        api: root.api
        messages: messageArea
    }
    SnackbarHost {
        id: messageArea
        anchors.fill: parent
    }
}
)";

// `count` apps named "App 00", "App 01", ..., each with a website and a redeploy.
QByteArray manyApps(int count) {
    QList<QByteArray> list;
    // Padding to two digits (i = 7 gives "App 07") keeps the order by name the same as the order
    // by number up to 99, so a walk over the cards can be compared with a counted list.
    for (int i = 0; i < count; ++i)
        list.append(named(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8(),
                          "\"url\":\"https://app.example/\",\"stack\":[\"Go\"],"
                          R"("coolify":[{"uuid":"u","name":"s"}])"));
    return appjson::document(list);
}

// The two apps differ on purpose, and the counts in the tests rest on it: Ledger is on the web,
// has a website and is up, while Tidewater is on mobile, has only a download and is down. Both can
// be redeployed, so two cards carry a "Redeploy" button.
QByteArray apps() {
    const QByteArray coolify = R"("coolify":[{"uuid":"u","name":"s"}])";
    return appjson::document(
        {named("Ledger",
               "\"description\":\"Books\",\"web\":\"Browser\",\"url\":\"https://ledger.example/\","
               R"("repo":"q/ledger","stack":["Go","PostgreSQL","Svelte","Redis"],)" +
                   coolify + R"(,"status":{"up":true,"code":200,"ms":87})"),
         named("Tidewater", "\"mobile\":\"Android\",\"download\":\"https://tide.example/get\"," +
                                coolify + R"(,"status":{"up":false,"code":503,"ms":3})")});
}

// The document with an hour of server samples, one a minute, up to now.
QByteArray withSamples(QByteArray document) {
    // The samples take the place of the literal text "samples":[] in the document. A document
    // without exactly that text comes back unchanged, so the caller would get no samples and no
    // error.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QByteArray samples;
    // Counting down writes the oldest sample first: i = 59 gives now - 3,540,000 ms and i = 0
    // gives now, 60 samples in all. The comma goes before each sample except the first.
    for (int i = 59; i >= 0; --i)
        samples += (samples.isEmpty() ? "" : ",") + QByteArray("[") +
                   QByteArray::number(now - qint64(i) * 60'000) + ",50,20,4]";
    document.replace(R"("samples":[])", R"("samples":[)" + samples + "]");
    return document;
}

// A delay keeps the request open, so that a test can look at the view while it is loading or
// refreshing. Tests that use a very long delay end it themselves with answerDelayedNow().
ScriptedAnswer overview(QByteArray document = apps(), std::chrono::milliseconds delay = 0ms) {
    ScriptedAnswer answer = ScriptedAnswer::json(200, std::move(document));
    answer.delay = delay;
    return answer;
}

// Walks the tree of visual children depth first, so a parent comes before its children and the
// result is in tree order, not in order of position. Hidden items are included; callers that want
// only what can be seen add shown() to the match.
QList<QQuickItem *> findAll(QQuickItem *root, const std::function<bool(QQuickItem *)> &match) {
    QList<QQuickItem *> found;
    if (match(root))
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += findAll(child, match);
    return found;
}

// A button's own label is not counted apart from the button.
bool insideButton(QQuickItem *item) {
    // Starts at the parent, so a button is not inside itself. The class is asked for by name
    // because its header is private to Qt Quick Controls.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->inherits("QQuickAbstractButton"))
            return true;
    }
    return false;
}

// An item is hidden as soon as one ancestor is invisible or fully transparent, hence the walk to
// the root. Position is not looked at: an item that exists but lies outside the list's visible
// part still counts as shown.
bool shown(QQuickItem *item) {
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() == 0)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

// The name of the app card holding item, or nothing outside the cards.
QString cardOf(const QQuickItem *item) {
    // A card is known by having both properties, whatever their values. The walk starts at the
    // item itself, so a focused card answers with its own name. Callers take an empty answer to
    // mean "not in a card".
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->property("slug").isValid() && p->property("redeployText").isValid())
            return p->property("name").toString();
    }
    return {};
}

// Whether anything but one colour was drawn.
bool drawn(const QImage &image) {
    // Compares every third pixel of every third row with the top left one and stops at the first
    // difference. The image needs at least one pixel, and a mark thinner than three pixels can
    // slip through the grid.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// A data table's rows for one width of each layout class.
void addLayoutWidths() {
    // The tests take 600 as the border of the narrow layout, so 420 lies below it and the other
    // two above.
    QTest::addColumn<int>("width");
    QTest::newRow("compact") << 420;
    QTest::newRow("medium") << 700;
    QTest::newRow("wide") << 1100;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the matching _data slot, with
// init() before and cleanup() after each run, so no server, engine, window or scene is carried
// over. A test scripts the server's answer before the step that sends the request, calls create(),
// waits for the state it needs, then acts and looks for items by text, tool tip or object name.
class DashboardViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Any warning printed during the run now fails it, including those from QML bindings and
        // from create(). The pattern only lasts for one run, so it is set again each time.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        fixture = std::make_unique<ApiFixture>();
        // The entries must be in the store before load() runs, and load() is waited for, so no
        // scene is built around an api that is still loading.
        fixture->store->entries = {{"username", "quelby"}, {"password", "pw"}, {"token", "tok"}};
        blockingWait(fixture->api->load());
        engine = std::make_unique<QQmlEngine>();
        // Lets "import AppVerdan" in the scenes find its module among the compiled-in resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(1100, 800);
        window->show();
        // Grabs, clicks and key presses need a window that is really up. If this fails, Qt Test
        // skips the test itself but still calls cleanup().
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() {
        // The order matters: the scene goes while its window still exists, the engine goes after
        // the objects it created, and the fixture goes last because the scene uses its api. After
        // a test that never got as far as create(), root is null and the first reset does nothing.
        root.reset();
        window.reset();
        engine.reset();
        fixture.reset();
    }

    void showsEachStateWithoutWarnings_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        // Three widths by five states make 15 rows, named like "loading at 420".
        for (int width : {420, 700, 1100}) {
            for (const char *state :
                 {"loading", "first failure", "apps", "apps and error", "no match"})
                QTest::addRow("%s at %d", state, width) << width << QString::fromLatin1(state);
        }
    }
    void showsEachStateWithoutWarnings() {
        QFETCH(int, width);
        QFETCH(QString, state);
        window->resize(width, 800);
        // "loading" relies on an answer that comes later than all the checks: the 2000 ms must
        // outlast both grabs and the 100 ms wait between them.
        if (state == "loading")
            fixture->server.enqueue(overview(apps(), 2000ms));
        else if (state == "first failure")
            fixture->server.enqueue(ScriptedAnswer::json(503, R"({"error":"Down."})"));
        else
            fixture->server.enqueue(overview(state == "no match" ? appjson::document({}) : apps()));
        QVERIFY(create());
        QVERIFY(fixture->server.waitForRequests(1));
        // This state takes two answers, a good one for the cards and then a failure on top of it.
        // The failure is queued only after the first answer has been applied, so that it goes to
        // the refresh.
        if (state == "apps and error") {
            QTRY_VERIFY(dashboardState()->property("hasOverview").toBool());
            fixture->server.enqueue(ScriptedAnswer::json(500, R"({"error":"Broken."})"));
            QMetaObject::invokeMethod(dashboardState(), "refresh");
            QTRY_VERIFY(dashboardState()->property("hasError").toBool());
        } else if (state != "loading") {
            // Either property ends the wait, since a first failure sets hasError and never gets an
            // overview.
            QTRY_VERIFY(dashboardState()->property("hasOverview").toBool() ||
                        dashboardState()->property("hasError").toBool());
        }
        const QImage first = window->grabWindow();
        // The grab is in device pixels while the window's size is not: at a ratio of 2, a 420 by
        // 800 window gives an image of 840 by 1600.
        QCOMPARE(first.size(), window->size() * window->devicePixelRatio());
        QVERIFY(drawn(first));
        QTest::qWait(100);
        QVERIFY(drawn(window->grabWindow()));

        // The top bar in every state; the spinner only while loading; the list only with apps.
        const bool loading = state == "loading";
        QCOMPARE(shownWithText("App Verdan").size(), 1);
        QCOMPARE(shownWithToolTip("Refresh").size(), 1);
        QCOMPARE(shownNamed("loadingIndicator").size(), loading ? 1 : 0);
        // What makes the list is an answer, not the apps in it: "no match" gets a document with no
        // apps and still has a list to show its message in. Only loading and a first failure leave
        // the property null.
        QCOMPARE(dashboard()->property("list").value<QObject *>() != nullptr,
                 !loading && state != "first failure");
        QCOMPARE(shownWithText("Apps").size(), loading || state == "first failure" ? 0 : 1);
        QCOMPARE(shownWithText("Try again").size(), state == "first failure" ? 1 : 0);
        QCOMPARE(shownWithText("Down.").size(), state == "first failure" ? 1 : 0);
        QCOMPARE(shownWithText("Broken.").size(), state == "apps and error" ? 1 : 0);
        QCOMPARE(shownWithText("No apps match.").size(), state == "no match" ? 1 : 0);
        // Matches both "apps" and "apps and error": a failed refresh must leave the cards already
        // there in place.
        QCOMPARE(shownWithText("Ledger").size(), state.startsWith("apps") ? 1 : 0);
        QCOMPARE(shownWithText("Search apps\u2026").size(),
                 loading || state == "first failure" ? 0 : 1);
        QVERIFY(warnings.isEmpty());
    }

    // Exactly one segment is selected, the one of the dashboard's window, however the window
    // was chosen last.
    void windowSelectorShowsTheWindow() {
        // Below 600 the window is chosen with segments, above it with drop-downs, so resizing back
        // and forth makes both controls change the same value.
        window->resize(420, 800);
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_VERIFY(dashboardState()->property("hasOverview").toBool());
        QCOMPARE(selectedSegments(), QStringList{"24h"});

        click(segment("1h"));
        QTRY_COMPARE(dashboardState()->property("hours").toInt(), 1);
        QCOMPARE(selectedSegments(), QStringList{"1h"});

        // Chosen in a wide card's drop-down meanwhile.
        window->resize(1100, 800);
        // The list is empty because the selector is not shown at this width, not because nothing
        // is chosen: selectedSegments() only looks into selectors that are shown.
        QTRY_COMPARE(selectedSegments(), QStringList{});
        QList<QQuickItem *> dropDowns = findAll(window->contentItem(), [](QQuickItem *i) {
            return i->inherits("QQuickComboBox") && shown(i);
        });
        QCOMPARE(dropDowns.size(), 2);
        click(dropDowns.first());
        // Both drop-downs read "1 h" at this point, so the only "24 h" is the entry in the open
        // list. The segment's text has no space ("24h") and would not match either.
        QTRY_COMPARE(shownWithText("24 h").size(), 1); // in the open list
        click(shownWithText("24 h").first());
        QTRY_COMPARE(dashboardState()->property("hours").toInt(), 24);

        window->resize(420, 800);
        // The segment last clicked here was "1h". If that click had cut the segments loose from
        // the dashboard's value, "1h" would still be selected now.
        QTRY_COMPARE(selectedSegments(), QStringList{"24h"});
        click(segment("1h"));
        QTRY_COMPARE(dashboardState()->property("hours").toInt(), 1);
        QCOMPARE(selectedSegments(), QStringList{"1h"});
        click(segment("1h")); // the selected one again: nothing
        QCOMPARE(dashboardState()->property("hours").toInt(), 1);
        QCOMPARE(selectedSegments(), QStringList{"1h"});
    }

    // The charts' labels exist only with the full form of a chart that has samples, and follow
    // the dashboard's window.
    void chartAxesOnlyWhereShown() {
        // Looks without shown(), so labels that exist but are hidden would count too. A size of 0
        // therefore means that they have not been made at all.
        const auto axes = [this] {
            return findAll(window->contentItem(),
                           [](QQuickItem *i) { return i->inherits("ChartAxes"); });
        };
        window->resize(420, 800); // the compact form
        fixture->server.enqueue(overview(withSamples(apps())));
        QVERIFY(create());
        QTRY_VERIFY(dashboardState()->property("hasOverview").toBool());
        // Both compact charts show their line.
        QTRY_COMPARE(findAll(window->contentItem(),
                             [](QQuickItem *i) {
                                 return i->objectName() == QLatin1String("chart") && shown(i);
                             })
                         .size(),
                     2);
        QCOMPARE(axes().size(), 0);

        // Changed while no labels exist, so the ones made after the resize have to pick up the
        // current value, 6, and not the 24 that the dashboard starts with.
        QVERIFY(dashboardState()->setProperty("hours", 6));
        window->resize(1100, 800);
        QTRY_COMPARE(axes().size(), 2);
        for (QQuickItem *item : axes()) {
            QVERIFY(shown(item));
            QCOMPARE(item->size(), item->parentItem()->size());
            QCOMPARE(item->property("hours").toInt(), 6);
        }

        window->resize(420, 800);
        QTRY_COMPARE(axes().size(), 0);
    }

    // An empty address is present: the card, the "More" menu and the tiles all count it.
    void emptyLinksAreOffered_data() { addLayoutWidths(); }
    void emptyLinksAreOffered() {
        QFETCH(int, width);
        window->resize(width, 800);
        fixture->server.enqueue(overview(appjson::document(
            {named("Blank", R"("web":"Site","url":"","download":"","repo":"q/blank")")})));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Blank").size(), 1);
        // The icon's name is a grouped property, so it is read by its dotted path through
        // QQmlProperty; a plain property() call would not find it. The cardOf() test keeps out
        // buttons elsewhere in the window that use the same icon.
        const auto withIcon = [this](const char *icon) {
            return findAll(window->contentItem(),
                           [icon](QQuickItem *item) {
                               return item->inherits("QQuickAbstractButton") &&
                                      !cardOf(item).isEmpty() &&
                                      QQmlProperty::read(item, "icon.name").toString() ==
                                          QLatin1String(icon) &&
                                      shown(item);
                           })
                .size();
        };
        QCOMPARE(withIcon("open_in_new"), 1);
        QCOMPARE(withIcon("download"), 1);
        QCOMPARE(tileValue("Up now"), QStringLiteral("0/1")); // monitored: it has a website

        click(shownWithToolTip("More").first());
        // Waits for the menu to open; the two checks after it can then look just once.
        QTRY_COMPARE(shownWithText("Open repo").size(), 1);
        QCOMPARE(shownWithText("Open website").size(), 1);
        // The menu entry always has this text. From 600 up the card's own button has it as well,
        // so there are two.
        QCOMPARE(shownWithText("Download page").size(), width < 600 ? 1 : 2);
    }

    // Only the cards on screen exist, yet Tab walks every card in the list's order, each
    // brought into view, and goes on to the top bar after the last; Shift+Tab walks back.
    void tabWalksEveryCardInOrder() {
        fixture->server.enqueue(overview(manyApps(30)));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("App 00").size(), 1);
        QVERIFY(shownWithText("App 29").isEmpty()); // not made yet

        // Ctrl+F puts the focus in the search field, the last stop before the cards, so that the
        // first Tab lands in the first card.
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QStringList cards;
        QQuickItem *focus = nullptr;
        // The limit only matters when the focus never leaves the cards. 200 presses allow more
        // than six stops for each of the 30 cards.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            focus = window->activeFocusItem();
            QVERIFY(focus);
            const QString card = cardOf(focus);
            if (card.isEmpty())
                break;
            // A card has several stops, so its name is added only when it changes. Returning to an
            // earlier card would add that name twice and fail the comparison below.
            if (cards.isEmpty() || cards.last() != card)
                cards.append(card);
            window->grabWindow(); // lays out
            // The focused item must lie wholly between y = 64 and the window's bottom edge,
            // measured after the grab so that any scrolling has been laid out.
            const QRectF area = focus->mapRectToScene(focus->boundingRect());
            QVERIFY2(area.top() >= 64 && area.bottom() <= window->height(),
                     qPrintable(card + " out of view"));
        }
        QStringList all;
        for (int i = 0; i < 30; ++i)
            all.append(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(cards, all);
        QCOMPARE(focus->property("toolTip").toString(), QStringLiteral("Refresh"));

        // Back into the last card, then on back into the one before it.
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(cardOf(window->activeFocusItem()), QStringLiteral("App 29"));
        // Goes back through the stops of the last card until the focus leaves it; the limit of ten
        // ends the loop if it never does.
        for (int i = 0; i < 10 && cardOf(window->activeFocusItem()) == "App 29"; ++i)
            QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(cardOf(window->activeFocusItem()), QStringLiteral("App 28"));
    }

    // The search changes which apps the cards show, and a card left by one app is reused for
    // another: each shows its own app's stack, none left from the one before, and offers a
    // redeploy only where its app has one.
    void reusedCardsShowTheirOwnApp_data() { addLayoutWidths(); }
    void reusedCardsShowTheirOwnApp() {
        QFETCH(int, width);
        window->resize(width, 800);
        // App i: a stack of i % 4 entries named after it ("T7a", ...); every third redeploys.
        const auto stackOf = [](int i) {
            // App 7 gets 7 % 4 = 3 entries, "T7a", "T7b" and "T7c", and app 8 gets none. With the
            // number in each entry, a chip left over from another app is recognised at once.
            QStringList stack;
            for (int s = 0; s < i % 4; ++s)
                stack.append(QStringLiteral("T%1%2").arg(i).arg(QChar(u'a' + s)));
            return stack;
        };
        QList<QByteArray> list;
        for (int i = 0; i < 30; ++i) {
            QByteArray members = "\"stack\":[";
            // The array still ends with its opening bracket before the first entry, which is how
            // the first one goes without a comma.
            for (const QString &entry : stackOf(i))
                members += (members.endsWith('[') ? "\"" : ",\"") + entry.toUtf8() + '"';
            members += ']';
            if (i % 3 == 0)
                members += R"(,"coolify":[{"uuid":"u","name":"s"}])";
            list.append(
                named(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8(), members));
        }
        fixture->server.enqueue(overview(appjson::document(list)));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("App 00").size(), 1);
        QObject *search = dashboard()->property("searchField").value<QObject *>();
        const QRegularExpression entry(QStringLiteral("^T\\d+[a-c]$"));

        // One scene goes through all the queries, so that cards left by one can be reused for the
        // next. The checks hold for any app and do not depend on which ones a query finds, only on
        // at least one being shown.
        for (const char *query : {"app 1", "app 2", "7", "", "app 0", "2"}) {
            search->setProperty("text", QString::fromLatin1(query));
            window->grabWindow();
            const QList<QQuickItem *> cards = findAll(window->contentItem(), [](QQuickItem *i) {
                return i->property("redeployText").isValid() && shown(i);
            });
            QVERIFY(!cards.isEmpty());
            for (QQuickItem *card : cards) {
                // Drops "App " and reads the rest as a number: "App 07" gives 7, from which the
                // expected stack and button follow.
                const int i = card->property("name").toString().mid(4).toInt();
                QList<QQuickItem *> chips = findAll(card, [&](QQuickItem *item) {
                    return item->inherits("QQuickText") &&
                           entry.match(item->property("text").toString()).hasMatch() && shown(item);
                });
                // Tree order need not be the order on screen, so the chips are sorted from left to
                // right before being compared. Only x is used, which takes a card's chips to lie
                // in one row.
                std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) {
                    return a->mapToScene({}).x() < b->mapToScene({}).x();
                });
                QStringList texts;
                for (QQuickItem *chip : chips)
                    texts.append(chip->property("text").toString());
                const QString where =
                    QStringLiteral("%1 after \"%2\"").arg(card->property("name").toString(), query);
                QVERIFY2(texts == stackOf(i), qPrintable(where + ": " + texts.join(' ')));
                // Nor an empty chip where another app's entry was.
                const QList<QQuickItem *> shapes = findAll(card, [](QQuickItem *item) {
                    return item->inherits("QQuickRectangle") && item->parentItem() &&
                           item->parentItem()->inherits("QQuickFlow") && shown(item);
                });
                QVERIFY2(shapes.size() == texts.size(), qPrintable(where));
                const QList<QQuickItem *> redeploy = findAll(card, [](QQuickItem *item) {
                    return item->inherits("QQuickAbstractButton") &&
                           item->property("text").toString() == QLatin1String("Redeploy") &&
                           shown(item);
                });
                // App 9 must have the button and app 10 must not, whichever app the card showed
                // before.
                QVERIFY2(redeploy.size() == (i % 3 == 0 ? 1 : 0), qPrintable(where));
            }
        }
    }

    // Refreshes with the same apps and keystrokes that keep them leave the list where it was.
    void scrollPositionSurvivesRefreshesAndKeystrokes() {
        fixture->server.enqueue(overview(manyApps(30)));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("App 00").size(), 1);
        auto *list = dashboard()->property("list").value<QQuickItem *>();
        QVERIFY(list);
        // Mode 1 is Center in ListView's PositionMode, which brings App 15 to the middle of the
        // view, far enough down that App 00 is no longer shown.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 15), Q_ARG(int, 1));
        window->grabWindow();
        const double at = list->property("contentY").toDouble();
        QCOMPARE(shownWithText("App 00").size(), 0);
        QCOMPARE(shownWithText("App 15").size(), 1);

        fixture->server.enqueue(overview(manyApps(30)));
        // The spy is set up before the refresh so that it cannot miss the signal. The signal is
        // named as text because the object is only known as a QObject here.
        QSignalSpy applied(dashboardState(), SIGNAL(overviewChanged()));
        QMetaObject::invokeMethod(dashboardState(), "refresh");
        QVERIFY(applied.wait());
        window->grabWindow();
        QCOMPARE(list->property("contentY").toDouble(), at);

        // All the names contain "app", so this keystroke changes the query but not the apps shown,
        // and the list has no reason to move.
        dashboard()->property("searchField").value<QObject *>()->setProperty("text", "app");
        QCOMPARE(dashboardState()->property("query").toString(), QStringLiteral("app"));
        window->grabWindow();
        QCOMPARE(list->property("contentY").toDouble(), at);
        QCOMPARE(shownWithText("App 15").size(), 1);
    }

    // A list at its top stays there when its header grows or shrinks (a wider window stacks
    // the charts, a failed refresh adds its block above the tiles): the tiles stay in sight.
    void listAtTheTopStaysThere_data() {
        // Without a change a row only resizes the window. "hours" first runs through other chart
        // windows, and "error" keeps the width and lets a refresh fail instead.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("change");
        QTest::newRow("compact to medium") << 420 << 700 << QString();
        QTest::newRow("compact to wide") << 420 << 1100 << QString();
        QTest::newRow("wide to medium") << 1100 << 700 << QString();
        QTest::newRow("medium to compact") << 700 << 420 << QString();
        QTest::newRow("another window, then medium") << 500 << 750 << "hours";
        QTest::newRow("error block appears, compact") << 420 << 420 << "error";
        QTest::newRow("error block appears, wide") << 1100 << 1100 << "error";
    }
    void listAtTheTopStaysThere() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, change);
        window->resize(from, 800);
        fixture->server.enqueue(overview(manyApps(30)));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("App 00").size(), 1);
        auto *list = dashboard()->property("list").value<QQuickItem *>();
        QVERIFY(list);
        // The top is where contentY equals originY, which need not be 0: a list view moves its
        // origin when the size of its header or items changes. Half a pixel is allowed for
        // rounding.
        const auto atTop = [&] {
            window->grabWindow(); // lays out
            return qAbs(list->property("contentY").toDouble() -
                        list->property("originY").toDouble()) < 0.5;
        };
        QVERIFY(atTop());

        if (change == "hours") {
            // Ends on 24, the value the dashboard starts with, so the resize that follows begins
            // from the usual state.
            for (const int hours : {6, 1, 24}) {
                dashboardState()->setProperty("hours", hours);
                QVERIFY(atTop());
            }
        }
        auto *header = list->property("headerItem").value<QQuickItem *>();
        QVERIFY(header);
        // Kept so that the wait below can tell when the new layout is in place; without it the
        // checks could pass on the old one. Every row must therefore change the header's height,
        // or that wait runs out.
        const double headerHeight = header->height();
        window->resize(to, 800);
        if (change == "error") {
            fixture->server.enqueue(ScriptedAnswer::json(500, R"({"error":"Broken."})"));
            QMetaObject::invokeMethod(dashboardState(), "refresh");
            QTRY_VERIFY(dashboardState()->property("hasError").toBool());
        }
        QTRY_VERIFY(header->height() != headerHeight); // the new layout has been applied
        QVERIFY(atTop());
        const QList<QQuickItem *> tally = shownNamed(QStringLiteral("tally"));
        QCOMPARE(tally.size(), 1);
        // Mapped to the list and not to its moving content, so y is the distance from the top of
        // the visible part. A header scrolled out above would give a negative value.
        const QPointF tallyTop = tally.first()->mapToItem(list, QPointF());
        QVERIFY2(tallyTop.y() >= 0 && tallyTop.y() < 200, qPrintable(QString::number(tallyTop.y())));
        if (change == "error") {
            const QPointF boxTop =
                shownNamed(QStringLiteral("refreshError")).first()->mapToItem(list, QPointF());
            QVERIFY(boxTop.y() >= 0 && boxTop.y() < tallyTop.y());
        }
    }

    // Scrolled down among the cards, a change of the header's height leaves the same card in
    // sight.
    void listAmongTheCardsStaysThere() {
        window->resize(420, 800);
        fixture->server.enqueue(overview(manyApps(30)));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("App 00").size(), 1);
        auto *list = dashboard()->property("list").value<QQuickItem *>();
        QVERIFY(list);
        // An item can exist just outside the visible part and still be found by its text, so the
        // top of the item must also lie within the list's height.
        const auto inSight = [&](const char *name) {
            const QList<QQuickItem *> found = shownWithText(QString::fromLatin1(name));
            if (found.isEmpty())
                return false;
            const double y = found.first()->mapToItem(list, QPointF()).y();
            return y >= 0 && y < list->height();
        };
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 15), Q_ARG(int, 1));
        QVERIFY(inSight("App 15"));
        auto *header = list->property("headerItem").value<QQuickItem *>();
        const double headerHeight = header->height();
        // Crosses from the narrow layout to the wider one, which changes the height of the header
        // above the cards while the view is far below it.
        window->resize(700, 800);
        QTRY_VERIFY(header->height() != headerHeight);
        QVERIFY(inSight("App 15"));
        QVERIFY(!inSight("App 00"));
    }

    // A store that cannot remove the token still ends the dashboard, and the sign-in screen
    // says what was left behind.
    void signOutProblemShowsOnTheSignInScreen() {
        // Set before the scene is built, so the removal during sign-out is the one that fails. The
        // api must still drop its own token, which the last check looks at.
        fixture->store->failRemoves = CredentialStoreError::Kind::Unavailable;
        fixture->server.enqueue(overview());
        QVERIFY(create(gateScene));
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        click(shownWithToolTip("Menu").first());
        QTRY_COMPARE(shownWithText("Sign out").size(), 1);
        click(shownWithText("Sign out").first());
        QTRY_COMPARE(shownWithText("Signed out, but the saved sign-in couldn't be removed from "
                                   "this computer, so the next start may sign in again.")
                         .size(),
                     1);
        QCOMPARE(shownWithText("Ledger").size(), 0);
        QVERIFY(!fixture->api->token());
    }

    // A redeploy answered after the dashboard has gone still says so on the next screen.
    void redeployMessageOutlivesTheDashboard() {
        fixture->server.enqueue(overview());
        QVERIFY(create(gateScene));
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        // The outermost item with a dashboardState comes first in tree order. The gate's scene has
        // no dashboard property, so dashboard() cannot be used here; the wait for "Ledger" before
        // this makes sure there is something to find.
        QQuickItem *screen = findAll(window->contentItem(), [](QQuickItem *item) {
                                 return item->property("dashboardState").isValid();
                             }).first();
        QObject *state = screen->property("dashboardState").value<QObject *>();
        fixture->server.enqueue(ScriptedAnswer{.status = 202, .body = "{}", .delay = 1h});
        QMetaObject::invokeMethod(state, "startRedeploy", Q_ARG(QString, "ledger"),
                                  Q_ARG(QString, "Ledger"));
        // The redeploy must have reached the server before the sign-out, as this is about an
        // answer that is still due. The delay of an hour holds it back until answerDelayedNow().
        QVERIFY(fixture->server.waitForRequests(2));
        // The pointer turns null when the screen is destroyed, so the wait covers its deletion and
        // not just its hiding. Only then is the answer let through, and the message can no longer
        // depend on the screen.
        QPointer<QQuickItem> gone(screen);
        QMetaObject::invokeMethod(state, "signOut");
        QTRY_VERIFY(!gone);
        fixture->server.answerDelayedNow();
        QTRY_COMPARE(
            root->property("messageArea").value<QObject *>()->property("currentText").toString(),
            QStringLiteral("Ledger is redeploying."));
    }

    void tryAgainRefreshes() {
        fixture->server.enqueue(ScriptedAnswer::json(503, R"({"error":"Down."})"));
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Try again").size(), 1);
        // The 200 ms leave time to see that the old error is still there while the new request is
        // under way.
        fixture->server.enqueue(overview(apps(), 200ms));
        click(shownWithText("Try again").first());
        QVERIFY(fixture->server.waitForRequests(2));
        QCOMPARE(shownWithText("Down.").size(), 1); // stays until the answer
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        QCOMPARE(shownWithText("Down.").size(), 0);
    }

    void redeployAsksFirst_data() {
        // The text of the button to press, or Escape for the key, and whether a redeploy request
        // must follow.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Redeploy") << "Redeploy" << true;
    }
    void redeployAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(bool, sent);
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Redeploy").size(), 2); // one per card
        // Remembered before the dialog opens, because its confirm button also says "Redeploy" and
        // is later found as the one not in this list. The list is sorted from the top, so the
        // first button is Ledger's.
        const QList<QQuickItem *> cardButtons = shownWithText("Redeploy");
        QQuickItem *cardButton = cardButtons.first();
        click(cardButton);
        QObject *dialog = dashboard()->property("redeployDialog").value<QObject *>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Redeploy Ledger?"));
        QCOMPARE(shownWithText("It rebuilds from GitHub and takes 2-5 minutes.").size(), 1);

        // Queued in each row. After Cancel or Escape it must stay unused.
        fixture->server.enqueue(ScriptedAnswer{.status = 202, .body = "{}"});
        if (answer == "Escape") {
            QTest::keyClick(window.get(), Qt::Key_Escape);
        } else {
            QQuickItem *button = nullptr;
            for (QQuickItem *item : shownWithText(answer)) {
                if (!cardButtons.contains(item))
                    button = item;
            }
            QVERIFY(button);
            click(button);
        }
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // A request that must not be sent cannot be waited for, so a wrong one gets 200 ms to
        // arrive before the count. One request is the overview alone, two are the overview and the
        // redeploy.
        QTest::qWait(200);
        QCOMPARE(fixture->server.requests().size(), sent ? 2 : 1);
        if (sent) {
            QCOMPARE(fixture->server.requests().last().path, QByteArray("/api/redeploy/ledger"));
            QTRY_COMPARE(root->property("messageArea")
                             .value<QObject *>()
                             ->property("currentText")
                             .toString(),
                         QStringLiteral("Ledger is redeploying."));
            // Only the card that was confirmed changes: its button takes the new text and cannot
            // be pressed again meanwhile.
            QCOMPARE(shownWithText("Redeploying\u2026").size(), 1);
            QVERIFY(!shownWithText("Redeploying\u2026").first()->isEnabled());
        }
    }

    void keyboardRefreshesAndSearches() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);

        fixture->server.enqueue(overview());
        QTest::keyClick(window.get(), Qt::Key_F5);
        // Each request is awaited before the next key, so the counts 2 and 3 show that either
        // shortcut sends one of its own.
        QVERIFY(fixture->server.waitForRequests(2));
        fixture->server.enqueue(overview());
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(fixture->server.waitForRequests(3));

        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QQuickItem *search = dashboard()->property("searchField").value<QQuickItem *>();
        QVERIFY(search->hasActiveFocus());
        // Typed in capitals, while the query must read in lower case: the search does not depend
        // on case.
        for (char key : {'T', 'I', 'D', 'E'})
            QTest::keyClick(window.get(), key, Qt::ShiftModifier);
        QCOMPARE(dashboardState()->property("query").toString(), QStringLiteral("tide"));
        QTRY_COMPARE(shownWithText("Ledger").size(), 0);
        QCOMPARE(shownWithText("Tidewater").size(), 1);
        // Makes the query "tidex", which neither app matches.
        QTest::keyClick(window.get(), 'x');
        QTRY_COMPARE(shownWithText("No apps match.").size(), 1);
    }

    void chipsPickTheFilter() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        // The chip, not the summary tile of the same name.
        const QList<QQuickItem *> named = shownWithText("Mobile");
        // Tiles carry an info property and chips do not, which tells the two buttons apart. Inside
        // this test the local list hides the helper function named().
        const auto chip = std::find_if(named.cbegin(), named.cend(), [](QQuickItem *item) {
            return item->inherits("QQuickAbstractButton") && !item->property("info").isValid();
        });
        QVERIFY(chip != named.cend());
        QQuickItem *mobile = *chip;
        click(mobile);
        QCOMPARE(dashboardState()->property("filter").toString(), QStringLiteral("mobile"));
        click(mobile); // picking it again keeps it
        QCOMPARE(dashboardState()->property("filter").toString(), QStringLiteral("mobile"));
        QVERIFY(mobile->property("checked").toBool());
        QTRY_COMPARE(shownWithText("Ledger").size(), 0);
    }

    void tilesPickTheFilter() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        // Gives null when no tile has the label. value() uses the result at once, so it may only
        // be asked for labels of tiles that are shown.
        const auto tile = [this](const QString &label) {
            for (QQuickItem *item : shownWithText(label))
                if (item->property("info").isValid())
                    return item;
            return static_cast<QQuickItem *>(nullptr);
        };
        const auto value = [&](const QString &label) {
            return tile(label)->property("info").toMap().value("value").toString();
        };
        // Two apps, one on the web, one on mobile; only Ledger has a website, and it is up.
        QCOMPARE(value("Apps"), "2");
        QCOMPARE(value("Web"), "1");
        QCOMPARE(value("Up now"), "1/1");
        click(tile("Mobile"));
        QCOMPARE(dashboardState()->property("filter").toString(), QStringLiteral("mobile"));
        QTRY_COMPARE(shownWithText("Ledger").size(), 0);
        // The counts stay those of every app.
        QCOMPARE(value("Apps"), "2");
        QCOMPARE(value("Up now"), "1/1");
        // "Up now" goes back to all apps. It is clicked while "mobile" is set, so that the change
        // can be seen.
        click(tile("Up now"));
        QCOMPARE(dashboardState()->property("filter").toString(), QStringLiteral("all"));
    }

    void windowChoices_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("hours");
        // The choice is the exact text on the control, and the two kinds differ: the segments say
        // "1h", the drop-down entries "1 h" with a space.
        QTest::newRow("narrow selector") << 420 << "1h" << 1;
        QTest::newRow("medium drop-down") << 700 << "6 h" << 6;
        QTest::newRow("wide drop-down") << 1100 << "1 h" << 1;
    }
    void windowChoices() {
        QFETCH(int, width);
        QFETCH(QString, choice);
        QFETCH(int, hours);
        window->resize(width, 800);
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_VERIFY(dashboardState()->property("hasOverview").toBool());
        const QList<QQuickItem *> dropDowns = findAll(window->contentItem(), [this](QQuickItem *i) {
            return i->inherits("QQuickComboBox") && shown(i);
        });
        const QList<QQuickItem *> selectors = findAll(window->contentItem(), [this](QQuickItem *i) {
            return i->objectName() == "windowSelector" && shown(i);
        });
        const bool narrow = width < 600;
        QCOMPARE(dropDowns.size(), narrow ? 0 : 2);
        QCOMPARE(selectors.size(), narrow ? 1 : 0);
        // No samples yet: both cards say so, in their form.
        QCOMPARE(shownWithText(narrow ? "Collecting\u2026"
                                      : "Collecting data (one point per minute)\u2026")
                     .size(),
                 2);
        // These counts hold only because the document goes in without withSamples().
        QCOMPARE(shownWithText("Collecting data\u2026").size(), 1);
        QCOMPARE(shownWithText("4 cores").size(), 1);
        QCOMPARE(shownWithText("\u2013").size(), 2);

        if (!narrow) {
            // In the narrow layout the segments are already on screen; a drop-down has to be
            // opened before its entries can be found.
            click(dropDowns.last()); // the CPU card's: it changes both
            QTRY_COMPARE(shownWithText(choice).size(), 1);
        }
        QList<QQuickItem *> options = shownWithText(choice);
        click(options.last());
        QTRY_COMPARE(dashboardState()->property("hours").toInt(), hours);
        // A choice made in one drop-down must show in both. In the narrow layout the list is empty
        // and nothing is checked here.
        for (QQuickItem *dropDown : dropDowns)
            QTRY_COMPARE(dropDown->property("displayText").toString(), choice);
    }

    void pullingRefreshes() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        fixture->server.enqueue(overview(apps(), 400ms));

        // Drag the list down from below the filter bar.
        QPoint at(window->width() / 2, 300);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        // Sixteen steps of 15 pixels move the pointer from y = 300 to 540. The 16 ms before each
        // move make it a gradual drag and not one jump.
        for (int i = 0; i < 16; ++i) {
            at.ry() += 15;
            QTest::mouseMove(window.get(), at, 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 16);
        QVERIFY(fixture->server.waitForRequests(2));
        // True only while the answer is still due, which is why it has a delay; answerDelayedNow()
        // then ends the wait early.
        QVERIFY(dashboardState()->property("pullRefreshing").toBool());
        fixture->server.answerDelayedNow();
        QTRY_VERIFY(!dashboardState()->property("pullRefreshing").toBool());
    }

    // A refresh that shows or takes away the error block while the list is pulled: the pull
    // goes on from where it was, and the block follows once the list is let go.
    void pullLastsThroughAChangeOfTheHeader_data() {
        QTest::addColumn<bool>("errorBefore");
        QTest::newRow("error block appears") << false;
        QTest::newRow("error block goes") << true;
    }
    void pullLastsThroughAChangeOfTheHeader() {
        QFETCH(bool, errorBefore);
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        // Each call in this test turns hasError over, so seeing the new value proves that the
        // answer has been applied.
        const auto refreshWith = [this](ScriptedAnswer answer, bool error) {
            fixture->server.enqueue(std::move(answer));
            QMetaObject::invokeMethod(dashboardState(), "refresh");
            QTRY_COMPARE(dashboardState()->property("hasError").toBool(), error);
        };
        const auto broken = [] { return ScriptedAnswer::json(500, R"({"error":"Broken."})"); };
        if (errorBefore)
            refreshWith(broken(), true);
        QObject *list = dashboard()->property("list").value<QObject *>();
        QVERIFY(list);
        // The point is passed by reference, so a second drag goes on from where the first one
        // stopped: 300 to 420, then 420 to 540.
        const auto drag = [this](QPoint &at, int steps) {
            for (int i = 0; i < steps; ++i) {
                at.ry() += 15;
                QTest::mouseMove(window.get(), at, 16);
            }
        };

        QPoint at(window->width() / 2, 300);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        drag(at, 8);
        // The pull must have begun but not yet reach the threshold, so that the header changes in
        // the middle of it and letting go now would not count as a refresh.
        const double pulled = list->property("pull").toDouble();
        QVERIFY(pulled > 0);
        QVERIFY(pulled < list->property("pullThreshold").toDouble());
        refreshWith(errorBefore ? overview() : broken(), !errorBefore);
        window->grabWindow(); // the list lays out
        QCOMPARE(list->property("pull").toDouble(), pulled);
        // hasError has already turned over, but the block still shows the state from before: it
        // must not change under the finger.
        QCOMPARE(shownWithText("Broken.").size(), errorBefore ? 1 : 0);

        drag(at, 8);
        QVERIFY(list->property("pull").toDouble() > list->property("pullThreshold").toDouble());
        // The long delay also keeps hasError as it is after the release, so the block seen next
        // comes from the refresh made during the pull and not from this one.
        fixture->server.enqueue(overview(apps(), 1h)); // answered when the test says
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 16);
        // The first overview, the refresh during the pull and the one from the pull make three.
        // With an error set up beforehand there is one more.
        QVERIFY(fixture->server.waitForRequests(errorBefore ? 4 : 3));
        QVERIFY(dashboardState()->property("pullRefreshing").toBool());
        QTRY_COMPARE(shownWithText("Broken.").size(), errorBefore ? 0 : 1);
        fixture->server.answerDelayedNow();
        QTRY_VERIFY(!dashboardState()->property("pullRefreshing").toBool());
    }

    void touchpadPullRefreshes() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        fixture->server.enqueue(overview(apps(), 1h)); // answered when the test says

        // Two fingers moving down: scroll phases with pixel deltas, as touchpads send them.
        const QPointF at(window->width() / 2, 300);
        const auto scroll = [&](Qt::ScrollPhase phase, int dy) {
            // The event is built by hand to carry a scroll phase and a pixel delta. Twelve updates
            // of 12 pixels add up to 144; the begin and end events move nothing.
            QWheelEvent event(at, window->mapToGlobal(at), QPoint(0, dy), QPoint(0, dy * 2),
                              Qt::NoButton, Qt::NoModifier, phase, false,
                              Qt::MouseEventSynthesizedBySystem);
            QCoreApplication::sendEvent(window.get(), &event);
            QTest::qWait(16);
        };
        scroll(Qt::ScrollBegin, 0);
        for (int i = 0; i < 12; ++i)
            scroll(Qt::ScrollUpdate, 12);
        scroll(Qt::ScrollEnd, 0);
        // The request is looked for only after the end phase, which plays the part of letting go.
        QVERIFY(fixture->server.waitForRequests(2));
        QVERIFY(dashboardState()->property("pullRefreshing").toBool());
        fixture->server.answerDelayedNow();
        QTRY_VERIFY(!dashboardState()->property("pullRefreshing").toBool());
    }

    void tabReachesEveryAction() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);

        QStringList reached;
        // Goes round until the first name comes up again. The limit of 40 ends the loop if the
        // focus never gets back there.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            QQuickItem *focus = window->activeFocusItem();
            QVERIFY(focus);
            // Each kind of control has its name in another property: a tool tip for icon buttons,
            // a text for the others, a placeholder for the search field and the displayed text for
            // drop-downs. The first one that is not empty counts.
            QString name = focus->property("toolTip").toString();
            if (name.isEmpty())
                name = focus->property("text").toString();
            if (name.isEmpty())
                name = focus->property("placeholderText").toString();
            if (name.isEmpty())
                name = focus->property("displayText").toString();
            if (!reached.isEmpty() && reached.first() == name)
                break;
            reached.append(name);
        }
        // In reading order: top bar, tiles, the two chart windows, chips, search, then the
        // cards from the top.
        const QStringList actions{"Refresh",
                                  "Menu",
                                  "Apps",
                                  "Web",
                                  "Mobile",
                                  "Desktop",
                                  "Up now",
                                  "24 h",
                                  "24 h",
                                  "All",
                                  "Web",
                                  "Mobile",
                                  "Desktop",
                                  "Other",
                                  "Search apps\u2026",
                                  "More",
                                  "ledger.example/",
                                  "Redeploy"};
        // Each search starts behind the last match, so a name that occurs twice must be found
        // twice: "Web" first as a tile and later as a chip. Other stops in between are allowed.
        qsizetype at = 0;
        for (const QString &action : actions) {
            at = reached.indexOf(action, at);
            QVERIFY2(at >= 0, qPrintable(action + " in order in " + reached.join(", ")));
            ++at;
        }
        // Ledger's link comes before Tidewater's download, so the cards are reached from the top.
        // A missing "Download page" gives -1 and fails this as well.
        QVERIFY(reached.indexOf("ledger.example/") < reached.indexOf("Download page"));
        QCOMPARE(reached.count("More"), 2);
        QCOMPARE(reached.count("Redeploy"), 2);
    }

    void signingOutFromTheMenu() {
        fixture->server.enqueue(overview());
        QVERIFY(create());
        QTRY_COMPARE(shownWithText("Ledger").size(), 1);
        click(findAll(window->contentItem(), [](QQuickItem *item) {
                  return item->property("toolTip").toString() == "Menu";
              }).first());
        // The text has to match in full, so "Sign out and forget password" is not counted here.
        QTRY_COMPARE(shownWithText("Sign out").size(), 1);
        QCOMPARE(shownWithText("Open website").size(), 1);
        QCOMPARE(shownWithText("Sign out and forget password").size(), 1);
        click(shownWithText("Sign out").first());
        // Must be exactly 1: the dashboard reports the end once.
        QTRY_COMPARE(root->property("signedOut").toInt(), 1);
        QVERIFY(!fixture->api->token());
    }

private:
    bool create(const QByteArray &qml = scene) {
        QQmlComponent component(engine.get());
        // Connected before the QML is loaded, so that warnings from loading and creating are
        // collected too.
        connect(engine.get(), &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &list) { warnings << list; });
        // The address only serves as the base for relative names and as the file name in messages;
        // the QML itself comes from the byte array.
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/DashboardScene.qml")));
        // The api has to be given at creation because it is a required property. If creation
        // fails, or the result is not an item, root ends up null and the reason is printed, which
        // also fails the test.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("api"), QVariant::fromValue(fixture->api.get())}})));
        if (!root) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        // Sets only the visual parent. The item still belongs to root, which is why cleanup()
        // resets it before the window.
        root->setParentItem(window->contentItem());
        root->setSize(window->size());
        // Only the width is followed, which is enough as long as the tests keep the height at 800.
        // With the root item as context, the connection ends when the item does.
        connect(window.get(), &QQuickWindow::widthChanged, root.get(),
                [this] { root->setSize(window->size()); });
        return true;
    }

    // Null in the gate's scene, which has no such property. dashboardState() uses the result
    // without a check, so it is only for tests with the plain scene.
    QQuickItem *dashboard() { return root->property("dashboard").value<QQuickItem *>(); }
    QObject *dashboardState() { return dashboard()->property("dashboardState").value<QObject *>(); }

    // Items showing the text, top to bottom and left to right, as laid out for the next frame.
    QList<QQuickItem *> shownWithText(const QString &text) {
        window->grabWindow(); // runs pending layout (positioners lay out at polish time)
        QList<QQuickItem *> found = findAll(window->contentItem(), [&](QQuickItem *item) {
            // The whole text must be equal. A button is found through its own text property and
            // the label inside it is left out, so it counts once.
            return item->property("text").toString() == text &&
                   ((item->inherits("QQuickText") && !insideButton(item)) ||
                    item->inherits("QQuickAbstractButton")) &&
                   shown(item);
        });
        // Makes first() the topmost match, which callers use to pick the first card's button.
        // Items at the same place stay in tree order.
        std::stable_sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToScene({}), pb = b->mapToScene({});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return found;
    }

    QList<QQuickItem *> shownWithToolTip(const QString &text) {
        window->grabWindow();
        // Not sorted: with several matches the order is that of the tree.
        return findAll(window->contentItem(), [&](QQuickItem *item) {
            return item->property("toolTip").toString() == text && shown(item);
        });
    }

    QList<QQuickItem *> shownNamed(const QString &name) {
        window->grabWindow();
        return findAll(window->contentItem(),
                       [&](QQuickItem *item) { return item->objectName() == name && shown(item); });
    }

    QString tileValue(const QString &label) {
        for (QQuickItem *item : shownWithText(label)) {
            // A chip or another item can have the same text; only a tile has the info property.
            // Without a matching tile the answer is an empty text.
            if (item->property("info").isValid())
                return item->property("info").toMap().value("value").toString();
        }
        return {};
    }

    // The window selector's segments, and the texts of those shown selected.
    QQuickItem *segment(const QString &text) {
        // Null when no selector is shown, as in the wider layouts, so the window must be narrow
        // before the result is clicked.
        for (QQuickItem *selector : shownNamed(QStringLiteral("windowSelector"))) {
            for (QQuickItem *item : findAll(selector, [&](QQuickItem *i) {
                     return i->inherits("QQuickAbstractButton") &&
                            i->property("text").toString() == text;
                 }))
                return item;
        }
        return nullptr;
    }
    QStringList selectedSegments() {
        QStringList texts;
        for (QQuickItem *selector : shownNamed(QStringLiteral("windowSelector"))) {
            // Collects all the checked segments and does not stop at the first, so that two
            // selected at once would fail the comparison with a list of one.
            for (QQuickItem *item : findAll(selector, [](QQuickItem *i) {
                     return i->inherits("QQuickAbstractButton") && i->property("checked").toBool();
                 }))
                texts.append(item->property("text").toString());
        }
        return texts;
    }

    // Scrolled into view first, as keyboard focus would be.
    void click(QQuickItem *item) {
        // The gate's scene has no dashboard to scroll, so there the click goes straight to where
        // the item is.
        if (QQuickItem *screen = dashboard())
            QMetaObject::invokeMethod(screen, "reveal",
                                      Q_ARG(QVariant, QVariant::fromValue<QObject *>(item)));
        // Scrolling may only take effect with the next layout. Without this grab the centre could
        // be worked out from the old position and the click would land on something else.
        window->grabWindow();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Members are destroyed in reverse order, so even without cleanup() the scene would go before
    // its window, the engine after both and the fixture last.
    std::unique_ptr<ApiFixture> fixture;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    // Filled by the connection made in create() with what the engine reports.
    QList<QQmlError> warnings;
};

QTEST_MAIN(DashboardViewTest)
#include "tst_dashboardview.moc"
