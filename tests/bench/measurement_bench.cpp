/*
 * Times the path one streamed record takes from its bytes into the store, once with the log line
 * appended to a file and once without, for record types 3, 2 and 11. Frame builds one valid frame
 * per type before timing starts. Each iteration decodes that frame, stamps it with the store's
 * next record number and a later time, and stores it. Besides records per second, a counter gives
 * that rate as a multiple of what the serial line can carry.
 */
#include "measurement/meas_store.h"
#include "measurement/record_decoder.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace flow {
namespace {

// The most records per second that 115200 baud (10 bits a byte) carry, for 7-byte records of
// auto mode 3: about 1650.
constexpr double kLineMaxRecordsPerSecond = 115200.0 / 10.0 / 7.0;

std::vector<std::uint8_t> Frame(int type) {
    std::vector<std::uint8_t> frame;
    // Type 11 holds six number and value pairs of five bytes each after seven header bytes, plus
    // the check byte, so the frame has 7 + 30 + 1 = 38 bytes and frame[2] becomes 38.
    if (type == 11) {
        frame = {0xF1, 0x00, 0x00, 0x3F, 11, 0x01, 0x05};
        for (std::uint8_t number : {129, 136, 139, 65, 28, 29}) {
            frame.push_back(number);
            const std::uint32_t bits =
                (number & 0x80) != 0 ? std::bit_cast<std::uint32_t>(123.456F) : 42U;
            for (int i = 0; i < 4; ++i) {
                frame.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
            }
        }
        frame.push_back(0);
        frame[2] = static_cast<std::uint8_t>(frame.size());
    } else {
        // Any other type needs a known layout: the frame takes the layout's length, filled with
        // 0x21, and its first four bytes are then overwritten with the start byte, a zero, the
        // length and the layout code.
        const RecordLayout layout = *LayoutOf(type);
        frame.assign(static_cast<std::size_t>(layout.length), 0x21);
        frame[0] = 0xF1;
        frame[1] = 0;
        frame[2] = static_cast<std::uint8_t>(layout.length);
        frame[3] = layout.code;
    }
    // The last byte is replaced by the stream check sum of the frame.
    frame.back() = StreamCheckSum(frame);
    return frame;
}

// Decode, store and table row of one streamed record as the auto modes do it, optionally with
// the log line appended to a file (opened and closed per record).
void DecodeStoreRow(benchmark::State& state, bool withLog) {
    const int type = static_cast<int>(state.range(0));
    Texts texts(Language::English);
    Reporter reporter(texts);
    Settings settings;
    SerialVarSlots slots;
    MeasStore store(texts, reporter, settings, slots);
    store.SetHeader(type);
    // The process id keeps benchmark runs that happen at the same time from sharing a log file.
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("flow_meas_bench_" + std::to_string(getpid()) + ".txt");
    if (withLog) {
        // A file left over from an earlier run is removed, so the appends start on an empty file.
        std::filesystem::remove(log);
        store.log().setLogging(true);
        // A log file without its header block is enough to measure the appends.
        store.log().setClock([] { return 45000.5; });
        struct Chooser final : FileChooser {
            std::filesystem::path name;
            std::optional<std::filesystem::path>
            OpenFileName(std::string_view, std::string_view,
                         const std::filesystem::path&) override {
                return name;
            }
            std::optional<std::filesystem::path> SaveFileName(std::string_view, std::string_view,
                                                              const std::filesystem::path&,
                                                              std::string_view,
                                                              std::string_view) override {
                return name;
            }
        } chooser;
        chooser.name = log;
        // The chooser answers both kinds of file dialog with the temporary path, so the log is
        // opened there without asking.
        store.log().ExportLogNew(chooser, store.row(0));
    }
    const std::vector<std::uint8_t> frame = Frame(type);
    double now = 45000.5;
    for (auto _ : state) {
        store.ClearAhead();
        MeasRecord record;
        DecodeRecord(type, frame, kDefaultTimeResolution, record);
        record.recordNumber = store.recordCount();
        record.timeStamp = now;
        record.valid = 1;
        // Each record gets a slightly later time stamp than the one before it.
        now += 1e-8;
        store.PutDataToMeasArray(record);
        store.IncMeasuringIndex(false, settings.valuesPerRefresh);
    }
    state.SetItemsProcessed(state.iterations());
    // The record rate divided by the line maximum of about 1646 records a second: 1,646,000
    // records a second reads as 1000, so the code keeps up a thousand times over.
    state.counters["x_line_max"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / kLineMaxRecordsPerSecond,
                           benchmark::Counter::kIsRate);
    // If logging is off once the loop ends, the run is reported as an error rather than as a rate.
    if (withLog && !store.log().logging()) {
        state.SkipWithError("the log failed");
    }
    std::filesystem::remove(log);
}

void BM_DecodeStoreRow(benchmark::State& state) {
    DecodeStoreRow(state, false);
}
void BM_DecodeStoreRowLog(benchmark::State& state) {
    DecodeStoreRow(state, true);
}

BENCHMARK(BM_DecodeStoreRow)->Arg(3)->Arg(2)->Arg(11);
BENCHMARK(BM_DecodeStoreRowLog)->Arg(3)->Arg(2)->Arg(11);

} // namespace
} // namespace flow
