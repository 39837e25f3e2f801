/*
 * Tests BootPage and its free helpers: the hex dump of a memory space, lenient parsing of address
 * fields, and the erase, read, write, verify and hex file buttons. The buttons act on whichever
 * space is checked. The page works on the DeviceMemory images and talks to the device over the
 * scripted link. Each test therefore sets an image or range, scripts the replies, and checks the
 * bytes written and the last reported line.
 */
#include "device/boot_page.h"

#include "frames.h"
#include "scripted_link_test.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace flow {
namespace {

using test::Bytes;

// Sixteen " FF" groups: the dump line of a region of the default image, whose bytes are all 0xFF.
const std::string kFfLine = " FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF";

std::string FfLine(const std::string& address) {
    // A dump line is the four-digit address, a colon, the sixteen bytes and one trailing space.
    return address + ":" + kFfLine + " ";
}

class BootPageTest : public test::ScriptedLinkTest {
protected:
    void TearDown() override {
        std::error_code ignored;
        // The error code is ignored, so tests that never wrote the file still tear down without
        // failing.
        std::filesystem::remove(file_, ignored);
    }

    test::ScriptedPrompts prompts_;
    DeviceMemory memory_;
    // Declared after link_, memory_ and prompts_, so those members already exist when the page is
    // built from them.
    BootPage page_{link_, memory_, prompts_};
    std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                  ("boot_page_test_" + std::to_string(::getpid()) + ".hex");
};

TEST_F(BootPageTest, DumpOfEachSpace) {
    BootDump code = ListBoxBoot(memory_, MemSpace::Code);
    // 64 KiB in lines of 16 bytes gives 4096 lines, plus one line of 53 dashes placed before the
    // boot sector.
    ASSERT_EQ(code.lines.size(), 4097u);
    EXPECT_EQ(code.lines[0], FfLine("0000"));
    // The separator sits at index 0xFC0 = 0xFC00 / 16, just before the line for the default boot
    // start 0xFC00.
    EXPECT_EQ(code.lines[0xFC0], std::string(53, '-'));
    EXPECT_EQ(code.lines[0xFC1], FfLine("FC00"));
    EXPECT_EQ(code.lines.back(), FfLine("FFF0"));

    memory_.BootStartAddr = 0x3C00;
    memory_.BootEndAddr = 0x3FFF;
    memory_.CodeImage()[0x3C01] = 0xAB;
    memory_.CodeStartAddr = 0x3C10;
    code = ListBoxBoot(memory_, MemSpace::Code);
    // The dump now ends at the boot end 0x3FFF: 0x400 lines of data, plus the separator at index
    // 0x3C0.
    ASSERT_EQ(code.lines.size(), 0x401u);
    EXPECT_EQ(code.lines[0x3C0], std::string(53, '-'));
    EXPECT_EQ(code.lines[0x3C1].substr(0, 12), "3C00: FF AB ");
    // topLine is the index of the line holding CodeStartAddr, here 0x3C10, one line past the boot
    // start line.
    EXPECT_EQ(code.lines[code.topLine].substr(0, 4), "3C10");

    memory_.BootStartAddr = 0xFF00;
    memory_.BootEndAddr = 0xFF00 + 1023;
    // A boot end past 0xFFFF adds no lines beyond the 64 KiB image.
    EXPECT_EQ(ListBoxBoot(memory_, MemSpace::Code).lines.size(), 4097u) << "held to the image";

    memory_.SramStartAddr = 0x0123;
    const BootDump sram = ListBoxBoot(memory_, MemSpace::Sram);
    EXPECT_EQ(sram.lines.size(), 4096u);
    // SRAM gets no separator, and topLine = 0x0123 / 16 = 0x12 is the line containing
    // SramStartAddr.
    EXPECT_EQ(sram.topLine, 0x12u);
    const BootDump eeprom = ListBoxBoot(memory_, MemSpace::Eeprom);
    // EEPROM holds 0x200 bytes, which makes 32 lines, the last starting at 01F0.
    EXPECT_EQ(eeprom.lines.size(), 32u);
    EXPECT_EQ(eeprom.lines.back(), FfLine("01F0"));
}

TEST_F(BootPageTest, AddressFieldsAreLenientAndHeldToTheSpace) {
    struct Case {
        std::string text;
        MemSpace space;
        std::int32_t value;
    };
    const Case cases[] = {
        {"12G4", MemSpace::Code, 0x1204},  {"1FFFF", MemSpace::Eeprom, 0x1FF},
        {"1FFFF", MemSpace::Sram, 0xFFFF}, {"", MemSpace::Code, 0},
        {"abc", MemSpace::Code, 0xABC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressFromEdit(c.text, c.space), c.value) << c.text;
    }
    page_.checked = MemSpace::Eeprom;
    // The end text FFFF is held to the EEPROM top 0x1FF when it is stored.
    page_.EditChange("10", "FFFF");
    EXPECT_EQ(memory_.EepromStartAddr, 0x10);
    EXPECT_EQ(memory_.EepromEndAddr, 0x1FF);
    // Addresses are shown as four upper-case hex digits, zero padded.
    EXPECT_EQ(AddressText(0x1FF), "01FF");
}

TEST_F(BootPageTest, EraseOfEachSpace) {
    // Code flash: erase requests.
    memory_.CodeStartAddr = 0;
    memory_.CodeEndAddr = 0x3F;
    transport_->ReplyAfterWrite({0x11});
    // With flags 0 the code flash erase sends one request whose three payload bytes name block 0.
    EXPECT_TRUE(page_.BTMemEraseClick(1, 0));
    EXPECT_EQ(transport_->written, test::Request(1, Cmd::EraseCode, {0, 0, 0}));

    // SRAM: the range of the image becomes 0xFF and is written.
    page_.checked = MemSpace::Sram;
    memory_.SramImage()[0x20] = 0x00;
    memory_.SramImage()[0x40] = 0x00;
    memory_.SramStartAddr = 0x10;
    memory_.SramEndAddr = 0x3F;
    transport_->written.clear();
    transport_->ReplyAfterWrite({0x11});
    EXPECT_TRUE(page_.BTMemEraseClick(1, 0));
    EXPECT_EQ(memory_.SramImage()[0x20], 0xFF);
    // 0x40 lies past the end of the range, so it keeps its value.
    EXPECT_EQ(memory_.SramImage()[0x40], 0x00);
    // The 48 bytes 0x10..0x3F plus eight frame bytes make one write frame: four header bytes,
    // three address bytes and one check byte.
    EXPECT_EQ(transport_->written.size(), 48u + 8u);
    EXPECT_EQ(transport_->written[3], Cmd::WriteSram);
    EXPECT_EQ(LastLine(), "Erase SRAM: from 0010 to 003F, okay, has been done successfully");

    // EEPROM of a type with flag bit 14: no erase command is known, so it is refused.
    page_.checked = MemSpace::Eeprom;
    transport_->written.clear();
    // Bit 14 in the flags makes the EEPROM erase refuse before anything is sent.
    EXPECT_FALSE(page_.BTMemEraseClick(1, 1u << 14));
    EXPECT_EQ(LastLine(), "Erase EEPROM: Illegal call!");
    EXPECT_TRUE(transport_->written.empty());
}

TEST_F(BootPageTest, ButtonsUseTheirSpacesLabels) {
    page_.checked = MemSpace::Sram;
    memory_.SramStartAddr = 0;
    memory_.SramEndAddr = 0;
    transport_->ReplyAfterWrite(test::ReadReply(1, Cmd::ReadSram, 0, {0x42}));
    EXPECT_TRUE(page_.BTMemReadClick(1));
    EXPECT_EQ(LastLine(), "Read SRAM: from 0000 to 0000, okay, has been done successfully");
    transport_->ReplyAfterWrite({0x11});
    EXPECT_TRUE(page_.BTMemWriteClick(1));
    EXPECT_EQ(LastLine(), "Write SRAM: from 0000 to 0000, okay, has been done successfully");
    transport_->ReplyAfterWrite(test::ReadReply(1, Cmd::ReadSram, 0, {0x43}));
    // The device answers 0x43 where the image holds 0x42, so the verify reports the first address
    // that differs.
    EXPECT_FALSE(page_.BTMemVerifyClick(1));
    EXPECT_EQ(LastLine(), "Verify SRAM: Data not correct at address 0000");
    // After the verify the image holds its own 0x42 again, not the 0x43 the device returned.
    EXPECT_EQ(memory_.SramImage()[0], 0x42);
}

TEST_F(BootPageTest, HexExportAndImportOfTheCheckedSpace) {
    page_.checked = MemSpace::Eeprom;
    memory_.EepromImage()[0x1FF] = 0x5A;
    ASSERT_TRUE(page_.BTSaveHexFileClick(file_));
    EXPECT_EQ(LastLine(), "HEX-Export: okay, has been done successfully");
    // The path chosen for the export is remembered in HexFileName.
    EXPECT_EQ(memory_.HexFileName, file_.string());
    std::ifstream in(file_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 32 data lines for the 0x200 EEPROM bytes plus the end record make 33 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);

    memory_.EepromImage()[0x1FF] = 0x00;
    ASSERT_TRUE(page_.BTOpenFileHexClick(file_));
    EXPECT_EQ(memory_.EepromImage()[0x1FF], 0x5A);
    EXPECT_EQ(LastLine(), "HEX-Import: okay, has been done successfully");

    // A code flash file does not fit the EEPROM; what was read before still lands in the image.
    page_.checked = MemSpace::Code;
    memory_.CodeImage()[0x200] = 0x77;
    ASSERT_TRUE(page_.BTSaveHexFileClick(file_));
    page_.checked = MemSpace::Eeprom;
    // The code file holds records at 0x200 and above, past the EEPROM top 0x1FF, so the import
    // stops at the first of them.
    EXPECT_FALSE(page_.BTOpenFileHexClick(file_));
    EXPECT_EQ(LastLine(), "HEX-Import: Address too high: 0200");
    // 0x1FF now holds the code file's byte at that address, which was still 0xFF, replacing the
    // 0x5A imported before.
    EXPECT_EQ(memory_.EepromImage()[0x1FF], 0xFF);

    // A file that cannot be read leaves the image as it was, whatever SpareImage held.
    memory_.EepromImage()[0x10] = 0x10;
    // SpareImage is filled with a marker, so a failed import that copied it into the image would
    // show 0xEE.
    std::fill(memory_.SpareImage().begin(), memory_.SpareImage().end(), 0xEE);
    EXPECT_FALSE(page_.BTOpenFileHexClick(file_.parent_path() / "no_such_file.hex"));
    EXPECT_EQ(LastLine(), "HEX-Import: Can´t find file no_such_file.hex");
    EXPECT_EQ(memory_.EepromImage()[0x10], 0x10);
    // 0x11 keeps the 0xFF that the earlier partial import left there.
    EXPECT_EQ(memory_.EepromImage()[0x11], 0xFF);
}

} // namespace
} // namespace flow
