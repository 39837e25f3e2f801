#include "link/wire_trace.h"

#include "core/format.h"
#include "core/waiter.h"

namespace flow {

void WireTrace::Start(Sink sink) {
    sink_ = std::move(sink);
    startMs_ = clock_.NowMs();
}

void WireTrace::Record(Direction direction, std::span<const std::uint8_t> bytes) {
    if (!sink_ || bytes.empty()) {
        return;
    }
    std::string line = Format("%8lld ", static_cast<long long>(clock_.NowMs() - startMs_));
    line += direction == Direction::ToSensor ? "TX" : "RX";
    for (const std::uint8_t byte : bytes) {
        line += Format(" %2.2x", static_cast<unsigned>(byte));
    }
    line += '\n';
    sink_(line);
}

} // namespace flow
