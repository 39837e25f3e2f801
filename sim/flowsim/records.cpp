/*
 * Builds the payload bytes of every record layout from one Snapshot: the fixed layouts 1 to 5, and
 * the streamed layouts 9 to 11, which add the state, the I/O flags and a sequence byte.
 * RecordPayload picks the layout, and the helpers append the fields little-endian in a fixed
 * order, so moving or resizing any append shifts every later byte a host parses. VariableBits
 * supplies the value of each type-11 variable. RecordCode gives the command byte that frames the
 * payload.
 */
#include "flowsim/records.h"

#include "flowsim/bytes.h"

#include <algorithm>
#include <cmath>

namespace flowsim {

namespace {

// Type 11 sends at most this many variables; extra numbers in the list are dropped, not rejected.
constexpr std::size_t kMaxVariables = 8;
// Reported temperature without a temperature measurement: 511 quarter degrees.
constexpr double kNoTemperature = 511.0 / 4.0;

// Rounds to quarter degrees, e.g. 23.4 °C gives 93.6, sent as 94. Without a temperature it sends
// 511, the same value kNoTemperature holds in degrees for the float variable.
std::int16_t TempQuarter(const Snapshot& s) {
    return s.temperature ? RoundToInt16(*s.temperature * 4.0) : std::int16_t{511};
}

// Rounds to int32 and sends the two's-complement bits, so a flow of -5 goes out as 0xFFFFFFFB.
std::uint32_t Int(double value) {
    return static_cast<std::uint32_t>(RoundToInt32(value));
}
// Narrows to single precision first, so large doubles lose digits before FloatBits takes the bit
// pattern.
std::uint32_t Float(double value) {
    return FloatBits(static_cast<float>(value));
}

// The error bit is tested before the warning bit, so a sample with both goes out as 0x8000.
std::uint16_t Flow16(const Snapshot& s) {
    if ((s.ferror1 & 0x80) != 0) {
        return 0x8000;
    }
    if ((s.fwarning & 0x80) != 0) {
        return 0x8001;
    }
    // 0x8000 and 0x8001 carry the error and warning, so real flows stop short of them.
    return static_cast<std::uint16_t>(
        std::clamp<std::int32_t>(RoundToInt32(s.flow1), -32766, 32767));
}

// Eight bytes: flow (4), temperature (2), ferror1, gerror.
void Type1(std::vector<std::uint8_t>& p, const Snapshot& s) {
    AppendLe32(p, Int(s.flow1));
    AppendLe16(p, static_cast<std::uint16_t>(TempQuarter(s)));
    p.push_back(s.ferror1);
    p.push_back(s.gerror);
}

// Starts with the type-1 fields, so the first 8 bytes parse the same in both layouts; the total is
// 38 bytes.
void Type2(std::vector<std::uint8_t>& p, const Snapshot& s) {
    Type1(p, s);
    p.push_back(s.fwarning);
    p.push_back(s.mode);
    AppendLe32(p, static_cast<std::uint32_t>(s.time_b));
    AppendLe32(p, static_cast<std::uint32_t>(s.time_f));
    AppendLe32(p, static_cast<std::uint32_t>(s.fdev));
    AppendLe32(p, Int(s.volume));
    AppendLe32(p, s.mtime);
    AppendLe16(p, s.daca);
    AppendLe16(p, s.dacb);
    AppendLe16(p, s.curr1);
    AppendLe16(p, s.curr2);
}

void Type4(std::vector<std::uint8_t>& p, const Snapshot& s) {
    AppendLe32(p, Int(s.flow1));
    // Backward and forward hit counts interleave per index: b0 f0 b1 f1 b2 f2.
    for (std::size_t k = 0; k < s.hits_b.size(); ++k) {
        AppendLe32(p, static_cast<std::uint32_t>(s.hits_b[k]));
        AppendLe32(p, static_cast<std::uint32_t>(s.hits_f[k]));
    }
    AppendLe32(p, static_cast<std::uint32_t>(s.time_b - s.time_f));
    AppendLe32(p, static_cast<std::uint32_t>(s.fdev));
    p.push_back(s.ferror1);
    p.push_back(s.gerror);
    AppendLe16(p, s.dacb);
}

// Eleven bytes: both channel flows, then both flow errors and the general error.
void Type5(std::vector<std::uint8_t>& p, const Snapshot& s) {
    AppendLe32(p, Int(s.flow1));
    AppendLe32(p, Int(s.flow2));
    p.push_back(s.ferror1);
    p.push_back(s.ferror2);
    p.push_back(s.gerror);
}

} // namespace

// Types 9, 10 and 11 share one code; the type byte at the start of their payload tells them apart.
// A return of 0 matches the types that RecordPayload refuses.
std::uint8_t RecordCode(int type) {
    switch (type) {
    case 1:
        return 0x35;
    case 2:
        return 0x36;
    case 3:
        return 0x3A;
    case 4:
        return 0x3C;
    case 5:
        return 0x37;
    case 9:
    case 10:
    case 11:
        return 0x3F;
    default:
        return 0;
    }
}

std::uint32_t VariableBits(std::uint8_t number, const Snapshot& s) {
    // The average is formed in double, so adding two large int32 times cannot overflow.
    const double avg = 0.5 * (static_cast<double>(s.time_b) + static_cast<double>(s.time_f));
    switch (number) {
    case 1:
        return Int(s.flow1);
    case 2:
        // ul/s times 60 is ul/min, divided by 1000 is ml/min; e.g. 500 ul/s reads 30.
        return Int(s.flow1 * 60.0 / 1000.0);
    case 129:
    case 131:
        return Float(s.flow1);
    case 130:
        return Float(s.flow1 * 60.0 / 1000.0);
    case 132:
        return Float(s.flow2);
    case 5:
        return Int(s.zero1);
    case 133:
        return Float(s.zero1);
    case 136:
        return Float(s.temperature.value_or(kNoTemperature));
    case 16:
        return static_cast<std::uint32_t>(s.time_b);
    case 17:
        return static_cast<std::uint32_t>(s.time_f);
    case 18:
        return Int(avg);
    case 19:
        return static_cast<std::uint32_t>(s.time_b - s.time_f);
    case 20:
    case 22:
    case 24:
        // Maps 20, 22 and 24 to hit index 0, 1 and 2; the odd numbers below do the same for the
        // forward hits.
        return static_cast<std::uint32_t>(s.hits_b[static_cast<std::size_t>(number - 20) / 2]);
    case 21:
    case 23:
    case 25:
        return static_cast<std::uint32_t>(s.hits_f[static_cast<std::size_t>(number - 21) / 2]);
    case 26:
        return static_cast<std::uint32_t>(s.fdev);
    case 27:
        return Int(s.volume);
    case 139:
        return Float(s.volume);
    case 28:
        return s.curr1;
    case 29:
        return s.curr2;
    case 32:
        return s.trigger;
    case 33:
        return s.gain;
    case 65:
        return s.io_flags;
    case 66:
        return s.gerror;
    case 67:
    case 70:
        return s.ferror1;
    case 69:
        return s.fwarning;
    case 71:
        return s.ferror2;
    case 72:
        return s.mode;
    case 73:
        return s.mtime;
    default:
        return 0;
    }
}

// Returns nullopt for layouts it does not know, so callers can skip the frame and keep their
// schedule. Types 9 and 10 differ only in int or float for flow and volume, and both are 12 bytes
// long.
std::optional<std::vector<std::uint8_t>> RecordPayload(int type, const Snapshot& s,
                                                       std::uint8_t sequence,
                                                       std::span<const std::uint8_t> variables) {
    std::vector<std::uint8_t> p;
    switch (type) {
    case 1:
        Type1(p, s);
        break;
    case 2:
        Type2(p, s);
        break;
    case 3:
        AppendLe16(p, Flow16(s));
        break;
    case 4:
        Type4(p, s);
        break;
    case 5:
        Type5(p, s);
        break;
    case 9:
    case 10:
        p.push_back(static_cast<std::uint8_t>(type));
        p.push_back(s.state);
        p.push_back(s.io_flags);
        AppendLe32(p, type == 9 ? Int(s.flow1) : Float(s.flow1));
        AppendLe32(p, type == 9 ? Int(s.volume) : Float(s.volume));
        p.push_back(sequence);
        break;
    case 11:
        // Type 11 is three header bytes plus five per variable, e.g. three variables give 18
        // bytes.
        p.push_back(11);
        p.push_back(s.state);
        p.push_back(sequence);
        // Each value follows its own number, so the host can parse the list without knowing it in
        // advance; zero and unknown numbers are still sent, with value 0.
        for (std::size_t i = 0; i < std::min(variables.size(), kMaxVariables); ++i) {
            p.push_back(variables[i]);
            AppendLe32(p, VariableBits(variables[i], s));
        }
        break;
    default:
        return std::nullopt;
    }
    return p;
}

} // namespace flowsim
