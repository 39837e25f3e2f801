/*
 * Runs SerialTransport against a pseudo-terminal peer to check three things: hang-up handling,
 * piecewise reads and exclusive opening. A single QCoreApplication serves the whole suite because
 * the transport works through Qt's event machinery. PassesUntilIdle measures whether that
 * machinery settles, and a dead port must not keep it busy. The read test uses real time, while
 * the hang-up test uses the virtual clock to show that a gone port is never waited for.
 */
#include "link/serial_transport.h"

#include "core/waiter.h"
#include "pty_peer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

namespace flow {
namespace {

class SerialTransportTest : public ::testing::Test {
protected:
    // Creates the application only if none exists yet. argc and argv are static because
    // QCoreApplication needs them to outlive it.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "link_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            new QCoreApplication(argc, argv);
        }
    }
};

// Passes of the event loop until one finds nothing to do; the bound when every pass is busy.
int PassesUntilIdle(int bound) {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    int passes = 0;
    // processEvents returns false when it found nothing to do, which ends the count before the
    // bound.
    while (passes < bound && loop->processEvents(QEventLoop::AllEvents)) {
        ++passes;
    }
    return passes;
}

TEST_F(SerialTransportTest, PortWhoseFarEndHangsUpLetsTheEventLoopRestAndFailsItsTransfers) {
    // Held in an optional so the peer can be destroyed mid-test, which hangs up the far end of the
    // pty.
    std::optional<test::PtyPeer> peer(std::in_place, std::vector<test::PtyPeer::Step>{});
    VirtualWaiter waiter;
    const std::unique_ptr<SerialTransport> transport = SerialTransport::Open(peer->path(), waiter);
    ASSERT_NE(transport, nullptr);
    // Drains the events from opening so the later count measures only the hang-up.
    PassesUntilIdle(100);

    peer.reset();
    EXPECT_LT(PassesUntilIdle(1000), 1000) << "the hung-up port kept the event loop busy";

    const std::array<std::uint8_t, 5> ping{0xF1, 0x00, 0x05, 0x29, 0x1E};
    // After the hang-up both transfers fault at once. The virtual clock stays at 0, so the 100 ms
    // read time-out is never waited out.
    EXPECT_TRUE(transport->Write(ping).fault);
    std::array<std::uint8_t, 4> reply{};
    const IoResult read = transport->ReadSome(reply, 100);
    EXPECT_TRUE(read.fault);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(waiter.NowMs(), 0) << "a gone port is not waited for";
}

// Bytes are read as they come: a block in one read, a reply that comes in parts in as many.
TEST_F(SerialTransportTest, ReadsWhatHasComeAndWaitsForTheRest) {
    std::vector<std::uint8_t> block(70);
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    const std::vector<std::uint8_t> part(block.begin(), block.begin() + 40);
    test::PtyPeer peer({{1, block}, {1, part}, {1, part}});
    // A real pty needs real time, hence SleepWaiter rather than the virtual clock.
    SleepWaiter waiter;
    const std::unique_ptr<SerialTransport> transport = SerialTransport::Open(peer.path(), waiter);
    ASSERT_NE(transport, nullptr);

    const std::array<std::uint8_t, 1> request{0x55};
    ASSERT_EQ(transport->Write(request).count, 1);
    std::vector<std::uint8_t> got(block.size());
    EXPECT_EQ(transport->Read(got).count, 70);
    EXPECT_EQ(got, block);
    EXPECT_EQ(transport->Queued(), 0);

    ASSERT_EQ(transport->Write(request).count, 1);
    // Waiting until exactly 40 bytes are queued makes sure the first part has arrived before the
    // second is asked for, so the 80-byte read spans two arrivals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return transport->Queued() == 40; }, 5000));
    ASSERT_EQ(transport->Write(request).count, 1);
    got.assign(80, 0);
    EXPECT_EQ(transport->Read(got).count, 80);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), got.begin() + 40));
}

TEST_F(SerialTransportTest, APortInUseIsNotOpenedTwice) {
    test::PtyPeer peer({});
    SleepWaiter waiter;
    const std::unique_ptr<SerialTransport> first = SerialTransport::Open(peer.path(), waiter);
    ASSERT_NE(first, nullptr);
    // The first transport still holds the port, so a second open fails, as does a path that does
    // not exist.
    EXPECT_EQ(SerialTransport::Open(peer.path(), waiter), nullptr);
    EXPECT_EQ(SerialTransport::Open("/nonexistent/ttyS99", waiter), nullptr);
}

} // namespace
} // namespace flow
