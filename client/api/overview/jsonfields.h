#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string_view>

// Typed reads of JSON members for the overview decoders. Every failure is an
// OverviewFormatError; nothing here throws the JSON library's own exceptions.
namespace jsonfields {

using Json = nlohmann::json;

[[noreturn]] void fail(std::string_view member, std::string_view expected);

// The member's value, or nullptr when it is missing or null (optional members treat
// both alike).
const Json *optionalMember(const Json &object, std::string_view key);

// Fails when the member is missing or null.
const Json &requiredMember(const Json &object, std::string_view key);

// Fails unless the value is an object (an array for requireArray).
const Json &requireObject(const Json &value, std::string_view member);
const Json &requireArray(const Json &value, std::string_view member);

QString text(const std::string &utf8);
QString requiredString(const Json &object, std::string_view key);
std::optional<QString> optionalString(const Json &object, std::string_view key);

// True only for the JSON value true; never fails.
bool exactlyTrue(const Json &object, std::string_view key);

// Any JSON number as a double; none for other types.
std::optional<double> real(const Json &value);

// Any JSON number cut toward zero; none for other types and for values outside the
// range of Int (so huge values fail instead of wrapping).
std::optional<qint64> truncated(const Json &value, qint64 min, qint64 max);

template <typename Int> std::optional<Int> truncated(const Json &value) {
    auto result =
        truncated(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    return result ? std::optional<Int>(static_cast<Int>(*result)) : std::nullopt;
}

// Compact JSON text of any value, written without recursion; invalid UTF-8 is replaced rather
// than thrown on, and integers beyond 64 bits keep their digits.
QString compactText(const Json &value);

} // namespace jsonfields
