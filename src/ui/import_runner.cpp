/*
 * Runs an import's read on a std::jthread and polls it every 50 ms from the window's thread. Start
 * resets the shared atomic counters and the flag. The worker's progress callback fills them, and
 * Poll shows that progress until finished_ is set, then joins the worker and hands the table to
 * done.
 */
#include "ui/import_runner.h"

#include <QTimer>

namespace flow::ui {

namespace {

// How often the window looks at the worker: often enough for a smooth progress bar.
constexpr int kPollMs = 50;

} // namespace

ImportRunner::ImportRunner(Reporter& reporter, QObject* parent)
    : QObject(parent), reporter_(reporter), timer_(new QTimer(this)) {
    setObjectName("ImportRunner");
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, [this] { Poll(); });
}

ImportRunner::~ImportRunner() {
    worker_.request_stop();
}

void ImportRunner::Start(Read read, Done done) {
    if (running()) {
        return;
    }
    done_ = std::move(done);
    progressDone_ = 0;
    progressTotal_ = 0;
    finished_ = false;
    reporter_.ShowProgress(0, 1);
    worker_ = std::jthread([this, read = std::move(read)](const std::stop_token& stop) {
        // The callback answers false once a stop is requested; the destructor's request_stop ends
        // a long read that way.
        table_ = read([this, &stop](std::int64_t done, std::int64_t total) {
            progressDone_ = done;
            progressTotal_ = total;
            return !stop.stop_requested();
        });
        finished_ = true;
    });
    timer_->start();
}

void ImportRunner::Poll() {
    if (!finished_) {
        if (progressTotal_ > 0) {
            reporter_.ShowProgress(progressDone_, progressTotal_);
        }
        return;
    }
    timer_->stop();
    worker_.join();
    reporter_.ShowProgress(0, 0);
    // done_ is moved out before the call, and the worker is already joined, so done may start the
    // next import.
    const Done done = std::move(done_);
    done(std::move(table_));
}

} // namespace flow::ui
