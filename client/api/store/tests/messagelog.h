/*
 * Takes over Qt's message handler for the object's lifetime, records each line and then offers it
 * to a callback. Lines are not forwarded to the earlier handler, which the destructor puts back.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Collects the program's diagnostic lines while it lives (one at a time).
class MessageLog {
public:
    MessageLog() {
        // Set before the handler is installed and cleared after it is replaced, because handle()
        // uses the pointer without a check.
        current() = this;
        previous_ = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    QStringList linesContaining(const QString &part) const { return lines().filter(part); }

    // Called on the emitting thread after a line is recorded.
    std::function<void(const QString &)> onLine;

private:
    // Qt's handler is a plain function pointer without context, so the live log is found through
    // this static.
    static MessageLog *&current() {
        static MessageLog *log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &line) {
        MessageLog *log = current();
        {
            QMutexLocker lock(&log->mutex_);
            log->lines_.append(line);
        }
        // Runs after the lock is released, so the callback may call lines() without a deadlock.
        if (log->onLine)
            log->onLine(line);
    }

    mutable QMutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};
