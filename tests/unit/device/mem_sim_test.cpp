/*
 * Drives the memory commands end to end against a simulated sensor on a shared bus, reached
 * through a Link over a SimTransport that waits on virtual time. Each test first enters the boot
 * loader with StartBootWithAttempts, which fills DeviceMemory's boot addresses. Erase, write,
 * verify and read then run, either called directly or through BootPage's click handlers. Results
 * are checked against the sensor's own flash, EEPROM and SRAM arrays, and failed assertions print
 * the reporter's last message line.
 */
#include "device/boot_loader.h"
#include "device/boot_page.h"
#include "device/mem_commands.h"

#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/sim_transport.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <numeric>

namespace flow {
namespace {

// The memory commands against the simulated sensor's boot loader, on virtual time.
class MemSimTest : public ::testing::Test {
protected:
    // The sensor takes the type of the first preset, and the link gets its transport here, so
    // every test starts with the simulated interface "SIM" attached.
    MemSimTest() {
        flowsim::SensorConfig config;
        config.type = flowsim::SensorPresets().front().type;
        sensor_ = &bus_->AddSensor(config);
        link_.Attach(std::make_unique<SimTransport>(bus_, waiter_), InterfaceKind::Simulated,
                     "SIM");
    }

    // Used in assertion messages; it calls back(), so at least one line must have been reported
    // before it is called.
    const std::string& LastLine() const { return reporter_.messages().lines().back(); }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    // Held as a shared_ptr so the same bus can be handed to the SimTransport in the constructor
    // and still be reached here.
    std::shared_ptr<flowsim::Bus> bus_ = std::make_shared<flowsim::Bus>();
    // Points at the sensor inside the bus; set in the constructor from the reference AddSensor
    // returns.
    flowsim::Sensor* sensor_ = nullptr;
    // Members are built in declaration order, so texts_, reporter_ and waiter_ already exist when
    // the link takes references to them.
    Link link_{texts_, reporter_, waiter_};
    DeviceMemory memory_;
};

TEST_F(MemSimTest, BootLoaderEntryTellsTheBootSector) {
    ASSERT_TRUE(StartBootWithAttempts(link_, memory_, 1, {}));
    EXPECT_EQ(sensor_->CurrentFirmware(), flowsim::Firmware::kBootLoader);
    // The boot loader entry sets BootStartAddr from the sensor type's acb value, and the code area
    // ends one byte below it.
    const auto acb = static_cast<std::int32_t>(sensor_->Config().type.acb);
    EXPECT_EQ(memory_.BootStartAddr, acb);
    EXPECT_EQ(memory_.CodeEndAddr, acb - 1);
}

TEST_F(MemSimTest, EraseWriteVerifyAndReadBackTheCodeFlash) {
    ASSERT_TRUE(StartBootWithAttempts(link_, memory_, 1, {}));
    auto code = memory_.CodeImage();
    // Fills the first 0x400 bytes with a known pattern; for example, byte 0x105 gets 0x105*7+3 =
    // 1830, truncated to 8 bits as 0x26.
    for (std::size_t i = 0; i < 0x400; ++i) {
        code[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    // Address ranges are inclusive: 0 to 0x3FF is the 0x400 bytes filled above.
    ASSERT_TRUE(EraseMem(link_, 1, 0, 0x3FF, "Erase Code: ", MemSpace::Code)) << LastLine();
    ASSERT_TRUE(WriteMem(link_, memory_, 1, 0, 0x3FF, "Write Code: ", MemSpace::Code))
        << LastLine();
    ASSERT_TRUE(
        VerifyMem(link_, memory_, 1, 0, 0x3FF, MemSpace::Code, "Lese Code: ", "Verify Code: "))
        << LastLine();
    EXPECT_TRUE(std::equal(code.begin(), code.begin() + 0x400, sensor_->CodeFlash().begin()));

    // Change the sensor behind our back: the verify finds it and the image stays ours.
    sensor_->CodeFlash()[0x105] ^= 0xFF;
    // After one byte of the sensor's flash is flipped, verify must fail and name the address as
    // four hex digits.
    EXPECT_FALSE(
        VerifyMem(link_, memory_, 1, 0, 0x3FF, MemSpace::Code, "Lese Code: ", "Verify Code: "));
    EXPECT_EQ(LastLine(), "Verify Code: Data not correct at address 0105");
    // The local code image still holds the pattern byte, not the tampered byte read back from the
    // sensor.
    EXPECT_EQ(code[0x105], static_cast<std::uint8_t>(0x105 * 7 + 3));

    // A fresh DeviceMemory, never used for boot entry, is enough for ReadMem to fill 0x100..0x1FF
    // from the sensor.
    DeviceMemory fresh;
    ASSERT_TRUE(ReadMem(link_, fresh, 1, 0x100, 0x1FF, "Lese Code: ", MemSpace::Code));
    EXPECT_TRUE(std::equal(fresh.CodeImage().begin() + 0x100, fresh.CodeImage().begin() + 0x200,
                           sensor_->CodeFlash().begin() + 0x100));
}

TEST_F(MemSimTest, EepromAndSramThroughTheBootPage) {
    ASSERT_TRUE(StartBootWithAttempts(link_, memory_, 1, {}));
    test::ScriptedPrompts prompts;
    BootPage page(link_, memory_, prompts);

    // EditChange takes the start and end as hex text; "0" to "4F" is 80 bytes, the count compared
    // below.
    page.checked = MemSpace::Eeprom;
    page.EditChange("0", "4F");
    ASSERT_TRUE(page.BTMemReadClick(1)) << LastLine();
    EXPECT_TRUE(std::equal(memory_.EepromImage().begin(), memory_.EepromImage().begin() + 80,
                           sensor_->Eeprom().begin()));

    page.EditChange("100", "17F");
    // An erased EEPROM byte reads as 0xFF; "100" to "17F" covers 0x80 bytes.
    ASSERT_TRUE(page.BTMemEraseClick(1, 0)) << LastLine();
    EXPECT_TRUE(std::all_of(sensor_->Eeprom().begin() + 0x100, sensor_->Eeprom().begin() + 0x180,
                            [](auto b) { return b == 0xFF; }));

    page.checked = MemSpace::Sram;
    page.EditChange("1000", "10A0");
    // 0x10A1 - 0x1000 = 161 bytes numbered 0..0xA0, so byte 0x10A0 gets 0xA0, which is checked
    // after the write.
    std::iota(memory_.SramImage().begin() + 0x1000, memory_.SramImage().begin() + 0x10A1,
              std::uint8_t{0});
    ASSERT_TRUE(page.BTMemWriteClick(1)) << LastLine();
    ASSERT_TRUE(page.BTMemVerifyClick(1)) << LastLine();
    EXPECT_EQ(sensor_->Sram()[0x10A0], static_cast<std::uint8_t>(0xA0));
}

} // namespace
} // namespace flow
