/*
 * Turns a parsed request into an HttpReply. handle() checks the path first, then the Basic
 * credentials, then picks the endpoint, and asks for a token just before the overview and
 * redeploys. Signing in takes two requests: emailCode() issues a code and signIn() trades it for a
 * token. Redeploys and forced outages both show up in the next overview, which is put together
 * from the demo apps and then overlaid with the outages. The codes, tokens, redeploys and outages
 * are held by reference, so they must outlive the Routes object.
 */
#include "routes.h"

#include "basicauth.h"
#include "console.h"
#include "demoapps.h"
#include "outages.h"
#include "redeploys.h"
#include "signincodes.h"
#include "tokenstore.h"

#include <QDateTime>
#include <QUrl>

namespace {

constexpr auto redeployPrefix = QByteArrayView("/api/redeploy/");
// POST <prefix><slug>/down (optional body {"code": 503}) and <prefix><slug>/up.
constexpr auto healthPrefix = QByteArrayView("/api/dev/apps/");

// The WWW-Authenticate header sets this 401 apart from the one in sessionExpired(): a client can
// tell a wrong password from a lost token by it.
HttpReply wrongCredentials() {
    HttpReply reply = HttpReply::error(401, QStringLiteral("Wrong username or password."));
    reply.extraHeaders.append(
        qMakePair(QByteArray("WWW-Authenticate"), QByteArray(basicChallenge)));
    return reply;
}

// No Basic challenge here: the credentials were fine, only the session is gone.
HttpReply sessionExpired() {
    return HttpReply::error(401, QStringLiteral("Your session has expired. Sign in again."));
}

// HTTP asks a 405 to name the permitted methods in an Allow header, so the method goes there as
// well as into the text.
HttpReply methodNotAllowed(const QByteArray &allowed) {
    HttpReply reply =
        HttpReply::error(405, QStringLiteral("Use %1 here.").arg(QString::fromLatin1(allowed)));
    reply.extraHeaders.append(qMakePair(QByteArray("Allow"), allowed));
    return reply;
}

} // namespace

Routes::Routes(QString password, SignInCodes &codes, TokenStore &tokens, Redeploys &redeploys,
               Outages &outages, int appCount)
    : password_(std::move(password)), codes_(codes), tokens_(tokens), redeploys_(redeploys),
      outages_(outages), appCount_(appCount) {}

HttpReply Routes::handle(const IncomingRequest &request) {
    const QByteArray &path = request.path;
    // Tested before the password, so a request for /index.html gets a plain 404 and no challenge,
    // even without credentials.
    if (!path.startsWith("/api/"))
        return HttpReply::error(404, QStringLiteral("Nothing here; the API is under /api/."));
    if (!basicCredentialsMatch(request.authorization, QString::fromLatin1(user), password_))
        return wrongCredentials();

    const bool post = request.method == "POST";
    if (path == "/api/auth/email")
        return post ? emailCode() : methodNotAllowed("POST");
    if (path == "/api/auth/code")
        return post ? signIn(request.body) : methodNotAllowed("POST");
    if (path == "/api/auth/revoke")
        return post ? revokeTokens() : methodNotAllowed("POST");
    // The account's credentials are enough: this stands in for the operator's own console.
    if (path.startsWith(healthPrefix))
        return post ? setHealth(path.mid(healthPrefix.size()), request.body)
                    : methodNotAllowed("POST");

    const bool overviewPath = path == "/api/overview";
    // mid() past the end gives an empty array, so cutting before the prefix is checked does no
    // harm. The slash test sees the raw text: "a/b" is no endpoint, while "a%2Fb" passes and is
    // decoded to the slug "a/b" at the end.
    const QByteArray segment = path.mid(redeployPrefix.size());
    const bool redeployPath =
        path.startsWith(redeployPrefix) && !segment.isEmpty() && !segment.contains('/');
    if (!overviewPath && !redeployPath)
        return HttpReply::error(404, QStringLiteral("No such endpoint."));
    if (overviewPath && request.method != "GET")
        return methodNotAllowed("GET");
    if (redeployPath && !post)
        return methodNotAllowed("POST");
    // Comes after the path and method checks, so an unknown endpoint is a 404 and a wrong method a
    // 405 whether or not a token was sent.
    if (!tokens_.accepts(request.token))
        return sessionExpired();
    return overviewPath ? overview() : redeploy(QUrl::fromPercentEncoding(segment));
}

HttpReply Routes::emailCode() {
    const QString code = codes_.issue();
    if (code.isEmpty())
        return HttpReply::error(500, QStringLiteral("Couldn't write the code file."));
    // Printing the code is the point: this console stands in for the mailbox.
    printLine(QStringLiteral("Sign-in code for %1: %2 (valid 10 minutes; also in %3)")
                  .arg(QLatin1String(user), code, codes_.codeFile()));
    return HttpReply::json(200, nlohmann::ordered_json::object());
}

