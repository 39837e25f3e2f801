#pragma once

#include "core/prompts.h"
#include "link/link.h"

#include <cstdint>
#include <optional>

namespace flow {

// What the sensor is asked to do with its zero offset.
enum class ZeroMode : std::uint8_t { Read = 0, Automatic = 1, Absolute = 2, Relative = 3 };

// How the zero commands go out for the sensor at hand.
struct ZeroSetup {
    std::uint8_t address = 1;
    // The sensor type has the combined command with mode and warning byte (type flag bit 21).
    bool combined = false;
    // Combined command only: the value travels as a 32-bit float (ChBZeroFloat).
    bool asFloat = false;
    // The sensor streams records by itself, so an older-firmware reply cannot be told apart.
    bool autoSerialMode = false;
};

inline constexpr std::int32_t kZeroLimit = 1000000;

// The zero value as the integer form sends it: nearest integer, ties to even, within the limit.
// A value that is not a number goes out as 0.
std::int32_t ZeroPayloadInteger(float value);
// The zero value as the float form sends it: within the limit; not a number goes out as 0.
float ZeroPayloadFloat(float value);

// The sensor's zero offset of channel 1 in µl/s and the four zero actions on it, for both
// firmware generations. Failures are reported by the transaction and leave the value alone.
class ZeroPoint {
public:
    ZeroPoint(Link& link, Prompts& prompts) : link_(link), prompts_(prompts) {}

    bool ALGetZeroExecute(const ZeroSetup& setup) { return Run(ZeroMode::Read, setup); }
    bool ALSetZeroExecute(const ZeroSetup& setup) { return Run(ZeroMode::Automatic, setup); }
    bool ALSetZeroAbsExecute(const ZeroSetup& setup) { return Run(ZeroMode::Absolute, setup); }
    bool ALSetZeroRelExecute(const ZeroSetup& setup) { return Run(ZeroMode::Relative, setup); }
    bool Run(ZeroMode mode, const ZeroSetup& setup);

    float ZeroValue() const { return zero_; }
    // EAbsOffset after its entry was converted to µl/s.
    void SetZeroValue(float value) { zero_ = value; }
    // Channel 2 as the last older-firmware reply gave it.
    std::optional<std::int32_t> Channel2() const { return channel2_; }
    // Warning byte of the last combined reply.
    std::optional<std::uint8_t> Warnings() const { return warnings_; }

private:
    bool RunOlder(ZeroMode mode, const ZeroSetup& setup);
    bool RunCombined(ZeroMode mode, const ZeroSetup& setup);
    void WarnIfNeeded(std::uint8_t warnings);
    void Report(const std::string& text);

    Link& link_;
    Prompts& prompts_;
    float zero_ = 0.0F;
    std::optional<std::int32_t> channel2_;
    std::optional<std::uint8_t> warnings_;
};

} // namespace flow
