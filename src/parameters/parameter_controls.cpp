/*
 * Drives the parameter pages from the table of ParameterControl entries, each a FieldRef into the
 * ParameterRecord plus rules for showing and entering it. DisplayText and ShownTexts read a field
 * through std::visit, scale it by its display unit and format it. ApplyText parses an entry,
 * applies the limit checks and writes it back through StoreValue or the bit helpers
 * (ApplySelection, ApplyCheck, ApplyCheckList, ApplyClick). HandledFor and IsEnabled decide by the
 * BlockType flags and the configuration bytes whether a control applies. NormaliseDialogParameters
 * snapshots a fixed set of fields, runs the page corrections and reports which of them changed.
 */
#include "parameters/parameter_controls.h"

#include "core/bits.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "parameters/input_checks.h"
#include "parameters/standard_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace flow {

namespace {

using R = ParameterRecord;

// Volumes per volume interval: ml x 62 500 000 / C_VolTime.
constexpr double kVolTimeDivisor = 62500000;

// VolTime: with C_VolTime 62 500 000 the factor is 1; with C_VolTime 0 it is 0, which ShownValue
// and ApplyRealText treat separately.
double UnitFactor(DisplayUnit unit, const ParameterRecord& record, const DisplayContext& ctx) {
    switch (unit) {
    case DisplayUnit::One:
        return 1;
    case DisplayUnit::Flow:
        return ctx.flowFactor;
    case DisplayUnit::Volume:
        return ctx.volumeFactor;
    case DisplayUnit::VolTime:
        return record.C_VolTime / kVolTimeDivisor;
    }
    return 1;
}

// Raw bits of the field: a Dual32 gives its stored bits, a float its IEEE pattern, integers
// convert, so a signed 16-bit -1 becomes 0xFFFFFFFF.
std::uint32_t FieldBits(const ParameterRecord& record, FieldRef field) {
    return std::visit(
        [&](auto member) -> std::uint32_t {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                return (record.*member).bits;
            } else if constexpr (std::is_same_v<T, float>) {
                return std::bit_cast<std::uint32_t>(record.*member);
            } else {
                return static_cast<std::uint32_t>(record.*member);
            }
        },
        field);
}

// Writes the low bits of an integer field; only byte and word fields carry bits.
void SetFieldBits(ParameterRecord& record, FieldRef field, std::uint32_t bits) {
    // Float and Dual32 fields are skipped by the if constexpr; an integer field keeps only the
    // bits its type holds, so a uint8_t field takes the low 8 bits.
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_integral_v<T>) {
                record.*member = static_cast<T>(bits);
            }
        },
        field);
}

