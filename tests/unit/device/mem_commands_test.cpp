/*
 * Tests ReadMem, WriteMem, EraseMem and VerifyMem over a scripted link, and in MemRetriesTest how
 * they retry. Each command walks a range from its top block down, in blocks aligned to 64 bytes,
 * sending one request per block. It reports a progress line per block and a closing status line,
 * and stops at the first block that fails. Reads store data where the reply's block address says,
 * inside the image. Writes send the image, and verify reads into the image and then restores it.
 * With retries set, a failed block is asked for again, a write with a lost acknowledge is read
 * back instead of resent, and a closed link is not retried.
 */
#include "device/mem_commands.h"

#include "frames.h"
#include "scripted_link_test.h"

#include <gtest/gtest.h>

#include "core/format.h"

#include <numeric>

namespace flow {
namespace {

using test::Bytes;
using test::ReadReply;
using test::ReadRequest;
using test::Request;

// Joins frames in order, for comparison with everything the transport saw written.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Gives first, first+1 and so on as uint8_t, so values wrap after 0xFF.
Bytes Pattern(int count, int first) {
    Bytes bytes(static_cast<std::size_t>(count));
    std::iota(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(first));
    return bytes;
}

class MemCommandsTest : public test::ScriptedLinkTest {
protected:
    // Reads SRAM 0030..0041 in two blocks that both answer well.
    bool ReadTwoBlocks() {
        // Replies are handed out one per write, in order: the walk asks for the top block
        // 0x40..0x41 first, then 0x30..0x3F.
        transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x40, {0xA0, 0xA1}));
        transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x30, Pattern(16, 0x30)));
        return ReadMem(link_, memory_, 1, 0x30, 0x41, "Read SRAM: ", MemSpace::Sram);
    }

    DeviceMemory memory_;
};

TEST_F(MemCommandsTest, ReadWalksFromTheTopBlockDownAndReportsEachBlock) {
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x40, {0xA0, 0xA1}));
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x30, Pattern(16, 0x30)));

    EXPECT_TRUE(ReadMem(link_, memory_, 1, 0x30, 0x41, "Read SRAM: ", MemSpace::Sram));

    // The range 0x30..0x41 (18 bytes) splits at the 64-byte boundary 0x40: a two-byte request for
    // 0x40, then sixteen bytes from 0x30, the start of the range.
    EXPECT_EQ(transport_->written, Concat({ReadRequest(1, Cmd::ReadSram, 0x40, 2),
                                           ReadRequest(1, Cmd::ReadSram, 0x30, 16)}));
    // The input is purged once per walk, not once per block.
    EXPECT_EQ(transport_->purges, 1);
    const auto sram = memory_.SramImage();
    // The bytes just outside the range keep the image's default 0xFF.
    EXPECT_EQ(sram[0x2F], 0xFF);
    EXPECT_EQ(Bytes(sram.begin() + 0x30, sram.begin() + 0x42),
              Concat({Pattern(16, 0x30), {0xA0, 0xA1}}));
    EXPECT_EQ(sram[0x42], 0xFF);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Read SRAM: from 0040 to 0041, ...",
                           "Read SRAM: from 0030 to 003F, ...",
                           "Read SRAM: from 0030 to 0041, okay, has been done successfully",
                       }));
}

// Records the progress a walk shows.
struct ProgressLog : Reporter::Listener {
    // Only progress is recorded; the other listener calls do nothing.
    void PanelChanged(int, const std::string&, ReportKind) override {}
    void MessageAdded(const std::string&, ReportKind) override {}
    void MessagesCleared() override {}
    void ProgressChanged(std::int64_t done, std::int64_t total) override {
        steps.emplace_back(done, total);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
};

TEST_F(MemCommandsTest, WalkShowsItsProgressAndEndsTheDisplayOnEveryOutcome) {
    ProgressLog log;
    reporter_.setListener(&log);
    EXPECT_TRUE(ReadTwoBlocks());
    using Steps = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // Progress counts bytes: 0 of 18 at the start, 2 after the top block, 18 after the second, and
    // {0, 0} to end the display.
    EXPECT_EQ(log.steps, (Steps{{0, 18}, {2, 18}, {18, 18}, {0, 0}}));

    log.steps.clear();
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x40, Pattern(64, 0x40)));
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0x00, 0x7F, "Read SRAM: ", MemSpace::Sram));
    // The range 0x00..0x7F is 128 bytes; only the first 64 arrive, and the display is still ended
    // with {0, 0}.
    EXPECT_EQ(log.steps, (Steps{{0, 128}, {64, 128}, {0, 0}})) << "no answer for the 2nd block";
    // The listener is a local, so it is detached before it goes out of scope.
    reporter_.setListener(nullptr);
}

