#include "link/serial_transport.h"

#include "core/waiter.h"
#include "pty_peer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>
#include <vector>

namespace flow {
namespace {

class SerialTransportTest : public ::testing::Test {
protected:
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
    while (passes < bound && loop->processEvents(QEventLoop::AllEvents)) {
        ++passes;
    }
    return passes;
}

TEST_F(SerialTransportTest, PortWhoseFarEndHangsUpLetsTheEventLoopRestAndFailsItsTransfers) {
    std::optional<test::PtyPeer> peer(std::in_place, std::vector<test::PtyPeer::Step>{});
    VirtualWaiter waiter;
    const std::unique_ptr<SerialTransport> transport = SerialTransport::Open(peer->path(), waiter);
    ASSERT_NE(transport, nullptr);
    PassesUntilIdle(100);

    peer.reset();
    EXPECT_LT(PassesUntilIdle(1000), 1000) << "the hung-up port kept the event loop busy";

    const std::array<std::uint8_t, 5> ping{0xF1, 0x00, 0x05, 0x29, 0x1E};
    EXPECT_TRUE(transport->Write(ping).fault);
    std::array<std::uint8_t, 4> reply{};
    const IoResult read = transport->ReadSome(reply, 100);
    EXPECT_TRUE(read.fault);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(waiter.NowMs(), 0) << "a gone port is not waited for";
}

// A stream read in blocks lets the driver gather a block before it wakes the program; a read
// still gets every byte that has come, and a reader waiting for fewer bytes than a block is
// woken when they are there.
TEST_F(SerialTransportTest, ReadsWholeBlocksWhileTheDriverGathersThem) {
    std::vector<std::uint8_t> block(70);
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    const std::vector<std::uint8_t> part(block.begin(), block.begin() + 40);
    test::PtyPeer peer({{1, block}, {1, part}});
    SleepWaiter waiter;
    const std::unique_ptr<SerialTransport> transport = SerialTransport::Open(peer.path(), waiter);
    ASSERT_NE(transport, nullptr);
    transport->WakeUpAfter(static_cast<int>(block.size()));

    const std::array<std::uint8_t, 1> request{0x55};
    ASSERT_FALSE(transport->Write(request).fault);
    std::vector<std::uint8_t> got(block.size());
    EXPECT_EQ(transport->Read(got).count, 70);
    EXPECT_EQ(got, block);

    ASSERT_FALSE(transport->Write(request).fault);
    got.assign(part.size(), 0);
    EXPECT_EQ(transport->Read(got).count, 40);
    EXPECT_EQ(got, part);
}

} // namespace
} // namespace flow