// Width 32 or more returns all ones, because a 32-bit shift of 1u is undefined; width 3 gives 0x7,
// width 0 gives 0.
std::uint32_t Mask(int width) {
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

int ItemCount(const ParameterControl& control, const Texts& texts) {
    return static_cast<int>(SplitItems(texts.LangText(control.itemsText)).size());
}

// Values past the last item become the last item, so with 4 items a value of 9 gives 3; an empty
// list gives 0.
int Limited(std::uint32_t value, int items) {
    const int last = std::max(items - 1, 0);
    return value > static_cast<std::uint32_t>(last) ? last : static_cast<int>(value);
}

// The assignment is the low nibble; -1 for a missing output, so it never equals any assignment
// number.
int ConfigAssignment(std::uint8_t config, bool exists) {
    return exists ? (config & 0x0F) : -1;
}

bool EitherAssigned(const ParameterRecord& r, const BlockType& t, int k) {
    return ConfigAssignment(r.C1_Config, t.Output1()) == k ||
           ConfigAssignment(r.C2_Config, t.Output2()) == k;
}

// No caption or hint (kNoText) gives an empty string with no unit text appended.
std::string WithUnitText(const ParameterControl& control, int textId, const Texts& texts,
                         const FlowUnit& unit) {
    if (textId == kNoText) {
        return {};
    }
    std::string text = texts.LangText(textId);
    if (control.unit == DisplayUnit::Flow) {
        text += unit.flowText;
    } else if (control.unit == DisplayUnit::Volume) {
        text += unit.volumeText;
    }
    return text;
}

// Integer types match the exact test-off pattern; float types count any value from 1e12 up as off.
bool IsTestOff(const ParameterRecord& record, FieldRef field, bool floatType) {
    if (!floatType) {
        return FieldBits(record, field) == kFlowTestOffInteger;
    }
    // NaN is not below the threshold either.
    return !(StoredValue(record, field, true) < 1e12);
}

// The value in its display unit; nothing when the field shows a text instead.
std::optional<double> ShownValue(const ParameterControl& control, const ParameterRecord& record,
                                 const DisplayContext& ctx) {
    // Example: stored 100, displayFactor 1, Flow unit with factor 0.06 gives 6. Nothing is
    // returned for the OFF state or when a VolTime field has no interval.
    const bool fl = ctx.type.FloatValues();
    if ((control.offText && IsTestOff(record, control.field, fl)) ||
        (control.unit == DisplayUnit::VolTime && record.C_VolTime == 0)) {
        return std::nullopt;
    }
    return StoredValue(record, control.field, fl) * control.displayFactor *
           UnitFactor(control.unit, record, ctx);
}

std::string FormatReal(const ParameterControl& control, const ParameterRecord& record,
                       const DisplayContext& ctx, const Texts& texts) {
    if (const auto value = ShownValue(control, record, ctx)) {
        return Format(control.format, *value);
    }
    // Without a value and without OFF text, only the zero-interval VolTime case is left, which
    // shows "0".
    return control.offText ? texts.LangText(MainTextId::Off) : "0";
}

bool ApplyRealText(const ParameterControl& control, ParameterRecord& record, std::string_view text,
                   const DisplayContext& ctx) {
    // Checked here so that a non-number returns false instead of TestLimitsReal silently keeping
    // the old value.
    if (!ParseReal(text, kTypedReal)) {
        return false;
    }
    const double unit = UnitFactor(control.unit, record, ctx);
    // Entered is divided by the unit factor: entryScale 1 and flow factor 0.06 store 6 entered as
    // 100. Each bound is converted by its own Limit unit.
    const double scale = control.entryScale / unit;
    const double min = control.min.value * UnitFactor(control.min.unit, record, ctx);
    const double max = control.max.value * UnitFactor(control.max.unit, record, ctx);
    const bool fl = ctx.type.FloatValues();
    const double old = StoredValue(record, control.field, fl);
    const double stored = TestLimitsReal(text, min, max, 0, scale, old);
    // Without a volume interval a volume per interval has no stored form.
    if (!std::isfinite(stored)) {
        return false;
    }
    StoreValue(record, control.field, stored, fl);
    return true;
}

// "1" and "0" work for every kind, captions only for panels; the set caption is tested first, so
// it wins if both captions are equal.
std::optional<bool> ParseSwitch(const ParameterControl& control, std::string_view text) {
    if (text == "1" || (control.kind == ControlKind::Panel && text == control.setCaption)) {
        return true;
    }
    if (text == "0" || (control.kind == ControlKind::Panel && text == control.clearCaption)) {
        return false;
    }
    return std::nullopt;
}

} // namespace

// First group box with that name, or nullptr; the pointer refers into the table behind the span.
const ParameterGroupBox* FindParameterGroupBox(std::string_view name) {
    const auto boxes = ParameterGroupBoxes();
    const auto found = std::find_if(boxes.begin(), boxes.end(),
                                    [name](const ParameterGroupBox& g) { return g.name == name; });
    return found == boxes.end() ? nullptr : &*found;
}

std::string ControlCaption(const ParameterControl& control, const Texts& texts,
                           const FlowUnit& unit) {
    return WithUnitText(control, control.place.caption, texts, unit);
}

std::string ControlHint(const ParameterControl& control, const Texts& texts, const FlowUnit& unit) {
    return WithUnitText(control, control.place.hint, texts, unit);
}

// First control with that name, or nullptr.
const ParameterControl* FindParameterControl(std::string_view name) {
    for (const ParameterControl& control : ParameterControls()) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

// Example: the text "a""b",c gives the items a"b and c. Characters after a closing quote, up to
// the comma, are appended to the item. A leading comma gives an empty first item, a trailing comma
// adds none, and empty text gives no items.
std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        }
        while (i < text.size() && text[i] != ',') {
            item += text[i++];
        }
        items.push_back(item);
        ++i;
    }
    return items;
}

// Dual32 decodes as integer or single by floatType; plain float and integer fields are widened
// unchanged.
double StoredValue(const ParameterRecord& record, FieldRef field, bool floatType) {
    return std::visit(
        [&](auto member) -> double {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                return (record.*member).Value(floatType);
            } else {
                return static_cast<double>(record.*member);
            }
        },
        field);
}

