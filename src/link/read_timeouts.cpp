/*
 * Builds serial-style read time-outs from a transport's ReadSome and the waiter's clock.
 * ReadWithTimeouts allows a total of totalConstantMs plus totalMultiplierMs per byte, and, once a
 * byte has come, an interval limit between bytes. ReadFirstThenRest reads one byte, then the rest
 * with fresh time-outs.
 */
#include "core/waiter.h"
#include "link/transport.h"

#include <algorithm>

namespace flow {

IoResult ReadWithTimeouts(Transport& transport, std::span<std::uint8_t> bytes,
                          const ReadTimeouts& timeouts, Waiter& waiter) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    // With a constant of 100 ms and a multiplier of 2 ms, a 10-byte read may take at most 120 ms.
    const std::int64_t deadline =
        waiter.NowMs() + timeouts.totalConstantMs + size * timeouts.totalMultiplierMs;
    std::int64_t got = 0;
    std::int64_t lastByteAt = 0;
    while (got < size) {
        const std::int64_t now = waiter.NowMs();
        std::int64_t until = deadline;
        // The interval limit applies only after the first byte, so a silent line waits out the
        // whole total deadline.
        if (got > 0 && timeouts.intervalMs > 0) {
            until = std::min(until, lastByteAt + timeouts.intervalMs);
        }
        if (now >= until) {
            break;
        }
        const IoResult part = transport.ReadSome(bytes.subspan(static_cast<std::size_t>(got)),
                                                 static_cast<int>(until - now));
        if (part.fault) {
            return {static_cast<int>(got), true};
        }
        if (part.count > 0) {
            got += part.count;
            lastByteAt = waiter.NowMs();
        }
    }
    return {static_cast<int>(got), false};
}

IoResult ReadFirstThenRest(Transport& transport, std::span<std::uint8_t> bytes, Waiter& waiter) {
    if (bytes.empty()) {
        return {};
    }
    // The first byte gets its own deadline, so the rest's deadline starts only when the reply
    // begins; a missing first byte ends the read with 0.
    const IoResult first = ReadWithTimeouts(transport, bytes.first(1), kSerialReadTimeouts, waiter);
    if (first.fault || first.count < 1 || bytes.size() == 1) {
        return first;
    }
    const IoResult rest =
        ReadWithTimeouts(transport, bytes.subspan(1), kSerialReadTimeouts, waiter);
    return {rest.count + 1, rest.fault};
}

} // namespace flow
