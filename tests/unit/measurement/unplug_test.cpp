/*
 * Runs a measurement through a fake USB serial converter on a virtual clock. The fixture builds
 * texts, reporter, prompts, waiter, fake driver API, backends, link, interfaces, store and cycle
 * in declaration order, each from those before it. Stream queues timed type-1 frames, and
 * TickUntil runs the cycle's timer and moves the clock on. The test starts auto mode, pulls the
 * converter out mid-run and checks that the cycle stops within the read time-out, keeps its
 * records and reports once. It then checks that a scan finds nothing until the converter is
 * plugged in again, after which measuring resumes.
 */
#include "meas_test_support.h"

#include "fake_ftdi_api.h"
#include "flowsim/frame.h"
#include "link/interfaces.h"
#include "link/system_interfaces.h"
#include "measurement/meas_cycle.h"
#include "scripted_file_chooser.h"
#include "scripted_prompts.h"

namespace flow {
namespace {

// A converter that is pulled out in the middle of a measurement and plugged in again, on the
// virtual clock.
class UnplugTest : public ::testing::Test {
protected:
    // Records of auto mode 1 as the converter receives them, one every 10 ms after `fromMs`,
    // each carrying its running number as the flow.
    void Stream(std::int64_t fromMs, int count) {
        for (int k = 0; k < count; ++k) {
            // The first two bytes carry k little-endian as the flow, so record k reads back with
            // flow k.
            const std::uint8_t payload[] = {
                static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), 0, 0, 94, 0, 0, 0};
            // Arrival times are fromMs+1, +11, +21 and so on, so 500 frames span about five
            // seconds of virtual time.
            ftdi_.Receive(flowsim::BuildFrame(0xF1, 0x35, payload, flowsim::CheckSumKind::kStream),
                          fromMs + 1 + 10 * k);
        }
    }

    // Runs the timer until the store holds `count` records; false if they do not come.
    bool TickUntil(int count) {
        // The cap of 1000 ticks ends the loop when records stop coming. Each tick waits one timer
        // interval, so the virtual clock advances.
        for (int tick = 0; tick < 1000 && store_.recordCount() < count; ++tick) {
            cycle_.Timer2Timer();
            waiter_.Wait(cycle_.TimerInterval());
        }
        return store_.recordCount() >= count;
    }

    int Says(const std::string& line) const { return test::CountLines(reporter_.messages(), line); }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    test::ScriptedPrompts prompts_;
    VirtualWaiter waiter_;
    test::FakeFtdiApi ftdi_{waiter_};
    SystemInterfaces backends_{texts_,  reporter_, prompts_,
                               waiter_, &ftdi_,    [] { return std::vector<SerialPortName>{}; }};
    Link link_{texts_, reporter_, waiter_};
    Interfaces interfaces_{link_, prompts_, backends_};
    Settings settings_;
    SerialVarSlots slots_;
    MeasStore store_{texts_, reporter_, settings_, slots_};
    test::ScriptedFileChooser chooser_;
    MeasCycle cycle_{link_, settings_, store_, prompts_, chooser_};
};

TEST_F(UnplugTest, ConverterPulledOutStopsTheRunAndMeasuresAgainOncePluggedBackIn) {
    ftdi_.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    // The scan opens the single added device, which becomes USB1.
    interfaces_.Reset_COM_USB();
    ASSERT_TRUE(link_.IsOpen());
    Stream(waiter_.NowMs(), 500);
    ASSERT_TRUE(cycle_.ALStartClick());
    ASSERT_EQ(cycle_.serialMode(), 1);
    ASSERT_TRUE(TickUntil(5));
    const int stored = store_.recordCount();

    const std::int64_t pulledAt = waiter_.NowMs();
    // From pulledAt on, the fake reports the device gone, and a single tick must notice it.
    ftdi_.UnplugAt(pulledAt);
    cycle_.Timer2Timer();
    EXPECT_LE(waiter_.NowMs() - pulledAt, kUsbReadTimeouts.totalConstantMs)
        << "no wait beyond the read time-out";
    EXPECT_FALSE(link_.IsOpen()) << "the link let go of the converter";
    EXPECT_FALSE(cycle_.running());
    EXPECT_TRUE(cycle_.actions().start);
    EXPECT_FALSE(cycle_.actions().stop);
    EXPECT_TRUE(cycle_.actions().clear);
    EXPECT_TRUE(cycle_.actions().parameters);
    EXPECT_EQ(reporter_.panel(Reporter::kInterfacePanel), "USB1: Handle of interface not valid");
    EXPECT_EQ(Says("Auto Mode 1: No data have been read from sensor!"), 1);
    EXPECT_EQ(Says("Cancelled"), 0);
    EXPECT_EQ(store_.recordCount(), stored) << "what came before stays";
    for (int i = 0; i < stored; ++i) {
        // The kept records carry consecutive flows, so none was lost or stored twice before the
        // stop.
        EXPECT_EQ(store_.record(i).flow, store_.record(0).flow + i) << "record " << i;
    }
    // The cycle has stopped, so a further tick must not report again.
    cycle_.Timer2Timer();
    EXPECT_EQ(Says("Auto Mode 1: No data have been read from sensor!"), 1) << "no more ticks";

    // While it is out, a scan finds nothing.
    interfaces_.Reset_COM_USB();
    EXPECT_TRUE(interfaces_.items().empty());
    EXPECT_EQ(link_.InterfaceName(), kNoInterface);
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, "No free interface COMx/ USB");
    EXPECT_FALSE(cycle_.ALStartClick());

    ftdi_.PlugIn();
    // Fresh frames are needed after plugging in, timed from the current virtual time.
    Stream(waiter_.NowMs(), 500);
    interfaces_.Reset_COM_USB();
    ASSERT_EQ(interfaces_.items().size(), 1u);
    EXPECT_EQ(link_.InterfaceName(), "USB1");
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_EQ(reporter_.panel(Reporter::kInterfacePanel), "USB1: FT232R USB UART / SN: A1");
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_TRUE(cycle_.actions().stop);
    // New records follow the kept ones, so the count must reach stored + 5.
    ASSERT_TRUE(TickUntil(stored + 5));
    EXPECT_EQ(reporter_.panel(Reporter::kInterfacePanel), "USB1: FT232R USB UART / SN: A1");
}

} // namespace
} // namespace flow
