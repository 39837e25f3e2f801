/*
 * Decodes JPEG (through libjpeg) and uncompressed BMP bytes into an RgbImage of 3 bytes per pixel,
 * red first, rows top to bottom. DecodePicture picks the decoder by the first two bytes, and
 * LoadPicture feeds it a whole file. Both decoders reject pictures whose sides or pixel count pass
 * the limits, and any failure gives an empty optional.
 */
#include "sensor/picture.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace flow {

namespace {

bool SizeAllowed(std::int64_t width, std::int64_t height) {
    // Taken as 64-bit so the product can't overflow for any 32-bit sides.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

struct JpegError {
    // manager is the first member, so the err pointer libjpeg hands back is also the JpegError's
    // address.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    // Replaces libjpeg's default error exit, which ends the program, with a jump back to
    // DecodeJpegInto's setjmp.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped.
void OnJpegMessage(j_common_ptr /*info*/, int /*level*/) {}

// Kept apart from DecodeJpeg so that no object with a destructor lives across the setjmp.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, RgbImage& image) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    // setjmp returns nonzero when an error jumped back; the decompressor is then freed and false
    // returned.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Asks for RGB output, and the dimensions are computed before any pixel memory is allocated,
    // so oversized pictures are refused first.
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (!SizeAllowed(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    jpeg_start_decompress(&info);
    // Any output other than 3 components per pixel is refused, since the buffer holds 3 bytes per
    // pixel.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Little-endian unsigned value of size bytes: 28 00 gives 40.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

} // namespace

std::optional<RgbImage> DecodeJpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    RgbImage image;
    if (!DecodeJpegInto(bytes, image)) {
        return std::nullopt;
    }
    return image;
}

std::optional<RgbImage> DecodeBmp(std::span<const std::uint8_t> b) {
    constexpr std::size_t kFileHeader = 14;
    // 54 bytes cover both headers, so every header field read below lies inside the span.
    if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t dataAt = Le(b, 10, 4);
    const std::uint32_t infoSize = Le(b, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(Le(b, 22, 4));
    const std::uint32_t bits = Le(b, 28, 2);
    const std::uint32_t compression = Le(b, 30, 4);
    std::uint32_t colours = Le(b, 46, 4);
    // A negative height marks rows stored top to bottom; otherwise the last row comes first.
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    // Uncompressed, or 32 bits with the usual masks; the palette follows the info header.
    const bool plain = compression == 0 || (compression == 3 && bits == 32);
    if (infoSize < 40 || !plain || !SizeAllowed(width, height) ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return std::nullopt;
    }
    // A count of 0, or more than the bit depth allows, means the full palette: 256 entries at 8
    // bits.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) {
        colours = 1u << bits;
    }
    const std::uint64_t paletteAt = kFileHeader + static_cast<std::uint64_t>(infoSize);
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, rounded to 96, so 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    // Palette and pixel data are checked against the span before the loop reads them.
    if (bits <= 8 && paletteAt + static_cast<std::uint64_t>(colours) * 4 > b.size()) {
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(dataAt) + stride * static_cast<std::uint64_t>(height) >
        b.size()) {
        return std::nullopt;
    }
    RgbImage image;
    image.width = width;
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const int fileRow = topDown ? y : image.height - 1 - y;
        const std::size_t row = dataAt + static_cast<std::size_t>(stride) * fileRow;
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            if (bits >= 24) {
                const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
                // Pixels are stored blue, green, red; at 32 bits the fourth byte is skipped.
                out[0] = b[at + 2];
                out[1] = b[at + 1];
                out[2] = b[at];
                continue;
            }
            const std::size_t bitAt = static_cast<std::size_t>(x) * bits;
            const std::uint8_t byte = b[row + bitAt / 8];
            // Leftmost pixels sit in the high bits: at 4 bits, x=1 has bitAt 4 and shift 0, the
            // low nibble.
            const unsigned shift = 8 - bits - static_cast<unsigned>(bitAt % 8);
            std::uint32_t index = (byte >> shift) & ((1u << bits) - 1);
            // An index past the palette takes entry 0.
            if (index >= colours) {
                index = 0;
            }
            const std::size_t entry = static_cast<std::size_t>(paletteAt) + index * 4;
            out[0] = b[entry + 2];
            out[1] = b[entry + 1];
            out[2] = b[entry];
        }
    }
    return image;
}

std::optional<RgbImage> DecodePicture(std::span<const std::uint8_t> bytes) {
    // FF D8 opens a JPEG stream and BM a bitmap; anything else is refused.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        return DecodeJpeg(bytes);
    }
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return DecodeBmp(bytes);
    }
    return std::nullopt;
}

std::optional<RgbImage> LoadPicture(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A picture of the allowed size needs far less; anything bigger is not one of ours.
    if (ec || size > 64u * 1024 * 1024) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodePicture(bytes);
}

} // namespace flow
