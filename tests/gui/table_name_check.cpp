// Compiled by the tests, not linked: FLOW_SORT is one of the window's sorts of names and
// FLOW_NAME a name written out in the code. A name the tables hold compiles; a misspelt one
// stops the compiler.
#include "ui/ui_names.h"

[[maybe_unused]] constexpr flow::ui::FLOW_SORT kName = FLOW_NAME;
