/*
 * Drives MeasCycle through start, timer ticks, stop and reset against a simulated sensor bus or
 * hand-built byte streams, all on a virtual clock. The fixture wires Link, MeasStore and MeasCycle
 * to shared Settings and variable slots, and fixes both clocks to one value. Attach wraps a
 * SimTransport over the bus in a CountingTransport so tests can count the bytes taken off the
 * line. StreamTransport replaces the bus when a test needs exact framing or timing of arrival.
 * Tests check stored records, reported messages, the requests the sensors accepted and which
 * actions are enabled.
 */
#include "meas_test_support.h"

#include "flowsim/bus.h"
#include "flowsim/frame.h"
#include "flowsim/sensor_presets.h"
#include "link/sim_transport.h"
#include "measurement/meas_cycle.h"
#include "scripted_file_chooser.h"
#include "scripted_prompts.h"

#include <optional>

namespace flow {
namespace {

using test::CountLines;

// Counts the bytes the measurement takes off the line.
class CountingTransport final : public Transport {
public:
    // count is a reference to a counter the caller owns, which must outlive the transport. Only
    // bytes read are counted; writes and pin calls pass straight through.
    CountingTransport(std::unique_ptr<Transport> inner, std::size_t& count)
        : inner_(std::move(inner)), count_(count) {}
    void Purge() override { inner_->Purge(); }
    IoResult Write(std::span<const std::uint8_t> bytes) override { return inner_->Write(bytes); }
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override {
        const IoResult r = inner_->ReadSome(bytes, waitMs);
        count_ += static_cast<std::size_t>(r.count);
        return r;
    }
    IoResult Read(std::span<std::uint8_t> bytes) override {
        const IoResult r = inner_->Read(bytes);
        count_ += static_cast<std::size_t>(r.count);
        return r;
    }
    PinStatus ReadPinByte(std::uint8_t& pins) override { return inner_->ReadPinByte(pins); }
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override {
        return inner_->SetPinByte(mask, mode);
    }

private:
    std::unique_ptr<Transport> inner_;
    std::size_t& count_;
};

// The line of a sensor that streams the given bytes, then falls silent: all of them at once, or
// paced, a number of bytes each millisecond of the clock from a starting time.
class StreamTransport final : public Transport {
public:
    // startMs is the clock time when bytes begin to arrive, and bytesPerMs is how many more become
    // available each millisecond after it.
    struct Pace {
        std::int64_t startMs;
        int bytesPerMs;
    };

    StreamTransport(std::vector<std::uint8_t> stream, Waiter& waiter,
                    std::optional<Pace> pace = std::nullopt)
        : stream_(std::move(stream)), waiter_(waiter), pace_(pace) {}
    void Purge() override {}
    IoResult Write(std::span<const std::uint8_t> bytes) override {
        return {static_cast<int>(bytes.size()), false};
    }
    // With nothing queued it waits once, at most waitMs, but a paced line with bytes left waits
    // only until the next byte is due. Example with Pace{43, 7} and at_ 48: due at 43 + 48 / 7 + 1
    // = 50 ms, when (50 - 43) * 7 = 49 bytes have arrived, so one byte is returned. The wait is at
    // least 1 ms, because an empty queue means the elapsed time is at most at_ / bytesPerMs. It
    // never reports a fault.
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override {
        if (Queued() == 0) {
            ++waits_;
            const bool more = pace_ && at_ < stream_.size();
            waiter_.Wait(
                more ? std::min<int>(waitMs, static_cast<int>(NextByteAtMs() - waiter_.NowMs()))
                     : waitMs);
        }
        const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(Queued()));
        std::copy_n(stream_.begin() + static_cast<long>(at_), n, bytes.begin());
        at_ += n;
        return {static_cast<int>(n), false};
    }
    // The timing of a full read is left to the shared ReadFirstThenRest, built on this class's
    // ReadSome and Queued.
    IoResult Read(std::span<std::uint8_t> bytes) override {
        return ReadFirstThenRest(*this, bytes, waiter_);
    }
    int Queued() override { return static_cast<int>(Arrived() - at_); }
    PinStatus ReadPinByte(std::uint8_t& pins) override {
        pins = 0;
        return PinStatus::Ok;
    }
    PinStatus SetPinByte(std::uint8_t, std::uint8_t) override { return PinStatus::Ok; }
    // Reads that found nothing and waited.
    int waits() const { return waits_; }

private:
    // Unpaced, the whole stream counts as arrived. Paced, the count is elapsed milliseconds times
    // bytesPerMs: zero before startMs, capped at the stream length.
    std::size_t Arrived() const {
        if (!pace_) {
            return stream_.size();
        }
        const std::int64_t ms = std::max<std::int64_t>(0, waiter_.NowMs() - pace_->startMs);
        return std::min(stream_.size(), static_cast<std::size_t>(ms * pace_->bytesPerMs));
    }
    std::int64_t NextByteAtMs() const {
        return pace_->startMs + static_cast<std::int64_t>(at_) / pace_->bytesPerMs + 1;
    }

