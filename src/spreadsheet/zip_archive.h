#pragma once

#include "spreadsheet/sheet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace flow {

// One entry of a zip archive inflated piece by piece, so that a large part never lies in memory
// whole. It reads from its archive, which must outlive it.
class ZipEntry {
public:
    // The next piece of the entry, empty at its end. TooLarge once the entry inflates beyond the
    // bound it was opened with, Damaged when it does not inflate.
    WorkbookError Read(std::string& piece);
    // What the entry says it inflates to; 0 when it does not say.
    std::int64_t declaredBytes() const { return declared_; }

private:
    friend class ZipArchive;
    struct Closer {
        void operator()(zip_file* file) const;
    };
    ZipEntry(zip_file* file, std::int64_t maxBytes, std::int64_t declared)
        : file_(file), left_(maxBytes), declared_(declared) {}

    std::unique_ptr<zip_file, Closer> file_;
    std::int64_t left_;
    std::int64_t declared_;
};

// A zip archive held in memory, read entry by entry with a bound on what an entry inflates to.
class ZipArchive {
public:
    // Nothing when `bytes` is not a zip archive.
    static std::optional<ZipArchive> Open(std::string bytes);

    bool Has(std::string_view name) const;
    // The inflated entry; TooLarge past `maxBytes` whatever its header claims, Damaged when it
    // does not inflate, NotFound when there is no such entry.
    WorkbookError Read(std::string_view name, std::int64_t maxBytes, std::string& out) const;
    // The entry to be read piece by piece, with the same bound and errors.
    WorkbookError Open(std::string_view name, std::int64_t maxBytes,
                       std::optional<ZipEntry>& entry) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipArchive(std::shared_ptr<std::string> bytes, zip* archive);

    std::shared_ptr<std::string> bytes_; // the archive reads from these while it is open
    std::unique_ptr<zip, Closer> archive_;
};

} // namespace flow
