#pragma once

#include "core/texts.h"

#include <string_view>

namespace flow {

inline constexpr int kModeTextCount = 16;

// Names of the ids of the password dialog's text table (ModeText), after the English text.
namespace ModeTextId {
inline constexpr int ChangeMode = 0;
inline constexpr int OkButton = 1;
inline constexpr int OkHint = 2;
inline constexpr int CancelButton = 3;
inline constexpr int CancelHint = 4;
inline constexpr int EnterPassword = 5;
inline constexpr int WrongPassword = 6;
inline constexpr int SelectedMode = 7;
// The names of the access modes, in the order of AccessMode.
inline constexpr int StandardMode = 8;
inline constexpr int ServiceMode = 9;
inline constexpr int ManufacturerMode = 10;
} // namespace ModeTextId

// The password dialog's own small text table (ModeTexts); an index outside it gives "".
std::string_view ModeText(Language language, int index);

} // namespace flow
