#pragma once

#include <QStringList>

#include <string_view>

namespace flow::ui {

// The items of a comma text of quoted items ("10 ms","20 ms",...), as item lists are kept in the
// text tables.
QStringList CommaTextItems(std::string_view text);

} // namespace flow::ui
