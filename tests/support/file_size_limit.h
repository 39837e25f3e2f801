#pragma once

#include <csignal>
#include <sys/resource.h>

namespace flow::test {

// While it lives, no file of this process (or of the programs it starts) can grow beyond
// `bytes`: a write past the limit fails as a full disk would, in the middle of a file, and
// for any user, root included.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace flow::test
