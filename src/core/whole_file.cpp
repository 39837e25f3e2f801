#include "core/whole_file.h"

#include "core/format.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace flow {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// How often another name is tried when a temporary name is taken already.
constexpr int kNameAttempts = 100;

} // namespace

WholeFile::WholeFile(std::filesystem::path target) : target_(std::move(target)) {
    std::error_code ignored;
    if (std::filesystem::is_symlink(target_, ignored)) {
        target_ = std::filesystem::weakly_canonical(target_, ignored);
    }
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    // Renaming could replace a file the user protected against writing; writing in place would
    // not have, so neither does this.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        error_ = LastError();
        return;
    }
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = "." + target_.filename().string() +
                                 Format(".%06x.tmp", static_cast<unsigned>(random() & 0xFFFFFFu));
        temp_ = target_.parent_path() / name;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        error_ = LastError();
        temp_.clear();
        return;
    }
    if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) {
        error_ = LastError();
    }
}

WholeFile::~WholeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temp_.empty()) {
        ::unlink(temp_.c_str());
    }
}

std::error_code WholeFile::Write(std::string_view bytes) {
    if (error_) {
        return error_;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return error_ = LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code WholeFile::Commit() {
    if (error_) {
        return error_;
    }
    // The descriptor still names the temporary file when a writer that opens paths itself has
    // truncated and filled it, so this puts that writer's bytes on the disk too.
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0) {
        error_ = LastError();
        ::close(fd);
        return error_;
    }
    if (::close(fd) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        return error_ = LastError();
    }
    committed_ = true;
    // The rename itself reaches the disk with the folder; the new file is in place either way.
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::error_code WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    WholeFile out(file);
    if (const std::error_code error = out.Write(bytes)) {
        return error;
    }
    return out.Commit();
}

std::error_code CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::make_error_code(std::errc::io_error);
    }
    return WriteWholeFile(to, bytes);
}

bool IsRefusal(std::error_code error) {
    static constexpr std::errc kRefusals[] = {
        std::errc::permission_denied,     std::errc::operation_not_permitted,
        std::errc::read_only_file_system, std::errc::no_such_file_or_directory,
        std::errc::not_a_directory,       std::errc::is_a_directory,
    };
    for (const std::errc refusal : kRefusals) {
        if (error == refusal) {
            return true;
        }
    }
    return false;
}

} // namespace flow