// Non-finite values return early, so NaN or infinity never reach a field.
void StoreValue(ParameterRecord& record, FieldRef field, double value, bool floatType) {
    if (!std::isfinite(value)) {
        return;
    }
    // Clamping to ±FLT_MAX keeps a large finite double from becoming infinity in the single.
    auto single = [](double v) {
        constexpr double kMax = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(v, -kMax, kMax));
    };
    // Rounds halves to even, then clamps: 2.5 stores 2, 300 into a uint8_t stores 255, -3 stores
    // 0.
    auto integer = [](double v, double min, double max) {
        return std::clamp(RoundHalfEven(v), min, max);
    };
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                record.*member = floatType ? Dual32::FromSingle(single(value))
                                           : Dual32::FromInteger(static_cast<std::int32_t>(integer(
                                                 value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max())));
            } else if constexpr (std::is_same_v<T, float>) {
                record.*member = single(value);
            } else {
                record.*member = static_cast<T>(
                    integer(value, static_cast<double>(std::numeric_limits<T>::min()),
                            static_cast<double>(std::numeric_limits<T>::max())));
            }
        },
        field);
}

bool HandledFor(const ParameterControl& control, const BlockType& type) {
    switch (control.scope) {
    case TypeScope::All:
        return true;
    case TypeScope::IntegerTypes:
        return !type.FloatValues();
    case TypeScope::FloatTypes:
        return type.FloatValues();
    }
    return true;
}

// The switch assignment is bits 0-2 of Sw_Config; AnyAssigned wants a positive assignment, so a
// missing output (-1) and assignment 0 both fail.
bool IsEnabled(const ParameterControl& control, const ParameterRecord& r, const BlockType& t) {
    const int out1 = ConfigAssignment(r.C1_Config, t.Output1());
    const int out2 = ConfigAssignment(r.C2_Config, t.Output2());
    const int sw = r.Sw_Config & 0x07;
    switch (control.enabling) {
    case Enabling::Always:
        return true;
    case Enabling::FloatTypes:
        return t.FloatValues();
    case Enabling::IntegerTypes:
        return !t.FloatValues();
    case Enabling::RefTime:
        return t.RefTime();
    case Enabling::Output1:
        return t.Output1();
    case Enabling::Output2:
        return t.Output2();
    case Enabling::Output1Test:
        return t.Output1() && BitIsSet(6, r.C1_Config);
    case Enabling::Output2Test:
        return t.Output2() && BitIsSet(6, r.C2_Config);
    case Enabling::AnyAssigned:
        return out1 > 0 || out2 > 0;
    case Enabling::EitherAssign1:
        return EitherAssigned(r, t, 1);
    case Enabling::EitherAssign2:
        return EitherAssigned(r, t, 2);
    case Enabling::EitherAssign3:
        return EitherAssigned(r, t, 3);
    case Enabling::EitherAssign4:
        return EitherAssigned(r, t, 4);
    case Enabling::Output1Assign1:
        return out1 == 1;
    case Enabling::Output1Assign2:
        return out1 == 2;
    case Enabling::Output2Assign1:
        return out2 == 1;
    case Enabling::Output2Assign2:
        return out2 == 2;
    case Enabling::SerialAuto:
        return r.G_SerialConfig != 0;
    case Enabling::SwitchFlow:
        return sw == 2;
    case Enabling::SwitchVolume:
        return sw == 3;
    case Enabling::SwitchAbove1:
        return sw > 1;
    }
    return true;
}

// Only real edits can fail; the OFF state and a missing volume interval have text of their own and
// count as displayable.
bool Displayable(const ParameterControl& control, const ParameterRecord& record,
                 const DisplayContext& context) {
    if (control.kind != ControlKind::RealEdit) {
        return true;
    }
    const auto value = ShownValue(control, record, context);
    return !value || std::isfinite(*value);
}

