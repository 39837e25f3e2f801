#include "spreadsheet/xls_reader.h"

#include "spreadsheet/cell_number.h"

#include <freexl.h>

#include <memory>

namespace flow {

namespace {

constexpr std::string_view kCompoundMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

struct Closer {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

// Opens the first sheet; `full` also reads its cells.
WorkbookError OpenFirstSheet(const std::filesystem::path& file, bool full, Handle& handle,
                             unsigned& rows, unsigned short& columns) {
    const void* raw = nullptr;
    const int opened =
        full ? freexl_open(file.c_str(), &raw) : freexl_open_info(file.c_str(), &raw);
    handle.reset(raw);
    if (opened != FREEXL_OK || freexl_select_active_worksheet(raw, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
        return WorkbookError::Damaged;
    }
    return WorkbookError::None;
}

std::string CellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberText(cell.value.double_value, std::nullopt);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value != nullptr ? cell.value.text_value : "";
    default:
        return {};
    }
}

} // namespace

bool IsXls(std::string_view head) {
    return head.starts_with(kCompoundMagic);
}

WorkbookError ReadXls(const std::filesystem::path& file, const ReadLimits& limits, Sheet& sheet) {
    Handle handle;
    unsigned rows = 0;
    unsigned short columns = 0;
    // The sheet's claimed size decides what the full read allocates, so it is checked first.
    if (WorkbookError e = OpenFirstSheet(file, false, handle, rows, columns);
        e != WorkbookError::None) {
        return e;
    }
    if (static_cast<std::int64_t>(rows) * columns > limits.cells) {
        return WorkbookError::TooManyCells;
    }
    if (WorkbookError e = OpenFirstSheet(file, true, handle, rows, columns);
        e != WorkbookError::None) {
        return e;
    }
    SheetBuilder builder(limits);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK) {
                continue;
            }
            if (WorkbookError e = builder.Put(r + 1, c + 1, CellText(cell));
                e != WorkbookError::None) {
                return e;
            }
        }
    }
    sheet = builder.Take();
    return WorkbookError::None;
}

} // namespace flow
