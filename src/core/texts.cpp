/*
 * Each Texts lookup indexes a fixed table by id and copies out the half that matches the selected
 * language.
 */
#include "core/texts.h"

namespace flow {

namespace {

template <std::size_t N>
std::string Lookup(const std::array<TextPair, N>& table, int id, Language language) {
    // Negative ids, kNoText among them, and ids past the end give an empty string.
    if (id < 0 || static_cast<std::size_t>(id) >= N) {
        return {};
    }
    const TextPair& pair = table[static_cast<std::size_t>(id)];
    return std::string(language == Language::German ? pair.de : pair.en);
}

} // namespace

std::string Texts::LangText(int id) const {
    return Lookup(kMainTexts, id, language_);
}

std::string Texts::LangTestText(int id) const {
    return Lookup(kTestTexts, id, language_);
}

} // namespace flow
