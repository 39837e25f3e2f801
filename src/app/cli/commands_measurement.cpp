#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "cli/record_data.h"

#include "core/date_time.h"
#include "core/numbers.h"
#include "core/outcome.h"
#include "core/text_codec.h"
#include "measurement/meas_cycle.h"
#include "measurement/meas_store.h"
#include "measurement/text_export.h"
#include "measurement/workbook_export.h"
#include "publish/publish_feed.h"
#include "sensor/sensor_types.h"
#include "service/calibration_test.h"
#include "service/p11_selection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

namespace flow::cli {

namespace {

// Prints every stored record: as the log writes it, titles first and again whenever they
// change, or as data in the format asked for; ends the run once `count` records are out.
class RowPrinter final : public MeasStore::Listener {
public:
    RowPrinter(Context& context, const MeasStore& store, const SerialVarSlots& slots,
               MeasCycle& cycle, std::optional<std::int64_t> count)
        : out_(context.out), store_(store), slots_(slots), cycle_(cycle), count_(count) {
        if (context.format() != OutputFormat::Text) {
            data_.emplace(context.out, context.format(), true);
        }
    }

    void RecordStored(const MeasRecord& record, int index) override {
        if (data_) {
            data_->Titles(RecordTitles(store_.row(0)));
            data_->Row(RecordRow(record, store_.headerType(), slots_));
        } else {
            if (store_.row(0) != printedTitles_) {
                printedTitles_ = store_.row(0);
                out_ << FromWindows1252(LogLine(printedTitles_)) << '\n';
            }
            out_ << FromWindows1252(LogLine(store_.row(index + 1))) << '\n';
        }
        ++printed_;
        if (count_ && printed_ >= *count_ && cycle_.running()) {
            cycle_.EndRun();
        }
    }

private:
    std::ostream& out_;
    const MeasStore& store_;
    const SerialVarSlots& slots_;
    MeasCycle& cycle_;
    std::optional<std::int64_t> count_;
    std::int64_t printed_ = 0;
    TableRow printedTitles_;
    std::optional<DataWriter> data_;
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
    std::optional<std::filesystem::path> exportTo;
    // The monitor settings' selection for protocol type 11.
    std::optional<std::vector<std::int32_t>> p11;
    // The broker the records go to, and the CA file that vouches for it.
    std::optional<std::string> publish;
    std::optional<std::string> publishCa;
};

// Whether a file name ends in `extension` ("csv"), in any case.
bool HasExtension(const std::filesystem::path& file, std::string_view extension) {
    std::string name = file.extension().string();
    std::ranges::transform(name, name.begin(), [](char ch) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    });
    return name.size() == extension.size() + 1 && name.ends_with(extension);
}

// Whether a file name ends in .xlsx or .xls, or with `ods` also .ods.
bool IsWorkbookName(const std::filesystem::path& file, bool ods = false) {
    return HasExtension(file, "xlsx") || HasExtension(file, "xls") ||
           (ods && HasExtension(file, "ods"));
}

// Writes the table as a workbook (F ending in .xlsx or .xls), as CSV (.csv) or else as a text
// export.
bool ExportTable(Context& context, MeasStore& store, const std::filesystem::path& file,
                 const LogHeaderInfo& info) {
    if (HasExtension(file, "csv")) {
        return ExportCsv(context, store, file);
    }
    return IsWorkbookName(file)
               ? ExportExcel(store, file, info, LocalNowDays(), context.texts, context.reporter)
               : ExportText(store, file, info, LocalNowDays(), context.texts, context.reporter);
}

std::optional<double> ParseSeconds(const std::string& text) {
    const std::optional<double> value = ParseReal(text, kTypedReal);
    if (!value || !(*value > 0.0) || *value > 1e7) {
        return std::nullopt;
    }
    return value;
}

// Parses the arguments into `o`; a usage error fails with its message.
Outcome ParseMeasureOptions(const std::vector<std::string>& args, MeasureOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) {
            return Outcome::Failed("unexpected argument " + arg);
        }
        const std::string& value = args[++i];
        const std::optional<std::int64_t> number = ParseCliNumber(value);
        if (arg == "--count") {
            if (!number || *number < 1) {
                return Outcome::Failed("--count needs a number of records, 1 or more");
            }
            o.count = *number;
        } else if (arg == "--seconds") {
            o.seconds = ParseSeconds(value);
            if (!o.seconds) {
                return Outcome::Failed("--seconds needs a positive number of seconds");
            }
        } else if (arg == "--protocol") {
            if (!number || !LayoutOf(static_cast<int>(*number))) {
                return Outcome::Failed("--protocol needs a dialog type: 1..5, 9, 10 or 11");
            }
            o.protocol = static_cast<int>(*number);
        } else if (arg == "--interval") {
            const auto& list = MeasCycle::kIntervalsMs;
            const auto it = std::find(list.begin(), list.end(), number.value_or(-1));
            if (it == list.end()) {
                return Outcome::Failed(
                    "--interval needs one of 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, "
                    "10000, 20000, 60000 (ms)");
            }
            o.intervalIndex = static_cast<int>(it - list.begin());
        } else if (arg == "--refresh") {
            if (std::find(kRefreshTags.begin(), kRefreshTags.end(), number.value_or(-1)) ==
                kRefreshTags.end()) {
                return Outcome::Failed("--refresh needs one of 1, 2, 5, 10, 20, 50, 100, 200");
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
                return Outcome::Failed("--overflow needs stop, rollover or restart");
            }
        } else if (arg == "--p11") {
            o.p11 = ParseSerialVariables(value);
            if (!o.p11) {
                return Outcome::Failed(
                    "--p11 needs up to eight catalogue ids, comma separated (see flowmon "
                    "params p11 catalogue), or standard");
            }
        } else if (arg == "--log") {
            o.log = value;
        } else if (arg == "--export") {
            o.exportTo = value;
        } else if (arg == "--publish") {
            if (!ParseBrokerUrl(value)) {
                return Outcome::Failed(
                    "--publish needs a broker URL: mqtt://host[:port] or mqtts://host[:port]");
            }
            o.publish = value;
        } else if (arg == "--publish-ca") {
            o.publishCa = value;
        } else {
            return Outcome::Failed("unexpected argument " + arg);
        }
    }
    return {};
}

