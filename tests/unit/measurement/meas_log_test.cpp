/*
 * Tests the measurement log and the tab-separated text export and import, working against a
 * MeasStore held in a StoreBench. The fixture fixes the log clock and the sensor header. It
 * scripts the file chooser into a temporary directory and opens logs the way START does, so the
 * header block, the title lines and the 12-character cells can be compared line by line. Records
 * go in through StoreBench::Add and reach the log file only when FlushLog ends the step. Failures
 * are provoked by replacing the file with a directory, with /dev/full or by imposing a size limit.
 * The import tests read exported files, logs and hand-written tables back into a fresh bench and
 * compare records and rows.
 */
#include "meas_test_support.h"

#include "file_size_limit.h"
#include "german_locale.h"
#include "measurement/text_export.h"
#include "scripted_file_chooser.h"

#include <regex>

namespace flow {
namespace {

using test::FileLines;
using test::StoreBench;
using test::TempDir;

// Builds a record with only flow set and a timestamp of day 45000 plus a quarter, so its time cell
// reads 06:00:00.
MeasRecord At(int flow) {
    MeasRecord r;
    r.flow = flow;
    r.timeStamp = 45000.25;
    return r;
}

class MeasLogTest : public ::testing::Test {
protected:
    // The clock's fraction of 0.5 of a day gives the header time 12:00:00, and the two header
    // strings come back as the Sensor and Firmware lines of every log.
    MeasLogTest() {
        b_.store.log().setClock([] { return 45000.5; });
        b_.store.log().setHeaderInfo({"v250", "V2.50"});
    }

    // Starts a log the way START does.
    bool NewLog(const std::string& name, int headerType) {
        // The header type is set first so that row 0 holds the titles ExportLogNew writes under
        // the header block. The chooser answers with a path without .txt, and the log decides the
        // extension.
        b_.store.SetHeader(headerType);
        chooser_.Script(dir_.path() / name);
        b_.store.log().setLogging(true);
        return b_.store.log().ExportLogNew(chooser_, b_.store.row(0));
    }

    // A failure switched logging off with a message that names the file and the system's
    // reason; the store goes on.
    void ExpectSwitchedOffAndStoring(const std::string& file, const std::string& reason) {
        EXPECT_FALSE(b_.store.log().logging());
        EXPECT_TRUE(b_.store.log().fileName().empty());
        EXPECT_EQ(b_.reporter.messages().lines().back(),
                  "Log File: File is write protected " + file + " (" + reason + ")");
        // The index moving on by exactly one shows that the record was still stored while the log
        // was off.
        const int next = b_.store.index() + 1;
        b_.Add(At(9));
        EXPECT_EQ(b_.store.index(), next);
    }

    // The lines of a log once the measurement step that stored its records has ended.
    std::vector<std::string> LogLines(const std::string& name) {
        b_.store.FlushLog();
        return FileLines(dir_.path() / name);
    }

    // dir_ is declared before b_ and chooser_, so it is built first and destroyed last.
    TempDir dir_;
    StoreBench b_;
    test::ScriptedFileChooser chooser_;
};

TEST_F(MeasLogTest, HeaderBlockAndTypeThreeLines) {
    // The 12 lines are nine header lines (0 to 8), the title line and one line per record. Each
    // cell is padded or cut to 12 characters and followed by a tab.
    ASSERT_TRUE(NewLog("run", 3));
    const std::filesystem::path file = dir_.path() / "run.txt";
    EXPECT_EQ(b_.store.log().fileName(), file);
    b_.Add(At(123));
    b_.Add(At(-45));
    const std::vector<std::string> lines = LogLines("run.txt");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "REPORT");
    EXPECT_EQ(lines[1], "======");
    EXPECT_EQ(lines[2], "Filename: " + file.string());
    EXPECT_EQ(lines[3], "recorded on: 15.03.2023 / Zeit: 12:00:00");
    EXPECT_EQ(lines[4], "Dude Vavudov, Version: V2.50");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Sensor: v250");
    EXPECT_EQ(lines[7], "Firmware: V2.50");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "date        \ttime        \tflow        \t");
    // Every record line must be exactly three such 12-character cells.
    const std::regex threeCells("([^\t]{12}\t){3}");
    for (std::size_t i = 10; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], threeCells)) << lines[i];
    }
    // timeStamp 45000.25 gives 06:00:00. Flow 123 is right-aligned in 8 characters and then padded
    // to 12: five spaces, 123, four spaces.
    EXPECT_EQ(lines[10], "15.03.2023  \t06:00:00    \t     123    \t");
    // The file itself ends its lines with CR LF, while the lines compared above come without it.
    EXPECT_EQ(test::ReadFile(file).substr(0, 8), "REPORT\r\n");
}

