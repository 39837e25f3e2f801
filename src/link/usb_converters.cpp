/*
 * Wraps each converter call of the FtdiApi layer so that a failing status can be shown in an error
 * dialog and is always handed back unchanged. On these wrappers it builds two jobs: listing the
 * free converters and opening one. Listing reads only counts, descriptions, serial numbers and
 * in-use flags, and turns the error dialogs off first. Opening reads the descriptors, opens the
 * handle, hands it at once to a UsbTransport that closes it when destroyed, applies the line
 * settings in a fixed order and, for a serial number that marks a pin-wired family, sets the CBUS
 * pins. Free helpers classify serial numbers and compute pin bytes, so the same rules serve any
 * later pin change.
 */
#include "link/usb_converters.h"

#include "core/main_text_ids.h"
#include "link/link.h"
#include "link/usb_transport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace flow {

namespace {

constexpr int kBaudRate = 115200;
constexpr std::uint8_t kXon = 0x11;
constexpr std::uint8_t kXoff = 0x13;
constexpr int kWriteTimeoutMs = 1200;
// Listing texts end up in a 50-byte buffer with a forced terminator.
constexpr std::size_t kListTextLength = 49;

// CBUS3 carries the test input: bit 7 of the pin byte makes it an output, bit 3 is its level.
constexpr std::uint8_t kCbus3Output = 0x80;
constexpr std::uint8_t kCbus3Level = 0x08;

// Whole pin bytes for the first generation, written as they stand by PowerPins whatever pins were
// read.
constexpr std::uint8_t kFirstGenerationOn = 0x0C;
constexpr std::uint8_t kFirstGenerationOff = 0x4C;
// CBUS2 an output; its level switches the supply.
constexpr std::uint8_t kPowerOnBits = 0x44;
// kPowerOnBits equals kPowerOutput | kPowerLevel (0x40 | 0x04), so switching on makes CBUS2 an
// output and sets its level in one step.
constexpr std::uint8_t kPowerOutput = 0x40;
constexpr std::uint8_t kPowerLevel = 0x04;

// Texts for the listed failure codes; FtStatusText falls back to the bare number for any other
// code.
constexpr std::array<std::pair<int, std::string_view>, 7> kStatusTexts{{
    {kFtInvalidHandle, " - Invalid Handle..."},
    {kFtDeviceNotFound, " - Device Not Found...."},
    {kFtDeviceNotOpened, " - Device Not Opened..."},
    {kFtIoError, " - General IO Error..."},
    {kFtInsufficientResources, " - Insufficient Resources..."},
    {kFtInvalidParameter, " - Invalid Parameter ..."},
    {kFtNotSupported, " - Not Supported..."},
}};

} // namespace

// For number 2, description "X" and serial "S" this gives "USB2: X / SN: S"; an empty listing text
// leaves its place empty.
std::string UsbPanelText(const UsbConverterInfo& converter) {
    return "USB" + std::to_string(converter.number) + ": " + converter.description +
           " / SN: " + converter.serialNumber;
}

bool HasTestInput(std::string_view serialNumber) {
    return serialNumber.find("9013") != std::string_view::npos;
}

// High sets bit 7 and clears bit 3, and low does the reverse; the other bits pass through. With
// pins 0x44, high gives 0xC4, and 0xC4 set low gives 0x4C.
std::uint8_t TestInputPins(std::uint8_t pins, bool high) {
    if (high) {
        return static_cast<std::uint8_t>((pins | kCbus3Output) & ~kCbus3Level);
    }
    return static_cast<std::uint8_t>((pins & ~kCbus3Output) | kCbus3Level);
}

