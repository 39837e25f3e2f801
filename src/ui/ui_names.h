#pragma once

#include "ui/actions_and_pages.h"
#include "ui/main_menu.h"

#include <string_view>

namespace flow::ui {

// Whether the window's tables hold a name of that sort. A menu is an action too: its entry in
// the menu above it.
constexpr bool IsActionName(std::string_view name) {
    for (const ActionSpec& spec : kActions) {
        if (spec.name == name) {
            return true;
        }
    }
    for (const MenuEntrySpec& entry : kMenu) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

constexpr bool IsMenuName(std::string_view name) {
    for (const MenuEntrySpec& entry : kMenu) {
        if (entry.name == name && entry.kind == EntryKind::Menu) {
            return true;
        }
    }
    return false;
}

constexpr bool IsPageName(std::string_view name) {
    for (const PageSpec& spec : kPages) {
        if (spec.name == name) {
            return true;
        }
    }
    return false;
}

inline constexpr std::string_view kMainPageControl = "PC1";

constexpr bool IsPageControlName(std::string_view name) {
    for (const InnerPageControl& inner : kInnerPageControls) {
        if (inner.control == name) {
            return true;
        }
    }
    return name == kMainPageControl;
}

namespace names_detail {
// Deliberately not constexpr and never defined: a name written in the code that no table holds
// reaches this call while it compiles, and the compiler stops there, at the misspelt name.
void NameIsInNoTable();
} // namespace names_detail

// A name of one sort (command, menu, page, page control) as the code looks it up. A name written
// out in the code is checked against the tables as it compiles; a name read from the tables
// themselves, or given at run time, comes through Of() and its lookup stops the program with
// the name when the window built nothing of that name.
template <bool (*Known)(std::string_view)> class TableName {
public:
    consteval TableName(const char* name) : text_(name) {
        if (!Known(text_)) {
            names_detail::NameIsInNoTable();
        }
    }
    static constexpr TableName Of(std::string_view name) { return TableName(name, Unchecked{}); }

    constexpr std::string_view text() const { return text_; }

private:
    struct Unchecked {};
    constexpr TableName(std::string_view name, Unchecked) : text_(name) {}

    std::string_view text_;
};

using ActionName = TableName<IsActionName>;
using MenuName = TableName<IsMenuName>;
using PageName = TableName<IsPageName>;
using PageControlName = TableName<IsPageControlName>;

// Whether `known` holds the `field` of each row of `table` that fills it.
template <typename Table, typename Row>
constexpr bool AllKnown(const Table& table, std::string_view Row::*field,
                        bool (*known)(std::string_view)) {
    for (const Row& row : table) {
        if (!(row.*field).empty() && !known(row.*field)) {
            return false;
        }
    }
    return true;
}

// The tables name one another: a menu entry its menu and its command, a page its page control.
// A misspelt reference there does not compile either.
static_assert(AllKnown(kMenu, &MenuEntrySpec::parent, IsMenuName) &&
                  AllKnown(kMenu, &MenuEntrySpec::command, IsActionName) &&
                  AllKnown(kMenuShortcuts, &MenuShortcut::name, IsActionName) &&
                  AllKnown(kMenuFixedCaptions, &MenuFixedCaption::name, IsActionName) &&
                  AllKnown(kPages, &PageSpec::parent, IsPageControlName) &&
                  AllKnown(kInnerPageControls, &InnerPageControl::page, IsPageName),
              "a table of the main window names what no table holds");

} // namespace flow::ui
