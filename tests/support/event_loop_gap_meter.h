#pragma once

#include <QTimer>

#include <cstdint>

namespace flow::test {

// How long the event loop of this thread goes without turning: a timer ticks every
// `intervalMs`, and the longest time between two ticks is kept. Time the thread spent waiting
// for a CPU is taken off each gap, so a busy machine does not count against the program; what
// remains is the time the thread ran, or slept inside a call, without coming back to its loop.
class EventLoopGapMeter {
public:
    explicit EventLoopGapMeter(int intervalMs = 20);

    // The longest gap so far, in milliseconds.
    double LongestGapMs() const { return static_cast<double>(longestNs_) / 1e6; }
    // The test itself held the thread (it started a process, say): the gap ending now is not the
    // program's, and the next one starts here.
    void Restart();

private:
    void Tick();

    QTimer timer_;
    std::int64_t lastNs_ = 0;
    std::int64_t lastQueuedNs_ = 0;
    std::int64_t longestNs_ = 0;
};

} // namespace flow::test
