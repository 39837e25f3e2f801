#pragma once

#include "core/file_chooser.h"

#include <deque>
#include <string>
#include <vector>

namespace flow::test {

// Hands out scripted file names in order; with the script used up, the dialog is cancelled. A
// save dialog appends its default extension to a scripted name without one, as a dialog does.
class ScriptedFileChooser final : public FileChooser {
public:
    // One dialog as it was opened.
    struct Dialog {
        std::string title;
        std::filesystem::path start; // the folder or file it opened at
        std::string defaultExt;
    };

    void Script(std::optional<std::filesystem::path> name) { names_.push_back(std::move(name)); }

    std::optional<std::filesystem::path> OpenFileName(std::string_view title,
                                                      std::string_view filter,
                                                      const std::filesystem::path& dir) override;
    std::optional<std::filesystem::path>
    SaveFileName(std::string_view title, std::string_view filter, const std::filesystem::path& dir,
                 std::string_view suggestedName, std::string_view defaultExt) override;

    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<Dialog>& dialogs() const { return dialogs_; }

private:
    std::optional<std::filesystem::path> Next(Dialog dialog);

    std::deque<std::optional<std::filesystem::path>> names_;
    std::vector<std::string> titles_;
    std::vector<Dialog> dialogs_;
};

} // namespace flow::test
