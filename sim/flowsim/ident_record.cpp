/*
 * Serialises a sensor's configuration into the identification record kept at EEPROM address 0, and
 * reads the device address back from that area. EncodeIdentRecord picks the 80-byte or the 11-byte
 * layout from the sensor type. Both layouts start from a buffer filled with 0xFF, so any byte not
 * set stays 0xFF, and their multi-byte fields are little-endian.
 */
#include "flowsim/ident_record.h"

#include "flowsim/bytes.h"

namespace flowsim {

namespace {

std::vector<std::uint8_t> EncodeLong(const SensorConfig& c) {
    std::vector<std::uint8_t> r(kLongIdentSize, 0xFF);
    const std::span<std::uint8_t> b(r);
    b[0] = c.address;
    b[1] = c.type.sensor_id;
    b[2] = c.type.series;
    b[3] = c.type.sub_type;
    b[4] = c.type.model;
    b[5] = c.ident.reserved5;
    SetLe16(b, 6, c.ident.hardware);
    SetLe32(b, 8, static_cast<std::uint32_t>(c.ident.serial_no));
    SetLe16(b, 12, c.type.firmware);
    SetLe32(b, 14, c.ident.app_addr);
    SetLe32(b, 18, c.type.acp);
    SetLe16(b, 22, c.type.psize);
    SetLe32(b, 24, c.ident.var_addr);
    SetLe32(b, 28, c.ident.m0_tab_ch1);
    SetLe32(b, 32, c.ident.m0_tab_ch2);
    SetLe32(b, 36, c.type.acb);
    SetLe16(b, 40, c.ident.boot_version);
    SetLe16(b, 42, c.ident.mcu_type);
    // Bytes 45 to 47 are left at 0xFF.
    b[44] = c.ident.boot_type;
    // The scratch pad fills bytes 48 to 79: a longer text is cut at 32 characters, and a shorter
    // one is padded with spaces.
    for (std::size_t i = 0; i < 32; ++i) {
        b[48 + i] = i < c.ident.scratch_pad.size()
                        ? static_cast<std::uint8_t>(c.ident.scratch_pad[i])
                        : static_cast<std::uint8_t>(' ');
    }
    return r;
}

std::vector<std::uint8_t> EncodeShort(const SensorConfig& c) {
    std::vector<std::uint8_t> r(kShortIdentSize, 0xFF);
    const std::span<std::uint8_t> b(r);
    b[0] = c.address;
    b[1] = c.type.sensor_id;
    b[2] = c.type.model;
    SetLe16(b, 3, c.ident.hardware);
    SetLe16(b, 5, c.type.firmware);
    // The short form keeps only the low 16 bits of the serial number, so 70000 is stored as 4464.
    SetLe16(b, 7, static_cast<std::uint16_t>(c.ident.serial_no));
    b[9] = c.type.sub_type;
    b[10] = c.type.series;
    return r;
}

} // namespace

std::vector<std::uint8_t> EncodeIdentRecord(const SensorConfig& config) {
    return config.type.LongIdent() ? EncodeLong(config) : EncodeShort(config);
}

std::uint8_t DeviceAddressFromEeprom(std::span<const std::uint8_t> eeprom) {
    // An empty span counts as an erased byte. Both 0 and 16 to 255 are out of range, so an erased
    // 0xFF and a stored 0 both give address 1.
    const std::uint8_t stored = eeprom.empty() ? 0xFF : eeprom[0];
    return stored >= 1 && stored <= 15 ? stored : 1;
}

} // namespace flowsim
