/*
 * Wraps libzip around an archive held in memory, and reads each entry with a bound on what it
 * inflates to. Open keeps the bytes in a shared string that libzip's buffer source reads from.
 * Entries are opened by name. The bound is checked twice: against the size an entry declares,
 * before it is opened, and against the bytes that actually inflate, which ZipEntry::Read counts
 * down in 64 KiB pieces. ZipArchive::Read gathers those pieces into one string.
 */
#include "spreadsheet/zip_archive.h"

#include <zip.h>

namespace flow {

// zip_discard closes and frees the archive without writing anything back, which fits an archive
// opened read-only.
void ZipArchive::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

ZipArchive::ZipArchive(std::shared_ptr<std::string> bytes, zip* archive)
    : bytes_(std::move(bytes)), archive_(archive) {}

std::optional<ZipArchive> ZipArchive::Open(std::string bytes) {
    // The string lives on the heap and its ownership moves into the archive object, so the data
    // pointer given to the buffer source stays valid when the optional and the ZipArchive are
    // moved; flag 0 keeps libzip from freeing it.
    auto held = std::make_shared<std::string>(std::move(bytes));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(held->data(), held->size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        return std::nullopt;
    }
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // A source that zip_open_from_source rejects still belongs to the caller, so it is freed here.
    if (archive == nullptr) {
        zip_source_free(source);
        return std::nullopt;
    }
    return ZipArchive(std::move(held), archive);
}

bool ZipArchive::Has(std::string_view name) const {
    return zip_name_locate(archive_.get(), std::string(name).c_str(), 0) >= 0;
}

WorkbookError ZipArchive::Open(std::string_view name, std::int64_t maxBytes,
                               std::optional<ZipEntry>& entry) const {
    entry.reset();
    const zip_int64_t index = zip_name_locate(archive_.get(), std::string(name).c_str(), 0);
    if (index < 0) {
        return WorkbookError::NotFound;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool sized =
        zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0;
    // An entry that declares more than the bound is refused before anything inflates: with
    // maxBytes 1000, a declared 2000 gives TooLarge. An entry that declares no size is held only
    // by the count in ZipEntry::Read.
    if (sized && stat.size > static_cast<zip_uint64_t>(maxBytes)) {
        return WorkbookError::TooLarge;
    }
    zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        return WorkbookError::Damaged;
    }
    entry.emplace(ZipEntry(file, maxBytes, sized ? static_cast<std::int64_t>(stat.size) : 0));
    return WorkbookError::None;
}

WorkbookError ZipArchive::Read(std::string_view name, std::int64_t maxBytes,
                               std::string& out) const {
    out.clear();
    std::optional<ZipEntry> entry;
    WorkbookError result = Open(name, maxBytes, entry);
    std::string piece;
    // NotFound, TooLarge or Damaged from Open ends the loop before `entry` is dereferenced; an
    // empty piece marks the end of the entry.
    while (result == WorkbookError::None) {
        result = entry->Read(piece);
        if (piece.empty()) {
            break;
        }
        out += piece;
    }
    // On any error, the bytes gathered so far are dropped, so `out` is either whole or empty.
    if (result != WorkbookError::None) {
        out.clear();
    }
    return result;
}

void ZipEntry::Closer::operator()(zip_file* file) const {
    zip_fclose(file);
}

WorkbookError ZipEntry::Read(std::string& piece) {
    // The size an entry declares may be false, so what it inflates to is counted as it comes.
    constexpr std::size_t kPieceBytes = 65536;
    piece.resize(kPieceBytes);
    const zip_int64_t got = zip_fread(file_.get(), piece.data(), piece.size());
    // A failed read (got is -1) leaves an empty piece with Damaged.
    piece.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (got < 0) {
        return WorkbookError::Damaged;
    }
    // The bound is counted down by the bytes that actually inflate: with maxBytes 100000, two full
    // pieces leave -31072, so the second piece is cleared and TooLarge is returned. Reaching
    // exactly 0 is still allowed.
    left_ -= got;
    if (left_ < 0) {
        piece.clear();
        return WorkbookError::TooLarge;
    }
    return WorkbookError::None;
}

} // namespace flow
