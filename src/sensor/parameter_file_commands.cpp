/*
 * Runs the parameter-file commands that need no sensor, moving data between a hex file, the code
 * image in DeviceMemory and DialogParameters. Progress goes to the result panel. Each command
 * builds a fresh ParameterFile for its import or export.
 */
#include "sensor/parameter_file_commands.h"

#include "core/main_text_ids.h"
#include "device/parameter_file.h"
#include "device/parameter_transfer.h"
#include "parameters/block_layout.h"
#include "parameters/standard_values.h"

namespace flow {

bool ParameterFileCommands::OpenParameterFile(const std::filesystem::path& name,
                                              const TransferType& type) {
    const std::string label = texts_.LangText(MainTextId::ImportParameters);
    reporter_.ShowStatus(Reporter::kResultPanel, label + name.filename().string());
    if (!ParameterFile(texts_, reporter_, prompts_)
             .ImportHexParameter(name, memory_.CodeImage(), type)) {
        return false;
    }
    reporter_.ShowStatus(Reporter::kResultPanel, label + texts_.LangText(MainTextId::Okay));
    // Unpacks the imported block from the code image into DialogParameters; this is reached only
    // after a successful import.
    MoveMvP(state_.DialogParameters, kUnpack, memory_.CodeImage(), type.block);
    return true;
}

bool ParameterFileCommands::SaveParameterFile(const std::filesystem::path& name,
                                              const TransferType& type) {
    const std::string label = texts_.LangText(MainTextId::ExportParameters);
    reporter_.ShowStatus(Reporter::kResultPanel, label + name.filename().string());
    if (!ParameterFile(texts_, reporter_, prompts_)
             .ExportHexParameter(name, state_.DialogParameters, memory_.CodeImage(), type)) {
        return false;
    }
    reporter_.ShowStatus(Reporter::kResultPanel, label + texts_.LangText(MainTextId::Okay));
    return true;
}

void ParameterFileCommands::SetStandard(const tSensorType& type,
                                        const std::filesystem::path& home) {
    const TransferType transfer = TransferTypeOf(type);
    // The built-in standard values go in first. ALSetStandardExecute then gets a reader for the
    // type's default file (ParDef under home) that imports into the code image.
    SetStandardValues(state_, transfer.block);
    ALSetStandardExecute(
        state_, transfer.block, type.ParDef, home,
        [&](const std::filesystem::path& path) {
            return ParameterFile(texts_, reporter_, prompts_)
                .ImportHexParameter(path, memory_.CodeImage(), transfer);
        },
        memory_.CodeImage(), texts_, reporter_);
}

} // namespace flow
