#pragma once

#include <cstdint>

// Repeatable noise: the same input always gives the same value in [0, 1), so demo figures for
// a given minute agree between fetches without any stored state.
inline double unitNoise(std::uint64_t input) {
    std::uint64_t z = input + 0x9e3779b97f4a7c15ULL; // splitmix64 finaliser
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0); // top 53 bits
}
