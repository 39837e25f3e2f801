#pragma once

#include "core/prompts.h"
#include "device/boot_loader.h"
#include "device/hex_record_check.h"
#include "device/mem_images.h"
#include "device/memory_left.h"
#include "link/link.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

inline constexpr int kDownloadPauseMs = 500;

// The code flash range a download rewrites for a boot loader at `acb`: everything below the boot
// sector, or with "Fast Programming" on a boot loader at 0xFC00 only 0x0000..0x6FFF. Nothing for
// an unknown boot loader address.
struct CodeRange {
    std::int32_t start;
    std::int32_t end;
};
std::optional<CodeRange> DownloadRange(std::int32_t acb, bool fastProgramming);

// Checks every record of a firmware file strictly: a colon, hexadecimal digit pairs, a length
// that fits the byte count, and a record checksum that sums to 0. Empty lines and header lines
// (with "[") are left to the reader. Nothing when every record is sound.
std::optional<HexFlaw> FindFirmwareFlaw(std::string_view content);

// What a firmware file of sound records may still lack: a file cut at a line boundary has lost its
// end record, and an empty one (or one for another memory) has no code for the range to program.
// Programming either would leave the sensor without a runnable application.
enum class FirmwareGap { NoEndRecord, NoCodeData };
std::optional<FirmwareGap> FindFirmwareGap(std::string_view content, CodeRange range);

// What the front end does around a download.
struct DownloadHooks {
    StopAction ALStop;
    std::function<void()> UpdateDialog;
    // The boot page's Hex Import, run when no firmware file has been chosen yet: the user picks
    // the file, which is imported into the code image and becomes `HexFileName`.
    std::function<void()> BTOpenFileHexClick;
    // The download moved on to another state of the sensor's memory.
    LeftInSensorChanged MemoryLeft;
};

// The firmware download: boot loader entry and type check, the HEX file into the code image,
// then erase, write and verify of the application area and a restart, each step reported. A file
// with a flawed record, without its end record or without code for the range is refused before
// anything is erased.
class Download {
public:
    Download(Link& link, DeviceMemory& memory, Prompts& prompts, DownloadHooks hooks = {})
        : link_(link), memory_(memory), prompts_(prompts), hooks_(std::move(hooks)) {}

    std::uint8_t address = 1;
    std::int32_t acb = 0xFC00;    // the selected type's boot loader address
    bool ChBBootFastProg = false; // "Fast Programming"

    // A download that fails after the boot entry closes with the line of what it left in the
    // sensor.
    bool DownLoad();
    LeftInSensor Left() const { return left_; }

private:
    bool Run();
    void Leave(LeftInSensor left);
    bool LoadFirmware();
    std::string Text(int id) const { return link_.texts().LangText(id); }
    void Report(const std::string& text);

    Link& link_;
    DeviceMemory& memory_;
    Prompts& prompts_;
    DownloadHooks hooks_;
    LeftInSensor left_ = LeftInSensor::Unchanged;
};

} // namespace flow
