/*
 * Runs a measurement. START probes the link to learn whether the sensor streams records (auto
 * modes 1..5, 9..11) or answers requests (dialog mode 0), then sets the timer interval and table
 * header to match. Each timer tick calls ReadValues, which either sends one request or reads the
 * stream in blocks. Every decoded record passes through StoreCurrent, which stamps it, stores it
 * and may stop the run at the store's last slot. The link's StopRequest flag is the shared run
 * state, and CheckSerialProtocol must run before ReadValues, because serialMode_ picks the reader.
 */
#include "measurement/meas_cycle.h"

#include "core/bits.h"
#include "core/date_time.h"
#include "core/device_address.h"
#include "core/main_text_ids.h"
#include "link/frame.h"
#include "link/send_command.h"

#include <algorithm>

namespace flow {

namespace {

// The probe waits 50 ms, then needs a full 48 bytes; a record start must lie early enough that its
// code byte (start + 3) is still inside them.
constexpr int kProbeBytes = 48;
constexpr int kProbeWaitMs = 50;
constexpr int kMaxRefresh = 200;
constexpr int kMode11ReadLimit = 1000;
constexpr int kMode11BytesPerRecord = 60;
constexpr int kMode11LastStart = 54;
constexpr int kMode11StartBytes = 5;
constexpr int kSensorTicksIn09s = 900000;

// Serial mode of a record code; 0x3F leaves it to the byte after the code.
int ModeOfCode(std::uint8_t code) {
    // Only layouts 1..5 are tried; a code matching none of them gives -1, which
    // CheckSerialProtocol treats as no data.
    for (int type : {1, 2, 3, 4, 5}) {
        if (LayoutOf(type)->code == code) {
            return type;
        }
    }
    return -1;
}

// Mode 0 is the dialog mode; modes 6..8 and anything above 11 never count as auto modes.
bool IsAutoMode(int mode) {
    return (mode >= 1 && mode <= 5) || (mode >= 9 && mode <= 11);
}

} // namespace

std::span<const int> OfferedProtocolTypes(std::uint32_t typeFlags) {
    if (BitIsSet(MeasCycle::kFloatValuesFlagBit, typeFlags)) {
        // With flag bit 20 set only the last entry, type 11, is offered; otherwise all eight are.
        return std::span<const int>(kProtocolTypes).last(1);
    }
    return kProtocolTypes;
}

MeasCycle::MeasCycle(Link& link, Settings& settings, MeasStore& store, Prompts& prompts,
                     FileChooser& chooser)
    : link_(link), settings_(settings), store_(store), prompts_(prompts), chooser_(chooser),
      clock_(LocalNowDays) {
    // ReadAutoMode11 keeps the buffer below this size, so its appends stay within the reserved
    // storage.
    stream_.reserve(kStreamBufferSize);
}

int MeasCycle::ProtocolType() const {
    const std::span<const int> offered = OfferedProtocolTypes(sensor_.typeFlags);
    // A stored choice the sensor does not offer falls back to the first offered type, e.g. type 3
    // on a float sensor becomes 11.
    return std::ranges::find(offered, settings_.serialProtocolType) != offered.end()
               ? settings_.serialProtocolType
               : offered.front();
}

std::uint8_t MeasCycle::Address() const {
    return CurrentDeviceAddress(settings_.deviceAddress, sensor_.typeFlags);
}

std::uint8_t MeasCycle::StartByte() const {
    // Every request and every streamed record begins with kRequestStart plus the address, so
    // RecordHeaderOk and FindMode11Start also reject records for other addresses.
    return static_cast<std::uint8_t>(kRequestStart + Address());
}

int MeasCycle::ValuesPerRefresh() const {
    // A zero or negative setting still reads one record per block; more than 200 reads 200.
    return std::clamp(settings_.valuesPerRefresh, 1, kMaxRefresh);
}

int MeasCycle::DialogIntervalMs() const {
    // Out-of-range indices clamp to the table's ends, 10 ms and 60000 ms.
    const auto index = static_cast<std::size_t>(
        std::clamp(settings_.measIntervalIndex, 0, static_cast<int>(kIntervalsMs.size()) - 1));
    return kIntervalsMs[index];
}

std::string MeasCycle::AutoPrefix() const {
    return link_.texts().LangText(MainTextId::AutoMode) + std::to_string(serialMode_) + ": ";
}

void MeasCycle::Report(const std::string& text) {
    link_.reporter().ShowStatus(Reporter::kResultPanel, text);
}

template <typename State> void MeasCycle::ReportOnce(State& current, State state, int textId) {
    // Reports only on a change, so a stream stuck in one state says so once; the state is stored
    // either way.
    if (current != state) {
        Report(AutoPrefix() + link_.texts().LangText(textId));
    }
    current = state;
}

bool MeasCycle::ALStartClick() {
    // Without an interface only CLEAR is offered and the run never starts.
    if (link_.InterfaceName() == kNoInterface) {
        actions_.start = false;
        actions_.stop = false;
        actions_.clear = true;
        return false;
    }
    if (!CheckSerialProtocol()) {
        return false;
    }
    MeasLog& log = store_.log();
    if (log.logging()) {
        // A log with a file name is appended to after a test when the store already holds records;
        // otherwise a new log file is chosen with store row 0. If either fails, logging is
        // switched off but the run still starts.
        const bool appending = !log.fileName().empty() && store_.GetMaxItem() > 0;
        const bool ok = appending ? log.ExportLogTest() : log.ExportLogNew(chooser_, store_.row(0));
        if (!ok) {
            log.SwitchOff();
        }
    }
    link_.StopRequest = false;
    // Clears the sync states, the part-block flag and the mode 11 buffer, so a run inherits
    // neither bytes nor report states of the last one.
    streamSync_ = StreamSync::None;
    mode11Sync_ = Mode11Sync::None;
    blockRead_ = false;
    stream_.clear();
    actions_ = MeasActions{false, true, false, false};
    return true;
}

void MeasCycle::ALStopExecute() {
    EndRun();
    // An index below kLastIndex means the run was cut short; a store that stopped itself at its
    // last slot reaches here silently.
    if (store_.index() < MeasStore::kLastIndex) {
        link_.reporter().AddMessage(link_.texts().LangText(MainTextId::Cancelled));
    }
}

void MeasCycle::EndRun() {
    // StopRequest is set before the log is flushed and closed, so any later StoreCurrent drops its
    // record.
    link_.StopRequest = true;
    store_.FlushLog();
    store_.log().Close();
    actions_ = MeasActions{true, false, true, true};
}

bool MeasCycle::ALResetSensorExecute() {
    return SendCommand(link_, Address(), Cmd::Restart, kShortFrameSize, 0,
                       link_.texts().LangText(MainTextId::Restart));
}

bool MeasCycle::ALResetVolExecute() {
    return SendCommand(link_, Address(), Cmd::ResetVolume, kShortFrameSize, 0,
                       link_.texts().LangText(MainTextId::ResetVolume));
}

void MeasCycle::Timer2Timer() {
    // busy_ drops a tick that arrives while a step is still running.
    if (!link_.StopRequest && !busy_) {
        ReadValues();
    }
    // A failing interface stops the run from below, in this tick or during any other exchange;
    // the run then ends as one that came to its end, so START is offered again.
    if (link_.StopRequest && actions_.stop) {
        EndRun();
    }
}

std::optional<int> StreamedSerialMode(Link& link, std::uint8_t startByte) {
    // Purging first makes the probe see only bytes sent after it; fewer than 48 bytes count as a
    // quiet sensor.
    link.LinkPurge();
    link.waiter().Wait(kProbeWaitMs);
    if (link.LinkRead(kProbeBytes) != kProbeBytes) {
        return std::nullopt;
    }
    const auto begin = link.RxBuf.begin();
    const auto at = static_cast<int>(std::find(begin, begin + kProbeBytes, startByte) - begin);
    // Also catches a missing start byte, since find then returns 48.
    if (at + 3 >= kProbeBytes) {
        return -1;
    }
    const std::uint8_t code = link.RxBuf[static_cast<std::size_t>(at + 3)];
    // An extended code names the mode in the next byte, e.g. start at 10, code at 13, mode at 14;
    // that byte is returned as read, auto mode or not.
    if (code != Cmd::MeasExtended) {
        return ModeOfCode(code);
    }
    if (at + 4 >= kProbeBytes) {
        return -1;
    }
    return link.RxBuf[static_cast<std::size_t>(at + 4)];
}

bool MeasCycle::CheckSerialProtocol() {
    serialMode_ = -1;
    // A -1 from the probe still holds a value, so the ping is skipped; only a quiet sensor is
    // pinged, and an answer means dialog mode.
    if (const std::optional<int> streamed = StreamedSerialMode(link_, StartByte())) {
        serialMode_ = *streamed;
    } else if (SendCommand(link_, Address(), Cmd::Ping, kShortFrameSize, 1,
                           link_.texts().LangText(MainTextId::Ping))) {
        serialMode_ = 0;
    }

    if (serialMode_ == 0) {
        timerIntervalMs_ = DialogIntervalMs();
        store_.SetHeader(ProtocolType());
        return true;
    }
    if (IsAutoMode(serialMode_)) {
        timerIntervalMs_ = kAutoIntervalMs;
        // E.g. 1000 ticks: 900000 / 1000 = 900, shifted right by 4 gives 56, so more than 56
        // values per refresh prompts the warning.
        if (sensor_.serialTimeTicks && *sensor_.serialTimeTicks > 0 &&
            ((kSensorTicksIn09s / *sensor_.serialTimeTicks) >> 4) < ValuesPerRefresh()) {
            prompts_.Ask(PromptKind::Warning, link_.texts().LangText(MainTextId::RefreshTooHigh),
                         PromptButtons::Ok);
        }
        if (serialMode_ == 11) {
            // The stream names its variables; the first record settles the titles.
            store_.serialVarSlots().MarkUnknown();
        }
        store_.SetHeader(serialMode_);
        return true;
    }
    // Any other mode, including -1 and 6..8, starts no run: idle interval, mode 0 and a cleared
    // header.
    timerIntervalMs_ = kIdleIntervalMs;
    serialMode_ = 0;
    Report(link_.texts().LangText(MainTextId::NoData));
    store_.ClearHeader();
    return false;
}

void MeasCycle::ReadValues() {
    busy_ = true;
    store_.ClearAhead();
    current_ = MeasRecord{};
    if (serialMode_ == 0) {
        ReadDialog();
    } else if (serialMode_ == 11 || LayoutOf(serialMode_)) {
        ReadStream();
    }
    // The log is flushed after every step, even one that stored nothing.
    store_.FlushLog();
    link_.waiter().Pump();
    busy_ = false;
}

// A stream as fast as the ticks (the densest one brings the ten records of a block every 10 ms)
// would otherwise fall behind for good with every tick that comes late, until the port's buffer
// overflows and records are lost. And a tick that came just before the end of a block would wait
// for its last bytes, and so would every tick after it, each waking the program twice: a tick
// that finds part of a block right after one that read a block leaves it to the next tick. A
// stream that stops is found out one tick later, by a tick that waits for the rest as usual.
void MeasCycle::ReadStream() {
    const int queued = link_.LinkQueued();
    // E.g. a 200-byte block with 30 bytes queued right after a whole block: this tick reads
    // nothing.
    const bool partBehindBlock = blockRead_ && queued > 0 && queued < StreamBlockBytes();
    blockRead_ = false;
    if (partBehindBlock) {
        return;
    }
    // Further blocks follow only while the last one was whole, no STOP came and another full block
    // is already queued, up to 10 blocks.
    for (int block = 0; block < kMaxBlocksPerTick; ++block) {
        if (block > 0) {
            store_.ClearAhead();
        }
        const bool whole = serialMode_ == 11 ? ReadAutoMode11() : ReadAutoRecords();
        blockRead_ = blockRead_ || whole;
        if (!whole || link_.StopRequest || link_.LinkQueued() < StreamBlockBytes()) {
            return;
        }
    }
}

int MeasCycle::StreamBlockBytes() const {
    if (serialMode_ == 11) {
        // Mode 11 counts 60 bytes a record, capped at 1000: 10 values give 600, 20 give 1000;
        // other modes take values times layout length.
        return std::min(kMode11ReadLimit, kMode11BytesPerRecord * ValuesPerRefresh());
    }
    return ValuesPerRefresh() * LayoutOf(serialMode_)->length;
}

bool MeasCycle::StoreCurrent(bool dialogMode) {
    // STOP may come while a read waits for the sensor; what arrives after it belongs to no run,
    // and its log is closed already.
    if (link_.StopRequest) {
        return false;
    }
    // The record number is taken before storing; valid = 1 is what makes the status strip other
    // than grey.
    current_.recordNumber = store_.recordCount();
    current_.timeStamp = clock_();
    current_.valid = 1;
    store_.PutDataToMeasArray(current_);
    if (store_.IncMeasuringIndex(dialogMode, ValuesPerRefresh()) == StoreStep::Stop) {
        ALStopExecute();
    }
    return !link_.StopRequest;
}

void MeasCycle::ReadDialog() {
    // Read on every step, so a changed interval setting applies from the next tick.
    timerIntervalMs_ = DialogIntervalMs();
    const int type = ProtocolType();
    const RecordLayout layout = *LayoutOf(type);
    int L = kShortFrameSize;
    int R = layout.length;
    // An extended request grows to 8 bytes: type, auto reset flag and a counter that wraps at 256.
    // Type 11 appends one variable id per slot in use and expects Type11Length(n) bytes back.
    if (layout.code == Cmd::MeasExtended) {
        link_.TxBuf[4] = static_cast<std::uint8_t>(type);
        link_.TxBuf[5] = volAutoReset_ && volAutoReset_() ? 1 : 0;
        link_.TxBuf[6] = ++requestCounter_;
        L = 8;
        if (type == 11) {
            const SerialVarSlots& slots = store_.serialVarSlots();
            const int n = slots.SlotsInUse();
            for (int k = 0; k < n; ++k) {
                link_.TxBuf[static_cast<std::size_t>(7 + k)] =
                    static_cast<std::uint8_t>(slots[k].id);
            }
            L += n;
            R = Type11Length(n);
        }
    }
    if (!SendCommand(link_, Address(), layout.code, L, R,
                     link_.texts().LangText(MainTextId::MeasuringData), ReportKind::Progress)) {
        return;
    }
    DecodeRecord(type, {link_.RxBuf.data(), static_cast<std::size_t>(R)}, sensor_.timeResolution,
                 current_);
    StoreCurrent(true);
}

bool MeasCycle::RecordHeaderOk(std::span<const std::uint8_t> record,
                               const RecordLayout& layout) const {
    return record[0] == StartByte() && record[1] == 0 && record[2] == layout.length &&
           record[3] == layout.code &&
           (layout.code != Cmd::MeasExtended || record[4] == layout.type);
}

bool MeasCycle::ReadAutoRecords() {
    const RecordLayout layout = *LayoutOf(serialMode_);
    const int L = layout.length;
    const int N = ValuesPerRefresh();
    const int want = StreamBlockBytes();
    // A short read reports no data once and gives up the block.
    if (link_.LinkRead(want) < want) {
        ReportOnce(streamSync_, StreamSync::NoData, MainTextId::NoData);
        return false;
    }
    staging_.assign(link_.RxBuf.begin(), link_.RxBuf.begin() + want);
    for (int j = 0; j < N; ++j) {
        const std::span<const std::uint8_t> record(staging_.data() + j * L,
                                                   static_cast<std::size_t>(L));
        if (!RecordHeaderOk(record, layout)) {
            // Every record of the block is checked, so a byte lost inside a block never turns
            // the records after it into garbage; the stream is realigned on the next start byte.
            ReportOnce(streamSync_, StreamSync::Synchronizing, MainTextId::Synchronize);
            const auto from = record.begin() + 1;
            const auto to = record.begin() + std::min(L, want - j * L);
            const auto start = std::find(from, to, StartByte());
            // Reads k more bytes from the port, shifting the next block's boundaries to the start
            // byte seen, e.g. 7 bytes in; with none found, one whole record length is skipped.
            const int k = start == to ? L : static_cast<int>(start - record.begin());
            if (link_.LinkRead(k) < k) {
                Report(AutoPrefix() + link_.texts().LangText(MainTextId::NoData));
            }
            return false;
        }
        ReportOnce(streamSync_, StreamSync::Reading, MainTextId::ReadData);
        // A wrong checksum is reported, but the record is still decoded and stored.
        if (StreamCheckSum(record) != record[static_cast<std::size_t>(L - 1)]) {
            Report(AutoPrefix() + link_.texts().LangText(MainTextId::ReadDataCrcWrong));
        }
        // Reset for every record, so no field of the previous record carries over.
        current_ = MeasRecord{};
        DecodeRecord(serialMode_, record, sensor_.timeResolution, current_);
        if (!StoreCurrent(false)) {
            return false;
        }
    }
    return true;
}

int MeasCycle::FindMode11Start() const {
    const int fill = static_cast<int>(stream_.size());
    // Only positions 0..54 are tried, and only where all five start bytes are already buffered.
    for (int pos = 0; pos <= kMode11LastStart && pos + kMode11StartBytes <= fill; ++pos) {
        const auto at = [&](int offset) { return stream_[static_cast<std::size_t>(pos + offset)]; };
        // Any length is taken, the decoder reads at most eight values from it; only a record
        // that would end inside the bytes marking its start is none (length 0 would never leave
        // the buffer).
        if (at(0) == StartByte() && at(1) == 0 && at(3) == Cmd::MeasExtended && at(4) == 11 &&
            at(2) >= kMode11StartBytes) {
            return pos;
        }
    }
    return -1;
}

bool MeasCycle::ReadAutoMode11() {
    const int want = StreamBlockBytes();
    if (link_.LinkRead(want) < want) {
        ReportOnce(mode11Sync_, Mode11Sync::NoData, MainTextId::NoData);
        // A short read or an overflow empties the buffer, so synchronising starts over from fresh
        // bytes.
        stream_.clear();
        return false;
    }
    // Refuses a block that would fill the buffer to 2000 bytes or more, e.g. with 600-byte blocks
    // from 1400 buffered bytes on.
    if (stream_.size() >= kStreamBufferSize - static_cast<std::size_t>(want)) {
        ReportOnce(mode11Sync_, Mode11Sync::Overflow, MainTextId::BufferOverflow);
        stream_.clear();
        return false;
    }
    stream_.insert(stream_.end(), link_.RxBuf.begin(), link_.RxBuf.begin() + want);
    std::size_t lastLength = 0;
    do {
        const int pos = FindMode11Start();
        if (pos < 0) {
            ReportOnce(mode11Sync_, Mode11Sync::Synchronizing, MainTextId::Synchronize);
            stream_.clear();
            return false;
        }
        const auto start = static_cast<std::size_t>(pos);
        const std::size_t length = stream_[start + 2];
        // A record not yet complete stays buffered for the next block, and this block still counts
        // as whole.
        if (stream_.size() - start < length) {
            return true;
        }
        staging_.assign(stream_.begin() + static_cast<long>(start),
                        stream_.begin() + static_cast<long>(start + length));
        // Bytes in front of the record start are discarded together with the record.
        stream_.erase(stream_.begin(), stream_.begin() + static_cast<long>(start + length));
        ReportOnce(mode11Sync_, Mode11Sync::Reading, MainTextId::ReadData);
        if (StreamCheckSum(staging_) != staging_.back()) {
            // Set directly rather than through ReportOnce, so the next good record reports
            // "reading" again; the rest of the buffer waits for the next tick.
            mode11Sync_ = Mode11Sync::ChecksumWrong;
            Report(AutoPrefix() + link_.texts().LangText(MainTextId::ReadDataCrcWrong));
            return false;
        }
        current_ = MeasRecord{};
        DecodeRecord(11, staging_, sensor_.timeResolution, current_);
        if (!StoreCurrent(false)) {
            return false;
        }
        lastLength = length;
    } while (stream_.size() >= lastLength);
    return true;
}

} // namespace flow
