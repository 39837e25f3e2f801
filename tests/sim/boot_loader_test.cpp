/*
 * Puts one simulated sensor into its boot loader and checks the loader's commands: ident, flash
 * reads, erases and writes, SRAM and EEPROM access, refused addresses, and the effect of written
 * data after a restart. The SimBootLoader fixture builds the sensor in its initializer from a
 * preset at fixed address 6, and SetUp moves it into the boot loader, so every test starts there.
 * ReadBlock, WriteBlock and Erase build requests whose payload starts with a 24-bit big-endian
 * address. Restart tests send 0x16, wait, and then inspect the Sensor object directly.
 * SimBootLoaderSmall repeats a check with a smaller preset.
 */
#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/checksum.h"
#include "flowsim/parameter_block.h"

#include <gtest/gtest.h>

namespace flowsim::test {
namespace {

constexpr std::uint8_t kReadFlash = 0x11;
constexpr std::uint8_t kWriteSram = 0x12;
constexpr std::uint8_t kWriteFlash = 0x13;
constexpr std::uint8_t kEraseFlash = 0x14;
constexpr std::uint8_t kReadSram = 0x17;
constexpr std::uint8_t kWriteEeprom = 0x18;
constexpr std::uint8_t kReadEeprom = 0x19;

// A host with one sensor already in its boot loader, the way the monitor gets it there:
// start boot, wait 100 ms, ping.
class SimBootLoader : public testing::Test {
protected:
    // The preset is a parameter so that SimBootLoaderSmall can pass another one. sensor_ binds to
    // the sensor that host_ owns. Members are built in declaration order, and host_ is declared
    // first, so host_ exists before Add is called.
    explicit SimBootLoader(const char* preset = "v250")
        : sensor_(host_.Add(ConfigOf(preset, kAddress))) {}

