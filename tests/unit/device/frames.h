#pragma once

#include "link/frame.h"

#include <cstdint>
#include <vector>

namespace flow::test {

using Bytes = std::vector<std::uint8_t>;

// A request frame as the monitor must send it.
inline Bytes Request(std::uint8_t address, std::uint8_t code, const Bytes& payload) {
    Bytes frame(4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    BuildFrame(frame, address, code, static_cast<int>(frame.size()));
    return frame;
}

// A memory read request for `count` bytes from `block`.
inline Bytes ReadRequest(std::uint8_t address, std::uint8_t code, int block, int count) {
    return Request(address, code,
                   {0, static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block),
                    static_cast<std::uint8_t>(count)});
}

// The sensor's reply to a read: the block address it names, then the data, then the checksum.
inline Bytes ReadReply(std::uint8_t address, std::uint8_t code, int block, const Bytes& data) {
    const auto size = static_cast<int>(data.size()) + 8;
    Bytes reply{static_cast<std::uint8_t>(0x10 + address),
                static_cast<std::uint8_t>(size >> 8),
                static_cast<std::uint8_t>(size),
                code,
                0,
                static_cast<std::uint8_t>(block >> 8),
                static_cast<std::uint8_t>(block)};
    reply.insert(reply.end(), data.begin(), data.end());
    reply.push_back(0x00);
    reply.back() = GetFrameCheckSum(reply);
    return reply;
}

} // namespace flow::test
