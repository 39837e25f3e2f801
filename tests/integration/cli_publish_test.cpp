// flowmon measure --publish against a real Mosquitto broker on 127.0.0.1: what the log holds
// arrives at a subscriber, once and in order, also over a broker restart, and the measurement
// goes on whole when the broker cannot be used.

#include "cell_number.h"
#include "cli_home.h"
#include "mqtt_broker.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace flow::test {
namespace {

using namespace std::chrono_literals;

// Sets an environment variable for the programs the test starts, and restores it.
class ScopedEnv {
public:
    // Remembers the variable's current value, if any, before changing it. A null value unsets the
    // variable, so a case can run with it absent. The third argument of setenv makes the new value
    // replace an existing one.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the value seen at construction, or removes the variable if it was unset then.
    // `name_` keeps only the pointer, so the name must outlive the object; every use here passes a
    // string literal.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // Without copies, exactly one object restores the variable, and only once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty when the variable did not exist at construction.
    std::optional<std::string> old_;
};

// Strips spaces only, not tabs, from both ends; an empty or all-space cell gives "". For example,
// "  12.5 " becomes "12.5".
std::string Trim(const std::string& cell) {
    const std::size_t first = cell.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

// Splits one tab-separated log line into trimmed cells. A trailing CR is dropped first so CRLF
// logs read like LF logs, and an empty line gives no cells. For example, "a\t b \t\r" gives {"a",
// "b"}.
std::vector<std::string> Cells(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) {
        cells.push_back(Trim(cell));
    }
    // A line ending in a tab or padded cells would otherwise gain empty columns and no longer line
    // up with the titles.
    while (!cells.empty() && cells.back().empty()) {
        cells.pop_back();
    }
    return cells;
}

// The log's titles and record rows.
struct Log {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};

// Skips every line before the first whose first cell is "date", then keeps that line as the titles
// and each later non-empty line as a row. A file that cannot be opened gives empty titles and
// rows. Binary mode keeps the CRs, which Cells removes.
Log ReadLog(const std::filesystem::path& file) {
    Log log;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = Cells(line);
        if (log.titles.empty()) {
            if (!cells.empty() && cells[0] == "date") {
                log.titles = cells;
            }
        } else if (!cells.empty()) {
            log.rows.push_back(cells);
        }
    }
    return log;
}

// The records that came on the records topic, in order; a record whose number came before is a
// message sent again after a lost acknowledgement (QoS 1): it must equal the first and is
// counted, not kept.
struct Arrived {
    // Position n holds the record whose "record" field is n, so the vector's size is the next
    // number expected.
    std::vector<JsonRecord> records;
    int repeats = 0;
};

// Rescans every message the subscriber has so far on each call, so it can be polled repeatedly
// without state of its own. Messages on other topics, such as the status, are skipped, and one
// payload may carry several records.
Arrived Records(const MqttSubscriber& subscriber) {
    Arrived arrived;
    for (const MqttSubscriber::Message& m : subscriber.messages()) {
        if (!m.topic.ends_with("/records")) {
            continue;
        }
        for (JsonRecord& record : ParseRecordArray(m.payload)) {
            // The record number comes as a JSON number, read as a double. For example, if records
            // 0, 1 and 2 are held and 1 arrives again, 1 < 3, so it is compared with records[1]
            // and repeats becomes 1.
            const auto number = static_cast<std::size_t>(std::get<double>(record.at("record")));
            if (number < arrived.records.size()) {
                EXPECT_EQ(record, arrived.records[number]) << "record " << number;
                ++arrived.repeats;
                continue;
            }
            // A number above the size means records are missing before it. That fails the test,
            // but the record is still appended at the next position.
            EXPECT_EQ(number, arrived.records.size()) << "records missing before this one";
            arrived.records.push_back(std::move(record));
        }
    }
    return arrived;
}

// Waits until `count` distinct records came.
Arrived WaitForRecords(const MqttSubscriber& subscriber, std::size_t count) {
    // Polls every 50 ms for at most 20 s. On timeout it returns whatever came, so the caller's
    // size check fails with the actual count.
    const auto end = std::chrono::steady_clock::now() + 20s;
    Arrived arrived = Records(subscriber);
    while (arrived.records.size() < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        arrived = Records(subscriber);
    }
    return arrived;
}

// "dd.mm.yyyy" and "hh:nn:ss" as the start of an ISO 8601 time.
std::string IsoSeconds(const std::string& date, const std::string& time) {
    // Takes the year from characters 6–9, the month from 3–4 and the day from 0–1 of the date, so
    // the input must be in exactly that fixed form.
    return date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2) + "T" + time;
}

