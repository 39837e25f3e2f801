#pragma once

#include "core/settings.h"
#include "link/link.h"
#include "sensor/sensor_type.h"

#include <cstdint>

namespace flow {

// The firmware's breakpoint byte G_BreakPoint: bit i halts measuring stage i. The sensor is the
// one that `settings` and the selected `type` address.
class DebugBreaks {
public:
    DebugBreaks(Link& link, const Settings& settings, const tSensorType& type)
        : link_(link), settings_(settings), type_(type) {}

    // ALSetBreakExecute: sends the byte, acknowledged.
    bool ALSetBreakExecute();
    // ALGetBreakExecute: reads the byte; a failure leaves it alone.
    bool ALGetBreakExecute();

    // An item of CLBG_BreakPoint checked or unchecked.
    void SetItem(int item, bool checked);
    bool ItemChecked(int item) const;

    std::uint8_t G_BreakPoint = 0;

private:
    Link& link_;
    const Settings& settings_;
    const tSensorType& type_;
};

} // namespace flow