    std::vector<std::uint8_t> stream_;
    // Index of the next byte to hand out. Bytes before it are consumed and are never returned
    // again, even after Purge.
    std::size_t at_ = 0;
    Waiter& waiter_;
    std::optional<Pace> pace_;
    int waits_ = 0;
};

// A streamed type 11 record of `values` volume values and `extra` bytes after them.
std::vector<std::uint8_t> Mode11Record(std::uint8_t sequence, int values, int extra) {
    // The payload is type 11, a zero, the sequence, then per value tag 27 and four bytes whose
    // first byte is sequence + k, then `extra` bytes of 0x55. Ten values make 3 + 50 = 53 payload
    // bytes and a 58-byte frame; one value and two extra make 10 and 15.
    std::vector<std::uint8_t> payload{11, 0, sequence};
    for (int k = 0; k < values; ++k) {
        payload.push_back(27);
        for (int b = 0; b < 4; ++b) {
            payload.push_back(static_cast<std::uint8_t>(b == 0 ? sequence + k : 0));
        }
    }
    payload.insert(payload.end(), static_cast<std::size_t>(extra), 0x55);
    return flowsim::BuildFrame(0xF1, 0x3F, payload, flowsim::CheckSumKind::kStream);
}

const std::string kCancelled = "Cancelled";
const std::string kNoData = "No data have been read from sensor!";
const std::string kStopped = "Data storage overfilled (32000 items), measuring cancelled";

class MeasCycleTest : public ::testing::Test {
protected:
    // Both clocks are fixed to the same value so that log and cycle timestamps never depend on the
    // wall clock.
    MeasCycleTest() {
        store_.log().setClock([] { return 45000.5; });
        cycle_.setClock([] { return 45000.5; });
    }

    // A sensor of the integer generation in the given serial mode (0: dialog).
    flowsim::Sensor& AddSensor(int serialMode, std::uint8_t address = 1,
                               std::string_view preset = "v242") {
        flowsim::SensorConfig config;
        // The preset is dereferenced without a check, so the name passed must be one FindPreset
        // knows.
        config.type = *flowsim::FindPreset(preset);
        config.address = address;
        config.serial_mode = serialMode;
        return bus_->AddSensor(config);
    }

    // Tests that need exact byte streams call link_.Attach with a StreamTransport instead, which
    // leaves bytesRead_ untouched.
    void Attach() {
        link_.Attach(std::make_unique<CountingTransport>(
                         std::make_unique<SimTransport>(bus_, waiter_), bytesRead_),
                     InterfaceKind::Simulated, "SIM");
    }

    // Counts exact matching lines, so tests compare counts before and after a step rather than the
    // last message.
    int Says(const std::string& line) const { return CountLines(reporter_.messages(), line); }

