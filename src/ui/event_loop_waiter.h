#pragma once

#include "core/waiter.h"

#include <QElapsedTimer>

namespace flow::ui {

// Waits while the window goes on handling its events.
class EventLoopWaiter final : public Waiter {
public:
    EventLoopWaiter();
    std::int64_t NowMs() const override;
    void Wait(int ms) override;
    void Pump() override;

private:
    QElapsedTimer clock_;
};

} // namespace flow::ui
