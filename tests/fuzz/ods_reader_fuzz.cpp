// Feeds arbitrary content to the .ods reader: a zip archive as it is, or else the content part
// of a spreadsheet.
#include "spreadsheet/workbook_reader.h"
#include "zip_parts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const flow::ReadLimits limits{1 << 20, 4 << 20, 200'000, 4 << 20};
    flow::Sheet sheet;
    if (input.starts_with("PK")) {
        flow::ReadZipWorkbook(std::string(input), sheet, limits);
        return 0;
    }
    flow::ReadZipWorkbook(
        fuzz::ZipParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                        {"content.xml", std::string(input)}}),
        sheet, limits);
    sheet.BlockText(1, 1, 50, 30);
    return 0;
}
