#pragma once

#include "core/prompts.h"
#include "device/boot_loader.h"
#include "device/mem_images.h"
#include "device/memory_left.h"
#include "device/transfer_type.h"
#include "link/link.h"
#include "parameters/parameter_state.h"

#include <cstdint>
#include <functional>

namespace flow {

// Write selections: the groups of the block that a write takes from the dialog.
namespace WriteSelection {
inline constexpr std::uint8_t WithoutCalibration = 1;
inline constexpr std::uint8_t OutputCalibration = 2;
inline constexpr std::uint8_t FlowCalibration = 4;
inline constexpr std::uint8_t Linearisation = 8;
inline constexpr std::uint8_t WithCalibration = 15;
} // namespace WriteSelection

// The buttons that start a write.
enum class WriteSender { Plain, BTSetCalTab, BTSetCalFlow, BTSetCalCurr, BTSetCalCurrT };
std::uint8_t WriteSelectionFor(WriteSender sender, bool includedCal);

// Restart wait after a transfer, and the pause of the boot loader's restart.
inline constexpr int kRestartWaitMs = 1000;

// Brings the sensor into its boot loader (STOP first), identifies the boot loader and checks its
// boot sector against the type's: a sensor of another type or firmware is told with text 335
// and restarted.
bool StartReadWrite(Link& link, DeviceMemory& memory, Prompts& prompts, std::uint8_t address,
                    std::int32_t acb, const StopAction& ALStop);

// What the front end does around a transfer.
struct TransferHooks {
    StopAction ALStop;                         // ends a running measurement
    std::function<void()> TestFocusChanged;    // takes over the edit that has the focus
    std::function<void()> UpdateDialog;        // redraws the pages
    std::function<void(bool)> SerialModeItems; // enables the three parameter actions
    LeftInSensorChanged MemoryLeft;            // a write moved on to another state
};

// Read, write and verify of the parameter block through the boot loader.
class ParameterTransfer {
public:
    ParameterTransfer(Link& link, DeviceMemory& memory, ParameterState& state, Prompts& prompts,
                      TransferHooks hooks = {})
        : link_(link), memory_(memory), state_(state), prompts_(prompts), hooks_(std::move(hooks)) {
    }

    TransferType type;
    std::uint8_t address = 1;

    bool StartReadWrite();
    // The block into TransferParameters, merged by `mask`; a wrong checksum asks whether to go on.
    bool ReadParameters(std::uint8_t mask);
    // The groups of `selection` from DialogParameters, the rest as the sensor holds it.
    bool WriteParameters(std::uint8_t selection);
    // The sensor holds the dialog's values; calibration values and the checksum byte aside.
    bool VerifyParameter();

    bool ALReadParameterExecute();
    // Plain writes (selections 1 and 15) ask first; the calibration writes do not. A write that
    // fails after the boot entry closes with the line of what it left in the sensor.
    bool ALWriteParameterExecute(std::uint8_t selection);
    bool ALVerifyParameterExecute();

    void EnableSerialModeItems(bool enabled);
    bool SerialModeItemsEnabled() const { return itemsEnabled_; }
    // What the last write left in the sensor.
    LeftInSensor Left() const { return left_; }

private:
    bool BlockInImage();
    std::int32_t BlockEnd() const { return type.block.acp + type.block.psize - 1; }
    std::string Text(int id) const { return link_.texts().LangText(id); }
    void Report(const std::string& text);
    bool Restart();
    void Leave(LeftInSensor left);
    void Call(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }

    Link& link_;
    DeviceMemory& memory_;
    ParameterState& state_;
    Prompts& prompts_;
    TransferHooks hooks_;
    bool itemsEnabled_ = true;
    LeftInSensor left_ = LeftInSensor::Unchanged;
};

} // namespace flow
