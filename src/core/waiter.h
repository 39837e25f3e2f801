#pragma once

#include <cstdint>

namespace flow {

// Every wait of the program goes through here, so the window stays alive during long waits and
// tests can run on a virtual clock.
class Waiter {
public:
    virtual ~Waiter() = default;
    // Milliseconds on this waiter's clock.
    virtual std::int64_t NowMs() const = 0;
    // Waits `ms` milliseconds, keeping the front end responsive.
    virtual void Wait(int ms) = 0;
    // Lets the front end handle what is pending, between the slices of a link read.
    virtual void Pump() {}
};

// Real time; sleeps (for front ends without an event loop).
class SleepWaiter final : public Waiter {
public:
    std::int64_t NowMs() const override;
    void Wait(int ms) override;
};

// Virtual time: waits return at once and move the clock forward.
class VirtualWaiter final : public Waiter {
public:
    std::int64_t NowMs() const override { return now_; }
    void Wait(int ms) override {
        if (ms > 0) {
            now_ += ms;
        }
    }

private:
    std::int64_t now_ = 0;
};

} // namespace flow
