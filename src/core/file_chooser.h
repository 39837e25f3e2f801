#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace flow {

// Open and save dialogs. `filter` is the text table's filter text; nothing means cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::filesystem::path> OpenFileName(std::string_view title,
                                                              std::string_view filter,
                                                              const std::filesystem::path& dir) = 0;
    virtual std::optional<std::filesystem::path> SaveFileName(std::string_view title,
                                                              std::string_view filter,
                                                              const std::filesystem::path& dir,
                                                              std::string_view suggestedName) = 0;
};

} // namespace flow
