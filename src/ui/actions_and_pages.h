/*
 * Constant tables for the main window's actions and for the pages of its page controls. Each
 * action pairs a name with the text ids of its caption and hint, and with a shortcut string. Each
 * page names the page control that holds it and the text table its caption id belongs to.
 * kInnerPageControls records where the nested page controls sit: "PC2" on page "TSSet" and
 * "PCTest" on page "TSTest1". Together with the parents in kPages this gives the tree PC1 → TSSet
 * → PC2 and PC1 → TSTest1 → PCTest.
 */
#pragma once

#include "core/main_text_ids.h"
#include "core/service_text_ids.h"
#include "core/texts.h"

#include <array>
#include <string_view>

namespace flow::ui {

// An action of the main window: its name, caption and hint text ids (kNoText: none) and its
// keyboard shortcut in Qt's portable form.
struct ActionSpec {
    // Unique within kActions; the names follow the "AL" prefix.
    std::string_view name;
    int captionId;
    int hintId;
    // A string such as "Alt+Del" or "Ctrl+W" in QKeySequence's portable text; an empty string
    // gives an empty key sequence, so the action has no key.
    std::string_view shortcut;
};

// The size in the type must match the entries: with fewer initializers the array would end in
// value-initialized entries with empty names. The last seven entries carry no caption or hint
// text, and five of the named actions have no shortcut.
inline constexpr std::array<ActionSpec, 26> kActions{{
    {"ALStart", MainTextId::StartButton, MainTextId::StartHint, "F3"},
    {"ALStop", MainTextId::StopButton, MainTextId::StopHint, "Esc"},
    {"ALResetUSB", MainTextId::ResetUsbButton, MainTextId::ResetUsbHint, "F4"},
    {"ALResetSensor", MainTextId::ResetSensorButton, MainTextId::ResetSensorHint, "Alt+R"},
    {"ALIdent", MainTextId::SensorIdentButton, MainTextId::SensorIdentHint, "Alt+I"},
    {"ALClear", MainTextId::ClearButton, MainTextId::ClearHint, "Alt+Del"},
    {"ALShowMonitor", MainTextId::MonitorButton, MainTextId::MonitorHint, "F8"},
    {"ALEnd", MainTextId::CloseButton, MainTextId::CloseHint, "F10"},
    {"ALSetZero", MainTextId::AutoZeroButton, MainTextId::AutoZeroHint, "Alt+Z"},
    {"ALReadParameter", MainTextId::ReadParametersButton, MainTextId::ReadParametersHint, "Ctrl+R"},
    {"ALWriteParameter", MainTextId::WriteParametersButton, MainTextId::WriteParametersHint,
     "Ctrl+W"},
    {"ALSetStandard", MainTextId::StandardValuesButton, MainTextId::StandardValuesHint, ""},
    {"ALResetVol", MainTextId::ResetVolButton, MainTextId::ResetVolHint, "Alt+V"},
    {"ALSetZeroAbs", MainTextId::SetZeroButton, MainTextId::SetZeroHint, "Alt+A"},
    {"ALVerifyParameter", MainTextId::VerifyParametersButton, MainTextId::VerifyParametersHint,
     "Ctrl+E"},
    {"ALGetZero", MainTextId::GetZeroButton, MainTextId::GetZeroHint, ""},
    {"ALPowerOn", MainTextId::PowerButton, MainTextId::PowerHint, "Alt+Q"},
    {"ALSetZeroRel", MainTextId::RelZeroButton, MainTextId::RelZeroHint, ""},
    {"ALDownload", MainTextId::DownloadButton, MainTextId::DownloadHint, "Alt+D"},
    {"ALTestInput", kNoText, kNoText, ""},
    {"ALTestStart", kNoText, kNoText, ""},
    {"ALTestStop", kNoText, kNoText, ""},
    {"ALTestSave", kNoText, kNoText, ""},
    {"ALSetBreak", kNoText, kNoText, ""},
    {"ALGetBreak", kNoText, kNoText, ""},
    {"ALReadM0Tab", kNoText, kNoText, ""},
}};

// Which table a caption id is looked up in: Main entries below use MainTextId ids and Test entries
// use ServiceTextId ids, so the same number can mean different texts in the two tables.
enum class TextTable { Main, Test };

// The pages of the main window's page controls and their captions (kNoText: the page's name).
struct PageSpec {
    std::string_view name;
    std::string_view parent; // page control that holds the page
    TextTable table;
    int captionId;
};

// The page controls inside pages, with the page that holds each.
struct InnerPageControl {
    std::string_view control;
    std::string_view page;
};

// A page control listed here lives on the named page, not on the window itself, so it exists only
// where that page exists.
inline constexpr std::array<InnerPageControl, 2> kInnerPageControls{{
    {"PC2", "TSSet"},
    {"PCTest", "TSTest1"},
}};

// 19 pages: 7 on PC1, 5 on PC2 and 7 on PCTest. TSOut1 and TSOut2 share the OutputsPage caption.
// Four pages on PCTest take their captions from the Main table although PCTest sits on the Test
// page.
inline constexpr std::array<PageSpec, 19> kPages{{
    {"TSIdent", "PC1", TextTable::Main, MainTextId::IdentificationPage},
    {"TSMonitor", "PC1", TextTable::Main, MainTextId::MonitorPage},
    {"TSTable", "PC1", TextTable::Main, MainTextId::TablePage},
    {"TSSet", "PC1", TextTable::Main, MainTextId::SettingsPage},
    {"TSMonSettings", "PC1", TextTable::Main, MainTextId::MonitorSettingsPage},
    {"TSBoot", "PC1", TextTable::Main, MainTextId::BootModePage},
    {"TSTest1", "PC1", TextTable::Test, ServiceTextId::TestsPage},
    {"TSOut1", "PC2", TextTable::Main, MainTextId::OutputsPage},
    {"TSOut2", "PC2", TextTable::Main, MainTextId::OutputsPage},
    {"TTFlow", "PC2", TextTable::Main, MainTextId::TemperatureFlowPage},
    {"TTSpecial", "PC2", TextTable::Main, MainTextId::SpecialPage},
    {"TSCal", "PC2", TextTable::Main, MainTextId::CalibrationPage},
    {"TSMeas", "PCTest", TextTable::Test, ServiceTextId::MeasuringPage},
    {"TSDebug", "PCTest", TextTable::Test, ServiceTextId::DebugPage},
    {"TSM0Tab", "PCTest", TextTable::Test, ServiceTextId::M0TabPage},
    {"TSUSBConv", "PCTest", TextTable::Main, MainTextId::UsbConvPage},
    {"TSTypeOfSensor", "PCTest", TextTable::Main, MainTextId::TypeListPage},
    {"TSImage", "PCTest", TextTable::Main, MainTextId::ImagePage},
    {"TSTestCal", "PCTest", TextTable::Main, MainTextId::TestCalPage},
}};

} // namespace flow::ui
