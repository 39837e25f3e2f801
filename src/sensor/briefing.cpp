/*
 * Reads, writes and lays out a sensor type's briefing. ReadBriefing turns a Brief name into a file
 * in IMG and gives its lines to ParseBriefing, which takes the items from the [IDENT BRIEFING]
 * section. FormatBriefing writes the items back in the form ParseBriefing reads, and
 * ExportBriefing saves those lines to IMG_SRC. LayoutBriefing starts from the geometry
 * InitialBriefingLayout gives, stacks the memo pairs by their line counts and loads the picture.
 * Parsing and formatting share kSingleItems, so both use the same keys in the same order.
 */
#include "sensor/briefing.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "core/whole_file.h"
#include "sensor/comma_list.h"
#include "sensor/file_names.h"

#include <algorithm>

namespace flow {

namespace {

// These two are German in both languages.
constexpr std::string_view kMissingFile = "Fehler beim Lesen aus Konfigurationsdatei: ";
constexpr std::string_view kReadError = "Lesen Ident Brief: Fehler beim Lesen aus ";

// Cap on the bottom edge of the last memo pair when LayoutBriefing derives the panel height.
constexpr int kMaxPanelBottom = 521;

// An item key and the Briefing member it fills, reached through a member pointer, so parsing and
// formatting walk one table.
struct SingleItem {
    std::string_view key;
    std::string Briefing::*field;
};

constexpr std::array<SingleItem, 4> kSingleItems{{
    {"[#TITLE]", &Briefing::title},
    {"[#TEXTFILE]", &Briefing::textFile},
    {"[#LANGUAGE]", &Briefing::language},
    {"[#IMAGEFILE]", &Briefing::imageFile},
}};

std::string MemoKey(char side, int pair) {
    // With printf-style formatting, side 'R' and pair 3 give "[#MEMO_R3]".
    return Format("[#MEMO_%c%1.1d]", side, pair);
}

// Field 0 is the key, so lines start at field 1. At most kMaxMemoLines are kept and trailing empty
// lines are dropped: {"[#MEMO_L0]", "a", "", ""} gives {"a"}.
std::vector<std::string> MemoLines(const std::vector<std::string>& fields) {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < fields.size() && lines.size() < kMaxMemoLines; ++i) {
        lines.push_back(fields[i]);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// Trims its own copy the way MemoLines trims on reading, then quotes each line and joins them with
// commas: {"a", "b\"c", ""} gives "a","b""c".
std::string JoinQuoted(std::vector<std::string> lines) {
    if (lines.size() > kMaxMemoLines) {
        lines.resize(kMaxMemoLines);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i > 0 ? "," : "") + QuoteField(lines[i]);
    }
    return out;
}

int LineCount(const std::vector<std::string>& lines) {
    return static_cast<int>(lines.size());
}

} // namespace

std::optional<std::string> BriefingFileName(std::string_view brief, Language language) {
    std::optional<std::string> name = PlainFileName(brief);
    if (!name) {
        return std::nullopt;
    }
    // A name without ".TXT" gets the language letter and extension: "ABC" in English becomes
    // "ABCE.TXT".
    if (name->find(".TXT") == std::string::npos) {
        *name += language == Language::English ? "E.TXT" : "D.TXT";
    }
    return name;
}

bool ParseBriefing(const std::vector<std::string>& lines, Briefing& briefing) {
    bool found = false;
    // Every key is searched anywhere in every section line, so a key repeated later overwrites the
    // earlier value. A line holding only the key empties the item.
    for (const std::string_view line : SectionLines(lines, "[IDENT BRIEFING]")) {
        const std::vector<std::string> fields = SplitCommaList(line);
        const auto contains = [&](std::string_view key) {
            return line.find(key) != std::string_view::npos;
        };
        for (const SingleItem& item : kSingleItems) {
            if (contains(item.key)) {
                briefing.*item.field = fields.size() > 1 ? fields[1] : std::string();
                found = true;
            }
        }
        for (int i = 0; i < kMemoPairs; ++i) {
            const auto pair = static_cast<std::size_t>(i);
            if (contains(MemoKey('L', i))) {
                briefing.left[pair] = MemoLines(fields);
                found = true;
            }
            if (contains(MemoKey('R', i))) {
                briefing.right[pair] = MemoLines(fields);
                found = true;
            }
        }
    }
    return found;
}

bool ReadBriefing(const std::filesystem::path& home, std::string_view name, Language language,
                  Briefing& briefing, Reporter& reporter) {
    // The briefing is emptied first, so any failure leaves it without a title, which means no
    // briefing.
    briefing = Briefing{};
    const std::optional<std::string> file = BriefingFileName(name, language);
    const std::filesystem::path dir = home / kImageDir;
    // A name that is not plain leaves the folder itself as the path, and the regular-file test
    // then refuses it. The message then shows the name as given.
    const std::filesystem::path path = file ? FindFileNoCase(dir, *file) : dir;
    const std::string shown = file ? *file : std::string(name);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(path, ec)) {
        reporter.ShowStatus(Reporter::kResultPanel, std::string(kMissingFile) + shown);
        return false;
    }
    const auto lines = ReadTextLines(path);
    if (!lines) {
        reporter.ShowStatus(Reporter::kResultPanel, std::string(kReadError) + shown);
        return false;
    }
    return ParseBriefing(*lines, briefing);
}

