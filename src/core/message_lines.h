#pragma once

#include <string>
#include <vector>

namespace flow {

// The lines of the message window. It warns once when the window fills up and clears itself
// before it grows past 20001 lines, so a long session cannot exhaust memory.
class MessageLines {
public:
    static constexpr std::size_t kWarnAt = 10000;
    static constexpr std::size_t kClearAbove = 20000;

    // Appends `text`; `warning` and `cleared` are the texts of the two notices in the current
    // language. Returns true when the lines were cleared first.
    bool Add(const std::string& text, const std::string& warning, const std::string& cleared);
    void Clear() { lines_.clear(); }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

} // namespace flow
