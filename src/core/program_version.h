#pragma once

#include <string_view>

namespace flow {

// The program's version as the window's status bar, its reports and flowmon's reports name it.
inline constexpr std::string_view kVersionText = "V02.50.51.00 / QZ/ 11.03.2016";

} // namespace flow