// Records the kinds of the lines a walk reports.
struct KindLog : Reporter::Listener {
    void PanelChanged(int, const std::string&, ReportKind) override {}
    void MessageAdded(const std::string& line, ReportKind kind) override {
        lines.emplace_back(line, kind);
    }
    void MessagesCleared() override {}
    std::vector<std::pair<std::string, ReportKind>> lines;
};

TEST_F(MemCommandsTest, EachBlockOfAWalkIsProgressAndItsClosingLineAStatus) {
    KindLog log;
    reporter_.setListener(&log);
    EXPECT_TRUE(ReadTwoBlocks());
    reporter_.setListener(nullptr);

    using Lines = std::vector<std::pair<std::string, ReportKind>>;
    // Lines for each block carry the Progress kind, and the closing line carries the Status kind.
    EXPECT_EQ(log.lines, (Lines{
                             {"Read SRAM: from 0040 to 0041, ...", ReportKind::Progress},
                             {"Read SRAM: from 0030 to 003F, ...", ReportKind::Progress},
                             {"Read SRAM: from 0030 to 0041, okay, has been done successfully",
                              ReportKind::Status},
                         }));
}

TEST_F(MemCommandsTest, BlocksOfARange) {
    struct Case {
        std::int32_t start;
        std::int32_t end;
        std::vector<std::pair<int, int>> blocks; // address, count
    };
    // 0x0000..0x00A0 gives block 0x80 with 0xA0 - 0x80 + 1 = 33 bytes, then 0x40 and 0x00 with 64
    // each. 0x3F..0x40 crosses a boundary and gives two one-byte blocks. 0xFFC0..0xFFFF is exactly
    // one block.
    const Case cases[] = {
        {0x0000, 0x00A0, {{0x80, 33}, {0x40, 64}, {0x00, 64}}},
        {0x0123, 0x0123, {{0x123, 1}}},
        {0x003F, 0x0040, {{0x40, 1}, {0x3F, 1}}},
        {0xFFC0, 0xFFFF, {{0xFFC0, 64}}},
    };
    for (const Case& c : cases) {
        transport_->written.clear();
        Bytes expected;
        for (const auto& [block, count] : c.blocks) {
            // Every block gets a fitting reply, so the walk ends true and only the requests are
            // compared.
            transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, block, Bytes(count, 0x5A)));
            const Bytes request = ReadRequest(1, Cmd::ReadCode, block, count);
            expected.insert(expected.end(), request.begin(), request.end());
        }
        EXPECT_TRUE(ReadMem(link_, memory_, 1, c.start, c.end, "Lese Code: ", MemSpace::Code));
        EXPECT_EQ(transport_->written, expected) << c.start << ".." << c.end;
    }
}

TEST_F(MemCommandsTest, ReadFailuresStopTheWalkAndKeepWhatWasRead) {
    struct Case {
        Bytes secondReply;
        std::string line;
    };
    // The second block fails in each case: no reply, a reply from address 2, a reply with another
    // command, or ten data bytes where 64 were asked for. Each failure is reported after the
    // prefix.
    const Case cases[] = {
        {{}, "Read EEPROM: No or uncompleted answer!"},
        {ReadReply(2, Cmd::ReadEeprom, 0x00, Bytes(64, 0x11)), "Read EEPROM: Address wrong: 02"},
        {ReadReply(1, Cmd::ReadSram, 0x00, Bytes(64, 0x11)), "Read EEPROM: Command wrong: 17"},
        {ReadReply(1, Cmd::ReadEeprom, 0x00, Bytes(10, 0x11)),
         "Read EEPROM: No or uncompleted answer!"},
    };
    for (const Case& c : cases) {
        // A fresh memory for each case, so the 0xFF at 0x00 shows that the failing block stored
        // nothing.
        DeviceMemory memory;
        transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadEeprom, 0x40, Bytes(64, 0x22)));
        transport_->ReplyAfterWrite(c.secondReply);
        EXPECT_FALSE(ReadMem(link_, memory, 1, 0x00, 0x7F, "Read EEPROM: ", MemSpace::Eeprom));
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(memory.EepromImage()[0x40], 0x22) << "the block read stays";
        EXPECT_EQ(memory.EepromImage()[0x00], 0xFF);
        waiter_.Wait(5000); // let late bytes of a failed case arrive before the next case purges
    }
}

