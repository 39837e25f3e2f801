#pragma once

#include "spreadsheet/sheet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace flow {

// A zip archive held in memory, read entry by entry with a bound on what an entry inflates to.
class ZipArchive {
public:
    // Nothing when `bytes` is not a zip archive.
    static std::optional<ZipArchive> Open(std::string bytes);

    bool Has(std::string_view name) const;
    // The inflated entry; TooLarge past `maxBytes` whatever its header claims, Damaged when it
    // does not inflate, NotFound when there is no such entry.
    WorkbookError Read(std::string_view name, std::int64_t maxBytes, std::string& out) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipArchive(std::shared_ptr<std::string> bytes, zip* archive);

    std::shared_ptr<std::string> bytes_; // the archive reads from these while it is open
    std::unique_ptr<zip, Closer> archive_;
};

} // namespace flow