    // Ticks until `records` more records are stored (at most `ticks` ticks).
    void TickFor(int records, int ticks = 50) {
        // The target is relative to the records already stored, and the assertion fails the test
        // if the ticks run out first.
        const int target = store_.recordCount() + records;
        for (int i = 0; i < ticks && store_.recordCount() < target; ++i) {
            cycle_.Timer2Timer();
        }
        ASSERT_GE(store_.recordCount(), target);
    }

    // Built in declaration order: store_ and cycle_ take references to the members above them, so
    // that order must stay.
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    std::shared_ptr<flowsim::Bus> bus_ = std::make_shared<flowsim::Bus>();
    Link link_{texts_, reporter_, waiter_};
    std::size_t bytesRead_ = 0;
    Settings settings_;
    SerialVarSlots slots_;
    MeasStore store_{texts_, reporter_, settings_, slots_};
    test::ScriptedPrompts prompts_;
    test::ScriptedFileChooser chooser_;
    MeasCycle cycle_{link_, settings_, store_, prompts_, chooser_};
};

// The five bytes shift the next frames. The tick reads one block of 10 records of 13 bytes and one
// short read of 5 bytes to realign, stores nothing and reports the resync once. The next tick then
// stores a clean block with no checksum message.
TEST_F(MeasCycleTest, ShiftedStreamResynchronisesOnceWithOneShortRead) {
    AddSensor(1);
    Attach();
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_EQ(cycle_.serialMode(), 1);
    EXPECT_EQ(cycle_.TimerInterval(), 10);
    TickFor(10);
    ASSERT_EQ(cycle_.streamSync(), StreamSync::Reading);

    const std::string sync = "Auto Mode 1: Synchronize to StartByte...";
    const int syncBefore = Says(sync);
    const int stored = store_.recordCount();
    bus_->faults().InsertBefore({0x00, 0x11, 0x22, 0x33, 0x44});
    const std::size_t before = bytesRead_;
    cycle_.Timer2Timer();
    EXPECT_EQ(Says(sync), syncBefore + 1);
    EXPECT_EQ(bytesRead_ - before, 10u * 13u + 5u) << "one block and one read of 5 bytes";
    EXPECT_EQ(store_.recordCount(), stored);

    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), stored + 10);
    EXPECT_EQ(Says(sync), syncBefore + 1);
    EXPECT_EQ(Says("Auto Mode 1: Read data ..., CRC is wrong!"), 0);
    for (int i = stored; i < stored + 10; ++i) {
        EXPECT_EQ(store_.record(i).temp_k, 94) << "23.5 degrees, record " << i;
        EXPECT_EQ(store_.record(i).gerror, 0);
        EXPECT_EQ(store_.record(i).recordNumber, i);
    }
}

// Sensor info flag that the tests use to mark a type with RS485 addressing.
constexpr std::uint32_t kRs485Flag = 1U << 22;

TEST_F(MeasCycleTest, AddressTwoRecordsCheckTheirChecksumFromF2) {
    AddSensor(2, 2);
    Attach();
    cycle_.setSensorInfo({kRs485Flag, kDefaultTimeResolution, {}});
    settings_.deviceAddress = 2;
    settings_.valuesPerRefresh = 5;
    ASSERT_TRUE(cycle_.ALStartClick());
    TickFor(20);
    const std::string crc = "Auto Mode 2: Read data ..., CRC is wrong!";
    EXPECT_EQ(Says(crc), 0);
    // The plain "Read data" line appears once across twenty records because it is reported when
    // the sync state changes, not per record.
    EXPECT_EQ(Says("Auto Mode 2: Read data ..."), 1) << "once per change of the sync state";

    // One corrupted byte gives exactly one checksum message, yet the records of that tick are
    // still stored.
    bus_->faults().CorruptByte(42, 0x01);
    const int stored = store_.recordCount();
    TickFor(10);
    EXPECT_EQ(Says(crc), 1);
    EXPECT_GE(store_.recordCount(), stored + 10) << "a checksum error keeps the records";
    EXPECT_EQ(store_.row(0)[2], "flow");
    EXPECT_EQ(store_.row(0).size(), 17u);
}

