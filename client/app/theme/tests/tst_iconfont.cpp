// The embedded fonts and the icon names: every icon name the QML sources and the C++ views use
// has a glyph in the embedded icon font, the fonts register with the application, and an Icon
// draws its glyph centred at its size (or nothing for an unknown name).
#include "appcardtexts.h"
#include "appjson.h"
#include "applicationsettings.h"
#include "embeddedfonts.h"
#include "iconfont.h"
#include "summarytiles.h"
#include "chartcards.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// One mention of an icon name. The place becomes part of the test row's title; names from the C++
// views carry a label such as "tiles" there.
struct IconUse {
    QString place; // "file:line"
    QString name;
};

// Keeps the stack of open QML elements ("" for braces that open no element) across `text`,
// skipping string literals and comments.
void trackElements(QStringList &open, const QString &text) {
    static const QRegularExpression typeBefore(QStringLiteral(R"(([A-Z]\w*)\s*$)"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // Jumps to the closing quote, so a brace inside a string leaves the stack alone.
            // Without a closing quote the rest of the text counts as string.
            i = end < 0 ? text.size() : end;
        } else if (c == u'/' && text.mid(i, 2) == QLatin1String("//")) {
            return;
        } else if (c == u'{') {
            // The capitalised word right before the brace names the element: "Icon {" pushes
            // "Icon", while "function f() {" pushes "", so that its closing brace has an entry to
            // pop.
            open.append(typeBefore.match(text.left(i)).captured(1));
        } else if (c == u'}' && !open.isEmpty()) {
            open.removeLast();
        }
    }
}

// Icon names written as literals in a QML file: the values of icon.name, leadingIcon, leading
// and `icon` (segment models), and of `name` inside an Icon. A value may go on over lines that
// start with an operator (a wrapped conditional).
QList<IconUse> iconNamesInQml(const QString &path, const QString &shownPath) {
    // The key, then the value up to a ; } or , outside quotes.
    static const QRegularExpression binding(
        QStringLiteral(R"re((?:^|[^\w.])(icon\.name|leadingIcon|leading|icon|name)\s*:)re"
                       R"re(((?:"[^"]*"|'[^']*'|[^;},"'])*))re"));
    // A line that starts with one of these operators carries on the value of the line before it.
    static const QRegularExpression continuation(QStringLiteral(R"(^\s*(\?|:|\+|&&|\|\|))"));
    static const QRegularExpression literal(QStringLiteral(R"re("([^"]*)"|'([^']*)')re"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<IconUse> uses;
    // Lives across the lines of the file, since an element is mostly opened on an earlier line
    // than its name.
    QStringList open;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        qsizetype tracked = 0;
        for (const QRegularExpressionMatch &m : binding.globalMatch(line)) {
            // Brings the stack up to the key before the key is judged. In `Icon { name: "hub" }`
            // the text before name pushes "Icon", so name is accepted; the call after the loop
            // then sees the closing brace and pops it.
            trackElements(open, line.mid(tracked, m.capturedStart(1) - tracked));
            tracked = m.capturedStart(1);
            // Many QML types may have a name property, so it counts only directly inside an Icon.
            // On an empty stack value(-1) gives an empty string, which is no match.
            if (m.captured(1) == QLatin1String("name") &&
                open.value(open.size() - 1) != QLatin1String("Icon"))
                continue;
            QString value = m.captured(2);
            // Only a value that runs to the end of its line can go on; a ; } or , before that has
            // ended it. The lines added here are still visited by the outer loop, which tracks
            // their braces.
            if (m.capturedEnd(2) == line.size()) {
                for (qsizetype next = i + 1;
                     next < lines.size() && continuation.match(lines[next]).hasMatch(); ++next)
                    value += lines[next];
            }
            // Each quoted string in the value is a use, so both branches of a conditional are
            // reported, under the line of the key.
            for (const QRegularExpressionMatch &name : literal.globalMatch(value)) {
                // Only one of the two groups takes part in a match, the double-quoted or the
                // single-quoted one, and the other is empty, so joining them gives the text.
                const QString text = name.captured(1) + name.captured(2);
                if (!text.isEmpty())
                    uses.append({QStringLiteral("%1:%2").arg(shownPath).arg(i + 1), text});
            }
        }
        trackElements(open, line.mid(tracked));
    }
    return uses;
}

QList<IconUse> iconNamesInQmlSources() {
    // The sources are read from disk when the test runs, so the tree at VERDAN_SOURCE_DIR has to
    // be there then, not just at build time.
    const QDir source(QStringLiteral(VERDAN_SOURCE_DIR));
    QList<IconUse> uses;
    for (const char *folder : {"client", "tools"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)), {QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            uses += iconNamesInQml(path, source.relativeFilePath(path));
        }
    }
    return uses;
}

