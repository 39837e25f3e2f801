#pragma once

#include "flowsim/micros.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flowsim {

// The type data a sensor carries: what its identification says, its feature bits and where
// its parameter block and boot loader live. Field meanings follow the monitor's type table.
// The defaults are those of the "v250" preset.
struct SensorType {
    std::string name = "v250";
    std::uint8_t sensor_id = 19; // flow sensor
    std::uint8_t series = 0;
    std::uint8_t sub_type = 0;
    std::uint8_t model = 0;
    std::uint16_t firmware = 250; // version x 100
    std::uint32_t flags = 0x007C1FFF;
    std::uint16_t acp = 0xF000; // parameter block address in code flash
    std::uint16_t psize = 1024; // parameter block size
    std::uint16_t acb = 0xFC00; // boot loader start (the boot sector is 1 KiB)

    bool Flag(int bit) const { return ((flags >> bit) & 1U) != 0; }
    bool LongIdent() const { return Flag(17); }
    bool LongLinTables() const { return Flag(18); }
    bool FloatValues() const { return Flag(20); }
    bool CombinedZero() const { return Flag(21); }
    bool Rs485Block() const { return Flag(22); }
};

// Identification fields that do not come from the type.
struct IdentFields {
    std::uint16_t hardware = 4;
    std::int32_t serial_no = 12345;
    std::uint32_t app_addr = 0x0000;
    std::uint32_t var_addr = 0x0100;
    std::uint32_t m0_tab_ch1 = 0x0400;
    std::uint32_t m0_tab_ch2 = 0x0500;
    std::uint16_t boot_version = 3;
    std::uint16_t mcu_type = 644;
    std::uint8_t boot_type = 1;
    std::uint8_t reserved5 = 0xFF;
    std::string scratch_pad = "flowsim";
};

// How long the firmware takes for what it does. Replies leave `reply_latency` after the request
// is complete, or after the work below when the sensor is busy.
struct Timings {
    Micros reply_latency = 200;
    Micros restart = 150'000;   // reset until the application listens again
    Micros boot_entry = 20'000; // start boot until the boot loader listens
    Micros flash_erase = 4'000; // one 64-byte block
    Micros flash_write = 4'500; // one block of up to 64 bytes
    Micros eeprom_write_byte = 3'400;
    Micros sram_write = 50;
    Micros frame_gap = 20'000;   // a longer pause inside a request discards it
    Micros broadcast_slot = 500; // listen-before-talk delay per address on broadcasts
};

// The simulated flow: a slow sine with noise around a mean, plus a small zero drift of the
// transducers that a zero adjust removes. All in ul/s; temperature in degrees Celsius. By default
// it swings between 2 and 8 ml/s, so the monitor's first measurement draws a living curve within
// its default scale of 10 ml/s.
struct FlowProfile {
    double mean = 5000.0;
    double amplitude = 3000.0;
    double period_s = 30.0;
    double noise = 3.0;
    double zero_drift = 2.5;
    double temperature = 23.5;
    double temperature_swing = 1.0;
    double temperature_period_s = 600.0;
};

struct SensorConfig {
    std::uint8_t address = 1; // 1..15; written into the identification record
    SensorType type;
    IdentFields ident;
    int serial_mode = 0;                    // G_SerialConfig: 0 dialog, else the auto protocol
    std::uint16_t serial_time_ticks = 6250; // G_SerialTime: 100 ms
    std::uint64_t seed = 1;
    Timings timings;
    FlowProfile flow;
    // The application's serial output belongs to the stream in the auto modes, so by default it
    // carries out requests there without answering them.
    bool answer_in_auto_mode = false;
    // Streamed records carry their running number (counting from 1, modulo 30000) as the flow,
    // so that a receiver sees every lost record.
    bool counting_flow = false;
};

// Applies a type description: a comma list of a preset name and key=value overrides, e.g.
// "v250" or "v242,serial=77,address=3". Returns an error text on failure.
std::optional<std::string> ApplyTypeSpec(std::string_view spec, SensorConfig& config);

// Checks what the model cannot run with; returns an error text on failure.
std::optional<std::string> ValidateConfig(const SensorConfig& config);

// The serial modes the firmware can stream.
bool IsAutoSerialMode(int mode);

// A whole number in decimal or with 0x in hexadecimal.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);

} // namespace flowsim
