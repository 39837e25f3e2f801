/*
 * Opens a workbook file from disk and fills a Sheet, and reports the progress and the outcome to a
 * Reporter. ReadWorkbook checks the file size against the limits before reading anything, then
 * picks the format from the first bytes. An .xls file is read again from its path, while a zip is
 * opened in memory and tried as .xlsx and then as .ods. Errors become status texts through the
 * kReasons table, and any error not listed there is reported without a reason.
 */
#include "spreadsheet/workbook_reader.h"

#include "core/main_text_ids.h"
#include "spreadsheet/ods_reader.h"
#include "spreadsheet/xls_reader.h"
#include "spreadsheet/xlsx_reader.h"
#include "spreadsheet/zip_archive.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace flow {

namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::size_t kMagicBytes = 8;

struct Reason {
    WorkbookError error;
    int text;
};

// Only these errors have a reason text. None, NotFound, CannotWrite and Stopped give none.
constexpr std::array<Reason, 6> kReasons{{
    {WorkbookError::NotAWorkbook, 670},
    {WorkbookError::TooLarge, 671},
    {WorkbookError::TooManyCells, 672},
    {WorkbookError::BeyondLimits, 673},
    {WorkbookError::MissingSharedStrings, 674},
    {WorkbookError::Damaged, 675},
}};

void ReportImport(int textId, const std::string& detail, const Texts& texts, Reporter& reporter) {
    reporter.ShowStatus(Reporter::kResultPanel,
                        texts.LangText(MainTextId::ExcelImport) + texts.LangText(textId) + detail);
}

} // namespace

WorkbookError ReadZipWorkbook(std::string bytes, Sheet& sheet, const ReadLimits& limits,
                              const ReadProgress& progress) {
    const std::optional<ZipArchive> archive = ZipArchive::Open(std::move(bytes));
    if (!archive) {
        return WorkbookError::NotAWorkbook;
    }
    // A zip is tried as .xlsx before .ods, so an archive that passes both checks is read as .xlsx.
    if (IsXlsx(*archive)) {
        return ReadXlsx(*archive, limits, sheet, progress);
    }
    if (IsOds(*archive)) {
        return ReadOds(*archive, limits, sheet, progress);
    }
    return WorkbookError::NotAWorkbook;
}

WorkbookError ReadWorkbook(const std::filesystem::path& file, Sheet& sheet,
                           const ReadLimits& limits, const ReadProgress& progress) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return WorkbookError::NotFound;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return WorkbookError::NotFound;
    }
    // The size is compared before the file is read, so a file over the limit is never loaded into
    // memory.
    if (size > static_cast<std::uintmax_t>(limits.fileBytes)) {
        return WorkbookError::TooLarge;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves the stream failed without reaching end of file. That
    // case, like the size errors above, is reported as NotFound.
    if (!in && !in.eof()) {
        return WorkbookError::NotFound;
    }
    if (IsXls(std::string_view(bytes).substr(0, kMagicBytes))) {
        // The bytes already read are not used for .xls, which is read again from its path and gets
        // no progress callback.
        return ReadXls(file, limits, sheet);
    }
    if (!std::string_view(bytes).starts_with(kZipMagic)) {
        return WorkbookError::NotAWorkbook;
    }
    return ReadZipWorkbook(std::move(bytes), sheet, limits, progress);
}

std::string WorkbookErrorReason(WorkbookError error, const Texts& texts) {
    const auto found = std::find_if(kReasons.begin(), kReasons.end(),
                                    [error](const Reason& r) { return r.error == error; });
    return found == kReasons.end() ? std::string() : ": " + texts.LangText(found->text);
}

void ReportWorkbookRead(const std::filesystem::path& file, const Texts& texts, Reporter& reporter) {
    ReportImport(MainTextId::ReadFromFile, file.string(), texts, reporter);
}

bool ReportWorkbookError(const std::filesystem::path& file, WorkbookError error, const Texts& texts,
                         Reporter& reporter) {
    if (error == WorkbookError::NotFound) {
        // Only the file's name is shown here, while ReportWorkbookRead shows the whole path.
        ReportImport(MainTextId::CannotFindFile, file.filename().string(), texts, reporter);
    } else if (error != WorkbookError::None) {
        ReportImport(MainTextId::CannotOpenFile,
                     file.filename().string() + WorkbookErrorReason(error, texts), texts, reporter);
    }
    // The result is true only for None. A failed read has already been reported by the time false
    // is returned.
    return error == WorkbookError::None;
}

bool OpenWorkbook(const std::filesystem::path& file, Sheet& sheet, const Texts& texts,
                  Reporter& reporter) {
    ReportWorkbookRead(file, texts, reporter);
    return ReportWorkbookError(file, ReadWorkbook(file, sheet), texts, reporter);
}

bool ProbeSpreadsheet() {
    // This only tests whether a temporary file can be created and closed; no workbook is read.
    std::FILE* scratch = std::tmpfile();
    if (scratch == nullptr) {
        return false;
    }
    std::fclose(scratch);
    return true;
}

} // namespace flow
