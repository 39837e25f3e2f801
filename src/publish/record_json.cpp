/*
 * Turns records and the sensor's identity into the JSON text the publisher sends. A record becomes
 * one object holding its ISO time, its number and one member per titled, non-empty value column.
 * The status object names the sensor, gives the header type as protocol, and lists each column
 * with its unit. Units come first from a fixed table of built-in titles, then from the known
 * serial variable slots. Numbers go through std::to_chars, so the text does not depend on the
 * locale.
 */
#include "publish/record_json.h"

#include "core/date_time.h"
#include "core/json_string.h"

#include <array>
#include <charconv>
#include <cmath>

namespace flow {

namespace {

struct UnitOfTitle {
    std::string_view title;
    std::string_view unit;
};

// Records hold flows in µl/s, volumes in µl, transit times in picoseconds; the temperature
// column shows degrees Celsius.
constexpr std::array<UnitOfTitle, 17> kUnits{{
    {"flow", "µl/s"},
    {"flow1", "µl/s"},
    {"flow2", "µl/s"},
    {"flow_f", "µl/s"},
    {"vol", "µl"},
    {"vol_f", "µl"},
    {"temp_k", "°C"},
    {"time_b", "ps"},
    {"time_f", "ps"},
    {"time_b_1", "ps"},
    {"time_f_1", "ps"},
    {"time_b_2", "ps"},
    {"time_f_2", "ps"},
    {"time_b_3", "ps"},
    {"time_f_3", "ps"},
    {"tdiff", "ps"},
    {"time_avg", "ps"},
}};

// Thirty-two characters hold any 64-bit integer and the shortest round-trip form of any double.
// result.ptr marks the end of the written text.
template <class T> void AppendChars(std::string& out, T value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

} // namespace

// The alternatives are tried in order: int64, float, double. A float is written as a float, so
// 0.1f gives "0.1" rather than the digits of its double widening. NaN, infinities, empty cells and
// any other alternative give null, since JSON has no number for them.
void AppendJsonNumber(std::string& out, const CellValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        AppendChars(out, *whole);
    } else if (const auto* single = std::get_if<float>(&value); single && std::isfinite(*single)) {
        AppendChars(out, *single);
    } else if (const auto* real = std::get_if<double>(&value); real && std::isfinite(*real)) {
        AppendChars(out, *real);
    } else {
        out += "null";
    }
}

void AppendRecordJson(std::string& out, const MeasRecord& record, const TableRow& titles,
                      int headerType) {
    out += R"({"time":")";
    out += IsoDateTimeText(record.timeStamp);
    out += R"(","record":)";
    AppendChars(out, record.recordNumber);
    const std::vector<CellValue> values = RowValues(record, headerType);
    // Titles start with date and time, which the record's time stands for.
    for (std::size_t k = 0; k < values.size() && k + 2 < titles.size(); ++k) {
        // Empty cells and untitled columns are left out rather than written as null. With titles
        // {date, time, flow, vol} and values {1.5, empty}, only ,"flow":1.5 is appended.
        if (std::holds_alternative<std::monostate>(values[k]) || titles[k + 2].empty()) {
            continue;
        }
        out += ',';
        AppendJsonString(out, titles[k + 2]);
        out += ':';
        AppendJsonNumber(out, values[k]);
    }
    out += '}';
}

// The fixed table takes precedence over the slots; a title found in neither yields an empty view,
// which the status writes as "".
std::string_view ColumnUnit(std::string_view title, const SerialVarSlots& slots) {
    for (const UnitOfTitle& entry : kUnits) {
        if (entry.title == title) {
            return entry.unit;
        }
    }
    for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
        if (slots.Known(k) && slots[k].abbr == title) {
            return slots[k].unit;
        }
    }
    return {};
}

std::string StatusJson(std::string_view state, const PublishIdentity& identity, int headerType,
                       const TableRow& titles, const SerialVarSlots& slots) {
    std::string out = R"({"state":)";
    AppendJsonString(out, state);
    // Pointers keep the four identity strings uncopied, and the members always appear in this
    // order.
    for (const auto& [key, value] :
         {std::pair{"sensor", &identity.sensor}, std::pair{"type", &identity.type},
          std::pair{"firmware", &identity.firmware}, std::pair{"serial", &identity.serial}}) {
        out += ',';
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, *value);
    }
    out += R"(,"protocol":)";
    AppendChars(out, headerType);
    out += R"(,"columns":[)";
    // Columns start at index 2, skipping date and time, and a comma precedes every entry but the
    // first; with two titles or fewer the array is [].
    for (std::size_t k = 2; k < titles.size(); ++k) {
        const std::string& title = titles[k];
        out += k > 2 ? "," : "";
        out += R"({"title":)";
        AppendJsonString(out, title);
        out += R"(,"unit":)";
        AppendJsonString(out, ColumnUnit(title, slots));
        out += '}';
    }
    out += "]}";
    return out;
}

} // namespace flow
