#pragma once

#include "core/waiter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QEvent;

namespace flow::ui {

// Waits while the window goes on painting and ticking. An operation that talks to the sensor
// waits only through here, and the window's input must then neither start a second exchange nor
// free what the running one uses, yet none of it may get lost. So during a wait STOP (its button
// and its shortcut) acts at once; every other key press, click or wheel turn is held and handed
// on in its order once no wait runs and no modal dialog is open. Dialogs that come up meanwhile
// (the window's questions, a prompt) take their input as usual.
class EventLoopWaiter final : public QObject, public Waiter {
    Q_OBJECT

public:
    EventLoopWaiter();
    ~EventLoopWaiter() override;

    std::int64_t NowMs() const override;
    void Wait(int ms) override;
    void Pump() override;

    // A command that stops what runs: its shortcut, its button and its menu item act even in the
    // middle of a wait.
    void AddStopCommand(QAction* stop) { stops_.emplace_back(stop); }
    // An operation is waiting for the sensor.
    bool exchanging() const { return depth_ > 0; }
    // An operation that writes the sensor's memory is running (see SensorWriting).
    bool writingSensor() const { return writing_ > 0; }
    // Runs `call` once the input held so far has been handed on: at once when nothing waits, else
    // when the exchange has returned.
    void AfterExchange(std::function<void()> call);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SensorWriting;
    friend class WaitDepth;

    // Input held back during a wait, or a call to make after it.
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
        std::function<void()> call;
    };

    bool IsStop(const QAction* action) const;
    bool IsStopInput(const QObject* watched, const QEvent* event) const;
    void WaitEnded();
    void HandOnHeld();

    QElapsedTimer clock_;
    int depth_ = 0;
    int writing_ = 0;
    std::vector<QPointer<QAction>> stops_;
    std::deque<Held> held_;
    // Set while held input is handed on, so that it is not held a second time.
    bool handingOn_ = false;
    QTimer handOn_;
};

// For as long as it lives, the running operation writes the sensor's memory: stopped half-way it
// would leave the sensor half-written, so closing the window asks first.
class SensorWriting {
public:
    explicit SensorWriting(EventLoopWaiter& waiter) : waiter_(waiter) { ++waiter_.writing_; }
    ~SensorWriting() { --waiter_.writing_; }
    SensorWriting(const SensorWriting&) = delete;
    SensorWriting& operator=(const SensorWriting&) = delete;

private:
    EventLoopWaiter& waiter_;
};

} // namespace flow::ui
