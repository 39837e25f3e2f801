/*
 * Installs a SIGINT and SIGTERM handler for the lifetime of a WriteInterrupt, sharing file-scope
 * state with it. The first signal only records its number and writes a prepared note to stderr. A
 * second signal writes the current left line and exits at once with 128 + the signal. All text is
 * prepared in fixed buffers beforehand, because the handler only calls write and _exit. With
 * Stop::BetweenBlocks, the link's StopBetweenBlocks callback polls the recorded signal; the
 * destructor clears it and restores the previous handlers.
 */
#include "cli/write_interrupt.h"

#include "core/main_text_ids.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace flow::cli {

namespace {

// What the handler may touch: plain buffers and sig_atomic_t. A line is written into the buffer
// the handler does not read, then that buffer is made current.
constexpr std::size_t kLineCapacity = 1024;
struct SignalState {
    // `first` holds the number of the first signal, 0 while none came; `current` picks which of
    // the two lines the handler writes.
    volatile std::sig_atomic_t first = 0;
    volatile std::sig_atomic_t current = 0;
    std::array<std::array<char, kLineCapacity>, 2> lines{};
    std::array<volatile std::sig_atomic_t, 2> lengths{};
    std::array<char, kLineCapacity> note{};
    volatile std::sig_atomic_t noteLength = 0;
};
SignalState state;

extern "C" void OnWriteSignal(int signal) {
    if (state.first == 0) {
        state.first = signal;
        [[maybe_unused]] const ssize_t said =
            ::write(STDERR_FILENO, state.note.data(), static_cast<std::size_t>(state.noteLength));
        return;
    }
    // `current` is read once; the buffer it names was complete before SetLeftLine switched to it.
    const int i = state.current;
    [[maybe_unused]] const ssize_t said =
        ::write(STDERR_FILENO, state.lines[static_cast<std::size_t>(i)].data(),
                static_cast<std::size_t>(state.lengths[static_cast<std::size_t>(i)]));
    ::_exit(128 + signal);
}

// Copies `text` and a line end into `buffer`; gives the length.
std::sig_atomic_t Store(std::array<char, kLineCapacity>& buffer, const std::string& text) {
    // Text longer than 1023 bytes is cut so that the line end fits; the length is at most 1024.
    const std::size_t n = std::min(text.size(), kLineCapacity - 1);
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = '\n';
    return static_cast<std::sig_atomic_t>(n + 1);
}

} // namespace

WriteInterrupt::WriteInterrupt(Link& link, const Texts& texts, Stop stop) : link_(link) {
    // Cleared so that a signal from an earlier WriteInterrupt does not carry over.
    state.first = 0;
    state.noteLength =
        Store(state.note,
              texts.LangText(stop == Stop::AfterWrite ? MainTextId::InterruptFinishesWrite
                                                      : MainTextId::InterruptStopsBetweenBlocks));
    SetLeftLine({});
    struct sigaction action {};
    action.sa_handler = OnWriteSignal;
    sigemptyset(&action.sa_mask);
    // Both signals are blocked while the handler runs, so a second one waits for the first call to
    // return.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    if (stop == Stop::BetweenBlocks) {
        // The lambda captures nothing; it reads the file-scope state the handler sets.
        link_.StopBetweenBlocks = [] { return state.first != 0; };
    }
}

WriteInterrupt::~WriteInterrupt() {
    link_.StopBetweenBlocks = nullptr;
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

void WriteInterrupt::SetLeftLine(const std::string& line) {
    // Fills the buffer the handler is not reading, then switches to it, so the handler never
    // writes a half-stored line. An empty line gives length 0, and the handler writes nothing.
    const int next = 1 - state.current;
    state.lengths[static_cast<std::size_t>(next)] =
        line.empty() ? 0 : Store(state.lines[static_cast<std::size_t>(next)], line);
    state.current = next;
}

int WriteInterrupt::ExitStatus(int status) const {
    // E.g. SIGTERM (15) gives 143.
    return state.first != 0 ? 128 + state.first : status;
}

int WriteInterrupt::Close(Reporter& reporter, const std::string& leftLine, int status) const {
    const auto& lines = reporter.messages().lines();
    // `leftLine` is shown only after a signal, and only if it is not already the last line, so it
    // never appears twice in a row.
    if (state.first != 0 && (lines.empty() || lines.back() != leftLine)) {
        reporter.ShowStatus(Reporter::kResultPanel, leftLine);
    }
    return ExitStatus(status);
}

} // namespace flow::cli
