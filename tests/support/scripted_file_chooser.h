#pragma once

#include "core/file_chooser.h"

#include <deque>
#include <string>
#include <vector>

namespace flow::test {

// Hands out scripted file names in order; with the script used up, the dialog is cancelled.
class ScriptedFileChooser final : public FileChooser {
public:
    void Script(std::optional<std::filesystem::path> name) { names_.push_back(std::move(name)); }

    std::optional<std::filesystem::path> OpenFileName(std::string_view title,
                                                      std::string_view filter,
                                                      const std::filesystem::path& dir) override;
    std::optional<std::filesystem::path> SaveFileName(std::string_view title,
                                                      std::string_view filter,
                                                      const std::filesystem::path& dir,
                                                      std::string_view suggestedName) override;

    const std::vector<std::string>& titles() const { return titles_; }

private:
    std::optional<std::filesystem::path> Next(std::string_view title);

    std::deque<std::optional<std::filesystem::path>> names_;
    std::vector<std::string> titles_;
};

} // namespace flow::test
