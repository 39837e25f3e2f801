#include "core/append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace flow {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

} // namespace

AppendFile::~AppendFile() {
    Close();
}

std::error_code AppendFile::Open(const std::filesystem::path& file) {
    Close();
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ < 0 ? LastError() : std::error_code{};
}

void AppendFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::error_code AppendFile::Append(std::string_view bytes) {
    if (fd_ < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    struct stat before {};
    if (::fstat(fd_, &before) != 0) {
        return LastError();
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            const std::error_code error = LastError();
            // What went out of this append ends in a part of a line. A device cannot be cut
            // back; a file that cannot be cut either still has the reason worth reporting.
            if (S_ISREG(before.st_mode)) {
                [[maybe_unused]] const int cut = ::ftruncate(fd_, before.st_size);
            }
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace flow
