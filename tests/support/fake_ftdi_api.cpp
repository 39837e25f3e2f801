/*
 * Stands in for the converter driver in tests. Each call is logged in calls_ with its arguments,
 * and a failure can be scripted through failures_, keyed by call name. Calls act on a device list
 * and a handle-to-index map. Incoming bytes are queued with their arrival millisecond and become
 * readable only once waiter_'s clock reaches it, while written bytes collect in written_. From
 * unplugAt_ on that clock, handle calls give an I/O error and the device count is 0, until PlugIn
 * clears that state and forgets every open handle.
 */
#include "fake_ftdi_api.h"

#include "core/format.h"

#include <algorithm>

namespace flow::test {

// All bytes of one call share one arrival time. Calls should come in nondecreasing atMs, because
// Read and PurgeReceive take the Arrived() count from the front of the queue.
void FakeFtdiApi::Receive(const std::vector<std::uint8_t>& bytes, std::int64_t atMs) {
    for (const std::uint8_t byte : bytes) {
        incoming_.push_back({atMs, byte});
    }
}

void FakeFtdiApi::PlugIn() {
    unplugAt_.reset();
    open_.clear();
}

bool FakeFtdiApi::Unplugged() const {
    return unplugAt_ && waiter_.NowMs() >= *unplugAt_;
}

FtStatus FakeFtdiApi::Scripted(const std::string& name) const {
    const auto failure = failures_.find(name);
    return failure == failures_.end() ? kFtOk : failure->second;
}

// Checks run in this order: an unknown handle, then unplugging, then a scripted failure. A closed
// handle therefore reports an invalid handle even while unplugged.
FtStatus FakeFtdiApi::HandleStatus(FtHandle handle, const std::string& name) const {
    if (!IsOpen(handle)) {
        return kFtInvalidHandle;
    }
    if (Unplugged()) {
        return kFtIoError;
    }
    return Scripted(name);
}

// The log entry reads like "SetBaudRate(115200)", or just the name when there are no arguments.
FtStatus FakeFtdiApi::Call(const std::string& name, const std::string& arguments) {
    calls_.push_back(arguments.empty() ? name : name + "(" + arguments + ")");
    return Scripted(name);
}

// The call is logged even when the handle is invalid.
FtStatus FakeFtdiApi::HandleCall(FtHandle handle, const std::string& name,
                                 const std::string& arguments) {
    Call(name, arguments);
    return HandleStatus(handle, name);
}

FtStatus FakeFtdiApi::ListText(const std::string& name, int index, const std::string& text,
                               std::string& out) {
    const FtStatus status = Call(name, std::to_string(index));
    if (status == kFtOk) {
        out = text;
    }
    return status;
}

std::size_t FakeFtdiApi::Arrived() const {
    const std::int64_t now = waiter_.NowMs();
    return static_cast<std::size_t>(std::count_if(
        incoming_.begin(), incoming_.end(), [now](const Arrival& a) { return a.atMs <= now; }));
}

// Only a scripted failure fails this call. Unplugging instead reports zero devices.
FtStatus FakeFtdiApi::DeviceCount(int& count) {
    const FtStatus status = Call("DeviceCount");
    if (status == kFtOk) {
        count = Unplugged() ? 0 : static_cast<int>(devices_.size());
    }
    return status;
}

FtStatus FakeFtdiApi::DeviceDescription(int index, std::string& text) {
    if (index < 0 || index >= static_cast<int>(devices_.size())) {
        Call("DeviceDescription", std::to_string(index));
        return kFtDeviceNotFound;
    }
    return ListText("DeviceDescription", index, device(index).description, text);
}

FtStatus FakeFtdiApi::DeviceSerialNumber(int index, std::string& text) {
    if (index < 0 || index >= static_cast<int>(devices_.size())) {
        Call("DeviceSerialNumber", std::to_string(index));
        return kFtDeviceNotFound;
    }
    return ListText("DeviceSerialNumber", index, device(index).serialNumber, text);
}

// The call is logged before the index check. A scripted failure on a valid index is returned
// without touching inUse.
FtStatus FakeFtdiApi::DeviceInUse(int index, bool& inUse) {
    const FtStatus status = Call("DeviceInUse", std::to_string(index));
    if (index < 0 || index >= static_cast<int>(devices_.size())) {
        return kFtDeviceNotFound;
    }
    if (status == kFtOk) {
        inUse = device(index).inUse;
    }
    return status;
}

// A bad index or an unplugged device outranks a scripted failure, and then the device's own
// openStatus applies. Handles come from a counter, so they are never reused.
FtStatus FakeFtdiApi::Open(int index, FtHandle& handle) {
    FtStatus status = Call("Open", std::to_string(index));
    if (index < 0 || index >= static_cast<int>(devices_.size()) || Unplugged()) {
        return kFtDeviceNotFound;
    }
    if (status == kFtOk) {
        status = device(index).openStatus;
    }
    if (status == kFtOk) {
        handle = nextHandle_++;
        open_[handle] = index;
    }
    return status;
}

// The handle is forgotten even when closing fails.
FtStatus FakeFtdiApi::Close(FtHandle handle) {
    const FtStatus status = HandleCall(handle, "Close");
    open_.erase(handle);
    return status;
}

// Only bytes that have already arrived are dropped; later arrivals stay queued.
FtStatus FakeFtdiApi::PurgeReceive(FtHandle handle) {
    const FtStatus status = HandleCall(handle, "PurgeReceive");
    if (status == kFtOk) {
        incoming_.erase(incoming_.begin(),
                        incoming_.begin() + static_cast<std::ptrdiff_t>(Arrived()));
    }
    return status;
}

FtStatus FakeFtdiApi::SetBaudRate(FtHandle handle, int baudRate) {
    return HandleCall(handle, "SetBaudRate", std::to_string(baudRate));
}

FtStatus FakeFtdiApi::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength,
                                             std::uint8_t stopBits, std::uint8_t parity) {
    return HandleCall(handle, "SetDataCharacteristics",
                      Format("%d,%d,%d", wordLength, stopBits, parity));
}

