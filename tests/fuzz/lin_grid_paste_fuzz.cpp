// Feeds arbitrary bytes to a linearisation grid as pasted clipboard text, then stores the grid
// into both generations' tables as the calibration page does: only cells that changed.
#include "parameters/lin_tables.h"
#include "parameters/standard_values.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const flow::BlockType type :
         {flow::BlockType{0x00001FFF, 0xFA00, 512}, flow::BlockType{0x007C1FFF, 0xF000, 1024}}) {
        const flow::DisplayContext display{type, 0.06, 0.001};
        flow::ParameterRecord record = flow::BuiltInStandardValues(type);
        const int lastRow = type.LinTabLastRow();
        const flow::LinGridRows shown =
            flow::LinGridText(record, flow::LinTableId::Positive, lastRow, display);
        flow::LinGridRows rows = shown;
        flow::PasteIntoLinGrid(rows, text);
        flow::StoreLinGrid(record, flow::LinTableId::Positive, flow::ChangedLinCells(rows, shown),
                           lastRow, display);
        flow::F_LinTabSortChart(record, lastRow);
        if (!flow::LinTablesDisplayable(record, lastRow)) {
            __builtin_trap();
        }
    }
    return 0;
}
