#pragma once

#include "link/transport.h"

#include <memory>

namespace flowsim {
class Bus;
}

namespace flow {

// The simulated sensor as an interface. Its time is the waiter's clock, so on a virtual clock a
// test waits through time-outs and boot attempts without real time passing.
class SimTransport final : public Transport {
public:
    SimTransport(std::shared_ptr<flowsim::Bus> bus, Waiter& waiter);

    void Purge() override;
    IoResult Write(std::span<const std::uint8_t> bytes) override;
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override;
    IoResult Read(std::span<std::uint8_t> bytes) override;
    int Queued() override;
    PinStatus ReadPinByte(std::uint8_t& pins) override;
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override;
    // The simulated converter's serial number tells its family, as a real one's does.
    std::string SerialNumber() const override;

private:
    // Brings the model up to the waiter's clock; returns the model's time.
    std::int64_t Advance();

    std::shared_ptr<flowsim::Bus> bus_;
    Waiter& waiter_;
    std::int64_t originMs_;
};

} // namespace flow
