/*
 * Runs a dbus-daemon as a child process and learns its address from its standard output. start
 * picks the configuration, readAddress launches the process and waits for the address line, and
 * the destructor ends it. Clients can connect only after start has returned true.
 */
#include "privatebus.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// The session bus rules without service directories: an absent portal must stay absent instead of
// being started by activation.
const char configTemplate[] = R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::~PrivateBus() {
    if (daemon_.state() == QProcess::NotRunning)
        return;
    // Asks politely first and kills only if the daemon is still running after five seconds.
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000))
        daemon_.kill();
}

bool PrivateBus::start(Rules rules) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        error_ = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = dir_.errorString();
        return false;
    }
    daemon_.setProgram(program);
    // Only the error output is forwarded; standard output stays readable for the address.
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (rules == Rules::Session) {
        // Without forking, the daemon remains the process that daemon_ controls, so the destructor
        // can stop it.
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        return readAddress();
    }
    QFile config(dir_.filePath(QStringLiteral("session.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        error_ = config.errorString();
        return false;
    }
    config.write(QString::fromUtf8(configTemplate).arg(dir_.path()).toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    config.close();

    daemon_.setArguments({QStringLiteral("--config-file=") + config.fileName(),
                           QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    return readAddress();
}

bool PrivateBus::readAddress() {
    daemon_.start();
    // Waits for a full line, since the address could arrive in parts. The wait also fails when the
    // process cannot start or exits early.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(10000)) {
            error_ =
                QStringLiteral("dbus-daemon did not print its address: ") + daemon_.errorString();
            return false;
        }
    }
    // With a "unix:dir=" listener the daemon chooses the socket's name, so the address has to be
    // read rather than built from dir_.
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
}