HttpReply Routes::signIn(const QByteArray &body) {
    // With exceptions turned off, a failed parse gives a discarded value; is_object() is false for
    // it, so bad JSON needs no branch of its own.
    const auto document = nlohmann::json::parse(body.toStdString(), nullptr, false);
    const bool wellFormed =
        document.is_object() && document.contains("code") && document["code"].is_string();
    // A malformed body stops before redeem() and spends no code. Once redeem() succeeds the code
    // is gone, even if storing the token then fails, and the user has to ask for a new one.
    if (!wellFormed || !codes_.redeem(QString::fromStdString(document["code"].get<std::string>())))
        return HttpReply::error(400, QStringLiteral("That code is wrong or has expired."));
    const QByteArray token = tokens_.issue();
    if (token.isEmpty())
        return HttpReply::error(500, QStringLiteral("Couldn't store the new session."));
    return HttpReply::json(200, {{"token", token.toStdString()}});
}

HttpReply Routes::revokeTokens() {
    if (!tokens_.revokeAll())
        return HttpReply::error(500, QStringLiteral("Couldn't store the revocation."));
    printLine(QStringLiteral("Every token revoked."));
    return HttpReply::json(200, nlohmann::ordered_json::object());
}

HttpReply Routes::overview() {
    // Whole minutes since the epoch. The samples and the apps are given the same value, so one
    // reply can't straddle two minutes.
    const qint64 minute = QDateTime::currentMSecsSinceEpoch() / 60'000;
    nlohmann::ordered_json server{{"cores", DemoSamples::cores},
                                  {"totalGb", DemoSamples::totalGb},
                                  {"samples", samples_.endingAt(minute)}};
    nlohmann::ordered_json apps = demoAppsDocument(minute, redeploys_, appCount_);
    // Applied after the apps are built, so that a forced state overrides what the demo data
    // reports.
    outages_.apply(apps);
    return HttpReply::json(
        200, {{"apps", std::move(apps)}, {"server", std::move(server)}, {"redeployEnabled", true}});
}

HttpReply Routes::redeploy(const QString &slug) {
    const auto app = findDemoApp(slug, appCount_);
    if (!app)
        return HttpReply::error(404, QStringLiteral("No app named %1.").arg(slug));
    if (!app->redeployable)
        return HttpReply::error(409,
                                QStringLiteral("%1 can't be redeployed from here.").arg(app->name));
    // The forced outage has to go as well: overview() lays outages over the apps and would
    // otherwise hide the deploying phase.
    redeploys_.start(slug);
    outages_.forget(slug);
    return HttpReply::json(202, nlohmann::ordered_json::object());
}

HttpReply Routes::setHealth(const QByteArray &rest, const QByteArray &body) {
    // Split before decoding, so an encoded slash stays inside the slug. "tidewater/down" gives two
    // parts and is accepted; "down" gives one and "a/b/down" three, and both are a 404.
    const QList<QByteArray> parts = rest.split('/');
    if (parts.size() != 2 || parts[0].isEmpty() || (parts[1] != "down" && parts[1] != "up"))
        return HttpReply::error(404, QStringLiteral("No such endpoint."));
    const QString slug = QUrl::fromPercentEncoding(parts[0]);
    const auto app = findDemoApp(slug, appCount_);
    if (!app)
        return HttpReply::error(404, QStringLiteral("No app named %1.").arg(slug));

    if (parts[1] == "up") {
        outages_.bringUp(slug);
        printLine(QStringLiteral("%1 is up again.").arg(app->name));
        return HttpReply::json(200, nlohmann::ordered_json::object());
    }
    // Kept as JSON because a code may be a number or a text. An empty or blank body leaves the 503
    // in place.
    nlohmann::ordered_json code = 503;
    if (!body.trimmed().isEmpty()) {
        const auto document = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
        const bool valid = document.is_object() && document.contains("code") &&
                           (document["code"].is_string() || document["code"].is_number());
        if (!valid)
            return HttpReply::error(
                400,
                QStringLiteral("Give the code as {\"code\": 503} or {\"code\": \"timeout\"}."));
        code = document["code"];
    }
    outages_.takeDown(slug, code);
    // A text is printed as it is, since dump() would put quotes around it: timeout, not "timeout".
    printLine(QStringLiteral("%1 is down (%2).")
                  .arg(app->name, QString::fromStdString(code.is_string() ? code.get<std::string>()
                                                                          : code.dump())));
    return HttpReply::json(200, nlohmann::ordered_json::object());
}
