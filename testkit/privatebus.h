#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own, so nothing reaches the desktop's bus and no real portal answers.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    enum class Rules {
        // Nothing can be started by activation: an absent service stays absent.
        Isolated,
        // The system's own session bus configuration (dbus-daemon --session), as on a desktop.
        Session,
    };

    // Starts dbus-daemon; false with errorString() set when it cannot.
    bool start(Rules rules = Rules::Isolated);
    QString address() const { return address_; }
    QString errorString() const { return error_; }

private:
    bool readAddress();

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString error_;
};