// Exponent example: 0 gives item 1, 20 gives item 5, and 7 or 255 give item 0. SerialUpTo5 shows
// item 0 for any value above 5. Bits and IndexWithBit5 read `width` bits from `bit`, held to the
// list.
int SelectedItem(const ParameterControl& control, const ParameterRecord& record,
                 const Texts& texts) {
    const std::uint32_t value = FieldBits(record, control.field);
    const int items = ItemCount(control, texts);
    switch (control.map) {
    case ItemMap::Bits:
    case ItemMap::IndexWithBit5:
        return Limited((value >> control.bit) & Mask(control.width), items);
    case ItemMap::SerialUpTo5:
        return value > 5 ? 0 : Limited(value, items);
    case ItemMap::SerialAuto11:
        return value == 11 ? 1 : 0;
    case ItemMap::Exponent:
        return value <= 20 && value % 5 == 0 ? static_cast<int>(value / 5 + 1) : 0;
    }
    return 0;
}

std::string DisplayText(const ParameterControl& control, const ParameterRecord& record,
                        const DisplayContext& context, const Texts& texts) {
    const std::uint32_t bits = FieldBits(record, control.field);
    switch (control.kind) {
    case ControlKind::IntegerEdit:
        // Read with floatType false, so a dual field shows in its integer coding.
        return Format("%d", static_cast<int>(StoredValue(record, control.field, false)));
    case ControlKind::RealEdit:
        return FormatReal(control, record, context, texts);
    case ControlKind::Selection:
        return std::to_string(SelectedItem(control, record, texts));
    case ControlKind::CheckBox:
        return BitIsSet(control.bit, bits) ? "1" : "0";
    case ControlKind::Panel:
        return std::string(BitIsSet(control.bit, bits) ? control.setCaption : control.clearCaption);
    case ControlKind::CheckList: {
        std::string out;
        const int items = ItemCount(control, texts);
        for (int i = 0; i < items; ++i) {
            // One character per list item, starting at bit 0 for the first item.
            out += BitIsSet(i, bits) ? '1' : '0';
        }
        return out;
    }
    case ControlKind::Button:
        return {};
    }
    return {};
}

// Each bound and a value just inside it are run through ApplyText on a copy of the record, and the
// text read back is kept. The live record is never touched.
std::vector<std::string> ShownTexts(const ParameterControl& control, const ParameterRecord& record,
                                    const DisplayContext& context, const Texts& texts) {
    std::vector<std::string> shown{DisplayText(control, record, context, texts)};
    if (control.kind != ControlKind::IntegerEdit && control.kind != ControlKind::RealEdit) {
        return shown;
    }
    // A short format ("%5.4g") shows a bound ("1e+07") shorter than a value with all its digits.
    constexpr double kAllDigitsInside = 0.987654321;
    for (const Limit& limit : {control.min, control.max}) {
        const double bound = limit.value * UnitFactor(limit.unit, record, context);
        // "%.17g" hands the bound back exactly. With "%5.4g" a bound of 1e7 reads "1e+07", while
        // 9876543.21 reads "9.877e+06", which is wider.
        for (const double entered : {bound, bound * kAllDigitsInside}) {
            ParameterRecord value = record;
            if (ApplyText(control, value, Format("%.17g", entered), context, texts)) {
                shown.push_back(DisplayText(control, value, context, texts));
            }
        }
    }
    if (control.offText) {
        shown.push_back(texts.LangText(MainTextId::Off));
    }
    return shown;
}

bool ApplyText(const ParameterControl& control, ParameterRecord& record, std::string_view text,
               const DisplayContext& context, const Texts& texts) {
    switch (control.kind) {
    case ControlKind::IntegerEdit: {
        // Checked first because TestLimitsInteger returns the old value for bad text, which would
        // hide the failure.
        if (!ParseEntryInteger(text)) {
            return false;
        }
        const auto old = static_cast<std::int32_t>(StoredValue(record, control.field, false));
        // The bounds are cast to int32 from their values alone; an integer edit ignores the
        // limits' units.
        StoreValue(record, control.field,
                   TestLimitsInteger(text, static_cast<std::int32_t>(control.min.value),
                                     static_cast<std::int32_t>(control.max.value), old),
                   false);
        return true;
    }
    case ControlKind::RealEdit:
        return ApplyRealText(control, record, text, context);
    case ControlKind::Selection: {
        const auto index = ParseEntryInteger(text);
        if (!index) {
            return false;
        }
        // The parsed index is clamped to the list: "-3" selects item 0, and 99 selects the last
        // item.
        const auto last = static_cast<std::int64_t>(std::max(ItemCount(control, texts) - 1, 0));
        ApplySelection(control, record,
                       static_cast<int>(std::clamp<std::int64_t>(*index, 0, last)));
        return true;
    }
    case ControlKind::CheckBox:
    case ControlKind::Panel: {
        const auto on = ParseSwitch(control, text);
        if (!on) {
            return false;
        }
        if (control.kind == ControlKind::CheckBox) {
            ApplyCheck(control, record, *on);
        } else if (*on != BitIsSet(control.bit, FieldBits(record, control.field))) {
            ApplyClick(control, record, context.type);
        }
        return true;
    }
    case ControlKind::CheckList: {
        const auto items = static_cast<std::size_t>(ItemCount(control, texts));
        // Exactly one '0' or '1' per item, such as "0110" for four items; anything else is refused
        // without change.
        if (text.size() != items || text.find_first_not_of("01") != std::string_view::npos) {
            return false;
        }
        std::vector<bool> checked;
        for (char c : text) {
            checked.push_back(c == '1');
        }
        ApplyCheckList(control, record, checked);
        return true;
    }
    case ControlKind::Button:
        // Any text clicks a button.
        ApplyClick(control, record, context.type);
        return true;
    }
    return false;
}

