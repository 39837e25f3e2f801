/*
 * Implements the converter layer on libftdi and libusb. Each listing call enumerates afresh
 * through one shared listing context, so an index names the converter at that place in bus and
 * port order at the time of the call. Open enumerates through a context of its own, refuses a
 * converter another program holds, and files the opened device under a new handle. Every later
 * call looks the handle up and answers kFtInvalidHandle for one it does not know. Input is taken
 * by Poll into the device's received buffer; Read and QueueStatus serve from that buffer, and
 * PurgeReceive empties it.
 */
#include "link/libftdi_api.h"

#include "link/converter_use.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace flow {

namespace {

constexpr std::uint16_t kVendorId = 0x0403;
constexpr std::array<std::uint16_t, 5> kProductIds{0x6001, 0x6010, 0x6011, 0x6014, 0x6015};

// The converter holds received bytes back until 62 have come or this many milliseconds have
// passed; the default 16 ms would slow every request/acknowledge cycle of the boot loader.
constexpr unsigned char kLatencyMs = 1;
// One look at the converter's input: it answers within its latency time, so this limit only
// matters for a converter that has stopped answering altogether.
constexpr int kPollTransferTimeoutMs = 100;
// Bytes taken in by one look; small, so a sensor that streams without pause cannot keep a
// look going for long.
constexpr int kPollChunk = 64;
constexpr int kMaxStringLength = 128;

// libftdi reports failure with a negative result; any other result, a byte count included, counts
// as success.
FtStatus IoStatus(int result) {
    return result < 0 ? kFtIoError : kFtOk;
}

// The converters one enumeration found, ordered by bus and port path. Holds the devices until
// it goes out of scope.
class ConverterList {
public:
    // One search runs per product ID. A failing search marks the list not ok while the others
    // still run, and each returned list is kept because the device pointers taken from it are
    // freed with it.
    explicit ConverterList(ftdi_context* context) {
        for (const std::uint16_t productId : kProductIds) {
            ftdi_device_list* list = nullptr;
            if (ftdi_usb_find_all(context, &list, kVendorId, productId) < 0) {
                ok_ = false;
            }
            if (list == nullptr) {
                continue;
            }
            lists_.push_back(list);
            for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next) {
                devices_.push_back(entry->dev);
            }
        }
        // Vectors compare element by element, bus first: {1,2,3} (bus 1, ports 2.3) sorts before
        // {1,2,4}, {1,2} sorts before {1,2,3}, and any bus-1 device sorts before {2,1}.
        std::sort(devices_.begin(), devices_.end(),
                  [](libusb_device* a, libusb_device* b) { return Place(a) < Place(b); });
    }
    ~ConverterList() {
        for (ftdi_device_list* list : lists_) {
            ftdi_list_free(&list);
        }
    }
    // A copy would free the same lists twice.
    ConverterList(const ConverterList&) = delete;
    ConverterList& operator=(const ConverterList&) = delete;

    bool ok() const { return ok_; }
    // The device's folder in sysfs: "/sys/bus/usb/devices/" + bus + "-" + port path.
    static std::filesystem::path SysfsFolder(libusb_device* device) {
        // Place {1,2,3} gives "1", then "-2", then ".3", so "1-2.3"; a bare bus {1} gives just
        // "1".
        const std::vector<std::uint8_t> place = Place(device);
        std::string name = std::to_string(place.front());
        for (std::size_t i = 1; i < place.size(); ++i) {
            name += (i == 1 ? "-" : ".") + std::to_string(place[i]);
        }
        return std::filesystem::path("/sys/bus/usb/devices") / name;
    }
    int size() const { return static_cast<int>(devices_.size()); }
    libusb_device* at(int index) const {
        // Callers turn the nullptr for an index out of range into kFtDeviceNotFound.
        if (index < 0 || index >= size()) {
            return nullptr;
        }
        return devices_[static_cast<std::size_t>(index)];
    }

private:
    static std::vector<std::uint8_t> Place(libusb_device* device) {
        std::array<std::uint8_t, 8> ports{};
        // A negative depth (an error) is clamped to 0, so such a device sorts by its bus number
        // alone.
        const int depth = libusb_get_port_numbers(device, ports.data(), ports.size());
        std::vector<std::uint8_t> place{libusb_get_bus_number(device)};
        place.insert(place.end(), ports.begin(), ports.begin() + std::max(depth, 0));
        return place;
    }

