/*
 * UpdateIdent turns an IdentRecord, a type-table entry, the hardware names and texts into rows of
 * name, value and meaning, plus the scratch pad text and a test address. The manufacturer flag
 * chooses between 18 rows and 8; the read flag decides whether fields only a read fills are shown.
 * EditIdentCell and EditScratchPad carry grid and text edits back into the record, and
 * ScratchPadText reads the pad back. The fixture starts from a default record, built-in type 0 and
 * the built-in hardware names.
 */
#include "sensor/ident_view.h"

#include <gtest/gtest.h>

#include <set>

namespace flow {
namespace {

class IdentViewTest : public ::testing::Test {
protected:
    // The manufacturer view of a record taken as read, unless told otherwise.
    IdentView View(bool manufacturer = true) const {
        return UpdateIdent(record_, entry_, names_, texts_, manufacturer, true);
    }
    std::string Meaning(int row) const {
        return View().rows[static_cast<std::size_t>(row)].meaning;
    }

    IdentRecord record_;
    tSensorType entry_ = BuiltInType(0);
    HardwareNameList names_ = BuiltInHardwareNames();
    Texts texts_{Language::English};
};

TEST_F(IdentViewTest, RowsOfTheDefaultRecord) {
    const IdentView view = View();
    ASSERT_EQ(view.rows.size(), 18u);
    const std::string expected[18][3] = {
        {"Device Addr", "1", "#01"},
        {"Sensor ID", "255", "??????"},
        {"Series", "255", "??????"},
        {"Sub Type", "255", "??????"},
        {"Model", "255", "??????"},
        {"Software", "65535", "??????"},
        {"Hardware", "65535", "??????"},
        {"SN", "-1", "-00001"},
        {"Application", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"Parameters", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"Param. Size", "0000", "Size 0000"},
        {"Variables", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"M0Tab CH1", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"M0Tab CH2", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"Boot Loader", "FFFFFFFF", "Address: 0xFFFFFFFF"},
        {"Boot Version", "65535", "Version: 65535"},
        {"Boot Type", "255", "Type: 255"},
        {"MCU Type", "65535", "ATmega 65535"},
    };
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(view.rows[i].name, expected[i][0]) << i;
        EXPECT_EQ(view.rows[i].value, expected[i][1]) << i;
        EXPECT_EQ(view.rows[i].meaning, expected[i][2]) << i;
    }
    // An empty scratch pad shows as 32 spaces.
    EXPECT_EQ(view.scratchPad, std::string(32, ' '));
    EXPECT_EQ(view.testAddr1Text, "$FFFFFFFF");
    EXPECT_EQ(view.imageNotAvailable, "Sorry, An image of sensor is not available");

