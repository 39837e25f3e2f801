/*
 * Keeps a local copy of the sensor's temporary output calibration and of the switch-test config,
 * and exchanges it with the sensor in one fixed-size frame. The button handlers look up channel,
 * direction and config in small tables, may change a local value first, and then call
 * TransferCalOut. TransferCalOut packs the request into the link's transmit buffer from offset 4
 * on, sends it and copies the reply back only when the exchange succeeds. BTtmpCalcCalOutClick and
 * the switch-test setters change local values only; those values reach the sensor with a later
 * write.
 */
#include "service/output_calibration.h"

#include "core/bits.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "link/send_command.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <limits>

namespace flow {

namespace {
// Used for both request and reply: byte 4 is the write flag, 5 the channel, 6 the config, and
// 7..12 hold three little-endian 16-bit values.
constexpr int kCalFrameSize = 14;

constexpr std::uint16_t kSetpointLow = 10;    // 0.1 mA
constexpr std::uint16_t kSetpointHigh = 2000; // 20 mA

struct ButtonAction {
    CalButton button;
    bool write;
    CalChannel channel;
    // Set point to drive before the exchange; 0 = keep.
    std::uint16_t setpoint;
};

// There is one row per CalButton value, so the search in BTtmpSetGetCalOutClick always finds its
// row.
constexpr std::array<ButtonAction, 10> kButtons{{
    {CalButton::BTtmpGetCalOut1, false, CalChannel::Output1, 0},
    {CalButton::BTtmpSetCalOut1, true, CalChannel::Output1, 0},
    {CalButton::BTtmpGetCalOut2, false, CalChannel::Output2, 0},
    {CalButton::BTtmpSetCalOut2, true, CalChannel::Output2, 0},
    {CalButton::BTtmpGetCalSw, false, CalChannel::Switch, 0},
    {CalButton::BTtmpSetCalSw, true, CalChannel::Switch, 0},
    {CalButton::BTtmpSetCalOut01_1, true, CalChannel::Output1, kSetpointLow},
    {CalButton::BTtmpSetCalOut20_1, true, CalChannel::Output1, kSetpointHigh},
    {CalButton::BTtmpSetCalOut01_2, true, CalChannel::Output2, kSetpointLow},
    {CalButton::BTtmpSetCalOut20_2, true, CalChannel::Output2, kSetpointHigh},
}};

// Tags of the up/down and "X = ??" buttons: output, and whether they act on TmpCal20.
struct TagTarget {
    int tag;
    int output;
    bool high;
};

// Tags 120 and 220 are in both tables, so the same tag both steps and computes the high point.
constexpr std::array<TagTarget, 4> kStepTags{
    {{100, 0, false}, {120, 0, true}, {200, 1, false}, {220, 1, true}}};
constexpr std::array<TagTarget, 4> kCalcTags{
    {{101, 0, false}, {120, 0, true}, {201, 1, false}, {220, 1, true}}};

// An unknown tag gives nullptr, and both callers turn that into doing nothing.
const TagTarget* FindTag(const std::array<TagTarget, 4>& table, int tag) {
    const auto* found = std::ranges::find(table, tag, &TagTarget::tag);
    return found == table.end() ? nullptr : found;
}

// Results beyond 16 bits would wrap into nonsense calibration values.
std::int16_t ToCalValue(double value) {
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    // Example: 32767 + 1 clamps back to 32767 instead of wrapping to −32768.
    return static_cast<std::int16_t>(std::clamp(RoundHalfEven(value), low, high));
}

// Little-endian: 2000 (0x07D0) goes out as 0xD0, then 0x07.
void PutLe16(Link& link, int offset, std::uint16_t value) {
    link.TxBuf[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    link.TxBuf[static_cast<std::size_t>(offset + 1)] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetLe16(const Link& link, int offset) {
    return static_cast<std::uint16_t>(link.RxBuf[static_cast<std::size_t>(offset)] |
                                      (link.RxBuf[static_cast<std::size_t>(offset + 1)] << 8));
}

} // namespace

bool OutputCalibration::TransferCalOut(bool write, CalChannel channel, std::uint8_t config) {
    const bool isSwitch = channel == CalChannel::Switch;
    link_.TxBuf[4] = write ? 1 : 0;
    link_.TxBuf[5] = static_cast<std::uint8_t>(channel);
    link_.TxBuf[6] = config;
    // The switch has no entry in outputs, so its value fields go out as zeros.
    TmpOutputCal none;
    const TmpOutputCal& out = isSwitch ? none : outputs[static_cast<std::size_t>(channel)];
    PutLe16(link_, 7, static_cast<std::uint16_t>(out.TmpCal0));
    PutLe16(link_, 9, static_cast<std::uint16_t>(out.TmpCal20));
    PutLe16(link_, 11, out.TestSetpoint);
    const std::string label =
        link_.texts().LangText(write ? MainTextId::WriteCal : MainTextId::ReadCal);
    if (!SendCommand(link_, CurrentDeviceAddress(settings_, type_), Cmd::CalOut, kCalFrameSize,
                     kCalFrameSize, label)) {
        return false;
    }
    // The reply is taken as the sensor's state on reads and writes alike: the switch keeps only
    // its config byte, and an output takes all three values.
    if (isSwitch) {
        SwitchTestCfg = link_.RxBuf[6];
    } else {
        TmpOutputCal& target = outputs[static_cast<std::size_t>(channel)];
        target.TmpCal0 = static_cast<std::int16_t>(GetLe16(link_, 7));
        target.TmpCal20 = static_cast<std::int16_t>(GetLe16(link_, 9));
        target.TestSetpoint = GetLe16(link_, 11);
    }
    return true;
}

bool OutputCalibration::BTtmpSetGetCalOutClick(CalButton button) {
    const ButtonAction& action = *std::ranges::find(kButtons, button, &ButtonAction::button);
    // Reads send config 0 and output writes send kCalOutputWriteConfig. Switch writes send only
    // the level and type bits, e.g. SwitchTestCfg 0x1F goes out as 0x19.
    std::uint8_t config = 0;
    if (action.write) {
        config = action.channel == CalChannel::Switch
                     ? static_cast<std::uint8_t>(SwitchTestCfg & kSwitchConfigMask)
                     : kCalOutputWriteConfig;
    }
    // The 0.1 mA and 20 mA buttons set TestSetpoint first, so it travels in the same frame.
    if (action.setpoint != 0) {
        outputs[static_cast<std::size_t>(action.channel)].TestSetpoint = action.setpoint;
    }
    const Texts& texts = link_.texts();
    const std::string label =
        action.write ? texts.LangText(MainTextId::WriteCal) + Format("cfg = %2.2xh, ", config)
                     : texts.LangText(MainTextId::ReadCal);
    const bool ok = TransferCalOut(action.write, action.channel, config);
    link_.reporter().ShowStatus(Reporter::kResultPanel,
                                label + texts.LangText(ok ? MainTextId::Okay : MainTextId::Failed));
    return ok;
}

// The step is local and clamped. The whole entry is then written, so the other value and
// TestSetpoint go out as they stand.
bool OutputCalibration::UDtmpSetCalOutClick(int tag, bool up) {
    const TagTarget* target = FindTag(kStepTags, tag);
    if (target == nullptr) {
        return false;
    }
    TmpOutputCal& out = outputs[static_cast<std::size_t>(target->output)];
    std::int16_t& value = target->high ? out.TmpCal20 : out.TmpCal0;
    value = ToCalValue(value + (up ? 1 : -1));
    const bool ok =
        TransferCalOut(true, static_cast<CalChannel>(target->output), kCalOutputWriteConfig);
    const Texts& texts = link_.texts();
    link_.reporter().ShowStatus(Reporter::kResultPanel,
                                texts.LangText(MainTextId::WriteCal) +
                                    texts.LangText(ok ? MainTextId::Okay : MainTextId::Failed));
    return ok;
}

void OutputCalibration::BTtmpCalcCalOutClick(int tag) {
    const TagTarget* target = FindTag(kCalcTags, tag);
    if (target == nullptr) {
        return;
    }
    TmpOutputCal& out = outputs[static_cast<std::size_t>(target->output)];
    // Low point example: a measured 12 (0.12 mA) with TmpCal0 = 400 adds (38000 − 45600) / 2000 =
    // −3.8, giving 396, and a reading of 10 changes nothing. High point example: TmpCal0 = 400,
    // TmpCal20 = 4200 and a measured 1990 add 3800 × 10 / 2000 = 19, giving 4219.
    const double measured = out.MeasuredOut;
    if (target->high) {
        // The span grows by the share the output fell short of 20.00 at the high point.
        out.TmpCal20 = ToCalValue(out.TmpCal20 + (static_cast<double>(out.TmpCal20) - out.TmpCal0) *
                                                     (2000.0 - measured) / 2000.0);
    } else {
        // 3800 counts span 20 mA, so 0.01 mA off at the low point is 1.9 counts.
        out.TmpCal0 = ToCalValue(out.TmpCal0 + (38000.0 - 3800.0 * measured) / 2000.0);
    }
}

// Example: 0x06 becomes 0x01, and 0x01 becomes 0x00.
void OutputCalibration::PanSw_TestClick() {
    std::uint8_t cfg = ClearBit(1, ClearBit(2, SwitchTestCfg));
    SwitchTestCfg = ToggleBit(0, cfg);
}

// Bits 3 and 4 hold the type, with neither set for Pnp; the other bits stay. Example: 0x11 with
// Npn becomes 0x09.
void OutputCalibration::SetSwitchTestType(SwitchTestType type) {
    std::uint8_t cfg = ClearBit(3, ClearBit(4, SwitchTestCfg));
    if (type == SwitchTestType::Npn) {
        cfg = SetBit(3, cfg);
    } else if (type == SwitchTestType::PushPull) {
        cfg = SetBit(4, cfg);
    }
    SwitchTestCfg = cfg;
}

// TestSetpoint and MeasuredOut are not copied into the record.
void CopyTmpCalToRecord(const std::array<TmpOutputCal, 2>& outputs, ParameterRecord& record) {
    record.C1_Cal0mA = outputs[0].TmpCal0;
    record.C1_Cal20mA = outputs[0].TmpCal20;
    record.C2_Cal0mA = outputs[1].TmpCal0;
    record.C2_Cal20mA = outputs[1].TmpCal20;
}

} // namespace flow
