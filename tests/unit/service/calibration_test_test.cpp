/*
 * Checks the calibration test, which takes a start and a stop reading as {flow, volume, tick}
 * triples. It shows both readings with their differences and the resulting flow, and it can start
 * and stop itself on a flow threshold. The text grid, the numeric Values() and the clipboard text
 * must agree. In these cases 1000 volume counts make 1 ml and 62500 ticks make 1 s.
 */
#include "service/calibration_test.h"

#include <gtest/gtest.h>

namespace flow::test {
namespace {

// Collects the second cell of each grid row, the value beside its label, as English text.
std::array<std::string, kTestGridRows> Values(const CalibrationTest& test) {
    const Texts texts(Language::English);
    std::array<std::string, kTestGridRows> values;
    const auto grid = test.Grid(texts);
    for (std::size_t r = 0; r < grid.size(); ++r) {
        values[r] = grid[r][1];
    }
    return values;
}

TEST(CalibrationTest, StartAndStopByHand) {
    CalibrationTest test;
    EXPECT_TRUE(test.StartEnabled());
    // Volume 1000 and tick 62500 show as 1.000 ml and 1.000 s, and only the two start rows are
    // filled while the test runs.
    test.ALTestStartExecute({0, 1000, 62500});
    EXPECT_FALSE(test.StartEnabled());
    EXPECT_TRUE(test.StopEnabled());
    EXPECT_EQ(Values(test), (std::array<std::string, kTestGridRows>{"1.000", "1.000"}));
    // The differences are 10000 counts and 625000 ticks, so 10.000 ml over 10.000 s gives a flow
    // of 1.000.
    test.ALTestStopExecute({0, 11000, 687500});
    EXPECT_TRUE(test.StartEnabled());
    EXPECT_EQ(Values(test),
              (std::array<std::string, kTestGridRows>{"1.000", "1.000", "11.000", "11.000",
                                                      "10.000", "10.000", "1.000"}));
    EXPECT_EQ(test.Values()[3], 11.0);
    test.ALTestStartExecute({0, 5, 7});
    EXPECT_EQ(Values(test)[2], "") << "a new start clears the results";
    // Values() holds optionals: the new start volume 5 reads 0.005, while the cleared stop row and
    // the flow hold no value.
    EXPECT_EQ(test.Values()[0], 0.005);
    EXPECT_FALSE(test.Values()[2]);
    EXPECT_FALSE(test.Values()[kFlowRow]);
}

TEST(CalibrationTest, SameTickGivesNoFlow) {
    CalibrationTest test;
    test.ALTestStartExecute({0, 1000, 5000});
    test.ALTestStopExecute({0, 1500, 5000});
    // Both ticks are 5000, so the time difference is zero and the flow row shows ---- instead of a
    // quotient.
    EXPECT_EQ(Values(test)[6], "----");
    EXPECT_EQ(test.Values()[5], 0.0);
    EXPECT_FALSE(test.Values()[kFlowRow]) << "no number where the grid shows ----";
}

TEST(CalibrationTest, CountersThatWrapStillGiveTheElapsedAmounts) {
    CalibrationTest test;
    test.ALTestStartExecute({0, 2147483000, 4294967000U});
    test.ALTestStopExecute({0, -2147483000, 62204U});
    // Differences are taken modulo 2^32: 62204 + (4294967296 - 4294967000) = 62500 ticks, and
    // -2147483000 - 2147483000 wraps to 1296 counts, so 1.296 ml in 1.000 s.
    EXPECT_EQ(test.TimeDifference(), 62500U);
    EXPECT_EQ(test.VolumeDifference(), 1296);
    EXPECT_EQ(Values(test)[5], "1.000");
    EXPECT_EQ(Values(test)[6], "1.296");
}

TEST(CalibrationTest, ThresholdStartsAndStopsWithHysteresis) {
    struct Step {
        std::int32_t flow;
        bool running;
    };
    struct Case {
        double thresholdMlps;
        std::vector<Step> steps;
    };
    // A threshold of 1.0 ml/s is 1000 counts. The test starts only above it (1001), runs on down
    // to 900 and stops at 899, so it stops below nine tenths of the threshold. The negative
    // threshold mirrors this, and zero never starts.
    const Case cases[] = {
        {1.0, {{1000, false}, {1001, true}, {901, true}, {900, true}, {899, false}, {0, false}}},
        {-1.0,
         {{-1000, false}, {-1001, true}, {-901, true}, {-900, true}, {-899, false}, {5, false}}},
        {0.0, {{5000, false}, {-5000, false}}},
    };
    for (const Case& c : cases) {
        CalibrationTest test;
        test.automatic = true;
        test.SetThresholdMlps(c.thresholdMlps);
        std::uint32_t tick = 0;
        for (const Step& step : c.steps) {
            test.NewMeasValue({step.flow, 0, tick += 100});
            EXPECT_EQ(test.StopEnabled(), step.running)
                << "threshold " << c.thresholdMlps << " flow " << step.flow;
        }
    }
}

TEST(CalibrationTest, AutomaticOffIgnoresTheFlow) {
    CalibrationTest test;
    test.SetThreshold(1000);
    test.NewMeasValue({5000, 0, 0});
    EXPECT_TRUE(test.StartEnabled());
}

TEST(CalibrationTest, ThresholdEntryIsLimited) {
    CalibrationTest test;
    test.SetThresholdMlps(250.0);
    // 250 ml/s is held at 200000 counts, and -1.2345 ml/s becomes -1234.
    EXPECT_EQ(test.Threshold(), 200000);
    test.SetThresholdMlps(-1.2345);
    EXPECT_EQ(test.Threshold(), -1234);
}

TEST(CalibrationTest, ClipboardTextAndLiveFields) {
    const Texts texts(Language::English);
    CalibrationTest test;
    test.ALTestStartExecute({0, 1000, 62500});
    test.ALTestStopExecute({0, 11000, 687500});
    EXPECT_EQ(test.SaveText(texts), "START: Volume [ml]\t1.000\r\n"
                                    "START: Time [s]\t1.000\r\n"
                                    "STOP: Volume [ml]\t11.000\r\n"
                                    "STOP: Time [s]\t11.000\r\n"
                                    "DIFF: Volume [ml]\t10.000\r\n"
                                    "DIFF: Time [s]\t10.000\r\n"
                                    "--> Flow [ml/s]\t1.000\r\n");
    // The live fields are flow, volume and time, and 31250 ticks are 0.500 s.
    EXPECT_EQ(TestLiveFields({-1500, 2000, 31250}),
              (std::array<std::string, 3>{"-1.500", "2.000", "0.500"}));
}

} // namespace
} // namespace flow::test