// Each log row arrived as a record with the same time (to the second) and the same values: the
// log shows them rounded to its formats (hexadecimal for flags), the record in full.
void ExpectLogArrived(const Log& log, const Arrived& arrived) {
    // An empty log would make the row-by-row comparison pass without checking anything.
    ASSERT_FALSE(log.rows.empty());
    // The sizes must match before arrived.records[r] is indexed.
    ASSERT_EQ(arrived.records.size(), log.rows.size());
    for (std::size_t r = 0; r < log.rows.size(); ++r) {
        const std::vector<std::string>& row = log.rows[r];
        const JsonRecord& record = arrived.records[r];
        SCOPED_TRACE("log row " + std::to_string(r));
        // Only the first 19 characters are compared ("yyyy-mm-ddThh:nn:ss"); anything the record's
        // time carries after the seconds is ignored.
        EXPECT_EQ(std::get<std::string>(record.at("time")).substr(0, 19),
                  IsoSeconds(row[0], row[1]));
        // Cells 0 and 1 are date and time; each later cell is matched to the record field named by
        // the title in the same column.
        for (std::size_t c = 2; c < row.size(); ++c) {
            const double value = std::get<double>(record.at(log.titles[c]));
            // Allows 0.05 absolute plus 0.05 % of the value. For example, for a value of 1000 the
            // limit is 0.05 + 0.5 = 0.55, so a log cell of "1000.4" passes.
            const bool asShown =
                std::abs(value - CellNumber(row[c])) <= 0.05 + 5e-4 * std::abs(value);
            // Either reading is enough, because the cell's format is not known here.
            const bool asHex = CellNumber(row[c], 16) == value;
            EXPECT_TRUE(asShown || asHex)
                << log.titles[c] << ": log " << row[c] << ", record " << value;
        }
    }
}

// Builds the argument list of a simulated measurement with interval 10 that publishes to `url` and
// writes log.txt into the home. Options in `more` go last, after the measure options.
std::vector<std::string> Measure(const Home& home, const std::string& url, int count,
                                 const std::vector<std::string>& more = {}) {
    std::vector<std::string> argv{FLOWMON_PATH,
                                  "--lang",
                                  "en",
                                  "--home",
                                  home.path().string(),
                                  "--simulate",
                                  "measure",
                                  "--interval",
                                  "10",
                                  "--count",
                                  std::to_string(count),
                                  "--publish",
                                  url,
                                  "--log",
                                  (home.path() / "log.txt").string()};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

TEST(FlowmonPublish, EveryRecordOfTheLogArrivesOnceInOrderWithItsValuesInEveryLocale) {
    // The same run is repeated under a locale whose decimal separator is a comma, so publishing
    // and the log comparison must hold under both.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const ScopedEnv language("LC_ALL", locale);
        // Each pass gets a fresh broker and subscriber, so retained status and records from the
        // first pass cannot mix into the second.
        MqttBroker broker;
        MqttSubscriber subscriber(broker.port(), "flowmonitor/#");
        // The subscription must stand before flowmon starts, or early records and the first status
        // could be missed.
        ASSERT_TRUE(subscriber.WaitSubscribed());
        const Home home;
        const ProcessResult result = RunProcess(Measure(home, broker.url(), 120));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(Says(result, "MQTT: every record sent: 120")) << result.err;
        const Arrived arrived = WaitForRecords(subscriber, 120);
        // Without an interruption, no message should have been sent twice.
        EXPECT_EQ(arrived.repeats, 0);
        ExpectLogArrived(ReadLog(home.path() / "log.txt"), arrived);

        // The retained status names the sensor, its columns and units, and ends offline.
        const std::vector<MqttSubscriber::Message> messages = subscriber.messages();
        // Status payloads in arrival order: the first must say online and the last offline.
        std::vector<std::string> states;
        for (const MqttSubscriber::Message& m : messages) {
            if (m.topic == "flowmonitor/addr1/status") {
                states.push_back(m.payload);
            }
        }
        ASSERT_FALSE(states.empty());
        EXPECT_NE(states.front().find(R"("state":"online")"), std::string::npos);
        EXPECT_NE(states.back().find(R"("state":"offline")"), std::string::npos);
        // It is enough that one status message lists the column with its title and unit.
        const bool withColumns = std::ranges::any_of(states, [](const std::string& s) {
            return s.find(R"({"title":"flow_f_uls","unit":"µl/s"})") != std::string::npos;
        });
        EXPECT_TRUE(withColumns) << states.back();
    }
}

