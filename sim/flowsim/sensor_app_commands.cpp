/*
 * Answers the application firmware's request codes for a simulated sensor. A static table pairs
 * each code with a member handler and two payload length bounds; for example, 0x33 admits 0 to 5
 * bytes, which covers the empty and 5-byte forms that OnZeroAuto accepts. Each handler reads the
 * payload, updates sensor state and answers through ReplyData or ReplyAck, or sends nothing when
 * the request is rejected. Measurement and zero handlers call Sync with the request's end time
 * first, so the flow model and running volume are brought up to that moment. The zero handlers
 * share zero1_ and zero2_ with AutoZero and ZeroWarnings, which sample the model by cycle.
 */
#include "flowsim/sensor.h"

#include "flowsim/bytes.h"
#include "flowsim/ident_record.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace flowsim {

namespace {

// A zero adjust refuses a flow that moved more than this (ul/s) over its last 32 cycles.
constexpr double kZeroFlatnessLimit = 40.0;
// Window for the flatness check: ZeroWarnings looks at the current cycle and the 31 cycles before
// it, 32 samples in all.
constexpr std::int64_t kZeroFlatnessCycles = 32;
constexpr std::size_t kShortIdentReply = 16; // data bytes of the 21-byte short reply

// Bits ORed into the single warning byte of a combined zero reply; any set bit means mode 1 left
// the offsets unchanged.
enum ZeroWarning : std::uint8_t {
    kFlatness = 0x01,
    kFlowTooHigh = 0x02,
    kNoFlowValue = 0x08,
};

// Maps the fixed-form measured data codes to the record type passed to RecordPayload, e.g. 0x3A
// gives 3; any other code gives 0.
int MeasuredDataType(std::uint8_t code) {
    switch (code) {
    case 0x35:
        return 1;
    case 0x36:
        return 2;
    case 0x3A:
        return 3;
    case 0x3C:
        return 4;
    case 0x37:
        return 5;
    default:
        return 0;
    }
}

} // namespace

std::span<const Sensor::Command> Sensor::ApplicationCommands() {
    // A function-local static table, so the returned span stays valid; five codes share
    // OnMeasuredData, which tells them apart by request.code.
    static constexpr Command kCommands[] = {
        {0x12, 4, 67, &Sensor::OnWriteMemory},      {0x16, 0, 0, &Sensor::OnRestart},
        {0x17, 4, 4, &Sensor::OnReadMemory},        {0x22, 0, 0, &Sensor::OnStartBoot},
        {0x25, 0, 0, &Sensor::OnReadIdent},         {0x29, 0, 0, &Sensor::OnPing},
        {0x2B, 1, 1, &Sensor::OnSetBreaks},         {0x2C, 0, 0, &Sensor::OnGetBreaks},
        {0x2D, 9, 9, &Sensor::OnOutputCalibration}, {0x33, 0, 5, &Sensor::OnZeroAuto},
        {0x34, 5, 5, &Sensor::OnZeroDirect},        {0x35, 0, 0, &Sensor::OnMeasuredData},
        {0x36, 0, 0, &Sensor::OnMeasuredData},      {0x37, 0, 0, &Sensor::OnMeasuredData},
        {0x39, 0, 0, &Sensor::OnResetVolume},       {0x3A, 0, 0, &Sensor::OnMeasuredData},
        {0x3C, 0, 0, &Sensor::OnMeasuredData},      {0x3F, 3, 11, &Sensor::OnMeasuredDataSelect},
    };
    return kCommands;
}

void Sensor::OnMeasuredData(const Request& request) {
    Sync(request.end);
    const std::optional<std::vector<std::uint8_t>> payload =
        RecordPayload(MeasuredDataType(request.code), Measure(request.end), 0, {});
    ReplyData(request, *payload);
}