TEST_F(MemCommandsTest, ReadReplyDataGoWhereTheReplySaysButNeverOutsideTheImage) {
    // The reply names block 0x100 although 0x00 was asked for; its data is stored at 0x100, and
    // 0x00 stays 0xFF.
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadEeprom, 0x100, Bytes(16, 0x33)));
    EXPECT_TRUE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read EEPROM: ", MemSpace::Eeprom));
    EXPECT_EQ(memory_.EepromImage()[0x100], 0x33);
    EXPECT_EQ(memory_.EepromImage()[0x00], 0xFF);

    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadEeprom, 0x1F8, Bytes(16, 0x44)));
    // 0x1F8 + 16 runs to 0x207, past the EEPROM end 0x1FF, so the block is refused whole and
    // reported at 0200.
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read EEPROM: ", MemSpace::Eeprom));
    EXPECT_EQ(LastLine(), "Read EEPROM: Address too high: 0200");
    EXPECT_EQ(memory_.EepromImage()[0x1F8], 0xFF) << "nothing of the block is stored";

    // A block address of FFFF is reported as it came.
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadEeprom, 0xFFFF, Bytes(16, 0x44)));
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read EEPROM: ", MemSpace::Eeprom));
    EXPECT_EQ(LastLine(), "Read EEPROM: Address too high: FFFF");
}

TEST_F(MemCommandsTest, RangesOutsideTheRulesAreRefusedWithoutSending) {
    struct Case {
        // Read, write and erase are wrapped in one signature, so all refusal cases share a table.
        bool (*run)(Link&, DeviceMemory&, std::int32_t, std::int32_t, MemSpace);
        std::int32_t start;
        std::int32_t end;
        MemSpace space;
        std::string line;
    };
    const auto read = [](Link& l, DeviceMemory& m, std::int32_t s, std::int32_t e, MemSpace sp) {
        return ReadMem(l, m, 1, s, e, "L: ", sp);
    };
    const auto write = [](Link& l, DeviceMemory& m, std::int32_t s, std::int32_t e, MemSpace sp) {
        return WriteMem(l, m, 1, s, e, "L: ", sp);
    };
    const auto erase = [](Link& l, DeviceMemory&, std::int32_t s, std::int32_t e, MemSpace sp) {
        return EraseMem(l, 1, s, e, "L: ", sp);
    };
    const std::string check = "L: Illegal call! Check addresses!";
    const std::string illegal = "L: Illegal call!";
    // Reads are refused when start is after end or the range leaves its space. Code writes must
    // cover whole 64-byte blocks, so 0..0x3E and 1..0x3F fail. Erase accepts code flash only, with
    // both ends on block bounds inside the image. Read and write add "Check addresses!", while
    // erase gives only "Illegal call!".
    const Case cases[] = {
        {read, 0x10, 0x0F, MemSpace::Code, check},
        {read, 0x000, 0x200, MemSpace::Eeprom, check},
        {read, -1, 0x10, MemSpace::Sram, check},
        {read, 0x0, 0x10000, MemSpace::Code, check},
        {write, 0x10, 0x0F, MemSpace::Sram, check},
        {write, 0x0000, 0x003E, MemSpace::Code, check},
        {write, 0x0001, 0x003F, MemSpace::Code, check},
        {write, 0x1C0, 0x23F, MemSpace::Eeprom, check},
        {erase, 0x0040, 0x003F, MemSpace::Code, illegal},
        {erase, 0x0010, 0x007F, MemSpace::Code, illegal},
        {erase, 0x0000, 0x007E, MemSpace::Code, illegal},
        {erase, 0x0000, 0x003F, MemSpace::Sram, illegal},
        {erase, 0x0000, 0x01FF, MemSpace::Eeprom, illegal},
        {erase, 0xFFC0, 0x1003F, MemSpace::Code, illegal},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.run(link_, memory_, c.start, c.end, c.space));
        EXPECT_EQ(LastLine(), c.line) << c.start << ".." << c.end;
    }
    // No refused case sends a single byte.
    EXPECT_TRUE(transport_->written.empty());
}

