// Decodes arbitrary bytes as a sensor picture (JPEG or Windows bitmap).
#include "sensor/picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto image = flow::DecodePicture(bytes)) {
        if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 3) {
            __builtin_trap();
        }
    }
    flow::DecodeJpeg(bytes);
    flow::DecodeBmp(bytes);
    return 0;
}
