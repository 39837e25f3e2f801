#pragma once

#include "core/reporter.h"
#include "sensor/picture.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

inline constexpr int kMemoPairs = 8;
inline constexpr std::size_t kMaxMemoLines = 21;
inline constexpr std::string_view kImageDir = "IMG";
inline constexpr std::string_view kImageSourceDir = "IMG_SRC";

// A short description of a sensor type: title, picture and up to eight rows of a label column
// and a text column. An empty title means there is no briefing.
struct Briefing {
    std::string title;
    std::string textFile;  // the briefing's own file name (LIdFEx)
    std::string language;  // LIdLang
    std::string imageFile; // LIdFImg
    std::array<std::vector<std::string>, kMemoPairs> left;
    std::array<std::vector<std::string>, kMemoPairs> right;

    bool operator==(const Briefing&) const = default;
};

// The briefing file a Brief column names: as given when it names a ".TXT", else with "D.TXT"
// or "E.TXT" for the language. Nothing when the name is not a plain file name.
std::optional<std::string> BriefingFileName(std::string_view brief, Language language);

// Reads the items of a briefing text (the lines of its file).
bool ParseBriefing(const std::vector<std::string>& lines, Briefing& briefing);

// Reads the briefing `name` from home/IMG into `briefing` (emptied first). False when the file
// is missing or holds no item.
bool ReadBriefing(const std::filesystem::path& home, std::string_view name, Language language,
                  Briefing& briefing, Reporter& reporter);

// The lines ExportBriefing writes.
std::vector<std::string> FormatBriefing(const Briefing& briefing);

// Writes the briefing to home/IMG_SRC under its own file name.
bool ExportBriefing(const std::filesystem::path& home, const Briefing& briefing, const Texts& texts,
                    Reporter& reporter);

struct MemoGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const MemoGeometry&) const = default;
};

inline constexpr int kMemoLineHeight = 15;
inline constexpr int kBriefingPanelWidth = 290;

// How the briefing panel PIdImg shows a briefing: the memo pairs stacked by their line counts,
// the panel's height, and the picture or the "no picture" label.
struct BriefingLayout {
    std::array<MemoGeometry, kMemoPairs> left;
    std::array<MemoGeometry, kMemoPairs> right;
    int panelHeight = 0;
    bool showImage = false;
    bool showNotAvailable = true;
    std::optional<RgbImage> picture;
};

// The memos as they stand before the first layout.
BriefingLayout InitialBriefingLayout(int panelWidth = kBriefingPanelWidth);

// Lays out `briefing` starting from `layout` (the memos keep what they had when there is no
// title); the picture is looked up in home/IMG.
void LayoutBriefing(const Briefing& briefing, const std::filesystem::path& home,
                    BriefingLayout& layout);

} // namespace flow
