// Feeds arbitrary bytes to the credentials file reader. What it accepts must come back the same
// when written in the file's own form.
#include "publish/credentials.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > flow::kMaxCredentialsFileSize) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<flow::Credentials> credentials = flow::ParseCredentials(text);
    if (!credentials) {
        return 0;
    }
    const std::string again =
        "USER=" + credentials->user + "\nPASSWORD=" + credentials->password + "\n";
    if (flow::ParseCredentials(again) != credentials) {
        std::abort();
    }
    return 0;
}
