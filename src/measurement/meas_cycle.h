#pragma once

#include "core/file_chooser.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "link/link.h"
#include "measurement/meas_record.h"
#include "measurement/meas_store.h"
#include "measurement/record_decoder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace flow {

// Listens a moment for records the sensor sends unasked, as START does: the serial mode of the
// first record heard, -1 when what came holds no record; nothing when the sensor stays quiet.
std::optional<int> StreamedSerialMode(Link& link, std::uint8_t startByte);

// The dialog protocol types of CBSerialModeDialog, in the order of its items.
inline constexpr std::array<int, 8> kProtocolTypes{1, 2, 3, 4, 5, 9, 10, 11};

// The protocol types a sensor type offers: all, or type 11 alone where the type has float
// values (type flag bit 20).
std::span<const int> OfferedProtocolTypes(std::uint32_t typeFlags);

// What the measurement needs to know of the sensor type and its parameters.
struct MeasSensorInfo {
    std::uint32_t typeFlags = 0;
    double timeResolution = kDefaultTimeResolution;
    // The sensor's output interval in the auto modes (16 µs ticks), when known.
    std::optional<int> serialTimeTicks;
};

// How far the reader of the auto modes 1..10 got in the stream: each change is reported once.
enum class StreamSync : std::uint8_t { None, NoData, Synchronizing, Reading };
// The same for auto mode 11, whose records carry their length.
enum class Mode11Sync : std::uint8_t {
    None,
    NoData,
    Overflow,
    Synchronizing,
    Reading,
    ChecksumWrong
};

// Which measurement actions the front end offers.
struct MeasActions {
    bool start = true;
    bool stop = false;
    bool clear = true;
    bool parameters = true; // read, write and verify parameters
};

// The measurement cycle: START finds out whether the sensor waits for requests (dialog mode) or
// streams records by itself (auto modes), then every tick of the front end's timer polls one
// record or reads the stream, decodes the records and hands them to the store. Single-threaded:
// the busy flag drops ticks that arrive while a step runs.
class MeasCycle {
public:
    static constexpr std::array<int, 12> kIntervalsMs{10,   20,   50,   100,   200,   500,
                                                      1000, 2000, 5000, 10000, 20000, 60000};
    static constexpr int kFloatValuesFlagBit = 20;
    static constexpr int kAutoIntervalMs = 10;
    static constexpr int kIdleIntervalMs = 200;
    static constexpr std::size_t kStreamBufferSize = 2000;
    // Blocks one tick reads at most from a stream that has piled up, so the window stays alive.
    static constexpr int kMaxBlocksPerTick = 10;

    MeasCycle(Link& link, Settings& settings, MeasStore& store, Prompts& prompts,
              FileChooser& chooser);

    void setSensorInfo(const MeasSensorInfo& info) { sensor_ = info; }
    // Asked at every request that carries the volume auto reset: the state of its check box.
    void setVolAutoReset(std::function<bool()> checked) { volAutoReset_ = std::move(checked); }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // START; true when the measurement runs.
    bool ALStartClick();
    // STOP; "Cancelled" unless the store stopped itself at its last slot.
    void ALStopExecute();
    // STOP for a run that has come to the end it was started for: nothing was cancelled.
    void EndRun();
    void ALClearExecute() { store_.ResetValues(); }
    bool ALResetSensorExecute();
    bool ALResetVolExecute();
    // A tick of the measurement timer; ends the run once the link has stopped it.
    void Timer2Timer();

    // Finds the sensor's serial mode and prepares the table header; false when nothing answers.
    bool CheckSerialProtocol();
    // One measurement step in the current serial mode.
    void ReadValues();

    // The dialog protocol type in use: the chosen one, or 11 for sensors with float values.
    int ProtocolType() const;
    int serialMode() const { return serialMode_; }
    StreamSync streamSync() const { return streamSync_; }
    bool busy() const { return busy_; }
    bool running() const { return !link_.StopRequest; }
    int TimerInterval() const { return timerIntervalMs_; }
    std::uint8_t requestCounter() const { return requestCounter_; }
    const MeasActions& actions() const { return actions_; }

private:
    void ReadDialog();
    // Reads the stream: a block a tick, and the further blocks a late tick finds waiting.
    void ReadStream();
    // One block of the stream; true when it was read whole and the next one may follow.
    bool ReadAutoRecords();
    bool ReadAutoMode11();
    // The bytes one block of the stream takes.
    int StreamBlockBytes() const;
    // Completes the current record, stores it and advances the store; false once STOP took
    // effect, so the rest of a tick's records is left alone.
    bool StoreCurrent(bool dialogMode);
    // Reports the state on its first tick, so a stream that stays out of step says so once.
    template <typename State> void ReportOnce(State& current, State state, int textId);
    void Report(const std::string& text);
    std::string AutoPrefix() const;
    // The address of every request, and of the records the stream must carry.
    std::uint8_t Address() const;
    std::uint8_t StartByte() const;
    int ValuesPerRefresh() const;
    int DialogIntervalMs() const;
    bool RecordHeaderOk(std::span<const std::uint8_t> record, const RecordLayout& layout) const;
    int FindMode11Start() const;

    Link& link_;
    Settings& settings_;
    MeasStore& store_;
    Prompts& prompts_;
    FileChooser& chooser_;
    MeasSensorInfo sensor_;
    std::function<bool()> volAutoReset_;
    std::function<double()> clock_;

    int serialMode_ = -1;
    StreamSync streamSync_ = StreamSync::None;
    Mode11Sync mode11Sync_ = Mode11Sync::None;
    // The last tick of the stream read a whole block.
    bool blockRead_ = false;
    bool busy_ = false;
    int timerIntervalMs_ = kIdleIntervalMs;
    std::uint8_t requestCounter_ = 0;
    MeasActions actions_;
    MeasRecord current_;
    std::vector<std::uint8_t> staging_;
    std::vector<std::uint8_t> stream_;
};

} // namespace flow
