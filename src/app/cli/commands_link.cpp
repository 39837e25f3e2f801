/*
 * Provides the commands that talk to the sensor over the link, plus `ports`, which lists
 * interfaces without opening one. `ping`, `restart`, `reset-volume` and `start-boot` share Simple,
 * which opens the link and runs one SendCommand with a short frame and a fixed expected reply
 * length. `send` builds its own frame instead. It copies the payload behind the header in the
 * link's TxBuf, calls SendCommand with the full length, and prints the first R bytes of RxBuf in
 * hex.
 */
#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "core/main_text_ids.h"

#include "core/format.h"
#include "link/send_command.h"

#include <array>
#include <cctype>
#include <ostream>

namespace flow::cli {

namespace {

// A command without payload whose outcome is the transaction's.
int Simple(Context& context, const std::vector<std::string>& args, std::uint8_t command, int R,
           int statusText) {
    // R is the expected reply length handed to SendCommand, and statusText is the id of the text
    // shown with the transaction.
    if (!args.empty()) {
        return context.Usage("this command takes no arguments");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // Every simple command uses the short frame with no payload; the context's device address
    // selects the sensor.
    const bool ok = SendCommand(*link, context.DeviceAddress(), command, kShortFrameSize, R,
                                context.texts.LangText(statusText));
    return ok ? kExitOk : kExitFailed;
}

// Ping expects a one-byte reply, which the `send` help calls an acknowledge; the other simple
// commands expect none.
int RunPing(Context& c, const std::vector<std::string>& a) {
    return Simple(c, a, Cmd::Ping, 1, MainTextId::Ping);
}
int RunRestart(Context& c, const std::vector<std::string>& a) {
    return Simple(c, a, Cmd::Restart, 0, MainTextId::Restart);
}
int RunResetVolume(Context& c, const std::vector<std::string>& a) {
    return Simple(c, a, Cmd::ResetVolume, 0, MainTextId::ResetVolume);
}
int RunStartBoot(Context& c, const std::vector<std::string>& a) {
    return Simple(c, a, Cmd::StartBoot, 0, MainTextId::StartBoot);
}

// Spaces, colons and commas are skipped anywhere, so "00 FF:10" and "00FF10" both give the bytes
// 0x00, 0xFF, 0x10. Any other non-hex character gives nullopt, and empty text gives an empty
// vector.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',') {
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        digits += c;
    }
    // Digits are paired only after the separators are removed, so "0 0" is the single byte 00 and
    // "0FF" fails for its odd count.
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The first plain word is the command code, and `--payload` and `--reply` each take the next word.
// The range checks run only after all words are read, so the options may come in any order.
int RunSend(Context& context, const std::vector<std::string>& args) {
    std::optional<std::int64_t> code;
    std::optional<std::int64_t> reply;
    std::vector<std::uint8_t> payload;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--payload" && i + 1 < args.size()) {
            auto bytes = ParseHexBytes(args[++i]);
            if (!bytes) {
                return context.Usage("--payload needs hexadecimal bytes, e.g. 00FF10");
            }
            payload = *bytes;
        } else if (args[i] == "--reply" && i + 1 < args.size()) {
            // A `--reply` value ParseCliNumber rejects leaves reply empty, which the check below
            // reports as a usage error.
            reply = ParseCliNumber(args[++i]);
        } else if (!code) {
            code = ParseCliNumber(args[i]);
            if (!code) {
                return context.Usage("send needs a command code");
            }
        } else {
            return context.Usage("unexpected argument " + args[i]);
        }
    }
    // The link buffer size bounds both the reply length and the whole outgoing frame.
    const auto limit = static_cast<std::int64_t>(kLinkBufferSize);
    if (!code || *code < 0 || *code > 0xFF) {
        return context.Usage("send needs a command code 0..0xFF");
    }
    if (!reply || *reply < 0 || *reply > limit) {
        return context.Usage("send needs --reply R, the expected reply length (0 = none)");
    }
    // L is the short frame plus the payload: with three payload bytes it is kShortFrameSize + 3,
    // and it must not exceed the buffer.
    const int L = kShortFrameSize + static_cast<int>(payload.size());
    if (L > limit) {
        return context.Usage("payload too long");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // The payload is placed right after the header before SendCommand is called with L, which
    // counts these bytes.
    std::copy(payload.begin(), payload.end(), link->TxBuf.begin() + kFrameHeaderSize);
    const auto command = static_cast<std::uint8_t>(*code);
    const int R = static_cast<int>(*reply);
    // The status text is the code as two lowercase hex digits, e.g. 0x36 gives "36: ".
    if (!SendCommand(*link, context.DeviceAddress(), command, L, R, Format("%2.2x: ", command))) {
        return kExitFailed;
    }
    // Prints the first R reply bytes separated by spaces, e.g. "01 a0 ff" for R = 3. With R = 0
    // nothing is printed, not even a newline.
    for (int i = 0; i < R; ++i) {
        context.out << (i > 0 ? " " : "")
                    << Format("%2.2x", link->RxBuf[static_cast<std::size_t>(i)]);
    }
    if (R > 0) {
        context.out << '\n';
    }
    return kExitOk;
}

// checked() is the index of the interface the other commands use; no interface is opened here.
int RunPorts(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("ports takes no arguments");
    }
    const Interfaces& interfaces = context.ListInterfaces();
    // Data formats give every interface a row, with selected as 1 or 0.
    if (context.format() != OutputFormat::Text) {
        DataWriter data(context.out, context.format());
        data.Titles({"selected", "name", "panel"});
        for (std::size_t i = 0; i < interfaces.items().size(); ++i) {
            const InterfaceItem& item = interfaces.items()[i];
            data.Row({DataCell::Number(interfaces.checked() == i ? "1" : "0"),
                      DataCell::Text(MenuCaption(item)), DataCell::Text(item.panel)});
        }
        return kExitOk;
    }
    for (std::size_t i = 0; i < interfaces.items().size(); ++i) {
        const InterfaceItem& item = interfaces.items()[i];
        context.out << (interfaces.checked() == i ? "* " : "  ") << MenuCaption(item);
        // The text form adds the panel after a tab only when it differs from the name.
        if (item.panel != item.name) {
            context.out << '\t' << item.panel;
        }
        context.out << '\n';
    }
    return kExitOk;
}

