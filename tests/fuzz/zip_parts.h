// Packs named parts into an uncompressed zip in memory, so that the fuzzer mutates the XML of a
// workbook rather than deflated bytes.
#pragma once

#include <zip.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// The input cut at every "\n@@\n" into the contents of `names`, in order.
inline std::vector<std::pair<std::string, std::string>>
SplitParts(std::string_view input, const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> parts;
    for (const std::string& name : names) {
        const std::size_t end = input.find("\n@@\n");
        parts.emplace_back(name, std::string(input.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 4);
    }
    return parts;
}

inline std::string ZipParts(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
        } else {
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    zip_close(archive);
    std::string bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(stat.size);
        bytes.resize(static_cast<std::size_t>(
            std::max<zip_int64_t>(0, zip_source_read(buffer, bytes.data(), stat.size))));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace fuzz
