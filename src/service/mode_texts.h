#pragma once

#include "core/texts.h"

#include <string_view>

namespace flow {

inline constexpr int kModeTextCount = 16;

// The password dialog's own small text table (ModeTexts); an index outside it gives "".
std::string_view ModeText(Language language, int index);

} // namespace flow
