#include "device/download.h"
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
constexpr std::size_t kMinRecordChars = 11; // ":" count address type checksum
constexpr int kTextFormatNotValid = 298;
constexpr int kTextChecksumWrong = 274;

// What is wrong with one record, or nothing.
std::optional<HexFlawKind> RecordFlaw(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    if (line.front() != ':' || line.size() < kMinRecordChars || line.size() % 2 == 0) {
        return HexFlawKind::Malformed;
    }
    unsigned sum = 0;
    std::vector<unsigned> bytes;
    for (std::size_t i = 1; i < line.size(); i += 2) {
        const int high = HexDigit(line[i]);
        const int low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) {
            return HexFlawKind::Malformed;
        }
        bytes.push_back(static_cast<unsigned>(high * 16 + low));
        sum += bytes.back();
    }
    // Count, two address bytes, type, data, checksum; types 00 to 05 exist.
    if (bytes.size() != bytes[0] + 5u || bytes[3] > 5) {
        return HexFlawKind::Malformed;
    }
    if (sum % 256 != 0) {
        return HexFlawKind::Checksum;
    }
    return std::nullopt;
}

} // namespace

std::optional<CodeRange> DownloadRange(std::int32_t acb, bool fastProgramming) {
    switch (acb) {
    case 0x3C00:
    case 0x7C00:
        return CodeRange{0, acb - 1};
    case 0xFC00:
        return CodeRange{0, fastProgramming ? kFastProgrammingEnd : acb - 1};
    default:
        return std::nullopt;
    }
}

std::optional<HexFlaw> FindFirmwareFlaw(std::string_view content) {
    std::size_t number = 0;
    while (!content.empty()) {
        const std::string_view line = TakeLine(content);
        ++number;
        if (line.find_first_not_of(" \t") == std::string_view::npos ||
            line.find('[') != std::string_view::npos) {
            continue;
        }
        if (const auto kind = RecordFlaw(line)) {
            return HexFlaw{number, *kind};
        }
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
    std::ifstream file(memory_.HexFileName, std::ios::binary);
    std::string content;
    std::array<char, 65536> chunk{};
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (!file.is_open() || file.bad()) {
        Report(Text(HexText::Import) + Text(HexText::IoError) + shortName);
        return false;
    }
    if (const std::optional<HexFlaw> flaw = FindFirmwareFlaw(content)) {
        const char* lineWord = link_.texts().language() == Language::German ? "Zeile" : "line";
        Report(
            Text(HexText::Import) +
            Text(flaw->kind == HexFlawKind::Checksum ? kTextChecksumWrong : kTextFormatNotValid) +
            Format(" (%s %d): ", lineWord, static_cast<int>(flaw->line)) + shortName);
        return false;
    }
    return true;
}

bool Download::DownLoad() {
    link_.retry.used = 0;
    if (!StartReadWrite(link_, memory_, prompts_, address, acb, hooks_.ALStop)) {
        return false;
    }
    const std::optional<CodeRange> range = DownloadRange(acb, ChBBootFastProg);
    if (!range) {
        return false;
    }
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
    const auto spare = memory_.SpareImage();
    std::copy(spare.begin(), spare.end(), memory_.CodeImage().begin());
    if (hooks_.UpdateDialog) {
        hooks_.UpdateDialog();
    }
    Report(Text(DownloadText::HexLoaded));
    Waiter& waiter = link_.waiter();
    waiter.Wait(kDownloadPauseMs);

    const std::string startBoot = Text(StatusText::StartBoot);
    SendCommand(link_, address, Cmd::StartBoot, kShortFrameSize, 0, startBoot);
    waiter.Wait(kBootPauseMs);
    if (!SendCommand(link_, address, Cmd::StartBoot, kShortFrameSize, 0, startBoot)) {
        return false;
    }
    waiter.Wait(kBootPauseMs);
    link_.LinkPurge();
    if (!SendCommand(link_, address, Cmd::Ping, kShortFrameSize, 1, Text(StatusText::Ping))) {
        return false;
    }

    const std::int32_t start = memory_.CodeStartAddr;
    const std::int32_t end = memory_.CodeEndAddr;
    if (!EraseMem(link_, address, start, end, Text(TransferText::EraseCode), MemSpace::Code)) {
        return false;
    }
    Report(Text(DownloadText::CodeCleared));
    waiter.Wait(kDownloadPauseMs);
    if (!WriteMem(link_, memory_, address, start, end, Text(TransferText::WriteCode),
                  MemSpace::Code)) {
        return false;
    }
    Report(Text(DownloadText::SegmentsWritten));
    waiter.Wait(kDownloadPauseMs);
    if (!VerifyMem(link_, memory_, address, start, end, MemSpace::Code,
                   Text(TransferText::ReadCode), Text(TransferText::VerifyCode))) {
        return false;
    }
    Report(Text(DownloadText::SegmentsVerified));
    if (!SendCommand(link_, address, Cmd::Restart, kShortFrameSize, 0, Text(StatusText::Restart))) {
        return false;
    }
    Report(Text(DownloadText::Congratulations) + RetriesNote(link_.texts(), link_.retry.used));
    return true;
}

} // namespace flow
