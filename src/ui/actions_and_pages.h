#pragma once

#include <array>
#include <string_view>

namespace flow::ui {

// An action of the main window: its name, caption and hint text ids (-1: none) and its
// keyboard shortcut in Qt's portable form.
struct ActionSpec {
    std::string_view name;
    int captionId;
    int hintId;
    std::string_view shortcut;
};

inline constexpr std::array<ActionSpec, 26> kActions{{
    {"ALStart", 10, 11, "F3"},
    {"ALStop", 12, 13, "Esc"},
    {"ALResetUSB", 14, 15, "F4"},
    {"ALResetSensor", 16, 17, "Alt+R"},
    {"ALIdent", 20, 21, "Alt+I"},
    {"ALClear", 22, 23, "Alt+Del"},
    {"ALShowMonitor", 24, 25, "F8"},
    {"ALEnd", 26, 27, "F10"},
    {"ALSetZero", 28, 29, "Alt+Z"},
    {"ALReadParameter", 32, 33, "Ctrl+R"},
    {"ALWriteParameter", 34, 35, "Ctrl+W"},
    {"ALSetStandard", 36, 37, ""},
    {"ALResetVol", 38, 39, "Alt+V"},
    {"ALSetZeroAbs", 40, 41, "Alt+A"},
    {"ALVerifyParameter", 42, 43, "Ctrl+E"},
    {"ALGetZero", 44, 45, ""},
    {"ALPowerOn", 46, 47, "Alt+Q"},
    {"ALSetZeroRel", 48, 49, ""},
    {"ALDownload", 76, 75, "Alt+D"},
    {"ALTestInput", -1, -1, ""},
    {"ALTestStart", -1, -1, ""},
    {"ALTestStop", -1, -1, ""},
    {"ALTestSave", -1, -1, ""},
    {"ALSetBreak", -1, -1, ""},
    {"ALGetBreak", -1, -1, ""},
    {"ALReadM0Tab", -1, -1, ""},
}};

enum class TextTable { Main, Test };

// The pages of the main window's page controls and their captions (id -1: the page's name).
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

inline constexpr std::array<InnerPageControl, 2> kInnerPageControls{{
    {"PC2", "TSSet"},
    {"PCTest", "TSTest1"},
}};

inline constexpr std::array<PageSpec, 19> kPages{{
    {"TSIdent", "PC1", TextTable::Main, 120},
    {"TSMonitor", "PC1", TextTable::Main, 121},
    {"TSTable", "PC1", TextTable::Main, 122},
    {"TSSet", "PC1", TextTable::Main, 123},
    {"TSMonSettings", "PC1", TextTable::Main, 627},
    {"TSBoot", "PC1", TextTable::Main, 190},
    {"TSTest1", "PC1", TextTable::Test, 0},
    {"TSOut1", "PC2", TextTable::Main, 128},
    {"TSOut2", "PC2", TextTable::Main, 128},
    {"TTFlow", "PC2", TextTable::Main, 129},
    {"TTSpecial", "PC2", TextTable::Main, 130},
    {"TSCal", "PC2", TextTable::Main, 131},
    {"TSMeas", "PCTest", TextTable::Test, 17},
    {"TSDebug", "PCTest", TextTable::Test, 25},
    {"TSM0Tab", "PCTest", TextTable::Test, 26},
    {"TSUSBConv", "PCTest", TextTable::Main, 695},
    {"TSTypeOfSensor", "PCTest", TextTable::Main, 680},
    {"TSImage", "PCTest", TextTable::Main, 681},
    {"TSTestCal", "PCTest", TextTable::Main, 626},
}};

} // namespace flow::ui
