/*
 * Turns stored measurement records into DataWriter rows. The titles put "time" in place of the
 * table's date and time columns. Each valid record becomes its timestamp as text, followed by its
 * values as number or empty cells. ExportCsv builds the whole CSV in memory first and hands it to
 * WriteWholeFile in one call, reporting status and errors through the context's reporter.
 */
#include "cli/record_data.h"

#include "core/date_time.h"
#include "core/main_text_ids.h"
#include "core/whole_file.h"

#include <sstream>

namespace flow::cli {

namespace {

// Table rows start with the date and the time.
constexpr std::size_t kDateTimeCells = 2;

} // namespace

std::vector<std::string> RecordTitles(const TableRow& tableTitles) {
    std::vector<std::string> titles{"time"};
    // Titles of two cells or fewer give only "time"; e.g. date, time, flow, volume give time,
    // flow, volume.
    if (tableTitles.size() > kDateTimeCells) {
        titles.insert(titles.end(), tableTitles.begin() + kDateTimeCells, tableTitles.end());
    }
    return titles;
}

DataRow RecordRow(const MeasRecord& record, int headerType, const SerialVarSlots& slots) {
    DataRow row{DataCell::Text(IsoDateTimeText(record.timeStamp))};
    for (const RecordValue& value : RecordValues(record, headerType, slots)) {
        // PlainText goes in as a number without any check; JsonValue later writes null for text
        // that is not a JSON number.
        row.push_back(value.kind == RecordValue::Kind::Empty ? DataCell{}
                                                             : DataCell::Number(PlainText(value)));
    }
    return row;
}

void WriteStoredRecords(DataWriter& writer, MeasStore& store) {
    writer.Titles(RecordTitles(store.row(0)));
    const int last = store.GetMaxItem();
    // Indexes run from 0 up to, but not including, GetMaxItem; records whose `valid` is 0 are
    // skipped and leave no row.
    for (int index = 0; index < last; ++index) {
        const MeasRecord& record = store.record(index);
        if (record.valid != 0) {
            writer.Row(RecordRow(record, store.headerType(), store.serialVarSlots()));
        }
    }
}

bool ExportCsv(Context& context, MeasStore& store, const std::filesystem::path& file) {
    const Texts& texts = context.texts;
    const auto report = [&](int textId, const std::string& detail, ReportKind kind) {
        context.reporter.AddMessage(
            texts.LangText(MainTextId::TextExport) + texts.LangText(textId) + detail, kind);
    };
    report(MainTextId::WriteInFile, file.string(), ReportKind::Status);
    std::ostringstream bytes;
    {
        DataWriter writer(bytes, OutputFormat::Csv);
        WriteStoredRecords(writer, store);
    }
    // A nonzero error_code means the write failed; the report then gives the file name and the
    // system's message.
    if (const std::error_code error = WriteWholeFile(file, bytes.str())) {
        report(MainTextId::IoError, file.filename().string() + ": " + error.message(),
               ReportKind::Error);
        return false;
    }
    report(MainTextId::Okay, {}, ReportKind::Status);
    return true;
}

} // namespace flow::cli
