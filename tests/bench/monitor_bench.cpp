// The monitor's share of the densest stream: auto mode 3 at the full line rate brings a record
// every millisecond and, with 10 values per refresh, a display refresh every 10 ms.

#include "measurement/meas_cycle.h"
#include "measurement/meas_store.h"
#include "measurement/record_decoder.h"
#include "offscreen_main.h"
#include "ui/diagram_widget.h"
#include "ui/meas_table_model.h"
#include "ui/monitor_page.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace flow::ui {
namespace {

constexpr int kValuesPerRefresh = 10;
constexpr int kTickMs = MeasCycle::kAutoIntervalMs;
constexpr int kTicks = 20; // 200 ms
constexpr double kDays = 45000.5;
constexpr double kMsInDays = 1.0 / 86'400'000.0;

// A streamed auto mode 3 record carrying `flow`.
std::vector<std::uint8_t> Mode3Frame(int flow) {
    std::vector<std::uint8_t> frame{0xF1,
                                    0x00,
                                    0x07,
                                    0x3A,
                                    static_cast<std::uint8_t>(flow),
                                    static_cast<std::uint8_t>(flow >> 8),
                                    0x00};
    frame.back() = StreamCheckSum(frame);
    return frame;
}

// Decodes a record and stores it as the measurement cycle does in the auto modes.
void StoreFrame(MeasStore& store, const std::vector<std::uint8_t>& frame, double now) {
    MeasRecord record;
    DecodeRecord(3, frame, kDefaultTimeResolution, record);
    record.recordNumber = store.recordCount();
    record.timeStamp = now;
    record.valid = 1;
    store.PutDataToMeasArray(record);
    store.IncMeasuringIndex(false, kValuesPerRefresh);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A store with the header of auto mode 3 and the texts and settings around it.
struct Store {
    Store() { store.SetHeader(3); }
    // Fills `count` slots with flows that swing over the scale, some of them flagged.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            MeasRecord r;
            r.recordNumber = i;
            r.timeStamp = kDays + i * kMsInDays;
            r.valid = 1;
            r.flow = (i * 37) % 20000 - 10000;
            r.flow2 = (i * 53) % 16000 - 8000;
            r.fdev = (i * 11) % 1000;
            r.ferror = i % 97 == 0 ? 0x80 : 0;
            r.gerror = i % 193 == 0 ? 1 : 0;
            store.PutDataToMeasArray(r);
            store.IncMeasuringIndex(false, kValuesPerRefresh);
        }
    }

    Texts texts{Language::English};
    Reporter reporter{texts};
    Settings settings;
    SerialVarSlots varSlots;
    MeasStore store{texts, reporter, settings, varSlots};
};

void BM_DiagramRedraw(benchmark::State& state) {
    Store s;
    s.Fill(1000);
    DiagramWidget diagram(s.store, s.texts);
    DiagramView all;
    all.flow2 = true;
    all.deviation = true;
    diagram.DrawBitmapSchedule(all);
    diagram.show();
    QApplication::processEvents();
    for (auto _ : state) {
        diagram.DrawDiagram(s.store.index());
        diagram.repaint();
    }
    state.counters["width"] = diagram.width();
}
BENCHMARK(BM_DiagramRedraw)->Unit(benchmark::kMicrosecond);

// The table page shown: the view hears of the ten rows of a refresh, selects the newest and
// paints.
void BM_TableRefresh(benchmark::State& state) {
    Store s;
    s.Fill(MeasStore::kLastIndex);
    MeasTableModel model(s.store);
    QTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    int row = 1;
    for (auto _ : state) {
        for (int k = 0; k < kValuesPerRefresh; ++k) {
            model.RowStored(row + k);
        }
        model.ShowStoredRows();
        view.selectRow(row + kValuesPerRefresh - 1);
        view.viewport()->repaint();
        row = row + kValuesPerRefresh < MeasStore::kLastIndex ? row + kValuesPerRefresh : 1;
    }
}
BENCHMARK(BM_TableRefresh)->Unit(benchmark::kMicrosecond);

// 200 ms of the densest stream on the monitor page as the window shows it: every 10 ms a tick
// decodes and stores ten records, which refreshes the live values, the diagram and the table,
// and turns the event loop, which paints. CPU time is the program's; "core_percent" is its share
// of one core.
void BM_PerTickPath(benchmark::State& state) {
    Store s;
    s.Fill(MeasStore::kLastIndex - 5000);
    QWidget monitorPage;
    QWidget tablePage;
    QAction start;
    QAction stop;
    QAction clear;
    MonitorPage monitor(&monitorPage, &tablePage, s.store, s.settings, s.texts,
                        {.start = &start, .stop = &stop, .clear = &clear});
    s.store.setListener(&monitor);
    monitorPage.resize(monitorPage.sizeHint());
    monitorPage.show();
    QApplication::processEvents();
    std::vector<std::vector<std::uint8_t>> frames;
    for (int flow = 0; flow < 1000; ++flow) {
        frames.push_back(Mode3Frame(flow * 10));
    }
    double now = kDays;
    std::size_t next = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = ThreadCpuSeconds();
        auto tick = std::chrono::steady_clock::now();
        for (int t = 0; t < kTicks; ++t) {
            s.store.ClearAhead();
            for (int k = 0; k < kValuesPerRefresh; ++k) {
                StoreFrame(s.store, frames[next], now);
                next = (next + 1) % frames.size();
                now += kMsInDays;
            }
            QApplication::processEvents();
            tick += std::chrono::milliseconds(kTickMs);
            std::this_thread::sleep_until(tick);
        }
        cpu += ThreadCpuSeconds() - cpuBefore;
    }
    state.counters["core_percent"] =
        100.0 * cpu / (static_cast<double>(state.iterations()) * kTicks * kTickMs / 1000.0);
}
BENCHMARK(BM_PerTickPath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
} // namespace flow::ui

int main(int argc, char** argv) {
    return flow::bench::RunOffscreen<QApplication>(argc, argv);
}
