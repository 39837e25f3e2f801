#include "parameters/block_layout.h"
#include "parameters/lin_tables.h"
#include "parameters/standard_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace flow {
namespace {

constexpr BlockType kIntegerType{0x00001FFF, 0xFA00, 512};
constexpr BlockType kFloatType{0x007C1FFF, 0xF000, 1024};

TEST(StandardValues, CodingFollowsTheType) {
    const ParameterRecord i = BuiltInStandardValues(kIntegerType);
    const ParameterRecord f = BuiltInStandardValues(kFloatType);
    EXPECT_EQ(i.C_FlowMax.Integer(), 50000);
    EXPECT_EQ(i.C2_FlowMax.Integer(), 50000);
    EXPECT_EQ(f.C_FlowMax.Single(), 50000.0F);
    EXPECT_EQ(i.F_flowtest.bits, 0x7FFFFFFFu);
    EXPECT_EQ(f.F_flowtest.bits, 0x58635FA9u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(i.F_geo_factor), 0x590B4431u);
    // Fields without a standard value keep 0xFF.
    EXPECT_EQ(i.In_Config, 255);
    EXPECT_EQ(i.Reserved40, 0xFF);
    EXPECT_EQ(i.P11_Vars, (std::array<std::uint8_t, 8>{129, 136, 139, 65, 28, 29, 0, 0}));
}

TEST(StandardValues, TablesAreTheIdentityAndRiseStrictly) {
    const ParameterRecord i = BuiltInStandardValues(kIntegerType);
    const ParameterRecord f = BuiltInStandardValues(kFloatType);
    EXPECT_TRUE(F_LinTabTest(i, kIntegerType.LinTabLastRow()));
    EXPECT_TRUE(F_LinTabTest(f, kFloatType.LinTabLastRow()));
    EXPECT_GT(i.F_linTabPos.meas[9], 50000.0F);
    EXPECT_EQ(f.F_linTabNeg.real[31], 16000.0F);
    for (std::size_t row = 0; row < 10; ++row) {
        EXPECT_EQ(i.F_linTabNeg.real[row], i.F_linTabPos.meas[row]);
    }
}

struct StandardCommand : ::testing::Test {
    Texts texts{Language::English};
    Reporter reporter{texts};
    ParameterState state;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(0x10000, 0xFF);
    std::vector<std::filesystem::path> asked;
};

TEST_F(StandardCommand, WithoutDefaultFileSaysNothing) {
    SetStandardValues(state, kIntegerType);
    ALSetStandardExecute(state, kIntegerType, "", "/home", nullptr, image, texts, reporter);
    EXPECT_TRUE(reporter.messages().lines().empty());
    EXPECT_EQ(state.DialogParameters.C_FlowMax.Integer(), 50000);
    EXPECT_EQ(state.DialogParameters.F_RefTime, 6824147);
}

TEST_F(StandardCommand, FailedImportKeepsTheStandardValues) {
    SetStandardValues(state, kIntegerType);
    auto import = [&](const std::filesystem::path& path) {
        asked.push_back(path);
        return false;
    };
    ALSetStandardExecute(state, kFloatType, "P1.hex", "/home", import, image, texts, reporter);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::filesystem::path("/home/PARDEF/P1.hex"));
    const auto& lines = reporter.messages().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Import Parameters: /home/PARDEF/P1.hex");
    EXPECT_EQ(lines[1], "ERROR: File with default values has not been found, load start settings.");
    // Still coded for the type of start-up.
    EXPECT_EQ(state.DialogParameters.C_FlowMax.Integer(), 50000);
}

TEST_F(StandardCommand, ImportedFileBecomesTheStandard) {
    SetStandardValues(state, kIntegerType);
    ParameterRecord fromFile = BuiltInStandardValues(kIntegerType);
    fromFile.M_hits = 3;
    fromFile.C1_Cal20mA = 3999;
    auto import = [&](const std::filesystem::path&) {
        MoveMvP(fromFile, kPack, image, kIntegerType);
        return true;
    };
    ALSetStandardExecute(state, kIntegerType, "P1.hex", "/home", import, image, texts, reporter);
    EXPECT_EQ(reporter.messages().lines().back(),
              "Import Parameters: okay, has been done successfully");
    EXPECT_EQ(state.StandardParameters.M_hits, 3);
    EXPECT_EQ(state.DialogParameters.M_hits, 3);
    EXPECT_EQ(state.DialogParameters.C1_Cal20mA, 3999);
}

} // namespace
} // namespace flow
