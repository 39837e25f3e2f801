#pragma once

#include <array>
#include <cstdint>

namespace flow {

inline constexpr int kVarSlots = 8;

// One measured-value record as every layout decodes into it. Times are in picoseconds, flow in
// µl/s, volume in µl, temperature in quarter degrees (511: none).
struct MeasRecord {
    std::int32_t recordNumber = 0;
    double timeStamp = 0.0; // days since 30 December 1899, local time
    std::uint8_t valid = 0; // 1 for a received record, 0 in a cleared slot

    std::int32_t flow = 0; // also flow1
    std::int16_t temp_k = 0;
    std::uint8_t ferror = 0; // also ferror1
    std::uint8_t gerror = 0;
    std::uint8_t fwarning = 0;
    std::uint8_t mode = 0;
    std::int32_t time_b = 0;
    std::int32_t time_f = 0;
    std::int32_t fdev = 0;
    std::int32_t vol = 0;
    std::int32_t mtime = 0;
    std::uint16_t daca = 0;
    std::uint16_t dacb = 0;
    std::uint16_t curr1 = 0;
    std::uint16_t curr2 = 0;
    std::int32_t time_b_1 = 0;
    std::int32_t time_b_2 = 0;
    std::int32_t time_b_3 = 0;
    std::int32_t time_f_1 = 0;
    std::int32_t time_f_2 = 0;
    std::int32_t time_f_3 = 0;
    std::int32_t tdiff = 0;
    std::int32_t time_avg = 0;
    std::int32_t flow2 = 0;
    std::uint8_t ferror2 = 0;
    std::uint8_t io_flags = 0;
    std::uint8_t state = 0;
    std::uint8_t frame_seq = 0;
    float flow_f = 0.0F;
    float vol_f = 0.0F;
    // Protocol 11: the raw 32 bits of each value (an int32, or a float when bit 7 of the number
    // is set; times already in picoseconds) and the variable number of each slot (0 = empty).
    std::array<std::uint32_t, kVarSlots> varValue{};
    std::array<std::uint8_t, kVarSlots> varNumber{};

    friend bool operator==(const MeasRecord&, const MeasRecord&) = default;
};

inline constexpr std::int16_t kNoTemperature = 511;

} // namespace flow
