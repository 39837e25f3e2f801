/*
 * Turns the simulator's argument list into SimOptions and builds its help text. ParseCommandLine
 * reads the arguments once, in order. A flag sets a field and moves on. Every other option takes
 * the next argument as its value, checks it with the local parsers (Real, HexBytes, Converter) or
 * the shared ones, and stops at the first problem with a message in `error`. Sensor settings
 * collect in one base SensorConfig, which is copied once per --address only after the loop, so a
 * --type or --flow given after --address still applies to every sensor. UsageText shows the
 * FlowProfile defaults through Shown and adds one line per sensor preset.
 */
#include "command_line.h"

#include "flowsim/sensor_config.h"
#include "flowsim/sensor_presets.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace flowsim {

namespace {

// Reads a whole argument as a finite double. strtod needs a terminated string, so the view is
// copied first. The value is refused when the text is empty, when strtod stops before the end
// ("1.5x" leaves end at the x), or when the result is infinite or NaN, so "inf", "nan" and an
// overflowing "1e999" all fail.
std::optional<double> Real(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A default value as the help text shows it.
std::string Shown(double value) {
    // %g gives at most six significant digits, so 12.5 shows as "12.5" and 1000000 as "1e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Decodes pairs of hex digits into bytes: "0aFF" gives {0x0A, 0xFF}. Empty or odd-length text is
// refused before any digit is read.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        // from_chars sees exactly two characters. The end check refuses a pair such as "a-", where
        // only one digit parses, and two hex digits can never overflow a byte.
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
        if (ec != std::errc() || end != text.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(b);
    }
    return bytes;
}

// Matches the model number exactly. Any other text, including one with surrounding spaces, gives
// nothing.
std::optional<ConverterKind> Converter(std::string_view text) {
    if (text == "9007") {
        return ConverterKind::kFirstGeneration;
    }
    if (text == "9011") {
        return ConverterKind::kPowerSwitch;
    }
    if (text == "9013") {
        return ConverterKind::kPowerAndTestInput;
    }
    return std::nullopt;
}

} // namespace

// Options are compared whole, so an abbreviation or a "--flow=3" form is not recognised.
std::optional<SimOptions> ParseCommandLine(std::span<const std::string_view> args,
                                           std::string& error) {
    SimOptions options;
    // Collects every per-sensor setting. Later options overwrite earlier ones, and repeated --type
    // specs are applied to it one after another.
    SensorConfig base;
    // Addresses in the order given, which becomes the sensor order; duplicates are not removed
    // here.
    std::vector<std::uint8_t> addresses;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // value() advances i past the argument it consumes, so the loop's ++i lands on the next
        // option. At the end of args it writes the "needs a value" message instead.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // Returns a plain std::nullopt, which converts to an empty optional<SimOptions> at each
        // `return bad(...)`.
        const auto bad = [&](std::string_view v) {
            error = "bad value for " + std::string(arg) + ": \"" + std::string(v) + "\"";
            return std::nullopt;
        };
        // --help and --version return at once, so later arguments are not checked and no sensors
        // are built.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
        if (arg == "--pace") {
            options.paced = true;
            continue;
        }
        if (arg == "--silent") {
            options.silent = true;
            continue;
        }
        if (arg == "--answer-in-auto") {
            base.answer_in_auto_mode = true;
            continue;
        }
        if (arg == "--counting-flow") {
            base.counting_flow = true;
            continue;
        }
        // Every option past the flags takes a value, and the value is fetched before the option
        // name is matched.
        const std::optional<std::string_view> v = value();
        if (!v) {
            return std::nullopt;
        }
        if (arg == "--link") {
            options.link = std::string(*v);
        } else if (arg == "--address") {
            // Device addresses are 1..15, so "0" and "16" are refused.
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            if (!n || *n < 1 || *n > 15) {
                return bad(*v);
            }
            addresses.push_back(static_cast<std::uint8_t>(*n));
        } else if (arg == "--type") {
            // ApplyTypeSpec works on base and returns a message only on failure, so a set optional
            // means an error.
            if (std::optional<std::string> e = ApplyTypeSpec(*v, base)) {
                error = *e;
                return std::nullopt;
            }
        } else if (arg == "--serial-mode") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            // 0 selects the dialog mode. Any other number must pass IsAutoSerialMode.
            if (!n || (*n != 0 && !IsAutoSerialMode(static_cast<int>(*n)))) {
                return bad(*v);
            }
            base.serial_mode = static_cast<int>(*n);
        } else if (arg == "--serial-time") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            // At least 1 and no more than the uint16 field holds, so 65536 is refused rather than
            // wrapped to 0.
            if (!n || *n < 1 || *n > 0xFFFF) {
                return bad(*v);
            }
            base.serial_time_ticks = static_cast<std::uint16_t>(*n);
        } else if (arg == "--seed") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            if (!n) {
                return bad(*v);
            }
            // Seed of the first sensor. The sensor for the k-th address gets seed + k below.
            base.seed = *n;
        } else if (arg == "--flow") {
            const std::optional<double> mean = Real(*v);
            if (!mean) {
                return bad(*v);
            }
            // Any finite value is taken, negative ones included.
            base.flow.mean = *mean;
        } else if (arg == "--amplitude") {
            const std::optional<double> amplitude = Real(*v);
            if (!amplitude) {
                return bad(*v);
            }
            base.flow.amplitude = *amplitude;
        } else if (arg == "--seconds") {
            const std::optional<double> s = Real(*v);
            // Negative times are refused; 0 is accepted.
            if (!s || *s < 0.0) {
                return bad(*v);
            }
            options.seconds = *s;
        } else if (arg == "--converter") {
            const std::optional<ConverterKind> kind = Converter(*v);
            if (!kind) {
                return bad(*v);
            }
            options.converter = *kind;
        } else if (arg == "--drop-rate" || arg == "--corrupt-rate") {
            const std::optional<double> p = Real(*v);
            // Both rates are probabilities, so 0 and 1 are allowed and 1.01 is not.
            if (!p || *p < 0.0 || *p > 1.0) {
                return bad(*v);
            }
            (arg == "--drop-rate" ? options.drop_rate : options.corrupt_rate) = *p;
        } else if (arg == "--fault-seed") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            if (!n) {
                return bad(*v);
            }
            options.fault_seed = *n;
        } else if (arg == "--delay") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            // At most 60,000,000 us, one minute.
            if (!n || *n > 60'000'000) {
                return bad(*v);
            }
            options.delay = static_cast<Micros>(*n);
        } else if (arg == "--slot") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            // At most 100,000 us. 0 hands each paced byte over as soon as it is complete.
            if (!n || *n > 100'000) {
                return bad(*v);
            }
            options.slot = static_cast<Micros>(*n);
        } else if (arg == "--wrong-address" || arg == "--wrong-code") {
            const std::optional<std::uint64_t> n = ParseUnsigned(*v);
            // Frame counts up to one million, which always fits the int fields.
            if (!n || *n > 1'000'000) {
                return bad(*v);
            }
            (arg == "--wrong-address" ? options.wrong_address : options.wrong_code) =
                static_cast<int>(*n);
        } else if (arg == "--stray") {
            // A later --stray replaces an earlier one rather than adding to it.
            const std::optional<std::vector<std::uint8_t>> bytes = HexBytes(*v);
            if (!bytes) {
                return bad(*v);
            }
            options.stray = *bytes;
        } else {
            // Reached only after a value was taken, so the unknown option's following argument is
            // consumed with it.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }

    // Without --address, a single sensor keeps base's own address.
    if (addresses.empty()) {
        addresses.push_back(base.address);
    }
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        SensorConfig config = base;
        config.address = addresses[k];
        // Sensors get seeds seed, seed+1, seed+2 in address order. Example: --seed 5 with three
        // addresses gives 5, 6, 7.
        config.seed = base.seed + k;
        // Serial numbers count up from the given one (wrapping, never overflowing).
        config.ident.serial_no = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(base.ident.serial_no) + static_cast<std::uint32_t>(k));
        // Each finished config is checked on its own. The first failure ends parsing with its
        // message, and no partial options are returned.
        if (std::optional<std::string> e = ValidateConfig(config)) {
            error = *e;
            return std::nullopt;
        }
        options.sensors.push_back(config);
    }
    return options;
}

