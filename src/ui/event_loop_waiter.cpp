#include "ui/event_loop_waiter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace flow::ui {

namespace {

// While a modal dialog is open the window beneath it takes no input; held input waits for it to
// close, looking again this often.
constexpr int kModalRetryMs = 50;

// What the user does on purpose. Queries such as ShortcutOverride and the window system's own
// events go through, as do mouse moves, which start nothing.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Input meant for a modal dialog: it blocks the window beneath it, so it cannot start a second
// exchange, and it is how the user answers the questions asked while an exchange runs.
bool ForModalDialog(const QObject* watched) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && widget->window()->isModal();
}

} // namespace

// Counts a wait in progress for as long as it runs; the end of the outermost one hands on what
// was held.
class WaitDepth {
public:
    explicit WaitDepth(EventLoopWaiter& waiter) : waiter_(waiter) { ++waiter_.depth_; }
    ~WaitDepth() {
        if (--waiter_.depth_ == 0) {
            waiter_.WaitEnded();
        }
    }
    WaitDepth(const WaitDepth&) = delete;
    WaitDepth& operator=(const WaitDepth&) = delete;

private:
    EventLoopWaiter& waiter_;
};

EventLoopWaiter::EventLoopWaiter() {
    clock_.start();
    handOn_.setSingleShot(true);
    connect(&handOn_, &QTimer::timeout, this, &EventLoopWaiter::HandOnHeld);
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
    const WaitDepth depth(*this);
    const std::int64_t until = NowMs() + ms;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (NowMs() < until) {
            QThread::msleep(1);
        }
    } while (NowMs() < until);
}

void EventLoopWaiter::Pump() {
    const WaitDepth depth(*this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventLoopWaiter::AfterExchange(std::function<void()> call) {
    held_.push_back({nullptr, nullptr, std::move(call)});
    if (depth_ == 0) {
        handOn_.start(0);
    }
}

void EventLoopWaiter::WaitEnded() {
    if (!held_.empty()) {
        handOn_.start(0);
    }
}

void EventLoopWaiter::HandOnHeld() {
    while (!held_.empty()) {
        if (depth_ > 0) {
            // The end of that wait hands them on.
            return;
        }
        if (QApplication::activeModalWidget() != nullptr) {
            handOn_.start(kModalRetryMs);
            return;
        }
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.call) {
            next.call();
        } else if (next.target != nullptr) {
            const bool outer = handingOn_;
            handingOn_ = true;
            QCoreApplication::sendEvent(next.target, next.event.get());
            handingOn_ = outer;
        }
    }
}

bool EventLoopWaiter::IsStop(const QAction* action) const {
    return action != nullptr &&
           std::any_of(stops_.begin(), stops_.end(),
                       [action](const QPointer<QAction>& stop) { return stop.data() == action; });
}

bool EventLoopWaiter::IsStopInput(const QObject* watched, const QEvent* event) const {
    if (const auto* button = qobject_cast<const QToolButton*>(watched)) {
        return IsStop(button->defaultAction());
    }
    if (const auto* menu = qobject_cast<const QMenu*>(watched)) {
        const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
        return mouse != nullptr && IsStop(menu->actionAt(mouse->position().toPoint()));
    }
    return IsStop(qobject_cast<const QAction*>(watched));
}

bool EventLoopWaiter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type()) || ForModalDialog(watched) || IsStopInput(watched, event)) {
        return QObject::eventFilter(watched, event);
    }
    // Input handed on from the queue passes, unless a new wait began while it was handled. Other
    // input queues up behind held input, so that nothing overtakes what came before it.
    const bool handedOn = handingOn_ && depth_ == 0;
    if (handedOn || (depth_ == 0 && held_.empty())) {
        return QObject::eventFilter(watched, event);
    }
    held_.push_back({watched, std::unique_ptr<QEvent>(event->clone()), {}});
    // Handled here: it goes no further up the widgets now.
    event->accept();
    return true;
}

} // namespace flow::ui
