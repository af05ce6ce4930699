#include "chaos.h"

Chaos::Chaos(double fraction, quint32 seed, std::chrono::milliseconds slow)
    : m_fraction(fraction), m_slow(slow), m_generator(seed) {}

Fault Chaos::draw() {
    ++m_drawn;
    if (!enabled())
        return Fault::None;
    const double roll = double(m_generator()) / 4294967296.0; // [0, 1)
    if (roll >= m_fraction)
        return Fault::None;
    return Fault(1 + m_generator() % 7);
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