TEST_F(MemCommandsTest, WriteSendsTheImageAndWaitsBeforeTheAcknowledge) {
    // SRAM writes need not fill whole blocks: the 63 bytes from 0 go in one frame.
    std::copy_n(Pattern(63, 1).begin(), 63, memory_.SramImage().begin());
    transport_->ReplyAfterWrite({0x11});
    EXPECT_TRUE(WriteMem(link_, memory_, 1, 0x0000, 0x003E, "Write SRAM: ", MemSpace::Sram));
    // The payload is a zero byte, the two-byte start address, and then the image bytes.
    EXPECT_EQ(transport_->written, Request(1, Cmd::WriteSram, Concat({{0, 0, 0}, Pattern(63, 1)})));
    EXPECT_EQ(LastLine(), "Write SRAM: from 0000 to 003E, okay, has been done successfully");
    EXPECT_GE(waiter_.NowMs(), 6);

    const std::int64_t before = waiter_.NowMs();
    transport_->written.clear();
    transport_->ReplyAfterWrite({0x11});
    transport_->ReplyAfterWrite({0x11});
    EXPECT_TRUE(WriteMem(link_, memory_, 1, 0x180, 0x1FF, "Write EEPROM: ", MemSpace::Eeprom));
    EXPECT_GE(waiter_.NowMs() - before, 2 * 640) << "10 ms per EEPROM byte";
    // 128 bytes make two frames of 72 bytes: four header, three address, 64 data and one check
    // byte.
    EXPECT_EQ(transport_->written.size(), 2u * 72u);
    // The first frame sent is for the upper block 0x1C0, because the walk starts at the top.
    EXPECT_EQ(Bytes(transport_->written.begin() + 3, transport_->written.begin() + 7),
              (Bytes{Cmd::WriteEeprom, 0x00, 0x01, 0xC0}));
}

TEST_F(MemCommandsTest, WriteAcknowledgeFailures) {
    struct Case {
        std::uint8_t address;
        Bytes ack;
        std::string line;
    };
    // 0x23 is reported by its upper nibble as ACK 20. 0x14 is reported by its lower nibble 04,
    // which is not the address 3.
    const Case cases[] = {
        {3, {0x23}, "Write Code: ACK wrong: 20"},
        {3, {0x14}, "Write Code: Address wrong: 04"},
        {1, {}, "Write Code: No or uncompleted answer!"},
    };
    for (const Case& c : cases) {
        transport_->written.clear();
        transport_->ReplyAfterWrite(c.ack);
        // 0x0000..0x007F is two blocks, and only the frame for the upper one goes out before the
        // failure.
        EXPECT_FALSE(
            WriteMem(link_, memory_, c.address, 0x0000, 0x007F, "Write Code: ", MemSpace::Code));
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(transport_->written.size(), 72u) << "the walk stops at the failed block";
        waiter_.Wait(5000);
    }
}

TEST_F(MemCommandsTest, EraseSendsOneRequestPerBlockAndReportsHalfKilobyteSteps) {
    transport_->ReplyAfterWrite({0x11});
    transport_->ReplyAfterWrite({0x11});
    memory_.CodeImage()[0x10] = 0x12;
    EXPECT_TRUE(EraseMem(link_, 1, 0x0000, 0x007F, "Erase Code: ", MemSpace::Code));
    // Block 0x40 is erased first, then 0x00; each payload is a zero byte and the two-byte block
    // address.
    EXPECT_EQ(transport_->written, Concat({Request(1, Cmd::EraseCode, {0, 0, 0x40}),
                                           Request(1, Cmd::EraseCode, {0, 0, 0})}));
    // Each progress line spans 0x200 bytes from its block start, 0x40 + 0x1FF = 0x23F, while the
    // closing line gives the range that was asked for.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Erase Code: from 0040 to 023F, ...",
                           "Erase Code: from 0000 to 01FF, ...",
                           "Erase Code: from 0000 to 007F, okay, has been done successfully",
                       }));
    EXPECT_EQ(memory_.CodeImage()[0x10], 0x12) << "the image is not touched";
    EXPECT_GE(waiter_.NowMs(), 20);
}

