/*
 * Sends the zero-offset commands and keeps the last zero value the sensor returned. Run dispatches
 * on ZeroSetup::combined. RunOlder uses the older commands, which carry a direction byte and a
 * 32-bit integer and reply with both channels' offsets. RunCombined sends a mode byte, optionally
 * flagged as float, and gets back a warning byte and the value. Both read the reply only after
 * SendCommand succeeds, so a failure leaves zero_ untouched.
 */
#include "service/zero_point.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "link/send_command.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace flow {

namespace {

// Channel 1 sits at bytes 4..7 of the reply and channel 2 at bytes 8..11.
constexpr int kOlderReplySize = 13;
constexpr int kCombinedSize = 10;
constexpr std::uint8_t kFloatFlag = 0x80;
constexpr std::uint8_t kWarningDialogBits = 0x0F;

// Texts of warning bits 0..3 of the combined reply.
constexpr std::array<int, 4> kWarningTexts{MainTextId::FlowNotFlat, MainTextId::FlowTooHigh,
                                           MainTextId::EepromWriteFault, MainTextId::NoFlowValue};

void PutLe32(Link& link, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        link.TxBuf[static_cast<std::size_t>(offset + i)] =
            static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Little-endian: bytes 01 02 00 00 read as 0x201 (513).
std::uint32_t GetLe32(const Link& link, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | link.RxBuf[static_cast<std::size_t>(offset + i)];
    }
    return value;
}

bool SendsValue(ZeroMode mode) {
    return mode == ZeroMode::Absolute || mode == ZeroMode::Relative;
}

std::string TwoChannels(std::int32_t ch1, std::int32_t ch2) {
    return Format("[1] %d µl/s | [2] %d µl/s ", ch1, ch2);
}

} // namespace

// Examples: NaN gives 0, 1234.6 gives 1235, and 2.5e6 gives 1000000.
std::int32_t ZeroPayloadInteger(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value);
    return static_cast<std::int32_t>(std::clamp(rounded, -double{kZeroLimit}, double{kZeroLimit}));
}

float ZeroPayloadFloat(float value) {
    if (std::isnan(value)) {
        return 0.0F;
    }
    constexpr auto limit = static_cast<float>(kZeroLimit);
    return std::clamp(value, -limit, limit);
}

void ZeroPoint::Report(const std::string& text) {
    link_.reporter().ShowStatus(Reporter::kResultPanel, text);
}

bool ZeroPoint::Run(ZeroMode mode, const ZeroSetup& setup) {
    return setup.combined ? RunCombined(mode, setup) : RunOlder(mode, setup);
}

bool ZeroPoint::RunOlder(ZeroMode mode, const ZeroSetup& setup) {
    const Texts& texts = link_.texts();
    std::uint8_t command = Cmd::ZeroDirect;
    // Read, absolute and relative moves use a 10-byte request; only the automatic zero switches to
    // Cmd::Zero with the short frame.
    int L = kCombinedSize;
    int label = MainTextId::SetZeroDirect;
    int resultLabel = MainTextId::SetZeroDirect;
    switch (mode) {
    case ZeroMode::Read:
        if (setup.autoSerialMode) {
            Report(texts.LangText(MainTextId::GetZeroOffset) +
                   texts.LangText(MainTextId::NoAnswerInAutoMode));
            return false;
        }
        // The older firmware has no read: a relative move by nothing answers with the offsets.
        link_.TxBuf[4] = 1;
        PutLe32(link_, 5, 0);
        resultLabel = MainTextId::GetZeroOffset;
        break;
    case ZeroMode::Automatic:
        command = Cmd::Zero;
        L = kShortFrameSize;
        label = MainTextId::SetZeroAuto;
        resultLabel = MainTextId::SetZeroAuto;
        break;
    case ZeroMode::Absolute:
    case ZeroMode::Relative:
        // Byte 4 is the direction, 0 for absolute and 1 for relative, followed by the rounded and
        // clamped zero value.
        link_.TxBuf[4] = mode == ZeroMode::Absolute ? 0 : 1;
        PutLe32(link_, 5, static_cast<std::uint32_t>(ZeroPayloadInteger(zero_)));
        break;
    }
    // While the sensor streams, its answer would drown in the records: send and forget.
    const int R = setup.autoSerialMode ? 0 : kOlderReplySize;
    if (!SendCommand(link_, setup.address, command, L, R, texts.LangText(label))) {
        return false;
    }
    // No reply was requested, so zero_ and channel2_ keep their old values.
    if (R == 0) {
        return true;
    }
    const auto ch1 = static_cast<std::int32_t>(GetLe32(link_, 4));
    const auto ch2 = static_cast<std::int32_t>(GetLe32(link_, 8));
    Report(texts.LangText(resultLabel) + TwoChannels(ch1, ch2));
    // Channel 1 becomes the current zero value; channel 2 is stored separately for Channel2().
    zero_ = static_cast<float>(ch1);
    channel2_ = ch2;
    return true;
}

