#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "core/waiter.h"
#include "link/transport.h"
#include "link/wire_trace.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace flow {

inline constexpr std::size_t kLinkBufferSize = 32768;
inline constexpr std::string_view kNoInterface = "nix";

enum class InterfaceKind { None, Serial, Usb, Simulated };

// How the memory commands meet a noisy line: a block whose reply fails its checks is asked
// again, up to `retries` times per block; 0 lets the first failed reply end the walk.
struct RetryPolicy {
    int retries = 0;
    // Blocks asked again, counted across walks until the caller resets it.
    int used = 0;
};

// The one link to the sensor: the selected interface, the frame buffers every exchange uses, and
// the four primitives above the interface (purge, write, read, close) plus the converter pins.
class Link {
public:
    Link(const Texts& texts, Reporter& reporter, Waiter& waiter);

    // Takes over an opened interface; `name` is what the program calls it ("ttyUSB0", "USB1").
    void Attach(std::unique_ptr<Transport> transport, InterfaceKind kind, std::string name);
    // Names the selected interface without opening it (a failed open leaves it so).
    void Select(InterfaceKind kind, std::string name);

    void LinkPurge();
    // Writes the first n bytes of TxBuf; returns the count written.
    int LinkWrite(int n);
    // Reads n bytes into RxBuf from its start; returns the count read.
    int LinkRead(int n);
    // Bytes received and not read yet (never waits).
    int LinkQueued();
    void LinkClose();

    PinStatus ReadPinByte(std::uint8_t& pins);
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode);

    bool IsOpen() const { return transport_ != nullptr; }
    InterfaceKind kind() const { return kind_; }
    const std::string& InterfaceName() const { return interfaceName_; }
    Transport* transport() { return transport_.get(); }
    Waiter& waiter() { return waiter_; }
    const Texts& texts() const { return texts_; }
    Reporter& reporter() { return reporter_; }

    std::array<std::uint8_t, kLinkBufferSize> TxBuf{};
    std::array<std::uint8_t, kLinkBufferSize> RxBuf{};
    // Set: no measurement runs. Set here when the interface fails; cleared by START.
    bool StopRequest = true;
    RetryPolicy retry;
    // Asked by a memory walk before each block: true ends the walk there, with the block before
    // finished, so that the user can stop a long write without cutting a block in two.
    std::function<bool()> StopBetweenBlocks;
    // Every byte written and read, when switched on.
    WireTrace trace;

private:
    // The interface is gone or was never opened: report it and stop the measurement.
    void LinkError();
    // A device failure during a transfer: close the interface, then as LinkError.
    void LinkFault();

    const Texts& texts_;
    Reporter& reporter_;
    Waiter& waiter_;
    std::unique_ptr<Transport> transport_;
    InterfaceKind kind_ = InterfaceKind::None;
    std::string interfaceName_{kNoInterface};
};

} // namespace flow
