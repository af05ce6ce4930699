#include "numberformat.h"

#include <array>
#include <charconv>
#include <cmath>

namespace numberformat {

namespace {

QString fixed(double value, int digits) {
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::fixed, digits);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // A value that rounds to zero from below reads as zero, not "-0.0".
    if (text.startsWith(QLatin1Char('-')) &&
        text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

} // namespace

QString oneDecimal(double value) {
    // to_chars rounds the exact value correctly but breaks exact ties to even. A binary
    // fraction lies exactly halfway between two tenths only when it is an odd number of
    // quarters (x.25, x.75); then ten times it is exact and std::round takes it away from zero.
    const double quarters = value * 4.0; // exact: a power of two
    if (std::isfinite(quarters) && std::fabs(quarters) < 0x1p50 &&
        quarters == std::trunc(quarters) && std::fmod(quarters, 2.0) != 0.0)
        return fixed(std::round(value * 10.0) / 10.0, 1);
    return fixed(value, 1);
}

QString rounded(double value) {
    // std::round takes halves away from zero.
    return fixed(std::round(value), 0);
}

} // namespace numberformat
