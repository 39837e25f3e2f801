// Feeds arbitrary host traffic, pin changes, faults and waits into a bus of simulated sensors.
//
// Input: a header that sets the bus up, then operations until the input runs out. Frames can be
// sent raw or built with a correct checksum, so the fuzzer reaches the firmware's commands (and
// through the boot loader the parameter block the firmware reads at a restart), not only the
// frame receiver.

#include "flowsim/bus.h"
#include "flowsim/frame.h"
#include "flowsim/sensor_presets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using flowsim::Micros;

// Reads the fuzz input front to back; once it runs out, Byte returns 0 and Bytes returns short, so
// every operation can still complete when the input ends in the middle of it.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data, size) {}
    bool Empty() const { return at_ >= data_.size(); }
    std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
    // Returns up to n bytes and stops early at the end of the input; for example, n = 10 with 3
    // bytes left returns 3.
    std::vector<std::uint8_t> Bytes(std::size_t n) {
        std::vector<std::uint8_t> out;
        while (out.size() < n && !Empty()) {
            out.push_back(Byte());
        }
        return out;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

// The serial modes a sensor can be set to; the low seven bits of a byte pick one modulo 9, so 0x7F
// (127) gives index 1, mode 1.
constexpr std::array<int, 9> kModes{0, 1, 2, 3, 4, 5, 9, 10, 11};
// Case 7 jumps to the next byte only when it is at most this many microseconds ahead, so one
// operation cannot skip an unbounded stretch of simulated time.
constexpr Micros kLongestSkip = 2'000'000;

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// After every step: time never goes back, and what NextByteTime promises is consistent.
void CheckBus(flowsim::Bus& bus, Micros& last_now) {
    Check(bus.Now() >= last_now);
    last_now = bus.Now();
    const std::optional<Micros> next = bus.NextByteTime();
    // A promised byte that isn't buffered yet must lie strictly in the future.
    Check(!next || bus.Available() > 0 || *next > bus.Now());
    // Whenever bytes are buffered, a next byte time must be reported.
    Check(next.has_value() || bus.Available() == 0);
}

void ArmFault(flowsim::Faults& faults, Input& in) {
    // Kind 0 to 8; a count byte of 0 to 2 is a number of frames, and 3 means every frame.
    const std::uint8_t kind = in.Byte() % 9;
    const std::uint8_t param = in.Byte();
    const int count = in.Byte() % 4;
    const int frames = count == 3 ? flowsim::Faults::kEveryFrame : count;
    switch (kind) {
    case 0:
        faults.DropByte(param % 80, frames);
        break;
    case 1:
        faults.Truncate(param % 80, frames);
        break;
    case 2:
        faults.CorruptByte(param % 80, in.Byte(), frames);
        break;
    case 3:
        faults.DelayByte(param % 80, static_cast<Micros>(in.Byte()) * 1000, frames);
        break;
    case 4:
        faults.WrongAddress(frames);
        break;
    case 5:
        faults.WrongCode(frames);
        break;
    case 6:
        faults.InsertBefore(in.Bytes(param % 16), frames);
        break;
    case 7:
        // Both fractions lie between 0 and 255/512, below one half; param also serves as the third
        // argument.
        faults.SetRandom(param / 512.0, in.Byte() / 512.0, param);
        break;
    default:
        faults.SetSilent((param & 1) != 0);
        break;
    }
}

void ControlSensor(flowsim::Bus& bus, Input& in) {
    // SensorCount is at least 1, because setup always adds 1 to 4 sensors, so the modulo is never
    // by zero.
    flowsim::Sensor& sensor = bus.sensor(in.Byte() % bus.SensorCount());
    switch (in.Byte() % 4) {
    case 0:
        sensor.SetSignalLost((in.Byte() & 1) != 0);
        break;
    case 1: {
        flowsim::FlowProfile p;
        // A signed byte times 100 gives a mean from -12800 to 12700.
        p.mean = static_cast<std::int8_t>(in.Byte()) * 100.0;
        p.amplitude = in.Byte() * 10.0;
        p.period_s = in.Byte() / 10.0;
        p.noise = in.Byte() / 4.0;
        sensor.SetFlowProfile(p);
        break;
    }
    case 2: {
        // Patch the parameter block directly, sealed or not, for the next restart.
        const flowsim::SensorType& type = sensor.Config().type;
        // Two input bytes make a 16-bit value, reduced modulo psize and added to acp, so the write
        // always lands inside the parameter block; for example, 4660 with psize 512 gives offset
        // 52.
        const std::size_t offset = (in.Byte() | (in.Byte() << 8)) % type.psize;
        sensor.CodeFlash()[type.acp + offset] = in.Byte();
        if ((in.Byte() & 1) != 0) {
            sensor.SealParameterBlock();
        }
        break;
    }
    default:
        // The measured value is discarded; only the call's effect on the sensor is exercised.
        static_cast<void>(sensor.Measure(bus.Now()));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t setup = in.Byte();
    // Bits 1 and 2 give 0 to 3, capped at 2, so the value 3 selects the same converter as 2.
    const auto converter = static_cast<flowsim::ConverterKind>(std::min((setup >> 1) & 3, 2));
    flowsim::Bus bus((setup & 1) != 0, converter);
    // Bits 3 and 4 give 1 to 4 sensors.
    const int sensors = 1 + ((setup >> 3) & 3);
    const auto presets = flowsim::SensorPresets();
    for (int i = 0; i < sensors; ++i) {
        flowsim::SensorConfig config;
        config.type = presets[in.Byte() % presets.size()].type;
        // Addresses 1 to 15; duplicates are possible and left to the bus.
        config.address = static_cast<std::uint8_t>(1 + in.Byte() % 15);
        const std::uint8_t mode = in.Byte();
        config.serial_mode = kModes[(mode & 0x7F) % kModes.size()];
        config.answer_in_auto_mode = (mode & 0x80) != 0;
        // A fixed seed per sensor keeps each input reproducible while sensors differ from one
        // another.
        config.seed = static_cast<std::uint64_t>(i) + 1;
        bus.AddSensor(config);
    }

    Micros last_now = 0;
    // Case 3 asks for at most 255 bytes, so a 256-byte buffer always holds the span.
    std::vector<std::uint8_t> buffer(256);
    while (!in.Empty()) {
        switch (in.Byte() % 10) {
        case 0:
            // Raw traffic of up to 79 bytes, checksum or not.
            bus.HostWrite(in.Bytes(in.Byte() % 80), bus.Now());
            break;
        case 1: {
            // Forces the high nibble to 0xF, so the status byte lies in 0xF0 to 0xFF.
            const auto status = static_cast<std::uint8_t>(0xF0 | (in.Byte() & 0x0F));
            const std::uint8_t code = in.Byte();
            const std::vector<std::uint8_t> payload = in.Bytes(in.Byte() % 68);
            bus.HostWrite(
                flowsim::BuildFrame(status, code, payload, flowsim::CheckSumKind::kRequest),
                bus.Now());
            break;
        }
        case 2:
            // Advances by 16 µs steps of a 16-bit count, up to 1,048,560 µs.
            bus.AdvanceTo(bus.Now() + 16 * (in.Byte() | (in.Byte() << 8)));
            break;
        case 3: {
            const std::size_t before = bus.Available();
            const std::size_t want = in.Byte();
            const std::size_t got = bus.Read(std::span(buffer).first(want));
            // For example, 5 bytes available and 8 wanted gives 5, leaving none.
            Check(got == std::min(before, want));
            Check(bus.Available() == before - got);
            break;
        }
        case 4:
            bus.Purge();
            Check(bus.Available() == 0);
            break;
        case 5: {
            const std::uint8_t mask = in.Byte();
            bus.SetPins(mask, (in.Byte() & 1) != 0 ? 0x20 : 0x00);
            break;
        }
        case 6:
            ArmFault(bus.faults(), in);
            break;
        case 7:
            if (const std::optional<Micros> next = bus.NextByteTime()) {
                if (*next <= bus.Now() + kLongestSkip) {
                    bus.AdvanceTo(*next);
                }
            }
            break;
        case 8:
            ControlSensor(bus, in);
            break;
        default:
            // Long waits of up to 255 × 40,000 µs, 10.2 s.
            bus.AdvanceTo(bus.Now() + 40'000 * in.Byte());
            break;
        }
        // The invariants are checked after every operation, not only at the end.
        CheckBus(bus, last_now);
    }
    return 0;
}
