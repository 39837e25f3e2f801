#pragma once

#include "measurement/meas_record.h"

#include <cstdint>
#include <optional>
#include <span>

namespace flow {

// A record layout: the command code it carries and its length (type 11: 0, the length is in the
// frame).
struct RecordLayout {
    int type;
    std::uint8_t code;
    int length;
};

inline constexpr double kDefaultTimeResolution = 1.905e-12; // seconds per time count
inline constexpr int kType11MinLength = 8;
inline constexpr int kType11GroupSize = 5;

// The layout of a protocol type or auto mode (1..5, 9, 10, 11), or nothing.
std::optional<RecordLayout> LayoutOf(int type);
// Length of a type 11 frame with `variables` values.
inline int Type11Length(int variables) {
    return kType11MinLength + kType11GroupSize * variables;
}

// A float value as an integer field: rounded when its magnitude is below 2e9, else 0, so that
// overlarge and non-finite values never reach an integer conversion.
std::int32_t RoundedOrZero(double value);

// Raw time counts to picoseconds, round(count x T x 1e12) with exact ties to even, held within
// int32. T counts in whole attoseconds.
std::int32_t TimeToPs(std::int32_t count, double timeResolution);

// The checksum of a streamed record: the frame checksum, seeded with byte 0 instead of 0xF1.
// Covers bytes 1 .. L - 2 of `record`, L = record.size().
std::uint8_t StreamCheckSum(std::span<const std::uint8_t> record);

// Decodes the fields of a whole frame (header and checksum included) of the given layout into
// `record`, which the caller has cleared. Types other than 2..5, 9..11 decode as type 1. Bytes the
// frame lacks read as 0.
void DecodeRecord(int type, std::span<const std::uint8_t> frame, double timeResolution,
                  MeasRecord& record);

} // namespace flow
