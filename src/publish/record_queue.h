#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace flow {

// Ten minutes of the densest stream, one record a millisecond.
inline constexpr std::size_t kRecordQueueCapacity = 600000;

// The records on their way to the broker, oldest first, in memory and bounded. The measurement
// puts records in (never waiting for the network); the sender takes them out in batches and they
// stay in the queue until the broker has acknowledged their batch, so a lost connection loses
// nothing. Beyond the capacity the oldest record not yet sent is dropped and counted.
// Thread-safe: one thread pushes, another sends.
class RecordQueue {
public:
    explicit RecordQueue(std::size_t capacity = kRecordQueueCapacity) : capacity_(capacity) {}

    // A record as a JSON object.
    void Push(std::string record);

    struct Batch {
        std::string payload; // a JSON array of the records
        std::size_t records = 0;
    };
    // Hands out the oldest records not yet handed out, as many as fit `maxRecords` and
    // `maxBytes` (always at least one); no records when none wait.
    Batch TakeBatch(std::size_t maxRecords, std::size_t maxBytes);
    // The newest `records` handed out could not be sent: they wait again.
    void GiveBack(std::size_t records);
    // The oldest `records` handed out were acknowledged: they leave the queue.
    void Acknowledge(std::size_t records);

    // Records in the queue, handed out or not.
    std::size_t size() const;
    // Records handed out and not yet acknowledged.
    std::size_t handedOut() const;
    // Records dropped because the queue was full, since the start.
    std::uint64_t dropped() const;

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<std::string> records_;
    std::size_t handed_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace flow
