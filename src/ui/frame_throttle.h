#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace flow::ui {

// Shows a fast run of display updates once per frame: the first at once, those that follow
// within the frame together when it ends, so that the newest is always shown and nothing more
// often than a person can see it. A strip chart that moves ten records a refresh looks smooth
// at 25 pictures a second; more would cost a laptop's battery without showing more.
class FrameThrottle final : public QObject {
public:
    static constexpr int kFrameMs = 40;

    FrameThrottle(std::function<void()> show, QObject* parent);

    // Something new is to be shown.
    void Request();
    // What waits is shown now (the run ended).
    void Flush();
    // What waits is not shown (it is gone).
    void Drop();

private:
    void Show();

    std::function<void()> show_;
    QTimer frame_;
    bool pending_ = false;
};

} // namespace flow::ui
