/*
 * Switches the calling thread to one shared C locale while a CNumericLocale lives, then restores
 * the previous locale.
 */
#include "core/c_locale.h"

namespace flow {
namespace {

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

CNumericLocale::CNumericLocale() : previous_(::uselocale(CLocale())) {}

CNumericLocale::~CNumericLocale() {
    ::uselocale(previous_);
}

} // namespace flow
