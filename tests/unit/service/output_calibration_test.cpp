/*
 * Checks the output calibration. Each of the two outputs holds TmpCal0, TmpCal20, a test setpoint
 * and a measured value. The calc buttons correct the two calibration values from the measurement.
 * The set and get buttons exchange these values, and a switch test configuration, with the sensor
 * in 0x2D frames. Values from a successful reply replace the local ones, and a failed exchange
 * leaves them as they were.
 */
#include "service/output_calibration.h"

#include "service_fixture.h"

namespace flow::test {
namespace {

class OutputCalibrationTest : public ServiceTest {
protected:
    OutputCalibration cal{link, settings, type};
};

TEST_F(OutputCalibrationTest, CalculatedValuesRoundHalfToEven) {
    struct Case {
        int tag;
        std::int16_t cal0;
        std::int16_t cal20;
        std::uint16_t measured;
        std::int16_t expected0;
        std::int16_t expected20;
    };
    // Tags below 200 calibrate the first output and 2xx tags the second. Tag x01 moves TmpCal0 by
    // -1.9 per count above the target 10, so 12 gives -3.8. Tag x20 adds (2000 - M) * (TmpCal20 -
    // TmpCal0) / 2000 to TmpCal20, so 1900 gives 3800 + 190 = 3990 and the last case 1 + 0.5.
    // Results round half to even.
    const Case cases[] = {
        {101, 0, 0, 10, 0, 0},         // on target at 0.10 mA
        {101, 0, 0, 12, -4, 0},        // -3.8
        {101, 7, 0, 12, 3, 0},         // 3.2
        {101, 0, 0, 5, 10, 0},         // +9.5 to the even 10
        {201, 0, 0, 15, -10, 0},       // -9.5 to the even -10
        {120, 0, 3800, 2000, 0, 3800}, // on target at 20 mA
        {120, 0, 3800, 1900, 0, 3990}, {220, 100, 3900, 2100, 100, 3710},
        {120, 0, 1, 1000, 0, 2}, // 1.5 to the even 2
    };
    for (const Case& c : cases) {
        const std::size_t out = c.tag < 200 ? 0 : 1;
        // The fields in order are TmpCal0, TmpCal20, TestSetpoint and the measured value.
        cal.outputs[out] = {c.cal0, c.cal20, 0, c.measured};
        cal.BTtmpCalcCalOutClick(c.tag);
        EXPECT_EQ(cal.outputs[out].TmpCal0, c.expected0) << c.tag << " M=" << c.measured;
        EXPECT_EQ(cal.outputs[out].TmpCal20, c.expected20) << c.tag << " M=" << c.measured;
    }
}

TEST_F(OutputCalibrationTest, OtherTagsDoNothing) {
    cal.outputs[0] = {5, 6, 7, 12};
    // Tag 100 is neither x01 nor x20, so nothing is calculated, and the up/down handler refuses
    // tag 101.
    cal.BTtmpCalcCalOutClick(100);
    EXPECT_EQ(cal.outputs[0].TmpCal0, 5);
    EXPECT_FALSE(cal.UDtmpSetCalOutClick(101, true));
}

TEST_F(OutputCalibrationTest, WritesCarryTheTemporaryValues) {
    ScriptedTransport& wire = AttachScripted();
    cal.outputs[1] = {-4, 3990, 0, 0};
    // The request carries TmpCal0 -4 as FC FF, TmpCal20 3990 as 96 0F and the setpoint 2000 as D0
    // 07, all little endian. This button sends 2000 even though TestSetpoint was 0. The reply
    // answers with -3 (FD FF), and that is what the output keeps.
    wire.ReplyAfterWrite(ReplyFrame(0x2D, {0x01, 0x01, 0x02, 0xFD, 0xFF, 0x96, 0x0F, 0xD0, 0x07}));
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpSetCalOut20_2));
    EXPECT_EQ(wire.written,
              RequestFrame(0x2D, {0x01, 0x01, 0x02, 0xFC, 0xFF, 0x96, 0x0F, 0xD0, 0x07}));
    EXPECT_EQ(cal.outputs[1].TmpCal0, -3) << "the reply's values are taken over";
    EXPECT_EQ(cal.outputs[1].TmpCal20, 3990);
    EXPECT_EQ(cal.outputs[1].TestSetpoint, 2000);
    EXPECT_TRUE(Reported("Write Cal: okay, has been done successfully")) << Messages();
    // The third payload byte is reported as the configuration.
    EXPECT_TRUE(Reported("Write Cal: cfg = 02h, okay, has been done successfully"));
}

