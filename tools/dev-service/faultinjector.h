#pragma once

#include <QtGlobal>

#include <random>

// Makes a share of the answers fail on purpose, the same ones on every run with the same seed.
class FaultInjector {
public:
    FaultInjector(int status, double fraction, quint32 seed);

    // The status this answer fails with, or 0 when it goes through.
    int draw();

private:
    int status_;
    double fraction_;
    std::mt19937 generator_; // fully specified by the standard, unlike the distributions
};