TEST_F(MeasLogTest, NamesGetTxtUnlessTheyHoldItAnywhere) {
    // a.txt.bak holds .txt inside, so it is kept as typed; b.log gets .txt appended. The second
    // NewLog replaces the first log.
    ASSERT_TRUE(NewLog("a.txt.bak", 3));
    EXPECT_EQ(b_.store.log().fileName(), dir_.path() / "a.txt.bak");
    ASSERT_TRUE(NewLog("b.log", 3));
    EXPECT_EQ(b_.store.log().fileName(), dir_.path() / "b.log.txt");
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "b.log.txt"));
}

TEST_F(MeasLogTest, LongValuesAreCutToTwelveCharacters) {
    // A 16-character value keeps its first 12 characters; a short one is padded with spaces to 12.
    EXPECT_EQ(LogLine({"1234567890123456", "ab"}), "123456789012\tab          \t");
    // Empty cells inside a row keep the columns in place.
    EXPECT_EQ(LogLine({"a", "", "b"}), "a           \t            \tb           \t");
    // The µ of the source becomes a single byte in the file, so 11 spaces pad it to 12.
    EXPECT_EQ(LogLine({"µ"}), "\xB5           \t") << "written in the file's code page";
}

TEST_F(MeasLogTest, FailingAppendSwitchesLoggingOffAndTheStoreGoesOn) {
    ASSERT_TRUE(NewLog("gone", 3));
    // Removing the directory and putting a directory at the log's path makes the next append fail
    // with the system's Is a directory text.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path() / "gone.txt"); // a directory now
    b_.Add(At(1));
    ExpectSwitchedOffAndStoring("gone.txt", "Is a directory");
}

TEST_F(MeasLogTest, LinesOfAStepReachTheFileAtItsEndAndAFailingWriteSwitchesLoggingOff) {
    ASSERT_TRUE(NewLog("full", 3));
    const std::filesystem::path file = dir_.path() / "full.txt";
    b_.Add(At(1));
    b_.Add(At(2));
    // After two Adds without a flush, only the 9 header lines and the title line are in the file.
    EXPECT_EQ(FileLines(file).size(), 10u) << "header block and titles only";
    EXPECT_EQ(LogLines("full.txt").size(), 12u);

    // A device that takes the file but not its data, as a full disk does.
    b_.store.log().Close();
    std::filesystem::remove(file);
    // /dev/full can be opened, but every write to it fails with no space left, so the record fails
    // only when FlushLog writes it.
    std::filesystem::create_symlink("/dev/full", file);
    b_.Add(At(3));
    b_.store.FlushLog();
    ExpectSwitchedOffAndStoring("full.txt", "No space left on device");
}

TEST_F(MeasLogTest, AnAppendThatFailsHalfwayIsCutBackToTheLastWholeLine) {
    ASSERT_TRUE(NewLog("cut", 3));
    const std::filesystem::path file = dir_.path() / "cut.txt";
    b_.Add(At(1));
    ASSERT_EQ(LogLines("cut.txt").size(), 11u);
    const std::string before = test::ReadFile(file);
    {
        // Room for half of the next line only, as on a disk that fills up.
        const test::FileSizeLimit limit(before.size() + 20);
        b_.Add(At(2));
        b_.Add(At(3));
        b_.store.FlushLog();
    }
    // The file must equal its content before the step: the partial bytes are cut away.
    EXPECT_EQ(test::ReadFile(file), before);
    ExpectSwitchedOffAndStoring("cut.txt", "File too large");
}

TEST_F(MeasLogTest, ALogDeletedOrMovedAwayDuringARunIsBegunAgainUnderItsName) {
    ASSERT_TRUE(NewLog("run", 3));
    const std::filesystem::path file = dir_.path() / "run.txt";
    b_.Add(At(1));
    b_.store.FlushLog();
    std::filesystem::remove(file);
    b_.Add(At(2));
    // After deletion the log is begun again under its name with only the new record and no header
    // block: one line.
    EXPECT_EQ(LogLines("run.txt").size(), 1u);

    // Renaming moves the current file away. The next flush writes records 3 and 4 into a new
    // run.txt, while kept.txt keeps its one line and logging stays on.
    std::filesystem::rename(file, dir_.path() / "kept.txt");
    b_.Add(At(3));
    b_.Add(At(4));
    EXPECT_EQ(LogLines("run.txt").size(), 2u);
    EXPECT_EQ(FileLines(dir_.path() / "kept.txt").size(), 1u);
    EXPECT_TRUE(b_.store.log().logging());
}

