/*
 * Request shows the update at once when a frame has passed since the last showing; otherwise it
 * arms a single-shot timer. Flush, the timer and the watched widget's Show event catch whatever is
 * still pending.
 */
#include "ui/frame_throttle.h"

#include <QEvent>

namespace flow::ui {

FrameThrottle::FrameThrottle(std::function<void()> show, QObject* parent, QWidget* seenOn)
    : QObject(parent), show_(std::move(show)), seenOn_(seenOn) {
    if (seenOn != nullptr) {
        seenOn->installEventFilter(this);
    }
    last_.setSingleShot(true);
    connect(&last_, &QTimer::timeout, this, &FrameThrottle::Flush);
}

bool FrameThrottle::Unseen() const {
    // Without a widget to watch, or once that widget is gone, nothing counts as unseen.
    return seenOn_ != nullptr && !seenOn_->isVisible();
}

void FrameThrottle::Request() {
    pending_ = true;
    if (Unseen()) {
        return;
    }
    // An invalid clock means nothing has been shown yet. For example, requests at 0, 30 and 70 ms:
    // the first shows, the second arms the timer, and the third shows because 70 ≥ 66.
    if (!shown_.isValid() || shown_.elapsed() >= kFrameMs) {
        Show();
    } else if (!last_.isActive()) {
        // A frame from now: a request that follows within it comes first and ends the frame.
        last_.start(kFrameMs);
    }
}

void FrameThrottle::Flush() {
    if (pending_ && !Unseen()) {
        Show();
    }
}

void FrameThrottle::Drop() {
    pending_ = false;
    last_.stop();
}

bool FrameThrottle::eventFilter(QObject* watched, QEvent* event) {
    // A request made while the widget was hidden is shown as soon as it appears.
    if (watched == seenOn_ && event->type() == QEvent::Show && pending_) {
        Show();
    }
    return QObject::eventFilter(watched, event);
}

void FrameThrottle::Show() {
    // The pending flag is cleared before show_ runs, so a Request made from inside show_ is kept.
    pending_ = false;
    last_.stop();
    show_();
    shown_.start();
}

} // namespace flow::ui
