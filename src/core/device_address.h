#pragma once

#include "core/bits.h"

#include <cstdint>

namespace flow {

// Type flag bit 22: the sensor type has RS485 addressing.
inline constexpr int kRs485TypeFlag = 22;

// CurrentDeviceAddress: the address every frame carries. Only a type with RS485 addressing is
// told apart on a bus by the address chosen for it; every other sensor answers to address 1.
constexpr std::uint8_t CurrentDeviceAddress(std::uint8_t chosen, std::uint32_t typeFlags) {
    return BitIsSet(kRs485TypeFlag, typeFlags) ? chosen : std::uint8_t{1};
}

} // namespace flow
