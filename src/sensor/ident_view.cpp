/*
 * Turns an IdentRecord into the rows of the identification grid, each with a localized name, the
 * raw value and its meaning judged against the selected type entry. It also turns edited cells and
 * scratch-pad text back into the record. UpdateIdent builds all 18 rows, blanks fields still at an
 * unknown sensor's value until the record was read, and cuts the list to 8 rows outside
 * manufacturer mode. The editing functions use row indices in the same order as UpdateIdent's
 * rows.
 */
#include "sensor/ident_view.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "sensor/comma_list.h"

#include <algorithm>

namespace flow {

namespace {

constexpr std::string_view kUnknown = "??????";
constexpr std::string_view kUnknownShort = "????";

std::string Address(std::int32_t value) {
    // At least four hex digits of the raw bits: 0x1234 shows as 1234, and -1 as ffffffff.
    return Format("%4.4x", static_cast<std::uint32_t>(value));
}

std::string AddressMeaning(std::int32_t value) {
    return Format("Address: 0x%4.4x", static_cast<std::uint32_t>(value));
}

std::string SensorKind(int id) {
    switch (id) {
    case 19:
        return "Flow Sensor";
    case 20:
        return "Air Bubble Detector";
    case 35:
        return "Air Level Detector";
    default:
        return std::string(kUnknown);
    }
}

std::string SeriesName(int series) {
    switch (series) {
    case 2:
        return "PN.xx/ DV.xx";
    case 4:
        return "OEM KX04.xx";
    default:
        return std::string(kUnknown);
    }
}

std::string Matching(int value, int unknown, int entryValue, const std::string& entryText) {
    if (value == unknown || value != entryValue) {
        return std::string(kUnknown);
    }
    return entryText;
}

} // namespace

IdentView UpdateIdent(const IdentRecord& r, const tSensorType& e,
                      const HardwareNameList& hardwareNames, const Texts& texts,
                      bool manufacturerMode, bool recordRead) {
    const std::vector<std::string> names =
        SplitCommaList(texts.LangText(MainTextId::IdentRowNames));
    // Unknown is 0xFFFF; a value equal to the entry's FW shows the entry's version text; otherwise
    // hundreds are the major part, so 123 gives V01.23.
    std::string software;
    if (r.Software == 0xFFFF) {
        software = kUnknown;
    } else if (r.Software == e.FW) {
        software = e.TextV;
    } else {
        software = Format("V%2.2d.%2.2d", r.Software / 100, r.Software % 100);
    }
    // This row order fixes the indices used by names, set, IdentRowEditable and EditIdentCell: 0
    // DeviceAddr through 7 SerialNo, then the addresses and boot fields.
    std::vector<IdentRow> rows{
        {"", Format("%d", r.DeviceAddr),
         r.DeviceAddr == 255 ? std::string(kUnknownShort) : Format("#%2.2d", r.DeviceAddr)},
        {"", Format("%d", r.SensorId), SensorKind(r.SensorId)},
        {"", Format("%2.2d", r.Series), SeriesName(r.Series)},
        {"", Format("%d", r.SubType), Matching(r.SubType, 255, e.SubTy, e.TextTy)},
        {"", Format("%d", r.Model), Matching(r.Model, 255, e.Model, e.TextM)},
        {"", Format("%d", r.Software), software},
        {"", Format("%d", r.Hardware), HardwareName(hardwareNames, r.Hardware)},
        {"", Format("%d", r.SerialNo),
         r.SerialNo == 65535 ? std::string(kUnknownShort) : Format("%5.5d", r.SerialNo)},
        {"", Address(r.AppAddr), AddressMeaning(r.AppAddr)},
        {"", Address(r.ParamAddr), AddressMeaning(r.ParamAddr)},
        {"", Format("%4.4d", r.ParamSize), Format("Size %4.4d", r.ParamSize)},
        {"", Address(r.VarAddr), AddressMeaning(r.VarAddr)},
        {"", Address(r.M0TabCh1), AddressMeaning(r.M0TabCh1)},
        {"", Address(r.M0TabCh2), AddressMeaning(r.M0TabCh2)},
        {"", Address(r.BootAddr), AddressMeaning(r.BootAddr)},
        {"", Format("%d", r.BootVersion), Format("Version: %d", r.BootVersion)},
        {"", Format("%d", r.BootType), Format("Type: %d", r.BootType)},
        {"", Format("%d", r.McuType), Format("ATmega %d", r.McuType)},
    };
    // Per row: the field holds something other than an unknown sensor's value (the selected type
    // sets the identity, an edit any editable field).
    const IdentRecord u;
    const std::array<bool, kIdentRowsLong> set{
        r.DeviceAddr != u.DeviceAddr,   r.SensorId != u.SensorId,   r.Series != u.Series,
        r.SubType != u.SubType,         r.Model != u.Model,         r.Software != u.Software,
        r.Hardware != u.Hardware,       r.SerialNo != u.SerialNo,   r.AppAddr != u.AppAddr,
        r.ParamAddr != u.ParamAddr,     r.ParamSize != u.ParamSize, r.VarAddr != u.VarAddr,
        r.M0TabCh1 != u.M0TabCh1,       r.M0TabCh2 != u.M0TabCh2,   r.BootAddr != u.BootAddr,
        r.BootVersion != u.BootVersion, r.BootType != u.BootType,   r.McuType != u.McuType,
    };
    // Names come from the localized comma list; a list with fewer names leaves the remaining rows
    // unnamed.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < names.size()) {
            rows[i].name = names[i];
        }
        if (!recordRead && !set[i]) {
            rows[i].value.clear();
            rows[i].meaning.clear();
        }
    }
    IdentView view;
    // Cuts to the first 8 rows, DeviceAddr to SerialNo, unless in manufacturer mode.
    rows.resize(manufacturerMode ? kIdentRowsLong : kIdentRowsShort);
    view.rows = std::move(rows);
    view.scratchPad = ScratchPadText(r);
    view.testAddr1 = r.M0TabCh1;
    view.testAddr2 = r.M0TabCh2;
    view.testAddr1Text = Format("$%4.4x", static_cast<std::uint32_t>(r.M0TabCh1));
    view.testAddr2Text = Format("$%4.4x", static_cast<std::uint32_t>(r.M0TabCh2));
    view.imageNotAvailable = texts.LangText(MainTextId::ImageNotAvailable);
    return view;
}