TEST_F(MeasLogTest, CancelledDialogWithoutFileFailsAtTheFirstRecord) {
    b_.store.SetHeader(3);
    b_.store.log().setLogging(true);
    // With nothing scripted the chooser gives no file. ExportLogNew still returns true, and the
    // failure shows only when the first record is logged.
    EXPECT_TRUE(b_.store.log().ExportLogNew(chooser_, b_.store.row(0)));
    b_.Add(At(1));
    EXPECT_FALSE(b_.store.log().logging());
}

TEST_F(MeasLogTest, TestOfAMissingFileFails) {
    ASSERT_TRUE(NewLog("t", 3));
    // ExportLogTest checks that the log file is still there; its message names the file without
    // the directory.
    EXPECT_TRUE(b_.store.log().ExportLogTest());
    std::filesystem::remove(dir_.path() / "t.txt");
    EXPECT_FALSE(b_.store.log().ExportLogTest());
    EXPECT_EQ(b_.reporter.messages().lines().back(), "Log File: Can´t find file t.txt");
}

TEST_F(MeasLogTest, ChangedTitlesGoIntoTheLogBeforeTheirRecords) {
    ASSERT_TRUE(NewLog("eleven", 11));
    // Selecting variable 1 under type 11 changes the titles, so a second title line is written
    // before the first record. Nine header lines, the starting titles, the new titles and two
    // records make 13 lines.
    MeasRecord r = At(0);
    r.varNumber = {1};
    r.varValue = {77};
    b_.Add(r);
    b_.Add(r);
    const std::vector<std::string> lines = LogLines("eleven.txt");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10], "date        \ttime        \tstate       \tframe_seq   \tflow_uls    \t");
    // Four 13-character cells take the first 52 characters, leaving the flow_uls cell with 77
    // right-aligned in 8 and padded to 12.
    EXPECT_EQ(lines[11].substr(52), "      77    \t");
}

TEST_F(MeasLogTest, TextExportAndImportGiveTheSameRows) {
    b_.store.SetHeader(9);
    for (int i = 0; i < 20; ++i) {
        // Flows run from -700 to 1200, and state, io_flags and frame_seq vary per record, so a
        // lost or misread column shows.
        MeasRecord r = At(i * 100 - 700);
        r.io_flags = static_cast<std::uint8_t>(i * 7);
        r.state = static_cast<std::uint8_t>(0xA0 + i);
        r.vol = i * 1000;
        r.frame_seq = static_cast<std::uint8_t>(i);
        r.timeStamp = 45000.25 + i / 86400.0;
        b_.Add(r);
    }
    // Rows 0 to 20 are the title row and the 20 records.
    const std::vector<TableRow> before(&b_.store.row(0), &b_.store.row(21));
    ASSERT_TRUE(ExportText(b_.store, dir_.path() / "export", {"v250", "V2.50"}, 45000.5, b_.texts,
                           b_.reporter));
    const std::vector<std::string> lines = FileLines(dir_.path() / "export.txt");
    ASSERT_EQ(lines.size(), 9u + 21u);
    // The export writes all 26 columns whatever the header type, each 12 characters plus a tab.
    EXPECT_EQ(lines[9].size(), 26u * 13u) << "all 26 columns";

    StoreBench other;
    ASSERT_TRUE(ImportText(other.store, dir_.path() / "export.txt", other.texts, other.reporter));
    for (int r = 0; r <= 20; ++r) {
        EXPECT_EQ(other.store.row(r), before[static_cast<std::size_t>(r)]) << r;
    }
    EXPECT_TRUE(other.store.row(21).empty());
    // After import the write index rests on slot 19, the last record read, and each record is
    // valid and numbered from 0.
    EXPECT_EQ(other.store.index(), 19);
    for (int i = 0; i < 20; ++i) {
        const MeasRecord& a = b_.store.record(i);
        const MeasRecord& c = other.store.record(i);
        EXPECT_EQ(c.io_flags, a.io_flags) << "io_flags " << int(a.io_flags) << " comes back";
        EXPECT_EQ(c.state, a.state);
        EXPECT_EQ(c.flow, a.flow);
        EXPECT_EQ(c.vol, a.vol);
        EXPECT_EQ(c.frame_seq, a.frame_seq);
        EXPECT_NEAR(c.timeStamp, a.timeStamp, 1e-9);
        EXPECT_EQ(c.valid, 1);
        EXPECT_EQ(c.recordNumber, i);
    }
    EXPECT_EQ(other.reporter.messages().lines().back(),
              "Text-Import: okay, has been done successfully");
}

