#pragma once

#include "device/mem_images.h"
#include "link/link.h"

#include <cstdint>
#include <functional>

namespace flow {

inline constexpr int kBootIdentReplySize = 21;
inline constexpr int kBootAttempts = 3;
inline constexpr int kBootPauseMs = 100;

// The front end's STOP action: ends a running measurement before the boot loader is entered.
using StopAction = std::function<void()>;

// Start boot, then a ping 100 ms later, up to three times, until the boot loader acknowledges.
// A start boot frame that cannot be sent ends the attempts at once.
bool StartBootAndPing(Link& link, std::uint8_t address);

// STOP, the attempts above, then BootIdent: the boot loader answered and told its boot sector.
bool StartBootWithAttempts(Link& link, DeviceMemory& memory, std::uint8_t address,
                           const StopAction& ALStop);

// Asks the boot loader who it is, reports its ident line and takes the boot sector and the code
// flash range below it from the answer. A failed exchange changes nothing.
bool BootIdent8(Link& link, DeviceMemory& memory, std::uint8_t address);
bool BootIdent(Link& link, DeviceMemory& memory, std::uint8_t address);

// The boot page's buttons. Start Boot sends one start boot without a ping and then clears the
// line; its result is whether the frame went out.
bool BTStartBootClick(Link& link, std::uint8_t address, const StopAction& ALStop);
bool BTBootPingClick(Link& link, std::uint8_t address);
bool BTBootIdentClick(Link& link, DeviceMemory& memory, std::uint8_t address);
bool BTBootResetClick(Link& link, std::uint8_t address);

} // namespace flow
