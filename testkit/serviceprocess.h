#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// The development service started on a free port for one test, stopped when this goes away.
class ServiceProcess {
public:
    ~ServiceProcess();

    // Starts the program with these arguments plus "--port 0" and waits for its URL line.
    bool start(const QStringList &arguments);
    void stop();

    QUrl url() const { return url_; }
    // Everything it printed on standard output so far.
    QString output();

    // Runs the program to its end (for options that make it exit) and gives its exit code.
    static int runToEnd(const QStringList &arguments, QString *out = nullptr,
                        QString *err = nullptr);

private:
    QProcess process_;
    QByteArray output_;
    QUrl url_;
};
