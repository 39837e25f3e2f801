/*
 * Simulates one sensor as a discrete-event machine. The constructor fills flash and EEPROM, writes
 * the parameter block and starts the application. The bus then feeds bytes through Receive and
 * advances time with RunUntil, which handles the earliest pending event: a firmware transition, a
 * queued reply, an input byte or a stream record. Bytes go through the FrameReceiver to Dispatch,
 * whose handlers answer through Queue. Volume is integrated lazily by Sync, so code that reads or
 * changes the volume or zero must call Sync first.
 */
#include "flowsim/sensor.h"

#include "flowsim/bytes.h"
#include "flowsim/ident_record.h"
#include "flowsim/line.h"
#include "flowsim/random.h"

#include <algorithm>
#include <cmath>

namespace flowsim {

namespace {

constexpr std::size_t kBootSectorSize = 1024;
constexpr std::size_t kFirmwareImageLimit = 0x5000;
// A floor in microseconds for the stream interval that applies even when serial_time asks for
// less.
constexpr Micros kShortestStreamInterval = 1000;
constexpr std::uint16_t kTriggerLevel = 200;
// The signal search finds the echo only above this gain.
constexpr int kM0SignalGain = 700;

// A stand-in for machine code: a jump at the reset vector, then bytes that look like code.
void FillCode(std::span<std::uint8_t> area, std::uint64_t key) {
    // The same key always yields the same bytes, so flash contents repeat between runs with the
    // same firmware and boot version.
    std::uint64_t state = key;
    for (std::size_t i = 0; i < area.size(); i += 8) {
        const std::uint64_t word = SplitMix64(state);
        for (std::size_t k = 0; k < 8 && i + k < area.size(); ++k) {
            area[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
    }
    // Areas shorter than two bytes keep only the pseudo-random fill.
    if (area.size() >= 2) {
        area[0] = 0x0C;
        area[1] = 0x94;
    }
}

// Gives the clamped position of value in the range, e.g. 250 in 0..1000 gives 0.25. An empty or
// inverted range, or a NaN bound, gives 0.
double Fraction(double value, double low, double high) {
    if (!(high > low)) {
        return 0.0;
    }
    return std::clamp((value - low) / (high - low), 0.0, 1.0);
}

// Value is in 0.01 mA and maps linearly from cal0 at 0 to cal20 at 2000 (20 mA). For example, cal0
// 0, cal20 3800 and value 1200 give 2280 counts, clamped to the 12-bit range.
std::uint16_t DacCounts(std::int16_t cal0, std::int16_t cal20, std::uint16_t value) {
    const double counts = cal0 + (cal20 - cal0) * (value / 2000.0);
    return static_cast<std::uint16_t>(std::clamp(RoundToInt32(counts), 0, 4095));
}

} // namespace

Sensor::Sensor(const SensorConfig& config, Micros now)
    : config_(config), flash_(kFlashSize, 0xFF), sram_(kSramSize, 0x00), eeprom_(kEepromSize, 0xFF),
      model_(config.flow, config.seed), receiver_(config.timings.frame_gap) {
    const SensorType& t = config_.type;
    // The code fill stops at whichever comes first: the limit, the parameter block, the boot
    // sector or the end of flash.
    const std::size_t image_end = std::min<std::size_t>(
        {kFirmwareImageLimit, t.acp, t.acb, static_cast<std::size_t>(kFlashSize)});
    FillCode(std::span(flash_).first(image_end), 0xF1000000ULL + t.firmware);
    // The boot area is filled only when it fits in flash, and its last 64 bytes keep the erased
    // value 0xFF.
    if (t.acb + kBootSectorSize <= kFlashSize) {
        FillCode(std::span(flash_).subspan(t.acb, kBootSectorSize - 64),
                 0xB0070000ULL + config_.ident.boot_version);
    }
    // Written after the code fill so the fill cannot overwrite the block.
    WriteDefaultParameterBlock(flash_, t, config_.serial_mode, config_.serial_time_ticks);
    const std::vector<std::uint8_t> ident = EncodeIdentRecord(config_);
    std::copy(ident.begin(), ident.end(), eeprom_.begin());
    // Must come last: it reads the settings from flash and the address from EEPROM, both written
    // above.
    StartApplication(now);
}

void Sensor::Receive(std::uint8_t byte, Micros at) {
    // Bytes that arrive while powered off are lost. Bytes that arrive while busy are queued here
    // and discarded later in OnByte.
    if (powered_) {
        input_.push_back({at, byte});
    }
}

// Returns the earliest of the four pending sources, or nullopt when nothing is pending, e.g. when
// powered off.
std::optional<Micros> Sensor::NextEventTime() const {
    std::optional<Micros> best;
    const auto consider = [&best](Micros t) {
        if (!best || t < *best) {
            best = t;
        }
    };
    if (transition_) {
        consider(transition_->at);
    }
    if (!outbox_.empty()) {
        consider(outbox_.front().at);
    }
    if (!input_.empty()) {
        consider(input_.front().at);
    }
    if (next_record_) {
        consider(*next_record_);
    }
    return best;
}

// Handles events in time order up to and including t. On equal times the order is transition,
// reply, input byte, then record. A handler may schedule new events, such as a reply to a byte, so
// the next time is recomputed on every pass.
void Sensor::RunUntil(Micros t, FrameSink& sink) {
    while (true) {
        const std::optional<Micros> next = NextEventTime();
        if (!next || *next > t) {
            return;
        }
        const Micros at = *next;
        if (transition_ && transition_->at == at) {
            const Transition done = *transition_;
            // Cleared before StartApplication runs, so the same transition cannot fire again.
            transition_.reset();
            firmware_ = done.next;
            if (done.start_application) {
                StartApplication(at);
            }
        } else if (!outbox_.empty() && outbox_.front().at == at) {
            Outgoing out = std::move(outbox_.front());
            outbox_.pop_front();
            sink.Transmit(std::move(out.frame), at, out.quiet_since);
        } else if (!input_.empty() && input_.front().at == at) {
            const std::uint8_t byte = input_.front().byte;
            input_.pop_front();
            OnByte(byte, at);
        } else {
            EmitRecord(at, sink);
        }
    }
}

void Sensor::OnByte(std::uint8_t byte, Micros at) {
    // While busy each byte resets the receiver, so no frame can begin before the busy period and
    // end after it.
    if (transition_) {
        receiver_.Reset();
        return;
    }
    receiver_.Push(byte, at);
    // Several complete requests can come out of one byte push. If a handler makes the sensor busy,
    // the loop stops and the reset drops the remaining input.
    while (!transition_) {
        const std::optional<Request> request = receiver_.Take();
        if (!request) {
            return;
        }
        Dispatch(*request);
    }
    receiver_.Reset();
}

void Sensor::Dispatch(const Request& request) {
    // Requests for other addresses are dropped without a reply; a broadcast goes through on every
    // sensor.
    if (request.address != address_ && !request.Broadcast()) {
        return;
    }
    const std::span<const Command> commands =
        firmware_ == Firmware::kApplication ? ApplicationCommands() : BootCommands();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const Command& c) { return c.code == request.code; });
    // An unknown code or a payload length outside [min, max] is ignored silently, and the counters
    // below are not updated.
    if (it == commands.end() || request.payload.size() < it->min_payload ||
        request.payload.size() > it->max_payload) {
        return;
    }
    ++requests_accepted_;
    last_code_ = request.code;
    (this->*(it->handler))(request);
}

void Sensor::SetPower(bool on, Micros now) {
    if (on == powered_) {
        return;
    }
    if (!on) {
        // Sync runs inside StopApplication before power goes away. The pending events, the partial
        // frame and the SRAM contents are then lost.
        StopApplication(now);
        powered_ = false;
        transition_.reset();
        outbox_.clear();
        input_.clear();
        receiver_.Reset();
        std::fill(sram_.begin(), sram_.end(), 0x00);
        return;
    }
    powered_ = true;
    firmware_ = Firmware::kApplication;
    // The application starts only when the restart transition fires in RunUntil; until then the
    // sensor is deaf.
    BecomeBusy(now + config_.timings.restart, Firmware::kApplication, true);
}

void Sensor::SetTestInput(bool high, Micros now) {
    if (high == test_input_high_) {
        return;
    }
    test_input_high_ = high;
    if (!high) {
        test_input_low_since_ = now;
        return;
    }
    // The firmware acts on the end of a low pulse that lasted at least G_ExtInTime.
    const Micros low_time = now - test_input_low_since_;
    if (measuring_ && !transition_ &&
        low_time >= static_cast<Micros>(settings_.ext_in_time) * kTickMicros) {
        ControlInputAction(now);
    }
}

void Sensor::ControlInputAction(Micros at) {
    // Volume up to now is counted before it is zeroed or the application stops.
    Sync(at);
    switch (settings_.in_config) {
    case 1:
        AutoZero(at);
        break;
    case 2:
        volume_ = 0.0;
        break;
    case 3:
        StopApplication(at);
        outbox_.clear();
        // Restarts as a power cycle would, but power stays on and pending replies are dropped.
        BecomeBusy(at + config_.timings.restart, Firmware::kApplication, true);
        break;
    default:
        // An unknown in_config returns without counting an action.
        return;
    }
    ++control_actions_;
}

void Sensor::Sync(Micros now) {
    if (!measuring_) {
        return;
    }
    // Adds each whole cycle before the one containing now: reported channel-1 flow in ul/s times
    // the cycle length in seconds gives ul. ReportedFlow uses the current zero and settings, so
    // cycles not yet synced take on any later change.
    const std::int64_t end = FlowModel::CycleOf(now);
    constexpr double kCycleSeconds = static_cast<double>(FlowModel::kCycle) * 1e-6;
    for (; volume_cycle_ < end; ++volume_cycle_) {
        volume_ += ReportedFlow(model_.At(volume_cycle_), 1) * kCycleSeconds;
    }
}

int Sensor::StreamingMode() const {
    return measuring_ && IsAutoSerialMode(settings_.serial_mode) ? settings_.serial_mode : 0;
}

void Sensor::SealParameterBlock() {
    flowsim::SealParameterBlock(flash_, config_.type);
}

void Sensor::StartApplication(Micros at) {
    firmware_ = Firmware::kApplication;
    // The settings are read first because the zeros, the output calibrations, the M0 tables and
    // the stream schedule below all depend on them.
    settings_ = ReadParameterSettings(flash_, config_.type);
    address_ = DeviceAddressFromEeprom(eeprom_);
    app_start_ = at;
    zero1_ = settings_.zero;
    zero2_ = settings_.zero;
    volume_ = 0.0;
    volume_cycle_ = FlowModel::CycleOf(at);
    breaks_ = 0;
    stream_sequence_ = 0;
    // The setpoint and config are cleared, so test output values written before the restart stop
    // driving the outputs.
    outputs_[0] = {settings_.c1_cal0, settings_.c1_cal20, 0, 0};
    outputs_[1] = {settings_.c2_cal0, settings_.c2_cal20, 0, 0};
    switch_config_ = 0;
    measuring_ = true;
    WriteM0Tables(at);
    next_record_.reset();
    if (IsAutoSerialMode(settings_.serial_mode)) {
        // The first record leaves one interval after the start, not at the start.
        next_record_ = at + StreamInterval();
    }
}

void Sensor::StopApplication(Micros at) {
    // Must precede clearing measuring_, because Sync does nothing once measuring_ is false.
    Sync(at);
    measuring_ = false;
    next_record_.reset();
}

void Sensor::BecomeBusy(Micros until, Firmware next, bool start_application) {
    transition_ = Transition{until, next, start_application};
    // Drops any partial frame, so bytes from before the busy period cannot join later ones.
    receiver_.Reset();
}

Micros Sensor::StreamInterval() const {
    const int mode = settings_.serial_mode;
    const std::vector<std::uint8_t> vars = StreamVariables();
    // The layout length does not depend on the values, so an empty Snapshot suffices. The 5 is
    // added for header and checksum, and an unknown mode counts as 5 bytes.
    const std::size_t length =
        RecordPayload(mode, Snapshot{}, 0, vars).value_or(std::vector<std::uint8_t>{}).size() + 5;
    const Micros wanted = static_cast<Micros>(settings_.serial_time) * kTickMicros;
    // A record cannot leave faster than the line carries it.
    return std::max({wanted, Line::ByteTime(length - 1), kShortestStreamInterval});
}

std::vector<std::uint8_t> Sensor::StreamVariables() const {
    // Trims trailing zeros but keeps zeros in between, e.g. {5,0,16,0,0,0,0,0} gives {5,0,16}.
    const auto& vars = settings_.p11_vars;
    std::size_t used = 0;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        if (vars[i] != 0) {
            used = i + 1;
        }
    }
    return {vars.begin(), vars.begin() + static_cast<long>(used)};
}

