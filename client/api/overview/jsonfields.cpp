#include "jsonfields.h"

#include "overviewformaterror.h"

#include <cmath>
#include <string>

namespace jsonfields {

void fail(std::string_view member, std::string_view expected) {
    std::string message = "overview: \"";
    message.append(member).append("\" must be ").append(expected);
    throw OverviewFormatError(message);
}

const Json *optionalMember(const Json &object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &requiredMember(const Json &object, std::string_view key) {
    const Json *value = optionalMember(object, key);
    if (!value)
        fail(key, "present and not null");
    return *value;
}

const Json &requireObject(const Json &value, std::string_view member) {
    if (!value.is_object())
        fail(member, "an object");
    return value;
}

const Json &requireArray(const Json &value, std::string_view member) {
    if (!value.is_array())
        fail(member, "an array");
    return value;
}

QString text(const std::string &utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString requiredString(const Json &object, std::string_view key) {
    const auto *value = requiredMember(object, key).get_ptr<const Json::string_t *>();
    if (!value)
        fail(key, "a string");
    return text(*value);
}

std::optional<QString> optionalString(const Json &object, std::string_view key) {
    const Json *member = optionalMember(object, key);
    if (!member)
        return std::nullopt;
    const auto *value = member->get_ptr<const Json::string_t *>();
    if (!value)
        fail(key, "a string or null");
    return text(*value);
}

bool exactlyTrue(const Json &object, std::string_view key) {
    const Json *member = optionalMember(object, key);
    return member && member->is_boolean() && member->get<bool>();
}

std::optional<double> real(const Json &value) {
    switch (value.type()) {
    case Json::value_t::number_float:
        return value.get<Json::number_float_t>();
    case Json::value_t::number_integer:
        return static_cast<double>(value.get<Json::number_integer_t>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(value.get<Json::number_unsigned_t>());
    default:
        return std::nullopt;
    }
}

std::optional<qint64> truncated(const Json &value, qint64 min, qint64 max) {
    switch (value.type()) {
    case Json::value_t::number_integer: {
        const auto number = value.get<Json::number_integer_t>();
        if (number < min || number > max)
            return std::nullopt;
        return number;
    }
    case Json::value_t::number_unsigned: {
        const auto number = value.get<Json::number_unsigned_t>();
        if (number > static_cast<Json::number_unsigned_t>(max))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    case Json::value_t::number_float: {
        const double cut = std::trunc(value.get<Json::number_float_t>());
        // The bounds convert exactly (below 2^53, or a type's limits: powers of two, max + 1
        // rounding to one). The negated form also rejects NaN.
        if (!(cut >= static_cast<double>(min) && cut < static_cast<double>(max) + 1.0))
            return std::nullopt;
        return static_cast<qint64>(cut);
    }
    default:
        return std::nullopt;
    }
}

QString compactText(const Json &value) {
    return text(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace jsonfields
