#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace flow::ui {

// Shows a fast run of display updates once per frame: the first at once, those that follow
// within the frame together with the first request after it ends, so that the newest is always
// shown and nothing more often than it is worth. 15 pictures a second keep a strip chart moving
// and its numbers changing as fast as a person can follow them; each further picture costs a
// laptop's battery without showing more. While requests keep coming (a stream refreshes at
// every measurement tick) the frame ends with one of them and no wake-up of its own is needed; a
// timer shows the last one of a run that stops coming. Updates for a widget that is not on the
// screen wait until it shows.
class FrameThrottle final : public QObject {
public:
    static constexpr int kFrameMs = 66;

    // `seenOn`: the widget the updates are for, when they matter only while it is visible.
    FrameThrottle(std::function<void()> show, QObject* parent, QWidget* seenOn = nullptr);

    // Something new is to be shown.
    void Request();
    // What waits is shown now (the run ended).
    void Flush();
    // What waits is not shown (it is gone).
    void Drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    bool Unseen() const;

    std::function<void()> show_;
    QPointer<QWidget> seenOn_;
    QElapsedTimer shown_;
    QTimer last_;
    bool pending_ = false;
};

} // namespace flow::ui
