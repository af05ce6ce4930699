#include "appstatus.h"

#include "jsondocument.h"
#include "jsonfields.h"

#include <charconv>
#include <cmath>
#include <string_view>

using namespace jsonfields;

namespace {

// Shortest text that reads back as the same double, always with a point or an exponent so
// that 503.0 stays distinguishable from 503.
QString realText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view digits(buffer, ec == std::errc() ? end - buffer : 0);
    QString result = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
    if (digits.find_first_of(".e") == std::string_view::npos)
        result += QLatin1String(".0");
    return result;
}

// The card shows this inside "Down (...)"; every value has a text form.
QString codeText(const Json *code) {
    if (!code)
        return QStringLiteral("null");
    switch (code->type()) {
    case Json::value_t::string:
        return text(code->get_ref<const Json::string_t &>());
    case Json::value_t::boolean:
        return code->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(code->get<Json::number_integer_t>());
    case Json::value_t::number_unsigned:
        return QString::number(code->get<Json::number_unsigned_t>());
    case Json::value_t::number_float:
        // Infinities and NaN cannot come from parsed text; dump() renders them as null.
        if (std::isfinite(code->get<double>()))
            return realText(code->get<double>());
        [[fallthrough]];
    default:
        // Integers beyond 64 bits keep their digits instead of becoming a rounded real.
        if (const auto digits = jsondocument::bigInteger(*code))
            return QString::fromLatin1(digits->data(), static_cast<qsizetype>(digits->size()));
        return compactText(*code);
    }
}

} // namespace

AppStatus AppStatus::fromJson(const Json &object) {
    requireObject(object, "status");
    const bool up = exactlyTrue(object, "up");
    QString code = codeText(optionalMember(object, "code"));
    qint64 ms = 0;
    if (const Json *value = optionalMember(object, "ms")) {
        const auto cut = truncated<qint64>(*value);
        if (!cut)
            fail("ms", "a number within the 64-bit integer range");
        ms = *cut;
    }
    return AppStatus(up, std::move(code), ms);
}
