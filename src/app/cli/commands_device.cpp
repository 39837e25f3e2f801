#include "cli/cli_context.h"

namespace flow::cli {

std::span<const Command> DeviceCommands() {
    return {};
}

} // namespace flow::cli