// Qt takes the locale from a German desktop's environment, where printf writes and strtod reads
// decimal commas; the table, the log and the export keep the point, and import reads it back.
TEST_F(MeasLogTest, NumbersKeepTheDecimalPointUnderAGermanLocale) {
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    ASSERT_TRUE(NewLog("run", 2));
    MeasRecord r = At(-250);
    r.temp_k = 91;
    b_.Add(r);
    // temp_k 91 shows as 22.75, a quarter of it; the check needs a decimal point, which must hold
    // under the German locale.
    EXPECT_NE(b_.store.row(1)[3].find("22.75"), std::string::npos) << b_.store.row(1)[3];
    const std::vector<std::string> log = LogLines("run.txt");
    ASSERT_EQ(log.size(), 11u);
    EXPECT_NE(log[10].find("22.75"), std::string::npos) << log[10];
    ASSERT_TRUE(ExportText(b_.store, dir_.path() / "export", {"v250", "V2.50"}, 45000.5, b_.texts,
                           b_.reporter));

    // Both the export and the log are read back, and each must give temp_k 91 and the same row.
    for (const char* file : {"export.txt", "run.txt"}) {
        SCOPED_TRACE(file);
        StoreBench other;
        ASSERT_TRUE(ImportText(other.store, dir_.path() / file, other.texts, other.reporter));
        EXPECT_EQ(other.store.record(0).temp_k, 91);
        EXPECT_EQ(other.store.row(1), b_.store.row(1));
    }
}

// Reads one record field as a number, for comparing records field by field.
struct Field {
    std::string_view name;
    // A plain function pointer, so the captureless lambda built in F converts to it.
    double (*get)(const MeasRecord&);
};

// Member is a pointer to a data member given as a template argument. The lambda reads it from any
// record and widens it to double, so fields of every type compare alike.
template <auto Member> Field F(std::string_view name) {
    return {name, [](const MeasRecord& r) { return static_cast<double>(r.*Member); }};
}

// A record whose shown fields tell a wrong base or a lost column apart: hexadecimal fields hold
// the letters A to F, `io_flags` is 10 and above.
MeasRecord Distinct(int i) {
    MeasRecord r = At(-700 + 97 * i);
    r.timeStamp = 45000.25 + i / 86400.0;
    r.temp_k = static_cast<std::int16_t>(93 + i);
    r.ferror = static_cast<std::uint8_t>(0xA0 + i);
    r.gerror = static_cast<std::uint8_t>(0x0B + i);
    r.fwarning = 0x1F;
    r.mode = 0xC3;
    r.time_b = 190500 + i;
    r.time_f = 190400 - i;
    r.fdev = 19 + i;
    r.vol = 1000 * i - 3;
    r.mtime = 62500 + i;
    r.daca = static_cast<std::uint16_t>(1 + i);
    r.dacb = 65535;
    r.curr1 = 400;
    r.curr2 = static_cast<std::uint16_t>(2000 + i);
    r.time_b_1 = 101 + i;
    r.time_f_1 = 102;
    r.time_b_2 = 103;
    r.time_f_2 = 104;
    r.time_b_3 = 105;
    r.time_f_3 = -106;
    r.tdiff = -7 - i;
    r.flow2 = 55 - i;
    r.ferror2 = 0xE1;
    r.io_flags = static_cast<std::uint8_t>(10 + 17 * i);
    r.state = static_cast<std::uint8_t>(0xA5 + i);
    r.frame_seq = static_cast<std::uint8_t>(i);
    r.flow_f = static_cast<float>(i * 0.5 - 3);
    r.vol_f = static_cast<float>(100.5 + i);
    // Type 11: the same values as variables.
    r.varNumber = {1, 65, 67, 66, 72, 69, 27, 73};
    r.varValue = {static_cast<std::uint32_t>(r.flow),
                  r.io_flags,
                  r.ferror,
                  r.gerror,
                  r.mode,
                  r.fwarning,
                  static_cast<std::uint32_t>(r.vol),
                  static_cast<std::uint32_t>(r.mtime)};
    return r;
}

