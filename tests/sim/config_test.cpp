/*
 * Checks the sensor presets, the "type spec" strings that adjust them, config validation, the
 * factory parameter block written into a flash image and the encoding of the ident record.
 * FactoryFlash builds the 64 KiB erased image that the block tests read back. ValidateConfig and
 * ApplyTypeSpec both return something that is empty on success, which is why success is tested
 * with EXPECT_FALSE.
 */
#include "flowsim/bytes.h"
#include "flowsim/ident_record.h"
#include "flowsim/parameter_block.h"
#include "flowsim/sensor_config.h"
#include "flowsim/sensor_presets.h"

#include <gtest/gtest.h>

#include <vector>

namespace flowsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SimConfig, PresetsAreValid) {
    ASSERT_GE(SensorPresets().size(), 2U);
    // The first preset has the same name as a default-constructed SensorType.
    EXPECT_EQ(SensorPresets()[0].type.name, SensorType{}.name);
    for (const SensorPreset& p : SensorPresets()) {
        SensorConfig config;
        config.type = p.type;
        // Each preset must validate with an otherwise default config.
        EXPECT_FALSE(ValidateConfig(config)) << p.type.name;
        // FindPreset must return the same flags as the listed preset, and it returns nothing for
        // an unknown name.
        EXPECT_EQ(FindPreset(p.type.name)->flags, p.type.flags);
    }
    EXPECT_FALSE(FindPreset("nope"));
    // One integer and one float generation at least.
    EXPECT_FALSE(FindPreset("v242")->FloatValues());
    EXPECT_TRUE(FindPreset("v250")->FloatValues());
    EXPECT_TRUE(FindPreset("v250")->CombinedZero());
    EXPECT_TRUE(FindPreset("kx04")->LongIdent());
}

TEST(SimConfig, TypeSpecAppliesPresetAndOverrides) {
    SensorConfig config;
    // A spec is a preset name followed by key=value overrides. serial and hw land in the ident
    // record, while fw, flags, acp and psize land in the type, and hex or decimal values are both
    // accepted.
    EXPECT_FALSE(ApplyTypeSpec("v242,serial=77,flags=0x7E1FFF,acp=0xF400,psize=512,hw=9", config));
    EXPECT_EQ(config.type.firmware, 242);
    EXPECT_EQ(config.type.flags, 0x7E1FFFU);
    EXPECT_EQ(config.type.acp, 0xF400);
    EXPECT_EQ(config.type.psize, 512);
    EXPECT_EQ(config.ident.serial_no, 77);
    EXPECT_EQ(config.ident.hardware, 9);
    EXPECT_FALSE(ValidateConfig(config));
}

TEST(SimConfig, BadTypeSpecsAreRefused) {
    // Refused specs: empty, an unknown preset, a trailing or empty item, an unknown key, acp above
    // 16 bits, a non-numeric value, and an empty or negative model.
    for (const char* spec : {"", "nope", "v250,", "v250,,v242", "v250,foo=1", "v250,acp=0x10000",
                             "v250,fw=abc", "v250,model=", "v250,model=-1"}) {
        SensorConfig config;
        EXPECT_TRUE(ApplyTypeSpec(spec, config)) << spec;
    }
}

TEST(SimConfig, ValidationCatchesWhatTheModelCannotRun) {
    // Starts from a default config, applies one change and reports whether validation found an
    // error.
    const auto invalid = [](void (*change)(SensorConfig&)) {
        SensorConfig config;
        change(config);
        return ValidateConfig(config).has_value();
    };
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.address = 0; }));
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.address = 16; }));
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.serial_mode = 6; }));
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.type.acp = 0xFE00; }));   // in the boot sector
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.type.psize = 0x2000; })); // past the end
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.type.acb = 0xFC10; }));   // not aligned
    // The channel-2 M0 table address is validated as well as the block offsets.
    EXPECT_TRUE(invalid([](SensorConfig& c) { c.ident.m0_tab_ch2 = 0xFFF0; }));
    // Mode 11 passes while mode 6 fails, so the serial-mode check is not a plain upper bound.
    EXPECT_FALSE(invalid([](SensorConfig& c) { c.serial_mode = 11; }));
}

