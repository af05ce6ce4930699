#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the service.
struct ServiceOptions {
    quint16 port = 8443; // 0 lets the system pick a free port (tests)
    QString stateFolder;
    QString password;
    int delayMs = 0;
    int failStatus = 0; // 0: no injected failures
    double failFraction = 0;
    double chaosFraction = 0; // share of requests that meet a network fault (Chaos)
    int chaosSlowMs = 21000;
    quint32 seed = 1;
    int deploySeconds = 90;
    int appCount = -1; // -1: the demo apps once
    bool printCa = false;
    bool revokeTokens = false;
};

// The folder used when --state is not given: $XDG_STATE_HOME/verdan-dev-service, or
// ~/.local/state/verdan-dev-service.
QString defaultStateFolder();

// Reads the arguments (argv including the program name). --help and unknown options end the
// process as QCommandLineParser does; a bad value gives nothing and sets error.
std::optional<ServiceOptions> parseServiceOptions(const QStringList &arguments, QString &error);
