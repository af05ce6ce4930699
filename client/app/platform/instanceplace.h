#pragma once

#include <QString>

#include <optional>

// Where the running copy of the program listens for later starts, private to the user: the
// local server's name and the lock file that settles two simultaneous starts.
struct InstancePlace {
    QString serverName;
    QString lockPath;
};

// The place for `appId`, or none (with the reason in `problem`) when the user has no private
// folder for it.
std::optional<InstancePlace> instancePlace(const QString &appId, QString *problem);

// An exclusive lock on a file that the system drops when the process ends, however it ends:
// a start that died never leaves it taken.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { unlock(); }
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum class Result { Locked, Busy, Failed };
    // Waits at most `timeoutMs` for the lock; Busy when another process kept it all along.
    Result lock(const QString &path, int timeoutMs);
    void unlock();

private:
    qintptr handle_ = -1;
};

// Lets the process `pid` bring its window to the front. Windows gives that right to the
// program the user just started, which passes it on; elsewhere this does nothing.
void allowForegroundWindow(qint64 pid);