    const IdentView normal = View(false);
    // Without the manufacturer flag, only 8 rows are built.
    EXPECT_EQ(normal.rows.size(), 8u);
    EXPECT_EQ(
        UpdateIdent(record_, entry_, names_, Texts(Language::German), false, true).rows[0].name,
        "Geräteadr.");
}

TEST_F(IdentViewTest, FieldsNotYetReadShowNothing) {
    // Before a read: the type set the identity and an edit the serial number; every other field
    // still holds an unknown sensor's value.
    record_.SensorId = 19;
    record_.Series = 2;
    record_.SubType = 51;
    record_.Model = 0;
    record_.Software = 250;
    record_.SerialNo = 4711;
    const IdentView unread = UpdateIdent(record_, entry_, names_, texts_, true, false);
    // Only rows 1 to 5 and 7, the type's identity and the serial number, keep a value.
    const std::set<std::size_t> shown{1, 2, 3, 4, 5, 7};
    for (std::size_t i = 0; i < unread.rows.size(); ++i) {
        EXPECT_FALSE(unread.rows[i].name.empty()) << i;
        EXPECT_EQ(unread.rows[i].value.empty(), !shown.contains(i)) << i;
        if (!shown.contains(i)) {
            EXPECT_EQ(unread.rows[i].meaning, "") << i;
        }
    }
    EXPECT_EQ(unread.rows[7].value, "4711");

    // Read from a sensor, the same values are what it said.
    const IdentView read = UpdateIdent(record_, entry_, names_, texts_, true, true);
    // Taken as read, the other fields show the record's values again.
    EXPECT_EQ(read.rows[6].value, "65535");
    EXPECT_EQ(read.rows[0].value, "1");
}
TEST_F(IdentViewTest, MeaningsFollowTheEntry) {
    record_.DeviceAddr = 255;
    record_.SensorId = 35;
    record_.Series = 4;
    record_.SubType = 0;
    record_.Model = 0;
    record_.Software = 250;
    record_.Hardware = 31;
    record_.SerialNo = 65535;
    record_.M0TabCh1 = 0x4A0;
    entry_.TextM = "Model zero";
    EXPECT_EQ(Meaning(0), "????");
    EXPECT_EQ(Meaning(1), "Air Level Detector");
    EXPECT_EQ(Meaning(2), "OEM KX04.xx");
    EXPECT_EQ(Meaning(3), "KXxx.xx");
    EXPECT_EQ(Meaning(4), "Model zero");
    EXPECT_EQ(Meaning(5), "V02.50") << "the entry is V2.42";
    EXPECT_EQ(Meaning(6), "??????") << "hardware 31 shows name 0";
    EXPECT_EQ(Meaning(7), "????");
    EXPECT_EQ(View().rows[2].value, "04");
    EXPECT_EQ(View().testAddr1, 0x4A0);
    // The test address is M0TabCh1, written here with four hex digits; the default showed eight.
    EXPECT_EQ(View().testAddr1Text, "$04A0");
    record_.Software = 242;
    // With Software 242, the meaning takes the entry's own version form.
    EXPECT_EQ(Meaning(5), "V2.42");
    record_.Hardware = 8;
    EXPECT_EQ(Meaning(6), "Board KX04.50 Rev. 01 / ATmega644");
    record_.SubType = 3;
    EXPECT_EQ(Meaning(3), "??????");
}

TEST_F(IdentViewTest, EditingTheGridAndTheScratchPad) {
    // Spaces anywhere in a number are dropped, so " 2 0 " becomes 20.
    EXPECT_TRUE(EditIdentCell(record_, 1, " 2 0 "));
    EXPECT_EQ(record_.SensorId, 20);
    EXPECT_TRUE(EditIdentCell(record_, 4, "abc"));
    EXPECT_EQ(record_.Model, 255) << "not a number gives -1, cut to a byte";
    EXPECT_TRUE(EditIdentCell(record_, 3, "300"));
    // 300 keeps only its low byte: 300 − 256 = 44.
    EXPECT_EQ(record_.SubType, 44);
    EXPECT_TRUE(EditIdentCell(record_, 7, "1 000 000"));
    EXPECT_EQ(record_.SerialNo, 1000000);
    // Rows 0 and 5, device address and software, refuse edits and change nothing.
    EXPECT_FALSE(EditIdentCell(record_, 0, "5"));
    EXPECT_FALSE(EditIdentCell(record_, 5, "5"));
    EXPECT_EQ(record_.DeviceAddr, 1);

    EditScratchPad(record_, std::string(40, 'x'));
    // Text beyond 32 characters is cut off.
    EXPECT_EQ(ScratchPadText(record_), std::string(32, 'x'));
    EditScratchPad(record_, "");
    EXPECT_EQ(ScratchPadText(record_), std::string(32, ' '));
    EditScratchPad(record_, "Größe");
    EXPECT_EQ(record_.ScratchPad[2], 0xF6) << "one byte per character";
    // Each character is read back from its single byte, and the rest is padded to 32.
    EXPECT_EQ(ScratchPadText(record_), "Größe" + std::string(27, ' '));
}

} // namespace
} // namespace flow
