#pragma once

#include "flowsim/sensor_config.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace flowsim {

// What the application takes from its parameter block when it starts.
struct ParameterSettings {
    bool valid = false; // the block checksum matched; otherwise these are the built-in defaults
    int serial_mode = 0;
    std::uint16_t serial_time = 6250; // ticks
    std::array<std::uint8_t, 8> p11_vars{};
    std::uint8_t t_config = 1;
    std::uint8_t c1_config = 0x10;
    std::uint8_t c2_config = 0x10;
    std::uint8_t in_config = 0;
    std::uint32_t ext_in_time = 0; // ticks
    double c1_flow_min = 0.0;
    double c1_flow_max = 1000.0;
    double c2_flow_min = 0.0;
    double c2_flow_max = 1000.0;
    std::int16_t c1_cal0 = 0;
    std::int16_t c1_cal20 = 3800;
    std::int16_t c2_cal0 = 0;
    std::int16_t c2_cal20 = 3800;
    std::optional<double> flow_test; // ul/s; empty when the test flow is off
    double flow_factor = 1.0;
    double zero = 0.0;         // ul/s
    double zero_cal_max = 0.0; // ul/s; 0: no limit
    std::uint16_t m0_max_gain = 1600;
    std::uint16_t m0_gain_step = 30;
};

// Writes the factory parameter block of `type` into the code flash at ACP, checksum included.
void WriteDefaultParameterBlock(std::span<std::uint8_t> flash, const SensorType& type,
                                int serial_mode, std::uint16_t serial_time);

// The block checksum: the complement of the 8-bit sum of block bytes 1 .. PSize-1.
std::uint8_t ParameterCheckSum(std::span<const std::uint8_t> flash, const SensorType& type);
bool ParameterBlockValid(std::span<const std::uint8_t> flash, const SensorType& type);
// Stores the checksum of the block as it stands (for tests that patch the block).
void SealParameterBlock(std::span<std::uint8_t> flash, const SensorType& type);

// Reads the block; a block with a wrong checksum yields the defaults with valid = false.
ParameterSettings ReadParameterSettings(std::span<const std::uint8_t> flash,
                                        const SensorType& type);

} // namespace flowsim
