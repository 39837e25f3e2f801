/*
 * Drives a simulated bus on a virtual clock. TestHost keeps now_ and moves the bus to it with
 * AdvanceTo before every read, so replies appear only once virtual time reaches them. Read jumps
 * straight to the next byte time the bus reports instead of stepping through idle time. Exchange
 * purges stale bytes before each request.
 */
#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/frame.h"
#include "flowsim/sensor_presets.h"

#include <algorithm>

namespace flowsim::test {

void TestHost::Send(std::uint8_t address, std::uint8_t code,
                    std::span<const std::uint8_t> payload) {
    // The address byte carries 0xF0 in its high nibble: address 2 gives 0xF2.
    const Bytes frame = BuildFrame(static_cast<std::uint8_t>(0xF0 | address), code, payload,
                                   CheckSumKind::kRequest);
    Write(frame);
}

Bytes TestHost::Read(std::size_t count, Micros timeout) {
    const Micros deadline = now_ + timeout;
    Bytes got;
    while (true) {
        bus_.AdvanceTo(now_);
        Bytes chunk(count - got.size());
        chunk.resize(bus_.Read(chunk));
        got.insert(got.end(), chunk.begin(), chunk.end());
        if (got.size() >= count) {
            return got;
        }
        const std::optional<Micros> next = bus_.NextByteTime();
        // If no further byte is due before the deadline, the clock moves to the deadline and the
        // partial result is returned.
        if (!next || *next > deadline) {
            now_ = deadline;
            bus_.AdvanceTo(now_);
            return got;
        }
        // std::max keeps the virtual clock from moving backwards.
        now_ = std::max(now_, *next);
    }
}

Bytes TestHost::Collect(Micros duration) {
    now_ += duration;
    bus_.AdvanceTo(now_);
    Bytes got(bus_.Available());
    got.resize(bus_.Read(got));
    return got;
}

void TestHost::Wait(Micros duration) {
    now_ += duration;
    bus_.AdvanceTo(now_);
}

Bytes TestHost::Exchange(std::uint8_t address, std::uint8_t code,
                         std::span<const std::uint8_t> payload, std::size_t reply_length,
                         Micros timeout) {
    bus_.AdvanceTo(now_);
    Purge();
    Send(address, code, payload);
    return Read(reply_length, timeout);
}

SensorConfig ConfigOf(std::string_view preset, std::uint8_t address) {
    SensorConfig config;
    config.type = *FindPreset(preset);
    config.address = address;
    return config;
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(GetLe32(bytes, at));
}

float FloatAt(const Bytes& bytes, std::size_t at) {
    return BitsToFloat(GetLe32(bytes, at));
}

} // namespace flowsim::test
