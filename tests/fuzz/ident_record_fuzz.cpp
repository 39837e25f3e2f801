// Decodes arbitrary EEPROM contents as an ident record; encoding the record again in its own
// form must decode to the same record.
#include "sensor/ident_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    flow::IdentRecord record;
    flow::ParseIdentRecord(std::span(data, size), record);
    // Bytes missing from a short input read as erased, as the decoder takes them.
    const auto byte = [&](std::size_t at) { return at < size ? data[at] : std::uint8_t{0xFF}; };
    const bool longForm = !(byte(22) == 0xFF && byte(23) == 0xFF);
    std::array<std::uint8_t, flow::kLongIdentSize> image;
    image.fill(0xFF);
    flow::BuildIdentRecord(record, longForm, image);
    flow::IdentRecord again;
    flow::ParseIdentRecord(image, again);
    if (!(again == record)) {
        __builtin_trap();
    }
    return 0;
}
