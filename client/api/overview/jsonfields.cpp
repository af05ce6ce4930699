/*
 * Reads typed values out of parsed JSON, with fail() as the common exit for a wrong shape. The
 * string and required-member readers build on optionalMember, so missing and null are treated
 * alike throughout. The number readers return none instead of throwing, which leaves the wording
 * of the error to their caller. Integers too big for 64 bits arrive as tagged byte strings, so the
 * number readers and compactText handle them apart from ordinary numbers.
 */
#include "jsonfields.h"

#include "jsondocument.h"
#include "overviewformaterror.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace jsonfields {

void fail(std::string_view member, std::string_view expected) {
    std::string message = "overview: \"";
    message.append(member).append("\" must be ").append(expected);
    throw OverviewFormatError(message);
}

const Json *optionalMember(const Json &object, std::string_view key) {
    // On a value that is not an object, find() gives end(), so every member would seem missing;
    // calling requireObject first yields the more accurate error.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // Points into the document, so it must not outlive it.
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
    // get_ptr gives nullptr for another type, where get would throw the library's own exception.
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
    // The type is tested first because get<bool>() throws for a non-boolean; 1 and "true"
    // therefore read as false.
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
        // The digits are copied into a std::string because strtod needs a terminating null, which
        // a string_view does not promise.
        if (const auto digits = jsondocument::bigInteger(value))
            return std::strtod(std::string(*digits).c_str(), nullptr);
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
        // Compared as unsigned, so a number above the signed range is rejected before the cast
        // could turn it negative. Only max is tested, which relies on min being at most zero and
        // max not being negative.
        if (number > static_cast<Json::number_unsigned_t>(max))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    case Json::value_t::number_float: {
        // For the limits of a 32-bit int, 2147483647.9 is cut to 2147483647 and accepted, while
        // 2147483648.0 is rejected; -3.7 gives -3.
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
    // Written without recursion: a document may nest as deep as the parser allows. Scalars go
    // through dump(), which does not recurse for them.
    std::string out;
    // An open array or object and its next unwritten child; the vector of these takes the place of
    // the call stack.
    struct Level {
        const Json *container;
        Json::const_iterator next;
    };
    std::vector<Level> levels;
    const auto write = [&](const Json &item) {
        // Must come before the dump() branch, which would write the tagged byte string as an
        // object listing its bytes.
        if (const auto digits = jsondocument::bigInteger(item)) {
            out.append(*digits);
        } else if (item.is_structured()) {
            out += item.is_object() ? '{' : '[';
            levels.push_back({&item, item.cbegin()});
        } else {
            out += item.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    };
    write(value);
    // For {"a":[1,2]}, write() has already put out the opening brace; the first pass adds "a":[
    // and pushes the array, later passes add 1 and ,2 and then close both levels, innermost first.
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.container->cend()) {
            out += level.container->is_object() ? '}' : ']';
            levels.pop_back();
            continue;
        }
        if (level.next != level.container->cbegin())
            out += ',';
        const auto item = level.next++;
        // The key goes through dump() as a JSON string to get its quotes and escapes.
        if (level.container->is_object())
            out += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        write(*item); // may grow levels: level is not used after this
    }
    return text(out);
}

} // namespace jsonfields
