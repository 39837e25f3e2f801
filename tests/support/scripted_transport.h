#pragma once

#include "core/waiter.h"
#include "link/link.h"
#include "link/transport.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace flow::test {

// A transport on virtual time: replies are scripted bytes that arrive at given times; writes are
// recorded. It can fail like a device that is unplugged. It reads as a serial port does, or as
// a USB converter does.
class ScriptedTransport final : public Transport {
public:
    explicit ScriptedTransport(VirtualWaiter& waiter, InterfaceKind kind = InterfaceKind::Serial)
        : waiter_(waiter), kind_(kind) {}

    // `bytes` arrive `afterMs` after the next write (or now when nothing is written any more).
    void ReplyAfterWrite(std::vector<std::uint8_t> bytes, int afterMs = 1);
    // The device fails after `count` more bytes have been read.
    void FailAfterReading(int count) { failAfter_ = count; }
    void FailWrites() { failWrites_ = true; }

    void Purge() override;
    IoResult Write(std::span<const std::uint8_t> bytes) override;
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override;
    IoResult Read(std::span<std::uint8_t> bytes) override;
    PinStatus ReadPinByte(std::uint8_t& pins) override;
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override;

    std::vector<std::uint8_t> written;
    int purges = 0;
    std::uint8_t pins = 0;

private:
    struct Pending {
        std::int64_t at;
        std::uint8_t byte;
    };
    VirtualWaiter& waiter_;
    InterfaceKind kind_;
    std::deque<std::vector<std::uint8_t>> replies_;
    std::deque<int> delays_;
    std::deque<Pending> incoming_;
    int failAfter_ = -1;
    bool failWrites_ = false;
};

} // namespace flow::test