FtStatus FakeFtdiApi::SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                                     std::uint8_t xoff) {
    return HandleCall(handle, "SetFlowControl", Format("%d,0x%2.2x,0x%2.2x", mode, xon, xoff));
}

FtStatus FakeFtdiApi::SetTimeouts(FtHandle handle, int readMs, int writeMs) {
    return HandleCall(handle, "SetTimeouts", Format("%d,%d", readMs, writeMs));
}

FtStatus FakeFtdiApi::ClearDtr(FtHandle handle) {
    return HandleCall(handle, "ClearDtr");
}

FtStatus FakeFtdiApi::ClearRts(FtHandle handle) {
    return HandleCall(handle, "ClearRts");
}

// An I/O error or an invalid handle records nothing. Any other scripted failure still stores the
// bytes and reports the full count.
FtStatus FakeFtdiApi::Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written) {
    const FtStatus status = HandleCall(handle, "Write", std::to_string(bytes.size()));
    if (status == kFtIoError || status == kFtInvalidHandle) {
        return status;
    }
    // Other failures still report what went out, as the converter does.
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    written = static_cast<int>(bytes.size());
    return status;
}

// Takes at most the buffer's size from the arrived bytes: with 10 arrived and a 4-byte buffer, 4
// are read and 6 remain. On failure, read is left unchanged.
FtStatus FakeFtdiApi::Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) {
    const FtStatus status = HandleCall(handle, "Read", std::to_string(bytes.size()));
    if (status != kFtOk) {
        return status;
    }
    const std::size_t count = std::min(bytes.size(), Arrived());
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = incoming_.front().byte;
        incoming_.pop_front();
    }
    read = static_cast<int>(count);
    return kFtOk;
}

FtStatus FakeFtdiApi::QueueStatus(FtHandle handle, int& available) {
    // Not recorded: a waiting read asks every millisecond.
    const FtStatus status = HandleStatus(handle, "QueueStatus");
    if (status == kFtOk) {
        available = static_cast<int>(Arrived());
    }
    return status;
}

FtStatus FakeFtdiApi::GetBitMode(FtHandle handle, std::uint8_t& pins) {
    const FtStatus status = HandleCall(handle, "GetBitMode");
    if (status == kFtOk) {
        pins = device(open_.at(handle)).pins;
    }
    return status;
}

// The mask is stored as the device's pins, so GetBitMode returns the last mask set on that device.
FtStatus FakeFtdiApi::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    const FtStatus status = HandleCall(handle, "SetBitMode", Format("0x%2.2x,0x%2.2x", mask, mode));
    if (status == kFtOk) {
        devices_.at(static_cast<std::size_t>(open_.at(handle))).pins = mask;
    }
    return status;
}

} // namespace flow::test
