#include "event_loop_gap_meter.h"

#include <algorithm>
#include <chrono>
#include <fstream>

namespace flow::test {

namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nanoseconds this thread has spent runnable but waiting for a CPU (the second field of its
// schedstat); 0 where the kernel does not keep the count.
std::int64_t QueuedNs() {
    std::ifstream in("/proc/thread-self/schedstat");
    std::int64_t running = 0;
    std::int64_t queued = 0;
    return in >> running >> queued ? queued : 0;
}

} // namespace

EventLoopGapMeter::EventLoopGapMeter(int intervalMs) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
    Restart();
    timer_.start();
}

void EventLoopGapMeter::Restart() {
    lastNs_ = NowNs();
    lastQueuedNs_ = QueuedNs();
}

void EventLoopGapMeter::Tick() {
    const std::int64_t now = NowNs();
    const std::int64_t queued = QueuedNs();
    longestNs_ = std::max(longestNs_, (now - lastNs_) - (queued - lastQueuedNs_));
    lastNs_ = now;
    lastQueuedNs_ = queued;
}

} // namespace flow::test