bool ZeroPoint::RunCombined(ZeroMode mode, const ZeroSetup& setup) {
    const Texts& texts = link_.texts();
    // ZeroMode's values are the wire codes 0..3, with 0x80 ORed on top for float, e.g. Absolute as
    // float sends 0x82.
    const auto modeByte = static_cast<std::uint8_t>(mode);
    link_.TxBuf[4] = setup.asFloat ? static_cast<std::uint8_t>(modeByte | kFloatFlag) : modeByte;
    std::uint32_t value = 0;
    // Read and Automatic send zero; only absolute and relative carry the value.
    if (SendsValue(mode)) {
        value = setup.asFloat ? std::bit_cast<std::uint32_t>(ZeroPayloadFloat(zero_))
                              : static_cast<std::uint32_t>(ZeroPayloadInteger(zero_));
    }
    PutLe32(link_, 5, value);
    // The integer form's label is empty in both languages: its line begins with the result.
    const std::string label =
        texts.LangText(setup.asFloat ? MainTextId::ZeroAdjust : MainTextId::ZeroInteger);
    if (!SendCommand(link_, setup.address, Cmd::Zero, kCombinedSize, kCombinedSize, label)) {
        return false;
    }
    const std::uint8_t warnings = link_.RxBuf[4];
    const std::uint32_t bits = GetLe32(link_, 5);
    // Bit 7 is left out of the shown warnings, while warnings_ keeps the full byte.
    const int shownWarnings = warnings & 0x7F;
    if (setup.asFloat) {
        // The reply's four bytes are reinterpreted bit for bit as a float, the same way the
        // request's value was packed.
        const auto returned = std::bit_cast<float>(bits);
        Report(label + Format("Zero = %5.4g µl/s | Warn = %x", double{returned}, shownWarnings));
        zero_ = returned;
    } else {
        const auto returned = static_cast<std::int32_t>(bits);
        Report(label + Format("Zero = %d µl/s | Warn = %x", returned, shownWarnings));
        zero_ = static_cast<float>(returned);
    }
    warnings_ = warnings;
    WarnIfNeeded(warnings);
    return true;
}

void ZeroPoint::WarnIfNeeded(std::uint8_t warnings) {
    // Only bits 0..3 raise the dialog. Each set bit adds its text on a new line after the title,
    // e.g. 0x05 lists the first and third warnings.
    if ((warnings & kWarningDialogBits) == 0) {
        return;
    }
    const Texts& texts = link_.texts();
    std::string text = texts.LangText(MainTextId::ZeroAdjust);
    for (std::size_t bit = 0; bit < kWarningTexts.size(); ++bit) {
        if ((warnings >> bit) & 1U) {
            text += '\r' + texts.LangText(kWarningTexts[bit]);
        }
    }
    prompts_.Ask(PromptKind::Warning, text, PromptButtons::Ok);
}

} // namespace flow
