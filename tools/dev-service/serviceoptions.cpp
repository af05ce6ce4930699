/*
 * Turns the command line into a ServiceOptions in one pass. The parser deals with --help and
 * unknown options itself; the checks after it cover stray arguments, the password, the whole
 * numbers, the app count, the chaos switches and the failure switches, in that order. The first
 * check that fails sets the error and ends the pass, so one problem is reported at a time. Some
 * defaults are texts in the parser and others come from ServiceOptions, so a changed default may
 * have to be changed in both.
 */
#include "serviceoptions.h"

#include <QCommandLineParser>
#include <QDir>

QString defaultStateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rules say to ignore a relative path; following it would make the folder depend on
    // the working directory. An unset variable reads as empty and takes the same way out.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/verdan-dev-service");
}

namespace {

// Both bounds are included. Empty text, trailing letters and numbers too large for long long give
// nothing, just like a value out of range: with a maximum of 65535, "70000" is refused rather than
// cut down.
std::optional<long long> readInteger(const QString &text, long long min, long long max) {
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ServiceOptions> parseServiceOptions(const QStringList &arguments, QString &error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local HTTPS stand-in for the App Verdan service, with demo data.\n"
                       "Basic user \"quelby\"; sign-in codes are printed and written to "
                       "<state>/last-code.txt.\nPOST /api/auth/revoke (Basic only) revokes every "
                       "token, as does --revoke-tokens at start."));
    parser.addHelpOption();
    // A default given here is read back through parser.value() and passes the same range check as
    // a typed value.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                  QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("State folder (CA, tokens, last code)."),
                                   QStringLiteral("DIR"), defaultStateFolder());
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Account password (required)."),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
                                   QStringLiteral("Hold every answer back this long."),
                                   QStringLiteral("N"), QStringLiteral("0"));
    // Has no default, so value() is empty when the option is absent; isSet() is what tells that
    // apart from a bad value below.
    const QCommandLineOption failStatus(
        QStringLiteral("fail-status"),
        QStringLiteral("Answer with this status instead (see --fail-fraction; default 503)."),
        QStringLiteral("N"));
    const QCommandLineOption failFraction(
        QStringLiteral("fail-fraction"),
        QStringLiteral("Fraction 0..1 of answers that fail (default 1 with --fail-status)."),
        QStringLiteral("F"));
    const QCommandLineOption chaos(
        QStringLiteral("chaos"),
        QStringLiteral("Fraction 0..1 of requests that meet a network fault: dropped "
                       "connections, cut-short bodies, 503, slow or malformed answers."),
        QStringLiteral("F"), QStringLiteral("0"));
    const QCommandLineOption chaosSlow(QStringLiteral("chaos-slow-ms"),
                                       QStringLiteral("How long a slow fault holds its answer."),
                                       QStringLiteral("N"), QStringLiteral("21000"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the failure draws."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption deploySeconds(
        QStringLiteral("deploy-seconds"),
        QStringLiteral("How long a redeployed app reports \"deploying\"."), QStringLiteral("N"),
        QStringLiteral("90"));
    const QCommandLineOption apps(
        QStringLiteral("apps"),
        QStringLiteral("List this many apps (the demo apps over again, numbered)."),
        QStringLiteral("N"));
    const QCommandLineOption printCa(QStringLiteral("print-ca"),
                                     QStringLiteral("Print the CA certificate's path and exit."));
    const QCommandLineOption revokeTokens(QStringLiteral("revoke-tokens"),
                                          QStringLiteral("Forget every token at start."));
    parser.addOptions({port, state, password, delay, failStatus, failFraction, chaos, chaosSlow,
                       seed, deploySeconds, printCa, revokeTokens, apps});
    parser.process(arguments);

    ServiceOptions options;
    // Made absolute now, so a relative --state keeps its meaning if the working directory changes
    // later.
    options.stateFolder = QDir(parser.value(state)).absolutePath();
    options.password = parser.value(password);
    options.printCa = parser.isSet(printCa);
    options.revokeTokens = parser.isSet(revokeTokens);

    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    // --print-ca is let through without a password.
    if (options.password.isEmpty() && !options.printCa) {
        error = QStringLiteral("--password is required: there is no built-in password.");
        return std::nullopt;
    }

    const auto portValue = readInteger(parser.value(port), 0, 65535);
    const auto delayValue = readInteger(parser.value(delay), 0, 600'000);
    // The upper bound is the largest quint32, so the cast further down loses nothing.
    const auto seedValue = readInteger(parser.value(seed), 0, 0xffffffffLL);
    const auto deployValue = readInteger(parser.value(deploySeconds), 0, 86'400);
    if (!portValue || !delayValue || !seedValue || !deployValue) {
        error = QStringLiteral("--port, --delay-ms, --seed and --deploy-seconds take a "
                               "non-negative whole number in range.");
        return std::nullopt;
    }
    options.port = quint16(*portValue);
    options.delayMs = int(*delayValue);
    options.seed = quint32(*seedValue);
    options.deploySeconds = int(*deployValue);
    // Without --apps the count stays at -1. A typed 0 is a real count and lists no apps, while a
    // typed -1 is refused.
    if (parser.isSet(apps)) {
        const auto count = readInteger(parser.value(apps), 0, 100'000);
        if (!count) {
            error = QStringLiteral("--apps takes a whole number from 0 to 100000.");
            return std::nullopt;
        }
        options.appCount = int(*count);
    }

    bool chaosOk = false;
    options.chaosFraction = parser.value(chaos).toDouble(&chaosOk);
    const auto chaosSlowValue = readInteger(parser.value(chaosSlow), 0, 600'000);
    if (!chaosOk || !(options.chaosFraction >= 0 && options.chaosFraction <= 1) ||
        !chaosSlowValue) {
        error = QStringLiteral("--chaos takes a number from 0 to 1, --chaos-slow-ms a "
                               "non-negative whole number in range.");
        return std::nullopt;
    }
    options.chaosSlowMs = int(*chaosSlowValue);

    // Either switch turns failures on. --fail-status 500 alone fails each answer with 500;
    // --fail-fraction 0.5 alone fails about half of them with 503.
    if (parser.isSet(failStatus) || parser.isSet(failFraction)) {
        // Gives nothing when just the fraction was set, which is why the error below also asks
        // isSet().
        const auto status = readInteger(parser.value(failStatus), 200, 599);
        if (parser.isSet(failStatus) && !status) {
            error = QStringLiteral("--fail-status takes a status from 200 to 599.");
            return std::nullopt;
        }
        options.failStatus = status ? int(*status) : 503;
        options.failFraction = 1;
        if (parser.isSet(failFraction)) {
            bool ok = false;
            options.failFraction = parser.value(failFraction).toDouble(&ok);
            if (!ok || !(options.failFraction >= 0 && options.failFraction <= 1)) {
                error = QStringLiteral("--fail-fraction takes a number from 0 to 1.");
                return std::nullopt;
            }
        }
    }
    return options;
}
