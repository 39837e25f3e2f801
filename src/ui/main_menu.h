/*
 * Describes the main menu as constexpr tables. kMenu lists every entry in order with its parent's
 * name, caption id, bound command name, kind and tag. kMenuShortcuts and kMenuFixedCaptions add,
 * by entry name, keyboard shortcuts and the one fixed caption. Each parent in kMenu is listed
 * before its children. Captions follow the -1 rule of MenuEntrySpec: MIResetMeas and IDENT1 take
 * their command's caption, MIBoot takes its fixed caption, and the flow-unit and refresh radios
 * have neither, so they get theirs at run time.
 */
#pragma once

#include "core/main_text_ids.h"
#include "core/texts.h"

#include <array>
#include <string_view>

namespace flow::ui {

// Radio entries with the same parent form one group, and their tags tell them apart. Check entries
// toggle on their own.
enum class EntryKind { Menu, Item, Check, Radio };

// One entry of the main menu: its name, the menu that holds it ("" = the menu bar), its caption
// text id (-1: the bound command's caption, a fixed caption below, or set at run time), the
// command it triggers ("" for none), its kind and its tag (radio groups and numbered entries).
struct MenuEntrySpec {
    // The key that kMenuShortcuts, kMenuFixedCaptions and the parent fields use to refer to an
    // entry, so each name appears once.
    std::string_view name;
    // Names a Menu entry listed earlier in kMenu; "" puts the entry straight on the menu bar.
    std::string_view parent;
    int captionId;
    std::string_view command;
    EntryKind kind;
    // Within a radio group the tag is a position for the data-overflow, flow-unit and language
    // entries (0, 1, 2, …). The refresh entries instead carry the number in their name (1, 2, 5 …
    // 200).
    int tag;
};

// The 66 equals the number of entries listed. More entries would fail to compile, and fewer would
// leave value-initialized entries with empty names at the end. MIBanner is a top-level Item rather
// than a Menu, with tag 9, and MIVersion is a top-level menu with no entries of its own.
inline constexpr std::array<MenuEntrySpec, 66> kMenu{{
    {"MIFile", "", MainTextId::FileMenu, "", EntryKind::Menu, 0},
    {"MIExportExcel", "MIFile", MainTextId::ExportExcelEntry, "", EntryKind::Item, 0},
    {"MIExportText", "MIFile", MainTextId::ExportTextTitle, "", EntryKind::Item, 0},
    {"MIImportExcel", "MIFile", MainTextId::ImportExcelEntry, "", EntryKind::Item, 0},
    {"MIImportText", "MIFile", MainTextId::ImportTextTitle, "", EntryKind::Item, 0},
    {"MISaveDiagram", "MIFile", MainTextId::SaveDiagramTitle, "", EntryKind::Item, 0},
    {"MISaveReport", "MIFile", MainTextId::SaveSensorReportEntry, "", EntryKind::Item, 0},
    {"MILogReport", "MIFile", MainTextId::LogFileEntry, "", EntryKind::Check, 0},
    {"MIClose", "MIFile", MainTextId::EndOfProgramEntry, "ALEnd", EntryKind::Item, 0},
    {"MIMeas", "", MainTextId::MeasuringMenu, "", EntryKind::Menu, 0},
    {"MIStart", "MIMeas", MainTextId::StartEntry, "ALStart", EntryKind::Item, 0},
    {"MIStop", "MIMeas", MainTextId::StopEntry, "ALStop", EntryKind::Item, 0},
    {"MIResetMeas", "MIMeas", kNoText, "ALClear", EntryKind::Item, 0},
    {"MIDataOverflow", "MIMeas", MainTextId::DataOverflowMenu, "", EntryKind::Menu, 0},
    {"MIDataOvfStop", "MIDataOverflow", MainTextId::StopMeasuringEntry, "", EntryKind::Radio, 0},
    {"MIDataOvfRollOver", "MIDataOverflow", MainTextId::RollOverEntry, "", EntryKind::Radio, 1},
    {"MIDataOvfRestart", "MIDataOverflow", MainTextId::RestartMeasuringEntry, "", EntryKind::Radio,
     2},
    {"MIResetSensor", "MIMeas", MainTextId::RestartSensorEntry, "ALResetSensor", EntryKind::Item,
     0},
    {"MIResetVol", "MIMeas", MainTextId::ResetVolumeEntry, "ALResetVol", EntryKind::Item, 0},
    {"MISetZero", "MIMeas", MainTextId::ZeroPointAutoEntry, "ALSetZero", EntryKind::Item, 0},
    {"IDENT1", "MIMeas", kNoText, "ALIdent", EntryKind::Item, 0},
    {"MIView", "", MainTextId::ViewMenu, "", EntryKind::Menu, 0},
    {"MIShowDiagram", "MIView", MainTextId::Diagram, "", EntryKind::Menu, 0},
    {"MIShowDiaFlow1", "MIShowDiagram", MainTextId::Flow1, "", EntryKind::Check, 0},
    {"MIShowDiaFlow2", "MIShowDiagram", MainTextId::Flow2, "", EntryKind::Check, 0},
    {"MIShowStDev", "MIShowDiagram", MainTextId::StandardDeviation, "", EntryKind::Check, 0},
    {"MIShowMeas", "MIView", MainTextId::ShowMeasuringValuesMenu, "", EntryKind::Menu, 0},
    {"MIShowMeasFlow1", "MIShowMeas", MainTextId::Flow1, "", EntryKind::Check, 0},
    {"MIShowMeasFlow2", "MIShowMeas", MainTextId::Flow2, "", EntryKind::Check, 0},
    {"MIShowMeasTemp", "MIShowMeas", MainTextId::Temperature, "", EntryKind::Check, 0},
    {"MIFlowUnit", "MIView", MainTextId::UnitForFlowMenu, "", EntryKind::Menu, 0},
    {"MIFU_uls", "MIFlowUnit", kNoText, "", EntryKind::Radio, 0},
    {"MIFU_mls", "MIFlowUnit", kNoText, "", EntryKind::Radio, 1},
    {"MIFU_ls", "MIFlowUnit", kNoText, "", EntryKind::Radio, 2},
    {"MIFU_mlmin", "MIFlowUnit", kNoText, "", EntryKind::Radio, 3},
    {"MIFU_lmin", "MIFlowUnit", kNoText, "", EntryKind::Radio, 4},
    {"MIFU_lhr", "MIFlowUnit", kNoText, "", EntryKind::Radio, 5},
    {"MIFU_m3hr", "MIFlowUnit", kNoText, "", EntryKind::Radio, 6},
    {"MIDrawDiagram", "MIView", MainTextId::RefreshMenu, "", EntryKind::Menu, 0},
    {"MIDrawDia1", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 1},
    {"MIDrawDia2", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 2},
    {"MIDrawDia5", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 5},
    {"MIDrawDia10", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 10},
    {"MIDrawDia20", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 20},
    {"MIDrawDia50", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 50},
    {"MIDrawDia100", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 100},
    {"MIDrawDia200", "MIDrawDiagram", kNoText, "", EntryKind::Radio, 200},
    {"MIOptMessageWindow", "MIView", MainTextId::MessagesEntry, "", EntryKind::Check, 0},
    {"MIInterface", "", MainTextId::InterfaceMenu, "", EntryKind::Menu, 0},
    {"MIInterfaceSelect", "MIInterface", MainTextId::SelectInterfaceMenu, "", EntryKind::Menu, 0},
    {"MIResetUSB", "MIInterface", MainTextId::ResetUsbEntry, "ALResetUSB", EntryKind::Item, 0},
    {"MITrace", "MIInterface", MainTextId::TraceTheLineEntry, "", EntryKind::Check, 0},
    {"MIVersion", "", MainTextId::VersionMenu, "", EntryKind::Menu, 0},
    {"MIExtra", "", MainTextId::OptionsMenu, "", EntryKind::Menu, 0},
    {"MILanguage", "MIExtra", MainTextId::LanguageMenu, "", EntryKind::Menu, 0},
    {"MILDt", "MILanguage", MainTextId::GermanEntry, "", EntryKind::Radio, 0},
    {"MILEn", "MILanguage", MainTextId::EnglishEntry, "", EntryKind::Radio, 1},
    {"MIChangeMode", "MIExtra", MainTextId::ChangeModeEntry, "", EntryKind::Item, 0},
    {"MIPublish", "MIExtra", MainTextId::PublishEntry, "", EntryKind::Item, 0},
    {"MIBootMenu", "MIExtra", MainTextId::BootModeMenu, "", EntryKind::Menu, 0},
    {"MIBoot", "MIBootMenu", kNoText, "", EntryKind::Item, 0},
    {"MIDownload", "MIBootMenu", MainTextId::DownloadButton, "ALDownload", EntryKind::Item, 0},
    {"MITest", "MIExtra", MainTextId::TestForCalibrationEntry, "", EntryKind::Item, 0},
    {"MIHelp", "", MainTextId::Help, "", EntryKind::Menu, 0},
    {"MIHelpDoc", "MIHelp", MainTextId::DocumentsEntry, "", EntryKind::Item, 0},
    {"MIBanner", "", kNoText, "", EntryKind::Item, 9},
}};

// Menu entries with a shortcut of their own.
struct MenuShortcut {
    // Must match a name in kMenu.
    std::string_view name;
    // Key text as written, for example "Alt+B" or "F1".
    std::string_view shortcut;
};

// MIBoot's Alt+B opens an entry inside MIBootMenu, not the boot menu itself.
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

// MIBoot is the only kNoText entry without a command, so it needs a caption from here.
inline constexpr std::array<MenuFixedCaption, 1> kMenuFixedCaptions{{
    {"MIBoot", "Boot"},
}};

} // namespace flow::ui