ConverterFamily ConverterFamilyOf(std::string_view serialNumber) {
    const auto contains = [serialNumber](std::string_view part) {
        return serialNumber.find(part) != std::string_view::npos;
    };
    // The tests run in this order, so a serial number that matches several families is taken as
    // the first one matched: one containing both "9007" and "9013" is first generation, and "9013"
    // wins over "9011" or "9012".
    if (serialNumber == "007_V001" || contains("9007")) {
        return ConverterFamily::FirstGeneration;
    }
    if (HasTestInput(serialNumber)) {
        return ConverterFamily::PowerAndTest;
    }
    if (contains("9011") || contains("9012")) {
        return ConverterFamily::PowerSwitch;
    }
    return ConverterFamily::None;
}

// Outside the first generation only bits 6 and 2 change. On ORs in 0x44; off clears bit 2 and
// keeps bit 6 set, so CBUS2 stays an output driven to the other level. Pins 0xC4 switched off give
// 0xC0.
std::uint8_t PowerPins(ConverterFamily family, std::uint8_t pins, bool on) {
    if (family == ConverterFamily::FirstGeneration) {
        return on ? kFirstGenerationOn : kFirstGenerationOff;
    }
    if (on) {
        return static_cast<std::uint8_t>(pins | kPowerOnBits);
    }
    return static_cast<std::uint8_t>((pins & ~kPowerLevel) | kPowerOutput);
}

// Looks the status up in kStatusTexts; a status not listed there, say 42, becomes " - Error
// 42...".
std::string FtStatusText(int status) {
    const auto* entry = std::find_if(kStatusTexts.begin(), kStatusTexts.end(),
                                     [status](const auto& e) { return e.first == status; });
    if (entry != kStatusTexts.end()) {
        return std::string(entry->second);
    }
    return " - Error " + std::to_string(status) + "...";
}

UsbConverters::UsbConverters(FtdiApi& api, const Texts& texts, Reporter& reporter, Prompts& prompts,
                             Waiter& waiter)
    : api_(api), texts_(texts), reporter_(reporter), prompts_(prompts), waiter_(waiter) {}

// The status is returned unchanged whether or not a dialog was shown, so each caller decides what
// a failure means; kFtOk never shows a dialog.
FtStatus UsbConverters::Checked(std::string_view label, FtStatus status) {
    if (status != kFtOk && FtErrorDialogs) {
        prompts_.Ask(PromptKind::Error, std::string(label) + FtStatusText(status),
                     PromptButtons::Ok);
    }
    return status;
}

// A failed listing leaves no text rather than the previous converter's, which would otherwise
// be shown (and checked for the converter family) as this one's.
FtStatus UsbConverters::ListText(std::string_view label, FtStatus status, std::string& text) {
    // A longer listing text is cut to 49 characters, so a 60-character text becomes 49; a shorter
    // one is kept whole.
    if (status == kFtOk) {
        text.resize(std::min(text.size(), kListTextLength));
    } else {
        text.clear();
    }
    return Checked(label, status);
}

// count is zeroed before the call and again on failure, so after a failed count the scan's loop
// runs no times instead of running over whatever the layer left in count.
FtStatus UsbConverters::GetFTDeviceCount(int& count) {
    count = 0;
    const FtStatus status = api_.DeviceCount(count);
    if (status != kFtOk) {
        count = 0;
    }
    return Checked("GetFTDeviceCount", status);
}

FtStatus UsbConverters::GetFTDeviceSerialNo(int index, std::string& text) {
    return ListText("GetFTDeviceSerialNo", api_.DeviceSerialNumber(index, text), text);
}

FtStatus UsbConverters::GetFTDeviceDescription(int index, std::string& text) {
    return ListText("GetFTDeviceDescription", api_.DeviceDescription(index, text), text);
}

FtStatus UsbConverters::GetFTDeviceInUse(int index, bool& inUse) {
    inUse = false;
    return Checked("GetFTDeviceInUse", api_.DeviceInUse(index, inUse));
}

FtStatus UsbConverters::FT_Open(int index, FtHandle& handle) {
    handle = kNoFtHandle;
    return Checked("FT_Open", api_.Open(index, handle));
}

void UsbConverters::FT_Close(FtHandle handle) {
    api_.Close(handle);
}

