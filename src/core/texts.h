#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace flow {

enum class Language : std::uint8_t { German = 0, English = 1 };

// One entry of a text table: the German and the English text. Line breaks inside a text are
// single '\r'; item lists are comma text of quoted items.
struct TextPair {
    std::string_view de;
    std::string_view en;
};

// The text id of a table row that has no text of its own; every real id is 0 or more.
inline constexpr int kNoText = -1;

inline constexpr int kMainTextCount = 819;
inline constexpr int kTestTextCount = 51;

extern const std::array<TextPair, kMainTextCount> kMainTexts;
extern const std::array<TextPair, kTestTextCount> kTestTexts;

// The program's texts in the selected language.
class Texts {
public:
    explicit Texts(Language language = Language::German) : language_(language) {}

    Language language() const { return language_; }
    void setLanguage(Language language) { language_ = language; }

    // Main table, ids 0 .. kMainTextCount - 1; an id outside the table gives an empty text.
    std::string LangText(int id) const;
    // Test table, ids 0..50; an id outside the table gives an empty text.
    std::string LangTestText(int id) const;

private:
    Language language_;
};

} // namespace flow