// "1, 2, 3, 4, 5, 9, 10, 11"
std::string ListOf(std::span<const int> numbers) {
    std::string list;
    for (int n : numbers) {
        list += (list.empty() ? "" : ", ") + std::to_string(n);
    }
    return list;
}

// What watches the stored records of a run (the row printer or the calibration test), made when
// the run's store and cycle exist and kept by the caller.
using RecordWatcher = std::function<MeasStore::Listener*(const MeasStore&, MeasCycle&)>;

// How long a run that published waits at its end for the broker to take what is still queued.
constexpr std::chrono::seconds kPublishDrainTime{10};

// START, then the measuring cycle until the count (the watcher ends the run), the time or Ctrl+C.
int Measure(Context& context, const MeasureOptions& o, SerialVarSlots& slots,
            const RecordWatcher& watch) {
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

    MeasStore store(context.texts, context.reporter, settings, slots);
    store.log().setHeaderInfo({types.CurrentType.TextTy, types.CurrentType.TextV});
    NamedFileChooser chooser(o.log);
    MeasCycle cycle(*link, settings, store, context.prompts, chooser);
    cycle.setSensorInfo({typeFlags, types.effects.timeResolution, std::nullopt});
    store.setListener(watch(store, cycle));
    store.log().setLogging(o.log.has_value());

    // --publish overrides MONITOR.INI's broker and switches publishing on.
    PublishSettings publishing = settings.publish;
    if (o.publish) {
        publishing.enabled = true;
        publishing.brokerUrl = *o.publish;
    }
    publishing.caFile = o.publishCa.value_or(publishing.caFile);
    std::unique_ptr<PublishFeed> feed;
    if (publishing.enabled) {
        feed = PublishFeed::Start(publishing, context.home.config,
                                  SensorIdentity(types, context.DeviceAddress()), context.texts,
                                  context.reporter);
        if (!feed) {
            return kExitFailed;
        }
        store.setNewMeasValue([&feed, &store](const MeasRecord& record) {
            feed->RecordStored(record, store.row(0), store.headerType(), store.serialVarSlots());
        });
    }

    InterruptWatch interrupt;
    if (!cycle.ALStartClick()) {
        return kExitFailed;
    }
    Waiter& waiter = context.waiter;
    const std::int64_t start = waiter.NowMs();
    // Without a time the run goes on until it ends by itself or Ctrl+C.
    const std::int64_t end = o.seconds ? start + static_cast<std::int64_t>(*o.seconds * 1000)
                                       : std::numeric_limits<std::int64_t>::max();
    std::int64_t nextTick = start;
    bool interrupted = false;
    while (cycle.running()) {
        if (interrupt.Interrupted()) {
            interrupted = true;
            break;
        }
        const std::int64_t now = waiter.NowMs();
        if (now >= end) {
            break;
        }
        if (now < nextTick) {
            waiter.Wait(static_cast<int>(std::min(nextTick, end) - now));
            continue;
        }
        nextTick = now + cycle.TimerInterval();
        cycle.Timer2Timer();
        context.out.flush();
        if (feed) {
            feed->Report();
        }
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
    if (o.exportTo && !ExportTable(context, store, *o.exportTo,
                                   {types.CurrentType.TextTy, types.CurrentType.TextV})) {
        return kExitFailed;
    }
    // The log and the records for the broker are part of what the run was to deliver; it goes
    // on without them, as the window's would, but does not end as a success.
    const bool logWritten = !o.log || store.log().logging();
    // A broker that is away now is not waited for: its records are reported as not sent.
    const bool published =
        !feed ||
        feed->Finish(feed->publisher().connected() ? kPublishDrainTime : std::chrono::seconds{0});
    return link->IsOpen() && logWritten && published ? kExitOk : kExitFailed;
}

int RunMeasure(Context& context, const std::vector<std::string>& args) {
    MeasureOptions o;
    if (const Outcome parsed = ParseMeasureOptions(args, o); !parsed) {
        return context.Usage(parsed.reason());
    }
    std::unique_ptr<RowPrinter> printer;
    SerialVarSlots slots;
    if (o.p11) {
        SelectSerialVariables(slots, *o.p11);
    }
    return Measure(context, o, slots, [&](const MeasStore& store, MeasCycle& cycle) {
        printer = std::make_unique<RowPrinter>(context, store, slots, cycle, o.count);
        return printer.get();
    });
}

// Feeds every stored record to the calibration test: without a threshold the test runs from the
// first record to the last, with one it starts and stops at it.
class CalTestFeeder final : public MeasStore::Listener {
public:
    CalTestFeeder(CalibrationTest& test, MeasCycle& cycle, std::optional<std::int64_t> count)
        : test_(test), cycle_(cycle), count_(count) {}

    void RecordStored(const MeasRecord& record, int /*index*/) override {
        last_ = TestValuesOf(record);
        if (!test_.automatic && records_ == 0) {
            test_.ALTestStartExecute(last_);
        }
        test_.NewMeasValue(last_);
        ++records_;
        if (count_ && records_ >= *count_ && cycle_.running()) {
            cycle_.EndRun();
        }
    }
    // The end of the run stops a test still running.
    void Finish() {
        if (test_.StopEnabled()) {
            test_.ALTestStopExecute(last_);
        }
    }

private:
    CalibrationTest& test_;
    MeasCycle& cycle_;
    std::optional<std::int64_t> count_;
    std::int64_t records_ = 0;
    TestValues last_;
};

int RunCalTest(Context& context, const std::vector<std::string>& args) {
    std::vector<std::string> measureArgs;
    CalibrationTest test;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--threshold") {
            measureArgs.push_back(args[i]);
            continue;
        }
        const std::optional<double> threshold =
            i + 1 < args.size() ? ParseReal(args[++i], kTypedReal) : std::nullopt;
        if (!threshold || *threshold == 0.0 || std::abs(*threshold) > kThresholdLimit / 1000.0) {
            return context.Usage("--threshold needs -200..200 ml/s, not 0");
        }
        test.SetThresholdMlps(*threshold);
        test.automatic = true;
    }
    MeasureOptions o;
    if (const Outcome parsed = ParseMeasureOptions(measureArgs, o); !parsed) {
        return context.Usage(parsed.reason());
    }
    if (!o.count && !o.seconds) {
        return context.Usage("caltest needs --count or --seconds");
    }
    // Sensors with the selectable protocol 11 are asked for flow, volume and clock, as the
    // test page's P11 preparation does.
    SerialVarSlots slots;
    if (o.p11) {
        SelectSerialVariables(slots, *o.p11);
    }
    if (context.Types().effects.EF_RefTime) {
        BTTestP11Prepare(slots, context.settings);
    }
    std::unique_ptr<CalTestFeeder> feeder;
    const int result =
        Measure(context, o, slots, [&](const MeasStore& /*store*/, MeasCycle& cycle) {
            feeder = std::make_unique<CalTestFeeder>(test, cycle, o.count);
            return feeder.get();
        });
    if (result != kExitOk) {
        return result;
    }
    feeder->Finish();
    if (context.format() == OutputFormat::Text) {
        context.out << test.SaveText(context.texts);
        return kExitOk;
    }
    std::vector<std::pair<std::string, DataCell>> results;
    const auto grid = test.Grid(context.texts);
    for (std::size_t row = 0; row < grid.size(); ++row) {
        const std::optional<double> value = test.Values()[row];
        results.emplace_back(
            grid[row][0],
            value ? DataCell::Number(
                        PlainText({.kind = RecordValue::Kind::Real, .value = *value, .format = {}}))
                  : DataCell{});
    }
    WritePairs(context.out, context.format(), {"quantity", "value"}, results);
    return kExitOk;
}

