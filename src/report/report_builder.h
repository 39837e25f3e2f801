#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "parameters/block_type.h"
#include "parameters/parameter_record.h"
#include "report/sensor_report.h"
#include "sensor/sensor_types.h"
#include "service/calibration_test.h"
#include "service/m0_table.h"
#include "service/output_calibration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace flow {

using CalibrationTestGrid = std::array<std::array<std::string, 2>, kTestGridRows>;

// What a report is made from: what the window holds, or what flowmon read from the sensor or a
// parameter file. A part that is not there is left out of the report.
struct ReportSource {
    std::string made; // date and time the report was made
    std::string operatorName{};
    // The selected type, and the ident record as read (types.identRead).
    const SensorTypes& types;
    bool manufacturerMode = false;
    const ParameterRecord& parameters;
    const ParameterRecord& standard;
    BlockType block;
    const FlowUnit& unit;
    std::optional<float> zeroPoint{}; // µl/s
    std::optional<std::array<TmpOutputCal, 2>> outputCalibration{};
    std::optional<CalibrationTestGrid> calibrationTest{};
    std::optional<M0Grid> m0Table{};
    std::optional<M0Diagram> m0Diagram{};
    // Pictures of the window's diagrams.
    std::vector<ReportDiagram> diagrams{};
};

SensorReport BuildSensorReport(const ReportSource& source, const Texts& texts);

// The serial number as the report names it and the file it suggests: the ident record's, or
// nothing before a record was read.
std::optional<std::string> ReportSerialNumber(const SensorTypes& types);

// The name the window suggests for a report: serial number and date, "Report_12345_2026-12-14".
std::string SuggestedReportName(const SensorTypes& types, const std::string& isoDate);

} // namespace flow
