/*
 * Keeps the measured records in a fixed array of kSlots slots, with a parallel table whose row 0
 * holds the column titles and whose row i + 1 holds the cells of record i. PutDataToMeasArray
 * fills the slot at the write index, builds its row, tells the listener and the hook, and queues a
 * log line. IncMeasuringIndex then advances the index and applies the overflow policy when the
 * store is full, and FlushLog writes the queued lines. A failing log append or flush switches
 * logging off, but the store keeps running.
 */
#include "measurement/meas_store.h"

#include "core/main_text_ids.h"

#include <algorithm>

namespace flow {

MeasStore::MeasStore(const Texts& texts, Reporter& reporter, const Settings& settings,
                     SerialVarSlots& slots)
    : texts_(texts), reporter_(reporter), settings_(settings), slots_(slots), log_(texts, reporter),
      records_(kSlots), rows_(static_cast<std::size_t>(RowCount())) {}

void MeasStore::setIndex(int index) {
    index_ = std::clamp(index, 0, kLastIndex);
}

int MeasStore::GetMaxItem() const {
    // Scans down from row kLastIndex and never counts row 0, the titles.
    for (int r = kLastIndex; r > 0; --r) {
        const TableRow& cells = row(r);
        if (!cells.empty() && !cells.front().empty()) {
            return r;
        }
    }
    return 0;
}

void MeasStore::SetHeader(int headerType) {
    headerType_ = headerType;
    row(0) = ColumnTitles(headerType, slots_);
    if (listener_ != nullptr) {
        listener_->TitlesChanged();
    }
}

void MeasStore::ClearHeader() {
    headerType_ = kHeaderTypeUnknown;
    row(0).clear();
    if (listener_ != nullptr) {
        listener_->TitlesChanged();
    }
}

void MeasStore::ClearSlot(int index) {
    record(index) = MeasRecord{};
    row(index + 1).clear();
}

void MeasStore::ClearRecordsAndRows() {
    std::fill(records_.begin(), records_.end(), MeasRecord{});
    for (TableRow& cells : rows_) {
        cells.clear();
    }
    index_ = 0;
    recordCount_ = 0;
}

void MeasStore::ResetValues() {
    ClearRecordsAndRows();
    headerType_ = kHeaderTypeUnknown;
    log_.ForgetFile();
    if (listener_ != nullptr) {
        listener_->Cleared();
    }
}

void MeasStore::ClearAhead() {
    // With index 5, slots 6..15 are cleared; with index 31995, only 31996..31999; at 31999 or
    // 32000 nothing is cleared and the listener is not called.
    const int last = std::min(index_ + kClearedAhead, kLastIndex - 1);
    for (int i = index_ + 1; i <= last; ++i) {
        ClearSlot(i);
    }
    if (listener_ != nullptr && index_ + 1 <= last) {
        listener_->SlotsCleared(index_ + 1, last);
    }
}

void MeasStore::SyncSelection(const MeasRecord& current) {
    bool changed = false;
    for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
        const std::int32_t number = current.varNumber[static_cast<std::size_t>(k)];
        // For type 11 the slot selection follows the variable numbers the record carries.
        if (!slots_.Known(k) || slots_[k].id != number) {
            slots_.SelectSerialVariable(k, number);
            changed = true;
        }
    }
    if (changed) {
        const TableRow titles = ColumnTitles(11, slots_);
        // Titles are replaced and announced only when they really differ.
        if (titles != row(0)) {
            row(0) = titles;
            if (listener_ != nullptr) {
                listener_->TitlesChanged();
            }
        }
    }
}

void MeasStore::PutDataToMeasArray(const MeasRecord& current) {
    record(index_) = current;
    if (headerType_ == 11) {
        // Runs before RowCells, so the row is built with the selection this record uses.
        SyncSelection(current);
    }
    row(index_ + 1) = RowCells(current, headerType_, slots_);
    if (listener_ != nullptr) {
        listener_->RecordStored(current, index_);
    }
    if (NewMeasValue_) {
        NewMeasValue_(current);
    }
    // A failed append switches logging off and forgets the file; the record itself stays stored.
    if (log_.logging() && !log_.ExportLogAppend(row(0), row(index_ + 1))) {
        log_.SwitchOff();
    }
}

void MeasStore::FlushLog() {
    if (!log_.Flush()) {
        log_.SwitchOff();
    }
}

StoreStep MeasStore::IncMeasuringIndex(bool everyRecord, int valuesPerRefresh) {
    // With valuesPerRefresh 100 a refresh happens at index 100, 200 and so on, and at index 0 only
    // when everyRecord is set.
    const bool refresh =
        everyRecord || (index_ > 0 && valuesPerRefresh > 0 && index_ % valuesPerRefresh == 0);
    if (refresh && listener_ != nullptr) {
        listener_->DisplayRefresh(MakeLiveValueTexts(record(index_),
                                                     FlowUnitByTag(settings_.flowUnitTag),
                                                     settings_.showMeasFlow2, texts_),
                                  index_);
    }
    // Counted even when the store is full, before the overflow policy runs.
    ++recordCount_;
    if (index_ < kLastIndex) {
        ++index_;
        return StoreStep::Continue;
    }
    switch (settings_.overflow) {
    case OverflowPolicy::Stop:
        reporter_.AddMessage(texts_.LangText(MainTextId::StoreFullStop));
        return StoreStep::Stop;
    case OverflowPolicy::RollOver:
        reporter_.AddMessage(texts_.LangText(MainTextId::StoreFullRollOver));
        index_ = 0;
        break;
    case OverflowPolicy::Restart: {
        reporter_.AddMessage(texts_.LangText(MainTextId::StoreFullRestart));
        // The run goes on: its column titles and its log stay.
        TableRow titles = std::move(row(0));
        // This also sets the index and the record count to 0 but leaves headerType_, so new rows
        // keep the same layout.
        ClearRecordsAndRows();
        row(0) = std::move(titles);
        if (listener_ != nullptr) {
            listener_->Cleared();
        }
        break;
    }
    }
    return StoreStep::Continue;
}

} // namespace flow
