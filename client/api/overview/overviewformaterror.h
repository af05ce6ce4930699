#pragma once

#include <stdexcept>

// An overview document that does not have the expected shape. Callers report it as a
// connection failure; the message names the offending member for logs.
class OverviewFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
