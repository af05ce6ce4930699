#include "serviceprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

ServiceProcess::~ServiceProcess() {
    stop();
}

bool ServiceProcess::start(const QStringList &arguments) {
    m_output.clear();
    m_url.clear();
    m_process.setProgram(QStringLiteral(DEV_SERVICE_PROGRAM));
    // Port 0 conventionally asks for any free port, so the address has to be read from the output.
    m_process.setArguments(arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    const QRegularExpression urlLine(QStringLiteral("^URL: (https://\\S+)$"),
                                     QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    // A child that exits early ends the wait at once instead of using up the 20 seconds.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(int(deadline.remainingTime()));
        // The whole output so far is searched, because the line may arrive in pieces.
        const auto match = urlLine.match(output());
        if (match.hasMatch()) {
            m_url = QUrl(match.captured(1));
            return true;
        }
    }
    return false;
}

void ServiceProcess::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The child gets five seconds to end by itself before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ServiceProcess::output() {
    m_output += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_output);
}

int ServiceProcess::runToEnd(const QStringList &arguments, QString *out, QString *err) {
    QProcess process;
    process.start(QStringLiteral(DEV_SERVICE_PROGRAM), arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    // A crash gives -1, as does a timeout or a failed start above, so it is not mistaken for an
    // exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
