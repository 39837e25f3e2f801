/*
 * Turns received measurement frames into MeasRecord fields. LayoutOf looks up a protocol type's
 * code and fixed length, and StreamCheckSum computes the check value of a streamed record.
 * DecodeRecord reads fields at fixed little-endian offsets for each type through FrameBytes, so
 * short frames read zeros. Raw time counts go through TimeToPs and float values through
 * RoundedOrZero, which keeps every integer field within int32. Type 11 frames carry a variable
 * number of numbered values, which DecodeType11 spreads into both the named fields and the raw
 * slot arrays.
 */
#include "measurement/record_decoder.h"

#include "core/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace flow {

namespace {

// Attoseconds per picosecond, the divisor that turns the exact attosecond product into
// picoseconds.
constexpr std::int64_t kAttoPerPico = 1'000'000;
// A time unit of up to 4 ns, far above any sensor's, keeps count x unit within 64 bits.
constexpr double kMaxUnitAs = 4e9;

// Types 9 and 10 share a code and a length; type 11 has length 0 because its size comes from the
// frame.
constexpr std::array<RecordLayout, 8> kLayouts{{
    {1, 0x35, 13},
    {2, 0x36, 43},
    {3, 0x3A, 7},
    {4, 0x3C, 45},
    {5, 0x37, 16},
    {9, 0x3F, 17},
    {10, 0x3F, 17},
    {11, 0x3F, 0},
}};

// Little-endian fields of a frame; bytes beyond its end read as 0.
class FrameBytes {
public:
    explicit FrameBytes(std::span<const std::uint8_t> frame) : frame_(frame) {}

    // Every read goes through U8, so a field running past the end of the frame gets zeros for its
    // missing bytes.
    std::uint8_t U8(std::size_t at) const { return at < frame_.size() ? frame_[at] : 0; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8));
    }
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) |
               (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
    // The length field is big-endian in bytes 1 and 2, unlike the data fields: bytes 0x00 0x2B
    // give 43.
    int Length() const { return (U8(1) << 8) | U8(2); }

private:
    std::span<const std::uint8_t> frame_;
};

std::int16_t QuarterDegrees(double kelvinOrCelsius) {
    const double quarter = RoundHalfEven(kelvinOrCelsius * 4.0);
    // Written as a negated <= so that NaN also falls back to kNoTemperature; 293.15 becomes
    // 1172.6, which rounds to 1173.
    if (!(std::fabs(quarter) <= std::numeric_limits<std::int16_t>::max())) {
        return kNoTemperature;
    }
    return static_cast<std::int16_t>(quarter);
}

void DecodeType11(const FrameBytes& in, int frameSize, double T, MeasRecord& r) {
    r.state = in.U8(5);
    r.frame_seq = in.U8(6);
    // Takes the smaller of the frame's own length field and the bytes received, so groups are
    // never read past what arrived.
    const int length = std::min(in.Length(), frameSize);
    // Length 23 gives (23 - 8) / 5 = 3 groups; a length under 8 gives none, and more than eight
    // groups are cut to kVarSlots.
    const int n = std::clamp((length - kType11MinLength) / kType11GroupSize, 0, kVarSlots);
    for (int k = 0; k < n; ++k) {
        // Each group is a variable number byte followed by a 4-byte value, and the first group
        // starts at byte 7.
        const std::size_t at = static_cast<std::size_t>(7 + kType11GroupSize * k);
        const std::uint8_t number = in.U8(at);
        std::uint32_t bits = in.U32(at + 1);
        const auto asInt = static_cast<std::int32_t>(bits);
        const double asFloat = std::bit_cast<float>(bits);
        switch (number) {
        case 1:
            r.flow = asInt;
            break;
        case 2:
            // Scaled by 1000/60 and rounded, so 6 becomes 100.
            r.flow = RoundedOrZero(asInt * 1000.0 / 60.0);
            break;
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
            // Time variables keep their converted picoseconds in varValue, not the raw count.
            bits = static_cast<std::uint32_t>(TimeToPs(asInt, T));
            break;
        case 26:
            r.fdev = TimeToPs(asInt, T);
            bits = static_cast<std::uint32_t>(r.fdev);
            break;
        case 27:
            r.vol = asInt;
            break;
        case 66:
            r.gerror = static_cast<std::uint8_t>(bits);
            break;
        case 67:
        case 70:
            r.ferror = static_cast<std::uint8_t>(bits);
            break;
        case 71:
            r.ferror2 = static_cast<std::uint8_t>(bits);
            break;
        case 73:
            r.mtime = asInt;
            break;
        case 129:
        case 131:
            r.flow_f = static_cast<float>(asFloat);
            // The float is kept as given and also rounded into the integer flow field; an
            // out-of-range or NaN value gives 0 there.
            r.flow = RoundedOrZero(asFloat);
            break;
        case 130:
            r.flow_f = static_cast<float>(asFloat * 1000.0 / 60.0);
            r.flow = RoundedOrZero(r.flow_f);
            break;
        case 132:
            r.flow_f = static_cast<float>(asFloat);
            r.flow2 = RoundedOrZero(asFloat);
            break;
        case 136:
            r.temp_k = QuarterDegrees(asFloat);
            break;
        default:
            break;
        }
        // Every group is kept in the slot arrays, including numbers the switch ignores.
        r.varNumber[static_cast<std::size_t>(k)] = number;
        r.varValue[static_cast<std::size_t>(k)] = bits;
    }
}

} // namespace

