/*
 * Checks switching the sensor supply and the test input through the pins of a USB converter. The
 * converter's serial number picks a family. SensorPower then reads the current pin byte or skips
 * the read, changes the power or test-input bits, and writes the byte with mode 0x20. It reports
 * the outcome in the result panel. Interfaces without pin support and unknown families are refused
 * with an error text, and failed pin commands are reported as USB: I/O Error.
 */
#include "service/sensor_power.h"

#include "service_fixture.h"

namespace flow::test {
namespace {

// A converter with a serial number whose pin commands are recorded and can fail.
class PinConverter final : public Transport {
public:
    PinConverter(std::string serial, std::uint8_t pins) : serial_(std::move(serial)), pins(pins) {}

    // Every write is accepted and nothing is read back, so only the pin commands matter.
    void Purge() override {}
    IoResult Write(std::span<const std::uint8_t> bytes) override {
        return {static_cast<int>(bytes.size()), false};
    }
    IoResult ReadSome(std::span<std::uint8_t>, int) override { return {}; }
    IoResult Read(std::span<std::uint8_t>) override { return {}; }
    // Hands out the current pins even when told to fail, and counts each read so a case can see
    // whether a family reads before writing.
    PinStatus ReadPinByte(std::uint8_t& value) override {
        value = pins;
        ++reads;
        return failRead ? PinStatus::Failed : PinStatus::Ok;
    }
    // Records every command. A failing one leaves pins alone, and a good one makes the mask the
    // new pin byte.
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override {
        sets.push_back({mask, mode});
        if (failingSets > 0) {
            --failingSets;
            return PinStatus::Failed;
        }
        pins = mask;
        return PinStatus::Ok;
    }
    std::string SerialNumber() const override { return serial_; }

    std::string serial_;
    std::uint8_t pins;
    int reads = 0;
    bool failRead = false;
    int failingSets = 0; // the next set pin commands that fail
    std::vector<std::pair<std::uint8_t, std::uint8_t>> sets;
};

class SensorPowerTest : public ServiceTest {
protected:
    // Makes a fresh converter and moves it into the link, keeping a reference so the case can
    // script and inspect it afterwards.
    PinConverter& Attach(std::string serial, std::uint8_t pins,
                         InterfaceKind kind = InterfaceKind::Usb) {
        auto converter = std::make_unique<PinConverter>(std::move(serial), pins);
        PinConverter& ref = *converter;
        link.Attach(std::move(converter), kind, "USB1");
        return ref;
    }
};

TEST(ConverterFamily, ToldBySerialNumber) {
    struct Case {
        std::string_view serial;
        ConverterFamily family;
    };
    // In these cases 9011 and 9012 switch power only, 9013 also drives the test input, and 9007
    // and 007_V001 are first generation. 007_V0011, FTDI1234 and the empty string give None.
    const Case cases[] = {
        {"007_V001", ConverterFamily::FirstGeneration},
        {"007_V0011", ConverterFamily::None},
        {"FT9007AB", ConverterFamily::FirstGeneration},
        {"UCX9011", ConverterFamily::PowerSwitch},
        {"UCX9012", ConverterFamily::PowerSwitch},
        {"UCX9013", ConverterFamily::PowerAndTest},
        {"FTDI1234", ConverterFamily::None},
        {"", ConverterFamily::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConverterFamilyOf(c.serial), c.family) << c.serial;
    }
}

TEST_F(SensorPowerTest, PinBytesOfEachFamily) {
    struct Case {
        std::string serial;
        std::uint8_t pins;
        bool on;
        std::uint8_t sent;
        int reads;
    };
    // Later families read the pins, keep them, set 0x40 and set or clear 0x04 for power, so 0x0B
    // becomes 0x4F for on and 0x4B for off. The first generation reads nothing and sends a fixed
    // byte, 0x0C for on and 0x4C for off.
    const Case cases[] = {
        {"A9011", 0x0B, true, 0x4F, 1},    {"A9011", 0x0B, false, 0x4B, 1},
        {"A9012", 0x4F, false, 0x4B, 1},   {"A9013", 0x00, true, 0x44, 1},
        {"007_V001", 0xFF, true, 0x0C, 0}, {"B9007", 0xFF, false, 0x4C, 0},
    };
    for (const Case& c : cases) {
        PinConverter& converter = Attach(c.serial, c.pins);
        SensorPower power(link, settings, ConverterSerialNumber(link));
        EXPECT_TRUE(power.SwitchSensorPower(c.on)) << c.serial;
        ASSERT_EQ(converter.sets.size(), 1U) << c.serial;
        EXPECT_EQ(converter.sets[0].first, c.sent) << c.serial;
        EXPECT_EQ(converter.sets[0].second, 0x20) << c.serial;
        EXPECT_EQ(converter.reads, c.reads) << c.serial;
        EXPECT_EQ(power.PowerOn(), c.on);
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel),
                  c.on ? "Sensor: Power on" : "Sensor: Power off");
    }
}

