#pragma once

#include "core/reporter.h"
#include "measurement/imported_table.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class QTimer;

namespace flow::ui {

// Reads the file of an import on a worker thread, so that the window goes on and shows the
// progress of a long import in its status bar. The worker touches nothing of the window: the
// table it read goes into the store on the window's thread once the read has ended.
class ImportRunner final : public QObject {
    Q_OBJECT

public:
    using Read = std::function<ImportedTable(const ReadProgress&)>;
    using Done = std::function<void(ImportedTable&&)>;

    ImportRunner(Reporter& reporter, QObject* parent);
    // Stops a read that still runs and waits for it, which is quick: the read looks at its stop
    // request with each piece of the file.
    ~ImportRunner() override;
    ImportRunner(const ImportRunner&) = delete;
    ImportRunner& operator=(const ImportRunner&) = delete;

    // A read has begun and its table has not been handed over yet.
    bool running() const { return worker_.joinable(); }
    // Starts `read` on the worker (unless one is running); `done` gets its table on the window's
    // thread.
    void Start(Read read, Done done);

private:
    void Poll();

    Reporter& reporter_;
    QTimer* timer_;
    Done done_;
    std::atomic<std::int64_t> progressDone_{0};
    std::atomic<std::int64_t> progressTotal_{0};
    std::atomic<bool> finished_{false};
    ImportedTable table_; // the worker's, until finished_ says it is done with it
    std::jthread worker_; // last: it is stopped and joined before the members it uses go
};

} // namespace flow::ui
