#include "core/texts.h"

namespace flow {

const std::array<TextPair, kMainTextCount> kMainTexts{};

} // namespace flow
