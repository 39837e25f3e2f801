/*
 * Builds the three live value strings of the monitor page for one record. It converts the raw
 * flows to the display unit and the temperature to °C, and shows "----" for values that cannot be
 * displayed.
 */
#include "measurement/live_values.h"

#include "core/format.h"
#include "core/main_text_ids.h"

namespace flow {

namespace {
constexpr std::uint8_t kStateInvalidFlow = 0xA0;

} // namespace

LiveValueTexts MakeLiveValueTexts(const MeasRecord& r, const FlowUnit& unit, bool flow2Visible,
                                  const Texts& texts) {
    const std::string flowText = texts.LangText(MainTextId::Flow);
    // Unit tag 0 shows whole numbers and every other unit shows three decimals, both padded to
    // seven characters.
    const char* number = unit.tag == 0 ? "%7.0f" : "%7.3f";
    // Mask 0xA0 covers state bits 7 and 5; either one, or a device error, hides both flows.
    const bool deviceInvalid = r.gerror != 0 || (r.state & kStateInvalidFlow) != 0;
    const auto value = [&](std::int32_t flow) {
        return Format(number, flow * unit.flowFactor) + std::string(unit.flowText);
    };

    LiveValueTexts out;
    if (deviceInvalid || (r.ferror & 0x80) != 0) {
        out.flow1 = flowText + "1 = ----";
    } else {
        // The flow gets its "1" only while flow 2 is visible, so a single flow reads "Flow = …".
        out.flow1 = flowText + (flow2Visible ? "1" : "") + " = " + value(r.flow);
    }
    if (deviceInvalid || (r.ferror2 & 0x80) != 0) {
        out.flow2 = flowText + "2 = ----";
    } else {
        out.flow2 = flowText + "2 = " + value(r.flow2);
    }
    // Flow error bits do not hide the temperature; only a device error or the no-temperature value
    // does.
    if (r.gerror != 0 || r.temp_k == kNoTemperature) {
        out.temperature = "Temp = ----";
    } else {
        // The raw value counts quarter degrees: 100 reads as "Temp = 25.0 °C".
        out.temperature = Format("Temp = %3.1f °C", r.temp_k / 4.0);
    }
    return out;
}

} // namespace flow
