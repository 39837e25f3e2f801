/*
 * Pins down the main and test text tables of Texts in German and English. Rows of kKnownTexts and
 * kKnownBeginnings name a table, id, language and expected wording. Each row is looked up through
 * a fresh Texts and compared, with SCOPED_TRACE naming the row on failure. Other tests sweep every
 * id of both tables for range handling and line breaks. ParseQuotedCommaText, a parser of these
 * tests that is checked on its own first, then verifies that every quoted item list is well
 * formed, equally long in both languages and of the length listed in kListSizes.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flow {
namespace {

// Chooses the lookup a row goes through: Main uses LangText, Test uses LangTestText.
enum class Table { Main, Test };

// Constructs a new Texts per call, so every lookup depends only on the language passed in and
// never on an earlier setLanguage.
std::string Lookup(Table table, int id, Language language) {
    const Texts texts(language);
    return table == Table::Main ? texts.LangText(id) : texts.LangTestText(id);
}

// Any language other than German is labelled English; the label only appears in failure messages.
std::string_view Name(Language language) {
    return language == Language::German ? "German" : "English";
}

// The two languages that every per-language check loops over.
constexpr Language kLanguages[] = {Language::German, Language::English};

// One expected entry. text is a string_view because every row is a literal in a constexpr table,
// and EXPECT_EQ against the looked-up std::string compares contents.
struct KnownText {
    Table table;
    int id;
    Language language;
    // Expected wording, compared exactly for kKnownTexts and only as a prefix for
    // kKnownBeginnings.
    std::string_view text;
};

// Short aliases keep each table row on one line.
constexpr Language De = Language::German;
constexpr Language En = Language::English;

// Texts whose exact wording the program's messages, files and dialogs depend on, including
// their trailing blanks, odd spellings and format specifiers.
// clang-format off
constexpr KnownText kKnownTexts[] = {
    {Table::Main, 0, En, "Monitor"},
    {Table::Main, 1, En, "Monitor for Flow Sensor Type "},
    {Table::Main, 1, De, "Monitor für Flow-Sensor Typ "},
    {Table::Main, 10, En, "START"},
    {Table::Main, 12, En, "STOP"},
    {Table::Main, 14, En, "RESET USB"},
    {Table::Main, 16, En, "RESET"},
    {Table::Main, 20, En, "IDENT"},
    {Table::Main, 22, En, "CLEAR"},
    {Table::Main, 24, En, "MONITOR"},
    {Table::Main, 26, En, "CLOSE"},
    {Table::Main, 28, En, "AUTO"},
    {Table::Main, 29, En, "Adjustment to zero automatically by sensor itself"},
    {Table::Main, 32, En, "Read"},
    {Table::Main, 32, De, "Lesen"},
    {Table::Main, 33, De, "lesen der Parameter aus dem Sensor"},
    {Table::Main, 34, En, "Write"},
    {Table::Main, 34, De, "Schreiben"},
    {Table::Main, 35, De, "schreiben der Parameter in den Sensor"},
    {Table::Main, 36, En, "Standard"},
    {Table::Main, 38, En, "RESET VOL"},
    {Table::Main, 40, En, "SET"},
    {Table::Main, 41, En, "Set offset with .. "},
    {Table::Main, 42, En, "Verify"},
    {Table::Main, 42, De, "Vergleichen"},
    {Table::Main, 44, En, "GET"},
    {Table::Main, 45, En, "read zero offset"},
    {Table::Main, 46, En, "Power"},
    {Table::Main, 47, En, "Switch On/ Off Power Supply for Sensor"},
    {Table::Main, 48, En, "REL"},
    {Table::Main, 49, En, "move zero offset with .."},
    {Table::Main, 50, En, "File"},
    {Table::Main, 51, En, "Export Excel"},
    {Table::Main, 52, En, "Export Text"},
    {Table::Main, 53, En, "Import Excel"},
    {Table::Main, 54, En, "Import Text"},
    {Table::Main, 55, En, "End of Programm"},
    {Table::Main, 56, En, "Measuring"},
    {Table::Main, 57, En, "START"},
    {Table::Main, 58, En, "STOP"},
    {Table::Main, 59, En, "Reset Volume"},
    {Table::Main, 60, En, "Restart Sensor"},
    {Table::Main, 61, En, "Log File"},
    {Table::Main, 62, En, "View"},
    {Table::Main, 63, En, "Refresh"},
    {Table::Main, 64, En, "Change Mode"},
    {Table::Main, 65, En, "Interface"},
    {Table::Main, 66, En, "Select Interface"},
    {Table::Main, 67, En, "Reset USB"},
    {Table::Main, 68, En, "Options"},
    {Table::Main, 69, En, "Language"},
    {Table::Main, 70, En, "Deutsch/ German"},
    {Table::Main, 71, En, "Englisch/ English"},
    {Table::Main, 72, En, "Version"},
    {Table::Main, 73, En, "Test for Calibration"},
    {Table::Main, 74, En, "Boot Mode"},
    {Table::Main, 76, En, "Download"},
    {Table::Main, 77, En, " Cycle"},
    {Table::Main, 78, En, " Cycles"},
    {Table::Main, 79, En, "Messages"},
    {Table::Main, 80, En, "Data Overflow"},
    {Table::Main, 81, En, "Stop Measuring"},
    {Table::Main, 82, En, "Roll over"},
    {Table::Main, 83, En, "Restart Measuring"},
    {Table::Main, 84, En, "Show Measuring Values"},
    {Table::Main, 85, En, "Flow 1"},
    {Table::Main, 86, En, "Temperature"},
    {Table::Main, 90, En, "Standard Deviation"},
    {Table::Main, 92, En, "Flow 2"},
    {Table::Main, 95, En, "Diagram"},
    {Table::Main, 99, En, R"~("10 ms","20 ms","50 ms","100 ms","200 ms","500 ms","1 s","2 s","5 s","10 s","20 s","1 min")~"},
    {Table::Main, 103, En, "Zero Point autom."},
    {Table::Main, 104, En, "Flow"},
    {Table::Main, 105, En, "StDev [ps]"},
    {Table::Main, 106, En, "Error"},
    {Table::Main, 107, En, "Unit for Flow"},
    {Table::Main, 108, En, "Help"},
    {Table::Main, 109, En, "Documents"},
    {Table::Main, 118, En, "incl. Calibration Values"},
    {Table::Main, 118, De, "inkl. Kalibrierwerte"},
    {Table::Main, 119, En, "Calibration values included during writing/ reading/ verifying"},
    {Table::Main, 124, En, "Open"},
    {Table::Main, 125, En, "Load Parameters from File"},
    {Table::Main, 126, En, "Save"},
    {Table::Main, 127, En, "Save Parameters in File"},
    {Table::Main, 132, En, "Positive"},
    {Table::Main, 133, En, "Negative"},
    {Table::Main, 134, En, R"~("Flow Meas","Flow Real")~"},
    {Table::Main, 137, En, "Flow, 0.. "},
    {Table::Main, 140, En, "The Value in Menu: View -> Diagram -> Refresh -> Cycles is to high. \rMaybe a time out of interface could occur (max. 1s)."},
    {Table::Main, 141, En, "Settings in sensor will be overwitten now.\rContinue?"},
    {Table::Main, 142, En, "Settings in sensor, including CALIBRATION VALUES, will be overwitten now.\rContinue?"},
    {Table::Main, 148, En, "Sensor: Power on"},
    {Table::Main, 149, En, "Sensor: Power off"},
    {Table::Main, 155, En, R"~("1 (OFF)","2","4","8","16","32","64","125","250","500","1000","2000","4000","8000","16000")~"},
    {Table::Main, 161, En, R"~("Device Addr","Sensor ID","Series","Sub Type","Model","Software","Hardware","SN","Application","Parameters","Param. Size","Variables","M0Tab CH1","M0Tab CH2","Boot Loader","Boot Version","Boot Type","MCU Type")~"},
    {Table::Main, 170, En, "Type of sensor or version of firmware different from current settings of monitor!\rApply correct version?"},
    {Table::Main, 171, En, "Unknown Type: %2.2d / Subtype: %2.2d / Firmware: V%d.%2.2d / Model: %2.2d"},
    {Table::Main, 176, En, "Sorry, An image of sensor is not available"},
    {Table::Main, 177, En, "Scratch Pad"},
    {Table::Main, 178, En, "free text, max. 32 characters"},
    {Table::Main, 190, En, "Boot Mode"},
    {Table::Main, 192, En, "Ident"},
    {Table::Main, 193, En, "Ping"},
    {Table::Main, 194, En, "Restart"},
    {Table::Main, 196, En, "BATCH Download"},
    {Table::Main, 197, En, "Delete"},
    {Table::Main, 198, En, "Read"},
    {Table::Main, 199, En, "Verify"},
    {Table::Main, 200, En, "Write"},
    {Table::Main, 201, En, "Hex Import"},
    {Table::Main, 202, En, "Hex Export"},
    {Table::Main, 203, En, "Start Boot"},
    {Table::Main, 204, En, "Address Range"},
    {Table::Main, 205, En, "Boot Sector"},
    {Table::Main, 206, En, "Memory"},
    {Table::Main, 207, En, "Fast Programming"},
    {Table::Main, 207, De, "Reduz. Programmierung"},
    {Table::Main, 208, En, "Programming in range 0 .. 6FFF only"},
    {Table::Main, 210, En, "Open HEX File"},
    {Table::Main, 211, En, "Intel Hex (*.hex)|*.hex|All Files (*.*)|*.*"},
    {Table::Main, 211, De, "Intel Hex (*.hex)|*.hex|Alle Dateien (*.*)|*.*"},
    {Table::Main, 212, En, "Write HEX File"},
    {Table::Main, 213, En, "Inkompatible: Type %2.2d, Subtype %2.2d, Firmware V%d.%2.2d"},
    {Table::Main, 223, En, "Help ON"},
    {Table::Main, 224, En, "Help OFF"},
    {Table::Main, 250, En, "okay, has been done successfully"},
    {Table::Main, 250, De, "alles okay"},
    {Table::Main, 251, En, "No free interface COMx/ USB"},
    {Table::Main, 252, En, "Error during opening interface "},
    {Table::Main, 253, En, "Handle of interface not valid"},
    {Table::Main, 254, En, "Sending of frame failed!"},
    {Table::Main, 255, En, "No or uncompleted answer!"},
    {Table::Main, 256, En, "Address wrong"},
    {Table::Main, 257, En, "ACK wrong"},
    {Table::Main, 258, En, "Command wrong"},
    {Table::Main, 259, En, "Cancelled"},
    {Table::Main, 260, En, "Ping: "},
    {Table::Main, 261, En, "Auto Mode "},
    {Table::Main, 262, De, "FEHLER"},
    {Table::Main, 262, En, ""},
    {Table::Main, 263, En, "No data have been read from sensor!"},
    {Table::Main, 264, En, "Read data ..."},
    {Table::Main, 265, En, "Synchronize to StartByte..."},
    {Table::Main, 266, En, "Buffer Overflow ..."},
    {Table::Main, 267, En, "Data storage overfilled (32000 items), measuring cancelled"},
    {Table::Main, 268, En, "Restart: "},
    {Table::Main, 269, En, "Data storage overfilled (32000 items), data will be overwritten (roll over)"},
    {Table::Main, 270, En, "Data storage overfilled (32000 items), restart measuring"},
    {Table::Main, 271, En, "ERROR: Data not valid! \rReload new data or activate standard data!"},
    {Table::Main, 272, En, "Start Boot: "},
    {Table::Main, 273, En, "Lese Code: "},
    {Table::Main, 273, De, "Lese Code: "},
    {Table::Main, 274, En, "Checksum wrong"},
    {Table::Main, 275, En, "Read Parameters: "},
    {Table::Main, 276, En, "Erase Code: "},
    {Table::Main, 277, En, "Write Code: "},
    {Table::Main, 278, En, "Verify Code: "},
    {Table::Main, 279, En, "Write Parameters: "},
    {Table::Main, 283, En, "Type of sensor does not match file of parameters!"},
    {Table::Main, 284, En, "Measuring Data: "},
    {Table::Main, 285, En, "Write in File "},
    {Table::Main, 286, En, "File is write protected "},
    {Table::Main, 287, En, "Excel-Export: "},
    {Table::Main, 288, En, "I/O-Error occured "},
    {Table::Main, 289, En, "Excel-Import: "},
    {Table::Main, 290, En, "Read from file "},
    {Table::Main, 291, En, "Can´t find file "},
    {Table::Main, 292, En, "Can´t open file "},
    {Table::Main, 293, En, "Read data with failures"},
    {Table::Main, 294, En, "Text-Export: "},
    {Table::Main, 295, En, "Text-Import: "},
    {Table::Main, 296, En, "Export Parameters: "},
    {Table::Main, 297, En, "Import Parameters: "},
    {Table::Main, 298, En, "Format of file not valid"},
    {Table::Main, 299, En, "Address too high: %4.4x"},
    {Table::Main, 300, En, "Boot Ident: "},
    {Table::Main, 301, En, "SW-Type: %2.2x / Version: %2.2x / Boot-Address: %2.2x%2.2x / MCU-Type: %3d / Other: "},
    {Table::Main, 302, En, "from %4.4x to %4.4x, "},
    {Table::Main, 303, En, "Read SRAM: "},
    {Table::Main, 304, En, "Read EEPROM: "},
    {Table::Main, 305, En, "Illegal call! Check addresses!"},
    {Table::Main, 306, En, "Write SRAM: "},
    {Table::Main, 307, En, "Write EEPROM: "},
    {Table::Main, 308, En, "Erase SRAM: "},
    {Table::Main, 309, En, "Erase EEPROM: "},
    {Table::Main, 310, En, "Illegal call!"},
    {Table::Main, 311, En, "Verify SRAM: "},
    {Table::Main, 312, En, "Verify EEPROM: "},
    {Table::Main, 313, En, "Data not correct at address %4.4x"},
    {Table::Main, 316, En, "HEX-Import: "},
    {Table::Main, 317, En, "HEX-Export: "},
    {Table::Main, 318, En, "Read Configuration from File: "},
    {Table::Main, 319, En, "Error occured during reading from Configuration File: "},
    {Table::Main, 320, En, "Download: Hexfile loaded"},
    {Table::Main, 321, En, "Download: Code Memory cleared"},
    {Table::Main, 322, En, "Download: all Code Segments written"},
    {Table::Main, 323, En, "Download: all Code Segments verified"},
    {Table::Main, 324, En, "Download: Everything has been done succesfully. Congratulations!"},
    {Table::Main, 325, En, "Read data ..., CRC is wrong!"},
    {Table::Main, 326, En, "Reset Volume: "},
    {Table::Main, 328, En, "Write Ident: "},
    {Table::Main, 329, En, "please wait ..."},
    {Table::Main, 330, En, "REPORT"},
    {Table::Main, 331, En, "Filename: "},
    {Table::Main, 332, En, "recorded on: %s / Zeit: %s"},
    {Table::Main, 333, En, "Identification"},
    {Table::Main, 334, En, "Measuring Data"},
    {Table::Main, 335, En, "Type of sensor or version of firmware is inkompatibel with current setting of monitor\rPlease select correct device/ version (Menu/Option/Version..)!"},
    {Table::Main, 336, En, "Download: This HEX-file is likely a parameter file and not a correct file for downloading a firmware.\rAre you sure to continue?"},
    {Table::Main, 337, En, "Log File: "},
    {Table::Main, 338, En, "Verify Parameters: "},
    {Table::Main, 340, En, "Messages"},
    {Table::Main, 340, De, "Statusmeldungen"},
    {Table::Main, 341, En, "DEL: Delete Listbox\rESC: Close"},
    {Table::Main, 342, En, "There are more then 10000 messages in the status field. Please clear it!"},
    {Table::Main, 343, En, "Status field was cleared!"},
    {Table::Main, 412, En, R"~("OFF","Flow -> Current","Flow -> Pulse","Temperature -> Current","Signal Time -> Current")~"},
    {Table::Main, 420, En, "Flow min."},
    {Table::Main, 422, En, "Flow max."},
    {Table::Main, 444, En, "Test: Flow"},
    {Table::Main, 447, En, "OFF"},
    {Table::Main, 483, En, R"~("0 (OFF)","2","4","8","16","32","64")~"},
    {Table::Main, 484, En, "Output 1"},
    {Table::Main, 485, En, "Output 2"},
    {Table::Main, 489, En, R"~("Calculation of Deviation","Linearization of Flow","Calculation of Volume","Dynamic Expected Range","Averaging Flow","Cyclical Gain Test","neg. Volume","Volume + neg. Flow")~"},
    {Table::Main, 496, En, R"~("OFF","Temp. Media","Temp. Board")~"},
    {Table::Main, 497, En, R"~("Zero Calibration: L static")~"},
    {Table::Main, 506, En, R"~("2 MHz","4 MHz")~"},
    {Table::Main, 509, En, R"~("CH1","CH2","CH3","CH4")~"},
    {Table::Main, 510, En, "Zero Adjust: "},
    {Table::Main, 511, En, R"~("OFF","Flow -> Current","Test Current")~"},
    {Table::Main, 513, En, R"~("Dialog","Auto Type 1","Auto Type 2","Auto Type 3","Auto Type 4","Auto Type 5")~"},
    {Table::Main, 515, En, R"~("32µs","128µs","512µs","2048µs")~"},
    {Table::Main, 517, En, "Get Zero Offset: "},
    {Table::Main, 518, En, "No answer possible in auto serial mode"},
    {Table::Main, 532, En, "Fix Zero Adjust"},
    {Table::Main, 534, En, "Set Zero (autom.): "},
    {Table::Main, 535, En, "Set Zero (directly): "},
    {Table::Main, 538, En, R"~("OFF","Flow -> Frequency","Test Frequency")~"},
    {Table::Main, 539, En, "Current Output"},
    {Table::Main, 540, En, "Frequency Output"},
    {Table::Main, 552, En, "Flow at output of 0kHz, ± .."},
    {Table::Main, 555, En, R"~("fix L","fix H","Flow Switch","Volume Dosing")~"},
    {Table::Main, 566, En, R"~("???","0","0.5","1","1.5","2")~"},
    {Table::Main, 578, En, R"~("OFF","Flow Zero Adjust","Reset Volume","Restart")~"},
    {Table::Main, 581, En, "Flatness of flow is too high!"},
    {Table::Main, 582, En, "Flow is too high!"},
    {Table::Main, 583, En, "Error: Connected Interface Device doesn´t support this function!"},
    {Table::Main, 584, En, "USB: I/O Error"},
    {Table::Main, 590, En, "Max. Flow"},
    {Table::Main, 597, En, "EEPROM Writing Fault"},
    {Table::Main, 598, En, "Measuring error, no flow value available"},
    {Table::Main, 599, En, R"~("PNP","NPN","push pull")~"},
    {Table::Main, 600, En, "Test Input: "},
    {Table::Main, 601, En, "Read Cal: "},
    {Table::Main, 602, En, "Write Cal: "},
    {Table::Main, 605, En, "GET"},
    {Table::Main, 606, En, "SET"},
    {Table::Main, 607, En, "Test [mA]"},
    {Table::Main, 613, En, "Calculate expected Calibration Value Min (at Test Current 0.1mA resp. at Test Frequency 0.1kHz)"},
    {Table::Main, 615, En, "Test [kHz]"},
    {Table::Main, 618, En, "mA"},
    {Table::Main, 619, En, "kHz"},
    {Table::Main, 620, En, "ERROR: File with default values has not been found, load start settings."},
    {Table::Main, 621, En, "Creeping Flow Suppr."},
    {Table::Main, 627, En, "Monitor Settings"},
    {Table::Main, 631, En, "Transfer to Settings"},
    {Table::Main, 632, En, "Get from Settings"},
    {Table::Main, 640, En, R"~("Dialog","Auto Type 11")~"},
    // The integer form of the zero adjust report starts directly with the result.
    {Table::Main, 660, De, ""},
    {Table::Main, 660, En, ""},

    {Table::Test, 4, En, "START: Volume [ml]"},
    {Table::Test, 5, En, "START: Time [s]"},
    {Table::Test, 6, En, "STOP: Volume [ml]"},
    {Table::Test, 7, En, "STOP: Time [s]"},
    {Table::Test, 8, En, "DIFF: Volume [ml]"},
    {Table::Test, 9, En, "DIFF: Time [s]"},
    {Table::Test, 10, En, "--> Flow [ml/s]"},
    {Table::Test, 11, En, "START"},
    {Table::Test, 12, En, "Start measuring for calibration"},
    {Table::Test, 13, En, "STOP"},
    {Table::Test, 14, En, "Stop measuring for calibration"},
    {Table::Test, 15, En, "SAVE"},
    {Table::Test, 16, En, "Move table into clipboard"},
    {Table::Test, 17, En, "Measuring"},
    {Table::Test, 18, En, "MONITOR"},
    {Table::Test, 19, En, "back to monitor"},
    {Table::Test, 20, En, "automatically"},
    {Table::Test, 21, En, "Threshold [ml/s]"},
    {Table::Test, 24, En, R"~("0: Meas","1: Mx2","2: Mx3","3: Mx4","4: M10","5: --","6: --","7: Stop Flag")~"},
    {Table::Test, 28, En, "Set/ Reset"},
    {Table::Test, 29, En, "set, delete break points"},
    {Table::Test, 30, En, "Get"},
    {Table::Test, 31, En, "get break points"},
    {Table::Test, 32, En, "Read SRAM: "},
    {Table::Test, 33, En, "Set/ Reset Breaks: "},
    {Table::Test, 34, En, "Get Breaks: "},
    {Table::Test, 35, En, "Read Table"},
    {Table::Test, 37, En, "CH1 b"},
    {Table::Test, 38, En, "CH1 f"},
    {Table::Test, 39, En, "CH2 b"},
    {Table::Test, 40, En, "CH2 f"},
    {Table::Test, 41, En, "Scale, min. [µs]"},
    {Table::Test, 42, En, "Scale, max. [µs]"},
    {Table::Test, 47, De, "P11: Vorbereitung"},
};

// Longer texts whose opening words are fixed.
constexpr KnownText kKnownBeginnings[] = {
    {Table::Main, 172, En, "The software in sensor does not support a precise identification.\r"},
    {Table::Test, 23, En, "Breakpoints: \r"},
};
// clang-format on

std::string Describe(const KnownText& known) {
    // Builds a label such as main text 262 in German for SCOPED_TRACE, so a failing row inside a
    // loop can be told apart; the text field is not part of it.
    return std::string(known.table == Table::Main ? "main" : "test") + " text " +
           std::to_string(known.id) + " in " + std::string(Name(known.language));
}

// EXPECT_EQ, not ASSERT, lets every wrong row be reported in one run. The comparison is exact, so
// losing the trailing blank of the English main text 260, Ping: , fails just like a changed word.
TEST(Texts, KnownTextsMatchWordForWord) {
    for (const KnownText& known : kKnownTexts) {
        SCOPED_TRACE(Describe(known));
        EXPECT_EQ(Lookup(known.table, known.id, known.language), known.text);
    }
}

// Only the start is compared: the English main text 172 passes whatever follows its first sentence
// and the \r after it.
TEST(Texts, KnownBeginningsMatch) {
    for (const KnownText& known : kKnownBeginnings) {
        SCOPED_TRACE(Describe(known));
        EXPECT_TRUE(Lookup(known.table, known.id, known.language).starts_with(known.text));
    }
}

// The two languages differ in more than wording here: English has no text at all for id 262.
TEST(Texts, FailureSummaryIsGermanOnly) {
    EXPECT_EQ(Texts(Language::German).LangText(262), "FEHLER");
    EXPECT_EQ(Texts(Language::English).LangText(262), "");
}

// setLanguage changes an existing object in place: both tables switch, and language() reports the
// new value.
TEST(Texts, SwitchingTheLanguageSwitchesEveryLookup) {
    Texts texts(Language::English);
    EXPECT_EQ(texts.LangText(250), "okay, has been done successfully");
    EXPECT_EQ(texts.LangTestText(19), "back to monitor");
    texts.setLanguage(Language::German);
    EXPECT_EQ(texts.language(), Language::German);
    EXPECT_EQ(texts.LangText(250), "alles okay");
    EXPECT_EQ(texts.LangTestText(19), "zurück zum Monitor");
}

// Out-of-range ids yield empty text rather than failing, in both languages.
TEST(Texts, IdsOutsideTheTablesGiveEmptyText) {
    // Every range check runs once per language, with the language named in the trace.
    for (const Language language : kLanguages) {
        SCOPED_TRACE(Name(language));
        const Texts texts(language);
        // kMainTextCount itself is the first id past the end, so valid main ids run from 0 to
        // kMainTextCount - 1; -1 and -700 check the low side, 100000 a far overflow.
        for (const int id : {-1, -700, kMainTextCount, kMainTextCount + 1, 100000}) {
            EXPECT_EQ(texts.LangText(id), "") << "main id " << id;
        }
        // The test table follows the same rule, with kTestTextCount as its first invalid id.
        for (const int id : {-1, kTestTextCount, kTestTextCount + 1, 701}) {
            EXPECT_EQ(texts.LangTestText(id), "") << "test id " << id;
        }
    }
}

// Every id of both tables in both languages is scanned; a single \n anywhere fails, because these
// texts write a line break as a lone \r, as in main 140 and 141.
TEST(Texts, LineBreaksAreSingleCarriageReturns) {
    for (const Language language : kLanguages) {
        for (int id = 0; id < kMainTextCount; ++id) {
            // npos from find means the text has no \n at all; each failure message names the id
            // and language of the offending text.
            EXPECT_EQ(Lookup(Table::Main, id, language).find('\n'), std::string::npos)
                << "main text " << id << " in " << Name(language);
        }
        for (int id = 0; id < kTestTextCount; ++id) {
            EXPECT_EQ(Lookup(Table::Test, id, language).find('\n'), std::string::npos)
                << "test text " << id << " in " << Name(language);
        }
    }
}

// The items of a comma text such as "a","b, c","d": every item in double quotes (a doubled
// quote stands for one), items separated by single commas. Nothing for malformed text.
std::optional<std::vector<std::string>> ParseQuotedCommaText(std::string_view text) {
    // Items are collected here and returned only once the whole text has been consumed; every
    // earlier exit returns nullopt instead of a partial list.
    std::vector<std::string> items;
    std::size_t pos = 0;
    // Each outer pass reads one quoted item and then expects either the end of the text or a
    // comma.
    while (true) {
        // Every item must open with a quote. This check rejects an empty text, unquoted text such
        // as a, and a trailing comma as in "a",, where nothing follows the comma.
        if (pos >= text.size() || text[pos] != '"') {
            return std::nullopt;
        }
        // Skips the opening quote; item then gathers the characters up to the closing one.
        ++pos;
        std::string item;
        while (true) {
            // Reaching the end while inside quotes means the item was never closed, as in "a.
            if (pos >= text.size()) {
                return std::nullopt;
            }
            if (text[pos] == '"') {
                // Two quotes in a row inside an item stand for one literal quote and do not close
                // it: say ""hi"" becomes say "hi".
                if (pos + 1 < text.size() && text[pos + 1] == '"') {
                    item += '"';
                    pos += 2;
                    continue;
                }
                // A single quote closes the item. Its content is not checked, so "" yields one
                // empty item.
                ++pos;
                break;
            }
            // Any other character, commas and blanks included, joins the item verbatim, which is
            // how b, c stays one item.
            item += text[pos++];
        }
        items.push_back(std::move(item));
        // The text ending right after a closing quote completes the list; "a","b" thus gives two
        // items.
        if (pos == text.size()) {
            return items;
        }
        // Only a bare comma may follow an item, so a blank before it, as in "a" ,"b", or another
        // separator such as ; fails.
        if (text[pos] != ',') {
            return std::nullopt;
        }
        // Skips the comma; the next pass then demands a quote, which is what rejects a trailing
        // comma.
        ++pos;
    }
}

// The good case covers a comma inside quotes and doubled quotes; each bad input must give nullopt
// rather than a partial list.
TEST(Texts, CommaTextParserOfTheseTestsRejectsMalformedLists) {
    EXPECT_EQ(ParseQuotedCommaText(R"("a","b, c","say ""hi""")"),
              (std::vector<std::string>{"a", "b, c", "say \"hi\""}));
    // Each bad input fails at a different check: the empty text and a at the opening quote, "a at
    // the end inside quotes, "a", after the comma, and the last two at the separator.
    for (const std::string_view bad : {"", "a", R"("a)", R"("a",)", R"("a" ,"b")", R"("a";"b")"}) {
        EXPECT_FALSE(ParseQuotedCommaText(bad).has_value()) << bad;
    }
}

// Every text that opens with a quote is an item list; German and English must offer the same
// items in the same order, because controls store the index, not the words.
TEST(Texts, EveryItemListIsCommaTextWithTheSameCountInBothLanguages) {
    // Counts the texts treated as lists, so the final check can tell a real sweep from one that
    // found none.
    int lists = 0;
    for (const Table table : {Table::Main, Table::Test}) {
        // Each table is scanned over its own full id range.
        const int count = table == Table::Main ? kMainTextCount : kTestTextCount;
        for (int id = 0; id < count; ++id) {
            // Both languages are read for the same id so they can be compared as a pair.
            const std::string de = Lookup(table, id, Language::German);
            const std::string en = Lookup(table, id, Language::English);
            // A text counts as a list when either language opens with a quote, so a list in one
            // language paired with plain text in the other fails the parse below.
            if (!de.starts_with('"') && !en.starts_with('"')) {
                continue;
            }
            ++lists;
            // German with an empty text serves only as a label for the id; the trace reads German
            // even when the English side is the one that fails.
            SCOPED_TRACE(Describe({table, id, Language::German, {}}));
            const auto deItems = ParseQuotedCommaText(de);
            const auto enItems = ParseQuotedCommaText(en);
            // ASSERT ends this test at the first unparsable list, since the size comparison below
            // would otherwise read an empty optional.
            ASSERT_TRUE(deItems.has_value()) << de;
            ASSERT_TRUE(enItems.has_value()) << en;
            EXPECT_EQ(deItems->size(), enItems->size());
            // The parser accepts "" as an item, so empty items are ruled out separately here.
            for (const std::string& item : *deItems) {
                EXPECT_FALSE(item.empty());
            }
            for (const std::string& item : *enItems) {
                EXPECT_FALSE(item.empty());
            }
        }
    }
    // A floor of 20 keeps the sweep from passing vacuously when no text opens with a quote;
    // kListSizes alone names 21 lists.
    EXPECT_GE(lists, 20);
}

// Expected item count of one list, keyed by table and id.
struct ListSize {
    Table table;
    int id;
    std::size_t items;
};

// Item counts that the program relies on: selector indexes map to stored values and bits.
constexpr ListSize kListSizes[] = {
    {Table::Main, 99, 12},  // measuring intervals
    {Table::Main, 134, 2},  // linearisation grid header
    {Table::Main, 155, 15}, // averaging index 0..14
    {Table::Main, 161, 18}, // ident grid rows in manufacturer mode
    {Table::Main, 412, 5},  // output assignments 0..4
    {Table::Main, 483, 7},  // temperature averaging 0..6
    {Table::Main, 489, 8},  // bits of G_Config0
    {Table::Main, 496, 3},  // T_Config 0..2
    {Table::Main, 497, 1},  // bit 0 of G_Config1
    {Table::Main, 506, 2},  // burst frequency
    {Table::Main, 509, 4},  // channels CH1..CH4
    {Table::Main, 511, 3},  // current output assignments
    {Table::Main, 513, 6},  // dialog and auto types 1..5
    {Table::Main, 515, 4},  // TDC time-outs
    {Table::Main, 538, 3},  // frequency output assignments
    {Table::Main, 555, 4},  // switching output assignments
    {Table::Main, 566, 6},  // "???" and exponents 0..2
    {Table::Main, 578, 4},  // control input assignments
    {Table::Main, 599, 3},  // switching output types
    {Table::Main, 640, 2},  // dialog and auto type 11
    {Table::Test, 24, 8},   // breakpoint bits
};

// Each list is checked in both languages, so a count that is wrong in only one language is
// reported for that language.
TEST(Texts, ItemListsHoldTheExpectedNumberOfItems) {
    for (const ListSize& list : kListSizes) {
        for (const Language language : kLanguages) {
            SCOPED_TRACE(Describe({list.table, list.id, language, {}}));
            const auto items = ParseQuotedCommaText(Lookup(list.table, list.id, language));
            // An unparsable list ends the test here, before a size is read from an empty optional.
            ASSERT_TRUE(items.has_value());
            EXPECT_EQ(items->size(), list.items);
        }
    }
}

// Spot-checks the English interval list at both ends and at index 3, where 100 ms sits after 10
// ms, 20 ms and 50 ms.
TEST(Texts, MeasuringIntervalsReadAsExpected) {
    // ParseQuotedCommaText strips the quotes, so the items are compared as bare words.
    const auto items = ParseQuotedCommaText(Texts(Language::English).LangText(99));
    ASSERT_TRUE(items.has_value());
    // Asserting the size first keeps the reads at index 3 and back() within the list.
    ASSERT_EQ(items->size(), 12u);
    EXPECT_EQ(items->front(), "10 ms");
    EXPECT_EQ((*items)[3], "100 ms");
    EXPECT_EQ(items->back(), "1 min");
}

} // namespace
} // namespace flow
