/*
 * Formats each transfer as one line timed from the trace's start and passes it to a sink.
 * WireTraceFile supplies a sink that appends to a file, and ends the trace by handing over an
 * empty sink before closing it.
 */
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

std::error_code WireTraceFile::Start(const std::filesystem::path& file) {
    // An earlier file is closed and its trace ended before the new file opens.
    Stop();
    if (std::error_code error = file_.Open(file)) {
        return error;
    }
    path_ = file;
    trace_.Start([this](std::string_view line) { file_.Append(line); });
    return {};
}

void WireTraceFile::Stop() {
    if (file_.IsOpen()) {
        trace_.Start({});
        file_.Close();
    }
}

} // namespace flow