void ApplySelection(const ParameterControl& control, ParameterRecord& record, int index) {
    // Negative indexes store as item 0.
    const auto item = static_cast<std::uint32_t>(std::max(index, 0));
    const std::uint32_t value = FieldBits(record, control.field);
    switch (control.map) {
    case ItemMap::Bits: {
        // Replaces `width` bits from `bit`: bit 4, width 2, value 0xFF and item 1 give mask 0x30
        // and the result 0xDF.
        const std::uint32_t mask = Mask(control.width) << control.bit;
        SetFieldBits(record, control.field, (value & ~mask) | ((item << control.bit) & mask));
        break;
    }
    case ItemMap::SerialUpTo5:
        SetFieldBits(record, control.field, item);
        break;
    case ItemMap::SerialAuto11:
        SetFieldBits(record, control.field, item == 1 ? 11 : 0);
        break;
    case ItemMap::Exponent:
        // Item 0 stores 255 and item k stores 5k-5, the inverse of SelectedItem: item 3 stores 10.
        SetFieldBits(record, control.field, item == 0 ? 255 : 5 * item - 5);
        break;
    case ItemMap::IndexWithBit5:
        // The whole field is replaced, so other upper bits are lost: item 2 stores 0x22.
        SetFieldBits(record, control.field, item | 0x20);
        break;
    }
}

// Checking sets the single bit; unchecking clears `width` bits starting at `bit`.
void ApplyCheck(const ParameterControl& control, ParameterRecord& record, bool checked) {
    const std::uint32_t value = FieldBits(record, control.field);
    SetFieldBits(record, control.field,
                 checked ? SetBit(control.bit, value)
                         : value & ~(Mask(control.width) << control.bit));
}

void ApplyCheckList(const ParameterControl& control, ParameterRecord& record,
                    const std::vector<bool>& checked) {
    std::uint32_t value = FieldBits(record, control.field);
    // Only bits 0-7 follow the list; bits above them and list entries past eight are left as they
    // were.
    for (std::size_t i = 0; i < checked.size() && i < 8; ++i) {
        const int bit = static_cast<int>(i);
        value = checked[i] ? SetBit(bit, value) : ClearBit(bit, value);
    }
    SetFieldBits(record, control.field, value);
}

// Other control kinds change nothing. The button writes the test-off value in the coding of the
// type.
void ApplyClick(const ParameterControl& control, ParameterRecord& record, const BlockType& type) {
    if (control.kind == ControlKind::Panel) {
        SetFieldBits(record, control.field,
                     ToggleBit(control.bit, FieldBits(record, control.field)));
    } else if (control.kind == ControlKind::Button) {
        record.F_flowtest = Dual32{type.FloatValues() ? kFlowTestOffSingle : kFlowTestOffInteger};
    }
}

