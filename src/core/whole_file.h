#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace flow {

// A file written whole: the content goes to a new file beside the target and is renamed over the
// target only once it is complete and on the disk. A full disk, a crash or a refused folder
// therefore leaves the old file exactly as it was, and a reader never sees half a file. The
// temporary file is removed unless committed.
class WholeFile {
public:
    // Creates the temporary file in the target's folder (a symbolic link is followed, so the file
    // it names is the one replaced). Whether that worked: `error()`.
    explicit WholeFile(std::filesystem::path target);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Why the temporary file could not be created; empty when it was.
    std::error_code error() const { return error_; }
    // The temporary file, for writers that open a path themselves.
    const std::filesystem::path& tempPath() const { return temp_; }

    // Writes all of `bytes` to the temporary file.
    std::error_code Write(std::string_view bytes);
    // Puts the temporary file on the disk and renames it over the target. Returns the first
    // failure of this file: an earlier one leaves the target alone.
    std::error_code Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::error_code error_;
    int fd_ = -1;
    bool committed_ = false;
};

// Replaces `file` with `bytes` through a `WholeFile`; empty on success, else the reason.
std::error_code WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Copies `from` over `to` through a `WholeFile`; empty on success, else the reason.
std::error_code CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether `error` says the file could not be made where it was asked for (no such folder, no
// permission, a read-only disk), as against a failure while it was written.
bool IsRefusal(std::error_code error);

} // namespace flow
