/*
 * Connects the link to a simulated bus whose clock is the waiter's time since construction, in
 * microseconds. Every call first advances the bus to now, so writes are time-stamped and replies
 * appear as the model's time passes. Reads wait on the waiter, sleeping only until the next byte
 * is due or the deadline comes.
 */
#include "link/sim_transport.h"

#include "core/waiter.h"
#include "flowsim/bus.h"

#include <algorithm>

namespace flow {

namespace {
constexpr std::int64_t kMicrosPerMs = 1000;
} // namespace

SimTransport::SimTransport(std::shared_ptr<flowsim::Bus> bus, Waiter& waiter)
    : bus_(std::move(bus)), waiter_(waiter), originMs_(waiter.NowMs()) {}

std::int64_t SimTransport::Advance() {
    // For example, 25 ms after construction the bus is advanced to 25000 µs.
    const std::int64_t now = (waiter_.NowMs() - originMs_) * kMicrosPerMs;
    bus_->AdvanceTo(now);
    return now;
}

void SimTransport::Purge() {
    Advance();
    bus_->Purge();
}

IoResult SimTransport::Write(std::span<const std::uint8_t> bytes) {
    bus_->HostWrite(bytes, Advance());
    return {static_cast<int>(bytes.size()), false};
}

int SimTransport::Queued() {
    Advance();
    return static_cast<int>(bus_->Available());
}

IoResult SimTransport::ReadSome(std::span<std::uint8_t> bytes, int waitMs) {
    const std::int64_t deadline = waiter_.NowMs() + std::max(waitMs, 0);
    for (;;) {
        Advance();
        const std::size_t n = bus_->Read(bytes);
        if (n > 0) {
            return {static_cast<int>(n), false};
        }
        const std::int64_t now = waiter_.NowMs();
        if (now >= deadline) {
            // Reaching the deadline with no byte gives an empty result, not a fault.
            return {};
        }
        std::int64_t until = deadline;
        if (auto next = bus_->NextByteTime()) {
            // Rounds the next byte's time up to a whole millisecond: 25001 µs becomes origin + 26
            // ms, so the wait never ends before the byte is due. The clamp waits at least 1 ms and
            // never past the deadline.
            const std::int64_t nextMs = originMs_ + (*next + kMicrosPerMs - 1) / kMicrosPerMs;
            until = std::clamp(nextMs, now + 1, deadline);
        }
        waiter_.Wait(static_cast<int>(until - now));
    }
}

// The simulated sensor is on a serial line behind a simulated converter.
IoResult SimTransport::Read(std::span<std::uint8_t> bytes) {
    return ReadFirstThenRest(*this, bytes, waiter_);
}

PinStatus SimTransport::ReadPinByte(std::uint8_t& pins) {
    pins = bus_->ReadPins();
    return PinStatus::Ok;
}

PinStatus SimTransport::SetPinByte(std::uint8_t mask, std::uint8_t mode) {
    bus_->SetPins(mask, mode);
    return PinStatus::Ok;
}

std::string SimTransport::SerialNumber() const {
    return bus_->ConverterSerial();
}

} // namespace flow
