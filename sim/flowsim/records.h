#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace flowsim {

// The firmware's view of one measurement, as it goes into any record layout.
struct Snapshot {
    double flow1 = 0.0; // ul/s as reported: zero corrected, test flow, 0 on errors
    double flow2 = 0.0;
    double zero1 = 0.0;
    std::optional<double> temperature; // degrees Celsius; empty without temperature measurement
    double volume = 0.0;               // ul
    std::int32_t time_b = 0;           // time counts
    std::int32_t time_f = 0;
    std::int32_t fdev = 0;
    std::array<std::int32_t, 3> hits_b{};
    std::array<std::int32_t, 3> hits_f{};
    std::uint32_t mtime = 0; // ticks since the application started
    std::uint16_t daca = 0;
    std::uint16_t dacb = 0;
    std::uint16_t curr1 = 0; // 0.01 mA
    std::uint16_t curr2 = 0; // 0.01 mA or 0.01 kHz
    std::uint16_t gain = 0;
    std::uint16_t trigger = 0;
    std::uint8_t ferror1 = 0;
    std::uint8_t ferror2 = 0;
    std::uint8_t gerror = 0;
    std::uint8_t fwarning = 0;
    std::uint8_t mode = 0;
    std::uint8_t state = 0;
    std::uint8_t io_flags = 0;
};

// Command code of a record layout (measured data type or auto serial mode); 0 if unknown.
std::uint8_t RecordCode(int type);

// The bytes between the frame header and the checksum. `sequence` goes into types 9..11;
// `variables` are the variable numbers of type 11 (at most 8 are taken).
std::optional<std::vector<std::uint8_t>> RecordPayload(int type, const Snapshot& snapshot,
                                                       std::uint8_t sequence,
                                                       std::span<const std::uint8_t> variables);

// The 32 bits of one protocol-11 variable: an int32, or a float when bit 7 of `number` is set.
// Numbers the firmware does not know read 0.
std::uint32_t VariableBits(std::uint8_t number, const Snapshot& snapshot);

} // namespace flowsim