// Payload is type, auto reset flag and a third byte handed to RecordPayload as it is; only type 11
// may add variable codes after these.
void Sensor::OnMeasuredDataSelect(const Request& request) {
    const int type = request.payload[0];
    const bool select = type == 11;
    // Types 9 and 10 need exactly 3 bytes, while type 11 takes 3 to 11 as the table allows; e.g.
    // {11,1,0,5,7} selects variables 5 and 7, and any other type gets no reply.
    if ((type != 9 && type != 10 && !select) || (!select && request.payload.size() != 3)) {
        return;
    }
    Sync(request.end);
    // Empty for types 9 and 10, since their payload stops after the third byte.
    const std::span<const std::uint8_t> variables = std::span(request.payload).subspan(3);
    const std::optional<std::vector<std::uint8_t>> payload =
        RecordPayload(type, Measure(request.end), request.payload[2], variables);
    ReplyData(request, *payload);
    // With auto reset every answer carries the volume since the previous one.
    if (request.payload[1] != 0) {
        // Cleared only after ReplyData has built the answer, so that answer still holds the volume
        // accumulated so far.
        volume_ = 0.0;
    }
}

void Sensor::OnResetVolume(const Request& request) {
    // Syncing first folds the flow up to the request's end into the volume before it is cleared;
    // no reply is sent.
    Sync(request.end);
    volume_ = 0.0;
}

void Sensor::OnReadIdent(const Request& request) {
    // The identification is read straight from the start of eeprom_, so EEPROM writes change this
    // answer.
    const std::size_t size = config_.type.LongIdent() ? kLongIdentSize : kShortIdentReply;
    ReplyData(request, std::span(eeprom_).first(size));
}

void Sensor::OnSetBreaks(const Request& request) {
    // Stored as received, with no range check beyond the one-byte payload length.
    breaks_ = request.payload[0];
    ReplyAck(request, request.end);
}

void Sensor::OnGetBreaks(const Request& request) {
    const std::array<std::uint8_t, 1> payload{breaks_};
    ReplyData(request, payload);
}

// Payload: write flag, channel, then seven value bytes. Channels 0 and 1 use outputs_ and channel
// 2 the switch configuration. With write 0 the values are ignored and current settings are read
// back, and every valid reply has 9 bytes.
void Sensor::OnOutputCalibration(const Request& request) {
    const std::span<const std::uint8_t> p(request.payload);
    const std::uint8_t write = p[0];
    const std::uint8_t channel = p[1];
    // A channel above 2 or a write flag above 1 gets no reply.
    if (channel > 2 || write > 1) {
        return;
    }
    std::vector<std::uint8_t> reply{write, channel};
    if (channel == 2) {
        if (write != 0) {
            switch_config_ = p[2];
        }
        reply.push_back(switch_config_);
        // Six zero bytes pad the channel 2 reply to the same 9 bytes as the others: 2 + 1 + 6.
        reply.insert(reply.end(), 6, 0x00);
    } else {
        OutputCal& out = outputs_[channel];
        if (write != 0) {
            out.config = p[2];
            // The calibration points are signed and travel as two's complement little-endian
            // 16-bit values.
            out.cal0 = static_cast<std::int16_t>(GetLe16(p, 3));
            out.cal20 = static_cast<std::int16_t>(GetLe16(p, 5));
            out.setpoint = GetLe16(p, 7);
        }
        reply.push_back(out.config);
        AppendLe16(reply, static_cast<std::uint16_t>(out.cal0));
        AppendLe16(reply, static_cast<std::uint16_t>(out.cal20));
        AppendLe16(reply, out.setpoint);
    }
    ReplyData(request, reply);
}

// Takes the flow each channel shows in the model cycle containing `at` as its new offset; the
// callers decide whether the flow is fit for it.
void Sensor::AutoZero(Micros at) {
    const Sample sample = model_.At(FlowModel::CycleOf(at));
    zero1_ = sample.flow1;
    zero2_ = sample.flow2;
}

// Only channel 1's flow is judged. E.g. with flows between 4990 and 5035 over the window, the
// spread is 45 and kFlatness is set.
std::uint8_t Sensor::ZeroWarnings(Micros at) const {
    std::uint8_t warnings = 0;
    if (signal_lost_) {
        warnings |= kNoFlowValue;
    }
    const std::int64_t cycle = FlowModel::CycleOf(at);
    const double now_flow = model_.At(cycle).flow1;
    // A zero_cal_max of 0 or less turns the too-high check off.
    if (settings_.zero_cal_max > 0.0 && std::fabs(now_flow) > settings_.zero_cal_max) {
        warnings |= kFlowTooHigh;
    }
    double low = now_flow;
    double high = now_flow;
    // Runs from cycle-31 up to cycle-1; now_flow already stands for the current cycle.
    for (std::int64_t k = cycle - kZeroFlatnessCycles + 1; k < cycle; ++k) {
        const double f = model_.At(k).flow1;
        low = std::min(low, f);
        high = std::max(high, f);
    }
    if (high - low > kZeroFlatnessLimit) {
        warnings |= kFlatness;
    }
    return warnings;
}