// Fills 64 KiB with 0xFF as erased flash, then writes the default block at type.acp with the given
// serial mode and a serial time of 6250.
Bytes FactoryFlash(const SensorType& type, int mode = 0) {
    Bytes flash(0x10000, 0xFF);
    WriteDefaultParameterBlock(flash, type, mode, 6250);
    return flash;
}

// The serial mode and time put into the block must read back unchanged, along with the factory
// defaults: test flow off, C_FlowMax 1000 and factor 1.
TEST(SimParameterBlock, FactoryBlockIsSealedAndReadsBack) {
    for (const SensorPreset& p : SensorPresets()) {
        const Bytes flash = FactoryFlash(p.type, 9);
        EXPECT_TRUE(ParameterBlockValid(flash, p.type)) << p.type.name;
        const ParameterSettings s = ReadParameterSettings(flash, p.type);
        EXPECT_TRUE(s.valid);
        EXPECT_EQ(s.serial_mode, 9);
        EXPECT_EQ(s.serial_time, 6250);
        EXPECT_FALSE(s.flow_test);
        EXPECT_DOUBLE_EQ(s.c1_flow_max, 1000.0);
        EXPECT_DOUBLE_EQ(s.flow_factor, 1.0);
    }
}

// The seal is a checksum byte chosen so that all psize bytes from acp, summed modulo 256, give
// 0xFF.
TEST(SimParameterBlock, ChecksumMakesTheSumFF) {
    const SensorType type = *FindPreset("v242");
    const Bytes flash = FactoryFlash(type);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < type.psize; ++i) {
        // The cast keeps the running sum wrapping at 8 bits.
        sum = static_cast<std::uint8_t>(sum + flash[type.acp + i]);
    }
    EXPECT_EQ(sum, 0xFF);
}

// The same logical block differs by generation: v242 stores integers and short tables, v250 stores
// floats and long tables.
TEST(SimParameterBlock, FieldsFollowTheGeneration) {
    const SensorType old_type = *FindPreset("v242");
    const SensorType new_type = *FindPreset("v250");
    const Bytes old_flash = FactoryFlash(old_type);
    const Bytes new_flash = FactoryFlash(new_type);
    const auto at = [](const Bytes& f, const SensorType& t, std::size_t off) {
        return GetLe32(f, t.acp + off);
    };
    // C_FlowMax, a dual field: 1000 as an integer or as a float.
    EXPECT_EQ(at(old_flash, old_type, 0x08), 1000U);
    EXPECT_EQ(at(new_flash, new_type, 0x08), FloatBits(1000.0F));
    // Test flow off in both forms.
    EXPECT_EQ(at(old_flash, old_type, 0xD6), 0x7FFFFFFFU);
    // The "off" value has a different bit pattern in the integer form and the float form.
    EXPECT_EQ(at(new_flash, new_type, 0xD6), 0x58635FA9U);
    // Reserved bytes are erased flash.
    for (std::size_t off = 0x68; off <= 0x71; ++off) {
        EXPECT_EQ(old_flash[old_type.acp + off], 0xFF);
        EXPECT_EQ(new_flash[new_type.acp + off], 0xFF);
    }
    // The older block has no P11 list; the newer no cycle counts (both read as zeros).
    EXPECT_EQ(at(old_flash, old_type, 0x5C), 0U);
    // At 0x5C the newer block holds a list whose first entry is 129, and at 0x88 the older block
    // holds 4.
    EXPECT_EQ(new_flash[new_type.acp + 0x5C], 129);
    EXPECT_EQ(GetLe16(old_flash, old_type.acp + 0x88), 4);
    EXPECT_EQ(GetLe16(new_flash, new_type.acp + 0x88), 0);
    // Short tables at 0x100, long ones at 0x200 with 0x100..0x1FF left erased.
    EXPECT_EQ(at(old_flash, old_type, 0x100 + 4), FloatBits(200.0F));
    for (std::size_t off = 0x100; off < 0x200; ++off) {
        EXPECT_EQ(new_flash[new_type.acp + off], 0xFF);
    }
    // The newer block has long tables at 0x200 and 0x380, and entry 31 of each holds 6200.0.
    EXPECT_EQ(at(new_flash, new_type, 0x200 + 31 * 4), FloatBits(6200.0F));
    EXPECT_EQ(at(new_flash, new_type, 0x380 + 31 * 4), FloatBits(6200.0F));
}

