// What an app card shows for an app: avatar, status, links, menu, platforms and compact chips.
#include "appcardtexts.h"
#include "appjson.h"

#include <QTest>

using namespace appcard;

namespace {

// The argument is raw JSON text for further members of one app object, such as "web":"Browser",
// written without braces. An empty array adds none, so the same helper also serves the rows about
// an app with no details.
AppInfo withMembers(const QByteArray &members) {
    return appjson::app(appjson::named("App", members));
}

// Flattens a chip to icon, colon and text, with a trailing "!" when it is strong, as in
// "language:Browser!", so that a whole list fits in one comparison. The three-argument arg() fills
// its places in one pass, so a "%1" inside a chip's text would not be filled again.
QStringList chipTexts(const QList<Chip> &chips) {
    QStringList texts;
    for (const Chip &chip : chips)
        texts.append(QStringLiteral("%1:%2%3").arg(chip.icon, chip.text,
                                                   chip.strong ? QStringLiteral("!") : QString()));
    return texts;
}

} // namespace

// Qt Test fills a table from the slot ending in _data, then runs the slot of the same name once
// per row. Renaming one of such a pair alone breaks the link, and QFETCH then finds no data.
class AppCardTextsTest : public QObject {
    Q_OBJECT

private slots:
    void avatarColor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        // Listed in palette order, from index 0 to 5. The order is part of what is tested: the
        // one-unit rows tie remainder 5 to teal, 0 to blue and 2 to green, so reordering the
        // palette would recolour the avatars of known names.
        const QColor blue(0xFF1C7ED6), violet(0xFF7048E8), green(0xFF2F9E44), orange(0xFFF76707),
            pink(0xFFD6336C), teal(0xFF0C8599);
        QTest::newRow("empty") << "" << blue;
        QTest::newRow("one unit: 65 mod 6 = 5") << "A" << teal;
        QTest::newRow("one unit: 66 mod 6 = 0") << "B" << blue;
        QTest::newRow("one unit: 68 mod 6 = 2") << "D" << green;
        QTest::newRow("two units") << "Ab" << violet;
        // The colour fits folding the UTF-16 units as 31 * h + unit, cut to 31 bits, with the
        // remainder by 6 as index: "Orchard" ends at 456693675, remainder 3, orange. Without the
        // cut the remainder would be 5, teal, so this row also pins how overflow is handled.
        QTest::newRow("Orchard") << "Orchard" << orange;
        QTest::newRow("Quillmark") << "Quillmark" << blue;
        QTest::newRow("Ledger") << "Ledger" << teal;
        // Long enough to overflow 31 bits many times over.
        QTest::newRow("40 letters") << QString(40, QLatin1Char('a')) << pink;
        QTest::newRow("surrogate pair counts as two units") << "Ärger 😀" << violet;
    }
    void avatarColor() {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        // The namespace has to be spelled out: inside the class the bare name finds this test
        // slot, which hides the function that the using directive brings in.
        QCOMPARE(appcard::avatarColor(name), color);
        QCOMPARE(appcard::avatarColor(name).alpha(), 255);
    }

    void avatarLetter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first character") << "ledger"
                                         << "l";
        QTest::newRow("non-ASCII") << "Ärger"
                                   << "Ä";
        QTest::newRow("empty name") << ""
                                    << "?";
        // The emoji is stored as the pair D83D DE00 and the letter takes one unit of it. The
        // expected text is built from the number because a lone half has no valid UTF-8 form to
        // write in a literal.
        QTest::newRow("first code unit only") << "😀 Party" << QString(QChar(0xD83D));
    }
    void avatarLetter() {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(appcard::avatarLetter(name), letter);
    }

    void status_data() {
        QTest::addColumn<QByteArray>("members");
        // The tone travels as an int and both sides are cast before comparing, so the enum needs
        // no meta-type registration or printer for the table.
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        QTest::newRow("no status") << QByteArray() << int(StatusTone::Checking) << "Checking";
        QTest::newRow("null status")
            << QByteArray(R"("status":null)") << int(StatusTone::Checking) << "Checking";
        QTest::newRow("up") << QByteArray(R"("status":{"up":true,"code":200,"ms":87})")
                            << int(StatusTone::Up) << "Up 87 ms";
        // Zero is a measured time here, not a missing one, so it must still be printed.
        QTest::newRow("up in 0 ms") << QByteArray(R"("status":{"up":true,"code":200,"ms":0})")
                                    << int(StatusTone::Up) << "Up 0 ms";
        QTest::newRow("down") << QByteArray(R"("status":{"up":false,"code":503,"ms":12})")
                              << int(StatusTone::Down) << "Down (503)";
        // The code may be a number or a word and goes between the brackets as it stands. The
        // response time is dropped for an app that is down: the row before this one has 12 ms and
        // doesn't show it.
        QTest::newRow("down with a word")
            << QByteArray(R"("status":{"up":false,"code":"deploying","ms":0})")
            << int(StatusTone::Down) << "Down (deploying)";
    }
    void status() {
        QFETCH(QByteArray, members);
        QFETCH(int, tone);
        QFETCH(QString, text);
        const AppInfo app = withMembers(members);
        QCOMPARE(int(statusTone(app.status())), tone);
        QCOMPARE(statusText(app.status()), text);
    }

    void linkLabel_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::newRow("https with slash") << "https://notes.example/"
                                          << "notes.example/";
        QTest::newRow("http") << "http://a.example/x?y=1"
                              << "a.example/x?y=1";
        QTest::newRow("capital scheme kept") << "HTTPS://A.example"
                                             << "HTTPS://A.example";
        QTest::newRow("mixed-case scheme kept") << "Https://a.example"
                                                << "Https://a.example";
        QTest::newRow("other scheme kept") << "ftp://a.example"
                                           << "ftp://a.example";
        QTest::newRow("only the first match") << "https://https://a"
                                              << "https://a";
        QTest::newRow("not at the start") << " https://a.example"
                                          << " https://a.example";
        QTest::newRow("no address part") << "https://"
                                         << "";
    }
    void linkLabel() {
        QFETCH(QString, url);
        QFETCH(QString, label);
        QCOMPARE(appcard::linkLabel(url), label);
    }

    void redeployText() {
        QCOMPARE(appcard::redeployText(false), QStringLiteral("Redeploy"));
        QCOMPARE(appcard::redeployText(true), QStringLiteral("Redeploying\u2026"));
    }

    void menuLinks_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        // Pins the order of the menu as well as its contents. One repository yields three entries,
        // its own page and that address with "/actions" and "/releases" added.
        QTest::newRow("all three")
            << QByteArray("\"url\":\"https://a.example/\",\"download\":\"https://a.example/get\","
                          R"("repo":"quelby/a")")
            << QStringList{"Open website https://a.example/", "Download page https://a.example/get",
                           "Open repo https://code.example/quelby/a",
                           "Builds (Actions) https://code.example/quelby/a/actions",
                           "Releases https://code.example/quelby/a/releases"};
        QTest::newRow("repo only")
            << QByteArray(R"("repo":"quelby/b")")
            << QStringList{"Open repo https://code.example/quelby/b",
                           "Builds (Actions) https://code.example/quelby/b/actions",
                           "Releases https://code.example/quelby/b/releases"};
        QTest::newRow("download only") << QByteArray("\"download\":\"https://d.example\"")
                                       << QStringList{"Download page https://d.example"};
    }
    void menuLinks() {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, entries);
        QStringList shown;
        // The base address ends in a slash here, and the expected entries join it to "quelby/a"
        // with exactly one.
        for (const MenuLink &link :
             appcard::menuLinks(withMembers(members), QStringLiteral("https://code.example/")))
            shown.append(link.text + QLatin1Char(' ') + link.address);
        QCOMPARE(shown, entries);
    }

    void platformColumns() {
        const AppInfo app = withMembers(R"("web":"Browser","other":"CLI")");
        const QList<PlatformColumn> columns = appcard::platformColumns(app);
        QStringList shown;
        // A missing platform is an empty optional; the "-" is this test's own mark for it and not
        // a text of the card.
        for (const PlatformColumn &column : columns)
            shown.append(
                QStringLiteral("%1 %2 %3")
                    .arg(column.caption, column.icon, column.value.value_or(QStringLiteral("-"))));
        // All four columns are expected although the app has two platforms, unlike the chips,
        // which leave missing ones out. The extra parentheses keep the commas of the list from
        // being read as macro arguments.
        QCOMPARE(shown, (QStringList{"WEB language Browser", "MOBILE smartphone -",
                                     "DESKTOP desktop_windows -", "OTHER extension CLI"}));
    }

    void compactChips_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        QTest::newRow("web and other only")
            << QByteArray(R"("web":"Browser","other":"CLI","stack":[])")
            << QStringList{"language:Browser!", "extension:CLI!"};
        QTest::newRow("platforms in key order")
            << QByteArray(R"("other":"O","desktop":"D","mobile":"M","web":"W")")
            << QStringList{"language:W!", "smartphone:M!", "desktop_windows:D!", "extension:O!"};
        QTest::newRow("three stack entries") << QByteArray(R"("stack":["Go","Swift","Redis"])")
                                             << QStringList{"code:Go", "code:Swift", "code:Redis"};
        QTest::newRow("four stack entries")
            << QByteArray(R"("stack":["Go","Swift","Redis","Rust"])")
            << QStringList{"code:Go", "code:Swift", "code:Redis", "more_horiz:+1"};
        // Platforms come first and are strong, then three stack entries, then a count of the rest:
        // 5 - 3 = 2 gives "+2". With exactly three entries there is no counting chip.
        QTest::newRow("five stack entries and a platform")
            << QByteArray(R"("mobile":"iOS","stack":["A","B","C","D","E"])")
            << QStringList{"smartphone:iOS!", "code:A", "code:B", "code:C", "more_horiz:+2"};
    }
    void compactChips() {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, chips);
        QCOMPARE(chipTexts(appcard::compactChips(withMembers(members))), chips);
    }
};

QTEST_GUILESS_MAIN(AppCardTextsTest)
#include "tst_appcardtexts.moc"
