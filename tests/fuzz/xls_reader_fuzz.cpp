// Feeds arbitrary bytes to the .xls reader as the content of a file.
#include "spreadsheet/workbook_reader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The legacy format is read from a file only.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("xls_reader_fuzz_" + std::to_string(getpid()) + ".xls");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const flow::ReadLimits limits{1 << 20, 4 << 20, 200'000, 4 << 20};
    flow::Sheet sheet;
    flow::ReadWorkbook(file, sheet, limits);
    sheet.BlockText(1, 1, 50, 30);
    return 0;
}