TEST_F(MemCommandsTest, UnsentFrameIsReported) {
    transport_->FailWrites();
    // The send fails before any reply is awaited, and that is what gets reported.
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0, 0x3F, "Read SRAM: ", MemSpace::Sram));
    EXPECT_EQ(LastLine(), "Read SRAM: Sending of frame failed!");
}

TEST_F(MemCommandsTest, VerifyReportsTheFirstDifferenceAndKeepsTheImage) {
    auto code = memory_.CodeImage();
    std::copy_n(Pattern(64, 0).begin(), 64, code.begin() + 0x100);
    Bytes sensor = Pattern(64, 0);
    // The bytes differ at offsets 5 and 9; only the first, 0x100 + 5 = 0x105, is reported.
    sensor[5] ^= 0x01;
    sensor[9] ^= 0x01;
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x100, sensor));

    EXPECT_FALSE(
        VerifyMem(link_, memory_, 1, 0x100, 0x13F, MemSpace::Code, "Lese Code: ", "Verify Code: "));
    EXPECT_EQ(LastLine(), "Verify Code: Data not correct at address 0105");
    // The image keeps its own bytes, not the differing bytes that were read.
    EXPECT_EQ(Bytes(code.begin() + 0x100, code.begin() + 0x140), Pattern(64, 0));

    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x100, Pattern(64, 0)));
    EXPECT_TRUE(
        VerifyMem(link_, memory_, 1, 0x100, 0x13F, MemSpace::Code, "Lese Code: ", "Verify Code: "));
    EXPECT_EQ(LastLine(), "Verify Code: from 0100 to 013F, okay, has been done successfully");
}

TEST_F(MemCommandsTest, VerifyThatCannotReadTheRangeFailsAndRestoresTheImage) {
    auto sram = memory_.SramImage();
    std::copy_n(Pattern(128, 0).begin(), 128, sram.begin());
    // The upper block is read (and differs), the lower one gets no answer.
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x40, Bytes(64, 0xEE)));
    transport_->ReplyAfterWrite({});
    EXPECT_FALSE(
        VerifyMem(link_, memory_, 1, 0x00, 0x7F, MemSpace::Sram, "Read SRAM: ", "Verify SRAM: "));
    EXPECT_EQ(LastLine(), "Read SRAM: No or uncompleted answer!");
    EXPECT_EQ(Bytes(sram.begin(), sram.begin() + 128), Pattern(128, 0));

    // A reply for another block would leave the asked range unread: that is no verify.
    waiter_.Wait(5000);
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadSram, 0x00, Pattern(64, 0)));
    EXPECT_FALSE(
        VerifyMem(link_, memory_, 1, 0x40, 0x7F, MemSpace::Sram, "Read SRAM: ", "Verify SRAM: "));
    EXPECT_EQ(LastLine(), "Read SRAM: Address wrong: 0000");
    // Both failures leave the 128 image bytes as they were before the verify.
    EXPECT_EQ(Bytes(sram.begin(), sram.begin() + 128), Pattern(128, 0));
}

} // namespace
} // namespace flow