void Sensor::EmitRecord(Micros at, FrameSink& sink) {
    // Brings the volume up to date before the snapshot reads it.
    Sync(at);
    const int mode = settings_.serial_mode;
    Snapshot snapshot = Measure(at);
    if (config_.counting_flow) {
        // Records leave at whole multiples of the interval after the application started.
        snapshot.flow1 = static_cast<double>((at - app_start_) / StreamInterval() % 30000);
    }
    const std::optional<std::vector<std::uint8_t>> payload =
        RecordPayload(mode, snapshot, stream_sequence_++, StreamVariables());
    // The next record is scheduled before the payload check, so an unknown mode keeps the timer
    // running without sending.
    next_record_ = at + StreamInterval();
    if (!payload) {
        return;
    }
    sink.Transmit(BuildFrame(static_cast<std::uint8_t>(0xF0 | address_), RecordCode(mode), *payload,
                             CheckSumKind::kStream),
                  at, std::nullopt);
}

double Sensor::ReportedFlow(const Sample& sample, int channel) const {
    // Order of precedence: signal loss gives 0, then the test flow overrides, then zero-corrected
    // flow times the factor, e.g. (105 − 5) × 1.02 = 102.
    if (signal_lost_) {
        return 0.0;
    }
    if (settings_.flow_test) {
        return *settings_.flow_test;
    }
    const double raw = channel == 2 ? sample.flow2 - zero2_ : sample.flow1 - zero1_;
    return raw * settings_.flow_factor;
}

