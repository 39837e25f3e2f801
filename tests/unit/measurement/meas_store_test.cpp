/*
 * Tests MeasStore directly. It covers how records fill the slots under the three overflow
 * policies, how ClearAhead empties the slots ahead of the write index, and how a record becomes
 * table cells, underlying values and titles for each header type. Type 11 rows depend on
 * SerialVarSlots, whose selected variable ids choose each column's title and format; the store
 * updates them from each record's varNumber. A CountingListener observes display refreshes and
 * title changes, and the live value texts and the date and time conversions are checked on their
 * own.
 */
#include "cell_number.h"
#include "meas_test_support.h"

#include "core/date_time.h"

#include <cmath>
#include <variant>

namespace flow {
namespace {

using test::CellNumber;
using test::CountLines;
using test::StoreBench;

// Each policy message names 32000 items, and the tests check that their message appears exactly
// once.
const std::string kRollOver =
    "Data storage overfilled (32000 items), data will be overwritten (roll over)";
const std::string kRestart = "Data storage overfilled (32000 items), restart measuring";
const std::string kStopped = "Data storage overfilled (32000 items), measuring cancelled";

MeasRecord Flow(int flow) {
    MeasRecord r;
    r.flow = flow;
    r.timeStamp = 45000.5;
    return r;
}

// Passing false as Add's second argument asks for no immediate display refresh, and every Add must
// return Continue.
void Fill(StoreBench& b, int records) {
    for (int i = 0; i < records; ++i) {
        ASSERT_EQ(b.Add(Flow(i), false), StoreStep::Continue) << i;
    }
}

// A fresh store's slots are zero bytes, not constructed records: every field's default must be
// zero for them to be empty records.
TEST(MeasStore, AFreshStoreHoldsEmptyRecordsInEverySlot) {
    StoreBench b;
    for (int i = 0; i < MeasStore::kSlots; ++i) {
        ASSERT_EQ(b.store.record(i), MeasRecord{}) << i;
    }
}

TEST(MeasStore, RollOverWritesTheLastSlotThenSlotZero) {
    StoreBench b;
    b.settings.overflow = OverflowPolicy::RollOver;
    b.store.SetHeader(3);
    // Flows 0 to kSlots - 1 land in the slots of the same number. After slot 32000 the index wraps
    // to 0, and row 32001 shows slot 32000 because row 0 holds the titles.
    Fill(b, MeasStore::kSlots);
    EXPECT_EQ(b.store.record(32000).flow, 32000);
    EXPECT_EQ(b.store.row(32001)[2], "   32000");
    EXPECT_EQ(b.store.index(), 0);
    EXPECT_EQ(CountLines(b.reporter.messages(), kRollOver), 1);

    // With the index on 0, ClearAhead empties slots 1 to 10 and leaves slot 11.
    b.store.ClearAhead();
    EXPECT_EQ(b.Add(Flow(-1)), StoreStep::Continue);
    EXPECT_EQ(b.store.record(0).flow, -1);
    EXPECT_EQ(b.store.record(0).recordNumber, 32001) << "the count goes on over a roll-over";
    EXPECT_TRUE(b.store.row(2).empty()) << "the slots ahead are cleared";
    EXPECT_EQ(b.store.record(10).valid, 0);
    EXPECT_EQ(b.store.record(11).flow, 11);
    EXPECT_EQ(CountLines(b.reporter.messages(), kRollOver), 1);
}

TEST(MeasStore, RestartStartsWithAnEmptyTable) {
    StoreBench b;
    b.settings.overflow = OverflowPolicy::Restart;
    b.store.SetHeader(3);
    // Restart empties the table at the overflow, yet Fill still sees Continue for every record.
    Fill(b, MeasStore::kSlots);
    EXPECT_EQ(CountLines(b.reporter.messages(), kRestart), 1);
    EXPECT_EQ(b.store.index(), 0);
    EXPECT_EQ(b.store.recordCount(), 0);
    EXPECT_EQ(b.store.GetMaxItem(), 0);
    EXPECT_EQ(b.store.record(32000).valid, 0);
    // The run goes on under its titles.
    EXPECT_EQ(b.store.row(0), (TableRow{"date", "time", "flow"}));
    b.Add(Flow(5));
    EXPECT_EQ(b.store.row(1), (TableRow{"15.03.2023", "12:00:00", "       5"}));
}

TEST(MeasStore, StopPolicyHoldsTheLastSlot) {
    StoreBench b;
    b.settings.overflow = OverflowPolicy::Stop;
    b.store.SetHeader(3);
    // Filling kLastIndex records leaves slot 32000 as the next one; adding there returns Stop, and
    // the index stays on it.
    Fill(b, MeasStore::kLastIndex);
    EXPECT_EQ(b.Add(Flow(1)), StoreStep::Stop);
    EXPECT_EQ(b.store.index(), 32000);
    EXPECT_EQ(CountLines(b.reporter.messages(), kStopped), 1);
}

TEST(MeasStore, ClearAheadNeverTouchesTheLastSlot) {
    StoreBench b;
    b.store.SetHeader(3);
    Fill(b, 31995);
    b.store.record(32000).valid = 1;
    b.store.row(32001) = {"x"};
    b.store.setIndex(31994);
    // From index 31994, the ten slots ahead would run to 32004. ClearAhead clears 31995 to 31999
    // and stops short of slot 32000.
    b.store.ClearAhead();
    EXPECT_EQ(b.store.record(31994).valid, 1);
    for (int i = 31995; i <= 31999; ++i) {
        EXPECT_EQ(b.store.record(i).valid, 0);
    }
    EXPECT_EQ(b.store.record(32000).valid, 1);
    EXPECT_EQ(b.store.row(32001), TableRow{"x"});
}

TEST(MeasStore, RowsFollowTheHeaderType) {
    MeasRecord r = Flow(-12);
    r.temp_k = 93;
    r.ferror = 0x8A;
    r.gerror = 0x01;
    r.flow2 = 34;
    r.ferror2 = 0x02;
    r.state = 0xA1;
    r.io_flags = 12;
    r.vol = 4567;
    r.frame_seq = 200;
    r.flow_f = 1.25F;
    r.vol_f = 1e6F;
    struct Case {
        int type;
        TableRow cells;
    };
    // Flow is right-aligned in 8 characters, temp_k 93 shows as 23.25 and errors as two hex
    // digits. Type 10 shows flow_f 1.25 as 1.2 in 6 characters and vol_f in full. Type 7 has only
    // date and time and no titles.
    const Case cases[] = {
        {1, {"15.03.2023", "12:00:00", "     -12", "23.25", "8A", "01"}},
        {3, {"15.03.2023", "12:00:00", "     -12"}},
        {5, {"15.03.2023", "12:00:00", "     -12", "      34", "8A", "02", "01"}},
        {9, {"15.03.2023", "12:00:00", "A1", "   12", "     -12", "    4567", "  200"}},
        {10, {"15.03.2023", "12:00:00", "A1", "   12", "   1.2", "1000000.0", "  200"}},
        {7, {"15.03.2023", "12:00:00"}},
    };
    const SerialVarSlots slots;
    for (const Case& c : cases) {
        EXPECT_EQ(RowCells(r, c.type, slots), c.cells) << c.type;
        EXPECT_EQ(ColumnTitles(c.type, slots).size(), c.type == 7 ? 0 : c.cells.size()) << c.type;
    }
    // RowText quotes every cell and ends each one with a comma.
    EXPECT_EQ(RowText({"a", " 1"}), "\"a\",\" 1\",");
}

TEST(MeasStore, TypeElevenValueAlwaysSuitsItsFormat) {
    SerialVarSlots slots;
    slots.SelectSerialVariable(0, 255); // a float number with an integer format
    slots.SelectSerialVariable(1, 1);
    MeasRecord r = Flow(0);
    r.varNumber = {255, 130}; // slot 1 does not match: a plain float format
    r.varValue = {std::bit_cast<std::uint32_t>(7.6F), std::bit_cast<std::uint32_t>(0.5F)};
    // Six cells: date, time, state, frame_seq and one per selected slot. 7.6 rounds to 8 under the
    // integer format, while 0.5 keeps its float form.
    const TableRow row = RowCells(r, 11, slots);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[4], "8");
    EXPECT_EQ(row[5], "0.5");
}

TEST(MeasStore, TypeElevenRowsFormatEachVariable) {
    SerialVarSlots slots;
    MeasRecord r = Flow(0);
    r.state = 0x01;
    r.frame_seq = 3;
    r.varNumber = {129, 0, 66, 27};
    r.varValue = {std::bit_cast<std::uint32_t>(12.345F), 0, 0xAB, 77};
    slots.SelectSerialVariable(0, 129);
    slots.SelectSerialVariable(1, 0);
    slots.SelectSerialVariable(2, 66);
    slots.SelectSerialVariable(3, 27);
    // Slots 4 to 7 set to 0 add no columns, while slot 1's 0 keeps an empty cell and an empty
    // title in its place.
    for (int k = 4; k < 8; ++k) {
        slots.SelectSerialVariable(k, 0);
    }
    // Variable 129 shows 12.345 with two decimals, 66 shows as eight hex digits, and 27 is
    // right-aligned in 8.
    EXPECT_EQ(RowCells(r, 11, slots), (TableRow{"15.03.2023", "12:00:00", "01", "    3", "12.35",
                                                "", "000000AB", "      77"}));
    EXPECT_EQ(ColumnTitles(11, slots), (TableRow{"date", "time", "state", "frame_seq", "flow_f_uls",
                                                 "", "gerror", "vol_ul"}));
}

// The numbers behind a row are the row's values before the formats round them: one for each
// value cell, in its place, equal to the cell as far as the cell shows it.
TEST(MeasStore, RowValuesStandBehindEachCellOfTheRow) {
    MeasRecord r = Flow(-123456);
    r.temp_k = 93;
    r.ferror = 0x8A;
    r.time_b = -2000000000;
    r.time_f_3 = 2000000000;
    r.curr2 = 65000;
    r.flow2 = 34;
    r.state = 0xA1;
    r.flow_f = 1.25F;
    r.vol_f = 1234.5678F;
    r.varNumber = {129, 0, 66, 27};
    r.varValue = {std::bit_cast<std::uint32_t>(12.345F), 0, 0xAB, 77};
    SerialVarSlots slots;
    // Selecting the record's own ids makes every type-11 cell use that variable's format.
    for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
        slots.SelectSerialVariable(k, r.varNumber[static_cast<std::size_t>(k)]);
    }
    for (const int type : {1, 2, 3, 4, 5, 9, 10, 11}) {
        const TableRow cells = RowCells(r, type, slots);
        const std::vector<CellValue> values = RowValues(r, type);
        // RowValues leaves out date and time, so value k stands behind cell k + 2.
        ASSERT_EQ(values.size() + 2, cells.size()) << type;
        for (std::size_t k = 0; k < values.size(); ++k) {
            const std::string& cell = cells[k + 2];
            SCOPED_TRACE(std::to_string(type) + ": cell " + cell);
            if (cell.empty()) {
                EXPECT_TRUE(std::holds_alternative<std::monostate>(values[k]));
                continue;
            }
            const double value = std::visit(
                [](auto v) {
                    if constexpr (std::is_same_v<decltype(v), std::monostate>) {
                        return std::nan("");
                    } else {
                        return static_cast<double>(v);
                    }
                },
                values[k]);
            // A shown cell may be rounded, so it passes within 0.05 plus 0.05 percent of the
            // value; hex cells must read back exactly in base 16.
            const bool asShown =
                std::abs(value - CellNumber(cell)) <= 0.05 + 5e-4 * std::abs(value);
            const bool asHex = CellNumber(cell, 16) == value;
            EXPECT_TRUE(asShown || asHex) << value;
        }
    }
    EXPECT_EQ(std::get<float>(RowValues(r, 10)[3]), 1234.5678F) << "as the sensor sent it";
    EXPECT_EQ(std::get<double>(RowValues(r, 1)[1]), 23.25);
}

