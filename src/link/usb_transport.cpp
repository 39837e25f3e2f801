#include "link/usb_transport.h"

#include "link/usb_converters.h"

#include <algorithm>

namespace flow {

namespace {

// How often a waiting read looks at what the converter has received. The converter hands over
// bytes every millisecond (its latency timer is set so on opening), so looking more rarely
// would only slow the boot loader's request/acknowledge cycles.
constexpr int kPollSliceMs = 1;

// The converter was unplugged or its handle is no longer valid: the link has to let go of it.
bool DeviceGone(FtStatus status) {
    return status == kFtInvalidHandle || status == kFtIoError;
}

PinStatus PinOutcome(FtStatus status) {
    switch (status) {
    case kFtOk:
        return PinStatus::Ok;
    case kFtNotSupported:
        return PinStatus::NotSupported;
    default:
        return PinStatus::Failed;
    }
}

} // namespace

UsbTransport::UsbTransport(UsbConverters& converters, FtHandle handle, std::string serialNumber,
                           Waiter& waiter)
    : converters_(converters), handle_(handle), serialNumber_(std::move(serialNumber)),
      waiter_(waiter) {}

UsbTransport::~UsbTransport() {
    converters_.FT_Close(handle_);
}

void UsbTransport::Purge() {
    converters_.FT_Purge(handle_);
}

IoResult UsbTransport::Write(std::span<const std::uint8_t> bytes) {
    int written = 0;
    const FtStatus status = converters_.FT_Write(handle_, bytes, written);
    return {written, DeviceGone(status)};
}

int UsbTransport::Queued() {
    int queued = 0;
    return converters_.FT_GetQueueStatus(handle_, queued) == kFtOk ? queued : 0;
}

IoResult UsbTransport::ReadSome(std::span<std::uint8_t> bytes, int waitMs) {
    return ReadWhenQueued(bytes, 1, waitMs);
}

IoResult UsbTransport::Read(std::span<std::uint8_t> bytes) {
    return ReadWhenQueued(bytes, static_cast<int>(bytes.size()), kUsbReadTimeouts.totalConstantMs);
}

// The converter's own read would block the whole program for its time-out; instead the queue
// is watched on the waiter's clock and read once the bytes are there or the time is up.
IoResult UsbTransport::ReadWhenQueued(std::span<std::uint8_t> bytes, int wanted, int waitMs) {
    if (bytes.empty()) {
        return {};
    }
    const std::int64_t deadline = waiter_.NowMs() + std::max(waitMs, 0);
    int queued = 0;
    for (;;) {
        const FtStatus status = converters_.FT_GetQueueStatus(handle_, queued);
        if (status != kFtOk) {
            return {0, DeviceGone(status)};
        }
        if (queued >= wanted || waiter_.NowMs() >= deadline) {
            break;
        }
        waiter_.Wait(kPollSliceMs);
    }
    if (queued <= 0) {
        return {};
    }
    const auto count = std::min(bytes.size(), static_cast<std::size_t>(queued));
    int read = 0;
    const FtStatus status = converters_.FT_Read(handle_, bytes.first(count), read);
    if (status != kFtOk) {
        return {0, DeviceGone(status)};
    }
    return {read, false};
}

PinStatus UsbTransport::ReadPinByte(std::uint8_t& pins) {
    return PinOutcome(converters_.FT_GetBitMode(handle_, pins));
}

PinStatus UsbTransport::SetPinByte(std::uint8_t mask, std::uint8_t mode) {
    return PinOutcome(converters_.FT_SetBitMode(handle_, mask, mode));
}

} // namespace flow