namespace flow {
namespace {

// A reply whose byte `index` the line turned into another.
Bytes Garbled(Bytes reply, std::size_t index) {
    // .at throws for an index past the reply's end, so a wrong index in a case fails the test at
    // once.
    reply.at(index) ^= 0x5A;
    return reply;
}

class MemRetriesTest : public MemCommandsTest {
protected:
    // Two retries mean a block may be asked for up to three times.
    MemRetriesTest() { link_.retry.retries = 2; }
};

TEST_F(MemRetriesTest, ReadAsksAgainForAReplyThatFailsAnyCheck) {
    // good is 24 bytes: seven header bytes, 16 data bytes at 7..22, and the check byte at 23.
    const Bytes good = ReadReply(1, Cmd::ReadSram, 0x00, Pattern(16, 0x40));
    struct Case {
        Bytes first;
        std::string line;
    };
    // Index 9 is a data byte, so the check fails and the check byte as received is printed. Index
    // 23 is the check byte itself, printed garbled. Index 2 is the length, so the reply looks
    // incomplete. Index 0 becomes 0x11 ^ 0x5A = 0x4B, of which 0B is shown.
    const Case cases[] = {
        {Garbled(good, 9), "Read SRAM: Checksum wrong: " + Format("%2.2x", good.back())},
        {Garbled(good, 23), "Read SRAM: Checksum wrong: " + Format("%2.2x", good.back() ^ 0x5A)},
        {Garbled(good, 2), "Read SRAM: No or uncompleted answer!"},
        {Garbled(good, 3), "Read SRAM: Command wrong: 4D"},
        {Garbled(good, 0), "Read SRAM: Address wrong: 0B"},
        {Bytes(good.begin(), good.end() - 1), "Read SRAM: No or uncompleted answer!"},
    };
    for (const Case& c : cases) {
        transport_->written.clear();
        // Reset so that each case's "(retries: 1)" counts only its own retry.
        link_.retry.used = 0;
        reporter_.ClearMessages();
        transport_->ReplyAfterWrite(c.first);
        transport_->ReplyAfterWrite(good);
        EXPECT_TRUE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read SRAM: ", MemSpace::Sram))
            << c.line;
        EXPECT_EQ(transport_->written, Concat({ReadRequest(1, Cmd::ReadSram, 0, 16),
                                               ReadRequest(1, Cmd::ReadSram, 0, 16)}));
        // The failed reply's line comes first, then the block progress line, then the status line
        // naming the retry count.
        EXPECT_EQ(Lines(), (std::vector<std::string>{
                               c.line,
                               "Read SRAM: from 0000 to 000F, ...",
                               "Read SRAM: from 0000 to 000F, okay, has been done successfully "
                               "(retries: 1)",
                           }));
        EXPECT_EQ(link_.retry.used, 1);
        EXPECT_EQ(Bytes(memory_.SramImage().begin(), memory_.SramImage().begin() + 16),
                  Pattern(16, 0x40));
        waiter_.Wait(5000);
    }
}

TEST_F(MemRetriesTest, AFailureThatPersistsEndsTheWalkAsWithoutRetries) {
    const Bytes bad = Garbled(ReadReply(1, Cmd::ReadSram, 0x00, Pattern(16, 0x40)), 3);
    for (int i = 0; i < 3; ++i) {
        transport_->ReplyAfterWrite(bad);
    }
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read SRAM: ", MemSpace::Sram));
    // A read request is nine bytes (four header, four payload, one check), so 27 bytes are three
    // requests.
    EXPECT_EQ(transport_->written.size(), 3u * 9u) << "the first request and two retries";
    EXPECT_EQ(Lines(), std::vector<std::string>(3, "Read SRAM: Command wrong: 4D"));

    link_.retry.retries = 0;
    reporter_.ClearMessages();
    transport_->written.clear();
    // Index 23 garbles only the check byte.
    const Bytes unchecked = Garbled(ReadReply(1, Cmd::ReadSram, 0x00, Pattern(16, 0x40)), 23);
    transport_->ReplyAfterWrite(unchecked);
    EXPECT_TRUE(ReadMem(link_, memory_, 1, 0x00, 0x0F, "Read SRAM: ", MemSpace::Sram))
        << "without retries a reply's checksum is not looked at";
    EXPECT_EQ(LastLine(), "Read SRAM: from 0000 to 000F, okay, has been done successfully");
}

TEST_F(MemRetriesTest, AWriteWhoseAcknowledgeIsLostIsReadBackNeverWrittenTwice) {
    auto code = memory_.CodeImage();
    std::copy_n(Pattern(64, 0x80).begin(), 64, code.begin() + 0x40);
    const Bytes write = Request(1, Cmd::WriteCode, Concat({{0, 0, 0x40}, Pattern(64, 0x80)}));
    const Bytes readBack = ReadRequest(1, Cmd::ReadCode, 0x40, 64);

    // 0x31 is a wrong acknowledge. The block is read back, and because it holds what was sent it
    // counts as written.
    transport_->ReplyAfterWrite({0x31});
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x40, Pattern(64, 0x80)));
    EXPECT_TRUE(WriteMem(link_, memory_, 1, 0x40, 0x7F, "Write Code: ", MemSpace::Code));
    // The write frame goes out once; the second frame is the read-back request.
    EXPECT_EQ(transport_->written, Concat({write, readBack}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Write Code: ACK wrong: 30",
                           "Write Code: from 0040 to 007F, ...",
                           "Write Code: from 0040 to 007F, okay, has been done successfully "
                           "(retries: 1)",
                       }));

    // The block does not hold what was sent: the write failed, and it is not sent again.
    reporter_.ClearMessages();
    transport_->written.clear();
    Bytes other = Pattern(64, 0x80);
    other[7] = 0xFF;
    transport_->ReplyAfterWrite({});
    // The first read-back fails its check (index 30 is data byte 23) and is read again. The second
    // shows 0xFF at offset 7, so 0x40 + 7 = 0x47 is reported.
    transport_->ReplyAfterWrite(Garbled(ReadReply(1, Cmd::ReadCode, 0x40, other), 30));
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x40, other));
    EXPECT_FALSE(WriteMem(link_, memory_, 1, 0x40, 0x7F, "Write Code: ", MemSpace::Code));
    // Two read-backs, yet the write frame itself is sent only once.
    EXPECT_EQ(transport_->written, Concat({write, readBack, readBack}));
    EXPECT_EQ(Lines().front(), "Write Code: No or uncompleted answer!");
    EXPECT_EQ(LastLine(), "Write Code: Data not correct at address 0047");
}

