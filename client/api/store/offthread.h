#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace offthread {

template <typename R> struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
};

struct Nothing {};

} // namespace offthread

// Runs a blocking function (file access, cryptography) on the thread pool and resumes the
// awaiting coroutine on its own thread. Exceptions thrown by the function reach the awaiter
// unchanged (QtConcurrent would otherwise wrap them).
//
// Takes a function and its arguments rather than a lambda: g++ 12 miscompiles closure and
// aggregate temporaries that live across a co_await (they are destroyed twice).
template <typename F, typename... Args>
auto runOffThread(F function, Args... args) -> QCoro::Task<std::invoke_result_t<F &, Args &...>> {
    using R = std::invoke_result_t<F &, Args &...>;
    using Stored = std::conditional_t<std::is_void_v<R>, offthread::Nothing, R>;

    auto work = [function, ... args = std::move(args)]() mutable {
        offthread::Outcome<Stored> outcome;
        try {
            if constexpr (std::is_void_v<R>) {
                std::invoke(function, args...);
                outcome.value.emplace();
            } else {
                outcome.value.emplace(std::invoke(function, args...));
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
    const auto future = QtConcurrent::run(std::move(work));
    auto outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*outcome.value);
}