TEST_F(MeasCycleTest, TypeWithoutRs485AddressingMeasuresAtAddressOne) {
    // Two sensors on the bus; the chosen address 2 counts only for a type with RS485 addressing.
    AddSensor(0, 1);
    AddSensor(0, 2);
    Attach();
    settings_.deviceAddress = 2;
    // For each pair, index address - 1 is the sensor that should answer and 2 - address is the
    // other one. Each pass makes three requests: the ping at start, the data request with code
    // 0x36 on the tick, and the volume reset with code 0x39.
    for (const auto& [flags, address] : {std::pair{0U, 1}, std::pair{kRs485Flag, 2}}) {
        cycle_.setSensorInfo({flags, kDefaultTimeResolution, {}});
        const flowsim::Sensor& addressed = bus_->sensor(address - 1);
        const flowsim::Sensor& other = bus_->sensor(2 - address);
        const std::size_t before = addressed.RequestsAccepted();
        const std::size_t otherBefore = other.RequestsAccepted();
        ASSERT_TRUE(cycle_.ALStartClick()) << address;
        cycle_.Timer2Timer();
        cycle_.ALStopExecute();
        EXPECT_EQ(addressed.LastRequestCode(), 0x36) << address;
        EXPECT_TRUE(cycle_.ALResetVolExecute());
        EXPECT_EQ(addressed.LastRequestCode(), 0x39) << address;
        EXPECT_EQ(addressed.RequestsAccepted(), before + 3) << "ping, measured data, reset volume";
        EXPECT_EQ(other.RequestsAccepted(), otherBefore) << address;
    }
}

// The gap gives one checksum error and one resync. The tick keeps just one record, and the next
// tick stores ten records whose fields decode correctly, so no shifted bytes were stored as
// records.
TEST_F(MeasCycleTest, ByteLostInsideABlockStoresNoGarbage) {
    AddSensor(1);
    Attach();
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    TickFor(10);
    const int stored = store_.recordCount();
    const int sync = Says("Auto Mode 1: Synchronize to StartByte...");
    // The first record of the next block loses a flow byte, so the block's later records stand
    // one byte early.
    bus_->faults().DropByte(5);
    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), stored + 1) << "only the record before the gap";
    EXPECT_EQ(Says("Auto Mode 1: Read data ..., CRC is wrong!"), 1);
    EXPECT_EQ(Says("Auto Mode 1: Synchronize to StartByte..."), sync + 1);
    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), stored + 11);
    for (int i = stored + 1; i < stored + 11; ++i) {
        EXPECT_EQ(store_.record(i).temp_k, 94) << i;
    }
}

// When the ping fails, start stays enabled so it can be retried. The idle timer interval is 200
// ms, against 100 ms while measuring in dialog mode.
TEST_F(MeasCycleTest, NoSensorNoStart) {
    Attach();
    EXPECT_FALSE(cycle_.ALStartClick());
    EXPECT_EQ(Says("Ping: No or uncompleted answer!"), 1);
    EXPECT_EQ(reporter_.messages().lines().back(), kNoData);
    EXPECT_FALSE(cycle_.running());
    EXPECT_EQ(cycle_.TimerInterval(), 200);
    EXPECT_TRUE(cycle_.actions().start);
    EXPECT_TRUE(store_.row(0).empty());
    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), 0);
}

// With no transport attached, start fails without any message, start and stop are disabled, and
// clear stays enabled.
TEST_F(MeasCycleTest, NoInterfaceDisablesStartAndStop) {
    EXPECT_FALSE(cycle_.ALStartClick());
    EXPECT_FALSE(cycle_.actions().start);
    EXPECT_FALSE(cycle_.actions().stop);
    EXPECT_TRUE(cycle_.actions().clear);
    EXPECT_TRUE(reporter_.messages().lines().empty());
}

