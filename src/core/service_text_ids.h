/*
 * Names the service pages' text ids as constants, so code asks Texts::LangTestText for a named
 * entry rather than a bare number. The code gets whatever text the table holds under an id, so
 * changing a value here changes the text shown.
 */
#pragma once

// Names of the ids of the service pages' text table (Texts::LangTestText), one for every id the
// code uses, by the naming rule of core/main_text_ids.h.
namespace flow::ServiceTextId {

inline constexpr int TestsPage = 0;
inline constexpr int Flow = 1;
inline constexpr int Volume = 2;
inline constexpr int Time = 3;
inline constexpr int StartVolume = 4;
// Ids 5 to 10 have no name here; from 11 on, the ids run without gaps to 48, and each button's
// hint is the id one above the button.
inline constexpr int StartButton = 11;
inline constexpr int StartHint = 12;
inline constexpr int StopButton = 13;
inline constexpr int StopHint = 14;
inline constexpr int SaveButton = 15;
inline constexpr int SaveHint = 16;
inline constexpr int MeasuringPage = 17;
inline constexpr int MonitorButton = 18;
inline constexpr int MonitorHint = 19;
// Its hint is 22, one past Threshold, not the next id.
inline constexpr int Automatically = 20;
inline constexpr int Threshold = 21;
inline constexpr int AutomaticallyHint = 22;
inline constexpr int BreakpointsHint = 23;
inline constexpr int BreakpointsItems = 24;
inline constexpr int DebugPage = 25;
inline constexpr int M0TabPage = 26;
inline constexpr int BreakpointsGroup = 27;
inline constexpr int SetResetButton = 28;
inline constexpr int SetResetHint = 29;
inline constexpr int GetButton = 30;
inline constexpr int GetHint = 31;
inline constexpr int ReadSram = 32;
inline constexpr int SetResetBreaks = 33;
inline constexpr int GetBreaks = 34;
inline constexpr int ReadTableButton = 35;
inline constexpr int ReadTableHint = 36;
inline constexpr int M0SeriesCh1b = 37;
inline constexpr int M0SeriesCh1f = 38;
inline constexpr int M0SeriesCh2b = 39;
inline constexpr int M0SeriesCh2f = 40;
inline constexpr int ScaleMin = 41;
inline constexpr int ScaleMax = 42;
// Both table hints follow both tables, so each hint is two above its table.
inline constexpr int TableCh1 = 43;
inline constexpr int TableCh2 = 44;
inline constexpr int TableCh1Hint = 45;
inline constexpr int TableCh2Hint = 46;
inline constexpr int P11PreparationButton = 47;
inline constexpr int P11PreparationHint = 48;

} // namespace flow::ServiceTextId
