/*
 * Gives the measurement tests a scratch directory for each test, helpers that read a file whole or
 * split it at CR LF, a count of identical reporter lines, and StoreBench. StoreBench builds a
 * MeasStore from the texts, reporter, settings and slots it needs. Its members are declared so
 * that each is built after the members it is handed. StoreBench::Add is how tests put records into
 * the store.
 */
#pragma once

#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "measurement/meas_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace flow::test {

// A directory of its own for each test, removed afterwards.
class TempDir {
public:
    // The name joins the process id with the suite and test names, so that different tests and
    // parallel test processes do not share a directory. remove_all first clears anything left
    // under the same name.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("flow_meas_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" +
                 info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Binary mode keeps CR LF bytes unchanged for FileLines to split.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a CR LF file.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
    const std::string text = ReadFile(file);
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Example: "a\r\nb" gives {"a", "b"}. "a\r\n" gives only {"a"}, because the loop stops at the
    // end of the text and adds no empty last line.
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

inline int CountLines(const MessageLines& messages, const std::string& line) {
    // Only whole lines that match exactly are counted.
    return static_cast<int>(std::count(messages.lines().begin(), messages.lines().end(), line));
}

// The store with what it needs around it.
struct StoreBench {
    Texts texts{Language::English};
    Reporter reporter{texts};
    Settings settings;
    SerialVarSlots slots;
    MeasStore store{texts, reporter, settings, slots};

    // Stores a record as the cycle does.
    StoreStep Add(MeasRecord record, bool everyRecord = true) {
        // The record is marked valid and numbered with the count before it is stored, so the first
        // record added to an empty store gets number 0.
        record.valid = 1;
        record.recordNumber = store.recordCount();
        store.PutDataToMeasArray(record);
        // The result is the step IncMeasuringIndex reports, given the bench's own
        // valuesPerRefresh.
        return store.IncMeasuringIndex(everyRecord, settings.valuesPerRefresh);
    }
};

} // namespace flow::test