TEST_F(MeasLogTest, TextRoundTripGivesTheSameRecordsForEveryHeaderType) {
    // Lists the fields each header type keeps through export and import, under the titles its
    // columns carry. Type 2 extends type 1's list.
    const std::vector<Field> oneAndTwo{
        F<&MeasRecord::flow>("flow"), F<&MeasRecord::temp_k>("temp_k"),
        F<&MeasRecord::ferror>("ferror"), F<&MeasRecord::gerror>("gerror")};
    std::vector<Field> two = oneAndTwo;
    for (const Field& f :
         {F<&MeasRecord::fwarning>("fwarning"), F<&MeasRecord::mode>("mode"),
          F<&MeasRecord::time_b>("time_b"), F<&MeasRecord::time_f>("time_f"),
          F<&MeasRecord::fdev>("fdev"), F<&MeasRecord::vol>("vol"), F<&MeasRecord::mtime>("mtime"),
          F<&MeasRecord::daca>("daca"), F<&MeasRecord::dacb>("dacb"),
          F<&MeasRecord::curr1>("curr1"), F<&MeasRecord::curr2>("curr2")}) {
        two.push_back(f);
    }
    const std::vector<std::pair<int, std::vector<Field>>> layouts{
        {1, oneAndTwo},
        {2, two},
        {3, {F<&MeasRecord::flow>("flow")}},
        {4,
         {F<&MeasRecord::flow>("flow"), F<&MeasRecord::time_b_1>("time_b_1"),
          F<&MeasRecord::time_f_1>("time_f_1"), F<&MeasRecord::time_b_2>("time_b_2"),
          F<&MeasRecord::time_f_2>("time_f_2"), F<&MeasRecord::time_b_3>("time_b_3"),
          F<&MeasRecord::time_f_3>("time_f_3"), F<&MeasRecord::tdiff>("tdiff"),
          F<&MeasRecord::fdev>("fdev"), F<&MeasRecord::ferror>("ferror1"),
          F<&MeasRecord::gerror>("gerror"), F<&MeasRecord::dacb>("dacb")}},
        {5,
         {F<&MeasRecord::flow>("flow1"), F<&MeasRecord::flow2>("flow2"),
          F<&MeasRecord::ferror>("ferror1"), F<&MeasRecord::ferror2>("ferror2"),
          F<&MeasRecord::gerror>("gerror")}},
        {9,
         {F<&MeasRecord::state>("state"), F<&MeasRecord::io_flags>("io_flags"),
          F<&MeasRecord::flow>("flow"), F<&MeasRecord::vol>("vol"),
          F<&MeasRecord::frame_seq>("frame_seq")}},
        {10,
         {F<&MeasRecord::state>("state"), F<&MeasRecord::io_flags>("io_flags"),
          F<&MeasRecord::flow_f>("flow_f"), F<&MeasRecord::vol_f>("vol_f"),
          F<&MeasRecord::frame_seq>("frame_seq")}},
        {11,
         {F<&MeasRecord::state>("state"), F<&MeasRecord::frame_seq>("frame_seq"),
          F<&MeasRecord::flow>("flow_uls"), F<&MeasRecord::io_flags>("io_flags"),
          F<&MeasRecord::ferror>("ferror"), F<&MeasRecord::gerror>("gerror"),
          F<&MeasRecord::mode>("mode"), F<&MeasRecord::fwarning>("warning"),
          F<&MeasRecord::vol>("vol_ul"), F<&MeasRecord::mtime>("mtime")}},
    };
    // Each type gets fresh stores, so one round trip cannot leak into the next.
    for (const auto& [type, fields] : layouts) {
        StoreBench a;
        a.store.SetHeader(type);
        for (int i = 0; i < 12; ++i) {
            a.Add(Distinct(i));
        }
        const std::filesystem::path file = dir_.path() / ("type" + std::to_string(type));
        ASSERT_TRUE(ExportText(a.store, file, {"v250", "V2.50"}, 45000.5, a.texts, a.reporter));
        StoreBench b;
        // ExportText was given the path without an extension and wrote the file with .txt
        // appended.
        ASSERT_TRUE(ImportText(b.store, file.string() + ".txt", b.texts, b.reporter)) << type;
        ASSERT_EQ(b.store.row(0), a.store.row(0)) << type;
        for (int i = 0; i < 12; ++i) {
            EXPECT_NEAR(b.store.record(i).timeStamp, a.store.record(i).timeStamp, 1e-9);
            for (const Field& f : fields) {
                EXPECT_EQ(f.get(b.store.record(i)), f.get(a.store.record(i)))
                    << "type " << type << ", record " << i << ", " << f.name;
            }
        }
    }
}

