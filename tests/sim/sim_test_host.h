#pragma once

#include "flowsim/bus.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace flowsim::test {

using Bytes = std::vector<std::uint8_t>;

// The host end of a bus on a virtual clock: writes requests, waits the way a serial read with a
// time-out does (skipping idle virtual time) and collects what arrives.
class TestHost {
public:
    explicit TestHost(bool paced = false,
                      ConverterKind converter = ConverterKind::kPowerAndTestInput)
        : bus_(paced, converter) {}

    Bus& bus() { return bus_; }
    Micros Now() const { return now_; }

    Sensor& Add(const SensorConfig& config) { return bus_.AddSensor(config); }

    void Write(std::span<const std::uint8_t> bytes) { bus_.HostWrite(bytes, now_); }
    // A request frame built with the sensor's own frame code (the checksum tests pin it down).
    void Send(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> payload = {});

    // Reads until `count` bytes are there or `timeout` passes.
    Bytes Read(std::size_t count, Micros timeout = 1'200'000);
    // Everything that arrives within `duration`.
    Bytes Collect(Micros duration);
    void Wait(Micros duration);
    void Purge() { bus_.Purge(); }

    // Purge, send, read `reply_length` bytes: one transaction as the monitor makes it.
    Bytes Exchange(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> payload,
                   std::size_t reply_length, Micros timeout = 1'200'000);

private:
    Bus bus_;
    Micros now_ = 0;
};

SensorConfig ConfigOf(std::string_view preset, std::uint8_t address = 1);

// A little-endian int32 from a reply.
std::int32_t Int32At(const Bytes& bytes, std::size_t at);
float FloatAt(const Bytes& bytes, std::size_t at);

} // namespace flowsim::test
