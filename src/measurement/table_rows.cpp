/*
 * Turns measurement records into the cells of a table row for each protocol type or auto mode.
 * RecordValues takes a type's fields in the order of ColumnTitles and pairs each with the printf
 * format the table shows it in. TableCell formats one value, PlainText writes it without padding,
 * and RowCells puts date and time before the formatted values. RowValues gives the same columns as
 * unformatted numbers. WidestRows formats two records filled with extreme values, so column widths
 * need no look at the stored rows.
 */
#include "measurement/table_rows.h"

#include "core/date_time.h"
#include "core/format.h"
#include "measurement/record_decoder.h"

#include <array>
#include <bit>
#include <charconv>
#include <limits>

namespace flow {

namespace {

// Bit 7 of a variable number: when set, the 32 bits of the slot value are a float; when clear,
// they are a signed int32.
constexpr std::uint8_t kFloatVariable = 0x80;
// 31.12.2099 23:59:59: two-digit days, months and hours.
constexpr double kLateTimeStamp = 73050.99998;

// Every field passed in fits in 32 bits, so the double holds it exactly and TableCell can cast it
// back to int32.
RecordValue Int(const char* format, std::int64_t value) {
    return {RecordValue::Kind::Integer, static_cast<double>(value), format};
}

// At least two hex digits, zero-padded: 10 gives "0a". A wider value prints all its digits.
RecordValue Hex(unsigned value) {
    return Int("%2.2x", value);
}

// The record's own variable number decides how the 32 bits are read. An unsigned 0xFFFFFFFF
// becomes -1 as an int, and the float bits are reinterpreted, not converted. Number 0 gives an
// Empty value, which TableCell turns into an empty cell.
RecordValue VariableValue(const MeasRecord& r, int k, const SerialVarSlots& slots) {
    const auto slot = static_cast<std::size_t>(k);
    const std::uint8_t number = r.varNumber[slot];
    if (number == 0) {
        return {};
    }
    const tP11& variable = slots[k];
    const std::uint32_t bits = r.varValue[slot];
    const bool isFloat = (number & kFloatVariable) != 0;
    // A slot whose selection does not match the value gets a plain format.
    const std::string format =
        variable.id == number ? std::string(variable.format) : (isFloat ? "%g" : "%d");
    if (isFloat) {
        return {RecordValue::Kind::Single, static_cast<double>(std::bit_cast<float>(bits)), format};
    }
    return {RecordValue::Kind::Integer, static_cast<double>(static_cast<std::int32_t>(bits)),
            format};
}

// The high record takes each type's maximum and the low record its minimum.
template <class T> T End(bool high) {
    return high ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// Builds a record whose fields all stand at one end of their types, with the slots' own variable
// numbers. This lets VariableValue match each slot and use its catalogue format. Float slots get
// the bits of the widened float and the other slots the int32 extreme.
MeasRecord ExtremeRecord(bool high, const SerialVarSlots& slots) {
    MeasRecord r;
    r.timeStamp = kLateTimeStamp;
    for (std::int32_t* v :
         {&r.flow, &r.time_b, &r.time_f, &r.fdev, &r.vol, &r.mtime, &r.time_b_1, &r.time_b_2,
          &r.time_b_3, &r.time_f_1, &r.time_f_2, &r.time_f_3, &r.tdiff, &r.time_avg, &r.flow2}) {
        *v = End<std::int32_t>(high);
    }
    for (std::uint16_t* v : {&r.daca, &r.dacb, &r.curr1, &r.curr2}) {
        *v = End<std::uint16_t>(high);
    }
    for (std::uint8_t* v : {&r.ferror, &r.gerror, &r.fwarning, &r.mode, &r.ferror2, &r.io_flags,
                            &r.state, &r.frame_seq}) {
        *v = End<std::uint8_t>(high);
    }
    // The low value -32768 shows as -32768 / 4.0 = -8192.00 under "%3.2f", the widest temperature
    // cell.
    r.temp_k = End<std::int16_t>(high);
    // A float cannot hold 2147483647, so the high end rounds to 2147483648.0. The low end,
    // -2147483648, is exact.
    const auto wide = static_cast<float>(End<std::int32_t>(high));
    r.flow_f = wide;
    r.vol_f = wide;
    for (int k = 0; k < kVarSlots; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        r.varNumber[slot] = static_cast<std::uint8_t>(slots[k].id);
        r.varValue[slot] = (r.varNumber[slot] & kFloatVariable) != 0
                               ? std::bit_cast<std::uint32_t>(wide)
                               : static_cast<std::uint32_t>(End<std::int32_t>(high));
    }
    return r;
}

} // namespace

// After date and time, each title list follows the order in which RecordValues adds the values of
// the same type. Several titles name fields other than their own text: "flow1" shows r.flow and
// "ferror1" shows r.ferror.
TableRow ColumnTitles(int headerType, const SerialVarSlots& slots) {
    switch (headerType) {
    case 1:
        return {"date", "time", "flow", "temp_k", "ferror", "gerror"};
    case 2:
        return {"date",     "time", "flow",   "temp_k", "ferror", "gerror",
                "fwarning", "mode", "time_b", "time_f", "fdev",   "vol",
                "mtime",    "daca", "dacb",   "curr1",  "curr2"};
    case 3:
        return {"date", "time", "flow"};
    case 4:
        return {"date",     "time",     "flow",  "time_b_1", "time_f_1", "time_b_2", "time_f_2",
                "time_b_3", "time_f_3", "tdiff", "fdev",     "ferror1",  "gerror",   "dacb"};
    case 5:
        return {"date", "time", "flow1", "flow2", "ferror1", "ferror2", "gerror"};
    case 9:
        return {"date", "time", "state", "io_flags", "flow", "vol", "frame_seq"};
    case 10:
        return {"date", "time", "state", "io_flags", "flow_f", "vol_f", "frame_seq"};
    // A slot with id 0 has an empty abbreviation. Empty titles at the end are trimmed and the ones
    // in between stay. The standard selection gives the four fixed titles plus six abbreviations.
    case 11: {
        TableRow titles{"date", "time", "state", "frame_seq"};
        for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
            titles.emplace_back(slots[k].abbr);
        }
        TrimRow(titles);
        return titles;
    }
    default:
        return {};
    }
}

// Types 1 and 2 share their first four values, and types 9 and 10 share all but flow and volume.
// An unknown type gives no values, so its row holds only date and time.
std::vector<RecordValue> RecordValues(const MeasRecord& r, int headerType,
                                      const SerialVarSlots& slots) {
    std::vector<RecordValue> values;
    const auto add = [&values](RecordValue value) { values.push_back(std::move(value)); };
    switch (headerType) {
    case 1:
    case 2:
        add(Int("%8d", r.flow));
        // The record holds the temperature in quarters, so 1185 shows as 296.25.
        add({RecordValue::Kind::Real, r.temp_k / 4.0, "%3.2f"});
        add(Hex(r.ferror));
        add(Hex(r.gerror));
        if (headerType == 2) {
            add(Hex(r.fwarning));
            add(Hex(r.mode));
            for (std::int32_t v : {r.time_b, r.time_f, r.fdev, r.vol, r.mtime}) {
                add(Int("%10d", v));
            }
            for (std::uint16_t v : {r.daca, r.dacb, r.curr1, r.curr2}) {
                add(Int("%5d", v));
            }
        }
        break;
    case 3:
        add(Int("%8d", r.flow));
        break;
    case 4:
        add(Int("%8d", r.flow));
        for (std::int32_t v : {r.time_b_1, r.time_f_1, r.time_b_2, r.time_f_2, r.time_b_3,
                               r.time_f_3, r.tdiff, r.fdev}) {
            add(Int("%10d", v));
        }
        add(Hex(r.ferror));
        add(Hex(r.gerror));
        add(Int("%5d", r.dacb));
        break;
    case 5:
        add(Int("%8d", r.flow));
        add(Int("%8d", r.flow2));
        add(Hex(r.ferror));
        add(Hex(r.ferror2));
        add(Hex(r.gerror));
        break;
    case 9:
    case 10:
        add(Hex(r.state));
        // Types 9 and 10 write io_flags in decimal, while type 11 writes it through its variable's
        // hex format. The import tells the two apart by their title lists.
        add(Int("%5d", r.io_flags));
        if (headerType == 9) {
            add(Int("%8d", r.flow));
            add(Int("%8d", r.vol));
        } else {
            add({RecordValue::Kind::Single, static_cast<double>(r.flow_f), "%6.1f"});
            add({RecordValue::Kind::Single, static_cast<double>(r.vol_f), "%6.1f"});
        }
        add(Int("%5d", r.frame_seq));
        break;
    case 11:
        add(Hex(r.state));
        add(Int("%5d", r.frame_seq));
        for (int k = 0; k < kVarSlots; ++k) {
            add(VariableValue(r, k, slots));
        }
        break;
    default:
        break;
    }
    return values;
}

// An integer format gets an int32. An Integer value is cast to int32, and a Real or Single value
// goes through RoundedOrZero. A format with a floating conversion letter gets the double as it is.
std::string TableCell(const RecordValue& v) {
    if (v.kind == RecordValue::Kind::Empty) {
        return {};
    }
    // The argument always suits the format's conversion, also for catalogue entries whose
    // number and format disagree.
    if (v.format.find_first_of("eEfFgGaA") != std::string::npos) {
        return Format(v.format.c_str(), v.value);
    }
    return Format(v.format.c_str(), v.kind == RecordValue::Kind::Integer
                                        ? static_cast<std::int32_t>(v.value)
                                        : RoundedOrZero(v.value));
}

// An Integer is written as int64 without a fraction. A Single is narrowed back to float, so the
// shortest digits that give back that float are printed: 0.1f gives "0.1", not the digits of the
// widened double.
std::string PlainText(const RecordValue& v) {
    // Fixed notation holds the largest float in full.
    std::array<char, 400> text{};
    std::to_chars_result written{};
    switch (v.kind) {
    case RecordValue::Kind::Empty:
        return {};
    case RecordValue::Kind::Integer:
        written = std::to_chars(text.data(), text.data() + text.size(),
                                static_cast<std::int64_t>(v.value));
        break;
    case RecordValue::Kind::Real:
        written = std::to_chars(text.data(), text.data() + text.size(), v.value,
                                std::chars_format::fixed);
        break;
    case RecordValue::Kind::Single:
        written = std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(v.value),
                                std::chars_format::fixed);
        break;
    }
    return std::string(text.data(), written.ptr);
}

