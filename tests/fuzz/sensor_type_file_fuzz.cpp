// Feeds arbitrary bytes to the type file and hardware names readers, as files in a program
// directory, and writes the table that came out.
#include "sensor/hardware_names.h"
#include "sensor/type_table.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once per process and named with its process id, so that fuzzing processes sharing the
    // temporary directory each write their own files.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("sensor_type_file_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Each run truncates and rewrites TYPE.INI from the input, so nothing from the previous run
    // survives.
    std::ofstream(dir / "TYPE.INI", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The hardware names reader gets the same bytes under the file name it looks for.
    std::filesystem::copy_file(dir / "TYPE.INI", dir / "HWIDENT.INI",
                               std::filesystem::copy_options::overwrite_existing);
    flow::Texts texts;
    flow::Reporter reporter(texts);
    flow::SensorTypeTable table;
    flow::ResetTypeTable(table);
    flow::ReadTypeFile(dir / "TYPE.INI", table, texts, reporter);
    const auto lines = flow::FormatTypeFile(table);
    // Whatever the input was, formatting the table read from it must give at least three lines.
    if (lines.size() < 3) {
        __builtin_trap();
    }
    flow::HardwareNameList names;
    flow::ReadHwIdentFile(dir, "HWIDENT", names, texts, reporter);
    return 0;
}
