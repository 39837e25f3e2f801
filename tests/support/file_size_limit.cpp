#include "file_size_limit.h"

namespace flow::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // The limit otherwise ends the process with SIGXFSZ; ignored, the write fails with EFBIG.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace flow::test
