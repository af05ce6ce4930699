#include "faultinjector.h"

FaultInjector::FaultInjector(int status, double fraction, quint32 seed)
    : m_status(status), m_fraction(fraction), m_generator(seed) {}

int FaultInjector::draw() {
    if (m_status == 0 || m_fraction <= 0)
        return 0;
    const double roll = double(m_generator()) / 4294967296.0; // [0, 1)
    return roll < m_fraction ? m_status : 0;
}