TEST_F(OutputCalibrationTest, SwitchingOutputSendsTheMaskedConfiguration) {
    ScriptedTransport& wire = AttachScripted();
    cal.SwitchTestCfg = 0x0F;
    // 0x0F goes out as 0x09. Both this case and the simulated sensor's 0x1F coming back as 0x19
    // fit a mask of 0x19.
    wire.ReplyAfterWrite(ReplyFrame(0x2D, {0x01, 0x02, 0x09, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpSetCalSw));
    EXPECT_EQ(wire.written, RequestFrame(0x2D, {0x01, 0x02, 0x09, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cal.SwitchTestCfg, 0x09);
    EXPECT_TRUE(Reported("Write Cal: cfg = 09h, okay, has been done successfully"));
}

TEST_F(OutputCalibrationTest, FailureTakesNothingOver) {
    AttachScripted();
    cal.outputs[0] = {1, 2, 3, 0};
    // No reply is scripted, so the read fails.
    EXPECT_FALSE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpGetCalOut1));
    EXPECT_EQ(cal.outputs[0].TmpCal0, 1);
    EXPECT_EQ(cal.outputs[0].TestSetpoint, 3);
    EXPECT_TRUE(Reported("Read Cal: ")) << Messages();
}

TEST_F(OutputCalibrationTest, SwitchPanelAndTypeBits) {
    cal.SwitchTestCfg = 0x06;
    // From 0x06 one click leaves 0x01, read as level H, and the next click gives L. The type
    // setters then put 0x08 for Npn, 0x10 for push-pull and no type bits for Pnp.
    cal.PanSw_TestClick();
    EXPECT_EQ(cal.SwitchTestCfg, 0x01);
    EXPECT_EQ(cal.SwitchTestLevel(), 'H');
    cal.PanSw_TestClick();
    EXPECT_EQ(cal.SwitchTestLevel(), 'L');
    cal.SetSwitchTestType(SwitchTestType::Npn);
    EXPECT_EQ(cal.SwitchTestCfg, 0x08);
    cal.SetSwitchTestType(SwitchTestType::PushPull);
    EXPECT_EQ(cal.SwitchTestCfg, 0x10);
    cal.SetSwitchTestType(SwitchTestType::Pnp);
    EXPECT_EQ(cal.SwitchTestCfg, 0x00);
}

TEST_F(OutputCalibrationTest, ExchangesWithTheSimulatedSensor) {
    AttachSimulator();
    cal.outputs[0] = {-12, 3801, 0, 0};
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpSetCalOut01_1));
    // Up at tag 120 raises TmpCal20 to 3802, and down at tag 100 lowers TmpCal0 to -13. The 0.1 mA
    // set button stored the setpoint 10.
    ASSERT_TRUE(cal.UDtmpSetCalOutClick(120, true));
    ASSERT_TRUE(cal.UDtmpSetCalOutClick(100, false));
    cal.outputs[0] = {};
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpGetCalOut1));
    EXPECT_EQ(cal.outputs[0].TmpCal0, -13);
    EXPECT_EQ(cal.outputs[0].TmpCal20, 3802);
    EXPECT_EQ(cal.outputs[0].TestSetpoint, 10);

    cal.SwitchTestCfg = 0x1F;
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpSetCalSw));
    cal.SwitchTestCfg = 0;
    ASSERT_TRUE(cal.BTtmpSetGetCalOutClick(CalButton::BTtmpGetCalSw));
    EXPECT_EQ(cal.SwitchTestCfg, 0x19);
}

} // namespace
} // namespace flow::test
