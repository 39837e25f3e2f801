/*
 * Runs the simulated bus behind Bus: host writes and reads happen at virtual times, and the bus
 * drives every Sensor and the Line between them. HostWrite and AdvanceTo move the shared clock
 * now_ forward by running the sensors' events in time order. Sensors send their frames back
 * through Transmit, which passes each frame through Faults before queuing it on the Line. Pin
 * changes go to ConverterPins first and then to every sensor.
 */
#include "flowsim/bus.h"

#include <algorithm>

namespace flowsim {

Bus::Bus(bool paced, ConverterKind converter) : line_(paced), pins_(converter) {}

// A new sensor starts at now_ and is given the current test input and power level at once, so it
// matches sensors that were added earlier.
Sensor& Bus::AddSensor(const SensorConfig& config) {
    sensors_.push_back(std::make_unique<Sensor>(config, now_));
    Sensor& added = *sensors_.back();
    added.SetTestInput(pins_.TestInputHigh(), now_);
    added.SetPower(pins_.SensorPowered(), now_);
    return added;
}

void Bus::HostWrite(std::span<const std::uint8_t> bytes, Micros now) {
    AdvanceTo(now);
    // Host bytes queue behind an earlier host write: they start at now_ or where the last one left
    // off, whichever is later.
    const Micros start = std::max(now_, host_line_free_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Paced, byte i reaches the sensors at start + ByteTime(i); unpaced, every byte arrives at
        // start.
        const Micros at = line_.Paced() ? start + Line::ByteTime(i) : start;
        for (const auto& s : sensors_) {
            s->Receive(bytes[i], at);
        }
        host_line_free_ = at;
    }
    // Runs what the received bytes made due by now_; later events wait for the next AdvanceTo.
    RunUntil(now_);
}

// Finds the earliest pending event over all sensors and lets every sensor run up to it, then looks
// again, because running may schedule new events. Stops when nothing is due by t.
void Bus::RunUntil(Micros t) {
    while (true) {
        std::optional<Micros> next;
        for (const auto& s : sensors_) {
            const std::optional<Micros> e = s->NextEventTime();
            if (e && (!next || *e < *next)) {
                next = e;
            }
        }
        if (!next || *next > t) {
            return;
        }
        // Everything at one instant, sensor by sensor in the order they were added.
        for (const auto& s : sensors_) {
            s->RunUntil(*next, *this);
        }
    }
}

void Bus::AdvanceTo(Micros now) {
    // Earlier stamps count as now_, so the clock never goes back.
    if (now < now_) {
        now = now_;
    }
    RunUntil(now);
    now_ = now;
    for (const auto& s : sensors_) {
        s->Sync(now_);
    }
}

std::size_t Bus::Read(std::span<std::uint8_t> out) {
    return line_.Read(out, now_);
}

std::size_t Bus::Available() const {
    return line_.Available(now_);
}

void Bus::Purge() {
    line_.Purge(now_);
}

std::optional<Micros> Bus::NextByteTime() const {
    std::optional<Micros> best = line_.NextByteTime();
    // A sensor's next event can produce a byte no earlier than the line's start time for that
    // event, plus one byte time when paced.
    const Micros first_byte = line_.Paced() ? Line::ByteTime(0) : 0;
    for (const auto& s : sensors_) {
        const std::optional<Micros> e = s->NextEventTime();
        if (!e) {
            continue;
        }
        const Micros arrival = line_.StartTime(*e) + first_byte;
        if (!best || arrival < *best) {
            best = arrival;
        }
    }
    return best;
}

void Bus::SetPins(std::uint8_t mask, std::uint8_t mode) {
    const bool was_powered = pins_.SensorPowered();
    pins_.Set(mask, mode);
    const bool powered = pins_.SensorPowered();
    // Only a change from powered to unpowered cuts the line. Every sensor then gets the new power
    // and test-input levels.
    if (was_powered && !powered) {
        line_.CutAfter(now_);
    }
    for (const auto& s : sensors_) {
        s->SetPower(powered, now_);
        s->SetTestInput(pins_.TestInputHigh(), now_);
    }
}

bool Bus::Transmit(std::vector<std::uint8_t> frame, Micros at, std::optional<Micros> quiet_since) {
    // When faults are silent, or the Line reports activity since quiet_since, the frame is
    // discarded and the sensor is told so by false.
    if (faults_.Silent() || (quiet_since && line_.ActiveSince(*quiet_since))) {
        return false;
    }
    Micros t = at;
    // Chunks go out one after another: each starts its own delay after the time Line::Send
    // returned for the previous one.
    for (const Chunk& chunk : faults_.Apply(std::move(frame))) {
        t = line_.Send(chunk.bytes, t + chunk.delay);
    }
    return true;
}

} // namespace flowsim
