#pragma once

#include <array>
#include <string_view>

namespace flow::ui {

enum class EntryKind { Menu, Item, Check, Radio };

// One entry of the main menu: its name, the menu that holds it ("" = the menu bar), its caption
// text id (-1: the bound command's caption, a fixed caption below, or set at run time), the
// command it triggers ("" for none), its kind and its tag (radio groups and numbered entries).
struct MenuEntrySpec {
    std::string_view name;
    std::string_view parent;
    int captionId;
    std::string_view command;
    EntryKind kind;
    int tag;
};

inline constexpr std::array<MenuEntrySpec, 63> kMenu{{
    {"MIFile", "", 50, "", EntryKind::Menu, 0},
    {"MIExportExcel", "MIFile", 51, "", EntryKind::Item, 0},
    {"MIExportText", "MIFile", 52, "", EntryKind::Item, 0},
    {"MIImportExcel", "MIFile", 53, "", EntryKind::Item, 0},
    {"MIImportText", "MIFile", 54, "", EntryKind::Item, 0},
    {"MISaveDiagram", "MIFile", 700, "", EntryKind::Item, 0},
    {"MILogReport", "MIFile", 61, "", EntryKind::Check, 0},
    {"MIClose", "MIFile", 55, "ALEnd", EntryKind::Item, 0},
    {"MIMeas", "", 56, "", EntryKind::Menu, 0},
    {"MIStart", "MIMeas", 57, "ALStart", EntryKind::Item, 0},
    {"MIStop", "MIMeas", 58, "ALStop", EntryKind::Item, 0},
    {"MIResetMeas", "MIMeas", -1, "ALClear", EntryKind::Item, 0},
    {"MIDataOverflow", "MIMeas", 80, "", EntryKind::Menu, 0},
    {"MIDataOvfStop", "MIDataOverflow", 81, "", EntryKind::Radio, 0},
    {"MIDataOvfRollOver", "MIDataOverflow", 82, "", EntryKind::Radio, 1},
    {"MIDataOvfRestart", "MIDataOverflow", 83, "", EntryKind::Radio, 2},
    {"MIResetSensor", "MIMeas", 60, "ALResetSensor", EntryKind::Item, 0},
    {"MIResetVol", "MIMeas", 59, "ALResetVol", EntryKind::Item, 0},
    {"MISetZero", "MIMeas", 103, "ALSetZero", EntryKind::Item, 0},
    {"IDENT1", "MIMeas", -1, "ALIdent", EntryKind::Item, 0},
    {"MIView", "", 62, "", EntryKind::Menu, 0},
    {"MIShowDiagram", "MIView", 95, "", EntryKind::Menu, 0},
    {"MIShowDiaFlow1", "MIShowDiagram", 85, "", EntryKind::Check, 0},
    {"MIShowDiaFlow2", "MIShowDiagram", 92, "", EntryKind::Check, 0},
    {"MIShowStDev", "MIShowDiagram", 90, "", EntryKind::Check, 0},
    {"MIShowMeas", "MIView", 84, "", EntryKind::Menu, 0},
    {"MIShowMeasFlow1", "MIShowMeas", 85, "", EntryKind::Check, 0},
    {"MIShowMeasFlow2", "MIShowMeas", 92, "", EntryKind::Check, 0},
    {"MIShowMeasTemp", "MIShowMeas", 86, "", EntryKind::Check, 0},
    {"MIFlowUnit", "MIView", 107, "", EntryKind::Menu, 0},
    {"MIFU_uls", "MIFlowUnit", -1, "", EntryKind::Radio, 0},
    {"MIFU_mls", "MIFlowUnit", -1, "", EntryKind::Radio, 1},
    {"MIFU_ls", "MIFlowUnit", -1, "", EntryKind::Radio, 2},
    {"MIFU_mlmin", "MIFlowUnit", -1, "", EntryKind::Radio, 3},
    {"MIFU_lmin", "MIFlowUnit", -1, "", EntryKind::Radio, 4},
    {"MIFU_lhr", "MIFlowUnit", -1, "", EntryKind::Radio, 5},
    {"MIFU_m3hr", "MIFlowUnit", -1, "", EntryKind::Radio, 6},
    {"MIDrawDiagram", "MIView", 63, "", EntryKind::Menu, 0},
    {"MIDrawDia1", "MIDrawDiagram", -1, "", EntryKind::Radio, 1},
    {"MIDrawDia2", "MIDrawDiagram", -1, "", EntryKind::Radio, 2},
    {"MIDrawDia5", "MIDrawDiagram", -1, "", EntryKind::Radio, 5},
    {"MIDrawDia10", "MIDrawDiagram", -1, "", EntryKind::Radio, 10},
    {"MIDrawDia20", "MIDrawDiagram", -1, "", EntryKind::Radio, 20},
    {"MIDrawDia50", "MIDrawDiagram", -1, "", EntryKind::Radio, 50},
    {"MIDrawDia100", "MIDrawDiagram", -1, "", EntryKind::Radio, 100},
    {"MIDrawDia200", "MIDrawDiagram", -1, "", EntryKind::Radio, 200},
    {"MIOptMessageWindow", "MIView", 79, "", EntryKind::Check, 0},
    {"MIInterface", "", 65, "", EntryKind::Menu, 0},
    {"MIInterfaceSelect", "MIInterface", 66, "", EntryKind::Menu, 0},
    {"MIResetUSB", "MIInterface", 67, "ALResetUSB", EntryKind::Item, 0},
    {"MIVersion", "", 72, "", EntryKind::Menu, 0},
    {"MIExtra", "", 68, "", EntryKind::Menu, 0},
    {"MILanguage", "MIExtra", 69, "", EntryKind::Menu, 0},
    {"MILDt", "MILanguage", 70, "", EntryKind::Radio, 0},
    {"MILEn", "MILanguage", 71, "", EntryKind::Radio, 1},
    {"MIChangeMode", "MIExtra", 64, "", EntryKind::Item, 0},
    {"MIBootMenu", "MIExtra", 74, "", EntryKind::Menu, 0},
    {"MIBoot", "MIBootMenu", -1, "", EntryKind::Item, 0},
    {"MIDownload", "MIBootMenu", 76, "ALDownload", EntryKind::Item, 0},
    {"MITest", "MIExtra", 73, "", EntryKind::Item, 0},
    {"MIHelp", "", 108, "", EntryKind::Menu, 0},
    {"MIHelpDoc", "MIHelp", 109, "", EntryKind::Item, 0},
    {"MIBanner", "", -1, "", EntryKind::Item, 9},
}};

// Menu entries with a shortcut of their own.
struct MenuShortcut {
    std::string_view name;
    std::string_view shortcut;
};

inline constexpr std::array<MenuShortcut, 3> kMenuShortcuts{{
    {"MIBoot", "Alt+B"},
    {"MITest", "Alt+C"},
    {"MIHelpDoc", "F1"},
}};

// Menu entries whose caption is the same in every language and has no text of its own.
struct MenuFixedCaption {
    std::string_view name;
    std::string_view caption;
};

inline constexpr std::array<MenuFixedCaption, 1> kMenuFixedCaptions{{
    {"MIBoot", "Boot"},
}};

} // namespace flow::ui
