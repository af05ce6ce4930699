#pragma once

#include <QString>

// One desktop notification's text: a summary line and, when one line is not enough, a body.
struct Notice {
    QString summary;
    QString body; // empty when the summary says it all

    friend bool operator==(const Notice &, const Notice &) = default;
};
