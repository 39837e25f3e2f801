#include "cli/cli_context.h"

namespace flow::cli {

std::span<const Command> SensorCommands() {
    return {};
}

} // namespace flow::cli
