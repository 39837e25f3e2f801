#pragma once

#include "core/prompts.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "core/waiter.h"
#include "link/ftdi_api.h"
#include "link/transport.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

// A converter that a scan could open.
struct UsbConverterInfo {
    int number = 0; // 1-based: the interface "USB" + number
    std::string description;
    std::string serialNumber;
};

// What status panel 0 shows for a converter: "USB1: <description> / SN: <serial>".
std::string UsbPanelText(const UsbConverterInfo& converter);

// Converters whose serial number contains "9013" drive the sensor's test input on CBUS3.
bool HasTestInput(std::string_view serialNumber);

// The pin byte that drives the test input high (CBUS3 an output, driven low) or low (CBUS3 an
// input), the other pins as read.
std::uint8_t TestInputPins(std::uint8_t pins, bool high);

// How a converter family wires the sensor's supply and test input to its CBUS pins.
enum class ConverterFamily {
    None,            // no converter in use, or one without these pins
    FirstGeneration, // "007_V001" or "...9007": fixed pin bytes
    PowerSwitch,     // "...9011", "...9012": CBUS2 switches the supply
    PowerAndTest,    // "...9013": as PowerSwitch, and CBUS3 drives the test input
};

ConverterFamily ConverterFamilyOf(std::string_view serialNumber);

// The pin byte that switches the supply, from the pins as read (first generation: ignored).
std::uint8_t PowerPins(ConverterFamily family, std::uint8_t pins, bool on);

// How a converter status reads after the call's label: " - Device Not Found....".
std::string FtStatusText(int status);

struct UsbOpenResult {
    // Empty when the converter could not be opened and set up (already reported).
    std::unique_ptr<Transport> transport;
    // The converter switches the sensor's supply and has switched it on.
    bool supplyOn = false;
    // The converter drives a test input and has set it high: the indicator shows "H".
    bool testInputHigh = false;
};

// The converter calls as the program makes them, each under its fixed label: a failing call is
// shown in an error dialog while FtErrorDialogs holds, and its status returned. On top of them
// the USB part of the interface scan and the opening of one converter.
class UsbConverters {
public:
    UsbConverters(FtdiApi& api, const Texts& texts, Reporter& reporter, Prompts& prompts,
                  Waiter& waiter);

    FtStatus GetFTDeviceCount(int& count);
    // The texts are cut at 49 characters; a failed call leaves them empty.
    FtStatus GetFTDeviceSerialNo(int index, std::string& text);
    FtStatus GetFTDeviceDescription(int index, std::string& text);
    // Whether another program holds the converter; nothing is opened to find out.
    FtStatus GetFTDeviceInUse(int index, bool& inUse);
    FtStatus FT_Open(int index, FtHandle& handle);
    // Failures to close are of no interest to anyone: the device is gone either way.
    void FT_Close(FtHandle handle);
    // Receive buffer only.
    FtStatus FT_Purge(FtHandle handle);
    FtStatus FT_ClrRts(FtHandle handle);
    FtStatus FT_ClrDtr(FtHandle handle);
    FtStatus FT_SetBaudRate(FtHandle handle, int baudRate);
    FtStatus FT_SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength,
                                       std::uint8_t stopBits, std::uint8_t parity);
    FtStatus FT_SetFlowControl(FtHandle handle, std::uint16_t mode, std::uint8_t xon,
                               std::uint8_t xoff);
    FtStatus FT_SetTimeouts(FtHandle handle, int readMs, int writeMs);
    FtStatus FT_Write(FtHandle handle, std::span<const std::uint8_t> bytes, int& written);
    FtStatus FT_Read(FtHandle handle, std::span<std::uint8_t> bytes, int& read);
    FtStatus FT_GetQueueStatus(FtHandle handle, int& available);
    FtStatus FT_GetBitMode(FtHandle handle, std::uint8_t& pins);
    FtStatus FT_SetBitMode(FtHandle handle, std::uint8_t mask, std::uint8_t mode);

    // The converters no other program holds now, ascending, from their descriptors alone:
    // none is opened, so none is reset or taken from the program that uses it. Each one found
    // is shown on panel 0. Ends the error dialogs for good.
    std::vector<UsbConverterInfo> ScanUsbConverters();

    // Opens "USB" + number at 115200 baud, 8N1, no flow control. Opening resets the chip, so
    // the pins of a converter that powers the sensor are then set as the program shows them:
    // supply on and a test input high. Failures are reported on panel 0 (or, for the pins, in
    // the message window).
    UsbOpenResult OpenUsbConverter(int number);

    // Error dialogs for failing calls; only until the first scan.
    bool FtErrorDialogs = true;

private:
    FtStatus Checked(std::string_view label, FtStatus status);
    FtStatus ListText(std::string_view label, FtStatus status, std::string& text);
    bool Configure(FtHandle handle);
    bool SetOpeningPins(FtHandle handle, ConverterFamily family);

    FtdiApi& api_;
    const Texts& texts_;
    Reporter& reporter_;
    Prompts& prompts_;
    Waiter& waiter_;
};

} // namespace flow