TEST_F(MeasLogTest, ALogWithRepeatedTitlesImportsBlockByBlock) {
    ASSERT_TRUE(NewLog("runs", 11));
    // The sensor streams other variables than were selected: their titles follow in the log.
    MeasRecord a = At(77);
    a.varNumber = {1, 65};
    a.varValue = {77, 0x1C};
    b_.Add(a);
    b_.Add(a);
    // A run of another protocol type appended to the same log.
    b_.store.SetHeader(2);
    MeasRecord c = At(250);
    c.temp_k = 93;
    c.mtime = 62500;
    c.curr2 = 4;
    b_.Add(c);
    const std::vector<std::string> lines = LogLines("runs.txt");
    // Nine header lines, title lines at 9, 10 and 13, and records at 11, 12 and 14.
    ASSERT_EQ(lines.size(), 9u + 6u);
    ASSERT_EQ(lines[10].substr(0, 13), "date        \t");
    ASSERT_EQ(lines[13].substr(0, 13), "date        \t");

    StoreBench other;
    ASSERT_TRUE(ImportText(other.store, dir_.path() / "runs.txt", other.texts, other.reporter));
    EXPECT_EQ(other.reporter.messages().lines().back(),
              "Text-Import: okay, has been done successfully");
    EXPECT_EQ(other.store.record(0).valid, 0) << "a title row is no record";
    for (int i : {1, 2}) {
        EXPECT_EQ(other.store.record(i).valid, 1);
        EXPECT_EQ(other.store.record(i).flow, 77);
        EXPECT_EQ(other.store.record(i).io_flags, 0x1C);
    }
    EXPECT_EQ(other.store.record(3).valid, 0);
    const MeasRecord& last = other.store.record(4);
    EXPECT_EQ(last.flow, 250);
    EXPECT_EQ(last.temp_k, 93);
    EXPECT_EQ(last.mtime, 62500) << "a column beyond the first titles";
    EXPECT_EQ(last.curr2, 4);
    // Five lines after the first titles fill slots 0 to 4, and the write index rests on the last
    // one.
    EXPECT_EQ(other.store.index(), 4);
}

TEST_F(MeasLogTest, ALogImportsLikeAnExport) {
    ASSERT_TRUE(NewLog("log", 2));
    MeasRecord r = At(250);
    r.temp_k = 93;
    r.fwarning = 0x1F;
    r.mtime = 62500;
    b_.Add(r);
    b_.store.FlushLog();
    StoreBench other;
    ASSERT_TRUE(ImportText(other.store, dir_.path() / "log.txt", other.texts, other.reporter));
    // A type 2 log reads back with the same title row as the store that wrote it, and the write
    // index sits on its only record.
    EXPECT_EQ(other.store.row(0), b_.store.row(0));
    EXPECT_EQ(other.store.record(0).temp_k, 93);
    EXPECT_EQ(other.store.record(0).fwarning, 0x1F);
    EXPECT_EQ(other.store.record(0).mtime, 62500);
    EXPECT_EQ(other.store.index(), 0);
}

// Writes a file with the nine header lines and the given table lines.
std::filesystem::path TableFile(const TempDir& dir, const std::vector<std::string>& lines) {
    // The nine header lines stand in for the block a log or export begins with; import reads the
    // titles from the tenth line.
    const std::filesystem::path file = dir.path() / "table.txt";
    // Binary mode keeps the written line ends as plain LF.
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 9; ++i) {
        out << "header\n";
    }
    for (const std::string& line : lines) {
        out << line << "\n";
    }
    return file;
}

