#pragma once

#include "core/append_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>

namespace flow {

class Waiter;

// A record of every byte exchanged with the sensor, for finding out what goes wrong on a line:
// one line per transfer with the milliseconds since the trace began, on the link's clock, which
// never goes back; the direction, TX to the sensor and RX from it; and the bytes in hex:
//
//        0 TX 01 00 05 0E 32
//       14 RX 01 00 2D 0E ...
class WireTrace {
public:
    enum class Direction { ToSensor, FromSensor };
    // Takes each line, newline included.
    using Sink = std::function<void(std::string_view line)>;

    explicit WireTrace(const Waiter& clock) : clock_(clock) {}

    // Sends every following transfer to `sink`, timed from now; an empty sink ends the trace.
    void Start(Sink sink);
    bool on() const { return static_cast<bool>(sink_); }
    void Record(Direction direction, std::span<const std::uint8_t> bytes);

private:
    const Waiter& clock_;
    Sink sink_;
    std::int64_t startMs_ = 0;
};

// A trace written to the end of a file, from Start until Stop or until this goes; a second trace
// into the same file follows the first with its clock starting afresh. It must not outlive the
// trace it writes.
class WireTraceFile {
public:
    explicit WireTraceFile(WireTrace& trace) : trace_(trace) {}
    ~WireTraceFile() { Stop(); }
    WireTraceFile(const WireTraceFile&) = delete;
    WireTraceFile& operator=(const WireTraceFile&) = delete;

    // Appends every following transfer to `file`, created when missing, in place of any file
    // written so far. A line that cannot be written is left out; the trace goes on with the next.
    std::error_code Start(const std::filesystem::path& file);
    // Ends the trace and closes its file.
    void Stop();
    bool on() const { return file_.IsOpen(); }
    // The file written last, also once the trace has ended.
    const std::filesystem::path& file() const { return path_; }

private:
    WireTrace& trace_;
    AppendFile file_;
    std::filesystem::path path_;
};

} // namespace flow
