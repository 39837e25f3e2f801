/*
 * Tests the USB transport behind a Link against a fake FTDI API whose clock is the shared
 * VirtualWaiter, so every wait is exact and instant. The fixture registers one converter, opens it
 * through UsbConverters and attaches the result to the Link as "USB1". Each test then schedules
 * incoming bytes at virtual times with Receive, forces statuses with Fail or pulls the device with
 * UnplugAt. It checks what the Link returns, where the clock stands and which calls reached the
 * fake. Read timeouts, faults that close the link, write counts, purging and pin status mapping
 * are covered.
 */
#include "core/main_text_ids.h"
#include "link/usb_transport.h"

#include "fake_ftdi_api.h"
#include "link/link.h"
#include "link/usb_converters.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace flow {
namespace {

class UsbTransportTest : public ::testing::Test {
protected:
    // The device must be added before OpenUsbConverter runs so there is something to open.
    // ClearCalls comes last, so the calls made while opening are dropped and the tests can compare
    // exact call lists such as {"Read(4)"}.
    UsbTransportTest() {
        api_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0x0B});
        converters_.FtErrorDialogs = false;
        UsbOpenResult opened = converters_.OpenUsbConverter(1);
        link_.Attach(std::move(opened.transport), InterfaceKind::Usb, "USB1");
        // Reset so that a StopRequest seen true later was set by the test's own fault, not left
        // over from attaching.
        link_.StopRequest = false;
        api_.ClearCalls();
    }

    int CountCalls(const std::string& call) const {
        return static_cast<int>(std::count(api_.calls().begin(), api_.calls().end(), call));
    }

    // Members are built in declaration order and later ones take references to earlier ones: api_
    // needs waiter_, and converters_ and link_ need texts_, reporter_ and waiter_, so this order
    // must be kept.
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    test::ScriptedPrompts prompts_;
    VirtualWaiter waiter_;
    test::FakeFtdiApi api_{waiter_};
    UsbConverters converters_{api_, texts_, reporter_, prompts_, waiter_};
    Link link_{texts_, reporter_, waiter_};
};

// Two bytes arrive at 100 ms and two at 300 ms. The read of four returns just after 300 ms, and
// the fake records a single Read(4), so the transport waits until all four bytes are queued
// instead of reading them in pieces.
TEST_F(UsbTransportTest, ReadReturnsAsSoonAsAllBytesAreThereInOneRead) {
    ASSERT_TRUE(link_.IsOpen());
    api_.Receive({0x11, 0x22}, 100);
    api_.Receive({0x33, 0x44}, 300);

    EXPECT_EQ(link_.LinkRead(4), 4);

    EXPECT_GE(waiter_.NowMs(), 300);
    EXPECT_LT(waiter_.NowMs(), 310);
    EXPECT_EQ(link_.RxBuf[0], 0x11);
    EXPECT_EQ(link_.RxBuf[3], 0x44);
    EXPECT_EQ(api_.calls(), std::vector<std::string>{"Read(4)"});
}

// Traced: the first read gets two bytes at 10 ms and waits out the full 1200 ms. The second read
// starts at 1200 and receives the byte due at 1500, but it still ends at 2400 because four were
// asked for. The third finds nothing and ends at 3600. A timeout neither closes the link nor
// requests a stop.
TEST_F(UsbTransportTest, ReadGivesUpAfterTwelveHundredMillisecondsWithWhatCame) {
    api_.Receive({0x11, 0x22}, 10);
    api_.Receive({0x33}, 1500);
    EXPECT_EQ(link_.LinkRead(4), 2);
    EXPECT_EQ(waiter_.NowMs(), 1200);
    EXPECT_EQ(link_.RxBuf[1], 0x22);

    EXPECT_EQ(link_.LinkRead(4), 1) << "the late byte is read next time";
    EXPECT_EQ(waiter_.NowMs(), 2400);

    EXPECT_EQ(link_.LinkRead(1), 0);
    EXPECT_EQ(waiter_.NowMs(), 3600);
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_FALSE(link_.StopRequest);
}

// After each pass the failure is reset to kFtOk and the queue is purged, so the second pass starts
// with no bytes left over from the first.
TEST_F(UsbTransportTest, ReadWithABadStatusCountsAsNothingAndKeepsTheLink) {
    for (const char* failing : {"Read", "QueueStatus"}) {
        SCOPED_TRACE(failing);
        api_.Receive({0x11, 0x22, 0x33});
        api_.Fail(failing, kFtInvalidParameter);
        EXPECT_EQ(link_.LinkRead(3), 0);
        EXPECT_TRUE(link_.IsOpen());
        api_.Fail(failing, kFtOk);
        link_.LinkPurge();
    }
}