// Three endings are checked in turn: a user stop reports Cancelled, EndRun stops without it, and a
// full store stops with the overflow message. The tick that fills kLastIndex stores a valid record
// there and leaves the index on that slot.
TEST_F(MeasCycleTest, StopPolicyStopsWithoutCancelledAndUserStopCancels) {
    AddSensor(0);
    Attach();
    settings_.overflow = OverflowPolicy::Stop;
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_EQ(cycle_.serialMode(), 0);
    EXPECT_EQ(cycle_.TimerInterval(), 100);
    cycle_.Timer2Timer();
    ASSERT_EQ(store_.recordCount(), 1);
    cycle_.ALStopExecute();
    EXPECT_EQ(Says(kCancelled), 1);
    EXPECT_FALSE(cycle_.running());

    // A run that reached the end it was started for stops as STOP does, but cancelled nothing.
    ASSERT_TRUE(cycle_.ALStartClick());
    cycle_.Timer2Timer();
    cycle_.EndRun();
    EXPECT_FALSE(cycle_.running());
    EXPECT_TRUE(cycle_.actions().start);
    EXPECT_TRUE(cycle_.actions().parameters);
    EXPECT_EQ(Says(kCancelled), 1);

    ASSERT_TRUE(cycle_.ALStartClick());
    store_.setIndex(MeasStore::kLastIndex);
    cycle_.Timer2Timer();
    EXPECT_FALSE(cycle_.running());
    EXPECT_EQ(Says(kStopped), 1);
    EXPECT_EQ(Says(kCancelled), 1);
    EXPECT_EQ(store_.record(MeasStore::kLastIndex).valid, 1);
    EXPECT_EQ(store_.index(), MeasStore::kLastIndex);
    EXPECT_TRUE(cycle_.actions().start);
}

// With the index three slots before the last, a ten-record block stores only four records,
// kLastIndex - 3 through kLastIndex. The rest of the block is dropped and the run stops without
// Cancelled.
TEST_F(MeasCycleTest, StopPolicyEndsAnAutoModeBlockAtTheLastSlot) {
    AddSensor(3);
    Attach();
    settings_.overflow = OverflowPolicy::Stop;
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    TickFor(10);
    store_.setIndex(MeasStore::kLastIndex - 3);
    const int count = store_.recordCount();
    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), count + 4);
    EXPECT_EQ(Says(kStopped), 1);
    EXPECT_EQ(Says(kCancelled), 0);
    EXPECT_FALSE(cycle_.running());
}

// Each type runs for one tick. record(index() - 1) is the record that tick stored, and each data
// row keeps the width of the header row. Flow is not checked for type 3. The request counter ends
// at 2, one per tick of types 9 and 10.
TEST_F(MeasCycleTest, DialogTypesPollTheSensor) {
    AddSensor(0);
    Attach();
    for (int type : {1, 2, 3, 4, 5, 9, 10}) {
        settings_.serialProtocolType = type;
        ASSERT_TRUE(cycle_.ALStartClick()) << type;
        cycle_.Timer2Timer();
        cycle_.ALStopExecute();
        const MeasRecord& r = store_.record(store_.index() - 1);
        EXPECT_EQ(r.valid, 1) << type;
        EXPECT_EQ(store_.headerType(), type);
        EXPECT_EQ(store_.row(store_.index()).size(), store_.row(0).size()) << type;
        if (type != 3) {
            EXPECT_NE(r.flow, 0) << type;
        }
    }
    EXPECT_EQ(cycle_.requestCounter(), 2) << "types 9 and 10 count their requests";
    EXPECT_EQ(Says("Measuring Data: okay, has been done successfully"), 7);
}

TEST(OfferedProtocolTypes, FloatTypesOfferTypeElevenOnly) {
    EXPECT_TRUE(std::ranges::equal(OfferedProtocolTypes(0x00001FFF), kProtocolTypes));
    EXPECT_TRUE(std::ranges::equal(OfferedProtocolTypes(0x007C1FFF), std::array{11}));
}

