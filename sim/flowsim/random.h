#pragma once

#include <cstdint>

namespace flowsim {

// SplitMix64: small, fast and fully determined by its state, which is all the model needs for
// repeatable noise and fault patterns.
inline std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The same mixing as a pure function of a key, for values that must not depend on call order.
inline std::uint64_t HashKey(std::uint64_t key) {
    std::uint64_t state = key;
    return SplitMix64(state);
}

// Uniform in [0, 1) from the top 53 bits.
inline double UnitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace flowsim
