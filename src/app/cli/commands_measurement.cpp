#include "cli/cli_context.h"

#include "core/text_codec.h"
#include "measurement/meas_cycle.h"
#include "measurement/meas_store.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <ostream>

namespace flow::cli {

namespace {

// The log file named on the command line stands in for the save dialog.
class NamedFileChooser final : public FileChooser {
public:
    explicit NamedFileChooser(std::optional<std::filesystem::path> name) : name_(std::move(name)) {}
    std::optional<std::filesystem::path> OpenFileName(std::string_view, std::string_view,
                                                      const std::filesystem::path&) override {
        return name_;
    }
    std::optional<std::filesystem::path> SaveFileName(std::string_view, std::string_view,
                                                      const std::filesystem::path&,
                                                      std::string_view) override {
        return name_;
    }

private:
    std::optional<std::filesystem::path> name_;
};

// Prints every stored record as the log writes it, titles first and again whenever they change;
// ends the run once `count` records are out.
class RowPrinter final : public MeasStore::Listener {
public:
    RowPrinter(std::ostream& out, const MeasStore& store, MeasCycle& cycle,
               std::optional<std::int64_t> count)
        : out_(out), store_(store), cycle_(cycle), count_(count) {}

    void RecordStored(const MeasRecord& /*record*/, int index) override {
        if (store_.row(0) != printedTitles_) {
            printedTitles_ = store_.row(0);
            out_ << FromWindows1252(LogLine(printedTitles_)) << '\n';
        }
        out_ << FromWindows1252(LogLine(store_.row(index + 1))) << '\n';
        ++printed_;
        if (count_ && printed_ >= *count_ && cycle_.running()) {
            cycle_.EndRun();
        }
    }

private:
    std::ostream& out_;
    const MeasStore& store_;
    MeasCycle& cycle_;
    std::optional<std::int64_t> count_;
    std::int64_t printed_ = 0;
    TableRow printedTitles_;
};

// Ctrl+C stays blocked while the measurement runs and is polled between ticks, so an
// interrupted exchange always completes and the run ends with a proper STOP.
class InterruptWatch {
public:
    InterruptWatch() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigprocmask(SIG_BLOCK, &set_, &previous_);
    }
    ~InterruptWatch() {
        Interrupted();
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Interrupted() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGINT) != 1) {
            return false;
        }
        const timespec now{0, 0};
        sigtimedwait(&set_, nullptr, &now);
        return true;
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
};

struct MeasureOptions {
    std::optional<std::int64_t> count;
    std::optional<double> seconds;
    std::optional<int> protocol;
    std::optional<int> intervalIndex;
    std::optional<int> refresh;
    std::optional<OverflowPolicy> overflow;
    std::optional<std::filesystem::path> log;
};

std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(value > 0.0) || value > 1e7) {
        return std::nullopt;
    }
    return value;
}

// Parses the arguments; on a usage error returns the message.
std::optional<std::string> ParseMeasureOptions(const std::vector<std::string>& args,
                                               MeasureOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) {
            return "unexpected argument " + arg;
        }
        const std::string& value = args[++i];
        const std::optional<std::int64_t> number = ParseCliNumber(value);
        if (arg == "--count") {
            if (!number || *number < 1) {
                return "--count needs a number of records, 1 or more";
            }
            o.count = *number;
        } else if (arg == "--seconds") {
            o.seconds = ParseSeconds(value);
            if (!o.seconds) {
                return "--seconds needs a positive number of seconds";
            }
        } else if (arg == "--protocol") {
            if (!number || !LayoutOf(static_cast<int>(*number))) {
                return "--protocol needs a dialog type: 1..5, 9, 10 or 11";
            }
            o.protocol = static_cast<int>(*number);
        } else if (arg == "--interval") {
            const auto& list = MeasCycle::kIntervalsMs;
            const auto it = std::find(list.begin(), list.end(), number.value_or(-1));
            if (it == list.end()) {
                return "--interval needs one of 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, "
                       "10000, 20000, 60000 (ms)";
            }
            o.intervalIndex = static_cast<int>(it - list.begin());
        } else if (arg == "--refresh") {
            if (std::find(kRefreshTags.begin(), kRefreshTags.end(), number.value_or(-1)) ==
                kRefreshTags.end()) {
                return "--refresh needs one of 1, 2, 5, 10, 20, 50, 100, 200";
            }
            o.refresh = static_cast<int>(*number);
        } else if (arg == "--overflow") {
            if (value == "stop") {
                o.overflow = OverflowPolicy::Stop;
            } else if (value == "rollover") {
                o.overflow = OverflowPolicy::RollOver;
            } else if (value == "restart") {
                o.overflow = OverflowPolicy::Restart;
            } else {
                return "--overflow needs stop, rollover or restart";
            }
        } else if (arg == "--log") {
            o.log = value;
        } else {
            return "unexpected argument " + arg;
        }
    }
    return std::nullopt;
}