    bool ok_ = true;
    std::vector<ftdi_device_list*> lists_;
    std::vector<libusb_device*> devices_;
};

} // namespace

// readTimeoutMs is 0 until SetTimeouts sets it, so until then Read looks at the input at most
// once.
struct LibftdiApi::Device {
    Context context;
    int readTimeoutMs = 0;
    // Taken from the converter by a look at its input and not read yet.
    std::vector<std::uint8_t> received;
};

void LibftdiApi::ContextDeleter::operator()(ftdi_context* context) const {
    ftdi_usb_close(context);
    ftdi_free(context);
}

LibftdiApi::LibftdiApi() = default;
LibftdiApi::~LibftdiApi() = default;

LibftdiApi::Device* LibftdiApi::Find(FtHandle handle) {
    const auto it = devices_.find(handle);
    return it == devices_.end() ? nullptr : it->second.get();
}

// Created on first use and kept for later listings; when ftdi_new fails, the pointer stays null
// and the next call tries again.
ftdi_context* LibftdiApi::ListingContext() {
    if (!listing_) {
        listing_.reset(ftdi_new());
    }
    return listing_.get();
}

FtStatus LibftdiApi::DeviceCount(int& count) {
    count = 0;
    ftdi_context* context = ListingContext();
    // No USB on this machine (libusb cannot start): no converters either.
    if (context == nullptr) {
        return kFtOk;
    }
    const ConverterList list(context);
    // A failing search for any one product ID turns the whole count into an I/O error with count
    // 0.
    if (!list.ok()) {
        return kFtIoError;
    }
    count = list.size();
    return kFtOk;
}

FtStatus LibftdiApi::DeviceDescription(int index, std::string& text) {
    return ListText(index, false, text);
}

FtStatus LibftdiApi::DeviceSerialNumber(int index, std::string& text) {
    return ListText(index, true, text);
}

// Read straight from the device descriptor: a converter without a serial number has an empty
// one, where libftdi's string helper would fail.
FtStatus LibftdiApi::ListText(int index, bool serialNumber, std::string& text) {
    // The index counts in the order of this call's own enumeration, as DeviceCount's did.
    text.clear();
    ftdi_context* context = ListingContext();
    if (context == nullptr) {
        return kFtDeviceNotFound;
    }
    const ConverterList list(context);
    libusb_device* device = list.at(index);
    if (device == nullptr) {
        return kFtDeviceNotFound;
    }
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS) {
        return kFtIoError;
    }
    const std::uint8_t stringIndex = serialNumber ? descriptor.iSerialNumber : descriptor.iProduct;
    // String index 0 means the device has no such string: the result is an empty text with status
    // 0.
    if (stringIndex == 0) {
        return kFtOk;
    }
    libusb_device_handle* usb = nullptr;
    // The device is opened only to read the string and is closed right after, whether the read
    // worked or not.
    if (libusb_open(device, &usb) != LIBUSB_SUCCESS) {
        return kFtIoError;
    }
    std::array<unsigned char, kMaxStringLength> buffer{};
    const int length =
        libusb_get_string_descriptor_ascii(usb, stringIndex, buffer.data(), buffer.size());
    libusb_close(usb);
    if (length < 0) {
        return kFtIoError;
    }
    const auto* begin = buffer.data();
    // The text ends at the first NUL within the returned length.
    text.assign(begin, std::find(begin, begin + length, '\0'));
    return kFtOk;
}

FtStatus LibftdiApi::DeviceInUse(int index, bool& inUse) {
    inUse = false;
    ftdi_context* context = ListingContext();
    if (context == nullptr) {
        return kFtDeviceNotFound;
    }
    const ConverterList list(context);
    libusb_device* device = list.at(index);
    if (device == nullptr) {
        return kFtDeviceNotFound;
    }
    // Reads sysfs and the default /proc only; the converter is not opened.
    inUse = ConverterHeldElsewhere(ConverterList::SysfsFolder(device));
    return kFtOk;
}