FtStatus UsbConverters::FT_Purge(FtHandle handle) {
    return Checked("FT_Purge RX", api_.PurgeReceive(handle));
}

FtStatus UsbConverters::FT_ClrRts(FtHandle handle) {
    return Checked("FT_ClrRTS", api_.ClearRts(handle));
}

FtStatus UsbConverters::FT_ClrDtr(FtHandle handle) {
    return Checked("FT_ClrDTR", api_.ClearDtr(handle));
}

FtStatus UsbConverters::FT_SetBaudRate(FtHandle handle, int baudRate) {
    return Checked("FT_SetBaudRate", api_.SetBaudRate(handle, baudRate));
}

FtStatus UsbConverters::FT_SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength,
                                                  std::uint8_t stopBits, std::uint8_t parity) {
    return Checked("FT_SetDataCharacteristics",
                   api_.SetDataCharacteristics(handle, wordLength, stopBits, parity));
}

FtStatus UsbConverters::FT_SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                                          std::uint8_t xoff) {
    return Checked("FT_SetFlowControl", api_.SetFlowControl(handle, mode, xon, xoff));
}

FtStatus UsbConverters::FT_SetTimeouts(FtHandle handle, int readMs, int writeMs) {
    return Checked("FT_SetTimeouts", api_.SetTimeouts(handle, readMs, writeMs));
}

FtStatus UsbConverters::FT_Write(FtHandle handle, std::span<const std::uint8_t> bytes,
                                 int& written) {
    written = 0;
    return Checked("FT_Write", api_.Write(handle, bytes, written));
}

FtStatus UsbConverters::FT_Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read) {
    read = 0;
    return Checked("FT_Read", api_.Read(handle, bytes, read));
}

FtStatus UsbConverters::FT_GetQueueStatus(FtHandle handle, int& available) {
    available = 0;
    return Checked("FT_GetQueueStatus", api_.QueueStatus(handle, available));
}

FtStatus UsbConverters::FT_GetBitMode(FtHandle handle, std::uint8_t& pins) {
    return Checked("FT_GetBitMode ", api_.GetBitMode(handle, pins));
}

FtStatus UsbConverters::FT_SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode) {
    return Checked("FT_SetBitMode ", api_.SetBitMode(handle, mask, mode));
}

std::vector<UsbConverterInfo> UsbConverters::ScanUsbConverters() {
    // Switched off before the first call, so neither the listing's own failures nor those of any
    // later call show a dialog; nothing in this class switches it back on.
    FtErrorDialogs = false;
    std::vector<UsbConverterInfo> found;
    int count = 0;
    GetFTDeviceCount(count);
    // Counting down, as the menu is built by inserting at the top.
    for (int number = count; number >= 1; --number) {
        // number runs from count down to 1, while the layer is asked with the 0-based index number
        // - 1; with three converters the loop visits 3, 2, 1.
        UsbConverterInfo converter{number, {}, {}};
        GetFTDeviceDescription(number - 1, converter.description);
        GetFTDeviceSerialNo(number - 1, converter.serialNumber);
        // A converter that cannot be told free stays off the list too.
        bool inUse = true;
        // The call must succeed and answer false. GetFTDeviceInUse resets inUse to false before
        // asking, so it is the status check that keeps a failed query off the list.
        if (GetFTDeviceInUse(number - 1, inUse) == kFtOk && !inUse) {
            reporter_.ShowStatus(Reporter::kInterfacePanel, UsbPanelText(converter),
                                 ReportKind::Detail);
            found.push_back(std::move(converter));
        }
    }
    // Undoes the descending visit, so three converters come back as 1, 2, 3.
    std::reverse(found.begin(), found.end());
    return found;
}