// "1, 2, 3, 4, 5, 9, 10, 11"
std::string ListOf(std::span<const int> numbers) {
    std::string list;
    for (int n : numbers) {
        list += (list.empty() ? "" : ", ") + std::to_string(n);
    }
    return list;
}

int RunMeasure(Context& context, const std::vector<std::string>& args) {
    MeasureOptions o;
    if (const std::optional<std::string> error = ParseMeasureOptions(args, o)) {
        return context.Usage(*error);
    }
    // The selected sensor type decides how records decode and names the sensor in the log.
    const SensorTypes& types = context.Types();
    const auto typeFlags = static_cast<std::uint32_t>(types.CurrentType.Flag);
    const std::span<const int> offered = OfferedProtocolTypes(typeFlags);
    if (o.protocol && std::ranges::find(offered, *o.protocol) == offered.end()) {
        return context.Usage("--protocol " + std::to_string(*o.protocol) + ": the sensor type " +
                             types.CurrentType.TextTy + " " + types.CurrentType.TextV +
                             " offers dialog type " + ListOf(offered));
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    Settings& settings = context.settings;
    // The options override what MONITOR.INI and the type say.
    settings.serialProtocolType = o.protocol.value_or(settings.serialProtocolType);
    settings.measIntervalIndex = o.intervalIndex.value_or(settings.measIntervalIndex);
    settings.valuesPerRefresh = o.refresh.value_or(settings.valuesPerRefresh);
    settings.overflow = o.overflow.value_or(settings.overflow);

    SerialVarSlots slots;
    MeasStore store(context.texts, context.reporter, settings, slots);
    store.log().setHeaderInfo({types.CurrentType.TextTy, types.CurrentType.TextV});
    NamedFileChooser chooser(o.log);
    MeasCycle cycle(*link, settings, store, context.prompts, chooser);
    cycle.setSensorInfo({typeFlags, types.effects.timeResolution, std::nullopt});
    RowPrinter printer(context.out, store, cycle, o.count);
    store.setListener(&printer);
    store.log().setLogging(o.log.has_value());

    InterruptWatch interrupt;
    if (!cycle.ALStartClick()) {
        return kExitFailed;
    }
    Waiter& waiter = context.waiter;
    const std::int64_t start = waiter.NowMs();
    const std::optional<std::int64_t> end =
        o.seconds
            ? std::optional<std::int64_t>(start + static_cast<std::int64_t>(*o.seconds * 1000))
            : std::nullopt;
    std::int64_t nextTick = start;
    bool interrupted = false;
    while (cycle.running()) {
        if (interrupt.Interrupted()) {
            interrupted = true;
            break;
        }
        const std::int64_t now = waiter.NowMs();
        if (end && now >= *end) {
            break;
        }
        if (now < nextTick) {
            waiter.Wait(static_cast<int>(std::min(nextTick, end.value_or(nextTick)) - now));
            continue;
        }
        nextTick = now + cycle.TimerInterval();
        cycle.Timer2Timer();
        context.out.flush();
    }
    // Only Ctrl+C cancels; a run that reached its time ends as its count does.
    if (cycle.running()) {
        if (interrupted) {
            cycle.ALStopExecute();
        } else {
            cycle.EndRun();
        }
    }
    context.out.flush();
    return link->IsOpen() ? kExitOk : kExitFailed;
}

constexpr std::array kCommands{
    Command{"measure",
            "measure [--count N] [--seconds S] [--protocol T] [--interval MS] [--refresh N]\n"
            "        [--overflow stop|rollover|restart] [--log F]\n"
            "                        START, print the records as the log writes them until N\n"
            "                        records, S seconds or Ctrl+C, then STOP (T: dialog type,\n"
            "                        MS: dialog interval, N: records per refresh in auto modes)",
            RunMeasure},
};

} // namespace

std::span<const Command> MeasurementCommands() {
    return kCommands;
}

} // namespace flow::cli