FtStatus LibftdiApi::Open(int index, FtHandle& handle) {
    handle = kNoFtHandle;
    Context context(ftdi_new());
    if (!context) {
        return kFtDeviceNotFound;
    }
    // Take the converter from the kernel's serial driver while open, and give it back on
    // closing so its serial port reappears.
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    // Enumerated through the new context, so the device pointer belongs to the libusb session that
    // ftdi_usb_open_dev opens it in. Every early return below frees the context through its
    // deleter.
    const ConverterList list(context.get());
    libusb_device* device = list.at(index);
    if (device == nullptr) {
        return kFtDeviceNotFound;
    }
    // Detaching the driver would pull the serial port from under the program that uses it.
    if (ConverterHeldElsewhere(ConverterList::SysfsFolder(device))) {
        return kFtDeviceNotOpened;
    }
    if (ftdi_usb_open_dev(context.get(), device) < 0) {
        return kFtDeviceNotOpened;
    }
    // A converter that refuses is only slower to answer.
    ftdi_set_latency_timer(context.get(), kLatencyMs);
    // Bounds each single read in Poll; Read's overall limit is kept separately in readTimeoutMs.
    context->usb_read_timeout = kPollTransferTimeoutMs;
    auto opened = std::make_unique<Device>();
    opened->context = std::move(context);
    // Each open takes the next handle number.
    handle = nextHandle_++;
    devices_.emplace(handle, std::move(opened));
    return kFtOk;
}

FtStatus LibftdiApi::Close(FtHandle handle) {
    const auto it = devices_.find(handle);
    if (it == devices_.end()) {
        return kFtInvalidHandle;
    }
    const int result = ftdi_usb_close(it->second->context.get());
    // The entry is erased even when closing fails, so the handle is gone either way.
    devices_.erase(it);
    return IoStatus(result);
}

FtStatus LibftdiApi::PurgeReceive(FtHandle handle) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    // Both buffers are cleared: otherwise bytes an earlier look moved into received would still
    // reach the next Read.
    device->received.clear();
    return IoStatus(ftdi_tciflush(device->context.get()));
}

FtStatus LibftdiApi::SetBaudRate(FtHandle handle, int baudRate) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    const int result = ftdi_set_baudrate(device->context.get(), baudRate);
    // -1: a rate the chip cannot make.
    return result == -1 ? kFtInvalidParameter : IoStatus(result);
}

FtStatus LibftdiApi::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength,
                                            std::uint8_t stopBits, std::uint8_t parity) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    // Only the codes that libftdi's enums name pass the check, so the casts below hand libftdi a
    // value it knows; parity runs up to SPACE.
    const bool valid = (wordLength == BITS_7 || wordLength == BITS_8) &&
                       (stopBits == STOP_BIT_1 || stopBits == STOP_BIT_2) && parity <= SPACE;
    if (!valid) {
        return kFtInvalidParameter;
    }
    return IoStatus(ftdi_set_line_property(
        device->context.get(), static_cast<ftdi_bits_type>(wordLength),
        static_cast<ftdi_stopbits_type>(stopBits), static_cast<ftdi_parity_type>(parity)));
}

FtStatus LibftdiApi::SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                                    std::uint8_t xoff) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    // The three plain modes go to libftdi as they are. XON/XOFF needs its two characters and its
    // own call. Any other value, a combination of bits included, is refused.
    switch (mode) {
    case kFtFlowNone:
    case kFtFlowRtsCts:
    case kFtFlowDtrDsr:
        return IoStatus(ftdi_setflowctrl(device->context.get(), mode));
    case kFtFlowXonXoff:
        return IoStatus(ftdi_setflowctrl_xonxoff(device->context.get(), xon, xoff));
    default:
        return kFtInvalidParameter;
    }
}

FtStatus LibftdiApi::SetTimeouts(FtHandle handle, int readMs, int writeMs) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    if (readMs < 0 || writeMs < 0) {
        return kFtInvalidParameter;
    }
    // Enforced by Read's own deadline, not by libusb, whose per-read limit stays at
    // kPollTransferTimeoutMs.
    device->readTimeoutMs = readMs;
    // To libusb 0 means no limit at all; keep libftdi's own limit then.
    if (writeMs > 0) {
        device->context->usb_write_timeout = writeMs;
    }
    return kFtOk;
}