// Loads a workbook, text export or log into the table and prints its rows as the log writes
// them; with --export the table goes on into another file, so formats convert into each other.
int RunImport(Context& context, const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> exportTo;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--export" && i + 1 < args.size()) {
            exportTo = args[++i];
        } else if (!file && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return context.Usage("import takes a file name and --export F");
        }
    }
    if (!file) {
        return context.Usage("import needs the name of a workbook, text export or log");
    }
    context.ReadConfig();
    SerialVarSlots slots;
    MeasStore store(context.texts, context.reporter, context.settings, slots);
    const bool ok = IsWorkbookName(*file, true)
                        ? ImportExcel(store, *file, context.texts, context.reporter)
                        : ImportText(store, *file, context.texts, context.reporter);
    if (context.format() == OutputFormat::Text) {
        const int last = store.GetMaxItem();
        for (int r = 0; r <= last && !store.row(0).empty(); ++r) {
            context.out << FromWindows1252(LogLine(store.row(r))) << '\n';
        }
    } else if (!store.row(0).empty()) {
        DataWriter writer(context.out, context.format());
        WriteStoredRecords(writer, store);
    }
    context.out.flush();
    // A table that did not import whole would replace a good file with a part of one.
    if (!ok) {
        return kExitFailed;
    }
    return exportTo && !ExportTable(context, store, *exportTo, {}) ? kExitFailed : kExitOk;
}

