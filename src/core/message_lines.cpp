/*
 * Appends message-window lines, dropping all earlier lines once more than kClearAbove stand and
 * adding the warning right after line kWarnAt.
 */
#include "core/message_lines.h"

namespace flow {

bool MessageLines::Add(const std::string& text, const std::string& warning,
                       const std::string& cleared) {
    const bool clear = lines_.size() > kClearAbove;
    if (clear) {
        lines_.clear();
        lines_.push_back(cleared);
    }
    lines_.push_back(text);
    if (lines_.size() == kWarnAt) {
        lines_.push_back(warning);
    }
    return clear;
}

} // namespace flow
