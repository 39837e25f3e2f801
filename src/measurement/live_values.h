#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "measurement/meas_record.h"

#include <string>

namespace flow {

// The live value fields of the monitor page (flow 1, flow 2, temperature) for a record.
struct LiveValueTexts {
    std::string flow1;
    std::string flow2;
    std::string temperature;
};

// Flows invalid for display (device error, flow error bit 7, state bits 7 or 5) and missing
// temperatures (device error or 511) show as "----".
LiveValueTexts MakeLiveValueTexts(const MeasRecord& record, const FlowUnit& unit, bool flow2Visible,
                                  const Texts& texts);

} // namespace flow
