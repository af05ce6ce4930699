#include "operationqueue.h"

#include <QMetaObject>

OperationQueue::Turn::~Turn() {
    if (queue_)
        queue_->passOn();
}

bool OperationQueue::Awaiter::await_ready() noexcept {
    if (queue_->busy_)
        return false;
    queue_->busy_ = true;
    return true;
}

void OperationQueue::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
    queue_->waiting_.push_back(waiting);
}

void OperationQueue::passOn() {
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // The queue stays busy: the turn goes straight to the next one, so that an operation
    // started meanwhile cannot overtake it.
    const auto next = waiting_.front();
    waiting_.pop_front();
    QMetaObject::invokeMethod(
        &context_, [next] { next.resume(); }, Qt::QueuedConnection);
}