// Trimming drops the cells of empty slots at the end of the row, as ColumnTitles drops their
// titles.
TableRow RowCells(const MeasRecord& r, int headerType, const SerialVarSlots& slots) {
    TableRow row{DateText(r.timeStamp), TimeText(r.timeStamp)};
    for (const RecordValue& value : RecordValues(r, headerType, slots)) {
        row.push_back(TableCell(value));
    }
    TrimRow(row);
    return row;
}

// Trailing Empty values are dropped, as RowCells drops trailing empty cells, so both vectors line
// up after date and time.
std::vector<CellValue> RowValues(const MeasRecord& r, int headerType) {
    // The numbers do not depend on the formats that a selection of variables gives.
    static const SerialVarSlots anySelection;
    std::vector<CellValue> values;
    for (const RecordValue& value : RecordValues(r, headerType, anySelection)) {
        switch (value.kind) {
        case RecordValue::Kind::Empty:
            values.emplace_back();
            break;
        case RecordValue::Kind::Integer:
            values.emplace_back(static_cast<std::int64_t>(value.value));
            break;
        case RecordValue::Kind::Real:
            values.emplace_back(value.value);
            break;
        case RecordValue::Kind::Single:
            values.emplace_back(static_cast<float>(value.value));
            break;
        }
    }
    while (!values.empty() && std::holds_alternative<std::monostate>(values.back())) {
        values.pop_back();
    }
    return values;
}

// Row 0 comes from the low record and row 1 from the high one. Under type 11, both use the slots'
// own formats.
std::vector<TableRow> WidestRows(int headerType, const SerialVarSlots& slots) {
    std::vector<TableRow> rows;
    for (const bool high : {false, true}) {
        rows.push_back(RowCells(ExtremeRecord(high, slots), headerType, slots));
    }
    return rows;
}

// Cells {"a", " 5"} give "a"," 5", with a comma after the last field too.
std::string RowText(const TableRow& row) {
    std::string text;
    for (const std::string& cell : row) {
        text += '"';
        text += cell;
        text += "\",";
    }
    return text;
}

// Only trailing empty cells are removed. Empty cells between filled ones keep their column
// positions.
void TrimRow(TableRow& row) {
    while (!row.empty() && row.back().empty()) {
        row.pop_back();
    }
}

} // namespace flow
