/*
 * Builds a radio-style version menu of up to three levels from a sensor type table and tracks
 * which item is checked. CreateTypeMenu walks the table once and places each shown entry by its
 * Menu code. It remembers the latest top-level and second-level parents by index. Check and
 * TestValidVersion clear the whole tree before marking an item, so the mark they set is the only
 * one. CheckedTag reads that mark back with a depth-first search.
 */
#include "sensor/version_menu.h"

#include <optional>

namespace flow {

namespace {

using Kind = VersionMenuItem::Kind;

VersionMenuItem Item(Kind kind, std::string caption = {}, std::int32_t tag = 0) {
    VersionMenuItem item;
    item.kind = kind;
    item.caption = std::move(caption);
    item.tag = tag;
    return item;
}

void UncheckAll(std::vector<VersionMenuItem>& items) {
    for (VersionMenuItem& item : items) {
        item.checked = false;
        UncheckAll(item.items);
    }
}

// Searches depth-first, visiting each parent before its children, and returns the tag of the first
// checked item it meets. If several items are checked, the highest and earliest one in the tree
// wins.
std::optional<std::int32_t> FindChecked(const std::vector<VersionMenuItem>& items) {
    for (const VersionMenuItem& item : items) {
        if (item.checked) {
            return item.tag;
        }
        if (auto tag = FindChecked(item.items)) {
            return tag;
        }
    }
    return std::nullopt;
}

bool Selects(const VersionMenuItem& item, std::int32_t key) {
    return item.kind == Kind::Selectable && item.tag == key;
}

} // namespace

std::int32_t VersionMenu::CheckedTag() const {
    return FindChecked(items).value_or(-1);
}

void VersionMenu::Uncheck() {
    UncheckAll(items);
}

// Walks the path one level at a time; for example {0, 2} names the third child of the first
// top-level item. An index past the end of its level fails without changing any check mark. An
// empty path, or one that ends on a header or separator, also fails.
bool VersionMenu::Check(const std::vector<std::size_t>& path) {
    std::vector<VersionMenuItem>* level = &items;
    VersionMenuItem* item = nullptr;
    for (std::size_t index : path) {
        if (index >= level->size()) {
            return false;
        }
        item = &(*level)[index];
        level = &item->items;
    }
    if (item == nullptr || item->kind != Kind::Selectable) {
        return false;
    }
    Uncheck();
    item->checked = true;
    return true;
}

VersionMenu CreateTypeMenu(const SensorTypeTable& table) {
    VersionMenu menu;
    // P1 is a top-level item, P2 an item below some earlier P1 (a new P1 keeps it); indexes stay
    // valid as items are only added.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t p1 = kNone;
    std::size_t p2Top = kNone;
    std::size_t p2 = kNone;
    const auto level2 = [&](std::size_t top) -> std::vector<VersionMenuItem>& {
        return menu.items[top].items;
    };
    for (const tSensorType& entry : table) {
        // A Type of -1 ends the table; entries after it are never read.
        if (entry.Type == -1) {
            break;
        }
        if (entry.Show != 1) {
            continue;
        }
        switch (entry.Menu) {
        case 10:
            menu.items.push_back(Item(Kind::Separator, "-"));
            // After a top-level separator, codes 20 to 22 are dropped until the next top-level
            // item. P2 is kept, so codes 30 and 31 still go to the last second-level item.
            p1 = kNone;
            break;
        case 11:
        case 12:
            menu.items.push_back(Item(entry.Menu == 11 ? Kind::Selectable : Kind::Header,
                                      entry.TextTy, entry.Menu == 11 ? entry.VersionKey : 0));
            p1 = menu.items.size() - 1;
            break;
        case 20:
            if (p1 != kNone) {
                level2(p1).push_back(Item(Kind::Separator, "-"));
                // A level-2 separator ends the current P2, so codes 30 and 31 are ignored until
                // the next code 21 or 22.
                p2 = kNone;
            }
            break;
        case 21:
            if (p1 != kNone) {
                level2(p1).push_back(Item(Kind::Selectable, entry.TextTy, entry.VersionKey));
                p2Top = p1;
                p2 = level2(p1).size() - 1;
            }
            break;
        case 22:
            if (p1 != kNone) {
                VersionMenuItem header = Item(Kind::Header, entry.TextTy);
                // A code-22 entry gives a header captioned TextTy holding one selectable item
                // captioned TextV, and later codes 30 and 31 add siblings beside that child. For
                // example, codes 12, 22, 31 yield a top header containing a header with two
                // selectable items.
                header.items.push_back(Item(Kind::Selectable, entry.TextV, entry.VersionKey));
                level2(p1).push_back(std::move(header));
                p2Top = p1;
                p2 = level2(p1).size() - 1;
            }
            break;
        case 30:
        case 31:
            if (p2 != kNone) {
                VersionMenuItem& parent = level2(p2Top)[p2];
                parent.items.push_back(entry.Menu == 30
                                           ? Item(Kind::Separator, "-")
                                           : Item(Kind::Selectable, entry.TextV, entry.VersionKey));
            }
            break;
        default:
            break;
        }
    }
    return menu;
}

bool TestValidVersion(const SensorTypeTable& table, const tSensorType& current, VersionMenu& menu) {
    const tSensorType* match = nullptr;
    for (const tSensorType& entry : table) {
        if (TypeMatchesExact(entry, current)) {
            match = &entry;
            break;
        }
    }
    if (match == nullptr) {
        return false;
    }
    const std::int32_t key = match->VersionKey;
    bool checked = false;
    for (VersionMenuItem& top : menu.items) {
        if (Selects(top, key)) {
            menu.Uncheck();
            top.checked = true;
            return true;
        }
        for (VersionMenuItem& second : top.items) {
            if (Selects(second, key)) {
                menu.Uncheck();
                second.checked = true;
                checked = true;
            }
            for (VersionMenuItem& third : second.items) {
                if (Selects(third, key)) {
                    menu.Uncheck();
                    third.checked = true;
                    checked = true;
                }
            }
        }
    }
    return checked;
}

} // namespace flow