// Every setting must hold: a converter left at another baud rate or with flow control would
// garble every exchange while the program believed the link was up.
bool UsbConverters::Configure(FtHandle handle) {
    // The read time-out given to the converter is kUsbReadTimeouts.totalConstantMs, 1200 ms, the
    // same bound UsbTransport::Read waits for. The write time-out is kWriteTimeoutMs.
    const std::array<std::function<FtStatus()>, 6> steps{
        [&] { return FT_SetBaudRate(handle, kBaudRate); },
        [&] { return FT_SetDataCharacteristics(handle, kFtBits8, kFtStopBits1, kFtParityNone); },
        [&] { return FT_SetFlowControl(handle, kFtFlowNone, kXon, kXoff); },
        [&] { return FT_SetTimeouts(handle, kUsbReadTimeouts.totalConstantMs, kWriteTimeoutMs); },
        [&] { return FT_ClrDtr(handle); },
        [&] { return FT_ClrRts(handle); },
    };
    // std::all_of stops at the first step that fails, so later settings are not attempted, and the
    // order of the array is the order in which the converter receives them.
    return std::all_of(steps.begin(), steps.end(),
                       [](const auto& step) { return step() == kFtOk; });
}

UsbOpenResult UsbConverters::OpenUsbConverter(int number) {
    UsbConverterInfo converter{number, {}, {}};
    // Any number of 0 or less maps to index -1; number 1 maps to index 0.
    const int index = number > 0 ? number - 1 : -1;
    const auto openFailed = [&] {
        reporter_.ShowStatus(Reporter::kInterfacePanel,
                             "USB" + std::to_string(number) + ": " +
                                 texts_.LangText(MainTextId::OpenFailed),
                             ReportKind::Error);
    };
    // Both texts are read before opening. A failed read leaves them empty, and an empty serial
    // number gives family None below, so no pins are set.
    GetFTDeviceDescription(index, converter.description);
    GetFTDeviceSerialNo(index, converter.serialNumber);
    FtHandle handle = kNoFtHandle;
    // Nothing is owned yet, so a failed open only reports and returns an empty result.
    if (FT_Open(index, handle) != kFtOk) {
        openFailed();
        return {};
    }
    // From here on the transport owns the handle and closes it on every way out.
    auto transport = std::make_unique<UsbTransport>(*this, handle, converter.serialNumber, waiter_);
    // A failed setting returns while transport is still in scope, so its destructor closes the
    // handle before the caller sees the empty result.
    if (!Configure(handle)) {
        openFailed();
        return {};
    }
    const ConverterFamily family = ConverterFamilyOf(converter.serialNumber);
    // Family None skips the pins. A pin failure goes to the message window, not to panel 0.
    if (family != ConverterFamily::None && !SetOpeningPins(handle, family)) {
        reporter_.AddMessage(texts_.LangText(MainTextId::UsbIoError), ReportKind::Error);
        return {};
    }
    UsbOpenResult result;
    // The flags mirror what SetOpeningPins wrote: supply on for every pin-wired family, and the
    // test input high only for PowerAndTest.
    result.supplyOn = family != ConverterFamily::None;
    result.testInputHigh = family == ConverterFamily::PowerAndTest;
    reporter_.ShowStatus(Reporter::kInterfacePanel, UsbPanelText(converter), ReportKind::Detail);
    result.transport = std::move(transport);
    return result;
}

// The pins after the reset of opening: the supply on, a test input high, the rest as read.
bool UsbConverters::SetOpeningPins(FtHandle handle, ConverterFamily family) {
    std::uint8_t pins = 0;
    // The first generation writes a fixed byte, so its pins are not read.
    if (family != ConverterFamily::FirstGeneration && FT_GetBitMode(handle, pins) != kFtOk) {
        return false;
    }
    // For PowerAndTest with pins read as 0x00, PowerPins gives 0x44 and TestInputPins then gives
    // 0xC4.
    pins = PowerPins(family, pins, true);
    if (family == ConverterFamily::PowerAndTest) {
        pins = TestInputPins(pins, true);
    }
    // The computed byte is passed as the mask argument, together with the CBUS bit mode.
    return FT_SetBitMode(handle, pins, kFtBitModeCbus) == kFtOk;
}

} // namespace flow
