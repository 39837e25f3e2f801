/*
 * Tests ZeroPoint's zero-offset commands against a scripted interface that answers each write with
 * a canned reply frame, and once against simulated sensors. Each test stores a value with
 * SetZeroValue and runs one of the AL…Execute calls with a ZeroSetup. It then checks the exact
 * request bytes, the reported line, any prompt and the value ZeroValue gives back. The older
 * commands use 0x34 with a mode byte and a little-endian integer. The combined form uses 0x33, and
 * its reply carries a warnings byte before the value.
 */
#include "service/zero_point.h"

#include "flowsim/bus.h"
#include "service_fixture.h"

#include <cmath>
#include <limits>

namespace flow::test {
namespace {

// ZeroPoint is built after the base fixture's link and prompts, so it can bind to them.
class ZeroPointTest : public ServiceTest {
protected:
    ZeroPoint zero{link, prompts};
};

// ZeroPayloadInteger rounds halves to even (2.5 gives 2, 3.5 gives 4) and clamps to ±1000000, so
// 2500000 becomes 1000000. ZeroPayloadFloat keeps the fraction but clamps the same way. NaN maps
// to 0 and infinity to the upper bound.
TEST(ZeroPayload, RoundsAndClamps) {
    struct Case {
        float value;
        std::int32_t integer;
        float asFloat;
    };
    const Case cases[] = {
        {2500000.0F, 1000000, 1000000.0F},
        {-2500000.0F, -1000000, -1000000.0F},
        {-3.6F, -4, -3.6F},
        {2.5F, 2, 2.5F},
        {3.5F, 4, 3.5F},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0.0F},
        {std::numeric_limits<float>::infinity(), 1000000, 1000000.0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroPayloadInteger(c.value), c.integer) << c.value;
        EXPECT_EQ(ZeroPayloadFloat(c.value), c.asFloat) << c.value;
    }
}

TEST_F(ZeroPointTest, OlderReadSendsARelativeMoveByNothing) {
    ScriptedTransport& wire = AttachScripted();
    // The reply payload holds two little-endian int32 channels: FB FF FF FF is -5 and 07 00 00 00
    // is 7. Channel one becomes ZeroValue and channel two becomes Channel2.
    wire.ReplyAfterWrite(ReplyFrame(0x34, {0xFB, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(zero.ALGetZeroExecute({}));
    // A read goes out as a relative set with mode byte 01 and value 0, so the sensor reports its
    // offset without moving it.
    EXPECT_EQ(wire.written, RequestFrame(0x34, {0x01, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(wire.written[0], 0xF1);
    EXPECT_TRUE(Reported("Get Zero Offset: [1] -5 µl/s | [2] 7 µl/s ")) << Messages();
    EXPECT_EQ(zero.ZeroValue(), -5.0F);
    EXPECT_EQ(zero.Channel2(), 7);
}

TEST_F(ZeroPointTest, OlderReadIsRefusedWhileTheSensorStreams) {
    ScriptedTransport& wire = AttachScripted();
    zero.SetZeroValue(12.0F);
    // With autoSerialMode the older read gives up before writing anything, and the stored 12
    // stays.
    EXPECT_FALSE(zero.ALGetZeroExecute({.autoSerialMode = true}));
    EXPECT_TRUE(wire.written.empty());
    EXPECT_TRUE(Reported("Get Zero Offset: No answer possible in auto serial mode"));
    EXPECT_EQ(zero.ZeroValue(), 12.0F);
}

TEST_F(ZeroPointTest, OlderSetCommandsCarryModeAndClampedValue) {
    struct Case {
        bool absolute;
        float value;
        Bytes payload;
        std::string line;
    };
    // Absolute uses mode 00 and relative uses 01. 2500000 clamps to 1000000 = 0x0F4240, sent low
    // byte first. -3.6 rounds to -4 = FC FF FF FF.
    const Case cases[] = {
        {true, 2500000.0F, {0x00, 0x40, 0x42, 0x0F, 0x00}, "Set Zero (directly): "},
        {false, -3.6F, {0x01, 0xFC, 0xFF, 0xFF, 0xFF}, "Set Zero (directly): "},
    };
    for (const Case& c : cases) {
        // Each case attaches a new scripted interface, so written holds only this case's request.
        ScriptedTransport& wire = AttachScripted();
        wire.ReplyAfterWrite(ReplyFrame(0x34, {0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00}));
        zero.SetZeroValue(c.value);
        ASSERT_TRUE(c.absolute ? zero.ALSetZeroAbsExecute({}) : zero.ALSetZeroRelExecute({}));
        EXPECT_EQ(wire.written, RequestFrame(0x34, c.payload));
        EXPECT_TRUE(Reported(c.line + "[1] 16 µl/s | [2] 32 µl/s ")) << Messages();
        // The value is taken from the reply's first channel (0x10 = 16), not from what was sent.
        EXPECT_EQ(zero.ZeroValue(), 16.0F);
    }
}

// While streaming, set commands are written without awaiting a reply, so success is reported at
// once and the sent 40 (28 00 00 00) stays stored.
TEST_F(ZeroPointTest, OlderCommandsWhileStreamingAreSentWithoutWaiting) {
    ScriptedTransport& wire = AttachScripted();
    zero.SetZeroValue(40.0F);
    EXPECT_TRUE(zero.ALSetZeroExecute({.autoSerialMode = true}));
    EXPECT_EQ(wire.written, RequestFrame(0x33, {}));
    wire.written.clear();
    EXPECT_TRUE(zero.ALSetZeroAbsExecute({.autoSerialMode = true}));
    EXPECT_EQ(wire.written, RequestFrame(0x34, {0x00, 0x28, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(Reported("Set Zero (directly): okay, has been done successfully"));
    EXPECT_EQ(zero.ZeroValue(), 40.0F);
}

// No reply is scripted, so each exchange fails, the stored value is left alone and no dialog
// appears.
TEST_F(ZeroPointTest, FailedExchangeKeepsTheValue) {
    AttachScripted();
    zero.SetZeroValue(3.0F);
    EXPECT_FALSE(zero.ALSetZeroExecute({}));
    EXPECT_FALSE(zero.ALGetZeroExecute({.combined = true}));
    EXPECT_EQ(zero.ZeroValue(), 3.0F);
    EXPECT_TRUE(prompts.asked().empty());
}

// The shown warning hex drops bit 7 (0x83 shows 3, 0x80 shows 0). Only bits 0–3 raise one OK
// dialog with a line per set bit, while bits 4–6 are shown but raise none.
TEST_F(ZeroPointTest, CombinedReplyReportsWarningsAndAsksForBitsZeroToThree) {
    struct Case {
        std::uint8_t warnings;
        std::string line;
        std::string dialog; // empty: no dialog
    };
    const Case cases[] = {
        {0x83, "Zero = -2 µl/s | Warn = 3",
         "Zero Adjust: \rFlatness of flow is too high!\rFlow is too high!"},
        {0x80, "Zero = -2 µl/s | Warn = 0", ""},
        {0x0C, "Zero = -2 µl/s | Warn = C",
         "Zero Adjust: \rEEPROM Writing Fault\rMeasuring error, no flow value available"},
        {0x70, "Zero = -2 µl/s | Warn = 70", ""},
    };
    for (const Case& c : cases) {
        // Fresh prompts and a fresh ZeroPoint per case keep asked() to this case. The reporter is
        // shared, so Reported also sees earlier cases' lines.
        ScriptedPrompts localPrompts;
        ZeroPoint local(link, localPrompts);
        ScriptedTransport& wire = AttachScripted();
        // FE FF FF FF is -2, the value every case expects back.
        wire.ReplyAfterWrite(ReplyFrame(0x33, {c.warnings, 0xFE, 0xFF, 0xFF, 0xFF}));
        ASSERT_TRUE(local.ALSetZeroExecute({.combined = true}));
        EXPECT_EQ(wire.written, RequestFrame(0x33, {0x01, 0x00, 0x00, 0x00, 0x00}));
        EXPECT_TRUE(Reported(c.line)) << Messages();
        if (c.dialog.empty()) {
            EXPECT_TRUE(localPrompts.asked().empty());
        } else {
            ASSERT_EQ(localPrompts.asked().size(), 1U);
            EXPECT_EQ(localPrompts.asked()[0].text, c.dialog);
            EXPECT_EQ(localPrompts.asked()[0].buttons, PromptButtons::Ok);
        }
        EXPECT_EQ(local.ZeroValue(), -2.0F);
    }
}

TEST_F(ZeroPointTest, CombinedFloatFormSendsAndTakesFloatBits) {
    ScriptedTransport& wire = AttachScripted();
    // 1.5f = 0x3FC00000
    wire.ReplyAfterWrite(ReplyFrame(0x33, {0x00, 0x00, 0x00, 0xC0, 0x3F}));
    zero.SetZeroValue(-3.6F);
    // asFloat sends the IEEE bits of -3.6 instead of a rounded integer and reads the reply's value
    // as float bits too.
    ASSERT_TRUE(zero.ALSetZeroRelExecute({.combined = true, .asFloat = true}));
    // -3.6f = 0xC0666666
    EXPECT_EQ(wire.written, RequestFrame(0x33, {0x83, 0x66, 0x66, 0x66, 0xC0}));
    EXPECT_TRUE(Reported("Zero Adjust: Zero =   1.5 µl/s | Warn = 0")) << Messages();
    EXPECT_EQ(zero.ZeroValue(), 1.5F);
}

// The combined read sends mode 00 with value 0, ignoring the stored 999.
TEST_F(ZeroPointTest, CombinedReadSendsModeZeroWithoutValue) {
    ScriptedTransport& wire = AttachScripted();
    wire.ReplyAfterWrite(ReplyFrame(0x33, {0x00, 0x05, 0x00, 0x00, 0x00}));
    zero.SetZeroValue(999.0F);
    // No refusal in auto serial mode for the combined command.
    ASSERT_TRUE(zero.ALGetZeroExecute({.combined = true, .autoSerialMode = true}));
    EXPECT_EQ(wire.written, RequestFrame(0x33, {0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(Reported("Zero = 5 µl/s | Warn = 0")) << Messages();
}

TEST_F(ZeroPointTest, BothGenerationsAgainstTheSimulatedSensor) {
    struct Case {
        std::string_view preset;
        bool combined;
    };
    for (const Case c : {Case{"v250", true}, Case{"v242", false}}) {
        auto bus = AttachSimulator(c.preset);
        const ZeroSetup setup{.combined = c.combined};
        zero.SetZeroValue(123.4F);
        ASSERT_TRUE(zero.ALSetZeroAbsExecute(setup)) << c.preset << Messages();
        // 123.4 is rounded to 123 before sending, for both presets.
        EXPECT_EQ(bus->sensor(0).ZeroOffset(1), 123.0);
        zero.SetZeroValue(-20.0F);
        ASSERT_TRUE(zero.ALSetZeroRelExecute(setup)) << c.preset;
        zero.SetZeroValue(0.0F);
        ASSERT_TRUE(zero.ALGetZeroExecute(setup)) << c.preset;
        // Relative -20 moves 123 to 103, and the read returns that even though the stored value
        // was set to 0 first.
        EXPECT_EQ(zero.ZeroValue(), 103.0F) << c.preset;
    }
}

} // namespace
} // namespace flow::test
