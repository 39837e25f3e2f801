#pragma once

#include "flowsim/converter_pins.h"
#include "flowsim/micros.h"
#include "flowsim/sensor_config.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flowsim {

// What flowsensor-sim was asked to do.
struct SimOptions {
    std::vector<SensorConfig> sensors;
    bool paced = false;
    // Paced bytes reach the client in slots of this many microseconds, as a USB converter's
    // latency timer or a UART driver hands them over; 0 hands each byte over when complete.
    Micros slot = 1000;
    bool help = false;
    bool version = false;
    std::optional<std::string> link;
    std::optional<double> seconds;
    ConverterKind converter = ConverterKind::kPowerAndTestInput;

    double drop_rate = 0.0;
    double corrupt_rate = 0.0;
    std::uint64_t fault_seed = 1;
    Micros delay = 0;
    int wrong_address = 0;
    int wrong_code = 0;
    std::vector<std::uint8_t> stray;
    bool silent = false;
};

// Parses the arguments after the program name. On failure returns nothing and sets `error`.
std::optional<SimOptions> ParseCommandLine(std::span<const std::string_view> args,
                                           std::string& error);
std::string UsageText();

} // namespace flowsim
