/*
 * Checks SendCommand, which writes a command through the fixture's link and judges the reply. The
 * reply length decides whether anything is read at all. A short reply, or a reply with the wrong
 * acknowledge, address or command echo, fails with a named text, and the text is shown after the
 * caller's prefix. Send failures are reported the same way whether they come from a bad length or
 * from a failing write.
 */
#include "core/main_text_ids.h"
#include "link/send_command.h"

#include "scripted_link_test.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

class SendCommandTest : public test::ScriptedLinkTest {
protected:
    // Builds the expected report line for the "Ping: " prefix from a text id and an optional
    // suffix.
    std::string Line(int textId, const std::string& suffix = {}) {
        return "Ping: " + texts_.LangText(textId) + suffix;
    }
};

TEST_F(SendCommandTest, PingAcknowledges) {
    struct Case {
        std::vector<std::uint8_t> reply;
        bool ok;
        int text;
        std::string suffix;
    };
    // Replies to address 3: 0x13 passes, 0x23 fails with 20 shown after AckWrong, 0x14 fails with
    // 04 shown after AddressWrong, and no bytes at all gives NoAnswer.
    const Case cases[] = {
        {{0x13}, true, MainTextId::Okay, ""},
        {{0x23}, false, MainTextId::AckWrong, ": 20"},
        {{0x14}, false, MainTextId::AddressWrong, ": 04"},
        {{0xF3}, false, MainTextId::AckWrong, ": F0"},
        {{}, false, MainTextId::NoAnswer, ""},
    };
    for (const Case& c : cases) {
        // Cleared each round so the check below sees only this command's bytes; the request is the
        // same whatever the reply.
        transport_->written.clear();
        transport_->ReplyAfterWrite(c.reply);
        EXPECT_EQ(SendCommand(link_, 3, Cmd::Ping, 5, 1, "Ping: "), c.ok);
        EXPECT_EQ(transport_->written, (std::vector<std::uint8_t>{0xF3, 0x00, 0x05, 0x29, 0x1E}));
        EXPECT_EQ(LastLine(), Line(c.text, c.suffix));
    }
}

// A reply length of 0 means nothing is read, so the call succeeds at once without a purge and
// without moving the clock.
TEST_F(SendCommandTest, NoReplyExpectedSucceedsWithNothingAttached) {
    EXPECT_TRUE(SendCommand(link_, 1, Cmd::Restart, 5, 0, "Restart: "));
    EXPECT_EQ(transport_->purges, 0) << "nothing is read, so nothing is purged";
    EXPECT_EQ(LastLine(), "Restart: " + texts_.LangText(MainTextId::Okay));
    EXPECT_EQ(waiter_.NowMs(), 0) << "no waiting for a reply";
}

TEST_F(SendCommandTest, DataReplyMustEchoTheCommand) {
    // The fourth byte must equal the command. RxBuf holds the reply as it came, so RxBuf[5] is its
    // sixth byte, 2.
    std::vector<std::uint8_t> reply{0x01, 0x00, 0x07, 0x3A, 1, 2, 0x00};
    transport_->ReplyAfterWrite(reply);
    EXPECT_TRUE(SendCommand(link_, 1, Cmd::MeasType3, 5, 7, "Data: ")) << "checksum not checked";
    EXPECT_EQ(transport_->purges, 1);
    EXPECT_EQ(link_.RxBuf[5], 2);

    // Changing only the echo byte turns success into CommandWrong, with the received byte shown in
    // hex.
    reply[3] = 0x3B;
    transport_->ReplyAfterWrite(reply);
    EXPECT_FALSE(SendCommand(link_, 1, Cmd::MeasType3, 5, 7, "Data: "));
    EXPECT_EQ(LastLine(), "Data: " + texts_.LangText(MainTextId::CommandWrong) + ": 3B");

    reply[0] = 0xF1; // data replies check only the address nibble
    reply[3] = 0x3A;
    transport_->ReplyAfterWrite(reply);
    EXPECT_TRUE(SendCommand(link_, 1, Cmd::MeasType3, 5, 7, "Data: "));
}

// Three of the seven expected bytes count as no answer, not as a partial reply.
TEST_F(SendCommandTest, ShortReplyIsNoAnswer) {
    transport_->ReplyAfterWrite({0x01, 0x00, 0x07});
    EXPECT_FALSE(SendCommand(link_, 1, Cmd::MeasType3, 5, 7, "Data: "));
    EXPECT_EQ(LastLine(), "Data: " + texts_.LangText(MainTextId::NoAnswer));
}

// Lengths 4 and 40000 both report SendFailed. So does a failing write, which in addition closes
// the link and raises StopRequest.
TEST_F(SendCommandTest, FailedWriteAndBadLengthsReportSendingFailed) {
    EXPECT_FALSE(SendCommand(link_, 1, Cmd::Ping, 4, 1, "Ping: "));
    EXPECT_EQ(LastLine(), Line(MainTextId::SendFailed));
    EXPECT_FALSE(SendCommand(link_, 1, Cmd::Ping, 40000, 1, "Ping: "));
    EXPECT_EQ(LastLine(), Line(MainTextId::SendFailed));
    transport_->FailWrites();
    EXPECT_FALSE(SendCommand(link_, 1, Cmd::Ping, 5, 1, "Ping: "));
    EXPECT_EQ(LastLine(), Line(MainTextId::SendFailed));
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_TRUE(link_.StopRequest);
}

} // namespace
} // namespace flow
