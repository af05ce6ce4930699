/*
 * Runs the development service as a child process and learns its address from what it prints.
 * start() keeps reading through output(), which gathers standard output in one buffer, until a URL
 * line matches; stop(), also called on destruction, ends the process. runToEnd() uses a process of
 * its own and leaves that state alone.
 */
#include "serviceprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

ServiceProcess::~ServiceProcess() {
    stop();
}

bool ServiceProcess::start(const QStringList &arguments) {
    output_.clear();
    url_.clear();
    process_.setProgram(QStringLiteral(DEV_SERVICE_PROGRAM));
    // With port 0 the system picks a free port, so the printed line is the way to learn the
    // address.
    process_.setArguments(arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    const QRegularExpression urlLine(QStringLiteral("^URL: (https://\\S+)$"),
                                     QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    // Ends early when the program exits, for example on a bad argument, instead of waiting out the
    // 20 seconds.
    while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(int(deadline.remainingTime()));
        const auto match = urlLine.match(output());
        if (match.hasMatch()) {
            url_ = QUrl(match.captured(1));
            return true;
        }
    }
    return false;
}

void ServiceProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString ServiceProcess::output() {
    // Reading drains the process's buffer, so the bytes are kept here and decoded as a whole; a
    // character split between two reads stays intact.
    output_ += process_.readAllStandardOutput();
    return QString::fromUtf8(output_);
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
    // A crash gives -1, as do a timeout and a failed start above, because exitCode() means
    // something only after a normal exit.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