std::vector<std::string> FormatBriefing(const Briefing& briefing) {
    // Each line is a key, a tab and quoted fields. The tab is a blank to SplitCommaList, so the
    // key stays field 0 when ParseBriefing reads the line back.
    std::vector<std::string> lines{"[IDENT BRIEFING]"};
    for (const SingleItem& item : kSingleItems) {
        lines.push_back(std::string(item.key) + '\t' + QuoteField(briefing.*item.field));
    }
    for (int i = 0; i < kMemoPairs; ++i) {
        const auto pair = static_cast<std::size_t>(i);
        lines.push_back(MemoKey('L', i) + '\t' + JoinQuoted(briefing.left[pair]));
        lines.push_back(MemoKey('R', i) + '\t' + JoinQuoted(briefing.right[pair]));
    }
    lines.emplace_back();
    return lines;
}

bool ExportBriefing(const std::filesystem::path& home, const Briefing& briefing, const Texts& texts,
                    Reporter& reporter) {
    const std::string label = texts.LangText(MainTextId::TextExport);
    // Only the file name counts: whatever folders the briefing names, it is written into IMG_SRC.
    std::optional<std::string> name = PlainFileName(FileNamePart(briefing.textFile));
    // Only ".TXT" is added here, with no language letter: "ABCD" becomes "ABCD.TXT".
    if (name && name->find(".TXT") == std::string::npos) {
        *name += ".TXT";
    }
    // FileNamePart has already removed the separators, so only a ".." or a NUL can refuse the name
    // here.
    if (!name) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            label + texts.LangText(MainTextId::WriteProtected) + briefing.textFile);
        return false;
    }
    const std::filesystem::path path = home / kImageSourceDir / *name;
    reporter.ShowStatus(Reporter::kResultPanel,
                        label + texts.LangText(MainTextId::WriteInFile) + path.string());
    std::error_code ec;
    // A folder or other non-file at the path is refused before any writing.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            label + texts.LangText(MainTextId::WriteProtected) + *name);
        return false;
    }
    // IsRefusal chooses between the write-protected text and the I/O error text.
    if (const std::error_code error = WriteTextLines(path, FormatBriefing(briefing))) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            label +
                                texts.LangText(IsRefusal(error) ? MainTextId::WriteProtected
                                                                : MainTextId::IoError) +
                                *name);
        return false;
    }
    reporter.ShowStatus(Reporter::kResultPanel, label + texts.LangText(MainTextId::Okay));
    return true;
}

BriefingLayout InitialBriefingLayout(int panelWidth) {
    BriefingLayout layout;
    for (int i = 0; i < kMemoPairs; ++i) {
        const auto pair = static_cast<std::size_t>(i);
        // Pairs start 15 pixels apart from 190, so pair 2 starts at 220. The left memo spans -1 to
        // 69 and the right one starts at 68, overlapping by one pixel, and ends at panelWidth - 1.
        const int top = 190 + kMemoLineHeight * i;
        layout.left[pair] = MemoGeometry{-1, top, 70, 10};
        layout.right[pair] = MemoGeometry{68, top, panelWidth - 69, 10};
    }
    return layout;
}

void LayoutBriefing(const Briefing& briefing, const std::filesystem::path& home,
                    BriefingLayout& layout) {
    layout.picture.reset();
    // Without a title the memos keep their geometry, and the panel ends 5 pixels below the top of
    // the first right memo.
    if (briefing.title.empty()) {
        layout.showNotAvailable = true;
        layout.showImage = false;
        layout.panelHeight = layout.right[0].top + 5;
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMemoPairs); ++i) {
        // A pair is as tall as its longer side: 3 and 5 lines give 75 pixels, and an empty pair
        // gets 0.
        const int height =
            std::max(LineCount(briefing.left[i]), LineCount(briefing.right[i])) * kMemoLineHeight;
        layout.left[i].height = height;
        layout.right[i].height = height;
        if (i > 0) {
            // Each later pair starts one pixel above the bottom of the pair before it: top 190 and
            // height 45 put the next pair at 234. Pair 0 keeps its top.
            const int top = layout.left[i - 1].top + layout.left[i - 1].height - 1;
            layout.left[i].top = top;
            layout.right[i].top = top;
        }
    }
    const MemoGeometry& last = layout.right.back();
    // The bottom is capped before the 5-pixel margin is added, so the panel is at most 526 high.
    layout.panelHeight = std::min(kMaxPanelBottom, last.top + last.height) + 5;
    // The picture was reset above, so a refused name or a picture that does not load leaves the
    // not-available label showing.
    const std::string imageName = std::filesystem::path(briefing.imageFile).filename().string();
    if (const auto name = PlainFileName(imageName)) {
        layout.picture = LoadPicture(FindFileNoCase(home / kImageDir, *name));
    }
    layout.showImage = layout.picture.has_value();
    layout.showNotAvailable = !layout.showImage;
}

} // namespace flow
