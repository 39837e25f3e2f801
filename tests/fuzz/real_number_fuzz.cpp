// Feeds arbitrary text to the real-number parser in both forms, under a German locale when the
// machine has one: what it reads as a plain number it reads the same as a typed one, and a number
// it reads comes back as the same value from its shortest exact text, with a decimal point or
// comma.
#include "core/format.h"
#include "core/numbers.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void ExpectReadBack(double value) {
    if (!std::isfinite(value)) {
        std::abort();
    }
    const std::string point = flow::Format("%.17g", value);
    std::string comma = point;
    std::replace(comma.begin(), comma.end(), '.', ',');
    for (const std::string& written : {point, comma}) {
        if (flow::ParseReal(written) != value ||
            flow::ParseReal(written, flow::kTypedReal) != value) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> plain = flow::ParseReal(text);
    const std::optional<double> typed = flow::ParseReal(text, flow::kTypedReal);
    if (plain && typed != plain) {
        std::abort();
    }
    if (typed) {
        ExpectReadBack(*typed);
    }
    return 0;
}
