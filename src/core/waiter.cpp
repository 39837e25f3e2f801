/*
 * Real-time waiter: its clock is milliseconds of the monotonic steady clock, and a wait blocks the
 * thread, except for zero or negative durations.
 */
#include "core/waiter.h"

#include <chrono>
#include <thread>

namespace flow {

std::int64_t SleepWaiter::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepWaiter::Wait(int ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

} // namespace flow
