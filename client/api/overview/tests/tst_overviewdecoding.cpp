/*
 * Checks how Overview::fromJson and Sample::fromJson turn JSON text into apps, server figures and
 * samples, and which documents they refuse. The helpers wrap a fragment in the smallest document
 * that decodes, so a row shows just the part under test. Qt Test runs a test once per row of the
 * function with the same name plus _data. Text goes through jsondocument::parse first, which has
 * its own depth tests, and the decoder sees the parsed result. The time tests rely on the zone
 * that initTestCase sets.
 */
#include "jsondocument.h"
#include "overview.h"
#include "overviewformaterror.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <climits>

namespace {

using Json = nlohmann::json;

// The parse that answers go through.
Json parse(const QByteArray &text) {
    auto document = jsondocument::parse(std::string_view(text.constData(), text.size()));
    // Ends the whole run, so a typing error in a row cannot pass for a document that the decoder
    // refused.
    if (!document)
        qFatal("test document is not JSON");
    return std::move(*document);
}

// Depth counts just the added brackets: nested(2, "7") gives [[7]]. The levels of the surrounding
// document come on top.
QByteArray nested(int depth, const QByteArray &inner) {
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// Documents around one app (members besides name and slug), server, sample or status.
QByteArray withApp(const QByteArray &members) {
    // Members come without a leading comma, and empty members leave an app with name and slug
    // alone. The empty samples list has to be there, since a server without one is refused.
    return R"({"apps":[{"name":"Ledger","slug":"ledger")" +
           (members.isEmpty() ? "" : "," + members) + R"(}],"server":{"samples":[]}})";
}

QByteArray withServer(const QByteArray &object) {
    return R"({"apps":[],"server":)" + object + '}';
}

// Takes one array or several joined by commas: "[0,1,2,3],[0,1,2]" makes two samples.
QByteArray withSample(const QByteArray &array) {
    return withServer(R"({"samples":[)" + array + "]}");
}

// The object becomes the status of the single app, which puts its content four levels deep.
QByteArray withStatus(const QByteArray &object) {
    return withApp(R"("status":)" + object);
}

// Returns a copy, as the overview dies with this call. The size check also keeps first() from
// being called on an empty list.
AppInfo onlyApp(const QByteArray &document) {
    const Overview overview = Overview::fromJson(parse(document));
    if (overview.apps().size() != 1)
        qFatal("expected exactly one app");
    return overview.apps().first();
}

// Brings plain and optional members to one type, so that a single test can cover them. Name, slug
// and description always come back as present; for the others an empty optional means missing or
// null.
std::optional<QString> textField(const AppInfo &app, const QString &field) {
    if (field == "name")
        return app.name();
    if (field == "slug")
        return app.slug();
    if (field == "description")
        return app.description();
    if (field == "web")
        return app.web();
    if (field == "mobile")
        return app.mobile();
    if (field == "desktop")
        return app.desktop();
    if (field == "other")
        return app.other();
    if (field == "url")
        return app.url();
    if (field == "download")
        return app.download();
    if (field == "repo")
        return app.repo();
    // qFatal does not return, so no value is needed after it; a misspelt field name in a row stops
    // the run.
    qFatal("unknown field");
}

} // namespace

class OverviewDecodingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The sign in a POSIX TZ value counts westward,
    // so XST-1 is one hour ahead of UTC and time 0 reads 01:00 on 1 January 1970, as the local
    // time tests expect.
    void initTestCase() {
        // A zone east of UTC, so that local time and UTC differ on every machine.
        qputenv("TZ", "XST-1");
    }

