#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace flow::ui {

// A text of the program for a Qt control: the CR that breaks the lines of the text tables
// becomes a line break.
QString QtText(std::string_view text);

// The items of a comma text of quoted items ("10 ms","20 ms",...), as item lists are kept in the
// text tables.
QStringList CommaTextItems(std::string_view text);

} // namespace flow::ui
