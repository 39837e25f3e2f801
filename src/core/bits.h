#pragma once

#include <concepts>

namespace flow {

// Bit helpers for configuration bytes and type flags; n counts from bit 0.
template <std::integral T> constexpr bool BitIsSet(int n, T value) {
    return ((value >> n) & T{1}) != 0;
}

template <std::integral T> constexpr T SetBit(int n, T value) {
    return static_cast<T>(value | (T{1} << n));
}

template <std::integral T> constexpr T ClearBit(int n, T value) {
    return static_cast<T>(value & ~(T{1} << n));
}

template <std::integral T> constexpr T ToggleBit(int n, T value) {
    return BitIsSet(n, value) ? ClearBit(n, value) : SetBit(n, value);
}

} // namespace flow
