/*
 * Builds outgoing frames and reassembles incoming request frames from a byte stream. BuildFrame
 * lays out a status byte, a big-endian length that counts the whole frame, the code, the payload
 * and a final checksum. FrameReceiver::Push appends timestamped bytes and clears a partial frame
 * after a long pause. Take then scans the buffer for a frame whose start byte, length and checksum
 * all fit, dropping one byte per mismatch so that it falls in step again.
 */
#include "flowsim/frame.h"

#include "flowsim/bytes.h"
#include "flowsim/checksum.h"

namespace flowsim {

std::vector<std::uint8_t> BuildFrame(std::uint8_t status, std::uint8_t code,
                                     std::span<const std::uint8_t> payload, CheckSumKind kind) {
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 5);
    frame.push_back(status);
    // The length covers the 4 header bytes and the checksum as well as the payload, so a 3-byte
    // payload gives 8.
    AppendBe16(frame, static_cast<std::uint16_t>(payload.size() + 5));
    frame.push_back(code);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The checksum is taken over every byte pushed so far, so it has to be appended last.
    frame.push_back(kind == CheckSumKind::kRequest ? RequestCheckSum(frame)
                                                   : StreamCheckSum(frame));
    return frame;
}

void FrameReceiver::Push(std::uint8_t byte, Micros at) {
    // The gap is measured from the previous byte and matters only while a partial frame is
    // waiting; the byte that ends the pause starts a fresh buffer.
    if (!buffer_.empty() && at - last_byte_ > gap_timeout_) {
        buffer_.clear();
    }
    last_byte_ = at;
    buffer_.push_back(byte);
}

std::optional<Request> FrameReceiver::Take() {
    while (!buffer_.empty()) {
        if ((buffer_[0] & 0xF0) != 0xF0) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        if (buffer_.size() < 3) {
            return std::nullopt;
        }
        const std::size_t length = GetBe16(buffer_, 1);
        // A length under 5 cannot hold the header and the checksum, and one above
        // kMaxRequestLength is refused, so either is treated as a false start.
        if (length < 5 || length > kMaxRequestLength) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        if (buffer_.size() < length) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> frame(buffer_.data(), length);
        // The checksum covers every byte before the last one, including the start and length
        // bytes.
        if (RequestCheckSum(frame.first(length - 1)) != frame[length - 1]) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        Request request;
        request.address = buffer_[0] & 0x0F;
        request.code = buffer_[3];
        request.payload.assign(buffer_.begin() + 4,
                               buffer_.begin() + static_cast<long>(length) - 1);
        // The time stamped here is that of the newest byte pushed, which can be later than this
        // frame's own last byte when more bytes follow it in the buffer.
        request.end = last_byte_;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(length));
        return request;
    }
    return std::nullopt;
}

} // namespace flowsim
