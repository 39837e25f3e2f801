// Feeds arbitrary workbook parts to the .xlsx reader: a zip archive as it is, or else the parts
// of a workbook separated by "\n@@\n" (workbook, relations, shared strings, styles, sheet).
#include "spreadsheet/workbook_reader.h"
#include "zip_parts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Small limits keep every run short; the bounds are the same code as with the defaults.
    const flow::ReadLimits limits{1 << 20, 4 << 20, 200'000, 4 << 20};
    flow::Sheet sheet;
    if (input.starts_with("PK")) {
        flow::ReadZipWorkbook(std::string(input), sheet, limits);
        return 0;
    }
    const auto parts = fuzz::SplitParts(input, {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                                "xl/sharedStrings.xml", "xl/styles.xml",
                                                "xl/worksheets/sheet1.xml"});
    flow::ReadZipWorkbook(fuzz::ZipParts(parts), sheet, limits);
    sheet.BlockText(1, 1, 50, 30);
    return 0;
}
