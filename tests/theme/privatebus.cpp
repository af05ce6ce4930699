/*
 * Runs a separate dbus-daemon for a test and learns its address from the line the daemon prints.
 * start() picks the daemon's standard session rules or writes a config without service activation
 * into the temporary directory; both ways end in readAddress(), which launches the process. The
 * destructor stops it.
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
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Asks politely first and kills only after five seconds without an exit.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
}

bool PrivateBus::start(Rules rules) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return false;
    }
    m_daemon.setProgram(program);
    // Only the error channel is forwarded, so standard output stays readable for the address.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (rules == Rules::Session) {
        // Without --nofork the daemon could detach, and m_daemon would no longer control it.
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        return readAddress();
    }
    QFile config(m_dir.filePath(QStringLiteral("session.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = config.errorString();
        return false;
    }
    config.write(QString::fromUtf8(configTemplate).arg(m_dir.path()).toUtf8());
    // Closing flushes the rules to disk before the daemon reads them.
    config.close();

    m_daemon.setArguments({QStringLiteral("--config-file=") + config.fileName(),
                           QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    return readAddress();
}

bool PrivateBus::readAddress() {
    m_daemon.start();
    // Output may arrive in pieces, so it waits until a whole line is there. A daemon that failed
    // to start also ends up here, as a failed wait.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000)) {
            m_error =
                QStringLiteral("dbus-daemon did not print its address: ") + m_daemon.errorString();
            return false;
        }
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}