// The names the C++ views hand to QML: the app card (from an app that shows every kind of chip),
// the summary tiles and the usage cards.
QList<IconUse> iconNamesInCppViews() {
    const AppInfo app = appjson::app(appjson::named(
        "App", R"("web":"W","mobile":"M","desktop":"D","other":"O","stack":["A","B","C","D"])"));
    QList<IconUse> uses;
    for (const appcard::PlatformColumn &column : appcard::platformColumns(app))
        uses.append({QStringLiteral("platformColumns"), column.icon});
    for (const appcard::Chip &chip : appcard::compactChips(app))
        uses.append({QStringLiteral("compactChips"), chip.icon});
    // Only the icon names are taken from the tiles and cards, so a default Overview serves as
    // input.
    for (const summarytiles::Tile &tile : summarytiles::tiles(Overview()))
        uses.append({QStringLiteral("tiles"), tile.icon});
    const chartcards::Cards cards = chartcards::build(Overview(), 24, chartcards::now());
    uses.append({QStringLiteral("ramCard"), cards.ram.icon});
    uses.append({QStringLiteral("cpuCard"), cards.cpu.icon});
    return uses;
}

} // namespace

// The members are shared by the tests: initTestCase fills iconFont_ and qmlUses_ before the first
// data function runs, and usedNameHasGlyph_data builds its rows from qmlUses_.
class IconFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fontIsEmbeddedAndMatched_data();
    void fontIsEmbeddedAndMatched();
    void qmlScanSeesEachWayOfNamingAnIcon_data();
    void qmlScanSeesEachWayOfNamingAnIcon();
    void usedNameHasGlyph_data();
    void usedNameHasGlyph();
    void unknownNameHasNoGlyph_data();
    void unknownNameHasNoGlyph();
    void iconDrawsGlyphCentredAtSize_data();
    void iconDrawsGlyphCentredAtSize();

private:
    IconFont icons_;
    QRawFont iconFont_;
    QList<IconUse> qmlUses_;
};

void IconFontTest::initTestCase() {
    applyApplicationSettings();
    QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Loaded from the bytes and not by family name, so that later questions about glyphs go to the
    // embedded file and no system font of the same family can answer them.
    iconFont_.loadFromData(file.readAll(), 24, QFont::PreferDefaultHinting);
    QVERIFY(iconFont_.isValid());
    qmlUses_ = iconNamesInQmlSources();
}

void IconFontTest::fontIsEmbeddedAndMatched_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("weight");
    const QString roboto = textFontFamily();
    QTest::newRow("icons") << "MaterialIcons-Regular.ttf" << iconFontFamily() << "Regular"
                           << int(QFont::Normal);
    QTest::newRow("text") << "Roboto-Regular.ttf" << roboto << "Regular" << int(QFont::Normal);
    QTest::newRow("text medium") << "Roboto-Medium.ttf" << roboto << "Medium" << int(QFont::Medium);
    QTest::newRow("text bold") << "Roboto-Bold.ttf" << roboto << "Bold" << int(QFont::Bold);
}

// Goes from the file to the screen: the names inside the embedded file, then the font the database
// matches for family and weight, then the tables of the font that would be drawn.
void IconFontTest::fontIsEmbeddedAndMatched() {
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(int, weight);

    QFile resource(QStringLiteral(":/fonts/") + file);
    QVERIFY2(resource.open(QIODevice::ReadOnly), qPrintable(resource.errorString()));
    const QRawFont embedded(resource.readAll(), 16);
    QVERIFY(embedded.isValid());
    QCOMPARE(embedded.familyName(), family);
    QCOMPARE(embedded.styleName(), style);

    QVERIFY2(loadEmbeddedFonts().contains(family), qPrintable(loadEmbeddedFonts().join(u',')));
    QFont font(family);
    // The weight picks the file within the family: Roboto at Medium must match the style "Medium",
    // not a Regular made bolder.
    font.setWeight(QFont::Weight(weight));
    const QFontInfo matched(font);
    QCOMPARE(matched.family(), family);
    QCOMPARE(matched.styleName(), style);

    // Drawn from the embedded file even where the system has the family too (the build's
    // font packages install both, the icons also as WOFF2, whose outlines differ in bytes).
    const QRawFont drawn = QRawFont::fromFont(font);
    // These tables hold the outlines, their offsets and the font's global values. Family and style
    // names can be equal in two files, so the bytes are compared.
    for (const char *table : {"glyf", "loca", "head"})
        QVERIFY2(drawn.fontTable(table) == embedded.fontTable(table), table);
}

