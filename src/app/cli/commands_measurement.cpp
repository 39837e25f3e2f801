#include "cli/cli_context.h"

namespace flow::cli {

std::span<const Command> MeasurementCommands() {
    return {};
}

} // namespace flow::cli