TEST(FlowmonPublish, BrokerStoppedFiveSecondsMidRunLosesNothing) {
    MqttBroker broker;
    MqttSubscriber subscriber(broker.port(), "flowmonitor/+/records");
    ASSERT_TRUE(subscriber.WaitSubscribed());
    const Home home;
    // The count is set far beyond what the run can reach, so its length is set by --seconds.
    std::vector<std::string> argv = Measure(home, broker.url(), 1000000, {"--seconds", "11"});
    ChildProcess flowmon(argv);
    // Waits up to 10000 for the connection, so the broker stop falls in the middle of publishing.
    ASSERT_TRUE(flowmon.WaitForStatus("MQTT: connected to " + broker.url(), 10000));
    std::this_thread::sleep_for(2s);
    // The broker goes away 2 s after the connection and stays away 5 s. The records logged
    // meanwhile must wait and be sent after it is back.
    broker.Stop();
    std::this_thread::sleep_for(5s);
    ASSERT_TRUE(broker.Start());
    const ProcessResult result = flowmon.Finish(60000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("MQTT: connection lost, the records wait: " + broker.url()),
              std::string::npos)
        << result.err;
    const Log log = ReadLog(home.path() / "log.txt");
    // Waits for as many distinct records as the log has rows. Repeats are allowed here, since a
    // resend after a lost acknowledgement is expected; Records still checks that each repeat
    // equals its first copy.
    const Arrived arrived = WaitForRecords(subscriber, log.rows.size());
    // Over seven seconds of the run went by while the broker was away or coming back.
    EXPECT_GT(log.rows.size(), 300U);
    ExpectLogArrived(log, arrived);
}

// A broker that cannot be used does not hold up the measurement: the log is complete, the
// message says why, and the run ends as failed because its records did not go out. The
// password never shows.
TEST(FlowmonPublish, BrokerThatCannotBeUsedLeavesTheMeasurementWhole) {
    // A distinctive password, so finding it anywhere in stdout or stderr can only mean it was
    // printed.
    const std::string secret = "wrong-secret-4711";
    struct Case {
        const char* name;
        std::string credentials; // the file MONITOR.INI names
        const char* envUser;
        const char* envPassword;
        bool unreachable;
        int exitCode;
        std::string says; // after "MQTT: ", before the URL
    };
    // Wrong credentials come from a file with CRLF lines; right ones come from the environment,
    // with no file; the third case uses a port where no broker listens.
    const std::vector<Case> cases{
        {"wrong password from the file", "USER=station\r\nPASSWORD=" + secret + "\r\n", nullptr,
         nullptr, false, 1, "the broker refused the user name or password: "},
        {"right password from the environment", "", "station", "right horse", false, 0,
         "every record sent: 40"},
        {"no broker on the port", "", nullptr, nullptr, true, 1,
         "broker not reachable, the records wait: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv user("FLOWMON_MQTT_USER", c.envUser);
        const ScopedEnv password("FLOWMON_MQTT_PASSWORD", c.envPassword);
        MqttBroker broker({"station", "right horse", false});
        // With credentials, MONITOR.INI names mqtt.txt, which is written next; without them the
        // home gets no such setting.
        const Home home(c.credentials.empty() ? "" : "[SETTINGS]\r\nMQTT_CREDENTIALS=mqtt.txt\r\n");
        if (!c.credentials.empty()) {
            std::ofstream(home.path() / "mqtt.txt") << c.credentials;
        }
        // The unreachable case uses a port from FreePort, on which no broker is started.
        const std::string url =
            c.unreachable ? "mqtt://127.0.0.1:" + std::to_string(FreePort()) : broker.url();
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult result = RunProcess(Measure(home, url, 40));
        // A broker that fails must not stretch the 40-record run beyond 15 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find("MQTT: " + c.says), std::string::npos) << result.err;
        // On failure, the URL must follow directly after the reason.
        if (c.exitCode != 0) {
            EXPECT_NE(result.err.find(c.says + url), std::string::npos) << result.err;
        }
        // The log holds all 40 rows in every case, whether publishing worked or not.
        EXPECT_EQ(ReadLog(home.path() / "log.txt").rows.size(), 40U);
        EXPECT_EQ(result.err.find(secret), std::string::npos);
        EXPECT_EQ(result.out.find(secret), std::string::npos);
    }
}

TEST(FlowmonPublish, TlsWithTheBrokersAuthorityWorksAndAnotherIsRefused) {
    MqttBroker broker({"", "", true});
    // A second authority that did not sign the broker's certificate, used for the refusal case.
    const std::filesystem::path other = broker.MakeAuthority("other");
    struct Case {
        std::filesystem::path ca;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {Case{broker.folder() / "ca.crt", 0, "MQTT: every record sent: 30"},
                          Case{other, 1, "TLS handshake failed"}}) {
        SCOPED_TRACE(c.ca.string());
        MqttSubscriber subscriber(broker.port(), "flowmonitor/+/records");
        ASSERT_TRUE(subscriber.WaitSubscribed());
        const Home home;
        const std::string url = "mqtts://localhost:" + std::to_string(broker.tlsPort());
        const ProcessResult result =
            RunProcess(Measure(home, url, 30, {"--publish-ca", c.ca.string()}));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        const Log log = ReadLog(home.path() / "log.txt");
        EXPECT_EQ(log.rows.size(), 30U);
        if (c.exitCode == 0) {
            ExpectLogArrived(log, WaitForRecords(subscriber, 30));
        } else {
            // Gives any stray message 300 ms to arrive before checking that none did.
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(Records(subscriber).records.empty());
        }
    }
}

} // namespace
} // namespace flow::test
