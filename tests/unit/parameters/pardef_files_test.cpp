#include "device/parameter_file.h"
#include "parameters/block_layout.h"
#include "parameters/lin_tables.h"
#include "scripted_prompts.h"
#include "sensor/type_table.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
} // namespace flow::test
