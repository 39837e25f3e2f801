#pragma once

#include "cli/cli_context.h"

#include "core/flow_units.h"
#include "device/mem_images.h"
#include "device/transfer_type.h"
#include "parameters/parameter_controls.h"
#include "parameters/parameter_state.h"
#include "parameters/standard_values.h"
#include "sensor/parameter_file_commands.h"
#include "sensor/sensor_types.h"

#include <filesystem>

namespace flow::cli {

// What the parameter commands work with: the type table with its selected type, the memory
// images and the three parameter records.
struct ParameterSession {
    explicit ParameterSession(Context& context) : types(context.Types()) {}

    // The selected type and its built-in standard values.
    void Load() {
        type = TransferTypeOf(types.CurrentType);
        SetStandardValues(state, type.block);
    }
    DisplayContext Display(const Context& context) const {
        const FlowUnit& unit = FlowUnitByTag(context.settings.flowUnitTag);
        return DisplayContext{type.block, unit.flowFactor, unit.volumeFactor};
    }
    ParameterFileCommands Commands(Context& context) {
        return ParameterFileCommands(context.texts, context.reporter, context.prompts, memory,
                                     state);
    }
    bool Open(Context& context, const std::filesystem::path& name) {
        return Commands(context).OpenParameterFile(name, type);
    }
    bool Save(Context& context, const std::filesystem::path& name) {
        return Commands(context).SaveParameterFile(name, type);
    }
    void StandardValues(Context& context) {
        Commands(context).SetStandard(types.CurrentType, context.home.data);
    }
    // What drawing the pages does to the dialog record.
    void UpdateDialog(Context& context) {
        ClearAbsentFields(state.DialogParameters, type.block);
        NormaliseDialogParameters(state.DialogParameters, type.block, context.texts);
    }

    SensorTypes& types;
    TransferType type;
    DeviceMemory memory;
    ParameterState state;
};

} // namespace flow::cli
