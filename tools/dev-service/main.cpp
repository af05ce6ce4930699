/*
 * Prepares the state folder, the CA and the tokens, builds the server from them and runs the event
 * loop. Each step needs the ones before it, and the first failure ends the process with a message
 * on standard error. Exit code 2 means bad options, 1 a failed start.
 */
#include "chaos.h"
#include "console.h"
#include "devserver.h"
#include "faultinjector.h"
#include "outages.h"
#include "privatefile.h"
#include "redeploys.h"
#include "routes.h"
#include "serviceoptions.h"
#include "signincodes.h"
#include "throwawayca.h"
#include "tokenstore.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Long enough that a demo build trusting this CA keeps working for a good while.
constexpr int certificateDays = 825;
} // namespace

int main(int argc, char *argv[]) {
    // Has to exist before arguments() is called and before the server uses sockets and timers.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdan-dev-service"));

    QString error;
    const auto options = parseServiceOptions(QCoreApplication::arguments(), error);
    if (!options) {
        printError(error);
        return 2;
    }
    const QDir state(options->stateFolder);
    // Comes first because the CA, the tokens and the sign-in code are all kept in this folder.
    if (!makePrivateFolder(state.path())) {
        printError(QStringLiteral("Can't create the state folder %1.").arg(state.path()));
        return 1;
    }
    const auto ca = ThrowawayCa::loadOrGenerate(state.path(), certificateDays);
    if (!ca) {
        printError(QStringLiteral("Can't make or read the CA in %1.").arg(state.path()));
        return 1;
    }
    const QString caPath = state.filePath(QString::fromLatin1(ThrowawayCa::caCertFileName));
    // Checked only once the CA has been loaded or made, and before the tokens and the port are
    // touched. The path is the only output, so a script can use it directly.
    if (options->printCa) {
        printLine(caPath);
        return 0;
    }

    TokenStore tokens(state.filePath(QStringLiteral("tokens.json")));
    // The tokens are loaded before any revoking, and a failed revoke stops the start as well.
    if (!tokens.load() || (options->revokeTokens && !tokens.revokeAll())) {
        printError(
            QStringLiteral("Can't use %1.").arg(state.filePath(QStringLiteral("tokens.json"))));
        return 1;
    }
    SignInCodes codes(state.filePath(QStringLiteral("last-code.txt")));
    Redeploys redeploys(std::chrono::seconds(options->deploySeconds));
    Outages outages;
    Routes routes(options->password, codes, tokens, redeploys, outages, options->appCount);
    FaultInjector faults(options->failStatus, options->failFraction, options->seed);

    // Shares the seed with the fault injector but has its own generator, so chaos draws don't
    // shift which answers fail.
    Chaos chaos(options->chaosFraction, options->seed,
                std::chrono::milliseconds(options->chaosSlowMs));
    // Keeps references to the routes, the injector and the chaos object. Declared after them, it
    // is destroyed before them.
    DevServer server(routes, faults, chaos, std::chrono::milliseconds(options->delayMs));
    // TLS must be set up before listen(), which opens the port.
    server.sslSetup(ca->serverConfiguration());
    // Loopback only, so other machines can't connect. The returned port is the real one, also when
    // 0 asks the system to choose, and the URL line prints it.
    const quint16 port = server.listen(QHostAddress::LocalHost, options->port);
    if (port == 0) {
        printError(QStringLiteral("Can't listen on 127.0.0.1:%1.").arg(options->port));
        return 1;
    }

    printLine(QStringLiteral("App Verdan development service"));
    printLine(QStringLiteral("CA certificate: %1").arg(caPath));
    printLine(QStringLiteral("User: %1 (password as given)").arg(QLatin1String(Routes::user)));
    printLine(
        QStringLiteral("Sign-in codes: printed here and written to %1").arg(codes.codeFile()));
    if (options->failStatus)
        printLine(QStringLiteral("Failing %1 % of answers with status %2 (seed %3)")
                      .arg(options->failFraction * 100)
                      .arg(options->failStatus)
                      .arg(options->seed));
    if (chaos.enabled())
        printLine(QStringLiteral("Network faults on %1 % of requests (seed %2)")
                      .arg(options->chaosFraction * 100)
                      .arg(options->seed));
    if (options->delayMs)
        printLine(QStringLiteral("Holding every answer back %1 ms").arg(options->delayMs));
    // Last, so that a reader waiting for this line has the rest of the banner too.
    printLine(QStringLiteral("URL: https://127.0.0.1:%1").arg(port));
    return QCoreApplication::exec();
}
