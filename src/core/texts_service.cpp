/*
 * Holds the German and English texts of the service pages: the calibration test, the debug page's
 * breakpoints, the M0 table page and the protocol 11 preparation. Each entry gives an id, then the
 * German text, then the English one, and kTestTexts is built from these entries at compile time.
 * The static_assert stops the build when the ids fail to ascend strictly in listing order or leave
 * the range its message names, so a new entry goes after the last one (id 48) or the ids must be
 * renumbered. Entry 23 breaks its lines with carriage returns, and entry 24 is one raw string of
 * eight quoted, comma-separated items, one per breakpoint bit.
 */
#include "core/text_table.h"

namespace flow {

namespace {

// The texts of the service pages (calibration test, debug, M0 table, P11 selection).
// clang-format off
constexpr TextEntry kEntries[] = {
    // Calibration test page: live values and the rows of the result grid StGTest.
    {0, "Tests", "Tests"},                                   // TSTest1
    {1, "Durchfluss [ml/s]", "Flow [ml/s]"},                 // ETestFlow
    {2, "Volumen [ml]", "Volume [ml]"},                      // ETestVol
    {3, "Zeit [s]", "Time [s]"},                             // ETestMTime
    {4, "START: Volumen [ml]", "START: Volume [ml]"},
    {5, "START: Zeit [s]", "START: Time [s]"},
    {6, "STOP: Volumen [ml]", "STOP: Volume [ml]"},
    {7, "STOP: Zeit [s]", "STOP: Time [s]"},
    {8, "DIFF: Volumen [ml]", "DIFF: Volume [ml]"},
    {9, "DIFF: Zeit [s]", "DIFF: Time [s]"},
    {10, "--> Durchfluss [ml/s]", "--> Flow [ml/s]"},
    {11, "START", "START"},
    {12, "Kalibriermessung starten", "Start measuring for calibration"},
    {13, "STOP", "STOP"},
    {14, "Kalibriermessung beenden", "Stop measuring for calibration"},
    {15, "SICHERN", "SAVE"},
    {16, "Tabelle in die Zwischenablage kopieren", "Move table into clipboard"},
    {17, "Messung", "Measuring"},
    {18, "MONITOR", "MONITOR"},
    {19, "zurück zum Monitor", "back to monitor"},
    {20, "automatisch", "automatically"},
    {21, "Schwelle [ml/s]", "Threshold [ml/s]"},
    {22, "Durchflussschwelle für den automatischen Start; gestoppt wird unter 90 % davon", "Flow threshold of the automatic start; the stop follows below 90 % of it"},

    // Debug page: breakpoints of the firmware.
    {23, "Breakpoints: \rBit 0: Halt in Stufe Meas\rBit 1: Halt in Stufe Mx2\rBit 2: Halt in Stufe Mx3\rBit 3: Halt in Stufe Mx4\rBit 4: Halt in Stufe M10\rBit 5: nicht belegt\rBit 6: nicht belegt\rBit 7: Stopp-Flag", "Breakpoints: \rBit 0: halt in stage Meas\rBit 1: halt in stage Mx2\rBit 2: halt in stage Mx3\rBit 3: halt in stage Mx4\rBit 4: halt in stage M10\rBit 5: not used\rBit 6: not used\rBit 7: stop flag"},
    {24, R"~("0: Meas","1: Mx2","2: Mx3","3: Mx4","4: M10","5: --","6: --","7: Stop Flag")~", R"~("0: Meas","1: Mx2","2: Mx3","3: Mx4","4: M10","5: --","6: --","7: Stop Flag")~"},
    {25, "Debug", "Debug"},                                  // TSDebug
    {26, "M0Tab", "M0Tab"},                                  // TSM0Tab
    {27, "Haltepunkte", "Breakpoints"},                      // CLBG_BreakPoint group
    {28, "Setzen/ Rücksetzen", "Set/ Reset"},
    {29, "Haltepunkte setzen, löschen", "set, delete break points"},
    {30, "Lesen", "Get"},
    {31, "Haltepunkte lesen", "get break points"},

    // M0 table page.
    {32, "Lese SRAM: ", "Read SRAM: "},
    {33, "Haltepunkte setzen/ rücksetzen: ", "Set/ Reset Breaks: "},
    {34, "Haltepunkte lesen: ", "Get Breaks: "},
    {35, "Tabelle lesen", "Read Table"},
    {36, "M0-Tabellen beider Kanäle aus dem SRAM lesen", "Read the M0 tables of both channels from the SRAM"},
    {37, "CH1 b", "CH1 b"},
    {38, "CH1 f", "CH1 f"},
    {39, "CH2 b", "CH2 b"},
    {40, "CH2 f", "CH2 f"},
    {41, "Skala, min. [µs]", "Scale, min. [µs]"},
    {42, "Skala, max. [µs]", "Scale, max. [µs]"},
    {43, "Tabelle CH1", "Table CH1"},                        // ETestAddr1
    {44, "Tabelle CH2", "Table CH2"},                        // ETestAddr2
    {45, "SRAM-Adresse der M0-Tabelle von Kanal 1 (hex)", "SRAM address of the M0 table of channel 1 (hex)"},
    {46, "SRAM-Adresse der M0-Tabelle von Kanal 2 (hex)", "SRAM address of the M0 table of channel 2 (hex)"},

    // Protocol 11 preparation of the calibration test.
    {47, "P11: Vorbereitung", "P11: Preparation"},
    {48, "Protokoll 11 für den Kalibriertest vorbereiten (Durchfluss, Volumen, interne Uhr) und Messung starten", "Prepare protocol 11 for the calibration test (flow, volume, internal clock) and start measuring"},
};
// clang-format on

static_assert(IdsFitTable<kTestTextCount>(kEntries),
              "test text ids must ascend strictly and lie in 0..50");

} // namespace

// Because the table is constexpr, ToDenseTable runs on kEntries while compiling, so a fault in
// building it is a build error and not a start-up failure. kTestTextCount sets both the length of
// this array and the count that the id check above is made against, so the check and the table
// always agree on the size. The lookup for id n is meant to reach entry n here, which only holds
// while the ids stay unique and in order, as the assertion demands.
constexpr std::array<TextPair, kTestTextCount> kTestTexts = ToDenseTable<kTestTextCount>(kEntries);

} // namespace flow