Snapshot Sensor::Measure(Micros now) const {
    // Const and without Sync, so the volume is the value at the last Sync.
    const Sample sample = model_.At(FlowModel::CycleOf(now));
    Snapshot s;
    s.flow1 = ReportedFlow(sample, 1);
    s.flow2 = ReportedFlow(sample, 2);
    s.zero1 = zero1_;
    if (settings_.t_config != 0) {
        s.temperature = sample.temperature;
    }
    s.volume = volume_;
    s.time_b = sample.time_b;
    s.time_f = sample.time_f;
    s.fdev = sample.fdev;
    s.hits_b = sample.hits_b;
    s.hits_f = sample.hits_f;
    s.mtime = static_cast<std::uint32_t>((now - app_start_) / kTickMicros);

    // Results are in 0.01 mA. With live zero, fraction 0.25 gives 400 + 400 = 800 (8 mA); without
    // it, 500. Channel 2 ignores its range bit when the type reports float values.
    const bool range_4_20 = (settings_.c1_config & 0x10) != 0;
    const double f1 = Fraction(s.flow1, settings_.c1_flow_min, settings_.c1_flow_max);
    const double f2 = Fraction(s.flow2, settings_.c2_flow_min, settings_.c2_flow_max);
    const bool frequency_out = config_.type.FloatValues();
    const bool range2_4_20 = !frequency_out && (settings_.c2_config & 0x10) != 0;
    const auto scaled = [](double fraction, bool live_zero) {
        return static_cast<std::uint16_t>(
            RoundToInt32(live_zero ? 400.0 + 1600.0 * fraction : 2000.0 * fraction));
    };
    // Written test values drive the outputs until the next restart.
    s.curr1 = (outputs_[0].config & 0x02) != 0 ? outputs_[0].setpoint : scaled(f1, range_4_20);
    // Bit 1 of an output's config selects its written setpoint instead of the flow-derived value.
    s.curr2 = (outputs_[1].config & 0x02) != 0 ? outputs_[1].setpoint : scaled(f2, range2_4_20);
    s.daca = DacCounts(outputs_[0].cal0, outputs_[0].cal20, s.curr1);
    s.dacb = DacCounts(outputs_[1].cal0, outputs_[1].cal20, s.curr2);
    s.gain = sample.gain;
    s.trigger = kTriggerLevel;

    s.ferror1 = signal_lost_ ? 0x80 : 0x00;
    s.ferror2 = s.ferror1;
    s.gerror = settings_.valid ? 0x00 : 0x01;
    // The warning is set only for a usable range and a flow above its maximum.
    s.fwarning = settings_.c1_flow_max > settings_.c1_flow_min && s.flow1 > settings_.c1_flow_max
                     ? 0x01
                     : 0x00;
    s.mode = signal_lost_ ? 0x00 : 0x01;
    // Bit 0 is always set; bit 7 marks a lost signal and bit 5 an invalid parameter block.
    s.state = static_cast<std::uint8_t>(0x01 | (signal_lost_ ? 0x80 : 0x00) |
                                        (s.gerror != 0 ? 0x20 : 0x00));
    s.io_flags = test_input_high_ ? 0x01 : 0x00;
    return s;
}