TEST(MeasStore, WidestRowsHoldAtLeastAsManyCharactersAsAnyCellOfTheirColumn) {
    MeasRecord negative = Flow(-123456);
    negative.temp_k = -1000;
    negative.time_b = -2000000000;
    negative.tdiff = -2000000001;
    negative.flow2 = -2000000002;
    negative.curr2 = 65000;
    negative.flow_f = -99999.5F;
    negative.vol_f = 1.5e9F;
    // The largest negative numbers and all-ones values aim at the widest text each format can
    // produce.
    negative.varNumber = {129, 16, 66, 28, 133, 139, 136, 1};
    for (std::uint32_t& value : negative.varValue) {
        value = std::bit_cast<std::uint32_t>(-123456.75F);
    }
    negative.varValue[1] = static_cast<std::uint32_t>(-1999999999);
    negative.varValue[2] = 0xFFFFFFFF;
    MeasRecord typical = Flow(5000);
    typical.temp_k = 1172;
    typical.time_b = 123456789;
    typical.daca = 4095;
    typical.flow_f = 5.0F;
    SerialVarSlots standard;
    SerialVarSlots mixed;
    for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
        mixed.SelectSerialVariable(k, negative.varNumber[static_cast<std::size_t>(k)]);
    }
    for (const SerialVarSlots* slots : {&standard, &mixed}) {
        for (const int type : {1, 2, 3, 4, 5, 9, 10, 11}) {
            // WidestRows gives two sample rows per type, and each record's cell must fit the
            // longer of the two in its column.
            const std::vector<TableRow> widest = WidestRows(type, *slots);
            ASSERT_EQ(widest.size(), 2u);
            const std::size_t columns = ColumnTitles(type, *slots).size();
            for (const TableRow& sample : widest) {
                EXPECT_EQ(sample.size(), columns) << type;
            }
            // The store selects the variables a record names before it fills the row.
            for (MeasRecord r : {MeasRecord{}, negative, typical}) {
                for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
                    r.varNumber[static_cast<std::size_t>(k)] =
                        static_cast<std::uint8_t>((*slots)[k].id);
                }
                const TableRow row = RowCells(r, type, *slots);
                for (std::size_t c = 0; c < row.size() && c < columns; ++c) {
                    EXPECT_LE(row[c].size(), std::max(widest[0][c].size(), widest[1][c].size()))
                        << "type " << type << " column " << c << ": " << row[c];
                }
            }
        }
    }
}

