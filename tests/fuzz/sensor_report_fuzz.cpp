// A report shows whatever the sensor holds: an ident record and a parameter block of any bytes
// (singles that are no number, selections beyond their lists, texts of any characters) are built
// into a report and written as HTML, in both languages and for both generations.
#include "core/reporter.h"
#include "device/mem_images.h"
#include "parameters/block_layout.h"
#include "parameters/standard_values.h"
#include "report/report_builder.h"
#include "report/report_html.h"
#include "sensor/ident_record.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t pick = size > 0 ? data[0] : 0;
    const std::span<const std::uint8_t> bytes(data, size);
    const flow::BlockType block = (pick & 1) != 0 ? flow::BlockType{0x007C5FFF, 0xF000, 1024}
                                                  : flow::BlockType{0x00001FFF, 0xFA00, 512};
    flow::Texts texts((pick & 2) != 0 ? flow::Language::German : flow::Language::English);
    flow::Reporter reporter(texts);
    static flow::SensorTypes types(texts, reporter, {});
    types.CurrentType.Flag = static_cast<std::int32_t>(block.flags);
    flow::ParseIdentRecord(bytes.subspan(std::min<std::size_t>(size, 1)), types.ident);
    types.identRead = (pick & 4) != 0;

    // The block follows the ident record; what the input lacks reads as erased flash.
    static std::vector<std::uint8_t> code(flow::kImageSize);
    std::fill(code.begin(), code.end(), std::uint8_t{0xFF});
    const std::size_t offset = std::min<std::size_t>(size, 1 + flow::kLongIdentSize);
    std::memcpy(code.data() + block.acp, data + offset,
                std::min<std::size_t>(size - offset, static_cast<std::size_t>(block.psize)));
    flow::ParameterRecord record;
    flow::MoveMvP(record, flow::kUnpack, code, block);
    const flow::ParameterRecord standard = flow::BuiltInStandardValues(block);
    // The zero point the sensor answers: the input's last four bytes, any single at all.
    float zero = 0;
    if (size >= sizeof zero) {
        std::memcpy(&zero, data + size - sizeof zero, sizeof zero);
    }

    const flow::ReportSource source{.made = "14.12.2026 10:00:00",
                                    .types = types,
                                    .manufacturerMode = (pick & 8) != 0,
                                    .parameters = record,
                                    .standard = standard,
                                    .block = block,
                                    .unit = flow::kFlowUnits[pick % flow::kFlowUnits.size()],
                                    .zeroPoint = zero};
    const std::string html = flow::SensorReportHtml(flow::BuildSensorReport(source, texts));
    if (html.find("</html>") == std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