// Changing any byte breaks the checksum, so the reader reports an invalid block and falls back to
// serial mode 0. Resealing makes the changed byte at 0x82 (mode 3) take effect.
TEST(SimParameterBlock, BrokenBlockGivesDefaults) {
    const SensorType type = *FindPreset("v250");
    Bytes flash = FactoryFlash(type, 2);
    flash[type.acp + 0x82] = 3; // not sealed
    const ParameterSettings s = ReadParameterSettings(flash, type);
    EXPECT_FALSE(s.valid);
    EXPECT_EQ(s.serial_mode, 0);
    SealParameterBlock(flash, type);
    EXPECT_EQ(ReadParameterSettings(flash, type).serial_mode, 3);
}

// The long form is used for kx04. A serial of -1 is written as 0xFFFFFFFF. The 40-character
// scratch pad is cut to 32 characters, so it fills bytes 48..79.
TEST(SimIdentRecord, LongForm) {
    SensorConfig config;
    config.type = *FindPreset("kx04");
    config.address = 7;
    config.ident.serial_no = -1;
    config.ident.scratch_pad = std::string(40, 'x');
    const Bytes r = EncodeIdentRecord(config);
    ASSERT_EQ(r.size(), kLongIdentSize);
    EXPECT_EQ(r[0], 7);
    EXPECT_EQ(r[2], 4);
    EXPECT_EQ(GetLe32(r, 8), 0xFFFFFFFFU);
    EXPECT_EQ(GetLe16(r, 12), 250);
    EXPECT_EQ(GetLe16(r, 22), 1024);
    EXPECT_EQ(GetLe32(r, 28), config.ident.m0_tab_ch1);
    EXPECT_EQ(GetLe16(r, 42), 644);
    // Bytes 45..47 stay erased.
    EXPECT_EQ((Bytes{r[45], r[46], r[47]}), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(r[79], 'x'); // cut to 32 characters
}

TEST(SimIdentRecord, ShortForm) {
    SensorConfig config;
    config.type = *FindPreset("v242");
    config.address = 3;
    config.ident.serial_no = 0x12345;
    const Bytes r = EncodeIdentRecord(config);
    ASSERT_EQ(r.size(), kShortIdentSize);
    // The 11-byte layout is: address, 19, 0, 4, 0, the firmware 242 as LE16 at byte 5, then the
    // serial's low 16 bits as LE16 at byte 7 (0x12345 gives 0x45, 0x23), with the rest zero.
    EXPECT_EQ(r, (Bytes{3, 19, 0, 4, 0, 242, 0, 0x45, 0x23, 0, 0}));
}

// The address is the first EEPROM byte. An erased 0xFF, a zero or an empty EEPROM all fall back to
// address 1.
TEST(SimIdentRecord, AddressFromEeprom) {
    EXPECT_EQ(DeviceAddressFromEeprom(Bytes{12}), 12);
    EXPECT_EQ(DeviceAddressFromEeprom(Bytes{0xFF}), 1);
    EXPECT_EQ(DeviceAddressFromEeprom(Bytes{0}), 1);
    EXPECT_EQ(DeviceAddressFromEeprom(Bytes{}), 1);
}

} // namespace
} // namespace flowsim
