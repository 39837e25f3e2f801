// The memory an import needs for a long file: the peak resident size of a process that reads
// it. Each read runs in a child process of its own, so that neither the benchmark nor the making
// of the file counts. Past the rows the table takes, the peak should stay where it is.
#include "measurement/text_export.h"
#include "measurement/workbook_export.h"
#include "spreadsheet/workbook_writer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr const char* kRecord = "13.12.2026\t10:00:00\t1200\t23.50\t00\t123456\r\n";

// Runs `work` in a child process and returns the child's peak resident size in KiB; -1 when it
// failed.
long PeakKiB(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

std::filesystem::path BenchFile(const std::string& name, int rows) {
    return std::filesystem::temp_directory_path() /
           ("flow_import_bench_" + std::to_string(getpid()) + "_" + std::to_string(rows) + name);
}

// A workbook of `rows` records as the export writes them, made in a child process.
std::filesystem::path LongWorkbook(int rows) {
    const std::filesystem::path file = BenchFile(".xlsx", rows);
    PeakKiB([&] {
        flow::Workbook book("Data");
        std::string block = "date\ttime\tflow\ttemp_k\tferror\ttime_b\r\n";
        for (int i = 0; i < rows; ++i) {
            block += kRecord;
        }
        book.PasteText(flow::kWorkbookTitleRow, 1, block);
        return book.SaveAs(file) == flow::WorkbookError::None;
    });
    return file;
}

std::filesystem::path LongLog(int rows) {
    const std::filesystem::path file = BenchFile(".txt", rows);
    std::ofstream out(file, std::ios::binary);
    out << std::string(9, '\n') << "date\ttime\tflow\ttemp_k\tferror\ttime_b\t\r\n";
    for (int i = 0; i < rows; ++i) {
        out << kRecord;
    }
    return file;
}

void Measure(benchmark::State& state, const std::filesystem::path& file,
             flow::ImportedTable (*read)(const std::filesystem::path&, const flow::ReadProgress&)) {
    long peak = 0;
    for (auto _ : state) {
        peak = PeakKiB([&] {
            const flow::ImportedTable table = read(file, {});
            return table.outcome == flow::ImportedTable::Outcome::Read &&
                   table.fileRows == state.range(0);
        });
        if (peak < 0) {
            state.SkipWithError("the import failed");
        }
    }
    std::filesystem::remove(file);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_WorkbookImportPeakMemory(benchmark::State& state) {
    Measure(state, LongWorkbook(static_cast<int>(state.range(0))), flow::ReadWorkbookTable);
}

void BM_TextImportPeakMemory(benchmark::State& state) {
    Measure(state, LongLog(static_cast<int>(state.range(0))),
            [](const std::filesystem::path& file, const flow::ReadProgress& progress) {
                return flow::ReadTextTable(file, progress);
            });
}

} // namespace

BENCHMARK(BM_WorkbookImportPeakMemory)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImportPeakMemory)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
