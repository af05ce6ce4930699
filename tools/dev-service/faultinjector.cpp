/*
 * Compares one raw 32-bit number, scaled to [0, 1), with the fraction; when switched off it draws
 * none.
 */
#include "faultinjector.h"

FaultInjector::FaultInjector(int status, double fraction, quint32 seed)
    : status_(status), fraction_(fraction), generator_(seed) {}

int FaultInjector::draw() {
    if (status_ == 0 || fraction_ <= 0)
        return 0;
    const double roll = double(generator_()) / 4294967296.0; // [0, 1)
    return roll < fraction_ ? status_ : 0;
}
