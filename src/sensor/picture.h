#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace flow {

// A decoded picture: rows top to bottom, three bytes (R, G, B) per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Pictures larger than this are refused rather than decoded.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::int64_t kMaxPicturePixels = 8 * 1024 * 1024;

std::optional<RgbImage> DecodeJpeg(std::span<const std::uint8_t> bytes);
// Uncompressed Windows bitmaps of 1, 4, 8, 24 and 32 bits per pixel.
std::optional<RgbImage> DecodeBmp(std::span<const std::uint8_t> bytes);
// JPEG or bitmap, told by the first bytes.
std::optional<RgbImage> DecodePicture(std::span<const std::uint8_t> bytes);
std::optional<RgbImage> LoadPicture(const std::filesystem::path& file);

} // namespace flow
