#pragma once

#include "sensor/type_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flow {

// One item of the version menu. Selectable items are radio items tagged with their entry's
// version key; headers carry sub-items; separators are lines.
struct VersionMenuItem {
    enum class Kind { Separator, Selectable, Header };

    Kind kind = Kind::Separator;
    std::string caption;
    std::int32_t tag = 0;
    bool checked = false;
    std::vector<VersionMenuItem> items;
};

// The version menu below MIVersion: three levels at most.
struct VersionMenu {
    std::vector<VersionMenuItem> items;

    // MIVersion is shown only when there is something to choose between.
    bool Visible() const { return items.size() > 1; }
    // The tag of the checked item on any level, -1 when none is checked.
    std::int32_t CheckedTag() const;
    // MIVersionUnchecked: no item checked on any level.
    void Uncheck();
    // MISubVersionClick without its follow-up: checks the selectable item at `path` (indexes
    // level by level). False when the path names no selectable item.
    bool Check(const std::vector<std::size_t>& path);
};

// Builds the menu from the entries with Show 1, placed by their Menu code (10..31), up to the
// first entry whose Type is -1.
VersionMenu CreateTypeMenu(const SensorTypeTable& table);

// Checks the menu item of `current`'s first exact match in the table: a top-level item ends the
// search, among deeper items the last one stays checked. False when nothing was checked.
bool TestValidVersion(const SensorTypeTable& table, const tSensorType& current, VersionMenu& menu);

} // namespace flow
