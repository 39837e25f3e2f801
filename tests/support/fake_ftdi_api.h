#pragma once

#include "core/waiter.h"
#include "link/ftdi_api.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace flow::test {

// Converters on a script: what is attached, what each call answers, the bytes that arrive and
// when (on the waiter's clock), and when a converter is pulled out. Records every call but the
// queue polls, with its arguments.
class FakeFtdiApi final : public FtdiApi {
public:
    struct Device {
        std::string description;
        std::string serialNumber;
        FtStatus openStatus = kFtOk;
        std::uint8_t pins = 0;
        // Another program holds it: its serial port is open there.
        bool inUse = false;
    };

    explicit FakeFtdiApi(const Waiter& waiter) : waiter_(waiter) {}

    void AddDevice(Device device) { devices_.push_back(std::move(device)); }
    const Device& device(int index) const { return devices_.at(static_cast<std::size_t>(index)); }
    // Bytes that reach the open converter at `atMs`.
    void Receive(const std::vector<std::uint8_t>& bytes, std::int64_t atMs = 0);
    // Every call of this name (as recorded, without arguments) answers `status` from now on.
    void Fail(const std::string& call, FtStatus status) { failures_[call] = status; }
    // From `atMs` on, the converters are gone: every call on a handle is an I/O error, and the
    // device list is empty.
    void UnplugAt(std::int64_t atMs) { unplugAt_ = atMs; }
    // The converters are back; handles opened before stay invalid.
    void PlugIn();

    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const std::vector<std::uint8_t>& written() const { return written_; }
    bool IsOpen(FtHandle handle) const { return open_.count(handle) != 0; }

    FtStatus DeviceCount(int& count) override;
    FtStatus DeviceDescription(int index, std::string& text) override;
    FtStatus DeviceSerialNumber(int index, std::string& text) override;
    FtStatus DeviceInUse(int index, bool& inUse) override;
    FtStatus Open(int index, FtHandle& handle) override;
    FtStatus Close(FtHandle handle) override;
    FtStatus PurgeReceive(FtHandle handle) override;
    FtStatus SetBaudRate(FtHandle handle, int baudRate) override;
    FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override;
    FtStatus SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                            std::uint8_t xoff) override;
    FtStatus SetTimeouts(FtHandle handle, int readMs, int writeMs) override;
    FtStatus ClearDtr(FtHandle handle) override;
    FtStatus ClearRts(FtHandle handle) override;
    FtStatus Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written) override;
    FtStatus Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) override;
    FtStatus QueueStatus(FtHandle handle, int& available) override;
    FtStatus GetBitMode(FtHandle handle, std::uint8_t& pins) override;
    FtStatus SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) override;

private:
    struct Arrival {
        std::int64_t atMs;
        std::uint8_t byte;
    };

    FtStatus Scripted(const std::string& name) const;
    // Unknown handles and pulled converters fail before any script.
    FtStatus HandleStatus(FtHandle handle, const std::string& name) const;
    // Records the call and gives its scripted status, kFtOk when none.
    FtStatus Call(const std::string& name, const std::string& arguments = {});
    FtStatus HandleCall(FtHandle handle, const std::string& name,
                        const std::string& arguments = {});
    FtStatus ListText(const std::string& name, int index, const std::string& text,
                      std::string& out);
    std::size_t Arrived() const;
    bool Unplugged() const;

    const Waiter& waiter_;
    std::vector<Device> devices_;
    std::map<std::string, FtStatus> failures_;
    std::optional<std::int64_t> unplugAt_;
    std::map<FtHandle, int> open_;
    FtHandle nextHandle_ = 100;
    std::deque<Arrival> incoming_;
    std::vector<std::string> calls_;
    std::vector<std::uint8_t> written_;
};

} // namespace flow::test
