/*
 * Converts the sensor's identification record between its little-endian EEPROM bytes and an
 * IdentRecord, in a long 80-byte form and an 11-byte short form. Parsing starts from an unknown
 * sensor's defaults and tells the form from bytes 22..23. Building writes whichever form the
 * caller asks for. Reader and the Put helpers keep the byte order in one place.
 */
#include "sensor/ident_record.h"

#include <algorithm>

namespace flow {

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Bytes past the end of the span read as 0xFF, the erased value, so a short image decodes like
    // one padded with erased bytes.
    std::uint8_t U8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0xFF; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8));
    }
    std::int32_t S32(std::size_t at) const {
        // Low word first: bytes 78 56 34 12 give 0x12345678.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(U16(at)) |
                                         (static_cast<std::uint32_t>(U16(at + 2)) << 16));
    }

private:
    std::span<const std::uint8_t> bytes_;
};

void Put16(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::span<std::uint8_t> b, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

constexpr std::size_t kParamSizeAt = 22;
constexpr std::uint16_t kShortFormMark = 0xFFFF;

} // namespace

void ResetIdentRecord(IdentRecord& record) {
    record = IdentRecord{};
}

void ParseIdentRecord(std::span<const std::uint8_t> image, IdentRecord& r) {
    ResetIdentRecord(r);
    const Reader b(image);
    // In the long form these two bytes hold ParamSize, so FF FF there is taken as the short
    // layout, whose fields all sit in bytes 0..10.
    if (b.U16(kParamSizeAt) == kShortFormMark) {
        r.DeviceAddr = b.U8(0);
        r.SensorId = b.U8(1);
        r.Model = b.U8(2);
        r.Hardware = b.U16(3);
        r.Software = b.U16(5);
        // The 16-bit serial is sign-extended: bytes 39 30 give 12345, and erased FF FF gives -1,
        // the unknown default.
        r.SerialNo = static_cast<std::int16_t>(b.U16(7));
        // Older firmware left these erased; they stand for the first generation's values.
        r.SubType = b.U8(9) == 255 ? 51 : b.U8(9);
        r.Series = b.U8(10) == 255 ? 2 : b.U8(10);
        return;
    }
    r.DeviceAddr = b.U8(0);
    r.SensorId = b.U8(1);
    r.Series = b.U8(2);
    r.SubType = b.U8(3);
    r.Model = b.U8(4);
    r.Reserved5 = b.U8(5);
    r.Hardware = b.U16(6);
    r.SerialNo = b.S32(8);
    r.Software = b.U16(12);
    r.AppAddr = b.S32(14);
    r.ParamAddr = b.S32(18);
    r.ParamSize = b.U16(22);
    r.VarAddr = b.S32(24);
    r.M0TabCh1 = b.S32(28);
    r.M0TabCh2 = b.S32(32);
    r.BootAddr = b.S32(36);
    r.BootVersion = b.U16(40);
    r.McuType = b.U16(42);
    r.BootType = b.U8(44);
    // The scratch pad takes bytes 48..79, the end of the 80-byte record.
    for (std::size_t i = 0; i < kScratchPadSize; ++i) {
        r.ScratchPad[i] = b.U8(48 + i);
    }
}

void BuildIdentRecord(const IdentRecord& r, bool longForm, std::span<std::uint8_t> image) {
    if (!longForm) {
        // Only bytes 0..10 are written; the rest of the image keeps what it held.
        const std::span<std::uint8_t> b = image.first(kShortIdentSize);
        b[0] = r.DeviceAddr;
        b[1] = r.SensorId;
        b[2] = r.Model;
        Put16(b, 3, r.Hardware);
        Put16(b, 5, r.Software);
        // Only the low 16 bits of the serial fit the short form.
        Put16(b, 7, static_cast<std::uint32_t>(r.SerialNo) & 0xFFFF);
        b[9] = r.SubType;
        b[10] = r.Series;
        return;
    }
    const std::span<std::uint8_t> b = image.first(kLongIdentSize);
    // Prefilled with 0xFF so bytes 45..47, which no field owns, go out erased.
    std::ranges::fill(b, 0xFF);
    b[0] = r.DeviceAddr;
    b[1] = r.SensorId;
    b[2] = r.Series;
    b[3] = r.SubType;
    b[4] = r.Model;
    b[5] = r.Reserved5;
    Put16(b, 6, r.Hardware);
    Put32(b, 8, r.SerialNo);
    Put16(b, 12, r.Software);
    Put32(b, 14, r.AppAddr);
    Put32(b, 18, r.ParamAddr);
    Put16(b, 22, r.ParamSize);
    Put32(b, 24, r.VarAddr);
    Put32(b, 28, r.M0TabCh1);
    Put32(b, 32, r.M0TabCh2);
    Put32(b, 36, r.BootAddr);
    Put16(b, 40, r.BootVersion);
    Put16(b, 42, r.McuType);
    b[44] = r.BootType;
    std::ranges::copy(r.ScratchPad, b.begin() + 48);
}

} // namespace flow
