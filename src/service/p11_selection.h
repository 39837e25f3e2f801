#pragma once

#include "core/settings.h"
#include "measurement/serial_vars.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flow {

// The parameter block's variable list of the automatic protocol 11 (P11_Vars).
using P11List = std::array<std::uint8_t, SerialVarSlots::kSlotCount>;

// StGSelectP11: the header "ID","Name","Unit","Type","Abbr" and one row per catalogue entry.
std::vector<std::array<std::string, 5>> P11SelectionGrid();

// PanSelP11_VarXClick: the slot takes the entry of the grid row selected (row 0 is the header).
void PanSelP11_VarXClick(SerialVarSlots& slots, int slot, int selectedRow);
// Every slot chosen in turn: slot i takes ids[i], the slots beyond them are left empty ("---").
void SelectSerialVariables(SerialVarSlots& slots, std::span<const std::int32_t> ids);
// BTP11StandardClick.
void BTP11StandardClick(SerialVarSlots& slots);
// BTP11toSettingClick: the list takes the eight slot identifiers.
void BTP11toSettingClick(const SerialVarSlots& slots, P11List& list);
// BTP11fromSettingClick: each slot takes the entry its list byte names; unknown bytes change
// nothing.
void BTP11fromSettingClick(SerialVarSlots& slots, const P11List& list);

// The variables the calibration test needs from a protocol 11 request: flow, volume, clock.
inline constexpr std::array<std::int32_t, 3> kP11TestVariables{1, 27, 73};
inline constexpr int kP11TestIntervalIndex = 2; // 50 ms

// BTTestP11Prepare: slots 0..2 to the test variables and the measuring interval to 50 ms. The
// caller then starts the measurement.
void BTTestP11Prepare(SerialVarSlots& slots, Settings& settings);

} // namespace flow
