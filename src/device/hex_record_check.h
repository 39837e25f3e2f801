#pragma once

#include "core/texts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

// A flaw that makes a HEX file unfit to reach the sensor, and its line (counted from 1).
enum class HexFlawKind { Malformed, Checksum };
struct HexFlaw {
    std::size_t line;
    HexFlawKind kind;
};

// Lines the strict check leaves to the lenient reader: blank lines and header lines (with "[").
bool IsBlankOrHeaderLine(std::string_view line);

// Checks one record strictly: a colon, hexadecimal digit pairs, a length that fits the byte
// count, a known record type and a checksum that sums to 0. On success `bytes` holds count,
// address high and low byte, type, data and checksum.
std::optional<HexFlawKind> CheckHexRecord(std::string_view line, std::vector<unsigned>& bytes);

// What a status line says of a flaw: "Checksum wrong (line 2)", "Format of file not valid
// (line 3)".
std::string HexFlawText(const Texts& texts, const HexFlaw& flaw);

} // namespace flow
