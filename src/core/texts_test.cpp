/*
 * Defines kTestTexts as kTestTextCount value-initialized pairs, holding no service page texts.
 */
#include "core/texts.h"

namespace flow {

const std::array<TextPair, kTestTextCount> kTestTexts{};

} // namespace flow
