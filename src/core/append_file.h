#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace flow {

// A file that whole lines are appended to, created when missing. An append that fails (a full
// disk, a size limit) is cut back to where it began, so the file always ends with a whole line.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `file` at its end, in place of whatever was open.
    std::error_code Open(const std::filesystem::path& file);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Hands all of `bytes` to the system; on failure the file is as it was before.
    std::error_code Append(std::string_view bytes);

private:
    int fd_ = -1;
};

} // namespace flow
