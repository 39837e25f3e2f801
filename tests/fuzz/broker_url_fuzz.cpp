// Feeds arbitrary text to the broker URL reader (from the command line, MONITOR.INI or the
// window's dialog). What it accepts must come back the same through its full form.
#include "publish/broker_url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<flow::BrokerUrl> url = flow::ParseBrokerUrl(text);
    if (url && flow::ParseBrokerUrl(url->Text()) != url) {
        std::abort();
    }
    return 0;
}
