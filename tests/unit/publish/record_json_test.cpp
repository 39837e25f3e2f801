#include "publish/record_json.h"

#include "core/date_time.h"
#include "core/json_string.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>

namespace flow {
namespace {

TEST(RecordJson, TimeIsIso8601WithMilliseconds) {
    const double day = *ParseDateText("15.03.2023");
    struct Case {
        double days;
        const char* text;
    };
    const Case cases[] = {
        {day, "2023-03-15T00:00:00.000"},
        {day + (12 * 3600 + 34 * 60 + 56.789) / 86400.0, "2023-03-15T12:34:56.789"},
        {day + 0.99999999, "2023-03-15T23:59:59.999"},
        {day + 0.9999999999, "2023-03-16T00:00:00.000"},
        {0.0, "1899-12-30T00:00:00.000"},
        {*ParseDateText("29.02.2024") + 0.5, "2024-02-29T12:00:00.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsoDateTimeText(c.days), c.text);
    }
}

TEST(RecordJson, NumbersInFullPrecisionWithADecimalPointInEveryLocale) {
    struct Case {
        CellValue value;
        const char* text;
    };
    const Case cases[] = {
        {std::int64_t{-2147483648LL}, "-2147483648"},
        {std::int64_t{4095}, "4095"},
        {-99999.5F, "-99999.5"},
        {0.1F, "0.1"},
        {16777216.0F, "16777216"},
        {23.25, "23.25"},
        {-0.0078125, "-0.0078125"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::monostate{}, "null"},
    };
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        for (const Case& c : cases) {
            std::string out;
            AppendJsonNumber(out, c.value);
            EXPECT_EQ(out, c.text) << locale;
        }
    }
    std::setlocale(LC_ALL, "C");
}

TEST(RecordJson, StringsAreEscaped) {
    std::string out;
    AppendJsonString(out, "a\"b\\c\x01\n\u00B5l/s");
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u0001\\u000A\u00B5l/s\"");
}

TEST(RecordJson, RecordCarriesTimeNumberAndEveryValueColumnUnderItsTitle) {
    MeasRecord r;
    r.recordNumber = 41;
    r.timeStamp = *ParseDateText("15.03.2023") + 0.5;
    r.flow = -12;
    r.temp_k = 93;
    r.ferror = 0x8A;
    r.gerror = 1;
    std::string out;
    AppendRecordJson(out, r, {"date", "time", "flow", "temp_k", "ferror", "gerror"}, 1);
    EXPECT_EQ(out, R"({"time":"2023-03-15T12:00:00.000","record":41,"flow":-12,"temp_k":23.25,)"
                   R"("ferror":138,"gerror":1})");

    // Type 11 leaves out slots without a variable.
    MeasRecord v;
    v.timeStamp = r.timeStamp;
    v.state = 1;
    v.frame_seq = 3;
    v.varNumber = {129, 0, 66};
    v.varValue = {std::bit_cast<std::uint32_t>(12.345F), 0, 0xAB};
    out.clear();
    AppendRecordJson(out, v, {"date", "time", "state", "frame_seq", "flow_f_uls", "", "gerror"},
                     11);
    EXPECT_EQ(out, R"({"time":"2023-03-15T12:00:00.000","record":0,"state":1,"frame_seq":3,)"
                   R"("flow_f_uls":12.345,"gerror":171})");
}

TEST(RecordJson, StatusNamesSensorColumnsAndUnits) {
    const PublishIdentity identity{"4711", "KX 10 V2.50", "0250", "4711"};
    SerialVarSlots slots;
    slots.SelectSerialVariable(0, 129);
    EXPECT_EQ(
        StatusJson("online", identity, 2, {"date", "time", "flow", "temp_k", "ferror"}, slots),
        R"({"state":"online","sensor":"4711","type":"KX 10 V2.50","firmware":"0250",)"
        R"("serial":"4711","protocol":2,"columns":[{"title":"flow","unit":"µl/s"},)"
        R"({"title":"temp_k","unit":"°C"},{"title":"ferror","unit":""}]})");
    EXPECT_EQ(ColumnUnit("flow_f_uls", slots), "µl/s");
    EXPECT_EQ(ColumnUnit("time_b_2", slots), "ps");
}

} // namespace
} // namespace flow
