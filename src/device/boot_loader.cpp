/*
 * Drives the device's boot loader with short command frames sent through SendCommand, each
 * reported with a text from the main table. Entering it means start boot, a pause and a ping,
 * retried. BootIdent then takes the boot sector start from the reply and rewrites the boot and
 * code ranges in DeviceMemory, which the boot page's list reads. The BT functions back the boot
 * page's buttons.
 */
#include "device/boot_loader.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "link/send_command.h"

namespace flow {

namespace {

bool SendShort(Link& link, std::uint8_t address, std::uint8_t command, int R, int statusText) {
    return SendCommand(link, address, command, kShortFrameSize, R,
                       link.texts().LangText(statusText));
}

} // namespace

bool StartBootAndPing(Link& link, std::uint8_t address) {
    // A start boot frame that fails ends everything at once, but a failed ping only leads to
    // another pause and another round. So there are at most kBootAttempts rounds, each with two
    // pauses.
    for (int attempt = 0; attempt < kBootAttempts; ++attempt) {
        if (!SendShort(link, address, Cmd::StartBoot, 0, MainTextId::StartBoot)) {
            return false;
        }
        link.waiter().Wait(kBootPauseMs);
        if (SendShort(link, address, Cmd::Ping, 1, MainTextId::Ping)) {
            return true;
        }
        link.waiter().Wait(kBootPauseMs);
    }
    return false;
}

bool StartBootWithAttempts(Link& link, DeviceMemory& memory, std::uint8_t address,
                           const StopAction& ALStop) {
    if (ALStop) {
        ALStop();
    }
    return StartBootAndPing(link, address) && BootIdent(link, memory, address);
}

bool BootIdent8(Link& link, DeviceMemory& memory, std::uint8_t address) {
    if (!SendShort(link, address, Cmd::BootIdent, kBootIdentReplySize, MainTextId::BootIdent)) {
        return false;
    }
    const auto& r = link.RxBuf;
    // Bytes 6 and 7 of the reply are the boot start, high byte first. For example 0x7C and 0x00
    // give 31744, so the code range ends at 31743 and the boot range starts at 31744.
    const int bootStart = r[6] * 256 + r[7];
    std::string line =
        Format(link.texts().LangText(MainTextId::BootIdentLine).c_str(),
               static_cast<unsigned>(r[4]), static_cast<unsigned>(r[5]),
               static_cast<unsigned>(r[6]), static_cast<unsigned>(r[7]), r[8] * 256 + r[9]);
    for (std::size_t i = 10; i < 20; ++i) {
        line += Format("%2.2x ", static_cast<unsigned>(r[i]));
    }
    link.reporter().ShowStatus(Reporter::kResultPanel, line);
    memory.BootStartAddr = bootStart;
    memory.BootEndAddr = bootStart + kBootSectorSize - 1;
    memory.CodeStartAddr = 0;
    memory.CodeEndAddr = bootStart - 1;
    return true;
}

bool BootIdent(Link& link, DeviceMemory& memory, std::uint8_t address) {
    return BootIdent8(link, memory, address);
}

bool BTStartBootClick(Link& link, std::uint8_t address, const StopAction& ALStop) {
    if (ALStop) {
        ALStop();
    }
    const bool sent = SendShort(link, address, Cmd::StartBoot, 0, MainTextId::StartBoot);
    link.waiter().Wait(kBootPauseMs);
    // The pause and the purge happen even when the frame did not go out.
    link.LinkPurge();
    return sent;
}

bool BTBootPingClick(Link& link, std::uint8_t address) {
    return SendShort(link, address, Cmd::Ping, 1, MainTextId::Ping);
}

bool BTBootIdentClick(Link& link, DeviceMemory& memory, std::uint8_t address) {
    return BootIdent(link, memory, address);
}

bool BTBootResetClick(Link& link, std::uint8_t address) {
    return SendShort(link, address, Cmd::Restart, 0, MainTextId::Restart);
}

} // namespace flow