// Two bytes are already queued, but the unplug at 500 ms turns the read into 0, not 2. Panel 0
// gets the link name prefixed to the invalid-handle text, Close is the only call made, and a
// closed link returns 0 for both reads and writes.
TEST_F(UsbTransportTest, ConverterPulledOutDuringAReadClosesTheLink) {
    api_.Receive({0x11, 0x22}, 0);
    api_.UnplugAt(500);

    EXPECT_EQ(link_.LinkRead(5), 0);

    EXPECT_EQ(waiter_.NowMs(), 500);
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_TRUE(link_.StopRequest);
    EXPECT_EQ(reporter_.panel(0), "USB1: " + texts_.LangText(MainTextId::HandleNotValid));
    EXPECT_EQ(api_.calls(), std::vector<std::string>{"Close"}) << "the link lets go of it";
    EXPECT_EQ(link_.LinkRead(5), 0);
    EXPECT_EQ(link_.LinkWrite(5), 0);
}

// Ten bytes are written in two calls of five, so written()[4] is TxBuf[4] from the first call.
// kFtInvalidParameter still counts all five as sent, while kFtIoError gives 0, closes the link and
// sets StopRequest.
TEST_F(UsbTransportTest, WriteReportsWhatWentOutWhateverTheStatus) {
    link_.TxBuf[0] = 0xF1;
    link_.TxBuf[4] = 0x31;
    EXPECT_EQ(link_.LinkWrite(5), 5);
    api_.Fail("Write", kFtInvalidParameter);
    EXPECT_EQ(link_.LinkWrite(5), 5);
    EXPECT_TRUE(link_.IsOpen());
    ASSERT_EQ(api_.written().size(), 10u);
    EXPECT_EQ(api_.written()[4], 0x31);

    api_.Fail("Write", kFtIoError);
    EXPECT_EQ(link_.LinkWrite(5), 0);
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_TRUE(link_.StopRequest);
}

// 0x11 and 0x22 are queued at purge time and dropped. 0x33 arrives at 50 ms, after the purge, so
// the read of two returns only that one byte, after the timeout.
TEST_F(UsbTransportTest, PurgeDropsWhatHasArrived) {
    api_.Receive({0x11, 0x22});
    api_.Receive({0x33}, 50);
    link_.LinkPurge();
    EXPECT_EQ(api_.calls(), std::vector<std::string>{"PurgeReceive"});
    EXPECT_EQ(link_.LinkRead(2), 1);
    EXPECT_EQ(link_.RxBuf[0], 0x33);
}

// ReadSome waits at most waitMs for the first byte. Here the three bytes due at 40 ms end the wait
// at 40, and the next call, with nothing coming, uses the full 100 ms and ends at 140.
TEST_F(UsbTransportTest, ReadSomeTakesWhatHasComeOnceTheFirstByteIsThere) {
    Transport& transport = *link_.transport();
    std::array<std::uint8_t, 8> buffer{};
    api_.Receive({1, 2, 3}, 40);
    const IoResult result = transport.ReadSome(buffer, 100);
    EXPECT_EQ(result.count, 3);
    EXPECT_FALSE(result.fault);
    EXPECT_EQ(waiter_.NowMs(), 40);

    EXPECT_EQ(transport.ReadSome(buffer, 100).count, 0);
    EXPECT_EQ(waiter_.NowMs(), 140);
}

// 0x0B is the pin byte given to the fake in the fixture. The call log shows kFtBitModeCbus as
// 0x20. After a GetBitMode failure the transport still reports the serial number it was opened
// with.
TEST_F(UsbTransportTest, PinsGoThroughTheConverterWithTheirStatus) {
    std::uint8_t pins = 0;
    EXPECT_EQ(link_.ReadPinByte(pins), PinStatus::Ok);
    EXPECT_EQ(pins, 0x0B);
    EXPECT_EQ(link_.SetPinByte(0x4F, kFtBitModeCbus), PinStatus::Ok);
    EXPECT_EQ(api_.calls(), (std::vector<std::string>{"GetBitMode", "SetBitMode(0x4F,0x20)"}));

    api_.Fail("GetBitMode", kFtIoError);
    EXPECT_EQ(link_.ReadPinByte(pins), PinStatus::Failed);
    EXPECT_EQ(link_.transport()->SerialNumber(), "A1");
}

// Only kFtNotSupported maps to NotSupported; the other failure statuses tried here all map to
// Failed.
TEST_F(UsbTransportTest, ConverterStatusesBecomeTheLinksPinStatuses) {
    const std::pair<FtStatus, PinStatus> cases[] = {
        {kFtNotSupported, PinStatus::NotSupported},
        {kFtInvalidParameter, PinStatus::Failed},
        {kFtInvalidHandle, PinStatus::Failed},
    };
    for (const auto& [converter, link] : cases) {
        api_.Fail("SetBitMode", converter);
        EXPECT_EQ(link_.SetPinByte(0x4F, kFtBitModeCbus), link) << converter;
    }
}

} // namespace
} // namespace flow