class CountingListener : public MeasStore::Listener {
public:
    // Keeps the last live values and every index a refresh reports.
    void DisplayRefresh(const LiveValueTexts& values, int index) override {
        last = values;
        indexes.push_back(index);
    }
    void TitlesChanged() override { ++titles; }

    LiveValueTexts last;
    std::vector<int> indexes;
    int titles = 0;
};

TEST(MeasStore, TypeElevenRecordChangesSelectionAndTitlesAtOnce) {
    StoreBench b;
    CountingListener listener;
    b.store.setListener(&listener);
    b.store.SetHeader(11);
    // The count is reset after SetHeader, so only the change caused by the record is counted.
    listener.titles = 0;
    MeasRecord r = Flow(0);
    r.varNumber = {1, 27};
    r.varValue = {5, 6};
    b.Add(r);
    EXPECT_EQ(b.slots[0].id, 1);
    EXPECT_EQ(b.slots[1].id, 27);
    EXPECT_EQ(b.slots[2].id, 0);
    EXPECT_EQ(b.store.row(0),
              (TableRow{"date", "time", "state", "frame_seq", "flow_uls", "vol_ul"}));
    EXPECT_EQ(b.store.row(1),
              (TableRow{"15.03.2023", "12:00:00", "00", "    0", "       5", "       6"}));
    EXPECT_EQ(listener.titles, 1);
    b.Add(r);
    EXPECT_EQ(listener.titles, 1) << "the same variables change nothing";
}

