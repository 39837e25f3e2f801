// flowsensor-sim: simulated flow sensors on a pseudo-terminal, in real time.

#include "build_version.h"
#include "command_line.h"
#include "flowsim/bus.h"
#include "pty_server.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>
#include <poll.h>
#include <string_view>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using flowsim::Micros;

// Longest sleep between two looks at the clock while nothing is due.
constexpr Micros kIdleWait = 100'000;
constexpr Micros kLossReportEvery = 1'000'000;
// A USB converter hands received bytes over when its latency timer runs out (set to 1 ms when
// the program opens it), and a UART's driver in bunches too; paced bytes go out alike, in slots
// (--slot), not one wake-up of the client per byte.
Micros DeliveryTime(Micros complete, bool paced, Micros slot) {
    return paced && slot > 0 ? (complete + slot - 1) / slot * slot : complete;
}

void ApplyFaults(const flowsim::SimOptions& o, flowsim::Faults& faults) {
    faults.SetRandom(o.drop_rate, o.corrupt_rate, o.fault_seed);
    if (o.delay > 0) {
        faults.DelayByte(0, o.delay, flowsim::Faults::kEveryFrame);
    }
    faults.WrongAddress(o.wrong_address);
    faults.WrongCode(o.wrong_code);
    if (!o.stray.empty()) {
        faults.InsertBefore(o.stray);
    }
    faults.SetSilent(o.silent);
}

// A symbolic link to the terminal that lives as long as the server.
class LinkGuard {
public:
    LinkGuard() = default;
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;
    ~LinkGuard() {
        struct stat st {};
        if (!path_.empty() && lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            unlink(path_.c_str());
        }
    }

    bool Create(const std::string& path, const std::string& target) {
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0) {
            // Only a link left behind by an earlier run may be replaced.
            if (!S_ISLNK(st.st_mode) || unlink(path.c_str()) != 0) {
                return false;
            }
        }
        if (symlink(target.c_str(), path.c_str()) != 0) {
            return false;
        }
        path_ = path;
        return true;
    }

private:
    std::string path_;
};

// Bytes the terminal's reader left behind are lost; say so while it happens, once a second at
// most, so that a loss measured at the other end is not taken for the reader's own.
struct LossReport {
    std::uint64_t lost = 0;
    Micros at = 0;
};

void ReportLoss(std::uint64_t lost, Micros now, LossReport& reported) {
    if (lost == reported.lost || (reported.lost > 0 && now - reported.at < kLossReportEvery)) {
        return;
    }
    std::fprintf(stderr,
                 "flowsensor-sim: lost %llu bytes so far: the terminal's reader is more than "
                 "%zu bytes behind\n",
                 static_cast<unsigned long long>(lost), flowsim::PtyServer::kBacklogLimit);
    reported = {lost, now};
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<flowsim::SimOptions> options = flowsim::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "flowsensor-sim: %s\n%s", error.c_str(), flowsim::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(flowsim::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("flowsensor-sim %.*s\n", static_cast<int>(kBuildVersion.size()),
                    kBuildVersion.data());
        return 0;
    }

    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
    const int signal_fd = signalfd(-1, &stop_signals, SFD_CLOEXEC);
    if (signal_fd < 0) {
        std::perror("flowsensor-sim: signalfd");
        return 1;
    }

    std::optional<flowsim::PtyServer> pty = flowsim::PtyServer::Open(error);
    if (!pty) {
        std::fprintf(stderr, "flowsensor-sim: %s\n", error.c_str());
        return 1;
    }
    LinkGuard link;
    if (options->link && !link.Create(*options->link, pty->DevicePath())) {
        std::fprintf(stderr, "flowsensor-sim: cannot create link %s\n", options->link->c_str());
        return 1;
    }

    flowsim::Bus bus(options->paced, options->converter);
    for (const flowsim::SensorConfig& config : options->sensors) {
        bus.AddSensor(config);
        std::fprintf(stderr, "flowsensor-sim: sensor %s at address %d\n", config.type.name.c_str(),
                     config.address);
    }
    ApplyFaults(*options, bus.faults());
    std::fprintf(stderr, "flowsensor-sim: converter %s\n", bus.ConverterSerial().c_str());

    std::printf("%s\n", pty->DevicePath().c_str());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const auto now = [&start] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    // Without --seconds the server runs until it is stopped.
    const Micros end = options->seconds ? static_cast<Micros>(*options->seconds * 1e6)
                                        : std::numeric_limits<Micros>::max();

    std::vector<std::uint8_t> out(4096);
    LossReport reported;
    while (true) {
        const Micros t = now();
        if (t >= end) {
            break;
        }
        bus.AdvanceTo(t);
        while (bus.Available() > 0) {
            const std::size_t n = bus.Read(out);
            pty->Write(std::span(out).first(n));
        }

        Micros wait = kIdleWait;
        if (const std::optional<Micros> next = bus.NextByteTime()) {
            wait = std::clamp<Micros>(DeliveryTime(*next, bus.Paced(), options->slot) - t, 0,
                                      kIdleWait);
        }
        wait = std::min(wait, end - t);
        const short pty_events = static_cast<short>(POLLIN | (pty->Waiting() ? POLLOUT : 0));
        std::array<pollfd, 2> fds{{{pty->PollFd(), pty_events, 0}, {signal_fd, POLLIN, 0}}};
        const timespec timeout{static_cast<time_t>(wait / 1'000'000),
                               static_cast<long>((wait % 1'000'000) * 1000)};
        if (ppoll(fds.data(), fds.size(), &timeout, nullptr) < 0) {
            continue;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            break;
        }
        if ((fds[0].revents & POLLOUT) != 0) {
            pty->Flush();
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const std::vector<std::uint8_t> in = pty->ReadAll();
            bus.HostWrite(in, now());
        }
        ReportLoss(pty->Lost(), t, reported);
    }
    if (pty->Lost() > 0) {
        std::fprintf(stderr, "flowsensor-sim: lost %llu bytes in all\n",
                     static_cast<unsigned long long>(pty->Lost()));
    }
    close(signal_fd);
    return 0;
}