FtStatus LibftdiApi::ClearDtr(FtHandle handle) {
    Device* device = Find(handle);
    return device == nullptr ? kFtInvalidHandle : IoStatus(ftdi_setdtr(device->context.get(), 0));
}

FtStatus LibftdiApi::ClearRts(FtHandle handle) {
    Device* device = Find(handle);
    return device == nullptr ? kFtInvalidHandle : IoStatus(ftdi_setrts(device->context.get(), 0));
}

FtStatus LibftdiApi::Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written) {
    written = 0;
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    // An empty write sends nothing over USB; after a failure, written stays 0.
    if (bytes.empty()) {
        return kFtOk;
    }
    const int result =
        ftdi_write_data(device->context.get(), bytes.data(), static_cast<int>(bytes.size()));
    if (result < 0) {
        return kFtIoError;
    }
    written = result;
    return kFtOk;
}

// One look at the converter's input; it answers within its latency time, with or without data.
FtStatus LibftdiApi::Poll(Device& device) {
    // Takes up to kPollChunk bytes per look; a time-out counts as a look that brought nothing.
    std::array<std::uint8_t, kPollChunk> chunk{};
    const int result = ftdi_read_data(device.context.get(), chunk.data(), kPollChunk);
    if (result == LIBUSB_ERROR_TIMEOUT) {
        return kFtOk;
    }
    if (result < 0) {
        return kFtIoError;
    }
    // result may be 0, and the new bytes are appended after any not read yet, so their order is
    // kept.
    device.received.insert(device.received.end(), chunk.begin(), chunk.begin() + result);
    return kFtOk;
}

FtStatus LibftdiApi::Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) {
    read = 0;
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    using Clock = std::chrono::steady_clock;
    // The deadline only stops further looks. The buffer is checked before each look, and a look
    // can itself take up to kPollTransferTimeoutMs, so a Read may end up to that much after the
    // deadline.
    const auto deadline = Clock::now() + std::chrono::milliseconds(device->readTimeoutMs);
    while (device->received.size() < bytes.size()) {
        if (const FtStatus status = Poll(*device); status != kFtOk) {
            return status;
        }
        if (Clock::now() >= deadline) {
            break;
        }
    }
    // Asked for 10 with 14 buffered: 10 are handed over and 4 stay for the next Read. With only 6
    // buffered at the deadline, those 6 are returned with status 0.
    const auto count = std::min(bytes.size(), device->received.size());
    const auto end = device->received.begin() + static_cast<std::ptrdiff_t>(count);
    std::copy(device->received.begin(), end, bytes.begin());
    device->received.erase(device->received.begin(), end);
    read = static_cast<int>(count);
    return kFtOk;
}

FtStatus LibftdiApi::QueueStatus(FtHandle handle, int& available) {
    available = 0;
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    // One look comes first, so the count includes what the converter had ready as well as the
    // bytes already buffered.
    if (const FtStatus status = Poll(*device); status != kFtOk) {
        return status;
    }
    available = static_cast<int>(device->received.size());
    return kFtOk;
}

FtStatus LibftdiApi::GetBitMode(FtHandle handle, std::uint8_t& pins) {
    Device* device = Find(handle);
    if (device == nullptr) {
        return kFtInvalidHandle;
    }
    unsigned char value = 0;
    // ftdi_read_pins gives the pin levels at the time of the call.
    const int result = ftdi_read_pins(device->context.get(), &value);
    if (result < 0) {
        return kFtIoError;
    }
    pins = value;
    return kFtOk;
}

FtStatus LibftdiApi::SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    Device* device = Find(handle);
    // mask and mode go to libftdi unchanged, so kFtBitModeCbus and the nibble coding of the mask
    // apply as described where they are declared.
    return device == nullptr ? kFtInvalidHandle
                             : IoStatus(ftdi_set_bitmode(device->context.get(), mask, mode));
}

} // namespace flow
