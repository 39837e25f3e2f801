/*
 * Records every dialog it is asked to open and answers from a queue of scripted names;
 * OpenFileName and SaveFileName both go through Next, and an empty queue means the dialog was
 * cancelled.
 */
#include "scripted_file_chooser.h"

namespace flow::test {

std::optional<std::filesystem::path> ScriptedFileChooser::Next(Dialog dialog) {
    titles_.push_back(dialog.title);
    dialogs_.push_back(std::move(dialog));
    // A scripted entry may itself be nullopt, so a cancel can be scripted between names.
    if (names_.empty()) {
        return std::nullopt;
    }
    auto name = names_.front();
    names_.pop_front();
    return name;
}

std::optional<std::filesystem::path>
ScriptedFileChooser::OpenFileName(std::string_view title, std::string_view /*filter*/,
                                  const std::filesystem::path& dir) {
    return Next({std::string(title), dir, {}});
}

std::optional<std::filesystem::path>
ScriptedFileChooser::SaveFileName(std::string_view title, std::string_view /*filter*/,
                                  const std::filesystem::path& dir, std::string_view suggestedName,
                                  std::string_view defaultExt) {
    // A save dialog is recorded as starting at dir joined with the suggested name.
    auto name =
        Next({std::string(title), dir / std::string(suggestedName), std::string(defaultExt)});
    // Example: scripted "out" with defaultExt ".csv" becomes "out.csv"; "out.txt" keeps its own
    // extension.
    if (name && !defaultExt.empty() && !name->has_extension()) {
        name->replace_extension(std::string(defaultExt));
    }
    return name;
}

} // namespace flow::test
