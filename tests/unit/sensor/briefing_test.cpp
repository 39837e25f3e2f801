/*
 * Checks the briefing pieces end to end. BriefingFileName turns a name and a language into an
 * upper-case file name or refuses it. ParseBriefing reads the [IDENT BRIEFING] section into a
 * title, an image name, a language and eight left and right memo lists. ExportBriefing writes a
 * briefing into IMG_SRC, ReadBriefing takes it back from IMG, and LayoutBriefing stacks the memo
 * pairs into a panel and loads the picture. Further tests decode pictures, copy briefing and
 * parameter files between folders, and empty a folder, judged mostly by the last line the reporter
 * logged, which is at times German even with English texts.
 */
#include "sensor/briefing.h"
#include "sensor/briefing_files.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace flow {
namespace {

using test::TempHome;
using Lines = std::vector<std::string>;

// Shipped data folder, set at build time by FLOW_DATA_DIR; its IMG folder holds the briefings and
// pictures read below.
const std::filesystem::path kData = FLOW_DATA_DIR;

class BriefingTest : public ::testing::Test {
protected:
    // The most recent reported message, which most fixture tests compare with the expected status
    // text after an operation.
    std::string LastLine() const { return reporter_.messages().lines().back(); }

    TempHome home_;
    Texts texts_{Language::English};
    // Declared after texts_ because members are built in declaration order and the reporter is
    // built from the texts.
    Reporter reporter_{texts_};
};

// With no extension, the language letter (E for English, D for German) and ".TXT" are added and
// the name is upper-cased, so "abc" in German gives "ABCD.TXT". A ".txt" name is only upper-cased,
// and an empty name leaves just the letter.
TEST(BriefingNameTest, LanguageLetterUnlessATextFileIsNamed) {
    EXPECT_EQ(BriefingFileName("ABC", Language::English), "ABCE.TXT");
    EXPECT_EQ(BriefingFileName("abc", Language::German), "ABCD.TXT");
    EXPECT_EQ(BriefingFileName("abc.txt", Language::English), "ABC.TXT");
    EXPECT_EQ(BriefingFileName("", Language::German), "D.TXT");
    // A name that climbs out of the folder, names a subfolder with either slash or carries a drive
    // prefix gives no file name.
    for (const char* bad : {"../ABC", "..", "a/b", "a\\b", "C:x"}) {
        EXPECT_FALSE(BriefingFileName(bad, Language::German)) << bad;
    }
}

TEST(BriefingParseTest, ItemsInsideTheSectionOnly) {
    // Only the lines between the header and the next line starting with "//" count, so the title
    // before the header and the language after the comment are ignored. An item and its value may
    // be split by a tab or a space.
    const Lines lines{
        "[#TITLE] \"ignored before the section\"",
        "[IDENT BRIEFING]",
        "[#TITLE]\t\"Flow sensor\"",
        "[#IMAGEFILE] pic.jpg",
        "[#MEMO_L0]\t\"Label\"",
        "[#MEMO_R0]\t\"a\",\"\",\"b\",\"\",\"\"",
        "[#MEMO_R7] " + std::string(30, 'x') + std::string(30, ','),
        "// comment ends the section",
        "[#LANGUAGE] \"ignored\"",
    };
    Briefing b;
    ASSERT_TRUE(ParseBriefing(lines, b));
    EXPECT_EQ(b.title, "Flow sensor");
    EXPECT_EQ(b.imageFile, "pic.jpg");
    EXPECT_EQ(b.language, "");
    EXPECT_EQ(b.left[0], Lines{"Label"});
    // Empty values at the end of a memo are dropped; those between other values are kept.
    EXPECT_EQ(b.right[0], (Lines{"a", "", "b"}));
    // Thirty unquoted x's and thirty commas give one value, since every empty value after it is
    // trailing.
    EXPECT_EQ(b.right[7], Lines{std::string(30, 'x')});
    Briefing none;
    // Without the section header nothing counts, and the parse fails.
    EXPECT_FALSE(ParseBriefing({"[#TITLE] x"}, none));
}

// The export writes under the upper-cased textFile name with CRLF line ends; reading it back keeps
// at most 21 lines of a memo and no trailing empty lines.
TEST_F(BriefingTest, ExportReadsBackAndKeepsAtMost21Lines) {
    Briefing b;
    b.title = "Title with \"quotes\"";
    b.textFile = "brief.txt";
    b.language = "Deutsch";
    b.imageFile = "PIC.JPG";
    b.left[2] = {"Größe"};
    for (int i = 0; i < 25; ++i) {
        b.right[2].push_back("line " + std::to_string(i));
    }
    b.right[3] = {"x", "", ""};
    std::filesystem::create_directories(home_.path() / "IMG_SRC");
    ASSERT_TRUE(ExportBriefing(home_.path(), b, texts_, reporter_));
    EXPECT_EQ(LastLine(), "Text-Export: okay, has been done successfully");
    const std::string bytes = home_.Read("IMG_SRC/BRIEF.TXT");
    // Quotes inside a quoted value are written doubled.
    EXPECT_TRUE(
        bytes.starts_with("[IDENT BRIEFING]\r\n[#TITLE]\t\"Title with \"\"quotes\"\"\"\r\n"));
    EXPECT_NE(bytes.find("[#MEMO_R3]\t\"x\"\r\n"), std::string::npos);
    // The empty memo R7 is still written as its item, a tab and no value, and a blank line closes
    // the file.
    EXPECT_TRUE(bytes.ends_with("[#MEMO_R7]\t\r\n\r\n"));

    // ReadBriefing looks in IMG, not IMG_SRC, so the exported folder is renamed to read it back.
    std::filesystem::rename(home_.path() / "IMG_SRC", home_.path() / "IMG");
    Briefing back;
    // "Brief.txt" is upper-cased to BRIEF.TXT, the file just written.
    ASSERT_TRUE(ReadBriefing(home_.path(), "Brief.txt", Language::English, back, reporter_));
    Briefing expected = b;
    expected.right[2].resize(21);
    expected.right[3] = {"x"};
    // Every other field, the umlaut line included, comes back as exported.
    EXPECT_EQ(back, expected);
}

// A failed read clears the briefing it was handed and reports the file name it looked for.
TEST_F(BriefingTest, ReadReportsAMissingFileOrARefusedName) {
    Briefing b;
    b.title = "old";
    EXPECT_FALSE(ReadBriefing(home_.path(), "ABC", Language::English, b, reporter_));
    EXPECT_EQ(LastLine(), "Fehler beim Lesen aus Konfigurationsdatei: ABCE.TXT");
    // Not just the title: the whole briefing is back to its defaults.
    EXPECT_EQ(b, Briefing{});
    // This file sits one level above IMG, where "../secret.txt" would reach it from IMG.
    home_.Write("secret.txt", "[IDENT BRIEFING]\n[#TITLE] secret\n");
    EXPECT_FALSE(
        ReadBriefing(home_.path() / "IMG", "../secret.txt", Language::English, b, reporter_));
    // The refused name reads nothing, so the title stays empty.
    EXPECT_EQ(b.title, "");
    b.textFile = "..";
    EXPECT_FALSE(ExportBriefing(home_.path(), b, texts_, reporter_));
}

// Unlike reading, export accepts names with folders. It keeps only the last part, upper-cases it,
// adds ".TXT" when there is no extension ("C:\\IMG\\drive" becomes DRIVE.TXT) and writes into
// IMG_SRC. Names whose last part is ".." are refused.
TEST_F(BriefingTest, ExportTakesTheFileNamePartAndWritesIntoImgSrcOnly) {
    std::filesystem::create_directories(home_.path() / "IMG_SRC");
    const struct {
        std::string_view named;
        std::string_view written;
    } cases[] = {
        {"../../escape.txt", "ESCAPE.TXT"}, {"..\\..\\win.txt", "WIN.TXT"},
        {"C:\\IMG\\drive", "DRIVE.TXT"},    {"sub/inner.txt", "INNER.TXT"},
        {"/etc/abs.txt", "ABS.TXT"},
    };
    for (const auto& c : cases) {
        Briefing b;
        b.title = "t";
        b.textFile = c.named;
        EXPECT_TRUE(ExportBriefing(home_.path(), b, texts_, reporter_)) << c.named;
        EXPECT_TRUE(std::filesystem::exists(home_.path() / "IMG_SRC" / c.written)) << c.named;
    }
    // Nothing was written beside the home folder under either case of the name.
    EXPECT_FALSE(std::filesystem::exists(home_.path().parent_path() / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(home_.path().parent_path() / "ESCAPE.TXT"));
    for (std::string_view refused : {"..", "a/.."}) {
        Briefing b;
        b.textFile = refused;
        EXPECT_FALSE(ExportBriefing(home_.path(), b, texts_, reporter_)) << refused;
    }
}

// LayoutBriefing gives both memos of a pair the height of the longer one, at 15 pixels per line.
// Each pair starts one pixel above the end of the pair before.
TEST_F(BriefingTest, LayoutStacksThePairsByTheirLineCounts) {
    BriefingLayout layout = InitialBriefingLayout(300);
    EXPECT_EQ(layout.left[1], (MemoGeometry{-1, 205, 70, 10}));
    EXPECT_EQ(layout.right[1], (MemoGeometry{68, 205, 231, 10}));

    Briefing b;
    LayoutBriefing(b, home_.path(), layout);
    // An empty briefing shows the not-available note, no image and a panel 195 high.
    EXPECT_TRUE(layout.showNotAvailable);
    EXPECT_FALSE(layout.showImage);
    EXPECT_EQ(layout.panelHeight, 195);

    b.title = "T";
    b.left[0] = {"a", "b", "c"};
    b.right[0] = {"1", "2", "3", "4", "5"};
    b.right[1] = {"x"};
    LayoutBriefing(b, home_.path(), layout);
    // Three left lines and five right lines: the pair takes the larger count, 5 × 15 = 75.
    EXPECT_EQ(layout.left[0].height, 75);
    EXPECT_EQ(layout.right[0].height, 75);
    // Pair 0 starts at 190 and is 75 high, so pair 1 starts at 190 + 75 − 1 = 264.
    EXPECT_EQ(layout.left[1].top, 190 + 74);
    // Pair 1 holds one line, 15 high, so pair 2 starts at 264 + 15 − 1 = 278.
    EXPECT_EQ(layout.right[2].top, 264 + 15 - 1);
    // Empty pairs have no height but still overlap by one pixel.
    EXPECT_EQ(layout.right[7].top, 278 - 5);
    // The panel height is the last pair's top plus 5: 273 + 5.
    EXPECT_EQ(layout.panelHeight, 273 + 5);
    EXPECT_FALSE(layout.showImage);

    // Ten lines in every left memo would need 8 × 150 pixels, more than the panel may grow.
    for (auto& memo : b.left) {
        memo.assign(10, "line");
    }
    LayoutBriefing(b, home_.path(), layout);
    EXPECT_EQ(layout.panelHeight, 521 + 5) << "held to the panel's limit";
}

// Each shipped briefing reads in both languages, has a title and names a picture that loads at 160
// × 120.
TEST_F(BriefingTest, ShippedBriefingsAndPicturesLoad) {
    for (const char* brief : {"KX00", "KX04", "PN51"}) {
        for (Language language : {Language::German, Language::English}) {
            Briefing b;
            ASSERT_TRUE(ReadBriefing(kData, brief, language, b, reporter_)) << brief;
            EXPECT_FALSE(b.title.empty());
            BriefingLayout layout = InitialBriefingLayout();
            LayoutBriefing(b, kData, layout);
            ASSERT_TRUE(layout.showImage) << b.imageFile;
            EXPECT_EQ(layout.picture->width, 160);
            EXPECT_EQ(layout.picture->height, 120);
        }
    }
}

// Pictures come out as three bytes per pixel, top row first. Anything that cannot be decoded gives
// no picture.
TEST(PictureTest, DecodesJpegAndBitmapsAndRefusesOthers) {
    const auto jpeg = LoadPicture(kData / "IMG" / "KX04.JPG");
    ASSERT_TRUE(jpeg);
    ASSERT_EQ(jpeg->pixels.size(), 160u * 120 * 3);
    const auto bmp = LoadPicture(kData / "IMG" / "PN51.BMP");
    ASSERT_TRUE(bmp);
    // The bitmap is stored bottom-up; the top-left pixel is the background.
    EXPECT_EQ(bmp->pixels[0], 245);
    EXPECT_EQ(bmp->pixels[1], 245);
    EXPECT_EQ(bmp->pixels[2], 240);

    // A 2 x 2 palette bitmap of 4 bits, top-down.
    std::vector<std::uint8_t> b(14 + 40 + 16 * 4 + 8, 0);
    // Writes v as size little-endian bytes starting at offset at.
    const auto put = [&](std::size_t at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    b[0] = 'B';
    b[1] = 'M';
    // Pixel data follows the 14-byte file header, the 40-byte info header and 16 palette entries
    // of 4 bytes: 118.
    put(10, 14 + 40 + 64, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    // A height of −2 marks the rows as stored top-down.
    put(22, static_cast<std::uint32_t>(-2), 4);
    // One plane, then 4 bits per pixel.
    put(26, 1, 2);
    put(28, 4, 2);
    put(14 + 40 + 4, 0x00112233, 4); // colour 1: R 11, G 22, B 33
    b[14 + 40 + 64] = 0x10;          // row 0: colour 1, colour 0
    const auto small = DecodeBmp(b);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixels[0], 0x11);
    EXPECT_EQ(small->pixels[2], 0x33);
    // The second pixel, from the low nibble, is colour 0, whose palette entry is all zero.
    EXPECT_EQ(small->pixels[3], 0x00);
    // Cutting five bytes leaves 3 of the 8 bytes that two 4-byte rows need.
    b.resize(b.size() - 5);
    EXPECT_FALSE(DecodeBmp(b)) << "pixel rows cut off";

    // Begins with the JPEG start marker but holds no image, so it is refused.
    const std::vector<std::uint8_t> junk{0xFF, 0xD8, 0xFF, 0x00, 0x12};
    EXPECT_FALSE(DecodePicture(junk));
    EXPECT_FALSE(DecodePicture(std::vector<std::uint8_t>{'G', 'I', 'F'}));
    EXPECT_FALSE(LoadPicture(kData / "IMG" / "none.jpg"));
}

// CopyBriefingFiles copies the texts and picture named by the type entries from IMG_SRC to IMG,
// never overwriting an existing file. CopyParDefFiles copies parameter files from PARDEF_SRC to
// PARDEF by their name part. ClearDirectory deletes a folder's files but keeps its subfolders.
TEST_F(BriefingTest, CopyNeverReplacesAndClearEmpties) {
    SensorTypeTable table;
    ResetTypeTable(table);
    table[0].Show = 1;
    table[0].Menu = 11;
    table[0].Brief = "kx04";
    table[0].ParDef = "p1.hex";
    table[1] = table[0];
    table[1].Menu = 12; // a header: not copied
    table[1].ParDef = "header.hex";
    table[2] = table[0];
    // A folder part that would leave PARDEF_SRC.
    table[2].ParDef = "../escape.hex";
    // create_directories does nothing once IMG_SRC exists, so repeating it per file is harmless.
    for (const char* name : {"KX04D.TXT", "KX04E.TXT", "KX04.JPG"}) {
        std::filesystem::create_directories(home_.path() / "IMG_SRC");
        std::filesystem::copy_file(kData / "IMG" / name, home_.path() / "IMG_SRC" / name);
    }
    // An IMG file that must survive the copy unchanged.
    home_.Write("IMG/KX04E.TXT", "already there");
    home_.Write("PARDEF_SRC/P1.HEX", "p1");
    home_.Write("PARDEF_SRC/HEADER.HEX", "h");
    // The file "../escape.hex" would reach from PARDEF_SRC.
    home_.Write("escape.hex", "e");
    std::filesystem::create_directories(home_.path() / "PARDEF");

    ASSERT_TRUE(CopyBriefingFiles(home_.path(), table, Language::German, reporter_));
    // The existing target keeps its content, although the messages still name it as copied.
    EXPECT_EQ(home_.Read("IMG/KX04E.TXT"), "already there");
    EXPECT_TRUE(std::filesystem::exists(home_.path() / "IMG/KX04D.TXT"));
    EXPECT_TRUE(std::filesystem::exists(home_.path() / "IMG/KX04.JPG"));
    const Lines& lines = reporter_.messages().lines();
    EXPECT_NE(std::ranges::find(lines, "kopiert: KX04E.TXT"), lines.end());

    ASSERT_TRUE(CopyParDefFiles(home_.path(), table, reporter_));
    EXPECT_EQ(home_.Read("PARDEF/P1.HEX"), "p1");
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "PARDEF/HEADER.HEX"));
    EXPECT_EQ(LastLine(), "Datei nicht gefunden: ESCAPE.HEX") << "the folder part is dropped";
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "PARDEF/ESCAPE.HEX"));

    std::filesystem::remove_all(home_.path() / "IMG");
    // With IMG gone, the copy cannot write and stops with an I/O error.
    EXPECT_FALSE(CopyBriefingFiles(home_.path(), table, Language::German, reporter_));
    EXPECT_EQ(LastLine(), "Irgendein I/O-fehler, Abbruch") << "IMG is gone";

    std::filesystem::create_directories(home_.path() / "PARDEF" / "keep");
    ClearDirectory(home_.path(), "PARDEF", reporter_);
    // Each deleted file is reported, P1.HEX last.
    EXPECT_EQ(LastLine(), "Lösche: P1.HEX");
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "PARDEF/P1.HEX"));
    EXPECT_TRUE(std::filesystem::exists(home_.path() / "PARDEF/keep"));
    ClearDirectory(home_.path(), "PARDEF", reporter_);
    // The kept subfolder does not count, so the folder is reported empty.
    EXPECT_EQ(LastLine(), "Verzeichnis ist leer: PARDEF");
}

} // namespace
} // namespace flow