TEST(MeasStore, DisplayRefreshEveryRecordOrEveryNth) {
    StoreBench b;
    CountingListener listener;
    b.store.setListener(&listener);
    b.store.SetHeader(3);
    b.settings.valuesPerRefresh = 5;
    for (int i = 0; i < 12; ++i) {
        b.Add(Flow(i), false);
    }
    // Twelve records with no forced refresh report only at indexes 5 and 10, every fifth; a forced
    // refresh reports at once.
    EXPECT_EQ(listener.indexes, (std::vector<int>{5, 10}));
    listener.indexes.clear();
    b.Add(Flow(1), true);
    EXPECT_EQ(listener.indexes, std::vector<int>{12});
}

TEST(MeasStore, LiveValuesShowDashesForInvalidValues) {
    const Texts texts(Language::English);
    MeasRecord r;
    r.flow = 1500;
    r.flow2 = -250;
    r.temp_k = 93;
    const FlowUnit& mls = FlowUnitByTag(1);
    // Unit tag 1 shows 1500 as 1.500 ml/s, and true labels the value Flow1. Tag 0 with false shows
    // µl/s and the plain Flow label.
    LiveValueTexts v = MakeLiveValueTexts(r, mls, true, texts);
    EXPECT_EQ(v.flow1, "Flow1 =   1.500 ml/s");
    EXPECT_EQ(v.flow2, "Flow2 =  -0.250 ml/s");
    EXPECT_EQ(v.temperature, "Temp = 23.2 °C");
    EXPECT_EQ(MakeLiveValueTexts(r, FlowUnitByTag(0), false, texts).flow1, "Flow =    1500 µl/s");

    // Any nonzero gerror dashes all three values, though the table cell keeps the number.
    r.gerror = 1;
    v = MakeLiveValueTexts(r, mls, true, texts);
    EXPECT_EQ(v.flow1, "Flow1 = ----");
    EXPECT_EQ(v.flow2, "Flow2 = ----");
    EXPECT_EQ(v.temperature, "Temp = ----");
    EXPECT_EQ(RowCells(r, 1, SerialVarSlots())[2], "    1500") << "the table keeps the numbers";

    r.gerror = 0;
    // ferror2 0x80 dashes only flow2, and kNoTemperature dashes the temperature.
    r.ferror2 = 0x80;
    r.temp_k = kNoTemperature;
    v = MakeLiveValueTexts(r, mls, true, texts);
    EXPECT_EQ(v.flow1, "Flow1 =   1.500 ml/s");
    EXPECT_EQ(v.flow2, "Flow2 = ----");
    EXPECT_EQ(v.temperature, "Temp = ----");

    r.ferror2 = 0;
    // state 0x20 on its own dashes flow1.
    r.state = 0x20;
    EXPECT_EQ(MakeLiveValueTexts(r, mls, true, texts).flow1, "Flow1 = ----");
}

TEST(MeasStore, DateAndTimeTexts) {
    EXPECT_EQ(DateText(2.0), "01.01.1900");
    // The fraction of the day gives the time: 0.75 is 18:00:00, and 0.9999999 is cut to 23:59:59
    // rather than rolling into the next day.
    EXPECT_EQ(DateText(45000.75), "15.03.2023");
    EXPECT_EQ(TimeText(45000.75), "18:00:00");
    EXPECT_EQ(TimeText(45000.0 + 0.9999999), "23:59:59");
    EXPECT_EQ(ParseDateText("15.03.2023"), 45000.0);
    EXPECT_EQ(ParseTimeText("18:00:00"), 0.75);
    // Parsing fails on a day the month lacks, on hour 24 and on malformed time text.
    EXPECT_FALSE(ParseDateText("31.02.2023"));
    EXPECT_FALSE(ParseTimeText("24:00:00"));
    EXPECT_FALSE(ParseTimeText("12:x0"));
}

} // namespace
} // namespace flow