// A six-bit checksum lets one garbled reply in 64 through.
TEST_F(MemRetriesTest, VerifyReadsADifferingBlockAgainBeforeItBelievesIt) {
    auto code = memory_.CodeImage();
    std::copy_n(Pattern(64, 0).begin(), 64, code.begin() + 0x100);
    // Garbled so that its checksum still fits.
    Bytes slipped = Pattern(64, 0);
    slipped[5] ^= 0x01;
    // The first read differs at 0x105 but passes its check; the verify reads the block again, and
    // the second read matches.
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x100, slipped));
    transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x100, Pattern(64, 0)));
    EXPECT_TRUE(
        VerifyMem(link_, memory_, 1, 0x100, 0x13F, MemSpace::Code, "Lese Code: ", "Verify Code: "));
    EXPECT_EQ(Lines().at(1), "Lese Code: from 0100 to 013F, okay, has been done successfully "
                             "(retries: 1)");

    // A real difference reads the same every time and is reported as without retries.
    reporter_.ClearMessages();
    for (int i = 0; i < 3; ++i) {
        // The first read and two re-reads all show the same difference.
        transport_->ReplyAfterWrite(ReadReply(1, Cmd::ReadCode, 0x100, slipped));
    }
    EXPECT_FALSE(
        VerifyMem(link_, memory_, 1, 0x100, 0x13F, MemSpace::Code, "Lese Code: ", "Verify Code: "));
    EXPECT_EQ(LastLine(), "Verify Code: Data not correct at address 0105");
    // The image is restored after the failed verify.
    EXPECT_EQ(Bytes(code.begin() + 0x100, code.begin() + 0x140), Pattern(64, 0));
}

TEST_F(MemRetriesTest, EraseIsSentAgainAndAClosedLinkIsNotAskedAgain) {
    // 0x21 is a wrong acknowledge, so the same erase request is sent again and 0x11 accepts it.
    transport_->ReplyAfterWrite({0x21});
    transport_->ReplyAfterWrite({0x11});
    EXPECT_TRUE(EraseMem(link_, 1, 0x0000, 0x003F, "Erase Code: ", MemSpace::Code));
    EXPECT_EQ(transport_->written, Concat({Request(1, Cmd::EraseCode, {0, 0, 0}),
                                           Request(1, Cmd::EraseCode, {0, 0, 0})}));
    EXPECT_EQ(LastLine(),
              "Erase Code: from 0000 to 003F, okay, has been done successfully (retries: 1)");

    reporter_.ClearMessages();
    // Reading fails from the first byte and leaves the link closed; the walk then stops after one
    // attempt.
    transport_->FailAfterReading(0);
    EXPECT_FALSE(ReadMem(link_, memory_, 1, 0x00, 0x3F, "Read SRAM: ", MemSpace::Sram));
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Read SRAM: No or uncompleted answer!"})
        << "an unplugged device is not asked again";
}

} // namespace
} // namespace flow