constexpr std::array kSendOptions{
    OptionHelp{"--payload", "HEX", "bytes after the command code, e.g. 00FF10"},
    OptionHelp{"--reply", "R", "the expected reply length: 0 none, 1 an acknowledge"},
};

// The shared failure text of every command that waits for a sensor reply.
constexpr std::string_view kNoAnswer = "the sensor did not answer as it should";

constexpr std::array kCommands{
    Command{.name = "ports",
            .usage = "",
            .summary = "list the interfaces, opening none; * marks the one the other commands use",
            .example = "flowmon ports",
            .printsData = true,
            .run = RunPorts},
    Command{.name = "ping",
            .usage = "",
            .summary = "ping the sensor",
            .example = "flowmon --port ttyUSB0 ping",
            .failure = kNoAnswer,
            .run = RunPing},
    Command{.name = "restart",
            .usage = "",
            .summary = "restart the sensor",
            .example = "flowmon --port ttyUSB0 restart",
            .failure = kNoAnswer,
            .run = RunRestart},
    Command{.name = "reset-volume",
            .usage = "",
            .summary = "reset the sensor's volume counter",
            .example = "flowmon --port ttyUSB0 reset-volume",
            .failure = kNoAnswer,
            .run = RunResetVolume},
    Command{.name = "start-boot",
            .usage = "",
            .summary = "start the sensor's boot loader",
            .example = "flowmon --port ttyUSB0 start-boot",
            .failure = kNoAnswer,
            .run = RunStartBoot},
    Command{.name = "send",
            .usage = "CODE [--payload HEX] --reply R",
            .summary = "send one command and print the reply bytes in hex",
            .options = kSendOptions,
            .example = "flowmon --port ttyUSB0 send 0x36 --reply 43",
            .failure = kNoAnswer,
            .run = RunSend},
};

} // namespace

// Returns a span over the static table, valid for the whole program.
std::span<const Command> LinkCommands() {
    return kCommands;
}

} // namespace flow::cli
