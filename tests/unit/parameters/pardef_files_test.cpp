#include "device/parameter_file.h"
#include "parameters/block_layout.h"
#include "parameters/lin_tables.h"
#include "parameters/standard_values.h"
#include "scripted_prompts.h"
#include "sensor/parameter_file_commands.h"
#include "sensor/type_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace flow::test {
namespace {

// Every default parameter file the sample type table names loads for its type, and its block is
// whole: a valid checksum and rising linearisation tables.
TEST(PardefFiles, FitTheirTypes) {
    const std::filesystem::path data = FLOW_DATA_DIR;
    Texts texts(Language::English);
    Reporter reporter(texts);
    ScriptedPrompts prompts;
    SensorTypeTable table;
    ResetTypeTable(table);
    ASSERT_TRUE(ReadTypeFile(data / "TYPE.INI", table, texts, reporter));
    ParameterFile file(texts, reporter, prompts);
    std::vector<std::uint8_t> storage(0x10000);
    const std::span<std::uint8_t, kImageSize> code(storage.data(), kImageSize);
    int checked = 0;
    for (const tSensorType& t : table) {
        if (t.ParDef.empty() || t.Id != 19) {
            continue;
        }
        TransferType type{t.Id,
                          t.Type,
                          t.SubTy,
                          t.FW,
                          BlockType{static_cast<std::uint32_t>(t.Flag), t.ACP, t.PSize},
                          t.ACB};
        ASSERT_TRUE(file.ImportHexParameter(data / "PARDEF" / t.ParDef, code, type)) << t.ParDef;
        EXPECT_EQ(code[static_cast<std::size_t>(t.ACP)], GetParCheckSum8(code, t.ACP, t.PSize))
            << t.ParDef;
        ParameterRecord record;
        MoveMvP(record, kUnpack, code, type.block);
        EXPECT_TRUE(F_LinTabTest(record, type.block.LinTabLastRow())) << t.ParDef;
        ++checked;
    }
    EXPECT_GE(checked, 7);
    EXPECT_TRUE(prompts.asked().empty());
}

// A default file cut short (in a record or at a line boundary) must not become the standard
// values: what it lacks would read as 0xFF bytes, NaN in every table value. The built-in values
// stand in, as for a missing file.
TEST(PardefFiles, CutFileFallsBackToTheBuiltInValues) {
    const std::filesystem::path data = FLOW_DATA_DIR;
    Texts texts(Language::English);
    Reporter reporter(texts);
    ScriptedPrompts prompts;
    SensorTypeTable table;
    ResetTypeTable(table);
    ASSERT_TRUE(ReadTypeFile(data / "TYPE.INI", table, texts, reporter));
    const auto found = std::find_if(table.begin(), table.end(), [](const tSensorType& t) {
        return t.Id == 19 && BitIsSet(18, static_cast<std::uint32_t>(t.Flag)) && !t.ParDef.empty();
    });
    ASSERT_NE(found, table.end());
    tSensorType type = *found;
    std::ifstream in(data / "PARDEF" / type.ParDef, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const std::size_t middle = text.find(":10F20000");
    ASSERT_NE(middle, std::string::npos);

    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "flow_pardef_cut_test";
    std::filesystem::create_directories(home / "PARDEF");
    const BlockType block{static_cast<std::uint32_t>(type.Flag), type.ACP, type.PSize};
    // Records are compared as the blocks they pack into.
    const auto packed = [&block](ParameterRecord record) {
        std::vector<std::uint8_t> image(kImageSize, 0x00);
        MoveMvP(record, kPack, image, block);
        return image;
    };
    const std::vector<std::uint8_t> builtIn = [&] {
        ParameterState state;
        state.StandardParameters = BuiltInStandardValues(block);
        ALSetStandardExecute(state, block, "", home, nullptr, {}, texts, reporter);
        return packed(state.DialogParameters);
    }();
    for (const std::string& cut : {text.substr(0, middle + 25), text.substr(0, middle)}) {
        std::ofstream(home / "PARDEF" / type.ParDef, std::ios::binary) << cut;
        DeviceMemory memory;
        ParameterState state;
        ParameterFileCommands(texts, reporter, prompts, memory, state).SetStandard(type, home);
        EXPECT_EQ(reporter.messages().lines().back(), texts.LangText(620));
        EXPECT_EQ(packed(state.DialogParameters), builtIn);
        for (int row = 0; row <= block.LinTabLastRow(); ++row) {
            EXPECT_TRUE(std::isfinite(state.DialogParameters.F_linTabPos.meas[row])) << row;
        }
    }
    std::filesystem::remove_all(home);
}

} // namespace
} // namespace flow::test
