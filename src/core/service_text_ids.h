#pragma once

// Names of the ids of the service pages' text table (Texts::LangTestText): one for every id the
// code uses, named after the English text. A button's caption ends in Button, a tool tip in Hint, a
// file dialog's title in Title, a page's caption in Page, a group box's in Group and a list of
// items in Items; a text that opens a status line is named after its operation.
namespace flow::ServiceTextId {

inline constexpr int TestsPage = 0;
inline constexpr int StartVolume = 4;
inline constexpr int MeasuringPage = 17;
inline constexpr int DebugPage = 25;
inline constexpr int M0TabPage = 26;
inline constexpr int ReadSram = 32;
inline constexpr int SetResetBreaks = 33;
inline constexpr int GetBreaks = 34;
inline constexpr int M0SeriesCh1b = 37;
inline constexpr int M0SeriesCh1f = 38;
inline constexpr int M0SeriesCh2b = 39;
inline constexpr int M0SeriesCh2f = 40;
inline constexpr int ScaleMin = 41;
inline constexpr int ScaleMax = 42;

} // namespace flow::ServiceTextId
