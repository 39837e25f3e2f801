/*
 * Provides the boot-loader commands `boot-ident`, `mem` and `download`. Each Run function checks
 * its arguments and returns a usage error before it opens the link. It then hands a fresh local
 * DeviceMemory to BootIdent, BootPage or Download and maps their bool result to kExitOk or
 * kExitFailed. `download` and the writing operations of `mem` run inside a WriteInterrupt that
 * stops between blocks, and they close it with a line saying what the sensor still holds.
 * DeviceCommands returns the command table with the help texts.
 */
#include "cli/cli_context.h"
#include "cli/write_interrupt.h"

#include "core/main_text_ids.h"
#include "core/outcome.h"
#include "device/boot_loader.h"
#include "device/boot_page.h"
#include "device/download.h"
#include "device/memory_left.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <unistd.h>

namespace flow::cli {

namespace {

// Accepts only a bare call. The argument check comes first, so a usage error returns before the
// link is opened. The memory object is discarded afterwards; only the boolean answer of BootIdent
// decides the exit status.
int RunBootIdent(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("boot-ident takes no arguments");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    DeviceMemory memory;
    return BootIdent(*link, memory, context.DeviceAddress()) ? kExitOk : kExitFailed;
}

// The four operations of `mem`, chosen by the first positional word through kMemOps.
enum class MemOp { Read, Write, Erase, Verify };

struct MemOpName {
    std::string_view name;
    MemOp op;
};
// Maps the command-line words to the operations by exact, case-sensitive comparison, so "Read" or
// "READ" is not found and fails as an unknown operation.
constexpr std::array kMemOps{MemOpName{"read", MemOp::Read}, MemOpName{"write", MemOp::Write},
                             MemOpName{"erase", MemOp::Erase}, MemOpName{"verify", MemOp::Verify}};

struct SpaceName {
    std::string_view name;
    MemSpace space;
};
// The same exact-match table for the second positional word, the memory space.
constexpr std::array kSpaces{SpaceName{"code", MemSpace::Code}, SpaceName{"sram", MemSpace::Sram},
                             SpaceName{"eeprom", MemSpace::Eeprom}};

// Keeps only values in 0..INT32_MAX. A negative number, one too large for int32_t, or text
// ParseCliNumber rejects gives nullopt, which ParseMemArgs reports as a usage error.
std::optional<std::int32_t> Address(const std::string& text) {
    const auto value = ParseCliNumber(text);
    if (!value || *value < 0 || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// The checked result of ParseMemArgs. file is set only when `--file` was given, and ParseMemArgs
// never returns it set for erase.
struct MemArgs {
    MemOp op;
    MemSpace space;
    std::int32_t start;
    std::int32_t end;
    std::optional<std::string> file;
};

// `--file` may stand anywhere; every other word is collected in order as a positional word. The
// checks run as count, operation, space, addresses, erase with file, so the first failing one is
// reported. Example: `read eeprom 0 0x1FF --file e.hex` gives plain = {read, eeprom, 0, 0x1FF} and
// file = e.hex.
Result<MemArgs> ParseMemArgs(const std::vector<std::string>& args) {
    std::vector<std::string> plain;
    std::optional<std::string> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--file") {
            // A trailing `--file` with no name fails here rather than reading past the end of
            // args.
            if (i + 1 >= args.size()) {
                return Outcome::Failed("--file needs a file name");
            }
            // The pre-increment consumes the name, so it is not taken as a positional word; a
            // second `--file` replaces the first.
            file = args[++i];
        } else {
            plain.push_back(args[i]);
        }
    }
    // Exactly four positional words are required; a missing or extra one fails before any lookup.
    if (plain.size() != 4) {
        return Outcome::Failed("mem needs OPERATION SPACE START END");
    }
    const auto* op = std::find_if(kMemOps.begin(), kMemOps.end(),
                                  [&](const MemOpName& o) { return o.name == plain[0]; });
    const auto* space = std::find_if(kSpaces.begin(), kSpaces.end(),
                                     [&](const SpaceName& s) { return s.name == plain[1]; });
    // Both lookups run before either is checked, so when both words are wrong the operation error
    // is the one reported.
    if (op == kMemOps.end()) {
        return Outcome::Failed("mem operation must be read, write, erase or verify");
    }
    if (space == kSpaces.end()) {
        return Outcome::Failed("mem space must be code, sram or eeprom");
    }
    const auto start = Address(plain[2]);
    const auto end = Address(plain[3]);
    if (!start || !end) {
        return Outcome::Failed("START and END must be addresses, decimal or 0x hexadecimal");
    }
    // Erase takes no image from a file, so a `--file` with erase is refused.
    if (op->op == MemOp::Erase && file) {
        return Outcome::Failed("mem erase takes no --file");
    }
    return MemArgs{op->op, space->space, *start, *end, file};
}

// Read: sensor to image, then the range to the file or, without one, as a dump to stdout.
// Write and verify: the file (if any) to the image, then to or against the sensor.
int RunMem(Context& context, const std::vector<std::string>& args) {
    const Result<MemArgs> mem = ParseMemArgs(args);
    if (!mem) {
        return context.Usage(mem.reason());
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    DeviceMemory memory;
    BootPage page(*link, memory, context.prompts);
    // The page learns the space through checked and the range through the memory object's
    // per-space start and end addresses; all of these are set before any page action runs.
    page.checked = mem->space;
    memory.StartAddr(mem->space) = mem->start;
    memory.EndAddr(mem->space) = mem->end;
    const std::uint8_t address = context.DeviceAddress();

    // Write and verify load the hex file into the image first; without `--file` they use the image
    // as it is. A file that does not load ends the command before anything reaches the sensor.
    if ((mem->op == MemOp::Write || mem->op == MemOp::Verify) && mem->file &&
        !page.BTOpenFileHexClick(*mem->file)) {
        return kExitFailed;
    }
    bool ok = false;
    switch (mem->op) {
    case MemOp::Read:
        ok = page.BTMemReadClick(address);
        break;
    case MemOp::Write:
    case MemOp::Erase: {
        // The range is the sensor's to lose: stop between blocks and say what it holds.
        WriteInterrupt interrupt(*link, context.texts, WriteInterrupt::Stop::BetweenBlocks);
        // The text is built once from the requested range and serves both as the status line
        // during the writes and as the closing line.
        const std::string left = RangeLeftText(context.texts, mem->start, mem->end);
        interrupt.SetLeftLine(left);
        // Erase also passes the current sensor type's flag word, taken from context.Types().
        ok = mem->op == MemOp::Write
                 ? page.BTMemWriteClick(address)
                 : page.BTMemEraseClick(
                       address, static_cast<std::uint32_t>(context.Types().CurrentType.Flag));
        // Write and erase always return here, so the code after the switch sees only read and
        // verify.
        return interrupt.Close(context.reporter, left, ok ? kExitOk : kExitFailed);
    }
    case MemOp::Verify:
        ok = page.BTMemVerifyClick(address);
        break;
    }
    // Verify and every failure end here; only a successful read goes on to the output.
    if (!ok || mem->op != MemOp::Read) {
        return ok ? kExitOk : kExitFailed;
    }
    const std::span<const std::uint8_t> image = memory.Image(mem->space);
    if (mem->file) {
        // Copies the space's image into the spare image, which ExportHexData then receives with
        // the requested start and end.
        std::copy(image.begin(), image.end(), memory.SpareImage().begin());
        return page.hex().ExportHexData(*mem->file, mem->start, mem->end, memory.SpareImage())
                   ? kExitOk
                   : kExitFailed;
    }
    // Dumps whole 16-byte lines by line index. For example, start 0x10 and end 0x2F give k = 1 and
    // 2, two lines. A range not aligned to 16 still prints the full lines holding its first and
    // last bytes.
    for (auto k = static_cast<std::size_t>(mem->start) / 16;
         k <= static_cast<std::size_t>(mem->end) / 16; ++k) {
        context.out << DumpLine(image, k) << '\n';
    }
    return kExitOk;
}

// Takes one file name and `--fast` in any order. A second name, or any other word starting with
// `--`, is a usage error.
int RunDownload(Context& context, const std::vector<std::string>& args) {
    std::optional<std::string> file;
    bool fast = false;
    for (const std::string& arg : args) {
        if (arg == "--fast") {
            fast = true;
        } else if (!file && !arg.starts_with("--")) {
            file = arg;
        } else {
            return context.Usage("unexpected argument " + arg);
        }
    }
    if (!file) {
        return context.Usage("download needs a firmware file");
    }
    // The download erases the firmware before it writes the new one: nobody loses it unasked.
    if (!context.options.yes) {
        context.ReadConfig();
        // Without a terminal on standard input nobody can answer, so the command returns
        // kExitUsage (exit status 2 per the help text) before the link is opened.
        if (isatty(STDIN_FILENO) != 1) {
            context.err << "flowmon: " << context.texts.LangText(MainTextId::DownloadNeedsYes)
                        << '\n';
            return kExitUsage;
        }
        context.err << context.texts.LangText(MainTextId::DownloadEraseQuestion) << std::flush;
        std::string answer;
        std::getline(std::cin, answer);
        // Only y, yes, j or ja, exactly as typed, confirm. An empty line, end of input, or "Y" all
        // cancel with a warning and kExitFailed.
        if (answer != "y" && answer != "yes" && answer != "j" && answer != "ja") {
            context.reporter.AddMessage(context.texts.LangText(MainTextId::Cancelled),
                                        ReportKind::Warning);
            return kExitFailed;
        }
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // The transfer type derived from the current sensor type supplies the acb value given to the
    // download.
    const TransferType type = TransferTypeOf(context.Types().CurrentType);
    DeviceMemory memory;
    memory.HexFileName = *file;
    WriteInterrupt interrupt(*link, context.texts, WriteInterrupt::Stop::BetweenBlocks);
    DownloadHooks hooks;
    // Each report of what is left in the sensor replaces the interrupt's status line, so a stop
    // between blocks shows the latest state.
    hooks.MemoryLeft = [&](LeftInSensor left) {
        interrupt.SetLeftLine(LeftInSensorText(context.texts, left));
    };
    Download download(*link, memory, context.prompts, hooks);
    download.address = context.DeviceAddress();
    download.acb = type.acb;
    // `--fast` is passed on as ChBBootFastProg; the option help describes it as limiting the
    // download to a low address range.
    download.ChBBootFastProg = fast;
    const bool ok = download.DownLoad();
    // The closing line is built from download.Left() after DownLoad returns, not from the last
    // hook call.
    return interrupt.Close(context.reporter, LeftInSensorText(context.texts, download.Left()),
                           ok ? kExitOk : kExitFailed);
}

constexpr std::array kMemOptions{
    OptionHelp{"--file", "F.hex",
               "read: write the range to this Intel HEX file instead of a dump on stdout; "
               "write and verify: take the range from it"},
};

constexpr std::array kDownloadOptions{
    OptionHelp{"--fast", "", "only the addresses 0..6FFF"},
};

// These help texts are the user's description of each command, so they must change along with the
// Run functions; the download description promises the exit status that RunDownload returns
// without a terminal.
constexpr std::array kCommands{
    Command{.name = "boot-ident",
            .usage = "",
            .summary = "ask the boot loader for its ident and boot sector",
            .example = "flowmon --port ttyUSB0 boot-ident",
            .failure = "the boot loader did not answer as it should",
            .run = RunBootIdent},
    Command{.name = "mem",
            .usage = "read|write|erase|verify code|sram|eeprom START END [--file F.hex]",
            .summary = "move a memory range through the boot loader",
            .description = "read: to F.hex or as a dump to stdout; write or verify: from F.hex;\n"
                           "erase: as the boot page does. START and END are addresses.",
            .options = kMemOptions,
            .example = "flowmon --port ttyUSB0 mem read eeprom 0 0x1FF --file eeprom.hex",
            .failure = "a block was not moved, or verify found a difference",
            .run = RunMem},
    Command{.name = "download",
            .usage = "F.hex [--fast]",
            .summary = "download firmware F into the sensor",
            .description = "It asks before it erases the firmware in the sensor when standard\n"
                           "input is a terminal; --yes answers. Without a terminal and without\n"
                           "--yes it refuses (exit status 2) and sends nothing.",
            .options = kDownloadOptions,
            .example = "flowmon --port ttyUSB0 --yes download firmware.hex",
            .failure = "the firmware is not in the sensor (the last line says what it holds)",
            .run = RunDownload},
};

} // namespace

// Returns a span over the static table, which lives for the whole program, so callers may keep it.
std::span<const Command> DeviceCommands() {
    return kCommands;
}

} // namespace flow::cli
