/*
 * Builds the protocol 11 variable picker grid from SerialVarTable and moves variable ids between
 * SerialVarSlots, the settings byte list and fixed test choices. Every slot change goes through
 * SelectSerialVariable.
 */
#include "service/p11_selection.h"

#include "core/format.h"

namespace flow {

std::vector<std::array<std::string, 5>> P11SelectionGrid() {
    std::vector<std::array<std::string, 5>> grid;
    grid.push_back({"ID", "Name", "Unit", "Type", "Abbr"});
    for (const tP11& entry : SerialVarTable) {
        // The id shows as "$" and two hex digits, e.g. 27 as "$1b".
        grid.push_back({Format("$%2.2x", entry.id), std::string(entry.name),
                        std::string(entry.unit), std::string(entry.type), std::string(entry.abbr)});
    }
    return grid;
}

void PanSelP11_VarXClick(SerialVarSlots& slots, int slot, int selectedRow) {
    // Grid row 0 is the header, so row r is catalogue entry r − 1. An out-of-range slot or row
    // changes nothing.
    const int entry = selectedRow - 1;
    if (slot < 0 || slot >= SerialVarSlots::kSlotCount || entry < 0 ||
        entry >= static_cast<int>(SerialVarTable.size())) {
        return;
    }
    slots.SelectSerialVariable(slot, SerialVarTable[static_cast<std::size_t>(entry)].id);
}

void SelectSerialVariables(SerialVarSlots& slots, std::span<const std::int32_t> ids) {
    for (int i = 0; i < SerialVarSlots::kSlotCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A slot with no matching id selects 0.
        slots.SelectSerialVariable(i, at < ids.size() ? ids[at] : 0);
    }
}

void BTP11StandardClick(SerialVarSlots& slots) {
    slots.SelectStandardVariables();
}

void BTP11toSettingClick(const SerialVarSlots& slots, P11List& list) {
    for (int i = 0; i < SerialVarSlots::kSlotCount; ++i) {
        // Ids are narrowed to one byte for the list.
        list[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(slots[i].id);
    }
}

void BTP11fromSettingClick(SerialVarSlots& slots, const P11List& list) {
    for (int i = 0; i < SerialVarSlots::kSlotCount; ++i) {
        slots.SelectSerialVariable(i, list[static_cast<std::size_t>(i)]);
    }
}

void BTTestP11Prepare(SerialVarSlots& slots, Settings& settings) {
    for (std::size_t i = 0; i < kP11TestVariables.size(); ++i) {
        // Only the first three slots change; the others keep their selections.
        slots.SelectSerialVariable(static_cast<int>(i), kP11TestVariables[i]);
    }
    settings.measIntervalIndex = kP11TestIntervalIndex;
}

} // namespace flow
