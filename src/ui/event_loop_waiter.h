#pragma once

#include "core/waiter.h"

#include <QElapsedTimer>
#include <QObject>

namespace flow::ui {

// Waits while the window goes on painting and ticking. An operation that talks to the sensor
// waits only through here, so while a wait runs, keys and clicks are dropped: no second sensor
// command can start in the middle of an exchange.
class EventLoopWaiter final : public QObject, public Waiter {
    Q_OBJECT

public:
    EventLoopWaiter();
    ~EventLoopWaiter() override;

    std::int64_t NowMs() const override;
    void Wait(int ms) override;
    void Pump() override;

    // An operation is waiting for the sensor.
    bool exchanging() const { return depth_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer clock_;
    int depth_ = 0;
};

} // namespace flow::ui