// The callback is read again for every request: TxBuf[5] follows the value set before each tick,
// as in false, true, true, false.
TEST_F(MeasCycleTest, EveryRequestCarriesTheVolumeAutoResetAsItStandsThen) {
    AddSensor(0);
    Attach();
    bool checked = false;
    cycle_.setVolAutoReset([&checked] { return checked; });
    settings_.serialProtocolType = 9;
    ASSERT_TRUE(cycle_.ALStartClick());
    for (bool now : {false, true, true, false}) {
        checked = now;
        cycle_.Timer2Timer();
        EXPECT_EQ(link_.TxBuf[5], now ? 1 : 0);
    }
    EXPECT_EQ(store_.recordCount(), 4);
}

TEST_F(MeasCycleTest, DialogTypeElevenAsksForTheSelectedVariables) {
    AddSensor(0, 1, "v250");
    Attach();
    cycle_.setSensorInfo({1U << 20, kDefaultTimeResolution, {}});
    settings_.serialProtocolType = 2;
    // The float flag overrides the type chosen in the settings: 2 is set, but 11 is used.
    EXPECT_EQ(cycle_.ProtocolType(), 11) << "float sensors speak type 11 only";
    slots_.SelectSerialVariable(1, 0);
    slots_.SelectSerialVariable(2, 73);
    ASSERT_TRUE(cycle_.ALStartClick());
    cycle_.Timer2Timer();
    ASSERT_EQ(store_.recordCount(), 1);
    const MeasRecord& r = store_.record(0);
    // Slot 1 set to 0 and slot 2 set to 73 appear in the record's variable numbers, and slot 6,
    // never selected, stays 0.
    EXPECT_EQ(r.varNumber[0], 129);
    EXPECT_EQ(r.varNumber[1], 0);
    EXPECT_EQ(r.varNumber[2], 73);
    EXPECT_EQ(r.varNumber[6], 0);
    EXPECT_NE(r.flow, 0);
    EXPECT_GT(r.mtime, 0);
    EXPECT_EQ(store_.row(0)[6], "mtime");
}

TEST_F(MeasCycleTest, AutoModeElevenTakesItsTitlesFromTheStream) {
    AddSensor(11, 1, "v250");
    Attach();
    settings_.valuesPerRefresh = 2;
    slots_.SelectSerialVariable(0, 1);
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_EQ(cycle_.serialMode(), 11);
    TickFor(30);
    // Slot 0 was selected as 1 before starting, but the titles in the stream replace it with 129
    // and set the header columns.
    EXPECT_EQ(slots_[0].id, 129);
    EXPECT_EQ(store_.row(0)[4], "flow_f_uls");
    EXPECT_EQ(store_.row(0).size(), 10u);
    for (int i = 1; i < store_.recordCount(); ++i) {
        // Sequence numbers are compared modulo 256 through the uint8 cast, so wrap-around does not
        // break the check.
        EXPECT_EQ(
            static_cast<std::uint8_t>(store_.record(i).frame_seq - store_.record(i - 1).frame_seq),
            1)
            << "no record lost at " << i;
    }
    EXPECT_EQ(Says("Auto Mode 11: Read data ..."), 1);
}

