#pragma once

#include "core/settings.h"
#include "link/link.h"

#include <cstdint>

namespace flow {

// The firmware's breakpoint byte G_BreakPoint: bit i halts measuring stage i.
class DebugBreaks {
public:
    DebugBreaks(Link& link, const Settings& settings) : link_(link), settings_(settings) {}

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
};

} // namespace flow
