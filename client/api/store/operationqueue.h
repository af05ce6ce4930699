#pragma once

#include <QObject>

#include <coroutine>
#include <deque>

// Lets coroutines run one at a time, in the order in which they asked for their turn.
//
//     auto turn = co_await queue.waitForTurn();
//
// The turn passes to the next waiting coroutine when `turn` is destroyed, also when the
// holder fails with an exception. The next one resumes from the event loop, never nested
// inside the one that finished.
class OperationQueue {
public:
    class Turn {
    public:
        explicit Turn(OperationQueue *queue) : queue_(queue) {}
        Turn(Turn &&other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn();

    private:
        OperationQueue *queue_;
    };

    class Awaiter {
    public:
        explicit Awaiter(OperationQueue *queue) : queue_(queue) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        Turn await_resume() noexcept { return Turn(queue_); }

    private:
        OperationQueue *queue_;
    };

    Awaiter waitForTurn() { return Awaiter(this); }

private:
    void passOn();

    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
    QObject context_; // receiver of the queued resumptions
};
