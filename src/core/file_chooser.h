#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace flow {

// Open and save dialogs. `filter` is the text table's filter text; `dir` is the folder the dialog
// opens in, or a file in it that the dialog shows chosen. A save dialog appends `defaultExt` (no
// dot; none when empty) to a name typed without an extension before it asks about overwriting.
// Nothing means cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::filesystem::path> OpenFileName(std::string_view title,
                                                              std::string_view filter,
                                                              const std::filesystem::path& dir) = 0;
    virtual std::optional<std::filesystem::path>
    SaveFileName(std::string_view title, std::string_view filter, const std::filesystem::path& dir,
                 std::string_view suggestedName, std::string_view defaultExt) = 0;
    // A save dialog for a file that new lines are appended to: nothing is replaced, so it asks
    // no question about it.
    virtual std::optional<std::filesystem::path> AppendFileName(std::string_view title,
                                                                std::string_view filter,
                                                                const std::filesystem::path& dir,
                                                                std::string_view suggestedName,
                                                                std::string_view defaultExt) {
        return SaveFileName(title, filter, dir, suggestedName, defaultExt);
    }
};

// A file named beforehand (on the command line) stands in for every dialog; none cancels them.
class NamedFileChooser final : public FileChooser {
public:
    explicit NamedFileChooser(std::optional<std::filesystem::path> name) : name_(std::move(name)) {}
    std::optional<std::filesystem::path>
    OpenFileName(std::string_view /*title*/, std::string_view /*filter*/,
                 const std::filesystem::path& /*dir*/) override {
        return name_;
    }
    std::optional<std::filesystem::path> SaveFileName(std::string_view /*title*/,
                                                      std::string_view /*filter*/,
                                                      const std::filesystem::path& /*dir*/,
                                                      std::string_view /*suggestedName*/,
                                                      std::string_view /*defaultExt*/) override {
        return name_;
    }

private:
    std::optional<std::filesystem::path> name_;
};

} // namespace flow