// For each channel and direction, entry i holds the transit word at gain m0_max_gain − i × step,
// or 0 below kM0SignalGain. Entries 51 to 54 hold the gains and the words at the first and last
// steps found. For example, 1600 and 30 fill i = 0..30, so word 51 is 1600 and word 52 is 700.
void Sensor::WriteM0Tables(Micros at) {
    // What the signal search leaves behind: per gain step the echo's transit time (in units of
    // 1.905 ns) where the echo was strong enough, 0 where it was lost.
    const Sample sample = model_.At(FlowModel::CycleOf(at));
    const std::array<std::uint32_t, 2> bases{config_.ident.m0_tab_ch1, config_.ident.m0_tab_ch2};
    const std::array<double, 2> flows{sample.flow1, sample.flow2};
    for (std::size_t ch = 0; ch < bases.size(); ++ch) {
        std::array<std::uint16_t, kM0TableWords> w{};
        for (int dir = 0; dir < 2; ++dir) {
            const double transit = FlowModel::TransitTime(flows[ch], sample.temperature, dir == 1);
            const std::uint16_t word =
                static_cast<std::uint16_t>(RoundToInt32(transit * 1e9 / 1.905));
            const std::size_t base = dir == 0 ? 0 : 55;
            int first_found = -1;
            int last_found = -1;
            for (int i = 0; i <= 50; ++i) {
                const int gain = settings_.m0_max_gain - i * settings_.m0_gain_step;
                if (gain < kM0SignalGain) {
                    continue;
                }
                // The jitter runs from −2 to +2 and depends on seed, channel and step, not on
                // direction, so both directions share one pattern.
                const auto jitter =
                    static_cast<int>(HashKey(config_.seed * 131 + ch * 61 + i) % 5) - 2;
                w[base + static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(word + jitter);
                first_found = first_found < 0 ? i : first_found;
                last_found = i;
            }
            const auto gain_of = [&](int i) {
                return static_cast<std::uint16_t>(
                    std::max(0, settings_.m0_max_gain - i * settings_.m0_gain_step));
            };
            if (first_found >= 0) {
                w[base + 51] = gain_of(first_found);
                w[base + 52] = gain_of(last_found);
                w[base + 53] = w[base + static_cast<std::size_t>(first_found)];
                w[base + 54] = w[base + static_cast<std::size_t>(last_found)];
            }
        }
        for (std::size_t i = 0; i < w.size(); ++i) {
            // Addresses wrap at the end of SRAM; the low byte is stored first.
            const std::size_t at_byte = (bases[ch] + 2 * i) % kSramSize;
            sram_[at_byte] = static_cast<std::uint8_t>(w[i]);
            sram_[(at_byte + 1) % kSramSize] = static_cast<std::uint8_t>(w[i] >> 8);
        }
    }
}

void Sensor::Queue(const Request& request, std::vector<std::uint8_t> frame, Micros ready) {
    // While streaming, replies are dropped unless answer_in_auto_mode is set, although the request
    // has already taken effect.
    if (StreamingMode() != 0 && !config_.answer_in_auto_mode) {
        return;
    }
    Micros at = ready + config_.timings.reply_latency;
    std::optional<Micros> quiet_since;
    if (request.Broadcast()) {
        // For example, address 3 waits three broadcast slots after the reply latency.
        at += static_cast<Micros>(address_) * config_.timings.broadcast_slot;
        quiet_since = request.end;
    }
    // upper_bound places the frame after any frame with the same time, so equal times leave in
    // queue order.
    const auto pos = std::upper_bound(outbox_.begin(), outbox_.end(), at,
                                      [](Micros t, const Outgoing& o) { return t < o.at; });
    outbox_.insert(pos, Outgoing{at, std::move(frame), quiet_since});
}

void Sensor::ReplyData(const Request& request, std::span<const std::uint8_t> payload) {
    Queue(request,
          BuildFrame(static_cast<std::uint8_t>(0xF0 | request.address), request.code, payload,
                     CheckSumKind::kRequest),
          request.end);
}

// The acknowledge is one byte. The caller chooses ready, so it can lie after the handled work
// ends.
void Sensor::ReplyAck(const Request& request, Micros ready) {
    Queue(request, {static_cast<std::uint8_t>(0x10 | request.address)}, ready);
}

} // namespace flowsim
