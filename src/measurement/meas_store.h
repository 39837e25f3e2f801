#pragma once

#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/zeroed_allocator.h"
#include "measurement/live_values.h"
#include "measurement/meas_log.h"
#include "measurement/meas_record.h"
#include "measurement/serial_vars.h"
#include "measurement/table_rows.h"

#include <functional>
#include <vector>

namespace flow {

// What IncMeasuringIndex asks of the measurement cycle.
enum class StoreStep {
    Continue,
    Stop, // the store is full under the Stop policy: STOP the measurement
};

// The measurement store: 32001 record slots allocated once, the write index, the record count,
// the table rows and the header type they follow, and the log that every stored record goes to.
class MeasStore {
public:
    static constexpr int kSlots = 32001;
    static constexpr int kLastIndex = kSlots - 1;
    static constexpr int kClearedAhead = 10;

    // The front end watches the store through this.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A record went into `index` and its row into table row index + 1.
        virtual void RecordStored(const MeasRecord& /*record*/, int /*index*/) {}
        // The slots first .. last were emptied, and their rows.
        virtual void SlotsCleared(int /*first*/, int /*last*/) {}
        // Time to redraw: the live value texts and the write index to show.
        virtual void DisplayRefresh(const LiveValueTexts& /*values*/, int /*index*/) {}
        // Row 0 changed.
        virtual void TitlesChanged() {}
        // The store was emptied.
        virtual void Cleared() {}
    };

    MeasStore(const Texts& texts, Reporter& reporter, const Settings& settings,
              SerialVarSlots& slots);

    void setListener(Listener* listener) { listener_ = listener; }
    // Called with every record put into the store, after the listener heard of it.
    void setNewMeasValue(std::function<void(const MeasRecord&)> hook) {
        NewMeasValue_ = std::move(hook);
    }

    int index() const { return index_; }
    void setIndex(int index);
    int recordCount() const { return recordCount_; }
    int headerType() const { return headerType_; }
    const MeasRecord& record(int index) const {
        return records_.at(static_cast<std::size_t>(index));
    }
    MeasRecord& record(int index) { return records_.at(static_cast<std::size_t>(index)); }
    // Table rows 0 .. 32001.
    const TableRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }
    TableRow& row(int r) { return rows_.at(static_cast<std::size_t>(r)); }
    static constexpr int RowCount() { return kSlots + 1; }
    // The last row, from row 32000 down, whose first cell is not empty; 0 if none.
    int GetMaxItem() const;

    MeasLog& log() { return log_; }
    const MeasLog& log() const { return log_; }
    SerialVarSlots& serialVarSlots() { return slots_; }

    // Row 0 from the titles of a protocol type or auto mode, which rows then follow.
    void SetHeader(int headerType);
    void ClearHeader();

    // Empties the store and the table, forgets the header type and the log file.
    void ResetValues();
    // Clears the slots after the write index (at most 10, never the last slot) and their rows,
    // so that a rolled-over store shows a gap ahead of the newest record.
    void ClearAhead();

    // Puts the record into the slot at the write index, writes its table row and its log line.
    void PutDataToMeasArray(const MeasRecord& current);
    // Completes the log with the lines of the records stored since the last time.
    void FlushLog();
    // Refreshes the displays when due (`everyRecord`, else each N-th index) and advances the
    // write index under the data overflow policy.
    StoreStep IncMeasuringIndex(bool everyRecord, int valuesPerRefresh);

private:
    void ClearSlot(int index);
    void ClearRecordsAndRows();
    void SyncSelection(const MeasRecord& current);

    const Texts& texts_;
    Reporter& reporter_;
    const Settings& settings_;
    SerialVarSlots& slots_;
    Listener* listener_ = nullptr;
    std::function<void(const MeasRecord&)> NewMeasValue_;
    MeasLog log_;
    // Cleared records are zero bytes: a fresh store costs the window no time at start.
    std::vector<MeasRecord, ZeroedAllocator<MeasRecord>> records_;
    std::vector<TableRow> rows_;
    int index_ = 0;
    int recordCount_ = 0;
    int headerType_ = kHeaderTypeUnknown;
};

} // namespace flow