TEST_F(SensorPowerTest, UnsupportedInterfacesAndPinFailures) {
    const std::string unsupported =
        "Error: Connected Interface Device doesn´t support this function!";
    {
        // The scripted transport stands for a COM port, where neither power nor the test input can
        // be switched.
        AttachScripted(); // a COM port
        SensorPower power(link, settings, ConverterSerialNumber(link));
        EXPECT_FALSE(power.SwitchSensorPower(true));
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel), unsupported);
        EXPECT_FALSE(power.SetTestInput(true));
    }
    {
        PinConverter& converter = Attach("FTDI1234", 0);
        SensorPower power(link, settings, ConverterSerialNumber(link));
        EXPECT_FALSE(power.SwitchSensorPower(true));
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel), unsupported);
        EXPECT_TRUE(converter.sets.empty());
    }
    {
        PinConverter& converter = Attach("A9011", 0x0B);
        SensorPower power(link, settings, ConverterSerialNumber(link));
        EXPECT_FALSE(power.SetTestInput(true)) << "no test input on a 9011";
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel), unsupported);
        // A failed pin read stops before any command is sent.
        converter.failRead = true;
        EXPECT_FALSE(power.SwitchSensorPower(true));
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel), "USB: I/O Error");
        EXPECT_TRUE(converter.sets.empty());
    }
    {
        // The display keeps the old state when the first-generation pins did not switch.
        PinConverter& converter = Attach("X9007", 0);
        // The single set command fails, so power stays reported off.
        converter.failingSets = 1;
        SensorPower power(link, settings, ConverterSerialNumber(link));
        EXPECT_FALSE(power.SwitchSensorPower(true));
        EXPECT_FALSE(power.PowerOn());
        EXPECT_EQ(reporter.panel(Reporter::kResultPanel), "USB: I/O Error");
    }
}

TEST_F(SensorPowerTest, TestInputLevelsAndPulse) {
    PinConverter& converter = Attach("UCX9013", 0x0F);
    settings.testInputPulseMs = 120;
    SensorPower power(link, settings, ConverterSerialNumber(link));
    // Test input high on pins 0x0F sends 0x87, and low sends 0x0F.
    EXPECT_TRUE(power.SetTestInput(true));
    ASSERT_EQ(converter.sets.size(), 1U);
    EXPECT_EQ(converter.sets[0], (std::pair<std::uint8_t, std::uint8_t>{0x87, 0x20}));
    EXPECT_EQ(reporter.panel(Reporter::kResultPanel), "Test Input: H");
    EXPECT_EQ(power.TestInputHigh(), true);

    converter.sets.clear();
    const std::int64_t before = waiter.NowMs();
    // The pulse goes low, waits testInputPulseMs (120), then goes high again. It reports L on the
    // way and leaves H in the panel.
    EXPECT_TRUE(power.ALTestInputExecute());
    ASSERT_EQ(converter.sets.size(), 2U);
    EXPECT_EQ(converter.sets[0].first, 0x0F) << "low: CBUS3 an input";
    EXPECT_EQ(converter.sets[1].first, 0x87);
    EXPECT_EQ(waiter.NowMs() - before, 120);
    EXPECT_TRUE(Reported("Test Input: L"));
    EXPECT_EQ(reporter.panel(Reporter::kResultPanel), "Test Input: H");

    // The panel click toggles the level, here from high to low.
    EXPECT_TRUE(power.PanTestInputClick());
    EXPECT_EQ(power.TestInputHigh(), false);
}

TEST_F(SensorPowerTest, PulseWhoseLowStepFailedStillEndsHigh) {
    PinConverter& converter = Attach("UCX9013", 0x0F);
    // Only the low step fails. The pulse still waits and goes high, but it returns false for the
    // failed step.
    converter.failingSets = 1;
    settings.testInputPulseMs = 120;
    SensorPower power(link, settings, ConverterSerialNumber(link));
    const std::int64_t before = waiter.NowMs();
    EXPECT_FALSE(power.ALTestInputExecute());
    ASSERT_EQ(converter.sets.size(), 2U);
    EXPECT_EQ(converter.sets[1].first, 0x87) << "the high step went out after the failed low one";
    EXPECT_EQ(waiter.NowMs() - before, 120);
    EXPECT_EQ(Messages(), "USB: I/O Error\nTest Input: H\n");
    EXPECT_EQ(power.TestInputHigh(), true);
}

TEST_F(SensorPowerTest, SwitchesTheSimulatedSensor) {
    auto bus = AttachSimulator();
    // The simulator's own converter serial is passed directly.
    SensorPower power(link, settings, bus->ConverterSerial());
    ASSERT_TRUE(power.SwitchSensorPower(false));
    EXPECT_FALSE(bus->SensorsPowered());
    ASSERT_TRUE(power.ALPowerOnExecute());
    EXPECT_TRUE(bus->SensorsPowered());
    ASSERT_TRUE(power.SetTestInput(false));
    waiter.Wait(10);
    link.LinkPurge();
    EXPECT_FALSE(bus->sensor(0).TestInputHigh());
    ASSERT_TRUE(power.SetTestInput(true));
    link.LinkPurge();
    EXPECT_TRUE(bus->sensor(0).TestInputHigh());
}

} // namespace
} // namespace flow::test
