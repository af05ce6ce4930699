#pragma once

// Runs a task to its end in a nested event loop and hands back its result or
// rethrows its exception (QCoro::waitFor would swallow the exception and hang).

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace blockingwait_detail {
template <typename T> struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, Outcome<T> *outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome->value.emplace(co_await task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}
} // namespace blockingwait_detail

template <typename T> T blockingWait(QCoro::Task<T> task) {
    blockingwait_detail::Outcome<T> outcome;
    auto driver = blockingwait_detail::drive<T>(std::move(task), &outcome);
    if (!outcome.done)
        outcome.loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}
