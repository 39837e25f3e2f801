#include "scripted_file_chooser.h"

namespace flow::test {

std::optional<std::filesystem::path> ScriptedFileChooser::Next(std::string_view title) {
    titles_.emplace_back(title);
    if (names_.empty()) {
        return std::nullopt;
    }
    auto name = names_.front();
    names_.pop_front();
    return name;
}

std::optional<std::filesystem::path>
ScriptedFileChooser::OpenFileName(std::string_view title, std::string_view /*filter*/,
                                  const std::filesystem::path& /*dir*/) {
    return Next(title);
}

std::optional<std::filesystem::path>
ScriptedFileChooser::SaveFileName(std::string_view title, std::string_view /*filter*/,
                                  const std::filesystem::path& /*dir*/,
                                  std::string_view /*suggestedName*/) {
    return Next(title);
}

} // namespace flow::test
