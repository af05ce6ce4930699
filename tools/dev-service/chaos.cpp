/*
 * Draws a fault or none for each call from a seeded generator, and gives each fault a printable
 * name.
 */
#include "chaos.h"

Chaos::Chaos(double fraction, quint32 seed, std::chrono::milliseconds slow)
    : fraction_(fraction), slow_(slow), generator_(seed) {}

Fault Chaos::draw() {
    // Counted before the enabled check, so draws without a fault count too.
    ++drawn_;
    if (!enabled())
        return Fault::None;
    const double roll = double(generator_()) / 4294967296.0; // [0, 1)
    // With a fraction of 0.25, a roll of 0.25 or more yields no fault.
    if (roll >= fraction_)
        return Fault::None;
    // A second number picks the kind: remainders 0 to 6 become 1 to 7, so the enum must number its
    // seven faults that way.
    return Fault(1 + generator_() % 7);
}

QString Chaos::name(Fault fault) {
    switch (fault) {
    case Fault::None:
        return QStringLiteral("ok");
    case Fault::DropBefore:
        return QStringLiteral("drop-before");
    case Fault::DropAfter:
        return QStringLiteral("drop-after");
    case Fault::CutShort:
        return QStringLiteral("cut-short");
    case Fault::ServerError:
        return QStringLiteral("5xx");
    case Fault::Slow:
        return QStringLiteral("slow");
    case Fault::Malformed:
        return QStringLiteral("malformed");
    case Fault::Nested:
        return QStringLiteral("nested");
    }
    return {};
}
