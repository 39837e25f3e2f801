#include "ui/event_loop_waiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace flow::ui {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Counts a wait in progress for as long as it runs.
class Depth {
public:
    explicit Depth(int& depth) : depth_(depth) { ++depth_; }
    ~Depth() { --depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& depth_;
};

} // namespace

EventLoopWaiter::EventLoopWaiter() {
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

EventLoopWaiter::~EventLoopWaiter() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

std::int64_t EventLoopWaiter::NowMs() const {
    return clock_.elapsed();
}

void EventLoopWaiter::Wait(int ms) {
    const Depth depth(depth_);
    const std::int64_t until = NowMs() + ms;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (NowMs() < until) {
            QThread::msleep(1);
        }
    } while (NowMs() < until);
}

void EventLoopWaiter::Pump() {
    const Depth depth(depth_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool EventLoopWaiter::eventFilter(QObject* watched, QEvent* event) {
    if (depth_ > 0 && IsUserInput(event->type())) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace flow::ui