bool IdentRowEditable(int row) {
    // Rows SensorId, Series, SubType, Model and SerialNo; row 0, DeviceAddr, is not editable here.
    return row == 1 || row == 2 || row == 3 || row == 4 || row == 7;
}

bool EditIdentCell(IdentRecord& record, int row, std::string_view text) {
    if (!IdentRowEditable(row)) {
        return false;
    }
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c != ' '; });
    const std::int32_t value = ParseDecimal(digits).value_or(-1);
    // Byte fields keep the low 8 bits: -1 becomes 255, the unknown value, and 300 becomes 44.
    const auto byte = static_cast<std::uint8_t>(value);
    switch (row) {
    case 1:
        record.SensorId = byte;
        break;
    case 2:
        record.Series = byte;
        break;
    case 3:
        record.SubType = byte;
        break;
    case 4:
        record.Model = byte;
        break;
    default:
        // Row 7, SerialNo, takes the whole 32-bit value.
        record.SerialNo = value;
        break;
    }
    return true;
}

void EditScratchPad(IdentRecord& record, std::string_view text) {
    // Converted to single-byte Windows-1252 so each character fills one of the 32 bytes. The pad
    // is reset to blanks so shorter text ends in blanks, and anything past 32 bytes is dropped.
    const std::string bytes = ToWindows1252(text);
    record.ScratchPad = IdentRecord::BlankScratchPad();
    std::copy_n(bytes.begin(), std::min(bytes.size(), kScratchPadSize), record.ScratchPad.begin());
}

std::string ScratchPadText(const IdentRecord& record) {
    // All 32 bytes are converted, so trailing blanks stay in the text.
    return FromWindows1252(
        std::string_view(reinterpret_cast<const char*>(record.ScratchPad.data()), kScratchPadSize));
}

} // namespace flow