// The defaults are read from a default-built FlowProfile, so the help follows those defaults. The
// preset list is taken from SensorPresets on each call.
std::string UsageText() {
    std::string text =
        "Usage: flowsensor-sim [OPTIONS]\n"
        "Serves simulated flow sensors on a pseudo-terminal. The first line on stdout is the\n"
        "terminal's device path. What the client has not read yet waits, up to 64 KiB; beyond\n"
        "that the oldest bytes are lost and reported on stderr.\n"
        "\n"
        "  --link PATH          also make PATH a symbolic link to the terminal (removed on exit)\n"
        "  --pace               send at 115200 baud instead of at once\n"
        "  --slot US            paced bytes reach the client in slots of US microseconds, as\n"
        "                       through a converter's latency timer (default 1000); 0 hands\n"
        "                       each byte over when it is complete\n"
        "  --address N          add a sensor with device address N (1..15); repeatable,\n"
        "                       default one sensor at address 1\n"
        "  --type SPEC          sensor type of all sensors: a preset name and/or key=value\n"
        "                       items, comma separated (keys: id series subtype model fw flags\n"
        "                       acp psize acb serial hw), e.g. --type v242,serial=77\n"
        "  --serial-mode N      0 dialog (default), or auto mode 1..5, 9, 10, 11\n"
        "  --serial-time TICKS  auto mode interval in 16 us ticks (default 6250 = 100 ms)\n"
        "  --answer-in-auto     answer requests also while streaming\n"
        "  --counting-flow      streamed records carry their running number as the flow\n"
        "  --flow UL_S          mean flow in ul/s (default " +
        Shown(FlowProfile{}.mean) +
        ")\n"
        "  --amplitude UL_S     amplitude of the slow flow swing (default " +
        Shown(FlowProfile{}.amplitude) +
        ")\n"
        "  --seed N             seed of the measurement noise (default 1)\n"
        "  --converter MODEL    USB converter wiring: 9007, 9011 or 9013 (default)\n"
        "  --seconds S          exit after S seconds\n"
        "  --version            print the version and exit\n"
        "\n"
        "Faults on everything the sensors send:\n"
        "  --drop-rate P        drop each byte with probability P\n"
        "  --corrupt-rate P     corrupt each byte with probability P\n"
        "  --fault-seed N       seed of the two above (default 1)\n"
        "  --delay US           hold every frame back by US microseconds\n"
        "  --wrong-address N    the first N frames carry a wrong address\n"
        "  --wrong-code N       the first N frames echo a wrong code\n"
        "  --stray HEX          send these bytes before the first frame (shifts a stream)\n"
        "  --silent             never answer\n"
        "\n"
        "Sensor type presets:\n";
    // Pads each name with 8 - min(size, 7) spaces: "v242" gets 4 and fills 8 columns, and a name
    // of 7 or more letters still gets one space before its description.
    for (const SensorPreset& p : SensorPresets()) {
        text +=
            "  " + p.type.name + std::string(8 - std::min<std::size_t>(p.type.name.size(), 7), ' ');
        text += std::string(p.description) + "\n";
    }
    return text;
}

} // namespace flowsim
