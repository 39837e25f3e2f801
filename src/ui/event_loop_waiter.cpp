#include "ui/event_loop_waiter.h"

#include <QCoreApplication>
#include <QThread>

namespace flow::ui {

EventLoopWaiter::EventLoopWaiter() {
    clock_.start();
}

std::int64_t EventLoopWaiter::NowMs() const {
    return clock_.elapsed();
}

void EventLoopWaiter::Wait(int ms) {
    const std::int64_t until = NowMs() + ms;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (NowMs() < until) {
            QThread::msleep(1);
        }
    } while (NowMs() < until);
}

void EventLoopWaiter::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace flow::ui
