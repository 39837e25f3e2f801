#pragma once

#include "core/texts.h"
#include "sensor/hardware_names.h"
#include "sensor/ident_record.h"
#include "sensor/sensor_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace flow {

// One row of the identification grid StGIdent: name, raw value, meaning.
struct IdentRow {
    std::string name;
    std::string value;
    std::string meaning;
};

inline constexpr int kIdentRowsShort = 8;
inline constexpr int kIdentRowsLong = 18;

// What UpdateIdent shows: the grid rows (all 18 in manufacturer mode, else Device Addr .. SN),
// the scratch pad and the M0 table addresses for the debug page.
struct IdentView {
    std::vector<IdentRow> rows;
    std::string scratchPad;
    std::int32_t testAddr1 = 0; // ETestAddr1's tag; its text is testAddr1Text
    std::int32_t testAddr2 = 0;
    std::string testAddr1Text;
    std::string testAddr2Text;
    std::string imageNotAvailable; // LIdImgNotAvailable
};

inline constexpr std::array<int, 3> kIdentColumnWidths{70, 50, 145};

// UpdateIdent: `record` shown against the type entry `entry`. Until the record was read from the
// sensor (`recordRead`), a field that still holds the value of an unknown sensor shows nothing:
// its defaults (65535, -1) would read as what the sensor said.
IdentView UpdateIdent(const IdentRecord& record, const tSensorType& entry,
                      const HardwareNameList& hardwareNames, const Texts& texts,
                      bool manufacturerMode, bool recordRead);

// Grid rows that may be edited (in manufacturer mode), by row index.
bool IdentRowEditable(int row);

// Reads an edited cell back into `record`: blanks removed, a decimal number, -1 when it is not
// one, cut to the field's width. False for rows that cannot be edited.
bool EditIdentCell(IdentRecord& record, int row, std::string_view text);

// The scratch pad as typed: cut or padded with blanks to 32 single-byte characters.
void EditScratchPad(IdentRecord& record, std::string_view text);

// The scratch pad for display.
std::string ScratchPadText(const IdentRecord& record);

} // namespace flow
