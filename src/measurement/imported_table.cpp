/*
 * Moves a table read for an import into the store and composes the closing lines of the import.
 * PutTable empties the store first, so old rows never mix with imported ones. ReportImported
 * decides which of the "rows cut", "failures" and "okay" lines appear.
 */
#include "measurement/imported_table.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "measurement/meas_log.h"
#include "measurement/text_export.h"

namespace flow {

bool PutTable(MeasStore& store, ImportedTable&& table) {
    store.ResetValues();
    // Table rows beyond the store's row count are dropped here without any report.
    const int rows = std::min(static_cast<int>(table.rows.size()), MeasStore::RowCount());
    for (int r = 0; r < rows; ++r) {
        store.row(r) = std::move(table.rows[static_cast<std::size_t>(r)]);
    }
    return SetMeasArray(store);
}

bool ReportImported(std::int64_t keptRows, std::int64_t fileRows, bool cellsRead,
                    const std::string& label, const Texts& texts,
                    const std::function<void(const std::string&)>& report) {
    const bool cut = fileRows > keptRows;
    if (cut) {
        report(label + Format(texts.LangText(MainTextId::RowsCut).c_str(),
                              static_cast<long long>(keptRows), static_cast<long long>(fileRows)));
    }
    // "Okay" appears only when nothing was cut and every cell was read; a cut with clean cells
    // shows just the count line, e.g. 500 of 800.
    if (!cellsRead) {
        report(label + texts.LangText(MainTextId::ReadWithFailures));
    } else if (!cut) {
        report(label + texts.LangText(MainTextId::Okay));
    }
    return cellsRead && !cut;
}

} // namespace flow