TEST_F(MeasLogTest, ImportConvertsByTitle) {
    const auto file = TableFile(dir_, {"flow_mlmin\ttemp_k\tstate\tflow_f\tunknown\tmode\t",
                                       "60\t23,5\tA5\t-2.5\tzzz\t0f\tdropped"});
    ASSERT_TRUE(ImportText(b_.store, file, b_.texts, b_.reporter));
    const MeasRecord& r = b_.store.record(0);
    // flow_mlmin and then flow_f both set flow, and the later column's -2.5 ends as -2.
    EXPECT_EQ(r.flow, -2) << "the last column wins";
    EXPECT_FLOAT_EQ(r.flow_f, -2.5F);
    // 23,5 is read with a decimal comma and stored as temp_k 94, four times the degrees.
    EXPECT_EQ(r.temp_k, 94);
    EXPECT_EQ(r.state, 0xA5);
    EXPECT_EQ(r.mode, 0x0F);
    // The unknown column keeps its cell, but the trailing cell without a title is dropped, leaving
    // 6 cells.
    EXPECT_EQ(b_.store.row(1).size(), 6u);

    const auto mlmin = TableFile(dir_, {"flow_mlmin\t", "60\t"});
    ASSERT_TRUE(ImportText(b_.store, mlmin, b_.texts, b_.reporter));
    // 60 ml/min is 1 ml/s, stored as flow 1000.
    EXPECT_EQ(b_.store.record(0).flow, 1000);
}

TEST_F(MeasLogTest, ALongFileFillsTheTableAndSaysHowMuchItRead) {
    std::vector<std::string> lines{"flow\t"};
    // One title line and 32100 data lines, more than the table can hold.
    for (int i = 0; i < 32100; ++i) {
        lines.push_back(std::to_string(i) + "\t");
    }
    const auto file = TableFile(dir_, lines);
    EXPECT_FALSE(ImportText(b_.store, file, b_.texts, b_.reporter));
    EXPECT_EQ(b_.reporter.messages().lines().back(),
              "Text-Import: only 31999 of 32100 rows were read, the table is full");
    // The table takes 31999 records, in slots 0 to 31998, and the import reports failure.
    EXPECT_EQ(b_.store.GetMaxItem(), 31999);
    EXPECT_EQ(b_.store.record(31998).flow, 31998);
}

TEST_F(MeasLogTest, ALineWithoutEndCostsNoMoreThanARow) {
    // A file of 8 MiB without a line end: the table keeps what a row of it can show.
    const auto wide = TableFile(dir_, {"flow\t", "5\t" + std::string(8 << 20, 'x') + "\t"});
    EXPECT_TRUE(ImportText(b_.store, wide, b_.texts, b_.reporter));
    EXPECT_LE(b_.store.row(1).size(), static_cast<std::size_t>(kTableColumns));
    EXPECT_LE(b_.store.row(1).back().size(), 4096u);
    EXPECT_EQ(b_.store.record(0).flow, 5);
}

TEST_F(MeasLogTest, UnreadableCellsAndMissingTitlesAreFailures) {
    // 12x is not a whole number and GG is not hex, so record 0 gets nothing. The next line still
    // reads, with 01 as gerror 1.
    const auto bad = TableFile(dir_, {"flow\tgerror\t", "12x\tGG\t", "5\t01\t"});
    EXPECT_FALSE(ImportText(b_.store, bad, b_.texts, b_.reporter));
    EXPECT_EQ(b_.reporter.messages().lines().back(), "Text-Import: Read data with failures");
    EXPECT_EQ(b_.store.record(0).flow, 0);
    EXPECT_EQ(b_.store.record(1).flow, 5);
    EXPECT_EQ(b_.store.record(1).gerror, 1);

    // An empty title line leaves nothing to match the cells against, so no record is read.
    const auto noTitles = TableFile(dir_, {"", "5\t"});
    EXPECT_FALSE(ImportText(b_.store, noTitles, b_.texts, b_.reporter));
    EXPECT_EQ(b_.store.record(0).valid, 0);

    const auto titlesOnly = TableFile(dir_, {"flow\t"});
    EXPECT_TRUE(ImportText(b_.store, titlesOnly, b_.texts, b_.reporter));
    EXPECT_EQ(b_.store.index(), 0) << "an empty table leaves the write index on slot 0";

    // A missing file fails, and its message names the file without the directory.
    EXPECT_FALSE(ImportText(b_.store, dir_.path() / "none.txt", b_.texts, b_.reporter));
    EXPECT_EQ(b_.reporter.messages().lines().back(), "Text-Import: Can´t find file none.txt");
}

} // namespace
} // namespace flow
