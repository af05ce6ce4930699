#pragma once

#include <QString>

// Numbers as the dashboard writes them: rounded on the exact binary value, halves away from
// zero, with a '.' whatever the locale.
namespace numberformat {

// Fixed point with one digit after the point: 3.14159 -> "3.1", 3 -> "3.0", 2.25 -> "2.3".
QString oneDecimal(double value);

// The nearest whole number: 15.5 -> "16", 15.49 -> "15".
QString rounded(double value);

} // namespace numberformat
