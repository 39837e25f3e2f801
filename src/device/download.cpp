/*
 * Drives a firmware download to the sensor: it derives the code range from the boot loader
 * address, loads the HEX file and checks it strictly, then enters the boot loader, erases, writes
 * and verifies that range and restarts the sensor. DownLoad wraps Run and, when Run fails, reports
 * the state recorded through Leave, which Run advances as each step commits the sensor further.
 * LoadFirmware reads the file twice: leniently through IntelHex into the spare image, then as raw
 * text for FindFirmwareFlaw and FindFirmwareGap. Only after both checks pass does Run copy the
 * spare image into the code image; all shared state sits in the Link and DeviceMemory passed in.
 */
#include "device/download.h"

#include "core/main_text_ids.h"
#include "core/numbers.h"

#include "core/format.h"
#include "core/text_codec.h"
#include "device/intel_hex.h"
#include "device/mem_commands.h"
#include "device/parameter_transfer.h"
#include "link/send_command.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace flow {

namespace {

constexpr std::int32_t kFastProgrammingEnd = 0x6FFF;
// Record types as they stand in byte 3 of a decoded record.
constexpr unsigned kDataRecord = 0;
constexpr unsigned kEndRecord = 1;

} // namespace

std::optional<CodeRange> DownloadRange(std::int32_t acb, bool fastProgramming) {
    switch (acb) {
    case 0x3C00:
    case 0x7C00:
        // The range ends just below the boot sector, e.g. 0x7C00 gives 0x0000..0x7BFF.
        return CodeRange{0, acb - 1};
    case 0xFC00:
        return CodeRange{0, fastProgramming ? kFastProgrammingEnd : acb - 1};
    default:
        return std::nullopt;
    }
}

// Every line taken is counted, blank and header lines too, so the reported number matches the
// file; the search stops at the first flawed record.
std::optional<HexFlaw> FindFirmwareFlaw(std::string_view content) {
    std::size_t number = 0;
    std::vector<unsigned> bytes;
    while (!content.empty()) {
        const std::string_view line = TakeLine(content);
        ++number;
        if (IsBlankOrHeaderLine(line)) {
            continue;
        }
        if (const auto kind = CheckHexRecord(line, bytes)) {
            return HexFlaw{number, *kind};
        }
    }
    return std::nullopt;
}

// Lines that CheckHexRecord rejects are skipped here without a word, so only a file that has
// passed FindFirmwareFlaw gets a complete answer.
std::optional<FirmwareGap> FindFirmwareGap(std::string_view content, CodeRange range) {
    bool ended = false;
    bool code = false;
    std::vector<unsigned> bytes;
    while (!content.empty()) {
        const std::string_view line = TakeLine(content);
        if (IsBlankOrHeaderLine(line) || CheckHexRecord(line, bytes)) {
            continue;
        }
        // A record that passed CheckHexRecord has at least five bytes: count, address high,
        // address low, type, and then the data and checksum.
        const unsigned count = bytes[0];
        // Addresses are 16 bits, as the reader takes them.
        const auto first = static_cast<std::int32_t>(bytes[1] * 256 + bytes[2]);
        // With count 0x10 at 0x7FF0, last is 0x7FFF; a data record counts as code when [first,
        // last] overlaps the range, and count 0 is excluded.
        const std::int32_t last = first + static_cast<std::int32_t>(count) - 1;
        ended = ended || bytes[3] == kEndRecord;
        code = code ||
               (bytes[3] == kDataRecord && count > 0 && first <= range.end && last >= range.start);
    }
    // NoCodeData is tested first, so a file lacking both code and an end record is reported as
    // having no code.
    if (!code) {
        return FirmwareGap::NoCodeData;
    }
    if (!ended) {
        return FirmwareGap::NoEndRecord;
    }
    return std::nullopt;
}

void Download::Report(const std::string& text) {
    link_.reporter().ShowStatus(Reporter::kResultPanel, text);
}

bool Download::LoadFirmware() {
    IntelHex hex(link_.texts(), link_.reporter(), prompts_);
    if (!hex.ImportHexFile(memory_.HexFileName, kImageSize - 1, memory_.SpareImage())) {
        return false;
    }
    // The lenient reader takes what it can; code the sensor will run must be whole.
    const std::string shortName = std::filesystem::path(memory_.HexFileName).filename().string();
    // The file is opened again by name and read in 64 KiB chunks; the loop also takes the final
    // partial chunk, whose read fails but leaves gcount above 0.
    std::ifstream file(memory_.HexFileName, std::ios::binary);
    std::string content;
    std::array<char, 65536> chunk{};
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (!file.is_open() || file.bad()) {
        Report(Text(MainTextId::HexImport) + Text(MainTextId::IoError) + shortName);
        return false;
    }
    if (const std::optional<HexFlaw> flaw = FindFirmwareFlaw(content)) {
        Report(Text(MainTextId::HexImport) + HexFlawText(link_.texts(), *flaw) + ": " + shortName);
        return false;
    }
    if (const std::optional<FirmwareGap> gap =
            FindFirmwareGap(content, CodeRange{memory_.CodeStartAddr, memory_.CodeEndAddr})) {
        const std::string what = *gap == FirmwareGap::NoEndRecord
                                     ? Text(MainTextId::NoEndRecord)
                                     : Format(Text(MainTextId::NoCodeData).c_str(),
                                              static_cast<unsigned>(memory_.CodeStartAddr),
                                              static_cast<unsigned>(memory_.CodeEndAddr));
        Report(Text(MainTextId::HexImport) + what + shortName);
        return false;
    }
    return true;
}