// The options of a measurement run, shared by measure and caltest.
constexpr std::array kRunOptions{
    OptionHelp{"--count", "N", "end after N records"},
    OptionHelp{"--seconds", "S", "end after S seconds"},
    OptionHelp{"--protocol", "T", "dialog type 1..5, 9, 10 or 11"},
    OptionHelp{"--interval", "MS",
               "dialog interval: 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 or "
               "60000 ms"},
    OptionHelp{"--p11", "IDS",
               "the variables dialog type 11 asks for: up to eight catalogue ids comma "
               "separated (flowmon params p11 catalogue), or standard"},
};

constexpr std::array kExportOption{
    OptionHelp{"--export", "F",
               "write the table after the run: a workbook for F ending in .xlsx or .xls, CSV "
               "(a header row, LF line ends) for .csv, else a text export"},
};

constexpr auto kMeasureOptions = JoinOptions(
    JoinOptions(kRunOptions,
                std::array{
                    OptionHelp{"--refresh", "N", "records per refresh in the auto modes"},
                    OptionHelp{"--overflow", "stop|rollover|restart",
                               "what the table does when it is full"},
                    OptionHelp{"--log", "F", "append the records to the log file F"},
                    OptionHelp{"--publish", "URL",
                               "send the records to an MQTT broker (mqtt://host[:port], "
                               "mqtts://host[:port])"},
                    OptionHelp{"--publish-ca", "F",
                               "with --publish: the CA certificate that vouches for the broker"},
                }),
    kExportOption);

constexpr auto kCalTestOptions = JoinOptions(
    std::array{OptionHelp{"--threshold", "ML_S",
                          "start and stop the test at this flow (ml/s, -200..200, not 0) "
                          "instead of the first and last record"}},
    kRunOptions);

constexpr std::string_view kRunFailure =
    "the measurement did not start, the link was lost, or a log or export was not written";

constexpr std::array kCommands{
    Command{.name = "measure",
            .usage = "[--count N] [--seconds S] [--protocol T] [--interval MS] [--refresh N]\n"
                     "[--overflow stop|rollover|restart] [--p11 IDS] [--log F] [--export F]\n"
                     "[--publish URL [--publish-ca F]]",
            .summary = "START, print the records until N records, S seconds or Ctrl+C, then STOP",
            .description = "Text prints the records as the log writes them; the other formats\n"
                           "print one row or JSON object a record as it arrives.",
            .options = kMeasureOptions,
            .example = "flowmon --simulate measure --seconds 10 --format csv > run.csv",
            .failure = kRunFailure,
            .printsData = true,
            .run = RunMeasure},
    Command{.name = "caltest",
            .usage = "[--count N] [--seconds S] [--threshold ML_S] [--protocol T] "
                     "[--interval MS]\n"
                     "[--p11 IDS]",
            .summary = "the calibration test over a measurement; prints the result table",
            .options = kCalTestOptions,
            .example = "flowmon --port ttyUSB0 caltest --seconds 60 --threshold 5",
            .failure = kRunFailure,
            .printsData = true,
            .run = RunCalTest},
    Command{.name = "import",
            .usage = "F [--export G]",
            .summary = "load a workbook (.xlsx, .ods, .xls), text export or log and print its "
                       "table rows",
            .options = kExportOption,
            .example = "flowmon import run.xlsx --export run.csv",
            .failure = "the file was not read whole, or the export was not written",
            .printsData = true,
            .run = RunImport},
};

} // namespace

std::span<const Command> MeasurementCommands() {
    return kCommands;
}

} // namespace flow::cli