namespace {

// The fields the corrections touch, with the control that shows each on either page of outputs.
struct NormalisedSource {
    std::string_view field;
    std::string_view integerControl;
    std::string_view floatControl;
    // Reads the field widened to 32 bits, so fields of any width can be compared before and after.
    std::uint32_t (*value)(const ParameterRecord&);
};

// The order of this table is the order of the reported changes; the float and integer pages show
// C1, C2 and the serial field through different controls.
constexpr std::array<NormalisedSource, 8> kNormalisedSources{{
    {"F_FlowAvg", "CBF_FlowAvg", "CBF_FlowAvg",
     [](const ParameterRecord& r) -> std::uint32_t { return r.F_FlowAvg; }},
    {"C1_Config", "CBC1_Config", "CBC1_Config2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.C1_Config; }},
    {"C2_Config", "CBC2_Config", "CBC2_Config2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.C2_Config; }},
    {"Sw_Config", "CBSw_Config", "CBSw_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.Sw_Config; }},
    {"In_Config", "CBIn_Config", "CBIn_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.In_Config; }},
    {"G_SerialConfig", "CBG_SerialConfig", "CBG_SerialConfig2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.G_SerialConfig; }},
    {"T_Config", "CBT_Config", "CBT_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.T_Config; }},
    {"F_flowtest", "EF_flowtest", "EF_flowtest",
     [](const ParameterRecord& r) -> std::uint32_t { return r.F_flowtest.bits; }},
}};

// F_FlowAvg loses bits 1-3, and a missing output keeps only bits 4-6, so its assignment becomes 0.
// These masks run before the type branch.
void Normalise(ParameterRecord& r, const BlockType& type, const Texts& texts) {
    auto items = [&](int textId) {
        return static_cast<int>(SplitItems(texts.LangText(textId)).size());
    };
    auto limited = [&](std::uint32_t value, int textId) {
        return static_cast<std::uint8_t>(Limited(value, items(textId)));
    };
    r.F_FlowAvg = static_cast<std::uint8_t>(r.F_FlowAvg & ~0x0E);
    if (!type.Output1()) {
        r.C1_Config &= 0x70;
    }
    if (!type.Output2()) {
        r.C2_Config &= 0x70;
    }
    if (!type.FloatValues()) {
        r.C1_Config = static_cast<std::uint8_t>(
            (r.C1_Config & 0x70) | limited(r.C1_Config & 0x0F, MainTextId::OutputAssignmentItems));
        r.C2_Config = static_cast<std::uint8_t>(
            (r.C2_Config & 0x70) | limited(r.C2_Config & 0x0F, MainTextId::OutputAssignmentItems));
        // With fewer than six serial protocol items, the serial configuration is reset to 0.
        if (items(MainTextId::SerialProtocolItems) < 6) {
            r.G_SerialConfig = 0;
        }
    } else {
        // Float types keep bits 4-5 of output 1 (bit 6 is dropped), while output 2 becomes its
        // limited assignment with bit 5 set and nothing else.
        r.C1_Config = static_cast<std::uint8_t>(
            (r.C1_Config & 0x30) | limited(r.C1_Config & 0x0F, MainTextId::CurrentAssignmentItems));
        r.C2_Config = static_cast<std::uint8_t>(
            limited(r.C2_Config & 0x0F, MainTextId::FrequencyAssignmentItems) | 0x20);
        // Bits 5-7 are kept, bits 0-2 are limited to the switch functions and bits 3-4 to the
        // output types. With 4 functions and 2 types, 0x1F becomes 0x0B.
        r.Sw_Config = static_cast<std::uint8_t>(
            (r.Sw_Config & 0xE0) | limited(r.Sw_Config & 0x07, MainTextId::SwitchFunctionItems) |
            (limited((r.Sw_Config >> 3) & 0x03, MainTextId::OutputTypeItems) << 3));
        r.In_Config = limited(r.In_Config, MainTextId::ControlInputFunctionItems);
        // A float type holding the integer test-off pattern is converted to the single test-off
        // pattern.
        if (r.F_flowtest.bits == kFlowTestOffInteger) {
            r.F_flowtest.bits = kFlowTestOffSingle;
        }
    }
    r.T_Config &= 0x03;
}

} // namespace

// Snapshots every listed field, corrects the record, then reports each field whose value changed,
// naming the control for this type's page.
std::vector<NormalisedField> NormaliseDialogParameters(ParameterRecord& record,
                                                       const BlockType& type, const Texts& texts) {
    std::array<std::uint32_t, kNormalisedSources.size()> before{};
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = kNormalisedSources[i].value(record);
    }
    Normalise(record, type, texts);
    std::vector<NormalisedField> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const NormalisedSource& source = kNormalisedSources[i];
        const std::uint32_t after = source.value(record);
        if (after != before[i]) {
            changed.push_back({source.field,
                               type.FloatValues() ? source.floatControl : source.integerControl,
                               before[i], after});
        }
    }
    return changed;
}

} // namespace flow
