/*
 * Looks up the password dialog's texts by index in a fixed table of German and English pairs, one
 * row per ModeTextId value, and hands out views into that constant table.
 */
#include "service/mode_texts.h"

#include <array>

namespace flow {

namespace {

// clang-format off
constexpr std::array<TextPair, kModeTextCount> kModeTexts{{
    {"Mode wechseln", "Change Mode"},
    {"OK", "OK"},
    {"Passwort bestätigen", "Confirmataion of Password"},
    {"ABBRUCH", "CANCEL"},
    {"abbrechen und Fenster schließen", "Cancelling and close"},
    {"Zum Wechsel des Mode -> Passwort eingeben:", "Enter Password to change Mode"},
    {"Sorry, das Passwort ist nicht richtig!", "Sorry, Password does not fit, try it again!"},
    {"Gewählter Mode: ", "Selected Mode: "},
    {"Standard", "Standard"},
    {"Service", "Service"},
    {"Hersteller (Manufacturer)", "Manufacturer"},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
}};
// clang-format on

} // namespace

std::string_view ModeText(Language language, int index) {
    if (index < 0 || index >= kModeTextCount) {
        return {};
    }
    const TextPair& pair = kModeTexts[static_cast<std::size_t>(index)];
    // English takes the en column; every other language gets the German text.
    return language == Language::English ? pair.en : pair.de;
}

} // namespace flow
