/*
 * Checks how Link moves bytes through an attached transport, with no real waiting, because the
 * time-outs run on a VirtualWaiter clock. ScriptedTransport holds the bytes each test scripts, and
 * the expected times on that clock show how long each read waits. The tests cover a link with no
 * interface, the serial and USB read timing, a device that fails in the middle of a read, and the
 * transfer trace. Each test starts from a fresh fixture, so the clock begins at 0.
 */
#include "core/main_text_ids.h"
#include "link/link.h"

#include "scripted_transport.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

class LinkTest : public ::testing::Test {
protected:
    // Hands a scripted transport to the link and keeps a reference for scripting it; the link owns
    // the transport after the move. A USB interface is named USB1 and any other is named ttyS0,
    // which the panel texts below expect.
    test::ScriptedTransport& Attach(InterfaceKind kind) {
        auto transport = std::make_unique<test::ScriptedTransport>(waiter_, kind);
        auto& ref = *transport;
        link_.Attach(std::move(transport), kind, kind == InterfaceKind::Usb ? "USB1" : "ttyS0");
        return ref;
    }
    // Writes one byte so that a reply scripted with ReplyAfterWrite comes in; every such reply in
    // these tests is followed by a write.
    void Send() {
        link_.TxBuf[0] = 0xF1;
        link_.LinkWrite(1);
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    // Declared last because it takes references to the three fields above, which must already be
    // built.
    Link link_{texts_, reporter_, waiter_};
};

// With no transport, each direction returns 0, raises StopRequest and shows its text on panel 0
// under the name "nix"; the message list gets nothing.
TEST_F(LinkTest, WithoutAnInterfaceEveryTransferReportsAndStops) {
    link_.StopRequest = false;
    EXPECT_EQ(link_.LinkWrite(5), 0);
    EXPECT_TRUE(link_.StopRequest);
    EXPECT_EQ(reporter_.panel(0), "nix: " + texts_.LangText(MainTextId::HandleNotValid));
    // Cleared again so the read is shown to raise StopRequest on its own.
    link_.StopRequest = false;
    EXPECT_EQ(link_.LinkRead(5), 0);
    EXPECT_TRUE(link_.StopRequest);
    EXPECT_TRUE(reporter_.messages().lines().empty()) << "panel 0 only";
}

TEST_F(LinkTest, SerialReadWaitsForTheFirstByteThenForTheRest) {
    auto& transport = Attach(InterfaceKind::Serial);
    // Nothing comes: the first byte's read gives up after 1500 + 1200 ms.
    EXPECT_EQ(link_.LinkRead(1), 0);
    EXPECT_EQ(waiter_.NowMs(), 2700);

    // The reply comes 2000 ms after the write, inside the first byte's 2700 ms window, so this
    // read gets it.
    transport.ReplyAfterWrite({0x11}, 2000);
    Send();
    EXPECT_EQ(link_.LinkRead(1), 1);
    EXPECT_EQ(link_.RxBuf[0], 0x11);

    // Three of five bytes: the rest times out 1200 ms after the last byte.
    transport.ReplyAfterWrite({1, 2, 3}, 10);
    Send();
    const std::int64_t start = waiter_.NowMs();
    EXPECT_EQ(link_.LinkRead(5), 3);
    EXPECT_EQ(waiter_.NowMs() - start, 10 + 1200);
    EXPECT_EQ(link_.RxBuf[2], 3);
}

TEST_F(LinkTest, UsbReadIsOneReadWithinTwelveHundredMilliseconds) {
    auto& transport = Attach(InterfaceKind::Usb);
    transport.ReplyAfterWrite({1, 2}, 10);
    Send();
    EXPECT_EQ(link_.LinkRead(4), 2);
    // The two bytes are there at 10 ms, yet the read ends at 1200: a USB read that gets fewer
    // bytes than it asked for runs its whole time-out.
    EXPECT_EQ(waiter_.NowMs(), 1200);
}

TEST_F(LinkTest, DeviceThatVanishesDuringAReadIsClosedAndReported) {
    auto& transport = Attach(InterfaceKind::Serial);
    transport.ReplyAfterWrite({1, 2, 3, 4, 5});
    transport.FailAfterReading(2);
    link_.StopRequest = false;
    Send();
    // The device gives two of five bytes and then fails, so the read reports 0 rather than 2 and
    // closes the link.
    EXPECT_EQ(link_.LinkRead(5), 0);
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_TRUE(link_.StopRequest);
    EXPECT_EQ(reporter_.panel(0), "ttyS0: " + texts_.LangText(MainTextId::HandleNotValid));
    // A closed link still answers reads with 0 and keeps its interface name for the panel.
    EXPECT_EQ(link_.LinkRead(5), 0);
    EXPECT_EQ(link_.InterfaceName(), "ttyS0");
}

TEST_F(LinkTest, TraceHoldsEveryTransferWithItsTimeAndDirection) {
    std::string trace;
    waiter_.Wait(500);
    // The 500 ms waited before Start do not show, because trace times count from Start and the
    // first write is at 0.
    link_.trace.Start([&](std::string_view line) { trace += line; });
    auto& transport = Attach(InterfaceKind::Serial);
    transport.ReplyAfterWrite({0x13, 0xAB}, 20);
    link_.TxBuf[0] = 0xF3;
    link_.TxBuf[1] = 0x00;
    link_.TxBuf[2] = 0x05;
    EXPECT_EQ(link_.LinkWrite(3), 3);
    EXPECT_EQ(link_.LinkRead(2), 2);
    // A read is written when it ends: this one waits out the time-out for its second byte.
    transport.ReplyAfterWrite({0x11}, 5);
    Send();
    EXPECT_EQ(link_.LinkRead(2), 1);
    // A read that got nothing leaves no line; a switched-off trace takes none.
    EXPECT_EQ(link_.LinkRead(1), 0);
    // An empty callback switches the trace off, so this Send leaves no line.
    link_.trace.Start({});
    Send();
    EXPECT_EQ(trace, "       0 TX F3 00 05\n"
                     "      20 RX 13 AB\n"
                     "      20 TX F1\n"
                     "    2725 RX 11\n");
}

} // namespace
} // namespace flow
