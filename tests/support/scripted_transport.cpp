/*
 * Each Write records its bytes and queues the next scripted reply, each byte stamped with its
 * arrival time on the virtual clock. ReadSome advances that clock to the first due byte and hands
 * out the bytes due by then. Read passes the work to the shared read helpers, which call back into
 * ReadSome. Two switches make writes or reads fail.
 */
#include "scripted_transport.h"

#include <algorithm>

namespace flow::test {

// replies_ and delays_ are parallel queues, pushed here and popped together in Write.
void ScriptedTransport::ReplyAfterWrite(std::vector<std::uint8_t> bytes, int afterMs) {
    replies_.push_back(std::move(bytes));
    delays_.push_back(afterMs);
}

void ScriptedTransport::Purge() {
    ++purges;
    // Only bytes that have already arrived by the current virtual time are dropped; later ones
    // still come.
    std::erase_if(incoming_, [&](const Pending& p) { return p.at <= waiter_.NowMs(); });
}

IoResult ScriptedTransport::Write(std::span<const std::uint8_t> bytes) {
    if (failWrites_) {
        return {0, true};
    }
    written.insert(written.end(), bytes.begin(), bytes.end());
    if (!replies_.empty()) {
        // Each write releases at most one reply. Example: at virtual time 100 with afterMs 1, its
        // bytes arrive at 101.
        const std::int64_t at = waiter_.NowMs() + delays_.front();
        for (std::uint8_t b : replies_.front()) {
            incoming_.push_back({at, b});
        }
        replies_.pop_front();
        delays_.pop_front();
    }
    return {static_cast<int>(bytes.size()), false};
}

IoResult ScriptedTransport::ReadSome(std::span<std::uint8_t> bytes, int waitMs) {
    // failAfter_ is -1 for never; otherwise it counts down per byte handed out, and at 0 every
    // read fails.
    if (failAfter_ == 0) {
        return {0, true};
    }
    const std::int64_t until = waiter_.NowMs() + waitMs;
    // Nothing arrives within waitMs, yet the clock still moves by waitMs, as a real read that
    // times out would take that long.
    if (incoming_.empty() || incoming_.front().at > until) {
        waiter_.Wait(waitMs);
        return {};
    }
    // The clock moves only to the first byte's arrival, not by the whole waitMs.
    waiter_.Wait(
        static_cast<int>(std::max<std::int64_t>(0, incoming_.front().at - waiter_.NowMs())));
    int n = 0;
    while (n < static_cast<int>(bytes.size()) && !incoming_.empty() &&
           incoming_.front().at <= waiter_.NowMs()) {
        // Stops part way when the count runs out; the bytes read so far are returned, and the next
        // ReadSome fails.
        if (failAfter_ == 0) {
            break;
        }
        if (failAfter_ > 0) {
            --failAfter_;
        }
        bytes[static_cast<std::size_t>(n++)] = incoming_.front().byte;
        incoming_.pop_front();
    }
    return {n, false};
}

IoResult ScriptedTransport::Read(std::span<std::uint8_t> bytes) {
    if (kind_ == InterfaceKind::Usb) {
        return ReadWithTimeouts(*this, bytes, kUsbReadTimeouts, waiter_);
    }
    return ReadFirstThenRest(*this, bytes, waiter_);
}

PinStatus ScriptedTransport::ReadPinByte(std::uint8_t& value) {
    value = pins;
    return PinStatus::Ok;
}

PinStatus ScriptedTransport::SetPinByte(std::uint8_t mask, std::uint8_t /*mode*/) {
    pins = mask;
    return PinStatus::Ok;
}

} // namespace flow::test
