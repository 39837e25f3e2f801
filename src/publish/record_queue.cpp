/*
 * The deque is split at handed_: records before it are on the wire and wait for an
 * acknowledgement, while those from it onward wait to be sent. Every method holds the one mutex,
 * so the pushing thread and the sending thread see consistent counts.
 */
#include "publish/record_queue.h"

#include <algorithm>
#include <iterator>

namespace flow {

void RecordQueue::Push(std::string record) {
    const std::lock_guard lock(mutex_);
    // When the queue is full, the oldest unsent record, at index handed_, makes room. With
    // capacity 3, A handed out, and B and C waiting, pushing D gives A, C, D. When everything is
    // handed out, the new record itself is dropped.
    if (records_.size() >= capacity_) {
        // What is handed out may be on the wire: it stays until its acknowledgement.
        if (handed_ >= records_.size()) {
            ++dropped_;
            return;
        }
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(handed_));
        ++dropped_;
    }
    records_.push_back(std::move(record));
}

RecordQueue::Batch RecordQueue::TakeBatch(std::size_t maxRecords, std::size_t maxBytes) {
    const std::lock_guard lock(mutex_);
    Batch batch;
    batch.payload = '[';
    while (handed_ < records_.size() && batch.records < maxRecords) {
        const std::string& record = records_[handed_];
        // The 2 allows for the comma and the closing bracket; the first record always goes in,
        // even when it alone exceeds maxBytes.
        if (batch.records > 0 && batch.payload.size() + record.size() + 2 > maxBytes) {
            break;
        }
        if (batch.records > 0) {
            batch.payload += ',';
        }
        batch.payload += record;
        ++batch.records;
        ++handed_;
    }
    batch.payload += ']';
    return batch;
}

void RecordQueue::GiveBack(std::size_t records) {
    const std::lock_guard lock(mutex_);
    // The clamp keeps handed_ from wrapping below zero.
    handed_ -= std::min(records, handed_);
}

void RecordQueue::Acknowledge(std::size_t records) {
    const std::lock_guard lock(mutex_);
    // The clamp keeps the removal within the handed-out records.
    const std::size_t count = std::min({records, handed_, records_.size()});
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
    handed_ -= count;
}

std::size_t RecordQueue::size() const {
    const std::lock_guard lock(mutex_);
    return records_.size();
}

std::size_t RecordQueue::handedOut() const {
    const std::lock_guard lock(mutex_);
    return handed_;
}

std::uint64_t RecordQueue::dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

} // namespace flow