    void SetUp() override {
        // Sends the start-boot command without waiting for a reply. After 100 ms a ping must
        // answer with the acknowledge 0x10|6 = 0x16.
        host_.Send(kAddress, 0x22);
        host_.Wait(100'000);
        ASSERT_EQ(host_.Exchange(kAddress, 0x29, {}, 1), Bytes{0x10 | kAddress});
        ASSERT_EQ(sensor_.CurrentFirmware(), Firmware::kBootLoader);
    }

    // For example, 0xF000 becomes 00 F0 00.
    Bytes Address(std::uint32_t address) {
        Bytes b;
        AppendBe24(b, address);
        return b;
    }

    // Payload: the address, then the byte count. The reply is count + 8 bytes: bytes 0 to 6 form
    // the header, with the device in byte 0, the code in byte 3 and the address in bytes 4 to 6.
    // The data follows, then one checksum byte. A 64-byte read therefore expects 72 bytes.
    Bytes ReadBlock(std::uint8_t code, std::uint32_t address, std::uint8_t count) {
        Bytes p = Address(address);
        p.push_back(count);
        const Bytes r = host_.Exchange(kAddress, code, p, count + 8u);
        // A short or missing reply returns empty instead of indexing past its end, so the callers'
        // size checks report the failure.
        if (r.size() != count + 8u) {
            return {};
        }
        EXPECT_EQ(r[0], 0xF0 | kAddress);
        EXPECT_EQ(r[3], code);
        EXPECT_EQ(GetBe24(r, 4), address);
        // The checksum covers every byte between the first byte and the checksum itself, chained
        // from 0xF1.
        EXPECT_EQ(r.back(), ChainedCheckSum(0xF1, std::span(r).subspan(1, r.size() - 2)));
        return Bytes(r.begin() + 7, r.end() - 1);
    }

    Bytes WriteBlock(std::uint8_t code, std::uint32_t address, const Bytes& data,
                     Micros timeout = 1'200'000) {
        Bytes p = Address(address);
        p.insert(p.end(), data.begin(), data.end());
        // A write is answered by one acknowledge byte only. Tests that expect a refusal pass 50 ms
        // instead of the default 1.2 s, so a missing reply costs little time.
        return host_.Exchange(kAddress, code, p, 1, timeout);
    }

    Bytes Erase(std::uint32_t address, Micros timeout = 1'200'000) {
        return host_.Exchange(kAddress, kEraseFlash, Address(address), 1, timeout);
    }

    static constexpr std::uint8_t kAddress = 6;
    // The acknowledge for address 6 is 0x16.
    static constexpr std::uint8_t kAck = 0x10 | kAddress;
    TestHost host_;
    Sensor& sensor_;
};

TEST_F(SimBootLoader, BootIdentNamesTheBootSector) {
    // The boot ident reply is 21 bytes. Its big-endian word at offset 6 is the start of the boot
    // sector.
    const Bytes r = host_.Exchange(kAddress, 0x15, {}, 21);
    ASSERT_EQ(r.size(), 21U);
    EXPECT_EQ(r[0], 0xF0 | kAddress);
    EXPECT_EQ(r[3], 0x15);
    EXPECT_EQ(GetBe16(r, 6), 0xFC00);
    EXPECT_EQ(GetBe16(r, 8), 644);
    EXPECT_EQ(GetBe16(r, 12), 0xFBFF); // application area ends below the boot sector
}

TEST_F(SimBootLoader, ApplicationCommandsAreGone) {
    // Both commands answer in the application but stay silent in the boot loader, so a 50 ms
    // timeout is enough.
    EXPECT_TRUE(host_.Exchange(kAddress, 0x36, {}, 43, 50'000).empty());
    EXPECT_TRUE(host_.Exchange(kAddress, 0x25, {}, 21, 50'000).empty());
    // Start boot again keeps it there.
    host_.Send(kAddress, 0x22);
    EXPECT_EQ(host_.Exchange(kAddress, 0x29, {}, 1), Bytes{kAck});
}

TEST_F(SimBootLoader, ReadsFlashAsStored) {
    const Bytes block = ReadBlock(kReadFlash, 0xF000, 64);
    ASSERT_EQ(block.size(), 64U);
    // Bytes that are read must match the sensor's flash image from offset 0xF000.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), sensor_.CodeFlash().begin() + 0xF000));
    // The parameter block carries a valid checksum.
    const SensorType& type = sensor_.Config().type;
    EXPECT_EQ(block[0], ParameterCheckSum(sensor_.CodeFlash(), type));
    // One byte, and a short block as the monitor reads a range's lowest block.
    EXPECT_EQ(ReadBlock(kReadFlash, 0, 1), Bytes{0x0C});
    EXPECT_EQ(ReadBlock(kReadFlash, 0x30, 16).size(), 16U);
}

TEST_F(SimBootLoader, EraseWriteReadRoundTrip) {
    Bytes data(64);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Values are i * 3 modulo 256, so each of the 64 bytes differs from the erased value 0xFF.
        data[i] = static_cast<std::uint8_t>(i * 3);
    }
    const Micros before = host_.Now();
    EXPECT_EQ(Erase(0x2000), Bytes{kAck});
    // The acknowledge comes only when the block is erased.
    EXPECT_GE(host_.Now() - before, sensor_.Config().timings.flash_erase);
    // An erased block reads as all 0xFF.
    EXPECT_EQ(ReadBlock(kReadFlash, 0x2000, 64), Bytes(64, 0xFF));
    EXPECT_EQ(WriteBlock(kWriteFlash, 0x2000, data), Bytes{kAck});
    EXPECT_EQ(ReadBlock(kReadFlash, 0x2000, 64), data);
}

TEST_F(SimBootLoader, FlashNeedsAnEraseBeforeNewData) {
    const Bytes zeros(64, 0x00);
    const Bytes ones(64, 0xA5);
    EXPECT_EQ(Erase(0x3000), Bytes{kAck});
    EXPECT_EQ(WriteBlock(kWriteFlash, 0x3000, ones), Bytes{kAck});
    // Programming clears bits only: A5 stays where FF would be wanted.
    EXPECT_EQ(WriteBlock(kWriteFlash, 0x3000, Bytes(64, 0xFF)), Bytes{kAck});
    EXPECT_EQ(ReadBlock(kReadFlash, 0x3000, 64), ones);
    EXPECT_EQ(WriteBlock(kWriteFlash, 0x3000, zeros), Bytes{kAck});
    EXPECT_EQ(ReadBlock(kReadFlash, 0x3000, 64), zeros);
}

TEST_F(SimBootLoader, BootSectorAndOddBlocksAreRefused) {
    // The boot sector's contents are kept, to prove afterwards that none of the refused commands
    // changed them.
    const Bytes sector = ReadBlock(kReadFlash, 0xFC00, 64);
    EXPECT_TRUE(Erase(0xFC00, 50'000).empty());
    // 0xFFC0 lies inside the boot sector that starts at 0xFC00.
    EXPECT_TRUE(Erase(0xFFC0, 50'000).empty());
    EXPECT_TRUE(Erase(0x2010, 50'000).empty()); // not a block boundary
    // 32 bytes from 0xFBF0 end at 0xFC0F, which is 16 bytes into the boot sector.
    EXPECT_TRUE(WriteBlock(kWriteFlash, 0xFBF0, Bytes(32, 0), 50'000).empty()); // reaches in
    EXPECT_EQ(ReadBlock(kReadFlash, 0xFC00, 64), sector);
    EXPECT_EQ(Erase(0xFBC0), Bytes{kAck}); // the block just below is fine
}

TEST_F(SimBootLoader, SramAndEepromRoundTrips) {
    const Bytes data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // SRAM takes an odd start address and a 13-byte length.
    EXPECT_EQ(WriteBlock(kWriteSram, 0x8003, data), Bytes{kAck});
    EXPECT_EQ(ReadBlock(kReadSram, 0x8003, 13), data);

    const Micros before = host_.Now();
    EXPECT_EQ(WriteBlock(kWriteEeprom, 0x100, data), Bytes{kAck});
    // EEPROM cells take their time per byte, within the 10 ms per byte the monitor allows.
    const Micros took = host_.Now() - before;
    // The bounds are 13 bytes times the configured per-byte time at the low end and 13 × 10 ms =
    // 130 ms at the high end.
    EXPECT_GE(took, 13 * sensor_.Config().timings.eeprom_write_byte);
    EXPECT_LT(took, 13 * 10'000);
    EXPECT_EQ(ReadBlock(kReadEeprom, 0x100, 13), data);
    // The sensor's EEPROM image is checked as well, so the read-back is not only an echo.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), sensor_.Eeprom().begin() + 0x100));
}

TEST_F(SimBootLoader, EepromAddressesWrapAtItsEnd) {
    // A read that runs past 0x1FF continues at 0, as the controller's address lines do; the
    // reply still names the address that was asked for.
    const Bytes r = ReadBlock(kReadEeprom, 0x1F8, 16);
    ASSERT_EQ(r.size(), 16U);
    // 16 bytes from 0x1F8 cover 0x1F8 to 0x1FF and then 0x000 to 0x007. The last eight returned
    // bytes must equal the start of the EEPROM.
    EXPECT_TRUE(std::equal(r.begin() + 8, r.end(), sensor_.Eeprom().begin()));
}

TEST_F(SimBootLoader, WrittenParameterBlockTakesEffectAfterRestart) {
    const SensorType& type = sensor_.Config().type;
    // Read the block, switch it to auto mode 1 every 1000 ticks, seal it and write it back.
    Bytes block;
    // Reads the parameter block at acp in 64-byte reads, the size of one flash block.
    for (std::uint32_t a = type.acp; a < type.acp + type.psize; a += 64) {
        const Bytes part = ReadBlock(kReadFlash, a, 64);
        block.insert(block.end(), part.begin(), part.end());
    }
    ASSERT_EQ(block.size(), type.psize);
    // The byte at 0x82 selects the streaming mode, and the 16-bit little-endian value at 0x80 sets
    // the 1000-tick period.
    block[0x82] = 1;
    SetLe16(block, 0x80, 1000);
    std::uint8_t sum = 0;
    // The checksum byte is the complement of the 8-bit sum of every byte after byte 0. Without it
    // the restarted firmware would reject the block.
    for (std::size_t i = 1; i < block.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + block[i]);
    }
    block[0] = static_cast<std::uint8_t>(~sum);
    for (std::uint32_t off = 0; off < type.psize; off += 64) {
        // Each block is erased before it is written, because programming can only clear bits.
        ASSERT_EQ(Erase(type.acp + off), Bytes{kAck});
        const Bytes part(block.begin() + off, block.begin() + off + 64);
        ASSERT_EQ(WriteBlock(kWriteFlash, type.acp + off, part), Bytes{kAck});
    }
    // The new settings have no effect until a restart.
    EXPECT_EQ(sensor_.StreamingMode(), 0);
    host_.Send(kAddress, 0x16);
    host_.Wait(1'000'000);
    EXPECT_EQ(sensor_.CurrentFirmware(), Firmware::kApplication);
    EXPECT_TRUE(sensor_.Settings().valid);
    EXPECT_EQ(sensor_.StreamingMode(), 1);
    // Drops whatever arrived before the restart, so only the new stream is counted.
    host_.Purge();
    // 160 ms divided by 16 ms per record gives 10 records of 13 bytes each.
    const Bytes stream = host_.Collect(160'000); // 10 records of 16 ms
    EXPECT_EQ(stream.size(), 10U * 13U);
}

TEST_F(SimBootLoader, BrokenParameterBlockFallsBackToDefaults) {
    const SensorType& type = sensor_.Config().type;
    // Erasing the block at acp + 0x80 turns those bytes to 0xFF, so the stored checksum no longer
    // matches.
    ASSERT_EQ(Erase(type.acp + 0x80), Bytes{kAck}); // G_SerialTime and friends gone
    host_.Send(kAddress, 0x16);
    host_.Wait(1'000'000);
    EXPECT_FALSE(sensor_.Settings().valid);
    // A 13-byte status reply whose byte 11 carries the error code.
    const Bytes r = host_.Exchange(kAddress, 0x35, {}, 13);
    ASSERT_EQ(r.size(), 13U);
    EXPECT_EQ(r[11], 0x01); // gerror: parameter block
}

TEST_F(SimBootLoader, NewDeviceAddressAfterRestart) {
    // EEPROM byte 0 holds the device address. It is read only at restart, so the sensor keeps
    // answering at 6 until then.
    EXPECT_EQ(WriteBlock(kWriteEeprom, 0, Bytes{9}), Bytes{kAck});
    host_.Send(kAddress, 0x16);
    host_.Wait(1'000'000);
    EXPECT_EQ(sensor_.Address(), 9);
    EXPECT_TRUE(host_.Exchange(kAddress, 0x29, {}, 1, 50'000).empty());
    // The acknowledge follows the new address: 0x10|9 = 0x19.
    EXPECT_EQ(host_.Exchange(9, 0x29, {}, 1), Bytes{0x19});
}

class SimBootLoaderSmall : public SimBootLoader {
protected:
    SimBootLoaderSmall() : SimBootLoader("kx16") {}
};

TEST_F(SimBootLoaderSmall, BootSectorFollowsTheType) {
    const Bytes r = host_.Exchange(kAddress, 0x15, {}, 21);
    ASSERT_EQ(r.size(), 21U);
    // With this preset the boot sector starts at 0x3C00. Erasing there is refused, while 0x3A00
    // below it is accepted.
    EXPECT_EQ(GetBe16(r, 6), 0x3C00);
    EXPECT_TRUE(Erase(0x3C00, 50'000).empty());
    EXPECT_EQ(Erase(0x3A00), Bytes{kAck});
}

} // namespace
} // namespace flowsim::test
