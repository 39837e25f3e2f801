/*
 * Checks the frame checksum and the frame builder on fixed frames and on random bytes. Per these
 * cases, byte 0 is 0xF0 plus the address, bytes 1 and 2 are a big-endian length L, byte 3 is the
 * command, and the checksum sits at index L-1. The last byte is not part of the sum: the ping case
 * sums to 0x1E with a 0 there. Frames whose length or size leaves nothing to cover sum to 0x31.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace flow {
namespace {

TEST(GetFrameCheckSum, KnownFrames) {
    struct Case {
        std::vector<std::uint8_t> frame;
        std::uint8_t sum;
    };
    const Case cases[] = {
        {{0xF3, 0x00, 0x05, 0x29, 0x00}, 0x1E}, // ping to address 3
        {{0xF1, 0x00, 0x02}, 0x31},             // L = 2: nothing covered
        {{0xF1, 0x00, 0x00, 0x29, 0x00}, 0x31}, // L = 0
        {{0xF0}, 0x31},                         // too short to hold a length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFrameCheckSum(c.frame), c.sum);
    }
}

TEST(GetFrameCheckSum, StaysBelow0x40AndInsideTheFrame) {
    // The fixed seed 7 makes all 2000 rounds the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // Frame sizes run from 1 to 40 bytes.
        std::vector<std::uint8_t> frame(1 + random() % 40);
        for (auto& b : frame) {
            b = static_cast<std::uint8_t>(random());
        }
        // The length field may claim far more than there is.
        EXPECT_LT(GetFrameCheckSum(frame), 0x40);
    }
}

TEST(BuildFrame, PingToAddressThree) {
    std::array<std::uint8_t, 8> frame{};
    BuildFrame(frame, 3, Cmd::Ping, 5);
    EXPECT_EQ((std::vector<std::uint8_t>(frame.begin(), frame.begin() + 5)),
              (std::vector<std::uint8_t>{0xF3, 0x00, 0x05, 0x29, 0x1E}));
}

TEST(BuildFrame, LengthIsBigEndianAndThePayloadIsCovered) {
    std::vector<std::uint8_t> frame(300, 0xAA);
    BuildFrame(frame, 12, Cmd::WriteCode, 0x123);
    EXPECT_EQ(frame[0], 0xFC);
    EXPECT_EQ(frame[1], 0x01);
    EXPECT_EQ(frame[2], 0x23);
    // With length 0x123 the checksum sits at index 0x122. Flipping one bit at index 100 changes
    // the sum, which shows the payload is covered.
    const std::uint8_t sum = frame[0x122];
    frame[100] ^= 1;
    EXPECT_NE(GetFrameCheckSum(frame), sum);
}

} // namespace
} // namespace flow
