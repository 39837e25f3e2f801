#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "parameters/block_type.h"
#include "parameters/parameter_state.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace flow {

// Row 9 of the built-in ten-row linearisation table (µl/s): above row 8, so the table rises.
inline constexpr float kStandardLinRow9 = 100000.0F;
// "Test off" of the test flow in both codings.
inline constexpr std::uint32_t kFlowTestOffInteger = 0x7FFFFFFF;
inline constexpr std::uint32_t kFlowTestOffSingle = 0x58635FA9;

// The built-in standard values for `type` (flag bit 18: table length, bit 20: number coding).
// Fields without a standard value keep 0xFF in all their bytes.
ParameterRecord BuiltInStandardValues(const BlockType& type);

// Fills StandardParameters with the built-in values.
void SetStandardValues(ParameterState& state, const BlockType& type);

// Loads a parameter file into the code image; reports its own failures.
using ParameterFileImport = std::function<bool(const std::filesystem::path&)>;

// The standard-values command: when `parDef` names a default parameter file, imports it from
// home/PARDEF and on success takes StandardParameters from `image`; then the dialog gets every
// group of the standard values. The caller redraws the pages.
void ALSetStandardExecute(ParameterState& state, const BlockType& type, std::string_view parDef,
                          const std::filesystem::path& home, const ParameterFileImport& import,
                          std::span<std::uint8_t> image, const Texts& texts, Reporter& reporter);

} // namespace flow