    // The rows are well-formed JSON, so a refusal has to come from the decoder and not from the
    // parser.
    void rejects_data() {
        QTest::addColumn<QByteArray>("document");

        QTest::newRow("document an array") << QByteArray("[]");
        // The number is above even the unsigned 64-bit maximum, 18446744073709551615. The same
        // digits are accepted as a status code, which is kept as text, and as totalGb, which is a
        // double.
        QTest::newRow("ms beyond 64 bits") << withStatus(R"({"ms":123456789012345678901})");
        QTest::newRow("cores beyond 64 bits")
            << withServer(R"({"cores":123456789012345678901,"samples":[]})");
        QTest::newRow("apps missing") << QByteArray(R"({"server":{"samples":[]}})");
        QTest::newRow("apps null") << QByteArray(R"({"apps":null,"server":{"samples":[]}})");
        QTest::newRow("apps an object") << QByteArray(R"({"apps":{},"server":{"samples":[]}})");
        QTest::newRow("app a string") << QByteArray(R"({"apps":["x"],"server":{"samples":[]}})");
        QTest::newRow("app null") << QByteArray(R"({"apps":[null],"server":{"samples":[]}})");
        // The first app is complete and the second lacks its slug: one bad entry fails the whole
        // document instead of being skipped.
        QTest::newRow("second app broken")
            << QByteArray(R"({"apps":[{"name":"a","slug":"a"},{"name":"b"}],)"
                          R"("server":{"samples":[]}})");

        QTest::newRow("name missing")
            << QByteArray(R"({"apps":[{"slug":"s"}],"server":{"samples":[]}})");
        QTest::newRow("name a number")
            << QByteArray(R"({"apps":[{"name":1,"slug":"s"}],"server":{"samples":[]}})");
        QTest::newRow("slug null")
            << QByteArray(R"({"apps":[{"name":"n","slug":null}],"server":{"samples":[]}})");
        // For the optional texts null means missing, but a value of another type is an error.
        QTest::newRow("description a number") << withApp(R"("description":3)");
        QTest::newRow("web a number") << withApp(R"("web":1)");
        QTest::newRow("other false") << withApp(R"("other":false)");
        QTest::newRow("url an object") << withApp(R"("url":{})");
        QTest::newRow("download an array") << withApp(R"("download":["x"])");
        QTest::newRow("repo a number") << withApp(R"("repo":1)");
        QTest::newRow("stack a string") << withApp(R"("stack":"Qt")");
        QTest::newRow("stack an object") << withApp(R"("stack":{"a":"Qt"})");
        QTest::newRow("coolify an object") << withApp(R"("coolify":{})");
        // Just an array, null or a missing member will do here, so even a plain true is refused.
        QTest::newRow("coolify true") << withApp(R"("coolify":true)");
        QTest::newRow("status a string") << withStatus(R"("x")");
        QTest::newRow("status an array") << withStatus("[]");
        QTest::newRow("ms a string") << withStatus(R"({"ms":"12"})");
        QTest::newRow("ms true") << withStatus(R"({"ms":true})");
        // 1e19 is above the qint64 maximum of about 9.22e18, and converting a double that does not
        // fit is undefined in C++.
        QTest::newRow("ms beyond 64 bits") << withStatus(R"({"ms":1e19})");
        // This fits an unsigned 64-bit integer but not qint64, where a bare conversion would turn
        // it into -1.
        QTest::newRow("ms unsigned beyond 64 bits") << withStatus(R"({"ms":18446744073709551615})");

        QTest::newRow("server missing") << QByteArray(R"({"apps":[]})");
        QTest::newRow("server null") << withServer("null");
        QTest::newRow("server an array") << withServer("[]");
        QTest::newRow("cores a string") << withServer(R"({"cores":"8","samples":[]})");
        QTest::newRow("cores true") << withServer(R"({"cores":true,"samples":[]})");
        // One above INT_MAX; narrowed without a check it would become -2147483648.
        QTest::newRow("cores above int") << withServer(R"({"cores":2147483648,"samples":[]})");
        // One below the smallest int; narrowed without a check it would become 2147483647.
        QTest::newRow("cores below int") << withServer(R"({"cores":-2147483649,"samples":[]})");
        QTest::newRow("cores huge real") << withServer(R"({"cores":1e300,"samples":[]})");
        QTest::newRow("totalGb a string") << withServer(R"({"totalGb":"16","samples":[]})");
        // Unlike cores and totalGb, samples has no default: both a missing list and null are
        // refused.
        QTest::newRow("samples missing") << withServer(R"({"cores":4})");
        QTest::newRow("samples null") << withServer(R"({"samples":null})");
        QTest::newRow("samples an object") << withServer(R"({"samples":{}})");

        QTest::newRow("sample a number") << withSample("5");
        QTest::newRow("sample null") << withSample("null");
        // Four elements are the minimum. The null is not the fault here, since the CPU value may
        // be null.
        QTest::newRow("sample of three") << withSample("[0,50,null]");
        QTest::newRow("sample empty") << withSample("[]");
        // As with apps, one short entry after a good one fails the whole document.
        QTest::newRow("second sample broken") << withSample("[0,1,2,3],[0,1,2]");
        QTest::newRow("time a string") << withSample(R"(["0",1,2,3])");
        QTest::newRow("time null") << withSample("[null,1,2,3]");
        // The limit is 8640000000000000 ms, which is 100,000,000 days of 86,400,000 ms, on either
        // side of 1970. This is one past it; the limit itself is accepted in samples_data.
        QTest::newRow("time past the upper limit") << withSample("[8640000000000001,1,2,3]");
        QTest::newRow("time past the lower limit") << withSample("[-8640000000000001,1,2,3]");
        // Doubles of this size still hold whole milliseconds exactly, so the value really is 2 ms
        // past the limit.
        QTest::newRow("time real past the limit") << withSample("[8.640000000000002e15,1,2,3]");
        // Converted to qint64 before the range check, this would become -1 and pass as a time just
        // before 1970.
        QTest::newRow("time huge unsigned") << withSample("[18446744073709551615,1,2,3]");
        QTest::newRow("time huge real") << withSample("[-1e300,1,2,3]");
        // Null is allowed for the CPU value alone; RAM percent and RAM used must be numbers.
        QTest::newRow("ram null") << withSample("[0,null,2,3]");
        QTest::newRow("ram a string") << withSample(R"([0,"50",2,3])");
        QTest::newRow("cpu true") << withSample("[0,1,true,3]");
        QTest::newRow("used null") << withSample("[0,1,2,null]");
        QTest::newRow("used an array") << withSample("[0,1,2,[]]");
    }

