#include "spreadsheet/xls_reader.h"

#include "spreadsheet/cell_number.h"

#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace flow {

namespace {

constexpr std::string_view kCompoundMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The legacy format is read by freexl, and freexl writes outside its buffers on some crafted
// files. So it runs in a child process of its own that hands the cells back through a pipe: a
// fault ends the child, and the parent reports the file as damaged instead of going on with
// corrupted memory. A file that keeps the child busy this long is damaged too.
constexpr auto kChildDeadline = std::chrono::seconds(30);

// What the child sends: per cell its row, column and text length as 32-bit numbers and the text;
// then a row of 0 and the outcome.
void AppendNumber(std::string& out, std::uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool TakeNumber(std::string_view& in, std::uint32_t& value) {
    if (in.size() < sizeof value) {
        return false;
    }
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

struct Closer {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

// Opens the first sheet; `full` also reads its cells.
WorkbookError OpenFirstSheet(const std::filesystem::path& file, bool full, Handle& handle,
                             unsigned& rows, unsigned short& columns) {
    const void* raw = nullptr;
    const int opened =
        full ? freexl_open(file.c_str(), &raw) : freexl_open_info(file.c_str(), &raw);
    handle.reset(raw);
    if (opened != FREEXL_OK || freexl_select_active_worksheet(raw, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
        return WorkbookError::Damaged;
    }
    return WorkbookError::None;
}

std::string CellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberText(cell.value.double_value, std::nullopt);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value != nullptr ? cell.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // freexl gives these in ISO form; the table writes dates and times its own way.
        const std::string iso = cell.value.text_value != nullptr ? cell.value.text_value : "";
        return IsoDateTimeText(iso).value_or(iso);
    }
    default:
        return {};
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The child's side: reads the first sheet and sends its non-empty cells to `fd`.
void SendCells(const std::filesystem::path& file, const ReadLimits& limits, int fd) {
    Handle handle;
    unsigned rows = 0;
    unsigned short columns = 0;
    std::string out;
    const auto finish = [&](WorkbookError e) {
        AppendNumber(out, 0);
        AppendNumber(out, static_cast<std::uint32_t>(e));
        WriteAll(fd, out);
    };
    // The sheet's claimed size decides what the full read allocates, so it is checked first.
    if (WorkbookError e = OpenFirstSheet(file, false, handle, rows, columns);
        e != WorkbookError::None) {
        return finish(e);
    }
    if (static_cast<std::int64_t>(rows) * columns > limits.cells) {
        return finish(WorkbookError::TooManyCells);
    }
    if (WorkbookError e = OpenFirstSheet(file, true, handle, rows, columns);
        e != WorkbookError::None) {
        return finish(e);
    }
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK) {
                continue;
            }
            const std::string text = CellText(cell);
            if (text.empty()) {
                continue;
            }
            AppendNumber(out, r + 1);
            AppendNumber(out, c + 1u);
            AppendNumber(out, static_cast<std::uint32_t>(text.size()));
            out += text;
            if (out.size() >= 1 << 16) {
                if (!WriteAll(fd, out)) {
                    return;
                }
                out.clear();
            }
        }
    }
    finish(WorkbookError::None);
}

// The parent's side: everything the child sends, at most `bound` bytes. False when the child
// sends more, goes silent past the deadline, or the pipe fails.
bool ReceiveAll(int fd, std::size_t bound, std::string& received) {
    const auto deadline = std::chrono::steady_clock::now() + kChildDeadline;
    char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        received.append(buffer, static_cast<std::size_t>(got));
        if (received.size() > bound) {
            return false;
        }
    }
}

WorkbookError BuildSheet(std::string_view in, const ReadLimits& limits, Sheet& sheet) {
    SheetBuilder builder(limits);
    for (;;) {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        std::uint32_t length = 0;
        if (!TakeNumber(in, row)) {
            return WorkbookError::Damaged;
        }
        if (row == 0) {
            std::uint32_t outcome = 0;
            if (!TakeNumber(in, outcome) || !in.empty() ||
                outcome > static_cast<std::uint32_t>(WorkbookError::Stopped)) {
                return WorkbookError::Damaged;
            }
            if (outcome != static_cast<std::uint32_t>(WorkbookError::None)) {
                return static_cast<WorkbookError>(outcome);
            }
            sheet = builder.Take();
            return WorkbookError::None;
        }
        if (!TakeNumber(in, column) || !TakeNumber(in, length) || in.size() < length) {
            return WorkbookError::Damaged;
        }
        if (WorkbookError e = builder.Put(row, column, in.substr(0, length));
            e != WorkbookError::None) {
            return e;
        }
        in.remove_prefix(length);
    }
}

} // namespace

bool IsXls(std::string_view head) {
    return head.starts_with(kCompoundMagic);
}

WorkbookError ReadXls(const std::filesystem::path& file, const ReadLimits& limits, Sheet& sheet) {
    int fds[2];
    if (pipe(fds) != 0) {
        return WorkbookError::Damaged;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return WorkbookError::Damaged;
    }
    if (child == 0) {
        close(fds[0]);
        SendCells(file, limits, fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string received;
    // Each cell costs 12 bytes of framing beside its text.
    const auto bound = static_cast<std::size_t>(limits.textBytes + limits.cells * 12 + 16);
    const bool complete = ReceiveAll(fds[0], bound, received);
    close(fds[0]);
    if (!complete) {
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete) {
        return received.size() > bound ? WorkbookError::TooManyCells : WorkbookError::Damaged;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return WorkbookError::Damaged;
    }
    return BuildSheet(received, limits, sheet);
}

} // namespace flow