// Older firmware: 0x33 without payload adjusts both channels to the flow they see; 0x34 sets
// channel 1 absolutely or relatively. Both answer with the two offsets. Newer firmware has the
// combined 0x33 with a mode byte instead and ignores the old forms.
void Sensor::OnZeroAuto(const Request& request) {
    Sync(request.end);
    // Combined-zero types accept only the 5-byte form and drop the empty one without a reply;
    // older types drop any payload.
    if (config_.type.CombinedZero()) {
        if (request.payload.size() == 5) {
            OnZeroCombined(request);
        }
        return;
    }
    if (!request.payload.empty()) {
        return;
    }
    // With the signal lost the old offsets stay and are still reported.
    if (!signal_lost_) {
        AutoZero(request.end);
    }
    std::vector<std::uint8_t> reply;
    // Offsets are rounded to whole ul/s and sent as 32-bit little-endian two's complement, channel
    // 1 then channel 2.
    AppendLe32(reply, static_cast<std::uint32_t>(RoundToInt32(zero1_)));
    AppendLe32(reply, static_cast<std::uint32_t>(RoundToInt32(zero2_)));
    ReplyData(request, reply);
}

void Sensor::OnZeroDirect(const Request& request) {
    const std::uint8_t mode = request.payload[0];
    // The mode is checked before Sync, so a rejected request leaves the model untouched and gets
    // no reply.
    if (config_.type.CombinedZero() || mode > 1) {
        return;
    }
    Sync(request.end);
    const double value = static_cast<std::int32_t>(GetLe32(request.payload, 1));
    // Mode 0 sets channel 1's offset and mode 1 adds to it; e.g. zero1_ 12 with mode 1 and value
    // -5 gives 7.
    zero1_ = mode == 0 ? value : zero1_ + value;
    std::vector<std::uint8_t> reply;
    AppendLe32(reply, static_cast<std::uint32_t>(RoundToInt32(zero1_)));
    AppendLe32(reply, static_cast<std::uint32_t>(RoundToInt32(zero2_)));
    ReplyData(request, reply);
}

// Low 7 bits of the first byte pick the mode; the top bit makes both the value and the answer
// floats. Mode 0 only reports, 1 zeroes automatically when no warning is set, 2 sets and 3 adds.
// E.g. 0x83 with the bits of 1.5 adds 1.5 and answers in float.
void Sensor::OnZeroCombined(const Request& request) {
    const std::uint8_t mode = request.payload[0] & 0x7F;
    const bool as_float = (request.payload[0] & 0x80) != 0;
    if (mode > 3) {
        return;
    }
    const std::uint32_t bits = GetLe32(request.payload, 1);
    const double value = as_float ? static_cast<double>(BitsToFloat(bits))
                                  : static_cast<double>(static_cast<std::int32_t>(bits));
    std::uint8_t warnings = 0;
    if (mode == 1) {
        warnings = ZeroWarnings(request.end);
        if (warnings == 0) {
            AutoZero(request.end);
        }
    } else if (mode >= 2 && std::isfinite(value)) {
        zero1_ = mode == 2 ? value : zero1_ + value;
    }
    std::vector<std::uint8_t> reply{warnings};
    AppendLe32(reply, as_float ? FloatBits(static_cast<float>(zero1_))
                               : static_cast<std::uint32_t>(RoundToInt32(zero1_)));
    ReplyData(request, reply);
}

void Sensor::OnStartBoot(const Request& request) {
    StopApplication(request.end);
    // Any answer not yet sent is dropped; the boot loader serves once boot_entry has passed.
    outbox_.clear();
    BecomeBusy(request.end + config_.timings.boot_entry, Firmware::kBootLoader, false);
}

} // namespace flowsim
