/*
 * Tests the boot loader commands over a scripted link. Each scripted reply is delivered after the
 * next write, and the fake waiter counts milliseconds instead of sleeping. StartBootWithAttempts
 * sends Start Boot and then Ping on each attempt, up to three attempts, and calls the stop action
 * once. When an answer comes, it goes on to Boot Ident, which sets the boot and code ranges in
 * DeviceMemory. The tests check the bytes written, the reported lines, the time waited and the
 * resulting memory ranges.
 */
#include "device/boot_loader.h"

#include "frames.h"
#include "scripted_link_test.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using test::Bytes;
using test::Request;

// An ident reply starts with 0x10 plus the address and a two-byte length of 0x15. The length is
// 21: four header bytes, sixteen field bytes and one trailing byte. Then come the command, the
// fields and a final zero byte.
Bytes BootIdentReply(std::uint8_t address, Bytes fields) {
    Bytes reply{static_cast<std::uint8_t>(0x10 + address), 0x00, 0x15, Cmd::BootIdent};
    reply.insert(reply.end(), fields.begin(), fields.end());
    reply.push_back(0x00);
    return reply;
}

class BootLoaderTest : public test::ScriptedLinkTest {
protected:
    DeviceMemory memory_;
    int stops_ = 0;
    // Counts the calls of the stop action, so a test can check it runs once per call rather than
    // once per attempt.
    StopAction stop_ = [this] { ++stops_; };
};

const Bytes kStartBoot = Request(1, Cmd::StartBoot, {});
const Bytes kPing = Request(1, Cmd::Ping, {});

TEST_F(BootLoaderTest, WithNothingAttachedThreeAttemptsFail) {
    // No replies are scripted, so every Ping times out. Start Boot is still reported as done,
    // because only the Ping's missing answer counts as a failure.
    EXPECT_FALSE(StartBootWithAttempts(link_, memory_, 1, stop_));
    EXPECT_EQ(stops_, 1);
    Bytes expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), kStartBoot.begin(), kStartBoot.end());
        expected.insert(expected.end(), kPing.begin(), kPing.end());
    }
    EXPECT_EQ(transport_->written, expected);
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back("Start Boot: okay, has been done successfully");
        lines.push_back("Ping: No or uncompleted answer!");
    }
    EXPECT_EQ(Lines(), lines);
    EXPECT_GE(waiter_.NowMs(), 600 + 3 * 2700) << "two pauses per attempt plus the time-outs";
    // The boot start keeps its default 0xFC00 when no ident arrives.
    EXPECT_EQ(memory_.BootStartAddr, 0xFC00);
}

TEST_F(BootLoaderTest, StartBootThatCannotBeSentEndsAtOnce) {
    transport_->FailWrites();
    EXPECT_FALSE(StartBootWithAttempts(link_, memory_, 1, stop_));
    EXPECT_EQ(Lines().back(), "Start Boot: Sending of frame failed!");
    // No fake time passes: the failed send ends the call before any pause.
    EXPECT_EQ(waiter_.NowMs(), 0);
}

TEST_F(BootLoaderTest, SecondAttemptAnswersThenIdentSetsTheBootSectorAndCodeRange) {
    transport_->ReplyAfterWrite({});     // start boot
    transport_->ReplyAfterWrite({});     // ping: no answer
    transport_->ReplyAfterWrite({});     // start boot
    transport_->ReplyAfterWrite({0x11}); // ping
    // The fields are read as software type 01, version 03, boot address 3C 00 and MCU type 00 10
    // (shown as 16). The ten remaining bytes are listed as "Other".
    transport_->ReplyAfterWrite(
        BootIdentReply(1, {0x01, 0x03, 0x3C, 0x00, 0x00, 0x10, 0xAB, 0x01, 0x02, 0x03, 0x04, 0x05,
                           0x06, 0x07, 0x08, 0xFF}));

    EXPECT_TRUE(StartBootWithAttempts(link_, memory_, 1, stop_));

    EXPECT_EQ(Lines().back(), "SW-Type: 01 / Version: 03 / Boot-Address: 3C00 / MCU-Type:  16 / "
                              "Other: AB 01 02 03 04 05 06 07 08 FF ");
    EXPECT_EQ(Lines()[Lines().size() - 2], "Boot Ident: okay, has been done successfully");
    // With boot start 0x3C00 the boot sector runs to 0x3FFF, and code ends just below it at 0x3BFF
    // while code start becomes 0.
    EXPECT_EQ(memory_.BootStartAddr, 0x3C00);
    EXPECT_EQ(memory_.BootEndAddr, 0x3FFF);
    EXPECT_EQ(memory_.CodeStartAddr, 0);
    EXPECT_EQ(memory_.CodeEndAddr, 0x3BFF);
}

TEST_F(BootLoaderTest, FailedIdentChangesNothing) {
    // A non-default code start shows that a failed ident leaves every range untouched instead of
    // resetting it to defaults.
    memory_.CodeStartAddr = 0x100;
    // Twenty-one zero bytes have the ident reply's length, but their address byte is 00 instead of
    // 0x11, so the reply is refused before any field is used.
    transport_->ReplyAfterWrite(Bytes(21, 0x00));
    EXPECT_FALSE(BootIdent(link_, memory_, 1));
    EXPECT_EQ(Lines().back(), "Boot Ident: Address wrong: 00");
    EXPECT_EQ(memory_.BootStartAddr, 0xFC00);
    EXPECT_EQ(memory_.BootEndAddr, 0xFFFF);
    EXPECT_EQ(memory_.CodeStartAddr, 0x100);
    EXPECT_EQ(memory_.CodeEndAddr, 0xFBFF);
}

TEST_F(BootLoaderTest, BootPageButtons) {
    transport_->ReplyAfterWrite({0x55});
    // The one-byte reply is not checked here; the click pauses 100 ms and purges the input once.
    EXPECT_TRUE(BTStartBootClick(link_, 1, stop_));
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(transport_->written, kStartBoot);
    EXPECT_EQ(waiter_.NowMs(), 100);
    EXPECT_EQ(transport_->purges, 1) << "whatever the application still sent is dropped";

    transport_->written.clear();
    transport_->ReplyAfterWrite({0x21});
    // 0x21 fails: its upper nibble is reported as ACK 20, whereas 0x11 is the reply accepted
    // elsewhere for address 1.
    EXPECT_FALSE(BTBootPingClick(link_, 1));
    EXPECT_EQ(Lines().back(), "Ping: ACK wrong: 20");

    transport_->written.clear();
    // No reply is scripted for the restart; it succeeds once the frame has been sent.
    EXPECT_TRUE(BTBootResetClick(link_, 1));
    EXPECT_EQ(transport_->written, Request(1, Cmd::Restart, {}));
    EXPECT_EQ(Lines().back(), "Restart: okay, has been done successfully");
}

} // namespace
} // namespace flow