// Guards the scan below against passing because it found nothing.
void IconFontTest::qmlScanSeesEachWayOfNamingAnIcon_data() {
    QTest::addColumn<QString>("name");
    // The rows are names that the QML sources really use. The test looks for the name alone, so a
    // row fails once the last use of its icon is gone and then needs another example.
    QTest::newRow("icon.name") << "refresh";
    QTest::newRow("icon.name, conditional") << "visibility_off";
    QTest::newRow("leadingIcon") << "search";
    QTest::newRow("Icon name") << "hub";
    QTest::newRow("Icon name, conditional") << "arrow_drop_down";
    QTest::newRow("segment icon") << "apps";
    QTest::newRow("wrapped conditional") << "check";
}

void IconFontTest::qmlScanSeesEachWayOfNamingAnIcon() {
    QFETCH(QString, name);
    const bool seen = std::any_of(qmlUses_.cbegin(), qmlUses_.cend(),
                                  [&](const IconUse &use) { return use.name == name; });
    QVERIFY2(seen, qPrintable(QStringLiteral("no use of %1 found under %2")
                                  .arg(name, QStringLiteral(VERDAN_SOURCE_DIR))));
}

void IconFontTest::usedNameHasGlyph_data() {
    QTest::addColumn<QString>("name");
    QSet<QString> rows;
    for (const IconUse &use : qmlUses_ + iconNamesInCppViews()) {
        // The title holds place and name, so an icon used on two lines gets two rows, while a name
        // repeated on one line gets one.
        const QString row = use.place + u' ' + use.name;
        if (!rows.contains(row)) {
            rows.insert(row);
            QTest::newRow(qPrintable(row)) << use.name;
        }
    }
}

void IconFontTest::usedNameHasGlyph() {
    QFETCH(QString, name);
    const QString glyph = icons_.glyph(name);
    QVERIFY2(!glyph.isEmpty(), "not in client/app/theme/icon-names.txt");
    // Asks for the whole code point, not the first UTF-16 unit, so an icon above U+FFFF would be
    // looked up correctly too.
    QVERIFY2(iconFont_.supportsCharacter(glyph.toUcs4().value(0)),
             "the embedded icon font has no glyph at the codepoint");
}

void IconFontTest::unknownNameHasNoGlyph_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("not an icon") << "no_such_icon";
    QTest::newRow("made-up name") << "desktop";
    QTest::newRow("upper case") << "Refresh";
    QTest::newRow("trailing space") << "refresh ";
    QTest::newRow("prefix of a name") << "visibility_";
    // These two rows take the search to the ends of the table: "a" stops at the first entry, which
    // differs, and "zzz" gives end(), which must not be read.
    QTest::newRow("before the first name") << "a";
    QTest::newRow("after the last name") << "zzz";
}

void IconFontTest::unknownNameHasNoGlyph() {
    QFETCH(QString, name);
    QCOMPARE(icons_.glyph(name), QString());
}

void IconFontTest::iconDrawsGlyphCentredAtSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("glyph"); // the font's codepoint for the name
    // The codepoints are written out and not asked from IconFont. A table that paired a name with
    // another icon's codepoint would pass usedNameHasGlyph, as some glyph exists, but fails here.
    QTest::newRow("button icon") << "refresh" << 24 << QString(QChar(0xe5d5));
    QTest::newRow("chip icon") << "check" << 18 << QString(QChar(0xe5ca));
    QTest::newRow("compact chip icon") << "code" << 14 << QString(QChar(0xe86f));
    QTest::newRow("unknown") << "no_such_icon" << 24 << QString();
}

void IconFontTest::iconDrawsGlyphCentredAtSize() {
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, glyph);

    QQmlEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import AppVerdan\nIcon { name: '" + name.toUtf8() +
                          "'; size: " + QByteArray::number(size) + " }",
                      QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    // create() leaves the object to the caller. Declared after the engine, it is destroyed before
    // it.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *icon = qobject_cast<QQuickItem *>(object.get());
    QCOMPARE(icon->implicitWidth(), size);
    QCOMPARE(icon->implicitHeight(), size);
    icon->setSize(QSizeF(size, size));

    const QList<QQuickItem *> children = icon->childItems();
    QCOMPARE(children.size(), 1);
    QQuickItem *text = children.first();
    QCOMPARE(text->property("text").toString(), glyph);
    // An unknown name still makes the text item, with empty text; without a glyph there is no font
    // or size to check.
    if (name == QLatin1String("no_such_icon"))
        return;
    QCOMPARE(text->property("font").value<QFont>().family(), iconFontFamily());
    // The glyph's line is exactly the icon's square.
    QCOMPARE(text->property("contentWidth").toReal(), qreal(size));
    QCOMPARE(text->property("contentHeight").toReal(), qreal(size));
    // A 24 by 24 line at (0, 0) in a 24 by 24 icon leaves no margin on any side, which is what
    // makes it centred.
    QCOMPARE(text->position(), QPointF(0, 0));
}

// The application is created before the test object, which icons_ needs: its constructor registers
// the embedded fonts.
QTEST_MAIN(IconFontTest)
#include "tst_iconfont.moc"