TEST_F(MeasCycleTest, AutoModeElevenTakesRecordsOfAnyLength) {
    // Ten values (the record holds more than eight), then one value and two bytes more.
    std::vector<std::uint8_t> stream;
    // Even records have ten values in a 58-byte frame and odd ones one value plus two stray bytes
    // in 15. No resync is expected, so frames are found by their own length.
    for (int i = 0; i < 40; ++i) {
        const auto sequence = static_cast<std::uint8_t>(i);
        const std::vector<std::uint8_t> record =
            i % 2 == 0 ? Mode11Record(sequence, 10, 0) : Mode11Record(sequence, 1, 2);
        stream.insert(stream.end(), record.begin(), record.end());
    }
    ASSERT_EQ(Mode11Record(0, 10, 0).size(), 58u);
    ASSERT_EQ(Mode11Record(0, 1, 2).size(), 15u);
    link_.Attach(std::make_unique<StreamTransport>(stream, waiter_), InterfaceKind::Simulated,
                 "SIM");
    settings_.valuesPerRefresh = 1;
    ASSERT_TRUE(cycle_.ALStartClick());
    ASSERT_EQ(cycle_.serialMode(), 11);
    for (int tick = 0; tick < 40; ++tick) {
        cycle_.Timer2Timer();
    }
    // The records taken by the probe at start and the unfinished tail are not stored.
    ASSERT_GE(store_.recordCount(), 30) << "all but the records under the probe and the tail";
    EXPECT_EQ(Says("Auto Mode 11: Synchronize to StartByte..."), 0);
    for (int i = 0; i < store_.recordCount(); ++i) {
        const MeasRecord& r = store_.record(i);
        const bool tenValues = r.frame_seq % 2 == 0;
        EXPECT_EQ(r.varNumber[7], tenValues ? 27 : 0) << i;
        EXPECT_EQ(r.varValue[7], tenValues ? r.frame_seq + 7u : 0u) << i;
        // Only eight values fit: a ten-value record keeps values 0 through 7, so its slot 7 holds
        // sequence + 7 and vol is that eighth value. A one-value record has vol equal to its
        // sequence.
        EXPECT_EQ(r.vol, r.frame_seq + (tenValues ? 7 : 0)) << "the last value taken wins";
        if (i > 0) {
            EXPECT_EQ(r.frame_seq, store_.record(i - 1).frame_seq + 1) << "none lost at " << i;
        }
    }
}

TEST_F(MeasCycleTest, ALateTickReadsTheWholeBlocksWaitingUpToTenOfThem) {
    // Six bytes before the auto mode 3 records leave the stream aligned after the probe's 48.
    std::vector<std::uint8_t> stream(6, 0x00);
    for (int i = 0; i < 160; ++i) {
        const std::vector<std::uint8_t> flow{static_cast<std::uint8_t>(i), 0};
        const std::vector<std::uint8_t> record =
            flowsim::BuildFrame(0xF1, 0x3A, flow, flowsim::CheckSumKind::kStream);
        stream.insert(stream.end(), record.begin(), record.end());
    }
    link_.Attach(std::make_unique<StreamTransport>(stream, waiter_), InterfaceKind::Simulated,
                 "SIM");
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    ASSERT_EQ(cycle_.serialMode(), 3);

    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), 100) << "ten blocks of the 154 records waiting";
    cycle_.Timer2Timer();
    EXPECT_EQ(store_.recordCount(), 150) << "the four records of a block begun wait";
    for (int i = 0; i < store_.recordCount(); ++i) {
        EXPECT_EQ(store_.record(i).flow, i + 6) << "none lost or taken twice at " << i;
    }
    EXPECT_EQ(Says("Auto Mode 3: Synchronize to StartByte..."), 0);
}

// A record a millisecond and a tick every ten, each coming just before a block is whole: a tick
// waiting for the last bytes of its block would make every tick after it wait too.
TEST_F(MeasCycleTest, TicksJustBeforeTheEndOfABlockLeaveItToTheNextTickInsteadOfWaiting) {
    // Records are 7 bytes and the pace is 7 bytes per ms, so one record arrives each millisecond
    // from 43 ms.
    std::vector<std::uint8_t> stream(6, 0x00);
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::uint8_t> flow{static_cast<std::uint8_t>(i & 0xFF),
                                             static_cast<std::uint8_t>(i >> 8)};
        const std::vector<std::uint8_t> record =
            flowsim::BuildFrame(0xF1, 0x3A, flow, flowsim::CheckSumKind::kStream);
        stream.insert(stream.end(), record.begin(), record.end());
    }
    // The probe at 50 ms takes 48 bytes; the first tick at 59 ms finds 64 of the first block.
    auto transport =
        std::make_unique<StreamTransport>(stream, waiter_, StreamTransport::Pace{43, 7});
    const StreamTransport& line = *transport;
    link_.Attach(std::move(transport), InterfaceKind::Simulated, "SIM");
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    ASSERT_EQ(cycle_.serialMode(), 3);
    const int waitsAfterProbe = line.waits();
    const auto tickUntil = [&](std::int64_t lastMs) {
        for (std::int64_t at = 59; at <= lastMs; at += 10) {
            waiter_.Wait(static_cast<int>(at - waiter_.NowMs()));
            cycle_.Timer2Timer();
        }
    };

    // At 299 ms, (299 - 43) * 7 = 1792 bytes have arrived, 1744 after the probe, which is 249
    // records or 24 whole blocks: 240 stored, one block behind.
    tickUntil(299);
    EXPECT_EQ(line.waits() - waitsAfterProbe, 1) << "the first tick only";
    EXPECT_EQ(store_.recordCount(), 240) << "a block behind the line";

    // The line falls silent four records into a block: a tick that waits says so.
    tickUntil(599);
    ASSERT_EQ(store_.recordCount(), 290);
    for (int i = 0; i < store_.recordCount(); ++i) {
        EXPECT_EQ(store_.record(i).flow, i + 6) << "none lost or taken twice at " << i;
    }
    EXPECT_EQ(Says("Auto Mode 3: " + kNoData), 1);
}