std::int32_t RoundedOrZero(double value) {
    // A negated < so that NaN and infinities also give 0; with half-even rounding 2.5 gives 2 and
    // 3.5 gives 4, while 3e9 gives 0.
    if (!(std::fabs(value) < 2e9)) {
        return 0;
    }
    return static_cast<std::int32_t>(RoundHalfEven(value));
}

std::optional<RecordLayout> LayoutOf(int type) {
    const auto it = std::find_if(kLayouts.begin(), kLayouts.end(),
                                 [type](const RecordLayout& l) { return l.type == type; });
    if (it == kLayouts.end()) {
        return std::nullopt;
    }
    return *it;
}

std::int32_t TimeToPs(std::int32_t count, double timeResolution) {
    // In whole attoseconds the product is exact, so a count that lands halfway between two
    // picoseconds (100 x 1.905 ps) goes to the even one; in double it lands a hair off the half.
    const double unitAs = std::isnan(timeResolution)
                              ? 0.0
                              : std::clamp(timeResolution * 1e18, -kMaxUnitAs, kMaxUnitAs);
    // Clamping the unit to kMaxUnitAs keeps this product within int64 for any int32 count; a NaN
    // resolution gives unit 0 and so 0 ps.
    const std::int64_t as = std::int64_t{count} * std::llround(unitAs);
    // Division truncates toward zero, so the rounding below steps away from zero: count 3 at
    // 1.905e-12 gives 5,715,000 as, ps 5, and twice the rest is 1,430,000, above the half, so the
    // result is 6; count -3 gives -6.
    std::int64_t ps = as / kAttoPerPico;
    const std::int64_t twiceRest = 2 * std::abs(as % kAttoPerPico);
    // Count 100 gives 190,500,000 as, a rest of exactly half, so ps stays at the even value 190.
    if (twiceRest > kAttoPerPico || (twiceRest == kAttoPerPico && ps % 2 != 0)) {
        ps += as < 0 ? -1 : 1;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        ps, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t StreamCheckSum(std::span<const std::uint8_t> record) {
    if (record.empty()) {
        return 0;
    }
    std::uint8_t c = record[0];
    // Byte 0 seeds the value and the last byte is left out, so a one-byte record returns byte 0
    // masked to its low 6 bits.
    for (std::size_t i = 1; i + 1 < record.size(); ++i) {
        c ^= record[i];
        const bool top = (c & 0x80) != 0;
        c = static_cast<std::uint8_t>(c << 1);
        if (top) {
            c ^= 0xD4;
        }
    }
    // Only the low 6 bits form the result, range 0..63.
    return c & 0x3F;
}

void DecodeRecord(int type, std::span<const std::uint8_t> frame, double T, MeasRecord& r) {
    const FrameBytes in(frame);
    switch (type) {
    case 2:
        r.flow = in.I32(4);
        r.temp_k = in.I16(8);
        r.ferror = in.U8(10);
        r.gerror = in.U8(11);
        r.fwarning = in.U8(12);
        r.mode = in.U8(13);
        r.time_b = TimeToPs(in.I32(14), T);
        r.time_f = TimeToPs(in.I32(18), T);
        r.fdev = TimeToPs(in.I32(22), T);
        r.vol = in.I32(26);
        r.mtime = in.I32(30);
        r.daca = in.U16(34);
        r.dacb = in.U16(36);
        r.curr1 = in.U16(38);
        r.curr2 = in.U16(40);
        break;
    case 3: {
        const std::uint16_t raw = in.U16(4);
        // Raw 0x8000 and 0x8001 set bit 7 of ferror or fwarning in place of a flow; these are ORed
        // in, which relies on the caller's cleared record.
        if (raw == 0x8000) {
            r.ferror |= 0x80;
        } else if (raw == 0x8001) {
            r.fwarning |= 0x80;
        } else {
            // Sign-extended, so raw 0xFFFF gives flow -1.
            r.flow = static_cast<std::int16_t>(raw);
        }
        break;
    }
    case 4:
        r.flow = in.I32(4);
        r.time_b_1 = TimeToPs(in.I32(8), T);
        r.time_f_1 = TimeToPs(in.I32(12), T);
        r.time_b_2 = TimeToPs(in.I32(16), T);
        r.time_f_2 = TimeToPs(in.I32(20), T);
        r.time_b_3 = TimeToPs(in.I32(24), T);
        r.time_f_3 = TimeToPs(in.I32(28), T);
        r.tdiff = TimeToPs(in.I32(32), T);
        r.fdev = TimeToPs(in.I32(36), T);
        r.ferror = in.U8(40);
        r.gerror = in.U8(41);
        r.dacb = in.U16(42);
        break;
    case 5:
        r.flow = in.I32(4);
        r.flow2 = in.I32(8);
        r.ferror = in.U8(12);
        r.ferror2 = in.U8(13);
        r.gerror = in.U8(14);
        break;
    case 9:
    case 10:
        r.state = in.U8(5);
        r.io_flags = in.U8(6);
        r.frame_seq = in.U8(15);
        if (type == 9) {
            r.flow = in.I32(7);
            r.vol = in.I32(11);
        } else {
            r.flow_f = in.F32(7);
            r.vol_f = in.F32(11);
            // The floats are also rounded into the integer fields, which get 0 when a value is out
            // of range.
            r.flow = RoundedOrZero(r.flow_f);
            r.vol = RoundedOrZero(r.vol_f);
        }
        break;
    case 11:
        DecodeType11(in, static_cast<int>(frame.size()), T, r);
        break;
    // Any other type, type 1 included, reads the type 1 fields.
    default:
        r.flow = in.I32(4);
        r.temp_k = in.I16(8);
        r.ferror = in.U8(10);
        r.gerror = in.U8(11);
        break;
    }
}

} // namespace flow
