/*
 * Runs SendCommand through a Link whose transport is the flowsim bus, with one simulated sensor on
 * it. A VirtualWaiter supplies both the reply delays and the time-outs, so an answered command
 * shows its short virtual delay. Unanswered commands show the full time-outs passing without real
 * waiting.
 */
#include "link/sim_transport.h"

#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/send_command.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

class SimTransportTest : public ::testing::Test {
protected:
    SimTransportTest() {
        flowsim::SensorConfig config;
        // The single sensor takes the first preset's type; the tests find it at address 1.
        config.type = flowsim::SensorPresets().front().type;
        bus_->AddSensor(config);
        link_.Attach(std::make_unique<SimTransport>(bus_, waiter_), InterfaceKind::Simulated,
                     "SIM");
    }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    std::shared_ptr<flowsim::Bus> bus_ = std::make_shared<flowsim::Bus>();
    Link link_{texts_, reporter_, waiter_};
};

TEST_F(SimTransportTest, RepliesArriveOnVirtualTime) {
    EXPECT_TRUE(SendCommand(link_, 1, Cmd::Ping, 5, 1, "Ping: "));
    EXPECT_EQ(link_.RxBuf[0], 0x11);
    // The whole exchange takes under 50 virtual ms.
    EXPECT_LT(waiter_.NowMs(), 50);
    EXPECT_TRUE(SendCommand(link_, 1, Cmd::MeasType2, 5, 43, "Data: "));
    EXPECT_EQ(link_.RxBuf[3], Cmd::MeasType2);
}

TEST_F(SimTransportTest, TimeOutsPassOnTheVirtualClock) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(SendCommand(link_, 5, Cmd::Ping, 5, 1, "Ping: ")) << "nobody at address 5";
    }
    // Each unanswered ping waits out the 1500 + 1200 ms first-byte time-out, so three take at
    // least 8100 ms.
    EXPECT_GE(waiter_.NowMs(), 3 * 2700);
}

} // namespace
} // namespace flow