// With no sensor interval known, no warning is shown even for 200 values per refresh. With
// interval 6250, ten values per refresh prompt with text 140 and five do not.
TEST_F(MeasCycleTest, WarnsWhenARefreshTakesLongerThanTheReadTimeOut) {
    AddSensor(1);
    Attach();
    settings_.valuesPerRefresh = 200;
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_TRUE(prompts_.asked().empty()) << "no guess while the sensor's interval is unknown";
    cycle_.ALStopExecute();
    cycle_.setSensorInfo({0, kDefaultTimeResolution, 6250});
    settings_.valuesPerRefresh = 10;
    ASSERT_TRUE(cycle_.ALStartClick());
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(140));
    cycle_.ALStopExecute();
    settings_.valuesPerRefresh = 5;
    ASSERT_TRUE(cycle_.ALStartClick());
    EXPECT_EQ(prompts_.asked().size(), 1u);
}

// The file has 10 header lines, one of them REPORT, plus one line per record: three ticks make 13
// lines. The second start appends to the same file without asking again. Clear drops the file name
// and the header type.
TEST_F(MeasCycleTest, StartAfterStopAppendsToTheLogWithoutANewHeader) {
    test::TempDir dir;
    AddSensor(0);
    Attach();
    store_.log().setLogging(true);
    chooser_.Script(dir.path() / "run");
    ASSERT_TRUE(cycle_.ALStartClick());
    cycle_.Timer2Timer();
    cycle_.Timer2Timer();
    cycle_.ALStopExecute();
    ASSERT_TRUE(cycle_.ALStartClick());
    cycle_.Timer2Timer();
    cycle_.ALStopExecute();
    const std::vector<std::string> lines = test::FileLines(dir.path() / "run.txt");
    ASSERT_EQ(lines.size(), 10u + 3u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "REPORT"), 1);
    EXPECT_EQ(chooser_.titles().size(), 1u) << "no second file dialog";

    cycle_.ALClearExecute();
    EXPECT_TRUE(store_.log().fileName().empty());
    EXPECT_EQ(store_.headerType(), kHeaderTypeUnknown);
}

// Both commands report success against a sensor that gives no answer, and the last request the
// sensor accepted carries code 0x16, the restart.
TEST_F(MeasCycleTest, ResetCommandsNeedNoAnswer) {
    AddSensor(0);
    Attach();
    EXPECT_TRUE(cycle_.ALResetVolExecute());
    EXPECT_TRUE(cycle_.ALResetSensorExecute());
    EXPECT_EQ(Says("Reset Volume: okay, has been done successfully"), 1);
    EXPECT_EQ(Says("Restart: okay, has been done successfully"), 1);
    EXPECT_EQ(bus_->sensor(0).LastRequestCode(), 0x16);
}

} // namespace
} // namespace flow
