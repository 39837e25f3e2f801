/*
 * Fills the eight variable slots from the catalogue. A selection copies the catalogue entry with
 * the requested id into the slot and marks the slot known. A slot index out of range or an id the
 * catalogue lacks leaves the slot as it was.
 */
#include "measurement/serial_vars.h"

#include <algorithm>

namespace flow {

void SerialVarSlots::SelectSerialVariable(int slot, std::int32_t id) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    const auto entry = std::find_if(SerialVarTable.begin(), SerialVarTable.end(),
                                    [id](const tP11& e) { return e.id == id; });
    if (entry == SerialVarTable.end()) {
        return;
    }
    slots_[static_cast<std::size_t>(slot)] = *entry;
    known_[static_cast<std::size_t>(slot)] = true;
}

void SerialVarSlots::SelectStandardVariables() {
    for (int i = 0; i < kSlotCount; ++i) {
        // Id 0 is in the catalogue as "---", so the two trailing zeros of the standard selection
        // empty slots 6 and 7 instead of skipping them.
        SelectSerialVariable(i, kStandardSelection[static_cast<std::size_t>(i)]);
    }
}

int SerialVarSlots::SlotsInUse() const {
    int used = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (slots_[static_cast<std::size_t>(i)].id != 0) {
            // A later non-empty slot overwrites this, so ids {129, 0, 136, 0, 0, 0, 0, 0} give 3,
            // and the empty slot 1 still counts.
            used = i + 1;
        }
    }
    return used;
}

} // namespace flow
