#include "ui/frame_throttle.h"

namespace flow::ui {

FrameThrottle::FrameThrottle(std::function<void()> show, QObject* parent)
    : QObject(parent), show_(std::move(show)) {
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, [this] {
        if (pending_) {
            Show();
        }
    });
}

void FrameThrottle::Request() {
    pending_ = true;
    if (!frame_.isActive()) {
        Show();
    }
}

void FrameThrottle::Flush() {
    if (pending_) {
        Show();
    }
}

void FrameThrottle::Drop() {
    pending_ = false;
}

void FrameThrottle::Show() {
    pending_ = false;
    show_();
    frame_.start();
}

} // namespace flow::ui
