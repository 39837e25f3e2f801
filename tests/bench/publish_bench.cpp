// What publishing adds to each record on the measurement's thread (its JSON and a place in the
// queue), and what the sender's batches cost, at the densest stream of one record a millisecond.
#include "publish/record_json.h"
#include "publish/record_queue.h"

#include <benchmark/benchmark.h>

#include <bit>

namespace flow {
namespace {

constexpr double kRecordsPerSecond = 1000.0;

struct Stream {
    int headerType;
    TableRow titles;
    MeasRecord record;
};

Stream Densest() {
    MeasRecord r;
    r.timeStamp = 46000.5;
    r.flow = 5123;
    return {3, {"date", "time", "flow"}, r};
}

Stream SelectedVariables() {
    MeasRecord r;
    r.timeStamp = 46000.5;
    r.state = 1;
    r.frame_seq = 7;
    r.varNumber = {129, 136, 139, 65, 28, 29, 1, 2};
    for (std::size_t k = 0; k < r.varValue.size(); ++k) {
        r.varValue[k] =
            (r.varNumber[k] & 0x80) != 0 ? std::bit_cast<std::uint32_t>(6654.9204F) : 123456U;
    }
    return {11,
            {"date", "time", "state", "frame_seq", "flow_f_uls", "temp_k", "vol_f", "io_flags",
             "curr1", "frq", "flow_uls", "flow_mlmin"},
            r};
}

// The measurement's share: one record to JSON and into the queue; the counter says how much of
// one core a stream of one record a millisecond takes.
void BM_RecordIntoQueue(benchmark::State& state, Stream (*make)()) {
    const Stream stream = make();
    RecordQueue queue;
    std::string json;
    std::int32_t number = 0;
    for (auto _ : state) {
        MeasRecord record = stream.record;
        record.recordNumber = number++;
        json.clear();
        AppendRecordJson(json, record, stream.titles, stream.headerType);
        queue.Push(json);
        if (queue.size() >= 1000) {
            const RecordQueue::Batch batch = queue.TakeBatch(1000, 1 << 20);
            queue.Acknowledge(batch.records);
        }
    }
    // Seconds per record times 1000 records a second, in per cent of one core.
    state.counters["core_percent_at_1000_per_s"] = benchmark::Counter(
        1.0 / (100.0 * kRecordsPerSecond),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_RecordIntoQueue, auto_mode_3, &Densest);
BENCHMARK_CAPTURE(BM_RecordIntoQueue, type_11_eight_variables, &SelectedVariables);

// The sender's share: a batch of ten records (one measurement step) out of a queue that holds a
// broker's ten-minute absence.
void BM_BatchFromFullQueue(benchmark::State& state) {
    const Stream stream = Densest();
    RecordQueue queue;
    std::string json;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kRecordQueueCapacity); ++n) {
        MeasRecord record = stream.record;
        record.recordNumber = n;
        json.clear();
        AppendRecordJson(json, record, stream.titles, stream.headerType);
        queue.Push(json);
    }
    for (auto _ : state) {
        const RecordQueue::Batch batch = queue.TakeBatch(10, 1 << 20);
        queue.Acknowledge(batch.records);
        for (std::size_t k = 0; k < batch.records; ++k) {
            queue.Push(json);
        }
    }
    state.counters["queue"] = static_cast<double>(queue.size());
}
BENCHMARK(BM_BatchFromFullQueue);

} // namespace
} // namespace flow

BENCHMARK_MAIN();