    void rejects() {
        QFETCH(QByteArray, document);
        // Parsed outside the check, so that just the decoder's exception can satisfy it. Another
        // type, such as a type error from the JSON library, fails the test.
        const Json json = parse(document);
        QVERIFY_THROWS_EXCEPTION(OverviewFormatError, Overview::fromJson(json));
    }

    void tooDeep_data() {
        QTest::addColumn<QByteArray>("text");
        // Four levels around the code plus maxDepth - 3 brackets make maxDepth + 1. The row "code
        // nested to the bound" in status_data has one bracket less and is accepted.
        QTest::newRow("code one level past the bound")
            << withStatus("{\"code\":" + nested(jsondocument::maxDepth - 3, "7") + '}');
        QTest::newRow("code 200,000 deep") << withStatus("{\"code\":" + nested(200000, "") + '}');
        // The text never closes its objects, so the depth has to be noticed before the parser
        // reaches the end and finds the text incomplete.
        QTest::newRow("200,000 unclosed objects") << QByteArray("{\"a\":").repeated(200000);
    }

    // Stopped while parsing, before anything that recurses walks the document.
    void tooDeep() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(
            jsondocument::DocumentTooDeep,
            jsondocument::parse(std::string_view(text.constData(), text.size())));
    }

    // A depth count that ignored quotes would see 100,000 levels in this description and refuse
    // the document.
    void bracketsInsideStringsAreNotNesting() {
        const QByteArray brackets(100000, '[');
        QCOMPARE(onlyApp(withApp("\"description\":\"" + brackets + '"')).description(),
                 QString::fromLatin1(brackets));
    }

    void server_data() {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<int>("cores");
        QTest::addColumn<double>("totalGb");

        QTest::newRow("only samples") << QByteArray(R"({"samples":[]})") << 0 << 0.0;
        // Null counts as missing for both figures and gives 0.
        QTest::newRow("nulls") << QByteArray(R"({"cores":null,"totalGb":null,"samples":[]})") << 0
                               << 0.0;
        QTest::newRow("integers") << QByteArray(R"({"cores":8,"totalGb":16,"samples":[]})") << 8
                                  << 16.0;
        // Cores is an int and loses its fraction, 7.9 becoming 7, while totalGb stays a double and
        // keeps 31.25.
        QTest::newRow("reals") << QByteArray(R"({"cores":7.9,"totalGb":31.25,"samples":[]})") << 7
                               << 31.25;
        // Rounding down would give -8 here.
        QTest::newRow("negative cut toward zero")
            << QByteArray(R"({"cores":-7.9,"samples":[]})") << -7 << 0.0;
        // Above INT_MAX as a real, but it fits once the fraction is cut. The bound therefore
        // applies to the cut value: 2147483648 is refused in rejects_data.
        QTest::newRow("int limits")
            << QByteArray(R"({"cores":2147483647.9,"samples":[]})") << INT_MAX << 0.0;
        QTest::newRow("extra members")
            << QByteArray(R"({"cores":2,"disk":9,"samples":[]})") << 2 << 0.0;
        // No integer range applies to a double, so the digits refused for cores and ms are fine
        // here and merely lose precision.
        QTest::newRow("total beyond 64 bits is still a number")
            << QByteArray(R"({"totalGb":123456789012345678901,"samples":[]})") << 0
            << 123456789012345678901.0;
    }

    void server() {
        QFETCH(QByteArray, server);
        QFETCH(int, cores);
        QFETCH(double, totalGb);

        const Overview overview = Overview::fromJson(parse(withServer(server)));
        QCOMPARE(overview.cores(), cores);
        // QCOMPARE allows doubles a small relative difference, so this is not a bit-for-bit check.
        QCOMPARE(overview.totalGb(), totalGb);
        QVERIFY(overview.apps().isEmpty());
        QVERIFY(overview.samples().isEmpty());
    }

    void redeployEnabled_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("expected");

        // Only a literal true enables redeploying. Other types read as false and are not refused,
        // unlike a wrong type in most other members.
        QTest::newRow("true") << QByteArray(R"("redeployEnabled":true)") << true;
        QTest::newRow("false") << QByteArray(R"("redeployEnabled":false)") << false;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("null") << QByteArray(R"("redeployEnabled":null)") << false;
        QTest::newRow("string true") << QByteArray(R"("redeployEnabled":"true")") << false;
        QTest::newRow("number 1") << QByteArray(R"("redeployEnabled":1)") << false;
        QTest::newRow("object") << QByteArray(R"("redeployEnabled":{})") << false;
    }

    void redeployEnabled() {
        QFETCH(QByteArray, member);
        QFETCH(bool, expected);

        // The text stops after the server object, so the member lands at the top level of the
        // document and not inside the server.
        QByteArray document = R"({"apps":[],"server":{"samples":[]})";
        if (!member.isEmpty())
            document += ',' + member;
        document += '}';
        QCOMPARE(Overview::fromJson(parse(document)).redeployEnabled(), expected);
    }

    void status_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("ms");

        QTest::newRow("up") << QByteArray(R"({"up":true,"code":200,"ms":31})") << true << "200"
                            << qint64(31);
        // Anything but a literal true reads as not up, without an error. A missing code gives the
        // text "null" and a missing ms gives 0, which the rows below rely on.
        QTest::newRow("up 1") << QByteArray(R"({"up":1})") << false << "null" << qint64(0);
        QTest::newRow("up string")
            << QByteArray(R"({"up":"true"})") << false << "null" << qint64(0);
        // A string code is taken as it is, without quotes; other types become their compact JSON
        // text.
        QTest::newRow("code string")
            << QByteArray(R"({"code":"timeout"})") << false << "timeout" << qint64(0);
        QTest::newRow("code integer")
            << QByteArray(R"({"code":503})") << false << "503" << qint64(0);
        QTest::newRow("code negative")
            << QByteArray(R"({"code":-1})") << false << "-1" << qint64(0);
        // The unsigned maximum keeps its digits; passed through a signed type it would read -1.
        QTest::newRow("code largest unsigned") << QByteArray(R"({"code":18446744073709551615})")
                                               << false << "18446744073709551615" << qint64(0);
        // A real stays recognisable as one: 503.0 does not collapse into the 503 of the integer
        // row.
        QTest::newRow("code integral real")
            << QByteArray(R"({"code":503.0})") << false << "503.0" << qint64(0);
        // The text is made from the parsed number and not copied from the document, so 5e2 comes
        // out as 500.0.
        QTest::newRow("code exponent")
            << QByteArray(R"({"code":5e2})") << false << "500.0" << qint64(0);
        QTest::newRow("code fraction")
            << QByteArray(R"({"code":0.1})") << false << "0.1" << qint64(0);
        // The sign of a zero survives, though -0.0 and 0.0 compare equal as numbers.
        QTest::newRow("code negative zero")
            << QByteArray(R"({"code":-0.0})") << false << "-0.0" << qint64(0);
        QTest::newRow("code huge")
            << QByteArray(R"({"code":1.5e300})") << false << "1.5e+300" << qint64(0);
        // The digits survive exactly. A double holds about 17 significant digits and would have
        // changed the tail of these 21.
        QTest::newRow("code integer beyond 64 bits")
            << QByteArray(R"({"code":123456789012345678901})") << false << "123456789012345678901"
            << qint64(0);
        // One below the qint64 minimum of -9223372036854775808, so the exact digits matter on the
        // negative side too.
        QTest::newRow("code negative integer beyond 64 bits")
            << QByteArray(R"({"code":-9223372036854775809})") << false << "-9223372036854775809"
            << qint64(0);
        // The big integer keeps its digits inside nested arrays as well. The object is written as
        // b, a and comes out as a, b, and the quote inside the string is escaped again.
        QTest::newRow("code array holding a big integer, keys sorted")
            << QByteArray("{\"code\":[[123456789012345678901,{\"b\":[],\"a\":\"x\\\"y\"}],{}]}")
            << false << "[[123456789012345678901,{\"a\":\"x\\\"y\",\"b\":[]}],{}]" << qint64(0);
        // Document, apps, app and status take four levels of the bound.
        QTest::newRow("code nested to the bound")
            << "{\"code\":" + nested(jsondocument::maxDepth - 4, "7") + '}' << false
            << QString::fromLatin1(nested(jsondocument::maxDepth - 4, "7")) << qint64(0);
        QTest::newRow("code true")
            << QByteArray(R"({"code":true})") << false << "true" << qint64(0);
        QTest::newRow("code false")
            << QByteArray(R"({"code":false})") << false << "false" << qint64(0);
        QTest::newRow("code null")
            << QByteArray(R"({"code":null})") << false << "null" << qint64(0);
        // The space after the comma goes, since the text is written compactly.
        QTest::newRow("code array")
            << QByteArray(R"({"code":[1, 2]})") << false << "[1,2]" << qint64(0);
        QTest::newRow("code object")
            << QByteArray(R"({"code":{"a": "é"}})") << false << R"({"a":"é"})" << qint64(0);
        QTest::newRow("ms cut toward zero")
            << QByteArray(R"({"ms":12.7})") << false << "null" << qint64(12);
        // Cutting toward zero gives -12, where rounding down would give -13.
        QTest::newRow("ms negative")
            << QByteArray(R"({"ms":-12.7})") << false << "null" << qint64(-12);
        QTest::newRow("ms null") << QByteArray(R"({"ms":null})") << false << "null" << qint64(0);
        // The largest qint64 must stay an integer throughout: the nearest double is
        // 9223372036854775808, one too many to convert back.
        QTest::newRow("ms large") << QByteArray(R"({"ms":9223372036854775807})") << false << "null"
                                  << qint64(9223372036854775807);
    }

    void status() {
        QFETCH(QByteArray, status);
        QFETCH(bool, up);
        QFETCH(QString, code);
        QFETCH(qint64, ms);

        const AppInfo app = onlyApp(withStatus(status));
        // A failed QVERIFY leaves the test function, so the lines below never read an empty
        // optional.
        QVERIFY(app.status().has_value());
        QCOMPARE(app.status()->up(), up);
        QCOMPARE(app.status()->code(), code);
        QCOMPARE(app.status()->ms(), ms);
    }

    // Missing and null both mean no status at all. That differs from {"ms":null}, which yields a
    // status holding the defaults: not up, code "null", 0 ms.
    void withoutStatus_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("null") << QByteArray(R"("status":null)");
    }

    void withoutStatus() {
        QFETCH(QByteArray, members);
        QVERIFY(!onlyApp(withApp(members)).status().has_value());
    }

    void textMembers_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("field");
        // Tells a missing text from an empty one; the value column is not looked at when this is
        // false.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");

        QTest::newRow("name") << QByteArray() << "name" << true << "Ledger";
        QTest::newRow("slug") << QByteArray() << "slug" << true << "ledger";
        // Description has no missing state: without the member, or with null, it is an empty text.
        QTest::newRow("description missing") << QByteArray() << "description" << true << "";
        QTest::newRow("description null")
            << QByteArray(R"("description":null)") << "description" << true << "";
        QTest::newRow("description non-ASCII")
            << QByteArray(R"("description":"Café ✓ \ud83d\ude80")") << "description" << true
            << "Café ✓ 🚀";
        // An empty text is still present, whereas null in the row below is not.
        QTest::newRow("web empty") << QByteArray(R"("web":"")") << "web" << true << "";
        QTest::newRow("web missing") << QByteArray() << "web" << false << "";
        QTest::newRow("web null") << QByteArray(R"("web":null)") << "web" << false << "";
        // Four different values in one document, so that a decoder mixing up two members fails
        // instead of passing by chance.
        const char *platforms = R"("web":"w","mobile":"m","desktop":"d","other":"o")";
        QTest::newRow("web") << QByteArray(platforms) << "web" << true << "w";
        QTest::newRow("mobile") << QByteArray(platforms) << "mobile" << true << "m";
        QTest::newRow("desktop") << QByteArray(platforms) << "desktop" << true << "d";
        QTest::newRow("other") << QByteArray(platforms) << "other" << true << "o";
        const char *links = R"("url":"https://u","download":"https://d","repo":"me/ledger")";
        QTest::newRow("url") << QByteArray(links) << "url" << true << "https://u";
        QTest::newRow("download") << QByteArray(links) << "download" << true << "https://d";
        QTest::newRow("repo") << QByteArray(links) << "repo" << true << "me/ledger";
        QTest::newRow("repo missing") << QByteArray(R"("url":"x")") << "repo" << false << "";
    }

    void textMembers() {
        QFETCH(QByteArray, members);
        QFETCH(QString, field);
        QFETCH(bool, present);
        QFETCH(QString, value);

        // Absent and empty stay apart here: the optional is checked first and read only when a
        // value is expected.
        const std::optional<QString> actual = textField(onlyApp(withApp(members)), field);
        QCOMPARE(actual.has_value(), present);
        if (present)
            QCOMPARE(*actual, value);
    }

    void stack_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("missing") << QByteArray() << QStringList();
        QTest::newRow("null") << QByteArray(R"("stack":null)") << QStringList();
        // The empty name is kept, so the list has as many entries as the array.
        QTest::newRow("names in order")
            << QByteArray(R"("stack":["Qt","C++",""])") << QStringList{"Qt", "C++", ""};
        // Entries that are not strings are kept as their compact JSON text.
        QTest::newRow("non-strings")
            << QByteArray(R"("stack":[3, {"a": 1}, null, true, [ "x" ], 2.50])")
            << QStringList{"3", R"({"a":1})", "null", "true", R"(["x"])", "2.5"};
    }

    void stack() {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, expected);
        QCOMPARE(onlyApp(withApp(members)).stack(), expected);
    }

    void coolify_data() {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("expected");

        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("null") << QByteArray(R"("coolify":null)") << false;
        QTest::newRow("empty") << QByteArray(R"("coolify":[])") << false;
        QTest::newRow("one element") << QByteArray(R"("coolify":[1])") << true;
        // Only the array's length counts, not what it holds: [null] is true and [] is false.
        QTest::newRow("null element") << QByteArray(R"("coolify":[null])") << true;
    }

    void coolify() {
        QFETCH(QByteArray, members);
        QFETCH(bool, expected);
        QCOMPARE(onlyApp(withApp(members)).coolify(), expected);
    }

    void samples_data() {
        QTest::addColumn<QByteArray>("sample");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<double>("ramPercent");
        QTest::addColumn<bool>("hasCpu");
        // A placeholder when hasCpu is false; the test then skips it.
        QTest::addColumn<double>("cpuPercent");
        QTest::addColumn<double>("ramUsedGb");

        QTest::newRow("reals") << QByteArray("[1700000000000,41.5,12.25,3.5]")
                               << qint64(1700000000000) << 41.5 << true << 12.25 << 3.5;
        QTest::newRow("integers for reals")
            << QByteArray("[1000,50,7,4]") << qint64(1000) << 50.0 << true << 7.0 << 4.0;
        // A null CPU value becomes an empty optional and not 0, so an unknown load stays apart
        // from an idle one.
        QTest::newRow("cpu null") << QByteArray("[0,50,null,4]") << qint64(0) << 50.0 << false
                                  << 0.0 << 4.0;
        // Elements after the fourth may have any type, so a sample can grow longer without
        // breaking the decoder.
        QTest::newRow("extra elements ignored")
            << QByteArray(R"([0,1,2,3,"x",{},null])") << qint64(0) << 1.0 << true << 2.0 << 3.0;
        QTest::newRow("time cut toward zero")
            << QByteArray("[1000.9,1,2,3]") << qint64(1000) << 1.0 << true << 2.0 << 3.0;
        // Rounding down would give -1001.
        QTest::newRow("negative time cut toward zero")
            << QByteArray("[-1000.9,1,2,3]") << qint64(-1000) << 1.0 << true << 2.0 << 3.0;
        // The limits themselves are accepted; one millisecond further is refused in rejects_data.
        QTest::newRow("upper limit") << QByteArray("[8640000000000000,1,2,3]")
                                     << qint64(8640000000000000) << 1.0 << true << 2.0 << 3.0;
        // The lower limit is written as a real, so the range check for doubles is shown to be
        // inclusive too.
        QTest::newRow("lower limit") << QByteArray("[-8.64e15,1,2,3]") << qint64(-8640000000000000)
                                     << 1.0 << true << 2.0 << 3.0;
    }

    void samples() {
        QFETCH(QByteArray, sample);
        QFETCH(qint64, ms);
        QFETCH(double, ramPercent);
        QFETCH(bool, hasCpu);
        QFETCH(double, cpuPercent);
        QFETCH(double, ramUsedGb);

        const Overview overview = Overview::fromJson(parse(withSample(sample)));
        // Leaves the test unless there is exactly one sample, so first() below has something to
        // return.
        QCOMPARE(overview.samples().size(), 1);
        const Sample &decoded = overview.samples().first();
        QCOMPARE(decoded.time().toMSecsSinceEpoch(), ms);
        QCOMPARE(decoded.ramPercent(), ramPercent);
        QCOMPARE(decoded.cpuPercent().has_value(), hasCpu);
        if (hasCpu)
            QCOMPARE(*decoded.cpuPercent(), cpuPercent);
        QCOMPARE(decoded.ramUsedGb(), ramUsedGb);
    }

    void sampleTimeIsLocal() {
        const Overview overview = Overview::fromJson(parse(withSample("[0,1,2,3]")));
        const QDateTime time = overview.samples().first().time();
        QCOMPARE(time.timeZone(), QTimeZone::systemTimeZone());
        QCOMPARE(time.date(), QDate(1970, 1, 1));
        // Time 0 is midnight UTC, and the zone set in initTestCase is one hour ahead.
        QCOMPARE(time.time(), QTime(1, 0));
    }

    // A default-constructed QTimeZone is invalid. The time then falls back to Qt::LocalTime and
    // shows the same 01:00, so a caller without zone data still gets local time.
    void sampleTimeWithoutZoneData() {
        const QDateTime time = Sample::fromJson(parse("[0,1,2,3]"), QTimeZone()).time();
        QCOMPARE(time.timeSpec(), Qt::LocalTime);
        QCOMPARE(time.date(), QDate(1970, 1, 1));
        QCOMPARE(time.time(), QTime(1, 0));
    }

    // Neither list is sorted in the document, so sorting by name, slug or time would show up here.
    void keepsDocumentOrder() {
        const Overview overview = Overview::fromJson(parse(R"({
            "apps": [{"name":"C","slug":"c"}, {"name":"A","slug":"a"}, {"name":"B","slug":"b"}],
            "server": {"samples": [[3000,1,2,3], [1000,1,2,3], [2000,1,2,3]]}
        })"));
        QStringList slugs;
        for (const AppInfo &app : overview.apps())
            slugs.append(app.slug());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(slugs, (QStringList{"c", "a", "b"}));
        QList<qint64> times;
        for (const Sample &sample : overview.samples())
            times.append(sample.time().toMSecsSinceEpoch());
        QCOMPARE(times, (QList<qint64>{3000, 1000, 2000}));
    }
};

// Runs the tests without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(OverviewDecodingTest)
#include "tst_overviewdecoding.moc"
