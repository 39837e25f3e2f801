#pragma once

#include "parameters/block_type.h"
#include "parameters/parameter_record.h"

#include <cstdint>
#include <optional>

namespace flow {

// Groups of the parameter block, as bits of a merge mask or a write selection.
namespace ParameterGroup {
inline constexpr std::uint8_t Rest = 0x01;          // everything outside the groups below
inline constexpr std::uint8_t OutputCal = 0x02;     // C1_Cal20mA, C2_Cal20mA, C1_Cal0mA, C2_Cal0mA
inline constexpr std::uint8_t FlowCal = 0x04;       // M_time_offset
inline constexpr std::uint8_t Linearisation = 0x08; // F_geo_factor, F_RefTime, F_exponent, tables
inline constexpr std::uint8_t All = 0x0F;
} // namespace ParameterGroup

// The three parameter records: what the pages show and edit, what a transfer packs and
// unpacks, and the standard values.
struct ParameterState {
    ParameterRecord DialogParameters = FilledRecord();
    ParameterRecord TransferParameters = FilledRecord();
    ParameterRecord StandardParameters = FilledRecord();
    // G_SerialTime of the block the sensor holds, once a read or a write has seen it: the
    // interval of the records the sensor streams in its auto modes.
    std::optional<std::uint16_t> SensorSerialTime;

    // Builds TransferParameters from both records: a set bit k takes group k from
    // TransferParameters, a clear bit from DialogParameters; bit 0 decides for the rest of the
    // block. Table rows 0 .. type.LinTabLastRow() belong to the linearisation group.
    void MergeParameterGroups(std::uint8_t mask, const BlockType& type);
};

// Zeroes the fields the type's generation does not have.
void ClearAbsentFields(ParameterRecord& record, const BlockType& type);

} // namespace flow
