#include "cli/cli_context.h"

namespace flow::cli {

std::span<const Command> ParameterCommands() {
    return {};
}

} // namespace flow::cli
