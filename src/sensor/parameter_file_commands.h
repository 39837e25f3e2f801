#pragma once

#include "core/prompts.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "device/mem_images.h"
#include "device/transfer_type.h"
#include "parameters/parameter_state.h"
#include "sensor/sensor_types.h"

#include <filesystem>

namespace flow {

// The commands of the settings page that need no sensor, for the window and flowmon alike: the
// standard values, and a parameter file into or out of DialogParameters, with their status lines.
class ParameterFileCommands {
public:
    ParameterFileCommands(const Texts& texts, Reporter& reporter, Prompts& prompts,
                          DeviceMemory& memory, ParameterState& state)
        : texts_(texts), reporter_(reporter), prompts_(prompts), memory_(memory), state_(state) {}

    // The chosen file into the dialog record, which changes only when the file was read whole
    // and was made for the type. The caller redraws the pages either way.
    bool OpenParameterFile(const std::filesystem::path& name, const TransferType& type);
    // The dialog record into the chosen file.
    bool SaveParameterFile(const std::filesystem::path& name, const TransferType& type);
    // ALSetStandardExecute for the type: its default parameter file looked up under `home`, else
    // the built-in values.
    void SetStandard(const tSensorType& type, const std::filesystem::path& home);

private:
    const Texts& texts_;
    Reporter& reporter_;
    Prompts& prompts_;
    DeviceMemory& memory_;
    ParameterState& state_;
};

} // namespace flow
