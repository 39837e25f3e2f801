#pragma once

#include "core/texts.h"

#include <array>
#include <cstddef>

namespace flow {

// One text of a table as the sources list it: only the ids that carry text, each next to its
// words; the lookup array is built from the list at compile time.
struct TextEntry {
    int id;
    std::string_view de;
    std::string_view en;
};

// Ids ascend strictly and lie inside the table, so no text is lost to a duplicate.
template <std::size_t N, std::size_t M> constexpr bool IdsFitTable(const TextEntry (&entries)[M]) {
    int previous = -1;
    for (const TextEntry& entry : entries) {
        if (entry.id <= previous || entry.id >= static_cast<int>(N)) {
            return false;
        }
        previous = entry.id;
    }
    return true;
}

template <std::size_t N, std::size_t M>
constexpr std::array<TextPair, N> ToDenseTable(const TextEntry (&entries)[M]) {
    std::array<TextPair, N> table{};
    for (const TextEntry& entry : entries) {
        table[static_cast<std::size_t>(entry.id)] = TextPair{entry.de, entry.en};
    }
    return table;
}

} // namespace flow
