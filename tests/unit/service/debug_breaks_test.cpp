/*
 * Checks the debug break byte: check items set its bits, and the set and get commands carry it to
 * a scripted wire and to the simulated sensor.
 */
#include "service/debug_breaks.h"

#include "service_fixture.h"

namespace flow::test {
namespace {

class DebugBreaksTest : public ServiceTest {
protected:
    DebugBreaks breaks{link, settings, type};
};

TEST_F(DebugBreaksTest, ItemsMakeTheByte) {
    breaks.SetItem(0, true);
    breaks.SetItem(7, true);
    EXPECT_EQ(breaks.G_BreakPoint, 0x81);
    breaks.SetItem(0, false);
    // Item 8 lies outside the byte, so 0x80 stays as it is.
    breaks.SetItem(8, true);
    EXPECT_EQ(breaks.G_BreakPoint, 0x80);
    EXPECT_TRUE(breaks.ItemChecked(7));
    EXPECT_FALSE(breaks.ItemChecked(0));
}

TEST_F(DebugBreaksTest, FramesOnTheWire) {
    ScriptedTransport& wire = AttachScripted();
    breaks.G_BreakPoint = 0x81;
    // The set command 0x2B sends the byte as its only payload and is acknowledged by the single
    // raw byte 0x11.
    wire.ReplyAfterWrite({0x11});
    ASSERT_TRUE(breaks.ALSetBreakExecute());
    EXPECT_EQ(wire.written, RequestFrame(0x2B, {0x81}));
    EXPECT_TRUE(Reported("Set/ Reset Breaks: okay, has been done successfully"));

    wire.written.clear();
    // The get command 0x2C goes out with an empty payload, and the reply's payload byte replaces
    // G_BreakPoint.
    wire.ReplyAfterWrite(ReplyFrame(0x2C, {0x12}));
    ASSERT_TRUE(breaks.ALGetBreakExecute());
    EXPECT_EQ(wire.written, RequestFrame(0x2C, {}));
    EXPECT_EQ(breaks.G_BreakPoint, 0x12);

    // No reply is scripted for this second read, so it fails.
    EXPECT_FALSE(breaks.ALGetBreakExecute());
    EXPECT_EQ(breaks.G_BreakPoint, 0x12) << "a failed read keeps the byte";
}

TEST_F(DebugBreaksTest, SetAndGetOnTheSimulatedSensor) {
    auto bus = AttachSimulator();
    breaks.G_BreakPoint = 0xA5;
    ASSERT_TRUE(breaks.ALSetBreakExecute());
    EXPECT_EQ(bus->sensor(0).Breaks(), 0xA5);
    breaks.G_BreakPoint = 0;
    ASSERT_TRUE(breaks.ALGetBreakExecute());
    EXPECT_EQ(breaks.G_BreakPoint, 0xA5);
}

} // namespace
} // namespace flow::test