// Stores the state and passes it to the front end when a MemoryLeft hook is set.
void Download::Leave(LeftInSensor left) {
    left_ = left;
    if (hooks_.MemoryLeft) {
        hooks_.MemoryLeft(left);
    }
}

bool Download::DownLoad() {
    // Resetting first keeps an earlier download's state from being reported; a failure before the
    // boot entry adds no line.
    Leave(LeftInSensor::Unchanged);
    const bool ok = Run();
    if (!ok && left_ != LeftInSensor::Unchanged) {
        Report(LeftInSensorText(link_.texts(), left_));
    }
    return ok;
}

bool Download::Run() {
    // The closing note counts only the retries of this download.
    link_.retry.used = 0;
    if (!StartReadWrite(link_, memory_, prompts_, address, acb, hooks_.ALStop)) {
        return false;
    }
    Leave(LeftInSensor::BootLoader);
    // An unknown acb ends the download after the boot entry, with only the BootLoader line
    // reported.
    const std::optional<CodeRange> range = DownloadRange(acb, ChBBootFastProg);
    if (!range) {
        return false;
    }
    // Set before loading, so the gap check, its NoCodeData text and the dialog all use this range.
    memory_.CodeStartAddr = range->start;
    memory_.CodeEndAddr = range->end;
    memory_.BootStartAddr = acb;
    if (hooks_.UpdateDialog) {
        hooks_.UpdateDialog();
    }
    if (memory_.HexFileName.empty() && hooks_.BTOpenFileHexClick) {
        hooks_.BTOpenFileHexClick();
    }
    if (!LoadFirmware()) {
        return false;
    }
    // Only a file that has passed every check reaches the code image; a refused file leaves the
    // code image as it was.
    const auto spare = memory_.SpareImage();
    std::copy(spare.begin(), spare.end(), memory_.CodeImage().begin());
    if (hooks_.UpdateDialog) {
        hooks_.UpdateDialog();
    }
    Report(Text(MainTextId::HexLoaded));
    Waiter& waiter = link_.waiter();
    waiter.Wait(kDownloadPauseMs);

    const std::string startBoot = Text(MainTextId::StartBoot);
    // The result of the first StartBoot is ignored; only the second, sent after a pause, has to
    // succeed.
    SendCommand(link_, address, Cmd::StartBoot, kShortFrameSize, 0, startBoot);
    waiter.Wait(kBootPauseMs);
    if (!SendCommand(link_, address, Cmd::StartBoot, kShortFrameSize, 0, startBoot)) {
        return false;
    }
    waiter.Wait(kBootPauseMs);
    // Clears whatever bytes are still pending, so the Ping reads only its own reply.
    link_.LinkPurge();
    if (!SendCommand(link_, address, Cmd::Ping, kShortFrameSize, 1, Text(MainTextId::Ping))) {
        return false;
    }

    const std::int32_t start = memory_.CodeStartAddr;
    const std::int32_t end = memory_.CodeEndAddr;
    // A stop asked for before the first block leaves the firmware whole.
    if (link_.StopBetweenBlocks && link_.StopBetweenBlocks()) {
        return false;
    }
    // From here on a failure can leave the code area partly erased or written.
    Leave(LeftInSensor::FirmwareIncomplete);
    // Erase, write and verify all use one range; EraseMem and WriteMem refuse a code range that is
    // not block aligned.
    if (!EraseMem(link_, address, start, end, Text(MainTextId::EraseCode), MemSpace::Code)) {
        return false;
    }
    Report(Text(MainTextId::CodeCleared));
    waiter.Wait(kDownloadPauseMs);
    if (!WriteMem(link_, memory_, address, start, end, Text(MainTextId::WriteCode),
                  MemSpace::Code)) {
        return false;
    }
    Report(Text(MainTextId::SegmentsWritten));
    waiter.Wait(kDownloadPauseMs);
    if (!VerifyMem(link_, memory_, address, start, end, MemSpace::Code, Text(MainTextId::ReadCode),
                   Text(MainTextId::VerifyCode))) {
        return false;
    }
    Report(Text(MainTextId::SegmentsVerified));
    // The code is whole once verified, so a failed restart reports FirmwareWritten rather than an
    // incomplete firmware.
    Leave(LeftInSensor::FirmwareWritten);
    if (!SendCommand(link_, address, Cmd::Restart, kShortFrameSize, 0, Text(MainTextId::Restart))) {
        return false;
    }
    Leave(LeftInSensor::FirmwareDone);
    Report(Text(MainTextId::Congratulations) + RetriesNote(link_.texts(), link_.retry.used));
    return true;
}

} // namespace flow
